/*
 * Builds and runs the page-properties dialog: a mode pair, a four-way type group stored as the
 * one-letter codes "M", "F", "I" and "S", the tap level box and two flags. Mostrar resets the
 * controls to automatic MATV at 75, fills them from the page's row or the previous page's, runs
 * the dialog and reports whether it was accepted. Aceptar collects the controls into mCambio. On
 * user clicks, PonerModo and PonerTipo keep the controls consistent: SCATV forces assisted mode,
 * automatic mode forces MATV, and each flag is enabled only for its own type. Editar wraps the
 * whole round trip and saves the change inside one Operacion.
 */
#include "vorn/editor/dialogos/TFmPagina.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Operacion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

namespace {

// Help context used both by the Ayuda button and by F1.
constexpr int kAyudaPagina = 400;

// The label goes through UTF-8 so accented texts such as "Automático" survive; the object name is
// plain Latin-1.
QRadioButton* Opcion(const char* nombre, const char* texto, QWidget* padre) {
    auto* r = new QRadioButton(QString::fromUtf8(texto), padre);
    r->setObjectName(QString::fromLatin1(nombre));
    return r;
}

} // namespace

TFmPagina::TFmPagina(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmPagina"));
    setWindowTitle(QStringLiteral("Propiedades de la Página"));
    // No system buttons: the dialog ends through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    EdPagina = new QLineEdit(this);
    EdPagina->setObjectName(QStringLiteral("EdPagina"));
    EdPagina->setReadOnly(true);
    // The grey background and NoFocus make the page number display-only; only Mostrar writes it.
    EdPagina->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0C0; }"));
    EdPagina->setFocusPolicy(Qt::NoFocus);

    auto* modo = new QGroupBox(QStringLiteral("Modo de Cálculo"), this);
    modo->setObjectName(QStringLiteral("RgModo"));
    RbAutomatico = Opcion("RbAutomatico", "Automático", modo);
    RbAsistido = Opcion("RbAsistido", "Asistido", modo);
    auto* capaModo = new QVBoxLayout(modo);
    capaModo->addWidget(RbAutomatico);
    capaModo->addWidget(RbAsistido);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Cálculo"), this);
    tipo->setObjectName(QStringLiteral("RgTipo"));
    RbMATV = Opcion("RbMATV", "MATV", tipo);
    RbSMATV = Opcion("RbSMATV", "SMATV", tipo);
    RbICT = Opcion("RbICT", "ICT", tipo);
    RbSCATV = Opcion("RbSCATV", "SCATV", tipo);
    auto* capaTipo = new QVBoxLayout(tipo);
    for (auto* r : {RbMATV, RbSMATV, RbICT, RbSCATV}) capaTipo->addWidget(r);

    LbNivel = new QLabel(QStringLiteral("Nivel en derivadores:"), this);
    LbNivel->setObjectName(QStringLiteral("LbNivel"));
    EdNivel = new QLineEdit(this);
    EdNivel->setObjectName(QStringLiteral("EdNivel"));
    chCorriente = new QCheckBox(QStringLiteral("Cajas C/dc"), this);
    chCorriente->setObjectName(QStringLiteral("chCorriente"));
    chExterior = new QCheckBox(QStringLiteral("Exterior"), this);
    chExterior->setObjectName(QStringLiteral("chExterior"));

    const auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    BtAceptar = boton("BtAceptar", "Aceptar");
    BtCancelar = boton("BtCancelar", "Cancelar");
    BtAyuda = boton("BtAyuda", "A&yuda");
    plataforma::ui::PonerBotonIntro(*this, BtAceptar);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Página Número:"), this), 0, 0);
    rejilla->addWidget(EdPagina, 0, 1);
    rejilla->addWidget(modo, 1, 0);
    rejilla->addWidget(tipo, 1, 1);
    rejilla->addWidget(LbNivel, 2, 0);
    rejilla->addWidget(EdNivel, 2, 1);
    rejilla->addWidget(chCorriente, 3, 0);
    rejilla->addWidget(chExterior, 3, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (auto* b : {BtAceptar, BtCancelar, BtAyuda}) botones->addWidget(b);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addLayout(botones);

    // Only clicked is connected, and it fires on user action but not on setChecked. Loading a row
    // in Cargar or Mostrar therefore sets the radios without running this cascade or resetting the
    // flags.
    connect(RbAutomatico, &QRadioButton::clicked, this, [this] { PonerModo(false); });
    connect(RbAsistido, &QRadioButton::clicked, this, [this] { PonerModo(true); });
    connect(RbMATV, &QRadioButton::clicked, this, [this] { PonerTipo("M"); });
    connect(RbSMATV, &QRadioButton::clicked, this, [this] { PonerTipo("F"); });
    connect(RbICT, &QRadioButton::clicked, this, [this] { PonerTipo("I"); });
    connect(RbSCATV, &QRadioButton::clicked, this, [this] { PonerTipo("S"); });
    // Every check of the level box goes through NivelValido, with the TambienAlEscribir option.
    ui::CajaValidada::Vigilar(
        *EdNivel, [this](const QString& texto) { return NivelValido(texto); },
        ui::CajaValidada::Cuando::TambienAlEscribir);
    connect(BtAceptar, &QPushButton::clicked, this, &TFmPagina::Aceptar);
    // Clearing mAceptado makes Mostrar return false whatever result() reports.
    connect(BtCancelar, &QPushButton::clicked, this, [this] {
        mAceptado = false;
        reject();
    });
    connect(BtAyuda, &QPushButton::clicked, this,
            [] { ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyudaPagina); });
    // F1 too: the form's own context is the building wizard's.
    AyudaConF1(*this, kAyudaPagina);
}

// Sets the mode from code and enables the level box only for assisted pages. Leaving assisted mode
// also drops the type back to MATV.
void TFmPagina::PonerModo(bool asistido) {
    {
        // Both buttons' signals are muted while the selection is changed, and are released at the
        // end of the inner block.
        const QSignalBlocker a(RbAutomatico);
        const QSignalBlocker b(RbAsistido);
        (asistido ? RbAsistido : RbAutomatico)->setChecked(true);
    }
    EdNivel->setEnabled(asistido);
    LbNivel->setEnabled(asistido);
    // Automatic pages are always MATV. This PonerTipo("M") also unchecks and disables both flags,
    // and it cannot loop back, because PonerTipo calls PonerModo only for "S".
    if (!asistido) PonerTipo("M");
}

void TFmPagina::PonerTipo(const std::string& tipo) {
    // Any code other than "F", "I" or "S" selects MATV.
    QRadioButton* r = tipo == "F" ? RbSMATV : tipo == "I" ? RbICT : tipo == "S" ? RbSCATV : RbMATV;
    r->setChecked(true);
    // SCATV exists only in assisted mode. For example, clicking SCATV on an automatic page checks
    // RbSCATV, switches to assisted and enables the level box, then enables and checks Exterior.
    if (tipo == "S" && !RbAsistido->isChecked()) PonerModo(true);
    chExterior->setEnabled(tipo == "S");
    // A newly chosen type checks its own flag by default and clears the other; the user may still
    // uncheck it.
    chExterior->setChecked(tipo == "S");
    chCorriente->setEnabled(tipo == "I");
    chCorriente->setChecked(tipo == "I");
}

// Reads the radios back into the one-letter code. MATV, or no type checked at all, gives "M".
std::string TFmPagina::Tipo() const {
    if (RbSMATV->isChecked()) return "F";
    if (RbICT->isChecked()) return "I";
    if (RbSCATV->isChecked()) return "S";
    return "M";
}

// Sets the widgets directly, without the PonerModo/PonerTipo cascade. An SCATV row is shown
// assisted even when its Modo is not "A". An unknown type leaves the type radio as it was, which
// after Mostrar's reset is MATV. The flags are enabled by type but shown checked only when
// conBanderas is true.
void TFmPagina::Cargar(const FilaPagina& fila, bool conBanderas) {
    // The stored level is shown as RedondearEntero of NDer.
    ui::CajaValidada::De(*EdNivel)->Poner(QString::number(plataforma::RedondearEntero(fila.NDer)));
    const bool scatv = fila.Tipo == "S";
    const bool asistido = fila.Modo == "A" || scatv;
    (asistido ? RbAsistido : RbAutomatico)->setChecked(true);
    EdNivel->setEnabled(asistido);
    LbNivel->setEnabled(asistido);
    QRadioButton* r = fila.Tipo == "F"   ? RbSMATV
                      : fila.Tipo == "I" ? RbICT
                      : scatv            ? RbSCATV
                      : fila.Tipo == "M" ? RbMATV
                                         : nullptr;
    if (r != nullptr) r->setChecked(true);
    chCorriente->setEnabled(fila.Tipo == "I");
    chCorriente->setChecked(conBanderas && fila.Tipo == "I" && fila.PasoC);
    chExterior->setEnabled(scatv);
    chExterior->setChecked(conBanderas && scatv && fila.Exterior);
}

// Resets every control before loading, so nothing from an earlier call carries over. A page with
// no row and no previous row (page 1) keeps these defaults.
bool TFmPagina::Mostrar(TEsquema& esquema, int n) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    mCambio = CambioPagina{};
    mCambio.numero = n;
    // Starts true so that an accept counts. Cancel clears it, and the return needs both this flag
    // and an Accepted result.
    mAceptado = true;
    EdPagina->setText(QString::number(n));
    ui::CajaValidada::De(*EdNivel)->Poner(QStringLiteral("75"));
    EdNivel->setEnabled(false);
    LbNivel->setEnabled(false);
    RbAutomatico->setChecked(true);
    RbMATV->setChecked(true);
    chCorriente->setEnabled(false);
    chCorriente->setChecked(false);
    chExterior->setEnabled(false);
    chExterior->setChecked(false);

    if (const auto fila = LeerFilaPagina(bd, codigo, n)) {
        Cargar(*fila, true);
        // Records the mode and, only for assisted pages, the type as loaded. AvisosCambioPagina
        // later compares the accepted row against these. A new page leaves both as CambioPagina{}
        // made them.
        mCambio.modoInicial = RbAsistido->isChecked() ? "A" : "P";
        if (RbAsistido->isChecked()) mCambio.tipoInicial = Tipo();
    } else if (n != 1) {
        // A new page starts as the one before it; its flags are for the user to set.
        if (const auto anterior = LeerFilaPagina(bd, codigo, n - 1)) Cargar(*anterior, false);
    }
    // Focus goes to whichever mode button is checked.
    RbAsistido->isChecked() ? RbAsistido->setFocus() : RbAutomatico->setFocus();
    ui::servicios().ejecutar(*this);
    return mAceptado && result() == QDialog::Accepted;
}

// An empty box is overwritten with "0" before parsing. The parse then reads the box's text, not
// the argument. A failed parse shows why and returns false.
bool TFmPagina::NivelValido(const QString& texto) {
    if (texto.isEmpty()) EdNivel->setText(QStringLiteral("0"));
    try {
        compartido::TextoAReal(EdNivel->text().toStdString());
        return true;
    } catch (const plataforma::ErrorConversion&) {
        ui::mostrarMensaje(QStringLiteral("El nivel deberá ser un valor real"),
                           QStringLiteral("Valor no valido"), ui::Icono::Aviso);
        return false;
    }
}

void TFmPagina::Aceptar() {
    // When ConfirmarEntradas refuses, the dialog stays open and nothing in mCambio changes.
    if (!ui::ConfirmarEntradas(*this)) return;
    mAceptado = true;
    mCambio.fila.Modo = RbAsistido->isChecked() ? "A" : "P";
    mCambio.fila.Tipo = Tipo();
    // The level box is disabled on an automatic page: its last accepted text is the level.
    mCambio.fila.NDer =
        compartido::TextoAReal(ui::CajaValidada::De(*EdNivel)->Aceptado().toStdString());
    mCambio.fila.PasoC = chCorriente->isChecked();
    mCambio.fila.Exterior = chExterior->isChecked();
    // Each notice the change calls for is shown one at a time, before the dialog closes.
    for (const std::string& aviso : AvisosCambioPagina(mCambio))
        ui::mostrarMensaje(QString::fromStdString(aviso), QString::fromUtf8(kTituloAvisoPagina),
                           ui::Icono::Informacion);
    accept();
}

// The dialog lives on the stack only for this call. The save runs inside ui::protegido, and
// Confirmar is reached only if GuardarPagina returns normally. The view is refreshed whether or
// not the save succeeded, and the return value reports the save.
bool TFmPagina::Editar(TEsquema& esquema, int n, QWidget* padre) {
    TFmPagina dialogo(padre);
    if (!dialogo.Mostrar(esquema, n)) return false;
    auto& bd = esquema.Tablas();
    const bool guardado = ui::protegido([&] {
        Operacion operacion(bd, esquema.Dibujo);
        GuardarPagina(esquema, bd, CodigoEsquema(esquema.Codigo), dialogo.Cambio());
        operacion.Confirmar();
    });
    esquema.Refrescar();
    return guardado;
}

} // namespace vorn
