#pragma once
// The quote editor: the header of one quote (number, customer, date, state, global discount,
// logo), its catalogue lines in three section pages, its labour and other lines, its three texts
// and the summary of its totals. The work on the tables is EdicionPresupuesto's; this window
// shows it and routes its controls there. The quote list creates it, calls EditarPresupuesto and
// frees it.

#include "presupuestos/formas/ConvenioHint.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class CatalogoTablas;
class EdicionPresupuesto;
class PaginaManoObraOtros;
class PaginaResumen;
class PaginaSeccion;
class PaginaTexto;
class RejillaTabla;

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

    // Handlers, as the controls call them.
    void edNombreEnter();
    void cbEstadoChange(int indice);
    void edDtoGlobalEnter();
    void buDialogoClick();
    bool pgPresupuestosChanging(int nueva);
    void pgPresupuestosChange(int pagina);
    void buPedidoClick();
    void buImprimirClick();
    void buVistaPreliminarClick();
    // The section (1 to 3) of the page showing; 0 on other pages.
    int SeccionVisible() const;
    PaginaSeccion& Seccion(int seccion) const {
        return *mSecciones[static_cast<std::size_t>(seccion - 1)];
    }
    PaginaManoObraOtros& ManoObraOtros() const { return *mManoObraOtros; }
    void buCerrarClick();
    void buAyudaClick();

    // The text pages (0 header, 1 observations, 2 footer).
    PaginaTexto& Textos(int i) const { return *mTextos[static_cast<std::size_t>(i)]; }
    QTextEdit* TextoPagina(int i) const;

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static constexpr int kPaginaManoObraOtros = 5;

    void FormCreate();
    void CrearCabecera();
    QWidget* CrearDatosGenerales();
    void Imprimir(bool vista);
    // The quote's number, once every box holds an accepted value; none when a box was refused
    // or no number is entered yet (the user is told, and the focus goes to the number).
    std::optional<std::int32_t> NumeroParaSeguir();
    QWidget* CrearPaginaSeccion(int seccion);
    void CargarFuentes();
    // The checks of the header boxes, run by their watchers (CajaValidada) when a box is left
    // and by every path that stores the header: true when the text is taken.
    bool ComprobarNumero(const QString& texto);
    bool ComprobarFecha(const QString& texto);
    bool ComprobarDtoGlobal(const QString& texto);
    bool ComprobarLogotipo(const QString& ruta);
    // Shows a stored value in a watched box, taken as accepted.
    static void PonerCaja(QLineEdit* caja, const QString& texto);
    void MostrarCliente();
    void MostrarTotales();
    int SeccionDePagina(int pagina) const;
    std::string Texto(int pagina) const;

    std::unique_ptr<CatalogoTablas> mCatalogo;
    std::unique_ptr<EdicionPresupuesto> mEdicion;
    std::unique_ptr<HintVentana> mHint;

    QLineEdit* edPresupuesto = nullptr;
    QLineEdit* edNombre = nullptr;
    QTabWidget* pgPresupuestos = nullptr;
    QLineEdit* edFecha = nullptr;
    QComboBox* cbEstado = nullptr;
    QLineEdit* edDtoGlobal = nullptr;
    QLineEdit* edLogotipo = nullptr;
    QToolButton* buDialogo = nullptr;
    std::array<QLineEdit*, 6> mCliente{}; // Direccion, C.P., Ciudad, Provincia, Telefono, Fax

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
