/*
 * Builds and runs the schematic-header dialog. The constructor lays out the code, description,
 * people, two background-picture fields, read-only dates and page count, an orientation group and
 * a button column, then opens the dialog's own Esquemas table. The caller puts that table on a row
 * with Nuevo or Editar before Definir, which loads the row into the fields, shows the dialog
 * modally and returns mCodigo. Accept, wizard and conversion share one check order: background
 * pictures, then the code, then that no schematic already has it. Only after all three pass does
 * GuardarCampos store the definition through the model. The cancel and failure paths clear
 * mCodigo, so an empty return means nothing was defined.
 */
#include "vorn/editor/dialogos/TFmEdEsquema.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"

#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/FechaCatalogo.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

using plataforma::TextoQt;
using plataforma::datos::Valor;
namespace ui = plataforma::ui;

namespace {

const QString kAtencion = QStringLiteral("¡¡¡ Atención !!!");
const QString kSinNombre = QStringLiteral("Deberá introducir un nombre de esquema");
const QString kErrorRegistro = QStringLiteral("Error de registro");

// Field text as a std::string passed through plataforma::Recortado; every value the dialog checks
// or stores goes through it.
std::string S(const QString& s) {
    return plataforma::Recortado(s.toStdString());
}

// A sheet outline for the orientation pictures.
QPixmap Hoja(int ancho, int alto) {
    // The pixmap is two pixels larger than the sheet so the outline drawn from 0 to ancho and alto
    // fits. For Hoja(24, 34) the pixmap is 26×36 and the foot line runs at y = 28 from x = 3 to x
    // = 21.
    QPixmap p(ancho + 2, alto + 2);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(0, 0, ancho, alto);
    g.drawLine(3, alto - 6, ancho - 3, alto - 6);
    return p;
}

// Read-only and grey, skipped by Tab.
void SoloLectura(QLineEdit* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    // The Base colour takes the Button colour, which greys the box.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    e->setPalette(p);
}

} // namespace

TFmEdEsquema::TFmEdEsquema(plataforma::datos::Conexion& bd, ContextoConfiguracion& ctx,
                           QWidget* padre)
    : QDialog(padre), mBd(bd), mCtx(ctx) {
    setObjectName(QStringLiteral("FmEdEsquema"));
    setWindowTitle(QStringLiteral("Definición de Esquemas"));

    // Every edit is named and given a maximum length, which bounds what the user can type.
    auto edit = [this](const char* nombre, int longitud) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(longitud);
        return e;
    };
    // The code's limit comes from the code type itself, the same one that validates it later.
    DEdCod = edit("DEdCod", static_cast<int>(CodigoEsquema::kLongitudMaxima));
    // Each edit takes its column's width, so nothing typed is cut when it is stored.
    DEdDescr = edit("DEdDescr", AnchoColumna("Esquemas", "Descr"));
    DEdAutor = edit("DEdAutor", AnchoColumna("Esquemas", "Autor"));
    DEdRevisor = edit("DEdRevisor", AnchoColumna("Esquemas", "Revisor"));
    DEdFolio = edit("DEdFolio", AnchoColumna("Esquemas", "Folio"));
    DEdFolio1 = edit("DEdFolio1", AnchoColumna("Esquemas", "Folio1"));
    DEdFCreacion = edit("DEdFCreacion", 10);
    DEdFModificacion = edit("DEdFModificacion", 10);
    DBEdPag = edit("DBEdPag", 5);
    // Dates and page count are only shown, never typed.
    for (QLineEdit* e : {DEdFCreacion, DEdFModificacion, DBEdPag}) SoloLectura(e);
    // Capitals only.
    connect(DEdCod, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so the position is saved and restored to keep
        // typing in the middle working. textEdited fires only on user edits, so this setText does
        // not trigger the handler again.
        const int pos = DEdCod->cursorPosition();
        DEdCod->setText(t.toUpper());
        DEdCod->setCursorPosition(pos);
    });

    BuFolio = BotonDialogo(*this, "BuFolio", "...");
    BuFolio1 = BotonDialogo(*this, "BuFolio1", "...");
    connect(BuFolio, &QPushButton::clicked, this, [this] { ElegirFondo(DEdFolio); });
    connect(BuFolio1, &QPushButton::clicked, this, [this] { ElegirFondo(DEdFolio1); });

    GbOrientacion = new QGroupBox(QStringLiteral("Orientación"), this);
    GbOrientacion->setObjectName(QStringLiteral("GbOrientacion"));
    RbNormal = new QRadioButton(QStringLiteral("Normal"), GbOrientacion);
    RbNormal->setObjectName(QStringLiteral("RbNormal"));
    RbApaisado = new QRadioButton(QStringLiteral("Apaisado"), GbOrientacion);
    RbApaisado->setObjectName(QStringLiteral("RbApaisado"));
    ImNormal = new QLabel(GbOrientacion);
    ImNormal->setObjectName(QStringLiteral("ImNormal"));
    ImNormal->setPixmap(Hoja(24, 34));
    ImApaisado = new QLabel(GbOrientacion);
    ImApaisado->setObjectName(QStringLiteral("ImApaisado"));
    ImApaisado->setPixmap(Hoja(34, 24));
    auto* orientacion = new QHBoxLayout(GbOrientacion);
    orientacion->addWidget(RbNormal);
    orientacion->addWidget(ImNormal);
    orientacion->addSpacing(20);
    orientacion->addWidget(RbApaisado);
    orientacion->addWidget(ImApaisado);
    orientacion->addStretch();
    for (QRadioButton* rb : {RbNormal, RbApaisado})
        connect(rb, &QRadioButton::clicked, this, [this] { mApaisado = !RbNormal->isChecked(); });

    BuAceptar = BotonDialogo(*this, "BuAceptar", "&Aceptar");
    BuCancelar = BotonDialogo(*this, "BuCancelar", "&Cancelar");
    BuAsistente = BotonDialogo(*this, "BuAsistente", "A&sistente");
    buVORN = BotonDialogo(*this, "buVORN", "VORN 1.2");
    buVORN->setToolTip(QStringLiteral("Conversión VORN 1.2"));
    buVORN->setStatusTip(QStringLiteral("Convertir esquema del VORN 1.2"));
    BuAyuda = BotonDialogo(*this, "BuAyuda", "Ay&uda");
    plataforma::ui::PonerBotonIntro(*this, BuAceptar);
    // The wizard and conversion buttons wait for their caller to turn them on (New only).
    BuAsistente->setEnabled(false);
    buVORN->setEnabled(false);
    // Cancel is the one handler not run through ui::protegido.
    connect(BuAceptar, &QPushButton::clicked, this,
            [this] { ui::protegido([this] { AceptarClick(); }); });
    connect(BuCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(BuAsistente, &QPushButton::clicked, this,
            [this] { ui::protegido([this] { AsistenteClick(); }); });
    connect(buVORN, &QPushButton::clicked, this,
            [this] { ui::protegido([this] { ConvertirClick(); }); });
    // The Help button and F1 both open the same help context, kAyuda.
    connect(BuAyuda, &QPushButton::clicked, this,
            [] { ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyuda); });
    AyudaConF1(*this, kAyuda);

    auto conBoton = [this](QLineEdit* e, QPushButton* b) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(e);
        fila->addWidget(b);
        return fila;
    };
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código:"), DEdCod);
    campos->addRow(QStringLiteral("Descripción:"), DEdDescr);
    campos->addRow(QStringLiteral("Realizado por:"), DEdAutor);
    campos->addRow(QStringLiteral("Revisado por:"), DEdRevisor);
    campos->addRow(QStringLiteral("Página de Fondo:"), conBoton(DEdFolio, BuFolio));
    campos->addRow(QStringLiteral("Primera página (si difiere de la anterior):"),
                   conBoton(DEdFolio1, BuFolio1));
    campos->addRow(QStringLiteral("Fecha de creación:"), DEdFCreacion);
    campos->addRow(QStringLiteral("Fecha de modificación:"), DEdFModificacion);
    campos->addRow(QStringLiteral("Páginas:"), DBEdPag);

    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {BuAceptar, BuCancelar, BuAsistente, buVORN, BuAyuda})
        botones->addWidget(b);
    botones->addStretch();

    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(campos);
    izquierda->addWidget(GbOrientacion);
    auto* todo = new QHBoxLayout(this);
    // The fields column takes the spare width; the buttons keep their size.
    todo->addLayout(izquierda, 1);
    todo->addLayout(botones);

    // The table is opened here so Nuevo, Editar and TablaEsquemas can position it before Definir
    // runs.
    mTabla = std::make_unique<plataforma::datos::Tabla>(mBd, "Esquemas");
    mTabla->abrir();
}

TFmEdEsquema::~TFmEdEsquema() = default;

void TFmEdEsquema::Nuevo() {
    // The defaults below are written into the newly appended row.
    mTabla->anadir();
    // Paginas is required; ContarPaginas corrects the count once pages exist.
    mTabla->ponerCampo("FechaCreacion", FechaHoy());
    mTabla->ponerCampo("Paginas", Valor(1));
    mTabla->ponerCampo("Apaisado", Valor(false));
    mTabla->ponerCampo("Conectado", Valor(false));
}

bool TFmEdEsquema::Editar(const std::string& codigo) {
    // The key is the code as given; on a miss the table is left as it was and nothing is edited.
    if (!mTabla->buscarClave({Valor(codigo)})) return false;
    mTabla->editar();
    // An existing schematic's code cannot be changed.
    SoloLectura(DEdCod);
    DEdDescr->setFocus();
    return true;
}

void TFmEdEsquema::HabilitarAsistente(bool habilitado) {
    BuAsistente->setEnabled(habilitado);
}

void TFmEdEsquema::HabilitarConversion(bool habilitado) {
    buVORN->setEnabled(habilitado);
}

std::string TFmEdEsquema::Definir(ModoDefinicion modo) {
    mModo = modo;
    mCodigo.clear();
    // Orientation is read from the row before the fields are loaded, so the radios and the checks
    // use the stored value.
    mApaisado = mTabla->campo("Apaisado").comoLogico();
    CargarRegistro();
    // A row from Nuevo sets no code, so an empty code field is taken as a new schematic.
    if (!S(DEdCod->text()).empty()) {
        // An existing schematic keeps its orientation: only the current one is shown.
        GbOrientacion->setEnabled(false);
        (mApaisado ? RbNormal : RbApaisado)->hide();
        (mApaisado ? ImNormal : ImApaisado)->hide();
        // These stay hidden for an existing schematic whatever HabilitarAsistente or
        // HabilitarConversion set.
        BuAsistente->hide();
        buVORN->hide();
    } else {
        // A new schematic starts with the configured default backgrounds instead of the row's
        // empty ones.
        ui::protegido([this] {
            const TConfig config = LeerConfiguracion(mCtx);
            DEdFolio->setText(TextoQt(config.Fondo.Folio));
            DEdFolio1->setText(TextoQt(config.Fondo.Folio1));
        });
    }
    // Both radios are set explicitly, so the shown choice matches mApaisado even when the other
    // radio is hidden.
    RbNormal->setChecked(!mApaisado);
    RbApaisado->setChecked(mApaisado);
    ui::servicios().ejecutar(*this);
    // Empty unless a button stored a definition.
    return mCodigo;
}

bool TFmEdEsquema::FicheroConvertir(std::string& fichero) const {
    // fichero is left untouched when the dialog did not end through conversion.
    if (mConvertir) fichero = mFicheroConvertir;
    return mConvertir;
}

void TFmEdEsquema::CargarRegistro() {
    const auto texto = [this](const char* campo) {
        return TextoQt(mTabla->campo(campo).comoTexto());
    };
    DEdCod->setText(TextoQt(plataforma::Recortado(mTabla->campo("Cod").comoTexto())));
    DEdDescr->setText(texto("Descr"));
    DEdAutor->setText(texto("Autor"));
    DEdRevisor->setText(texto("Revisor"));
    DEdFolio->setText(texto("Folio"));
    DEdFolio1->setText(texto("Folio1"));
    // The dates go through FechaCorta; the page count is shown as its text.
    DEdFCreacion->setText(FechaCorta(mTabla->campo("FechaCreacion")));
    DEdFModificacion->setText(FechaCorta(mTabla->campo("FechaModificacion")));
    DBEdPag->setText(texto("Paginas"));
}

DefinicionEsquema TFmEdEsquema::Definicion() const {
    DefinicionEsquema d;
    d.Descr = S(DEdDescr->text());
    d.Autor = S(DEdAutor->text());
    d.Revisor = S(DEdRevisor->text());
    d.Folio = S(DEdFolio->text());
    d.Folio1 = S(DEdFolio1->text());
    // mApaisado, not the radios, is the source; the click handler keeps the two in step.
    d.Apaisado = mApaisado;
    return d;
}

void TFmEdEsquema::EnfocarCodigo() {
    DEdCod->setFocus();
    DEdCod->selectAll();
}

bool TFmEdEsquema::FondosCorrectos() {
    // Page 1's picture first, then that of every page.
    mAceptado = true;
    QLineEdit* rechazado = nullptr;
    // Once one picture is refused, the rest are not checked and rechazado holds the first one
    // refused. For example, with Folio1 empty and Folio refused, rechazado is DEdFolio. Empty
    // fields are skipped, since they mean no background.
    for (QLineEdit* e : {DEdFolio1, DEdFolio}) {
        if (mAceptado && !S(e->text()).empty()) mAceptado = ComprobarFondo(S(e->text()), mApaisado);
        if (!mAceptado && rechazado == nullptr) rechazado = e;
    }
    if (mAceptado) return true;
    ui::mostrarMensaje(TextoQt(MensajeFondoIncorrecto(mApaisado)),
                       QStringLiteral("Fondo Incorrecto"), ui::Icono::Error);
    // The keys go back to the picture refused, with what was typed.
    ui::Enfocar(*rechazado);
    return false;
}

bool TFmEdEsquema::CodigoValido() {
    const std::string texto = S(DEdCod->text());
    if (texto.empty()) {
        ui::mostrarMensaje(kSinNombre, kAtencion, ui::Icono::Informacion);
        DEdCod->setFocus();
        return false;
    }
    // In Modifica the code field is read-only, so its text is taken without conversion.
    if (mModo == ModoDefinicion::Modifica) {
        mCodigo = texto;
        return true;
    }
    try {
        // The validator's own text form becomes mCodigo; a refused code throws ErrorConversion.
        mCodigo = CodigoEsquema(texto).Texto();
        return true;
    } catch (const plataforma::ErrorConversion& e) {
        ui::mostrarMensaje(TextoQt(e.mensaje()), QStringLiteral("Error"), ui::Icono::Error);
        EnfocarCodigo();
        return false;
    }
}

bool TFmEdEsquema::ExisteCodigo(const std::string& codigo) {
    // A code the validator refuses counts as not existing.
    const auto valido = CodigoEsquema::Validar(codigo);
    return valido && ExisteEsquema(mBd, *valido);
}

bool TFmEdEsquema::Grabar() {
    try {
        if (mModo == ModoDefinicion::Modifica) {
            // The row is found by its code exactly as stored.
            GuardarDefinicionEsquema(mBd, mTabla->campo("Cod").comoTexto(), Definicion());
        } else {
            // A new schematic is created with today's date.
            CrearDefinicionEsquema(mBd, CodigoEsquema(mCodigo), Definicion(), Hoy());
        }
    } catch (const plataforma::ErrorDatos&) {
        ui::mostrarMensaje(QStringLiteral("Error en la base de datos"), kErrorRegistro,
                           ui::Icono::Error);
        EnfocarCodigo();
        return false;
    }
    // The dialog's own row was only read and shown.
    mTabla->cancelar();
    return true;
}

bool TFmEdEsquema::CodigoLibre() {
    if (!ExisteCodigo(mCodigo)) return true;
    ui::mostrarMensaje(QStringLiteral("Ese esquema ya existe"), kErrorRegistro, ui::Icono::Error);
    EnfocarCodigo();
    mCodigo.clear();
    return false;
}

bool TFmEdEsquema::GuardarCampos() {
    // Runs before Grabar, and only in Nuevo. If it throws, nothing is stored and mCodigo is not
    // cleared here.
    if (mModo == ModoDefinicion::Nuevo && AntesDeGuardarNuevo) AntesDeGuardarNuevo(mCodigo);
    if (Grabar()) return true;
    mCodigo.clear();
    return false;
}

void TFmEdEsquema::AceptarClick() {
    mCodigo.clear();
    // Pictures first, then the code; each failing check shows its own message.
    if (!FondosCorrectos() || !CodigoValido()) return;
    // In Modifica the code exists by definition, so the duplicate check applies only to new
    // schematics.
    if (mModo == ModoDefinicion::Nuevo && ExisteCodigo(mCodigo)) {
        ui::mostrarMensaje(QStringLiteral("Ya existe un esquema con codigo ") + DEdCod->text() +
                               QStringLiteral(", escriba otro código de esquema"),
                           QStringLiteral("Error"), ui::Icono::Error);
        EnfocarCodigo();
        mCodigo.clear();
        return;
    }
    if (!GuardarCampos()) return;
    done(QDialog::Accepted);
}

void TFmEdEsquema::CancelarClick() {
    mAceptado = true;
    mCodigo.clear();
    // A row appended by Nuevo or edited by Editar is discarded so the table is left unchanged.
    if (mTabla->estado() == plataforma::datos::EstadoTabla::Editando ||
        mTabla->estado() == plataforma::datos::EstadoTabla::Insertando)
        mTabla->cancelar();
    done(QDialog::Rejected);
}

void TFmEdEsquema::reject() {
    // mAceptado is false until Cancel or FondosCorrectos has run.
    if (!mAceptado) return;
    CancelarClick();
}

// The old-version file is chosen before the row is stored, so giving up at the file dialog
// leaves nothing behind and the dialog as it was.
void TFmEdEsquema::ConvertirClick() {
    mCodigo.clear();
    // Portrait is forced before FondosCorrectos, which checks the pictures against mApaisado.
    mApaisado = false;
    RbNormal->setChecked(true);
    if (!FondosCorrectos() || !CodigoValido()) return;
    if (!CodigoLibre()) return;
    const auto fichero =
        ui::servicios().abrirFichero(QStringLiteral("Conversión VORN 1.2"), QDir::homePath(),
                                     QStringLiteral("Archivos del VORN 1.2 (*.esq *.ESQ)"));
    // No file or an empty name abandons conversion before anything is stored; the dialog stays
    // open.
    if (!fichero || fichero->isEmpty()) {
        mCodigo.clear();
        return;
    }
    if (!GuardarCampos()) return;
    // Read back by the caller through FicheroConvertir.
    mConvertir = true;
    mFicheroConvertir = fichero->toStdString();
    done(QDialog::Accepted);
}

// Generated schematics are portrait. The row is stored before the wizard runs; the wizard's
// own cancel deletes it again, and so does a failure while it runs.
void TFmEdEsquema::AsistenteClick() {
    mCodigo.clear();
    mApaisado = false;
    RbNormal->setChecked(true);
    // Without an EjecutarAsistente the button does nothing.
    if (!EjecutarAsistente || !FondosCorrectos() || !CodigoValido()) return;
    if (!CodigoLibre()) return;
    if (!GuardarCampos()) return;
    const std::string codigo = mCodigo;
    try {
        mUsaAsistente = EjecutarAsistente(codigo);
    } catch (...) {
        mCodigo.clear();
        // The stored row is deleted, the dialog closed and the exception rethrown to the caller.
        if (const auto valido = CodigoEsquema::Validar(codigo)) BorrarEsquema(mBd, *valido);
        done(QDialog::Rejected);
        throw;
    }
    // A wizard that did not finish ends the dialog as rejected with no code.
    if (!mUsaAsistente) mCodigo.clear();
    done(mUsaAsistente ? QDialog::Accepted : QDialog::Rejected);
}

void TFmEdEsquema::ElegirFondo(QLineEdit* destino) {
    // The folder of the current path is offered only when the field holds a path.
    const QString inicial = QFileInfo(destino->text()).absolutePath();
    const auto fichero =
        ui::servicios().abrirFichero(QString(), destino->text().isEmpty() ? QString() : inicial,
                                     QStringLiteral("Archivos de mapa de Bits (*.BMP *.bmp)"));
    if (!fichero || fichero->isEmpty()) return;
    // A name the file dialog returns for a missing file is refused and the field keeps its old
    // text.
    if (!QFileInfo::exists(*fichero)) {
        ui::mostrarMensaje(QStringLiteral("No existe el archivo ") + *fichero,
                           QStringLiteral("Error"), ui::Icono::Error);
        return;
    }
    destino->setText(*fichero);
}

} // namespace vorn
