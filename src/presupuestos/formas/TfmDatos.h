#pragma once
// The catalogue browser: the finishes under the tree of product families, a quick search, and
// the channel boxes of the chosen finish. The editors create it, call ElegirAcabado and free it.

#include "presupuestos/formas/ConvenioHint.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class RejillaTabla;

class TfmDatos : public QDialog {
    Q_OBJECT
public:
    explicit TfmDatos(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmDatos() override;

    // Shows the browser modally: "0" when nothing was chosen, else the finish's reference and
    // its two channel parts in ten characters.
    std::string ElegirAcabado();

    void tvFamiliasChange();
    void SeleccionAcabados();
    void buBuscarClick();
    void buSiguienteClick() {}
    void buAyudaClick();
    void buAceptarClick();

    plataforma::datos::Tabla& Acabados() { return mAcabados; }

protected:
    void done(int resultado) override;
    // edBuscaKeyPress: Enter in the search box searches instead of accepting the dialog.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void FormClose();
    // The check of a channel box, run by its watcher (CajaValidada) when the box is left; puts
    // the text in its normal form (an empty box gets "2" again).
    static bool ComprobarCanal(QLineEdit& caja, const QString& texto);
    void MostrarCanales(int cuantos);

    plataforma::datos::Tabla mAcabados;
    plataforma::datos::Tabla mFamilias;
    QTreeWidget* tvFamilias = nullptr;
    RejillaTabla* dbgAcabados = nullptr;
    QLabel* lbCanales = nullptr;
    QLabel* lbCanal1 = nullptr;
    QLabel* lbCanal2 = nullptr;
    QLineEdit* edCanal1 = nullptr;
    QLineEdit* edCanal2 = nullptr;
    QLineEdit* edBusca = nullptr;
    QPushButton* buBuscar = nullptr;
    QPushButton* buSiguiente = nullptr;
    QPushButton* buAceptar = nullptr;
    QPushButton* buCancelar = nullptr;
    QPushButton* buAyuda = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
    bool mCanal1Visible = false;
    bool mCanal2Visible = false;
};

} // namespace presupuestos
