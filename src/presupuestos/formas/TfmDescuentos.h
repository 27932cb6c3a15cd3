#pragma once
// The sales-discount dialog: the default sales discount of each family (Familias.DtoVenta, a
// whole percentage) and of each finish (Acabados."Dto.Venta"), chosen under the family tree.
// Discounts run from 0 to 100; an empty one means none, so the finish falls back to its family.

#include "presupuestos/formas/ConvenioHint.h"

#include "presupuestos/nucleo/EdicionDescuentos.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class RejillaTabla;

class TfmDescuentos : public QDialog {
    Q_OBJECT
public:
    explicit TfmDescuentos(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmDescuentos() override;

    void tvFamiliasChange();
    void buCerrarClick();

    plataforma::datos::Tabla& Acabados() { return mEdicion.Acabados(); }
    plataforma::datos::Tabla& Familias() { return mEdicion.Familias(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    void FormCreate();
    void FormClose();
    void MostrarDescuentoFamilia();
    void edFamiliaEnter();
    // The check of the family discount, run by its watcher (CajaValidada) when the box is left:
    // stores it, or puts the stored one back and says why.
    bool ComprobarDescuentoFamilia(const QString& texto);
    void MostrarNavegador();

    EdicionDescuentos mEdicion;
    QTreeWidget* tvFamilias = nullptr;
    RejillaTabla* dbgAcabados = nullptr;
    std::vector<QToolButton*> mNavegador;
    QLabel* lbFamilia = nullptr;
    QLineEdit* edFamilia = nullptr;
    QPushButton* buCerrar = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
    bool mCerrada = false;
};

} // namespace presupuestos
