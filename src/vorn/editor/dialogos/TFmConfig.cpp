/*
 * Edits the program's configuration on four tabs: default indoor and exterior cable references and
 * background bitmaps, default level limits per band, a catalogue update download, and the drawing
 * grid's size and colour. FormCreate reads the configuration from mCtx into mConfig and keeps an
 * untouched copy in mGuardada, which the background-file checks compare against; BtAceptarClick
 * copies every control back into mConfig and writes it. The update runs DescargarFtp on the worker
 * thread mHilo, which posts progress and its outcome back to the dialog's thread as queued calls.
 * Meanwhile mTransfiriendo blocks closing, and the atomic mCancelar, shared with the thread, stops
 * it. Every outcome of a download ends in salir.
 */
#include "vorn/editor/dialogos/TFmConfig.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/descarga/DescargaFtp.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/ActualizacionCatalogo.h"
#include "vorn/modelo/ListarCables.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

namespace ui = plataforma::ui;
using plataforma::descarga::Progreso;

// Upper bound of the grid size on both axes, used by the spin boxes and again when reading and
// saving.
constexpr int kGridMaximo = 20;

// A spin box that reads whatever is typed as the dialog's rules say: any text may be typed; a
// number outside the range reads as the nearest bound, and a text that is no number (or none)
// reads as sinNumero.
class EntradaEntera : public QSpinBox {
public:
    EntradaEntera(QWidget* padre, const char* nombre, int minimo, int maximo, int sinNumero)
        : QSpinBox(padre), mSinNumero(sinNumero) {
        setObjectName(QString::fromLatin1(nombre));
        setRange(minimo, maximo);
    }
    // Every text is Acceptable, so Qt never blocks a keystroke nor reverts the text when the box
    // is left; the value is decided by valueFromText alone.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    void fixup(QString&) const override {}
    // Parsed as a 64-bit integer so a very long number is clamped instead of being read as no
    // number. With Nivel's settings: " 150000 " gives 99999, "-7" gives -7, and "abc" or "" give
    // 0.
    int valueFromText(const QString& texto) const override {
        bool ok = false;
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        if (!ok) return mSinNumero;
        return static_cast<int>(std::clamp<qlonglong>(v, minimum(), maximum()));
    }

private:
    int mSinNumero;
};

// Each of the eight level boxes of the Niveles tab.
QSpinBox* Nivel(QWidget* padre, const char* nombre) {
    return new EntradaEntera(padre, nombre, -99999, 99999, 0); // in practice without bounds
}

// Each channel becomes two zero-padded hex digits and the whole text is uppercased; alpha is
// dropped. Example: red 255, green 8, blue 0 gives "#ff0800", then "#FF0800".
QString ColorHtml(const QColor& c) {
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

// The pages must exist before CrearBotones puts Paginas into the top-level layout and before
// ConectarManejadores connects their widgets. FormCreate comes last, so its setText calls already
// reach the textChanged handlers.
TFmConfig::TFmConfig(ContextoConfiguracion& ctx, plataforma::datos::Conexion& tablas,
                     QWidget* padre)
    : QDialog(padre), mCtx(ctx), mTablas(tablas) {
    setObjectName(QStringLiteral("FmConfig"));
    setWindowTitle(QStringLiteral("Pantalla de Configuración"));
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    Paginas->addTab(CrearPaginaEsquema(), QStringLiteral("&Esquema"));
    Paginas->addTab(CrearPaginaNiveles(), QStringLiteral("&Niveles"));
    Paginas->addTab(CrearPaginaActualizacion(), QStringLiteral("Actualización"));
    Paginas->addTab(CrearPaginaGrid(), QStringLiteral("Opciones del grid"));
    CrearBotones();
    ConectarManejadores();
    FormCreate();
    Paginas->setCurrentIndex(0);
}

QWidget* TFmConfig::CrearPaginaEsquema() {
    auto* esquema = new QWidget(Paginas);
    // Editable so a reference missing from the catalogue list can still be typed; BtAceptarClick
    // keeps only its first four characters.
    CbCable = new QComboBox(esquema);
    CbCable->setObjectName(QStringLiteral("CbCable"));
    CbCable->setEditable(true);
    CbCableExt = new QComboBox(esquema);
    CbCableExt->setObjectName(QStringLiteral("CbCableExt"));
    CbCableExt->setEditable(true);
    auto* hoja = new QGroupBox(QStringLiteral("&Hoja de Fondo "), esquema);
    EdArchivo = new QLineEdit(hoja);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    EdArchivo1 = new QLineEdit(hoja);
    EdArchivo1->setObjectName(QStringLiteral("EdArchivo1"));
    SpeedButton1 = new QPushButton(QStringLiteral("..."), hoja);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("..."), hoja);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    auto* rejillaHoja = new QGridLayout(hoja);
    rejillaHoja->addWidget(new QLabel(QStringLiteral("Nombre del Archivo (Formato BMP):"), hoja), 0,
                           0, 1, 2);
    rejillaHoja->addWidget(EdArchivo, 1, 0);
    rejillaHoja->addWidget(SpeedButton1, 1, 1);
    rejillaHoja->addWidget(
        new QLabel(QStringLiteral("Archivo de la primera página (si difiere del anterior):"), hoja),
        2, 0, 1, 2);
    rejillaHoja->addWidget(EdArchivo1, 3, 0);
    rejillaHoja->addWidget(SpeedButton2, 3, 1);
    auto* capaEsquema = new QVBoxLayout(esquema);
    capaEsquema->addWidget(new QLabel(
        QStringLiteral("Ref. Cable por defecto para instalaciones interiores:"), esquema));
    capaEsquema->addWidget(CbCable);
    capaEsquema->addWidget(new QLabel(
        QStringLiteral("Ref. Cable por defecto para instalaciones exteriores:"), esquema));
    capaEsquema->addWidget(CbCableExt);
    capaEsquema->addWidget(hoja);
    capaEsquema->addStretch();
    return esquema;
}

QWidget* TFmConfig::CrearPaginaNiveles() {
    auto* niveles = new QWidget(Paginas);
    spRetornoMin = Nivel(niveles, "spRetornoMin");
    spRetornoMax = Nivel(niveles, "spRetornoMax");
    spI_VMin = Nivel(niveles, "spI_VMin");
    spI_VMax = Nivel(niveles, "spI_VMax");
    spFMMin = Nivel(niveles, "spFMMin");
    spFMMax = Nivel(niveles, "spFMMax");
    spFIMin = Nivel(niveles, "spFIMin");
    spFIMax = Nivel(niveles, "spFIMax");
    auto* rejillaNiveles = new QGridLayout(niveles);
    rejillaNiveles->addWidget(
        new QLabel(QStringLiteral("Introduzca los valores que se usarán por defecto"), niveles), 0,
        0, 1, 3);
    rejillaNiveles->addWidget(new QLabel(QStringLiteral("para el cálculo"), niveles), 1, 0, 1, 3);
    rejillaNiveles->addWidget(new QLabel(QStringLiteral("MÍNIMOS"), niveles), 2, 1);
    rejillaNiveles->addWidget(new QLabel(QStringLiteral("MÁXIMOS"), niveles), 2, 2);
    // Pairs each band's caption with its min and max boxes, so the loop lays out one row per band,
    // starting at row 3 under the MÍNIMOS and MÁXIMOS headings.
    const struct {
        const char* titulo;
        QSpinBox* min;
        QSpinBox* max;
    } filas[] = {{"Canal de Retorno", spRetornoMin, spRetornoMax},
                 {"Bandas I, III, IV, V", spI_VMin, spI_VMax},
                 {"Banda II (FM)", spFMMin, spFMMax},
                 {"Bandas FI (750,2150)", spFIMin, spFIMax}};
    int fila = 3;
    for (const auto& f : filas) {
        rejillaNiveles->addWidget(new QLabel(QString::fromUtf8(f.titulo), niveles), fila, 0);
        rejillaNiveles->addWidget(f.min, fila, 1);
        rejillaNiveles->addWidget(f.max, fila, 2);
        ++fila;
    }
    // The empty stretching row after the last band keeps the rows packed at the top.
    rejillaNiveles->setRowStretch(fila, 1);
    return niveles;
}

QWidget* TFmConfig::CrearPaginaActualizacion() {
    auto* actualizacion = new QWidget(Paginas);
    auto* texto = new QLabel(
        QStringLiteral("Ahora puede actualizar directamente desde VORN las tarifas y referencias. "
                       "Para proceder a la actualización pulse sobre el botón de abajo."),
        actualizacion);
    texto->setWordWrap(true);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown),
                              QStringLiteral("Actualizar"), actualizacion);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Shows each phase of the download and its final message.
    estadoFtp = new QLabel(actualizacion);
    estadoFtp->setObjectName(QStringLiteral("estadoFtp"));
    estadoFtp->setWordWrap(true);
    pbFtp = new QProgressBar(actualizacion);
    pbFtp->setObjectName(QStringLiteral("pbFtp"));
    // The bar holds a percentage, filled by ftpFtpInfo during the transfer.
    pbFtp->setRange(0, 100);
    pbFtp->setValue(0);
    auto* capaActualizacion = new QVBoxLayout(actualizacion);
    capaActualizacion->addWidget(texto);
    capaActualizacion->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    capaActualizacion->addWidget(pbFtp);
    capaActualizacion->addWidget(estadoFtp);
    capaActualizacion->addStretch();
    return actualizacion;
}

QWidget* TFmConfig::CrearPaginaGrid() {
    auto* grid = new QWidget(Paginas);
    // A typed size outside the range reads as its nearest bound; a text that is no number as 3.
    spGridx = new EntradaEntera(grid, "spGridx", GridMinimo, kGridMaximo, GridMinimo);
    spGridy = new EntradaEntera(grid, "spGridy", GridMinimo, kGridMaximo, GridMinimo);
    btColor = new QPushButton(QStringLiteral("..."), grid);
    btColor->setObjectName(QStringLiteral("btColor"));
    auto* rejillaGrid = new QGridLayout(grid);
    rejillaGrid->addWidget(new QLabel(QStringLiteral("Tamaño del grid en el eje X:"), grid), 0, 0);
    rejillaGrid->addWidget(spGridx, 0, 1);
    rejillaGrid->addWidget(new QLabel(QStringLiteral("Tamaño del grid en el  eje Y:"), grid), 1, 0);
    rejillaGrid->addWidget(spGridy, 1, 1);
    rejillaGrid->addWidget(new QLabel(QStringLiteral("Color de las lineas:"), grid), 2, 0);
    rejillaGrid->addWidget(btColor, 2, 1);
    rejillaGrid->addWidget(
        new QLabel(
            QStringLiteral("*Los cambios  se realizarán la siguiente vez que abra un esquema."),
            grid),
        3, 0, 1, 2);
    rejillaGrid->setRowStretch(4, 1);
    return grid;
}

void TFmConfig::CrearBotones() {
    BtAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    plataforma::ui::PonerBotonIntro(*this, BtAceptar);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    BtAyuda->setObjectName(QStringLiteral("BtAyuda"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtAceptar);
    botones->addWidget(BtCancelar);
    botones->addWidget(BtAyuda);
    // The dialog's top-level layout: the tabs above, the button row below.
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Paginas);
    principal->addLayout(botones);
}

void TFmConfig::ConectarManejadores() {
    connect(BtAceptar, &QPushButton::clicked, this, &TFmConfig::BtAceptarClick);
    // Cancelar runs the reject override below, which does nothing while downloading.
    connect(BtCancelar, &QPushButton::clicked, this, &TFmConfig::reject);
    connect(BtAyuda, &QPushButton::clicked, this,
            [] { ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyuda); });
    AyudaConF1(*this, kAyuda);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Examinar(EdArchivo); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Examinar(EdArchivo1); });
    // These keep mConfig.Fondo in step with the boxes as they are typed; BtAceptarClick sets both
    // again from the boxes before saving.
    connect(EdArchivo, &QLineEdit::textChanged, this,
            [this](const QString& t) { mConfig.Fondo.Folio = t.toStdString(); });
    connect(EdArchivo1, &QLineEdit::textChanged, this,
            [this](const QString& t) { mConfig.Fondo.Folio1 = t.toStdString(); });
    // A picture typed that does not exist would make the next new schematic fail: refused when
    // the box is left and on "&Aceptar". The stored one passes even if it is gone.
    ui::CajaValidada::Vigilar(*EdArchivo, [this](const QString& ruta) {
        return FondoValido(ruta, mGuardada.Fondo.Folio);
    });
    ui::CajaValidada::Vigilar(*EdArchivo1, [this](const QString& ruta) {
        return FondoValido(ruta, mGuardada.Fondo.Folio1);
    });
    connect(btColor, &QPushButton::clicked, this, &TFmConfig::btColorClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmConfig::BitBtn1Click);
}

TFmConfig::~TFmConfig() {
    // Stops a running download: the progress callback then returns false, and DescargarFtp also
    // receives &mCancelar. The join keeps the thread from outliving the dialog it points to.
    // Queued calls already posted with this dialog as context are dropped by Qt once it is
    // destroyed.
    mCancelar = true;
    if (mHilo.joinable()) mHilo.join();
}

int TFmConfig::Configurar() {
    return ui::servicios().ejecutar(*this);
}

void TFmConfig::FormCreate() {
    mConfig = LeerConfiguracion(mCtx);
    // mGuardada is the configuration as read, before any edit, and FondoValido compares against
    // it.
    mGuardada = mConfig;
    CbCable->addItems([&] {
        QStringList l;
        for (const auto& r : ListarCables(mTablas, false)) l << QString::fromStdString(r);
        return l;
    }());
    CbCableExt->addItems([&] {
        QStringList l;
        for (const auto& r : ListarCables(mTablas, true)) l << QString::fromStdString(r);
        return l;
    }());
    // The stored references are set as edit text after the lists are filled, so a reference not in
    // the list still shows.
    CbCable->setEditText(QString::fromStdString(mConfig.CableInt));
    CbCableExt->setEditText(QString::fromStdString(mConfig.CableExt));
    EdArchivo->setText(QString::fromStdString(mConfig.Fondo.Folio));
    EdArchivo1->setText(QString::fromStdString(mConfig.Fondo.Folio1));
    // Stored grid sizes outside GridMinimo..kGridMaximo are shown at the nearest bound, e.g. 50
    // shows as 20.
    spGridx->setValue(std::clamp(mConfig.Gridx, GridMinimo, kGridMaximo));
    spGridy->setValue(std::clamp(mConfig.Gridy, GridMinimo, kGridMaximo));
    mColor = QColor(QString::fromStdString(mConfig.ColorGrid));
    // A stored colour text that QColor cannot parse falls back to ColorGridPorDefecto.
    if (!mColor.isValid()) mColor = QColor(QString::fromLatin1(ColorGridPorDefecto));
    // The level boxes' own range, -99999..99999, clamps any stored value beyond it.
    spRetornoMin->setValue(mConfig.DefectoRetorno.Min);
    spRetornoMax->setValue(mConfig.DefectoRetorno.Max);
    spI_VMin->setValue(mConfig.DefectoI_V.Min);
    spI_VMax->setValue(mConfig.DefectoI_V.Max);
    spFMMin->setValue(mConfig.DefectoFM.Min);
    spFMMax->setValue(mConfig.DefectoFM.Max);
    spFIMin->setValue(mConfig.DefectoFI.Min);
    spFIMax->setValue(mConfig.DefectoFI.Max);
}

void TFmConfig::BtAceptarClick() {
    // Nothing is read or written unless ConfirmarEntradas accepts the form's entries.
    if (!ui::ConfirmarEntradas(*this)) return;
    // Only the first four characters are stored, e.g. "AB12 coaxial" is saved as "AB12"; a shorter
    // text is stored whole.
    mConfig.CableInt = CbCable->currentText().left(4).toStdString();
    mConfig.CableExt = CbCableExt->currentText().left(4).toStdString();
    mConfig.Fondo.Folio = EdArchivo->text().toStdString();
    mConfig.Fondo.Folio1 = EdArchivo1->text().toStdString();
    // Clamped again, although the boxes already keep to their range.
    mConfig.Gridx = std::clamp(spGridx->value(), GridMinimo, kGridMaximo);
    mConfig.Gridy = std::clamp(spGridy->value(), GridMinimo, kGridMaximo);
    // Stored as "#RRGGBB" by ColorHtml; it changes only if a colour was picked.
    mConfig.ColorGrid = ColorHtml(mColor).toStdString();
    mConfig.DefectoRetorno = {spRetornoMin->value(), spRetornoMax->value()};
    mConfig.DefectoI_V = {spI_VMin->value(), spI_VMax->value()};
    mConfig.DefectoFM = {spFMMin->value(), spFMMax->value()};
    mConfig.DefectoFI = {spFIMin->value(), spFIMax->value()};
    GrabarConfiguracion(mCtx, mConfig);
    // Runs after the write, with the same context.
    LimitesPorDefecto(mCtx);
    accept();
}

void TFmConfig::btColorClick() {
    // When the picker returns nothing, mColor is left as it was. A chosen colour stays only in
    // mColor until Aceptar.
    if (const auto color = ui::servicios().elegirColor(mColor)) mColor = *color;
}

void TFmConfig::Examinar(QLineEdit* destino) {
    const auto fichero = ui::servicios().abrirFichero(
        QString(), QString(), QStringLiteral("Archivos de mapa de Bits (*.BMP *.bmp)"));
    // A cancelled or empty choice leaves the box as it was.
    if (!fichero || fichero->isEmpty()) return;
    QString ruta = *fichero;
    // A name without an extension gets ".BMP", e.g. "C:/fondos/casa" becomes "C:/fondos/casa.BMP";
    // the check below is made on that name.
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".BMP");
    if (!QFileInfo(ruta).isFile()) {
        ui::mostrarMensaje(QStringLiteral("No existe el fichero ") + ruta, ui::tituloAplicacion(),
                           ui::Icono::Aviso);
        return;
    }
    // Setting the text fires textChanged, which updates mConfig.Fondo.
    destino->setText(ruta);
}

bool TFmConfig::FondoValido(const QString& ruta, const std::string& guardado) {
    // An empty box (no background) passes, as does the exact text read at FormCreate; anything
    // else must be an existing file.
    if (ruta.isEmpty() || ruta.toStdString() == guardado || QFileInfo(ruta).isFile()) return true;
    ui::mostrarMensaje(QStringLiteral("No existe el fichero ") + ruta, ui::tituloAplicacion(),
                       ui::Icono::Aviso);
    return false;
}

void TFmConfig::reject() {
    if (mTransfiriendo) return; // closing is refused while the catalogue downloads
    QDialog::reject();
}

void TFmConfig::closeEvent(QCloseEvent* evento) {
    // The title bar's close arrives here and is ignored during the download, as reject is.
    if (mTransfiriendo) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TFmConfig::BitBtn1Click() {
    // The same button starts the download and, labelled "Detener" while it runs, stops it.
    if (mTransfiriendo) {
        // A second press stops the download; nothing is replaced.
        mCancelar = true;
        return;
    }
    estadoFtp->setText(QStringLiteral("Espere mientras se realiza la conexión con QUORLAN"));
    pbFtp->setValue(0);
    // Aceptar and Cancelar stay disabled until salir.
    BtAceptar->setEnabled(false);
    BtCancelar->setEnabled(false);
    BitBtn1->setText(QStringLiteral("Detener"));
    mTransfiriendo = true;
    mCancelar = false;

    // The options come from the configuration as stored in mCtx, not from the unsaved edits in
    // mConfig.
    const TConfig config = LeerConfiguracion(mCtx);
    const auto opciones = OpcionesActualizacion(mCtx, config.Version);
    const auto local = FicheroActualizacion(mTablas.carpeta());
    // Joins a previous worker before mHilo is replaced, since assigning over a joinable
    // std::thread terminates the program.
    if (mHilo.joinable()) mHilo.join();
    mHilo = std::thread([this, opciones, local] {
        using plataforma::descarga::ErrorDescarga;
        bool ok = false;
        // Starts true, so an exception that is not an ErrorDescarga is reported by ftpFtpError as
        // a connection error.
        bool deConexion = true;
        QString motivo;
        try {
            plataforma::descarga::DescargarFtp(
                opciones, local,
                [this](const Progreso& p) {
                    // Widgets may only be touched from their own thread, so each progress report
                    // is posted to the dialog's thread. Once mCancelar is set, the returned false
                    // asks DescargarFtp to stop.
                    QMetaObject::invokeMethod(
                        this, [this, p] { ftpFtpInfo(p); }, Qt::QueuedConnection);
                    return !mCancelar.load();
                },
                &mCancelar);
            ok = true;
        } catch (const ErrorDescarga& e) {
            deConexion = e.motivo() == ErrorDescarga::Motivo::Conexion;
            motivo = QString::fromStdString(e.mensaje());
        } catch (const std::exception& e) {
            motivo = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, ok, deConexion, motivo] {
                // This call is the worker's last statement, so the join only waits for it to
                // return.
                if (mHilo.joinable()) mHilo.join();
                // A finished download is applied even if Detener was pressed too late to stop it.
                // A failure with mCancelar set is reported as a cancellation rather than an error.
                if (ok) {
                    ftpFileReceived();
                } else if (mCancelar) {
                    estadoFtp->setText(QStringLiteral("Actualización cancelada."));
                    salir();
                } else {
                    ftpFtpError(deConexion, motivo);
                }
            },
            Qt::QueuedConnection);
    });
}

void TFmConfig::ftpFtpInfo(const Progreso& p) {
    switch (p.fase) {
    case Progreso::Fase::Conectado:
        estadoFtp->setText(QStringLiteral("Conectado a QUORLAN"));
        break;
    case Progreso::Fase::Identificado:
        estadoFtp->setText(QStringLiteral("Listo para empezar actualización..."));
        break;
    case Progreso::Fase::TamanoConocido:
        estadoFtp->setText(QStringLiteral("Tamaño fichero: ") + QString::number(p.total));
        break;
    case Progreso::Fase::Transfiriendo:
        estadoFtp->setText(QStringLiteral("Transfiriendo datos:") + QString::number(p.bytes) +
                           QStringLiteral(" bytes"));
        // A total of 0 leaves the bar unchanged and avoids dividing by zero. Example: 1500000 of
        // 6000000 bytes gives 100*1500000/6000000 = 25; multiplying first keeps the integer
        // division from rounding to 0.
        if (p.total > 0) {
            pbFtp->setValue(static_cast<int>(100 * p.bytes / static_cast<std::uint64_t>(p.total)));
        }
        break;
    case Progreso::Fase::Transferido:
        pbFtp->setValue(100);
        estadoFtp->setText(QString::number(p.bytes) + QStringLiteral(" transferidos en ") +
                           QString::number(p.milisegundos) + QStringLiteral(" ms"));
        break;
    }
}

void TFmConfig::ftpFileReceived() {
    // Read from the same path the worker downloaded to.
    const auto local = FicheroActualizacion(mTablas.carpeta());
    QString fallo;
    try {
        AplicarActualizacionCatalogo(local, mTablas);
    } catch (const plataforma::Error& e) {
        fallo = QString::fromStdString(e.mensaje());
    } catch (const std::exception& e) {
        fallo = QStringLiteral("No se ha podido aplicar la actualización: ") +
                QString::fromLocal8Bit(e.what());
    }
    if (!fallo.isEmpty()) {
        // The package stays where it was downloaded, for the technical service.
        estadoFtp->setText(
            QStringLiteral("Se ha producido algún error. Consulte al servico técnico."));
        ui::mostrarMensaje(fallo, ui::tituloAplicacion(), ui::Icono::Aviso);
        salir();
        return;
    }
    estadoFtp->setText(QStringLiteral("Las tarifas de QUORLAN han sido actualizadas"));
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing; the catalogue is already
    // updated by then.
    std::filesystem::remove(local, ec);
    // Emitted before the closing message is shown.
    Q_EMIT catalogoActualizado();
    ui::mostrarMensaje(QStringLiteral("Fin de la actualización"), ui::tituloAplicacion(),
                       ui::Icono::Ninguno);
    salir();
}

void TFmConfig::ftpFtpError(bool deConexion, const QString& motivo) {
    estadoFtp->setText(motivo);
    // A connection failure gets a fixed text and any other reason is appended; the status line
    // shows the reason in both cases.
    ui::mostrarMensaje(
        deConexion ? QStringLiteral("Actualización incompleta. Se ha producido un error en la "
                                    "conexión")
                   : QStringLiteral("Actualización incompleta. ") + motivo,
        ui::tituloAplicacion(), ui::Icono::Ninguno);
    salir();
}

void TFmConfig::salir() {
    // Undoes what BitBtn1Click set, so the dialog can be closed or accepted again and the button
    // starts a new download.
    mTransfiriendo = false;
    BtAceptar->setEnabled(true);
    BtCancelar->setEnabled(true);
    BitBtn1->setText(QStringLiteral("Actualizar"));
}

} // namespace vorn
