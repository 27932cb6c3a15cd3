#include "presupuestos/formas/TfmPresup.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/PaginaManoObraOtros.h"
#include "presupuestos/formas/PaginaResumen.h"
#include "presupuestos/formas/PaginaSeccion.h"
#include "presupuestos/formas/PaginaTexto.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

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

    mCatalogo = std::make_unique<CatalogoTablas>(conexion);
    mEdicion = std::make_unique<EdicionPresupuesto>(conexion, LeerConfigPresupuestos(), *mCatalogo,
                                                    InterlocutorVentana());

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    CrearCabecera();
    auto* arriba = new QHBoxLayout();
    arriba->addWidget(new QLabel(QStringLiteral("Presupuesto:"), this));
    arriba->addWidget(edPresupuesto);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Nombre cliente:"), this));
    arriba->addWidget(edNombre, 1);
    raiz->addLayout(arriba);

    pgPresupuestos = new QTabWidget(this);
    pgPresupuestos->setObjectName("pgPresupuestos");
    pgPresupuestos->setUsesScrollButtons(false);
    pgPresupuestos->tabBar()->setExpanding(false);
    for (int i = 0; i < static_cast<int>(textos::kPaginas.size()); ++i) {
        QWidget* pagina = nullptr;
        if (i == kPaginaDatos)
            pagina = CrearDatosGenerales();
        else if (i == 1 || i == 6 || i == 7) {
            const int t = i == 1 ? 0 : i == 6 ? 1 : 2;
            pagina = mTextos[static_cast<std::size_t>(t)] = new PaginaTexto(t, pgPresupuestos);
        } else if (i >= 2 && i <= 4)
            pagina = CrearPaginaSeccion(i - 1);
        else if (i == kPaginaManoObraOtros) {
            pagina = mManoObraOtros = new PaginaManoObraOtros(*mEdicion, pgPresupuestos);
            connect(mManoObraOtros, &PaginaManoObraOtros::TotalesCambiados, this,
                    &TfmPresup::MostrarTotales);
        } else
            pagina = mResumen = new PaginaResumen(pgPresupuestos);
        pgPresupuestos->addTab(pagina, TextoQt(textos::kPaginas[static_cast<std::size_t>(i)]));
    }
    raiz->addWidget(pgPresupuestos, 1);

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
    raiz->addLayout(abajo);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmPresup::buCerrarClick);
    ConectarProtegido(buPedido, &QPushButton::clicked, this, &TfmPresup::buPedidoClick);
    ConectarProtegido(buImprimir, &QPushButton::clicked, this, &TfmPresup::buImprimirClick);
    ConectarProtegido(buVistaPreliminar, &QPushButton::clicked, this,
                      &TfmPresup::buVistaPreliminarClick);
    ConectarProtegido(buAyuda, &QPushButton::clicked, this, &TfmPresup::buAyudaClick);
    // A page is left only once the window's boxes and grids are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(
        *pgPresupuestos, [this](int nueva) { return pgPresupuestosChanging(nueva); },
        [this](int nueva) { pgPresupuestosChange(nueva); });
    AyudaConF1(this, 1000);
    PonerContextoAyuda(buImprimir, 104);
    PonerContextoAyuda(buVistaPreliminar, 103);
    PonerContextoAyuda(cbEstado, 10);
    PonerContextoAyuda(edDtoGlobal, 70);
    for (int i = 2; i <= kPaginaManoObraOtros; ++i)
        PonerContextoAyuda(pgPresupuestos->widget(i), 600);

    FormCreate();
}

TfmPresup::~TfmPresup() {
    if (mHint) mHint->Restaurar();
    // The grids watch the tables, which go before the dialog's children do.
    for (PaginaSeccion* s : mSecciones) s->QuitarRejilla();
    mManoObraOtros->QuitarRejillas();
}

void TfmPresup::CrearCabecera() {
    edPresupuesto = new QLineEdit(this);
    edPresupuesto->setObjectName("edPresupuesto");
    edPresupuesto->setMaxLength(6);
    edPresupuesto->setFixedWidth(70);
    plataforma::ui::CajaValidada::Vigilar(
        *edPresupuesto, [this](const QString& texto) { return ComprobarNumero(texto); });
    edNombre = new QLineEdit(this);
    edNombre->setObjectName("edNombre");
    edNombre->setReadOnly(true);
    edNombre->installEventFilter(this);
    PonerHint(edNombre, TextoQt(textos::kHintCliente));
}

QWidget* TfmPresup::CrearDatosGenerales() {
    auto* p = new QWidget(pgPresupuestos);
    auto* rejilla = new QGridLayout(p);
    rejilla->addWidget(new QLabel(QStringLiteral("Fecha :"), p), 0, 0);
    edFecha = new QLineEdit(p);
    edFecha->setObjectName("edFecha");
    edFecha->setMaxLength(10);
    edFecha->setFixedWidth(90);
    rejilla->addWidget(edFecha, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Estado :"), p), 1, 0);
    cbEstado = new QComboBox(p);
    cbEstado->setObjectName("cbEstado");
    for (const char* e : textos::kEstados) cbEstado->addItem(TextoQt(e));
    cbEstado->setCurrentIndex(-1);
    rejilla->addWidget(cbEstado, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Descuento global :"), p), 2, 0);
    auto* dto = new QHBoxLayout();
    edDtoGlobal = new QLineEdit(p);
    edDtoGlobal->setObjectName("edDtoGlobal");
    edDtoGlobal->setMaxLength(5); // "12.5", "100.0"
    edDtoGlobal->setFixedWidth(44);
    edDtoGlobal->installEventFilter(this);
    dto->addWidget(edDtoGlobal);
    dto->addWidget(new QLabel(QStringLiteral("%"), p));
    dto->addStretch();
    rejilla->addLayout(dto, 2, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Logotipo : "), p), 3, 0);
    auto* logo = new QHBoxLayout();
    edLogotipo = new QLineEdit(p);
    edLogotipo->setObjectName("edLogotipo");
    logo->addWidget(edLogotipo, 1);
    buDialogo = new QToolButton(p);
    buDialogo->setObjectName("buDialogo");
    buDialogo->setText(QStringLiteral("..."));
    PonerHint(buDialogo, TextoQt(textos::kHintLogotipo));
    logo->addWidget(buDialogo);
    rejilla->addLayout(logo, 3, 1, 1, 3);

    auto* grupo = new QGroupBox(QStringLiteral("Datos del cliente"), p);
    auto* cliente = new QGridLayout(grupo);
    const std::array<std::pair<const char*, const char*>, 6> campos{{{"Dirección :", "edDireccion"},
                                                                     {"C.P. :", "edCP"},
                                                                     {"Ciudad :", "edCiudad"},
                                                                     {"Provincia :", "edProvincia"},
                                                                     {"Teléfono :", "edTelefono"},
                                                                     {"Fax :", "edFax"}}};
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const int fila = static_cast<int>(i / 2), col = static_cast<int>(i % 2) * 2;
        cliente->addWidget(new QLabel(TextoQt(campos[i].first), grupo), fila, col);
        mCliente[i] = CajaSoloLectura(grupo, campos[i].second);
        cliente->addWidget(mCliente[i], fila, col + 1);
    }
    rejilla->addWidget(grupo, 4, 0, 1, 4);
    rejilla->setRowStretch(5, 1);
    rejilla->setColumnStretch(3, 1);

    using plataforma::ui::CajaValidada;
    CajaValidada::Vigilar(*edFecha, [this](const QString& t) { return ComprobarFecha(t); });
    CajaValidada::Vigilar(*edDtoGlobal, [this](const QString& t) { return ComprobarDtoGlobal(t); });
    CajaValidada::Vigilar(*edLogotipo, [this](const QString& t) { return ComprobarLogotipo(t); });
    ConectarProtegido(cbEstado, &QComboBox::activated, this, &TfmPresup::cbEstadoChange);
    ConectarProtegido(buDialogo, &QToolButton::clicked, this, &TfmPresup::buDialogoClick);
    return p;
}

void TfmPresup::FormCreate() {
    mHint = std::make_unique<HintVentana>(mBarra);
    plataforma::ui::CambioConfirmado::De(*pgPresupuestos)->Poner(kPaginaDatos);
    CargarFuentes();
    PonerCaja(edLogotipo, TextoQt(mEdicion->Config().logotipo));
    MostrarTotales();
}

void TfmPresup::EditarPresupuesto(int numero) {
    if (numero < 0) {
        mEdicion->Nuevo();
        edPresupuesto->setFocus();
        buPedido->setText(TextoQt(textos::kCrearPedido));
        PonerHint(buPedido, TextoQt(textos::kHintCrearPedidoNuevo));
    } else {
        if (!mEdicion->Abrir(numero)) return;
        PonerCaja(edPresupuesto, QString::number(numero));
        edPresupuesto->setReadOnly(true);
        Tabla& cab = mEdicion->Cabecera();
        PonerCaja(edLogotipo, TextoQt(cab.campo("Logotipo").comoTexto()));
        const bool pedido = mEdicion->TienePedido();
        buPedido->setText(TextoQt(pedido ? textos::kEditarPedido : textos::kCrearPedido));
        PonerHint(buPedido, TextoQt(pedido ? textos::kHintEditarPedido : textos::kHintCrearPedido));
        edPresupuesto->setFocusPolicy(Qt::NoFocus);
        // Out of the tab order, but a click still opens the customer window to change it.
        edNombre->setFocusPolicy(Qt::ClickFocus);
        const Valor estado = cab.campo("Estado");
        cbEstado->setCurrentIndex(estado.esNulo() ? -1 : static_cast<int>(estado.comoEntero()) - 1);
        if (const auto f = cab.campo("Fecha").comoFecha())
            PonerCaja(edFecha, TextoQt(TextoFecha(f)));
        PonerCaja(edDtoGlobal, TextoQt(mEdicion->TextoDtoGlobal()));
        mTextos[0]->Caja()->setPlainText(TextoQt(cab.campo("TextoCab").comoTexto()));
        mTextos[1]->Caja()->setPlainText(TextoQt(cab.campo("TextoObs").comoTexto()));
        mTextos[2]->Caja()->setPlainText(TextoQt(cab.campo("TextoPie").comoTexto()));
        MostrarCliente();
    }
    const QString logo = edLogotipo->text();
    if (!logo.isEmpty() && QFileInfo::exists(logo)) mResumen->CargarLogotipo(logo);
    MostrarTotales();
    plataforma::ui::servicios().ejecutar(*this);
}

void TfmPresup::MostrarCliente() {
    Tabla& c = mEdicion->Clientes();
    const bool hay = c.abierta() && !mEdicion->Cabecera().campo("CodCli").esNulo() &&
                     c.campo("CodCli") == mEdicion->Cabecera().campo("CodCli");
    auto texto = [&](const char* campo) {
        return hay ? TextoQt(c.campo(campo).comoTexto()) : QString();
    };
    edNombre->setText(texto("Nombre"));
    const std::array<const char*, 6> campos{"Direccion", "Codigo Postal", "Ciudad",
                                            "Provincia", "Telefono",      "Fax"};
    for (std::size_t i = 0; i < campos.size(); ++i) mCliente[i]->setText(texto(campos[i]));
}

void TfmPresup::MostrarTotales() {
    mResumen->Mostrar(mEdicion->CeldasResumen());
    for (PaginaSeccion* s : mSecciones) s->MostrarSubtotal();
    mManoObraOtros->MostrarSubtotales();
}

// --- header

void TfmPresup::PonerCaja(QLineEdit* caja, const QString& texto) {
    plataforma::ui::CajaValidada::De(*caja)->Poner(texto);
}

bool TfmPresup::ComprobarNumero(const QString& texto) {
    // Once stored, the number is fixed; an empty box is refused by the pages and the close.
    if (mEdicion->Numero() || edPresupuesto->isReadOnly()) return true;
    const std::string numero = texto.trimmed().toStdString();
    if (numero.empty()) return true;
    if (mEdicion->TeclearNumero(numero) && mEdicion->GrabarNumero() && mEdicion->Numero()) {
        edPresupuesto->setReadOnly(true);
        return true;
    }
    if (mEdicion->Cabecera().campo("Numero").esNulo()) edPresupuesto->clear();
    return false;
}

bool TfmPresup::ComprobarFecha(const QString& texto) {
    return mEdicion->TeclearFecha(texto.toStdString());
}

void TfmPresup::edNombreEnter() {
    // A refusal still up (its box runs its own event loop) or pending comes first: the customers
    // open only over a window whose inputs stand.
    if (!plataforma::ui::ConfirmarEntradas(*this)) return;
    int elegido = -1;
    {
        TfmSelClientes clientes(mEdicion->Clientes().conexion(), this);
        const Valor actual = mEdicion->Cabecera().campo("CodCli");
        elegido = clientes.ElegirCliente(
            PresupuestoNuevo || actual.esNulo() ? -1 : static_cast<int>(actual.comoEntero()));
    }
    if (elegido > 0) mEdicion->PonerCliente(elegido);
    MostrarCliente();
    pgPresupuestos->setFocus();
}

void TfmPresup::cbEstadoChange(int indice) {
    if (indice >= 0) mEdicion->PonerEstado(indice);
}

void TfmPresup::edDtoGlobalEnter() {
    mEdicion->CalcularSiPendiente();
    MostrarTotales();
}

bool TfmPresup::ComprobarDtoGlobal(const QString& texto) {
    if (!mEdicion->TeclearDtoGlobal(texto.toStdString())) return false;
    MostrarTotales();
    return true;
}

bool TfmPresup::ComprobarLogotipo(const QString& ruta) {
    // An emptied box gets back the default logo.
    if (ruta.isEmpty()) {
        edLogotipo->setText(TextoQt(mEdicion->Config().logotipo));
        return true;
    }
    if (!QFileInfo::exists(ruta)) {
        MostrarAviso(textos::kLogotipoNoExiste);
        return false;
    }
    mResumen->CargarLogotipo(ruta);
    return true;
}

void TfmPresup::buDialogoClick() {
    const auto ruta = plataforma::ui::servicios().abrirFichero(
        QStringLiteral("Selección de Logotipo"), QFileInfo(edLogotipo->text()).absolutePath(),
        QStringLiteral("Archivos de Logotipo (*.bmp)"));
    if (ruta) edLogotipo->setText(*ruta);
}

// --- pages

bool TfmPresup::pgPresupuestosChanging(int /*nueva*/) {
    // A box refused says why and keeps the focus: no further message.
    bool permitido = true;
    if (edPresupuesto->text().trimmed().isEmpty() || !mEdicion->Numero()) {
        MostrarAviso(textos::kNumeroAntesDeSeguir);
        edPresupuesto->setFocus();
        permitido = false;
    }
    if (!mManoObraOtros->PuedeSalir()) permitido = false;
    return permitido;
}

int TfmPresup::SeccionDePagina(int pagina) const {
    return pagina >= 2 && pagina <= 4 ? pagina - 1 : 0;
}

void TfmPresup::pgPresupuestosChange(int pagina) {
    mEdicion->CalcularSiPendiente();
    if (const int s = SeccionDePagina(pagina)) mEdicion->MostrarSeccion(s);
    if (pagina == kPaginaManoObraOtros) mManoObraOtros->Entrar();
    for (std::size_t i = 0; i < kPaginasTexto.size(); ++i)
        if (kPaginasTexto[i] == pagina) mTextos[i]->Caja()->setFocus();
    MostrarTotales();
}

// --- catalogue lines

std::optional<std::int32_t> TfmPresup::NumeroParaSeguir() {
    if (!plataforma::ui::ConfirmarEntradas(*this)) return std::nullopt;
    const auto numero = mEdicion->Numero();
    if (!numero) {
        MostrarAviso(textos::kFaltaNumero);
        edPresupuesto->setFocus();
    }
    return numero;
}

void TfmPresup::buPedidoClick() {
    const auto numero = NumeroParaSeguir();
    if (!numero) return;
    plataforma::datos::Conexion& conexion = mEdicion->Lineas().conexion();
    {
        TfmPedidos pedidos(conexion, this);
        if (const auto pedido = PedidoDePresupuesto(conexion, *numero)) {
            pedidos.EditarPedido(*pedido, *numero);
        } else {
            pedidos.Edicion().RedondearEmbalaje =
                plataforma::ui::mostrarMensaje(
                    TextoQt(textos::kAjusteEmbalaje.texto), TextoQt(textos::kAjusteEmbalaje.titulo),
                    plataforma::ui::Icono::Pregunta,
                    plataforma::ui::BtSi | plataforma::ui::BtNo) == plataforma::ui::BtNo;
            pedidos.PedidoNuevo = true;
            pedidos.EditarPedido("-1", *numero);
        }
    }
    if (PedidoDePresupuesto(conexion, *numero)) buPedido->setText(TextoQt(textos::kEditarPedido));
}

void TfmPresup::Imprimir(bool vista) {
    const auto numero = NumeroParaSeguir();
    if (!numero) return;
    // The header goes to the paper as it stands on screen.
    const std::string logo = vista ? edLogotipo->text().toStdString()
                                   : mEdicion->Cabecera().campo("Logotipo").comoTexto();
    mEdicion->GrabarCabecera(logo, Texto(0), Texto(1), Texto(2));
    const bool referencias = PreguntarReferencias();
    // The texts print in the fonts their boxes show.
    LetrasTextos letras;
    letras.cabecera = plataforma::informe::FuenteDe(mTextos[0]->Caja()->font());
    letras.observaciones = plataforma::informe::FuenteDe(mTextos[1]->Caja()->font());
    letras.pie = plataforma::informe::FuenteDe(mTextos[2]->Caja()->font());
    const auto informe = ImprimirPresupuesto(mEdicion->Lineas().conexion(), mEdicion->Config(),
                                             *mCatalogo, *numero, referencias, letras);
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

// --- sections

QWidget* TfmPresup::CrearPaginaSeccion(int seccion) {
    auto* pagina = new PaginaSeccion(seccion, *mEdicion, *this, pgPresupuestos);
    connect(pagina, &PaginaSeccion::TotalesCambiados, this, &TfmPresup::MostrarTotales);
    mSecciones[static_cast<std::size_t>(seccion - 1)] = pagina;
    return pagina;
}

int TfmPresup::SeccionVisible() const {
    return SeccionDePagina(pgPresupuestos->currentIndex());
}

// --- texts

QTextEdit* TfmPresup::TextoPagina(int i) const {
    return Textos(i).Caja();
}

void TfmPresup::CargarFuentes() {
    QStringList nombres = QFontDatabase::families();
    nombres.sort();
    for (PaginaTexto* t : mTextos) t->CargarFuentes(nombres);
}

std::string TfmPresup::Texto(int pagina) const {
    return Textos(pagina).Texto();
}

// --- keys

bool TfmPresup::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (evento->type() == QEvent::FocusIn && objeto == edDtoGlobal) edDtoGlobalEnter();
        // Entering the customer's name opens the customers, unless a refused box took the
        // focus back meanwhile.
        if (evento->type() == QEvent::FocusIn && objeto == edNombre)
            QTimer::singleShot(0, this, [this] {
                if (edNombre->hasFocus()) plataforma::ui::protegido([this] { edNombreEnter(); });
            });
        return QDialog::eventFilter(objeto, evento);
    });
}

// --- closing

void TfmPresup::buCerrarClick() {
    close();
}

void TfmPresup::buAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 1000);
}

void TfmPresup::done(int resultado) {
    if (!mCerrada) {
        // A quote that could not be stored keeps the editor open, with what was typed.
        const bool cerrar = RespuestaProtegida(false, [this] {
            if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
            const std::string logo = edLogotipo->text().toStdString();
            if (mEdicion->ConsultarCierre(logo, Texto(0), Texto(1), Texto(2))) return true;
            if (!mEdicion->Numero()) edPresupuesto->setFocus();
            return false;
        });
        if (!cerrar) return;
        mCerrada = true;
        if (mHint) mHint->Restaurar();
    }
    QDialog::done(resultado);
}

} // namespace presupuestos