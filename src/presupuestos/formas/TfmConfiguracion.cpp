/*
 * Shows and edits the quote program's settings: the installer's details, the tax applied and its
 * rates, the euro exchange rate and the print logo. The constructor builds the widgets, attaches a
 * validation check to the rate and logo boxes, connects the buttons, and then calls FormCreate to
 * fill everything from a tolerant settings read. That read also records which values were missing,
 * and mFaltaEuro carries that flag over to the close. Every close goes through done:
 * FormCloseQuery checks all the boxes, FormClose writes the settings back, and mCerrada stops the
 * checks from running a second time.
 */
#include "presupuestos/formas/TfmConfiguracion.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/TfmDescuentos.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::ui::CajaValidada;
using plataforma::ui::Icono;
using plataforma::ui::mostrarMensaje;

namespace {

std::string S(const QLineEdit* e) {
    return e->text().toStdString();
}

// The error_code overload reports failures instead of throwing. A missing path, a directory or a
// path that cannot be read all give false.
bool ExisteFichero(const QString& ruta) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(ruta.toStdString()), ec);
}

// Only whether the text parses matters here; the parsed value is thrown away.
bool EsReal(const QLineEdit* e) {
    double v = 0;
    return TasaDeTexto(S(e), v);
}

} // namespace

// The connection arrives as a function and is called only when the discounts dialog opens, so
// opening this dialog does not need it.
TfmConfiguracion::TfmConfiguracion(std::function<plataforma::datos::Conexion&()> conexion,
                                   QWidget* padre)
    : QDialog(padre), mConexion(std::move(conexion)) {
    setObjectName("fmConfiguracion");
    setWindowTitle(QStringLiteral("Configuración"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(473, 401);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 6, 8, 0);
    raiz->setSpacing(4);

    auto* instalador = new QGroupBox(QStringLiteral("I&nstalador"), this);
    auto* rejilla = new QGridLayout(instalador);
    rejilla->setVerticalSpacing(2);
    rejilla->setContentsMargins(8, 4, 8, 4);
    // Each call puts the label in column `columna` and the box in `columna + 1`, so two calls with
    // columna 0 and 2 share a row. A `maximo` of 0 leaves the length unlimited.
    auto edit = [&](const char* nombre, const QString& etiqueta, int fila, int columna,
                    int maximo = 0) {
        auto* e = new QLineEdit(instalador);
        e->setObjectName(nombre);
        if (maximo > 0) e->setMaxLength(maximo);
        auto* l = new QLabel(etiqueta, instalador);
        l->setBuddy(e);
        rejilla->addWidget(l, fila, columna);
        rejilla->addWidget(e, fila, columna + 1);
        return e;
    };
    edNombre = edit("edNombre", QStringLiteral("Nombre : "), 0, 0);
    edDireccion = edit("edDireccion", QStringLiteral("Dirección :"), 1, 0);
    edCiudad = edit("edCiudad", QStringLiteral("Ciudad : "), 2, 0);
    edCP = edit("edCP", QStringLiteral("Código Postal :"), 2, 2);
    edProvincia = edit("edProvincia", QStringLiteral("Provincia :"), 3, 0);
    edTelefono = edit("edTelefono", QStringLiteral("Teléfono :"), 3, 2, 9);
    edFax = edit("edFax", QStringLiteral("Fax :"), 4, 2, 9);
    edContacto = edit("edContacto", QStringLiteral("Persona de contacto :"), 4, 0);
    edCliente = edit("edCliente", QStringLiteral("Nº de cliente :"), 5, 0, 6);
    rejilla->setColumnStretch(1, 3);
    rejilla->setColumnStretch(3, 1);
    raiz->addWidget(instalador);

    auto* tipos = new QGroupBox(QStringLiteral("Tipos"), this);
    auto* filaTipos = new QHBoxLayout(tipos);
    auto* grupo = new QGroupBox(QStringLiteral("    Im&puesto    "), tipos);
    grupo->setObjectName("Impuesto");
    PonerHint(grupo, QStringLiteral("Elección de impuesto aplicable"));
    auto* rejillaImp = new QGridLayout(grupo);
    rejillaImp->setVerticalSpacing(2);
    // The button ids are the stored tax type: 0 means I.V.A. and 1 means I.G.I.C. FormCreate and
    // FormClose convert between the id and mConfig.tipo.
    Impuesto = new QButtonGroup(this);
    auto* rbIva = new QRadioButton(QStringLiteral("I.V.A."), grupo);
    auto* rbIgic = new QRadioButton(QStringLiteral("I.G.I.C."), grupo);
    Impuesto->addButton(rbIva, 0);
    Impuesto->addButton(rbIgic, 1);
    edIva = new QLineEdit(grupo);
    edIva->setObjectName("edIva");
    edIgic = new QLineEdit(grupo);
    edIgic->setObjectName("edIgic");
    rejillaImp->addWidget(rbIva, 0, 0);
    rejillaImp->addWidget(edIva, 0, 1);
    rejillaImp->addWidget(rbIgic, 1, 0);
    rejillaImp->addWidget(edIgic, 1, 1);
    filaTipos->addWidget(grupo);
    auto* cambio = new QGridLayout();
    cambio->addWidget(new QLabel(QStringLiteral("Tipo de cambio Oficial :"), tipos), 0, 0, 1, 2);
    edTipo = new QLineEdit(tipos);
    edTipo->setObjectName("edTipo");
    // The box starts read-only and disabled. FormCreate unlocks it only when the settings have no
    // euro rate.
    edTipo->setReadOnly(true);
    edTipo->setEnabled(false);
    cambio->addWidget(edTipo, 1, 0);
    cambio->addWidget(new QLabel(QStringLiteral("Ptas./ Euro"), tipos), 1, 1);
    filaTipos->addLayout(cambio);
    raiz->addWidget(tipos);

    auto* logos = new QGroupBox(QStringLiteral("Logotipos"), this);
    auto* filaLogo = new QHBoxLayout(logos);
    filaLogo->addWidget(new QLabel(QStringLiteral("Logotipo página impresión :"), logos));
    edFichero = new QLineEdit(logos);
    edFichero->setObjectName("edFichero");
    filaLogo->addWidget(edFichero, 1);
    buMas = new QPushButton(QStringLiteral("..."), logos);
    buMas->setObjectName("buMas");
    buMas->setFixedWidth(28);
    PonerHint(buMas,
              QStringLiteral("Seleccionar fichero|Abre el diálogo para la selección del logotipo"));
    filaLogo->addWidget(buMas);
    raiz->addWidget(logos);

    auto* botones = new QHBoxLayout();
    botones->addStretch();
    buDescuentos = new QPushButton(QStringLiteral("&Descuentos"), this);
    buDescuentos->setObjectName("buDescuentos");
    PonerHint(buDescuentos, QStringLiteral("Configurar descuentos"));
    buCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    buCerrar->setObjectName("buCerrar");
    PonerHint(buCerrar, QStringLiteral("Cierra la pantalla"));
    plataforma::ui::PonerBotonIntro(*this, buCerrar);
    botones->addWidget(buDescuentos);
    botones->addWidget(buCerrar);
    botones->addStretch();
    raiz->addLayout(botones);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    CajaValidada::Vigilar(*edIva, &TfmConfiguracion::ComprobarTasa);
    CajaValidada::Vigilar(*edIgic, &TfmConfiguracion::ComprobarTasa);
    // The logo check needs the dialog, because on failure it puts back the path that was read when
    // the dialog opened.
    CajaValidada::Vigilar(*edFichero, [this](const QString& t) { return ComprobarFichero(t); });
    ConectarProtegido(buMas, &QPushButton::clicked, this, &TfmConfiguracion::buMasClick);
    ConectarProtegido(buDescuentos, &QPushButton::clicked, this,
                      &TfmConfiguracion::buDescuentosClick);
    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmConfiguracion::buCerrarClick);
    // Help context 4000 covers the dialog and 4001 covers the discounts button.
    AyudaConF1(this, 4000);
    PonerContextoAyuda(buDescuentos, 4001);

    // The small fields are wide enough for their whole value at the font in use.
    const std::pair<QLineEdit*, const char*> pequenos[] = {
        {edCP, "000000"},  {edTelefono, "000000000"}, {edFax, "000000000"},  {edCliente, "000000"},
        {edIva, "00.000"}, {edIgic, "00.000"},        {edTipo, "000.000000"}};
    // The minimum width is the sample's text advance plus two frame widths plus 12. For example, a
    // sample 42 px wide with a 1 px frame gives 42 + 2 + 12 = 56 px.
    for (const auto& [campo, muestra] : pequenos) {
        campo->setMinimumWidth(
            campo->fontMetrics().horizontalAdvance(QString::fromLatin1(muestra)) +
            2 * campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12);
    }

    // This must come last, because it fills widgets created above and attaches the hint to mBarra.
    FormCreate();
}

TfmConfiguracion::~TfmConfiguracion() = default;

void TfmConfiguracion::FormCreate() {
    // FormClose calls Restaurar on this hint when the dialog closes.
    mHint = std::make_unique<HintVentana>(mBarra);
    // The tolerant read flags each missing value instead of failing, and those flags drive the
    // empty boxes below.
    const LecturaConfig l = LeerConfigPresupuestosTolerante();
    mConfig = l.config;
    mFaltaEuro = l.faltaEuro;
    edNombre->setText(TextoQt(mConfig.nombre));
    edDireccion->setText(TextoQt(mConfig.direccion));
    edCiudad->setText(TextoQt(mConfig.ciudad));
    edCP->setText(TextoQt(mConfig.cp));
    edProvincia->setText(TextoQt(mConfig.prov));
    edTelefono->setText(TextoQt(mConfig.telef));
    edFax->setText(TextoQt(mConfig.fax));
    edContacto->setText(TextoQt(mConfig.contacto));
    edCliente->setText(TextoQt(mConfig.cliente));
    // A value missing from the registry shows empty, for the user to enter.
    CajaValidada::De(*edIgic)->Poner(l.faltaIgic ? QString() : TextoQt(TextoTasa(mConfig.igic)));
    CajaValidada::De(*edIva)->Poner(l.faltaIva ? QString() : TextoQt(TextoTasa(mConfig.iva)));
    // Any stored type other than 1 selects I.V.A.
    if (QAbstractButton* b = Impuesto->button(mConfig.tipo == 1 ? 1 : 0)) b->setChecked(true);
    edTipo->setText(l.faltaEuro ? QString() : TextoQt(TextoTasa(mConfig.euro)));
    // A missing euro rate is entered here; a rate in force is shown, not edited.
    edTipo->setReadOnly(!l.faltaEuro);
    edTipo->setEnabled(l.faltaEuro);
    CajaValidada::De(*edFichero)->Poner(TextoQt(mConfig.logotipo));
}

// Whatever TasaDeTexto can parse is accepted. Anything else shows a message and returns false.
bool TfmConfiguracion::ComprobarTasa(const QString& texto) {
    double tasa = 0;
    if (TasaDeTexto(texto.toStdString(), tasa)) return true;
    mostrarMensaje(QStringLiteral("El número introducido no es válido"),
                   plataforma::ui::tituloAplicacion(), Icono::Ninguno);
    return false;
}

// An empty path is accepted and means no logo.
bool TfmConfiguracion::ComprobarFichero(const QString& texto) {
    if (texto.isEmpty() || ExisteFichero(texto)) return true;
    mostrarMensaje(QStringLiteral("El fichero no existe"), QStringLiteral("ATENCIÓN"),
                   Icono::Aviso);
    // The box gets back the path read when the dialog opened.
    CajaValidada::De(*edFichero)->Poner(TextoQt(mConfig.logotipo));
    return false;
}

// The file dialog opens in the folder of the path currently in the box. When it is cancelled, the
// box keeps its text.
void TfmConfiguracion::buMasClick() {
    const auto ruta = plataforma::ui::servicios().abrirFichero(
        QStringLiteral("Selección de Logotipo"), QFileInfo(edFichero->text()).absolutePath(),
        QStringLiteral("Archivos de logotipos (*.bmp)"));
    if (ruta) edFichero->setText(*ruta);
}

// The discounts dialog lives only while it runs modally, and it gets the connection from the
// stored function.
void TfmConfiguracion::buDescuentosClick() {
    TfmDescuentos descuentos(mConexion(), this);
    plataforma::ui::servicios().ejecutar(descuentos);
}

// reject goes through done, so closing with this button still runs the close checks.
void TfmConfiguracion::buCerrarClick() {
    reject();
}

// All four checks run even after one fails, so each faulty box shows its own message. The focus
// ends on the last faulty box, because each failure overwrites `foco`. For example, with a bad
// IGIC rate and a missing logo file, two messages appear and the focus goes to edFichero.
bool TfmConfiguracion::FormCloseQuery() {
    QLineEdit* foco = nullptr;
    auto error = [&](const QString& texto, const QString& titulo, QLineEdit* caja) {
        mostrarMensaje(texto, titulo, Icono::Aviso);
        foco = caja;
    };
    if (!EsReal(edIgic))
        error(QStringLiteral("El número introducido no es válido"), QStringLiteral("ERROR"),
              edIgic);
    if (!EsReal(edIva))
        error(QStringLiteral("El número introducido no es válido"), QStringLiteral("ERROR"), edIva);
    // A missing euro rate may be left empty (it stays missing); anything typed must be a number.
    if ((!mFaltaEuro || !edTipo->text().trimmed().isEmpty()) && !EsReal(edTipo))
        error(QStringLiteral("Tipo no válido"), QStringLiteral("ERROR"), edTipo);
    if (!edFichero->text().isEmpty() && !ExisteFichero(edFichero->text()))
        error(QStringLiteral("El fichero especificado no existe"), QStringLiteral("ATENCIÓN"),
              edFichero);
    // The focus moves once, after the messages: a box left in between would queue its own check.
    if (foco != nullptr) foco->setFocus();
    return foco == nullptr;
}

// Runs only after FormCloseQuery has passed, so the rate boxes here parse.
void TfmConfiguracion::FormClose() {
    mConfig.nombre = S(edNombre);
    mConfig.direccion = S(edDireccion);
    mConfig.ciudad = S(edCiudad);
    mConfig.cp = S(edCP);
    mConfig.prov = S(edProvincia);
    mConfig.telef = S(edTelefono);
    mConfig.fax = S(edFax);
    mConfig.contacto = S(edContacto);
    mConfig.cliente = S(edCliente);
    // When no radio button is checked, checkedId gives -1, and the type is stored as 0 (I.V.A.).
    mConfig.tipo = Impuesto->checkedId() < 0 ? 0 : Impuesto->checkedId();
    // The parse result is ignored here because the close check has already accepted these texts.
    TasaDeTexto(S(edIva), mConfig.iva);
    TasaDeTexto(S(edIgic), mConfig.igic);
    // A rate in force is written back as it was read, never through its 15-digit display; a
    // missing one is written once the user has entered it.
    bool escribirEuro = !mFaltaEuro;
    // A missing rate left empty fails to parse, so the rate stays unwritten and remains missing.
    if (mFaltaEuro) escribirEuro = TasaDeTexto(S(edTipo), mConfig.euro);
    mConfig.logotipo = S(edFichero);
    GrabarConfigPresupuestos(mConfig, {}, escribirEuro);
    mHint->Restaurar();
}

// Every close, whether by button, Escape or the window's close box, arrives here and is validated
// and saved before Qt closes the dialog.
void TfmConfiguracion::done(int resultado) {
    if (!mCerrada) {
        // The close checks every box itself, in its own words: the check a box queued when the
        // click that closes left it, or when the close put the focus in it, is dropped. What
        // passes the close check passes the box's own check, so the texts stored are accepted.
        const auto descartar = [this] {
            for (CajaValidada* caja : findChildren<CajaValidada*>()) caja->Descartar();
        };
        // The checks run before and after the close check. The first run drops checks queued by
        // the click that closed the dialog, and the second drops those caused by focus moving
        // inside FormCloseQuery.
        descartar();
        const bool valido = RespuestaProtegida(false, [this] { return FormCloseQuery(); });
        descartar();
        // Settings that cannot be read or written keep the dialog open.
        if (!valido || !plataforma::ui::protegido([this] { FormClose(); })) return;
        // Set before closing, so a later call to done closes at once without checking or saving
        // again.
        mCerrada = true;
    }
    QDialog::done(resultado);
}

} // namespace presupuestos
