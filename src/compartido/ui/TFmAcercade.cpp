/*
 * Builds the program's About dialog: a tab widget with a version page and three read-only text
 * pages (authors, information, legal notices), plus a footer with the build label and an accept
 * button. After the pages exist, the constructor calls FormCreate, which swaps the built-in
 * licence text for Licencia.txt when that file can be read. When a web address is given, the logo
 * and the two maker labels get an event filter. A mouse release on any of them goes to
 * ImLogoQuorlanClick, which asks the platform services to open the address.
 */
#include "compartido/ui/TFmAcercade.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>

namespace compartido {

const QString TFmAcercade::kLineaVorn = QStringLiteral("Mantenimiento y resolución de Esquemas ");
const QString TFmAcercade::kLineaPresupuestos =
    QStringLiteral("Mantenimiento y creación de Presupuestos");

namespace {

const char kTextoLicencia[] =
    "Este programa se entrega bajo licencia de uso. Las condiciones de la licencia se "
    "encuentran en el fichero Licencia.txt de la carpeta del programa.";

const char kTextoAutores[] =
    "Quorlan\n\n"
    "Diseño y cálculo de redes de distribución de señales de televisión terrestre y por "
    "satélite en edificios.\n\n"
    "Programación y pruebas: departamento técnico de Quorlan.";

const char kTextoAvisos[] =
    "Este programa está protegido por las leyes de propiedad intelectual. Queda prohibida su "
    "reproducción o distribución, total o parcial, sin autorización del titular.\n\n"
    "Los resultados del cálculo son orientativos: el instalador debe comprobar los niveles "
    "medidos en la instalación real.";

// The label is created as a child of padre, so Qt deletes it along with its parent. The object
// name lets the widget be looked up by name.
QLabel* etiqueta(const QString& texto, QWidget* padre, const QString& nombre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

// The page has no parent until addTab takes it into the tab widget. Its only QPlainTextEdit child
// is the one made here, so findChild on the page finds exactly this editor.
QWidget* paginaDeTexto(const QString& texto, const QString& nombre) {
    auto* pagina = new QWidget;
    auto* caja = new QVBoxLayout(pagina);
    auto* t = new QPlainTextEdit(texto, pagina);
    t->setObjectName(nombre);
    t->setReadOnly(true);
    caja->addWidget(t);
    return pagina;
}

// The file may come from any editor: UTF-8 when it decodes as such, else Windows Latin-1.
QString decodificar(const QByteArray& datos) {
    // The decoder records any invalid sequence while it decodes, so hasError reports on the whole
    // buffer. For example, a byte 0xF3 followed by plain ASCII is not valid UTF-8, so the entire
    // file is read again byte for byte as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(datos);
    if (utf8.hasError()) {
        texto = QString::fromLatin1(datos);
    }
    return texto;
}

} // namespace

// With CustomizeWindowHint, only the hints listed are shown, so the window gets a title bar
// without the other title-bar buttons.
TFmAcercade::TFmAcercade(const QString& linea, const QString& direccionWeb, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mDireccionWeb(direccionWeb) {
    setObjectName(QStringLiteral("FmAcercade"));
    setWindowTitle(QStringLiteral("Acerca de ..."));

    mPaginas = new QTabWidget(this);
    mPaginas->setObjectName(QStringLiteral("PcAcercade"));

    // Version page.
    auto* version = new QWidget;
    auto* cajaVersion = new QVBoxLayout(version);
    auto* fila = new QHBoxLayout;
    mLogo = etiqueta(QStringLiteral("Quorlan"), version, QStringLiteral("ImLogoQuorlan"));
    mLogo->setFrameShape(QFrame::Box);
    mLogo->setAlignment(Qt::AlignCenter);
    mLogo->setMinimumSize(96, 64);
    QFont fuenteLogo = mLogo->font();
    fuenteLogo.setBold(true);
    fuenteLogo.setPointSize(fuenteLogo.pointSize() + 4);
    mLogo->setFont(fuenteLogo);
    fila->addWidget(mLogo);
    auto* textos = new QVBoxLayout;
    auto* titulo = etiqueta(QStringLiteral("Vorn 2.0"), version, QStringLiteral("LbTitulo"));
    QFont grande = titulo->font();
    grande.setBold(true);
    // The title font is twice the base size plus 4 points. For example, a 9-point base gives a
    // 22-point bold title.
    grande.setPointSize(grande.pointSize() * 2 + 4);
    titulo->setFont(grande);
    textos->addWidget(titulo);
    textos->addWidget(etiqueta(QStringLiteral("Programa de Ayuda al Cálculo de Redes SMATV"),
                               version, QStringLiteral("LbSubtitulo")));
    textos->addWidget(etiqueta(linea, version, QStringLiteral("LbLinea")));
    // The stretch factor of 1 gives all remaining width beside the logo to the text column.
    fila->addLayout(textos, 1);
    cajaVersion->addLayout(fila);
    cajaVersion->addStretch(1);
    auto* fabricante = etiqueta(QStringLiteral("Quorlan"), version, QStringLiteral("LbFabricante"));
    auto* derechos = etiqueta(QStringLiteral("© Quorlan. Todos los derechos reservados."), version,
                              QStringLiteral("LbDerechos"));
    cajaVersion->addWidget(fabricante);
    cajaVersion->addWidget(derechos);
    // These pointers are kept so eventFilter can tell the maker labels apart from other watched
    // objects.
    mEtiquetasFabricante = {fabricante, derechos};
    mPaginas->addTab(version, QStringLiteral("&Versión"));

    mPaginas->addTab(paginaDeTexto(QString::fromUtf8(kTextoAutores), QStringLiteral("MeAutores")),
                     QStringLiteral("&Autores"));
    auto* informacion =
        paginaDeTexto(QString::fromUtf8(kTextoLicencia), QStringLiteral("MeLicencia"));
    // This pointer must be set before FormCreate runs, because FormCreate writes through it
    // without checking it.
    mLicencia = informacion->findChild<QPlainTextEdit*>();
    mPaginas->addTab(informacion, QStringLiteral("&Información"));
    mPaginas->addTab(paginaDeTexto(QString::fromUtf8(kTextoAvisos), QStringLiteral("MeAvisos")),
                     QStringLiteral("Avisos &legales"));

    auto* pie = new QHBoxLayout;
    pie->addWidget(etiqueta(QStringLiteral("Build 2.0  (Final)"), this, QStringLiteral("LbBuild")));
    pie->addStretch(1);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BtAceptar"));
    plataforma::ui::PonerBotonIntro(*this, aceptar);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    pie->addWidget(aceptar);

    auto* caja = new QVBoxLayout(this);
    caja->addWidget(mPaginas);
    caja->addLayout(pie);

    // Without an address, no filter is installed, so clicks on these labels do nothing.
    if (!mDireccionWeb.isEmpty()) {
        for (QLabel* l : QList<QLabel*>{mLogo, fabricante, derechos}) {
            l->setToolTip(mDireccionWeb);
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }

    // This call comes after the information page has been built, so mLicencia is already valid.
    FormCreate();
    setFixedSize(460, 340);
}

void TFmAcercade::FormCreate() {
    // The path is resolved against the process's current working directory at the moment this
    // runs.
    QFile f(QDir::current().filePath(QStringLiteral("Licencia.txt")));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        return;
    }
    mLicencia->setPlainText(decodificar(f.readAll()));
}

void TFmAcercade::ImLogoQuorlanClick() {
    if (!mDireccionWeb.isEmpty()) {
        plataforma::ui::servicios().abrirDireccion(mDireccionWeb); // the result is not checked
    }
}

bool TFmAcercade::eventFilter(QObject* objeto, QEvent* evento) {
    // The event is matched on release, not press. contains only compares the pointer, so the
    // static_cast never reads through an object that is not a label. Returning true consumes the
    // event; every other event goes on to QDialog.
    if (evento->type() == QEvent::MouseButtonRelease &&
        (objeto == mLogo || mEtiquetasFabricante.contains(static_cast<QLabel*>(objeto)))) {
        ImLogoQuorlanClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace compartido
