#pragma once
// The quote editor: the header of one quote (PanelCabecera), its three text pages (PaginaTexto),
// its catalogue lines in three section pages (PaginaSeccion), its labour and other lines
// (PaginaManoObraOtros) and the summary of its totals (PaginaResumen). Each of these owns its
// controls and handlers; the window holds the EdicionPresupuesto they work on, the tab widget and
// the bottom buttons, and wires them: it shows the totals when one says they changed, confirms
// the pending inputs before a page is left or the quote printed or closed, and prints. The quote
// list creates it, calls EditarPresupuesto and frees it.

#include "presupuestos/formas/ConvenioHint.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QLayout;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class CatalogoTablas;
class EdicionPresupuesto;
class PaginaManoObraOtros;
class PanelCabecera;
class PaginaResumen;
class PaginaSeccion;
class PaginaTexto;

class TfmPresup : public QDialog {
    Q_OBJECT
public:
    // Reads the settings: a tax or euro value missing from them raises its error, and the editor
    // is not created.
    explicit TfmPresup(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmPresup() override;

    // Set by the quote list before each call: true when its "&Crear" opened the editor.
    bool PresupuestoNuevo = false;

    // Fills the editor for quote `numero` (a new quote when below 0) and shows it modally. An
    // existing quote that is not found gives its message and the editor is not shown.
    void EditarPresupuesto(int numero);

    EdicionPresupuesto& Edicion() { return *mEdicion; }

    // The header and the pages, each with its own controls and handlers.
    PanelCabecera& PanelDeCabecera() const { return *mCabecera; }
    // The text pages (0 header, 1 observations, 2 footer).
    PaginaTexto& Textos(int i) const { return *mTextos[static_cast<std::size_t>(i)]; }
    QTextEdit* TextoPagina(int i) const;
    PaginaSeccion& Seccion(int seccion) const {
        return *mSecciones[static_cast<std::size_t>(seccion - 1)];
    }
    PaginaManoObraOtros& ManoObraOtros() const { return *mManoObraOtros; }
    // The section (1 to 3) of the page showing; 0 on other pages.
    int SeccionVisible() const;

    // Handlers, as the controls call them.
    bool pgPresupuestosChanging(int nueva);
    void pgPresupuestosChange(int pagina);
    void buPedidoClick();
    void buImprimirClick();
    void buVistaPreliminarClick();
    void buCerrarClick();
    void buAyudaClick();

protected:
    void done(int resultado) override;

private:
    static constexpr int kPaginaManoObraOtros = 5;

    void FormCreate();
    void Imprimir(bool vista);
    // The quote's number, once every box holds an accepted value; none when a box was refused
    // or no number is entered yet (the user is told, and the focus goes to the number).
    std::optional<std::int32_t> NumeroParaSeguir();
    // The constructor's steps: the pages in their tab order, the bottom buttons, the wiring.
    QWidget* CrearPaginas();
    QWidget* CrearPagina(int pagina);
    QLayout* CrearBotones();
    void Conectar();
    void CargarFuentes();
    void MostrarTotales();
    int SeccionDePagina(int pagina) const;
    std::string Texto(int pagina) const;

    std::unique_ptr<CatalogoTablas> mCatalogo;
    std::unique_ptr<EdicionPresupuesto> mEdicion;
    std::unique_ptr<HintVentana> mHint;
    // Goes before the editor it works on.
    std::unique_ptr<PanelCabecera> mCabecera;

    QTabWidget* pgPresupuestos = nullptr;

    std::array<PaginaTexto*, 3> mTextos{};

    std::array<PaginaSeccion*, 3> mSecciones{};
    PaginaManoObraOtros* mManoObraOtros = nullptr;

    PaginaResumen* mResumen = nullptr;

    QPushButton* buCerrar = nullptr;
    QPushButton* buPedido = nullptr;
    QPushButton* buImprimir = nullptr;
    QPushButton* buVistaPreliminar = nullptr;
    QPushButton* buAyuda = nullptr;
    QStatusBar* mBarra = nullptr;

    bool mCerrada = false;
};

} // namespace presupuestos
