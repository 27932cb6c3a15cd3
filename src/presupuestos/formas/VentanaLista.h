#pragma once
// The list windows of quotes and of orders: a read-only grid of one table beside the buttons
// Cerrar, Crear, Editar, Borrar, Vista preliminar and Ayuda; Editar, Borrar and the preview are
// disabled while the list is empty. Each list gives its table, columns, texts and help topics,
// and what its commands do.

#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/RejillaTabla.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QPushButton;
class QStatusBar;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class VentanaLista : public QDialog {
    Q_OBJECT
public:
    ~VentanaLista() override;

    virtual void buCrearClick() = 0;
    virtual void buEditarClick() = 0;
    virtual void buBorrarClick() = 0;
    virtual void buVistaPreliminarClick() = 0;
    void buAyudaClick();

protected:
    // A button: its object name, caption and hint; a hint soloBarra shows in the status bar only
    // (no tool tip); contexto is its help topic (0: the window's).
    struct BotonLista {
        const char* nombre;
        const char* texto;
        const char* hint;
        bool soloBarra;
        int contexto;
    };
    struct Forma {
        const char* objeto;
        const char* titulo;
        Qt::WindowFlags banderas;
        QSize tamano;
        const char* rejilla;
        std::vector<RejillaTabla::Columna> columnas;
        std::array<BotonLista, 6> botones; // Cerrar, Crear, Editar, Borrar, preview, Ayuda
        int contextoAyuda;
    };

    VentanaLista(plataforma::datos::Conexion& conexion, const char* tabla, QWidget* padre);
    // Opens the table read-only and builds the window: the list's constructor calls it once the
    // table has its calculated fields.
    void Montar(const Forma& forma);
    void done(int resultado) override;
    // The table read again, and the buttons' state.
    void Releer();
    virtual void EstadoBotones();
    RejillaTabla& Rejilla() const { return *mRejilla; }

    plataforma::datos::Conexion& mConexion;
    plataforma::datos::Tabla mTabla;

private:
    RejillaTabla* mRejilla = nullptr;
    std::array<QPushButton*, 6> mBotones{};
    int mContextoAyuda = 0;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

} // namespace presupuestos
