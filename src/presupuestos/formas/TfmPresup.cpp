/*
 * Builds and runs the quote editor dialog. The constructor makes the EdicionPresupuesto from the
 * settings, then the header panel, one tab for each entry of textos::kPaginas and the bottom
 * buttons. Tabs map by index: 0 is the data page, 1, 6 and 7 the texts, 2 to 4 sections 1 to 3, 5
 * labour and others, and any other the summary. A page change is checked by pgPresupuestosChanging
 * and then handled by pgPresupuestosChange. Header and pages raise signals that refresh the
 * totals. Printing and the order button first confirm the inputs and need a number. Closing always
 * passes through done, which stores the quote or keeps the window open.
 */
#include "presupuestos/formas/TfmPresup.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/PaginaManoObraOtros.h"
#include "presupuestos/formas/PaginaResumen.h"
#include "presupuestos/formas/PaginaSeccion.h"
#include "presupuestos/formas/PaginaTexto.h"
#include "presupuestos/formas/PanelCabecera.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;

namespace {

constexpr int kPaginaDatos = 0;
constexpr int kPaginaResumen = 8;
// The text pages in the tab order: header, observations, footer.
constexpr std::array<int, 3> kPaginasTexto{1, 6, 7};

} // namespace

TfmPresup::TfmPresup(plataforma::datos::Conexion& conexion, QWidget* padre) : QDialog(padre) {
    setObjectName("fmPresup");
    setWindowTitle(TextoQt(textos::kTitulo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(634 + 120, 438 + 60);

    // The catalogue goes first, because the editor keeps a reference to it.
    mCatalogo = std::make_unique<CatalogoTablas>(conexion);
    mEdicion = std::make_unique<EdicionPresupuesto>(conexion, LeerConfigPresupuestos(), *mCatalogo,
                                                    InterlocutorVentana());

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    // The header panel must exist before CrearPaginas, which takes page 0 from it.
    mCabecera = std::make_unique<PanelCabecera>(*this, *mEdicion);
    raiz->addLayout(mCabecera->CrearFila());
    raiz->addWidget(CrearPaginas(), 1);
    raiz->addLayout(CrearBotones());
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);
    // Wiring uses the section, labour and summary pages by pointer, so it follows CrearPaginas.
    Conectar();
    // FormCreate selects the first page through the watcher that Conectar installed, so it comes
    // last.
    FormCreate();
}

QWidget* TfmPresup::CrearPaginas() {
    pgPresupuestos = new QTabWidget(this);
    pgPresupuestos->setObjectName("pgPresupuestos");
    pgPresupuestos->setUsesScrollButtons(false);
    pgPresupuestos->tabBar()->setExpanding(false);
    for (int i = 0; i < static_cast<int>(textos::kPaginas.size()); ++i)
        pgPresupuestos->addTab(CrearPagina(i),
                               TextoQt(textos::kPaginas[static_cast<std::size_t>(i)]));
    return pgPresupuestos;
}

QWidget* TfmPresup::CrearPagina(int pagina) {
    if (pagina == kPaginaDatos) return mCabecera->CrearPagina(pgPresupuestos);
    // SeccionDePagina gives 1 to 3 only for pages 2 to 4; page 3, for example, becomes section 2,
    // kept in mSecciones[1].
    if (const int s = SeccionDePagina(pagina))
        return mSecciones[static_cast<std::size_t>(s - 1)] =
                   new PaginaSeccion(s, *mEdicion, *this, pgPresupuestos);
    if (pagina == kPaginaManoObraOtros)
        return mManoObraOtros = new PaginaManoObraOtros(*mEdicion, pgPresupuestos);
    // Page 6 matches t = 1, so it becomes PaginaTexto 1, the observations, kept in mTextos[1].
    for (std::size_t t = 0; t < kPaginasTexto.size(); ++t)
        if (kPaginasTexto[t] == pagina)
            return mTextos[t] = new PaginaTexto(static_cast<int>(t), pgPresupuestos);
    // Any index matched by none of the cases above becomes the summary page.
    return mResumen = new PaginaResumen(pgPresupuestos);
}

QLayout* TfmPresup::CrearBotones() {
    auto* abajo = new QHBoxLayout();
    buCerrar = Boton(this, "buCerrar", "&Cerrar", textos::kHintCerrar);
    buPedido = Boton(this, "buPedido", textos::kEditarPedido, nullptr);
    buImprimir = BotonImprimir(this, textos::kHintImprimir);
    buVistaPreliminar = Boton(this, "buVistaPreliminar", "&Vista preliminar", textos::kHintVista);
    buAyuda = Boton(this, "buAyuda", "A&yuda", "Ayuda");
    for (QPushButton* b : {buCerrar, buPedido, buImprimir, buVistaPreliminar, buAyuda})
        abajo->addWidget(b);
    // Enter in the line grids stores the line: it never closes the editor.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    abajo->addStretch();
    return abajo;
}

void TfmPresup::Conectar() {
    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmPresup::buCerrarClick);
    ConectarProtegido(buPedido, &QPushButton::clicked, this, &TfmPresup::buPedidoClick);
    ConectarProtegido(buImprimir, &QPushButton::clicked, this, &TfmPresup::buImprimirClick);
    ConectarProtegido(buVistaPreliminar, &QPushButton::clicked, this,
                      &TfmPresup::buVistaPreliminarClick);
    ConectarProtegido(buAyuda, &QPushButton::clicked, this, &TfmPresup::buAyudaClick);
    // What the header and the pages change, the window shows.
    connect(mCabecera.get(), &PanelCabecera::TotalesCambiados, this, &TfmPresup::MostrarTotales);
    connect(mCabecera.get(), &PanelCabecera::LogotipoCambiado, mResumen,
            &PaginaResumen::CargarLogotipo);
    connect(mCabecera.get(), &PanelCabecera::ClientesCerrados, this,
            [this] { pgPresupuestos->setFocus(); });
    // Each section page reports its own totals changes.
    for (PaginaSeccion* s : mSecciones)
        connect(s, &PaginaSeccion::TotalesCambiados, this, &TfmPresup::MostrarTotales);
    connect(mManoObraOtros, &PaginaManoObraOtros::TotalesCambiados, this,
            &TfmPresup::MostrarTotales);
    // A page is left only once the window's boxes and grids are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(
        *pgPresupuestos, [this](int nueva) { return pgPresupuestosChanging(nueva); },
        [this](int nueva) { pgPresupuestosChange(nueva); });
    AyudaConF1(this, 1000);
    PonerContextoAyuda(buImprimir, 104);
    PonerContextoAyuda(buVistaPreliminar, 103);
    // Pages 2 to 5, the three sections and labour and others, share help context 600.
    for (int i = 2; i <= kPaginaManoObraOtros; ++i)
        PonerContextoAyuda(pgPresupuestos->widget(i), 600);
}

TfmPresup::~TfmPresup() {
    if (mHint) mHint->Restaurar();
    // The grids watch the tables, which go before the dialog's children do.
    for (PaginaSeccion* s : mSecciones) s->QuitarRejilla();
    // The labour page has more than one grid, and each is detached before the tables go.
    mManoObraOtros->QuitarRejillas();
}

void TfmPresup::FormCreate() {
    mHint = std::make_unique<HintVentana>(mBarra);
    // The editor starts on the data page.
    plataforma::ui::CambioConfirmado::De(*pgPresupuestos)->Poner(kPaginaDatos);
    CargarFuentes();
    mCabecera->PonerLogotipoPorDefecto();
    MostrarTotales();
}

void TfmPresup::EditarPresupuesto(int numero) {
    if (numero < 0) {
        // A negative number starts a new quote, which has no order yet, so the button offers to
        // create one.
        mEdicion->Nuevo();
        mCabecera->Nuevo();
        buPedido->setText(TextoQt(textos::kCrearPedido));
        PonerHint(buPedido, TextoQt(textos::kHintCrearPedidoNuevo));
    } else {
        // A quote that cannot be opened leaves the dialog unshown.
        if (!mEdicion->Abrir(numero)) return;
        mCabecera->Mostrar(numero);
        const bool pedido = mEdicion->TienePedido();
        // The button offers to edit when the quote already has an order and to create one when it
        // has none.
        buPedido->setText(TextoQt(pedido ? textos::kEditarPedido : textos::kCrearPedido));
        PonerHint(buPedido, TextoQt(pedido ? textos::kHintEditarPedido : textos::kHintCrearPedido));
        Tabla& cab = mEdicion->Cabecera();
        // The three text boxes are filled from the header fields in page order: header,
        // observations, footer.
        mTextos[0]->Caja()->setPlainText(TextoQt(cab.campo("TextoCab").comoTexto()));
        mTextos[1]->Caja()->setPlainText(TextoQt(cab.campo("TextoObs").comoTexto()));
        mTextos[2]->Caja()->setPlainText(TextoQt(cab.campo("TextoPie").comoTexto()));
    }
    const QString logo = mCabecera->Logotipo();
    // The logo is loaded only when the path is set and the file is there; otherwise the summary
    // keeps what it shows.
    if (!logo.isEmpty() && QFileInfo::exists(logo)) mResumen->CargarLogotipo(logo);
    MostrarTotales();
    plataforma::ui::servicios().ejecutar(*this);
}

void TfmPresup::MostrarTotales() {
    // Refreshes the summary cells, each section's subtotal and the labour page's subtotals
    // together.
    mResumen->Mostrar(mEdicion->CeldasResumen());
    for (PaginaSeccion* s : mSecciones) s->MostrarSubtotal();
    mManoObraOtros->MostrarSubtotales();
}

// --- pages

bool TfmPresup::pgPresupuestosChanging(int /*nueva*/) {
    // A box refused says why and keeps the focus: no further message.
    bool permitido = true;
    // PuedeSalir is asked even when the number is missing, so the labour page can refuse with its
    // own reason as well.
    if (!mCabecera->HayNumero()) {
        MostrarAviso(textos::kNumeroAntesDeSeguir);
        mCabecera->EnfocarNumero();
        permitido = false;
    }
    if (!mManoObraOtros->PuedeSalir()) permitido = false;
    return permitido;
}

int TfmPresup::SeccionVisible() const {
    return SeccionDePagina(pgPresupuestos->currentIndex());
}

int TfmPresup::SeccionDePagina(int pagina) const {
    return pagina >= 2 && pagina <= 4 ? pagina - 1 : 0;
}

void TfmPresup::pgPresupuestosChange(int pagina) {
    // A pending recalculation runs first, so the page about to show has current figures.
    mEdicion->CalcularSiPendiente();
    // Moving to page 4, for example, shows section 3 in the editor.
    if (const int s = SeccionDePagina(pagina)) mEdicion->MostrarSeccion(s);
    if (pagina == kPaginaManoObraOtros) mManoObraOtros->Entrar();
    for (std::size_t i = 0; i < kPaginasTexto.size(); ++i)
        if (kPaginasTexto[i] == pagina) mTextos[i]->Caja()->setFocus();
    MostrarTotales();
}

// --- order and printing

std::optional<std::int32_t> TfmPresup::NumeroParaSeguir() {
    if (!plataforma::ui::ConfirmarEntradas(*this)) return std::nullopt;
    const auto numero = mEdicion->Numero();
    if (!numero) {
        MostrarAviso(textos::kFaltaNumero);
        mCabecera->EnfocarNumero();
    }
    return numero;
}

void TfmPresup::buPedidoClick() {
    const auto numero = NumeroParaSeguir();
    if (!numero) return;
    // The order editor works on the same connection as the quote's lines.
    plataforma::datos::Conexion& conexion = mEdicion->Lineas().conexion();
    {
        TfmPedidos pedidos(conexion, this);
        // A quote that already has an order opens that order.
        if (const auto pedido = PedidoDePresupuesto(conexion, *numero)) {
            pedidos.EditarPedido(*pedido, *numero);
        } else {
            // Otherwise the user is asked about pack rounding: answering No sets RedondearEmbalaje
            // to true, Yes leaves it false.
            pedidos.Edicion().RedondearEmbalaje =
                plataforma::ui::mostrarMensaje(
                    TextoQt(textos::kAjusteEmbalaje.texto), TextoQt(textos::kAjusteEmbalaje.titulo),
                    plataforma::ui::Icono::Pregunta,
                    plataforma::ui::BtSi | plataforma::ui::BtNo) == plataforma::ui::BtNo;
            pedidos.PedidoNuevo = true;
            // "-1" with this quote's number makes a new order from the quote.
            pedidos.EditarPedido("-1", *numero);
        }
    }
    // The button switches to edit only when an order now exists; if none was stored it keeps
    // offering to create one.
    if (PedidoDePresupuesto(conexion, *numero)) buPedido->setText(TextoQt(textos::kEditarPedido));
}

void TfmPresup::Imprimir(bool vista) {
    const auto numero = NumeroParaSeguir();
    if (!numero) return;
    // The header goes to the paper as it stands on screen.
    const std::string logo = vista ? mCabecera->Logotipo().toStdString()
                                   : mEdicion->Cabecera().campo("Logotipo").comoTexto();
    // Texts and logo are stored before the report is built, since the report is read back from the
    // tables.
    mEdicion->GrabarCabecera(logo, Texto(0), Texto(1), Texto(2));
    // Whether references go on the paper is asked before the report is built.
    const bool referencias = PreguntarReferencias();
    // The texts print in the fonts their boxes show.
    LetrasTextos letras;
    letras.cabecera = plataforma::informe::FuenteDe(mTextos[0]->Caja()->font());
    letras.observaciones = plataforma::informe::FuenteDe(mTextos[1]->Caja()->font());
    letras.pie = plataforma::informe::FuenteDe(mTextos[2]->Caja()->font());
    const auto informe = ImprimirPresupuesto(mEdicion->Lineas().conexion(), mEdicion->Config(),
                                             *mCatalogo, *numero, referencias, letras);
    // No report built means nothing is shown or printed.
    if (!informe) return;
    if (vista)
        Ver(*informe, this);
    else
        ImprimirDirecto(*informe, QStringLiteral("Presupuesto"), this);
}

void TfmPresup::buImprimirClick() {
    Imprimir(false);
}

void TfmPresup::buVistaPreliminarClick() {
    Imprimir(true);
}

// --- texts

QTextEdit* TfmPresup::TextoPagina(int i) const {
    return Textos(i).Caja();
}

void TfmPresup::CargarFuentes() {
    // The font names are listed and sorted once, and the same list fills all three text pages.
    QStringList nombres = QFontDatabase::families();
    nombres.sort();
    for (PaginaTexto* t : mTextos) t->CargarFuentes(nombres);
}

std::string TfmPresup::Texto(int pagina) const {
    return Textos(pagina).Texto();
}

// --- closing

void TfmPresup::buCerrarClick() {
    // QDialog turns close into reject and then done, where the store-or-stay question is asked.
    close();
}

void TfmPresup::buAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 1000);
}

void TfmPresup::done(int resultado) {
    // Once a close has passed the check, a later done skips it.
    if (!mCerrada) {
        // A quote that could not be stored keeps the editor open, with what was typed.
        const bool cerrar = RespuestaProtegida(false, [this] {
            if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
            const std::string logo = mCabecera->Logotipo().toStdString();
            if (mEdicion->ConsultarCierre(logo, Texto(0), Texto(1), Texto(2))) return true;
            // The focus goes to the number only when the quote has none, the one refusal that
            // needs it.
            if (!mEdicion->Numero()) mCabecera->EnfocarNumero();
            return false;
        });
        if (!cerrar) return;
        mCerrada = true;
        if (mHint) mHint->Restaurar();
    }
    // Reached only when the quote was stored or had already been closed once.
    QDialog::done(resultado);
}

} // namespace presupuestos
