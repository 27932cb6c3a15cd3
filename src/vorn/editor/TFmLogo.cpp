/*
 * The splash window, whose Arrancar runs the whole start-up and records each step in mPasos. The
 * first instance rewrites the regional settings in its registry file; a second instance skips
 * that. The splash then shows for kEspera and hides. Next, a results window is registered for the
 * process and the main window is built on the stack. The first instance mounts and starts the main
 * window, and Iniciar blocks until it closes. A second instance instead tells the first through
 * the guard and returns. Tear-down happens in the reverse order of set-up.
 */
#include "vorn/editor/TFmLogo.h"

#include "compartido/ConfiguracionRegional.h"
#include "plataforma/instancia/InstanciaUnica.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/MontajePrincipal.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/modelo/Configuracion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <thread>

namespace vorn {

namespace {

// Draws the splash picture at run time: a 900×360 dark blue field with white strokes and the two
// title lines.
QPixmap imagenLogo() {
    QPixmap p(900, 360);
    p.fill(QColor(0, 0, 96));
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::white, 4));
    pintor.drawLine(120, 60, 120, 300);
    pintor.drawLine(70, 90, 170, 90);
    pintor.drawLine(82, 120, 158, 120);
    pintor.drawLine(94, 150, 146, 150);
    QFont f = pintor.font();
    f.setBold(true);
    f.setPixelSize(96);
    pintor.setFont(f);
    pintor.drawText(QRect(200, 80, 700, 140), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("VORN 2.0"));
    f.setPixelSize(22);
    f.setBold(false);
    pintor.setFont(f);
    pintor.drawText(QRect(200, 220, 700, 40), Qt::AlignLeft,
                    QStringLiteral("Programa de Ayuda al Cálculo de Redes SMATV"));
    return p;
}

} // namespace

TFmLogo::TFmLogo(ContextoConfiguracion& ctx, plataforma::instancia::InstanciaUnica& guardia,
                 QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::FramelessWindowHint), mCtx(ctx), mGuardia(guardia) {
    setObjectName(QStringLiteral("FmLogo"));
    setWindowTitle(QStringLiteral("Bienvenido a VORN 2.0"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    // The same blue as the picture, so the window around the label shows no seam.
    fondo.setColor(QPalette::Window, QColor(0, 0, 96));
    setPalette(fondo);
    auto* caja = new QVBoxLayout(this);
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setPixmap(imagenLogo());
    imagen->setAlignment(Qt::AlignCenter);
    caja->addWidget(imagen, 1);
    mLabel1 = new QLabel(QStringLiteral("ARRANCANDO VORN 2.O. ESPERE  UN MOMENTO...."), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setAlignment(Qt::AlignCenter);
    QPalette blanco = mLabel1->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    mLabel1->setPalette(blanco);
    QFont f = mLabel1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    mLabel1->setFont(f);
    // Shown only once Arrancar begins.
    mLabel1->hide();
    caja->addWidget(mLabel1);
    // The default pause blocks the thread, so the splash is painted beforehand and no window
    // messages are handled during it.
    mEspera = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
}

TFmLogo::~TFmLogo() = default;

void TFmLogo::Arrancar() {
    mPasos.clear();
    const bool unica = mGuardia.esUnica();
    // A second instance leaves every registry value as it is.
    if (unica) {
        plataforma::ui::protegido([&] {
            // What a registry writer killed half-way left goes even when nothing is written.
            plataforma::registro::limpiarRegistro(mCtx.FicheroRegistro);
            compartido::EscribirConfiguracionRegional(true, mCtx.FicheroRegistro);
        });
        mPasos << QStringLiteral("ConfiguracionRegional");
    }
    mLabel1->show();
    // Let the window system map the splash once, then paint it before the pause.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    mEspera(kEspera);
    mPasos << QStringLiteral("Espera");
    hide();
    mPasos << QStringLiteral("OcultarLogo");

    // The results window outlives the main window: it is registered before the main window is
    // built and released only after it is destroyed.
    auto resolucion = std::make_unique<TfmResolucion>();
    ponerFmResolucion(resolucion.get());
    mPasos << QStringLiteral("fmResolucion");
    {
        TFmPrincipal principal(mCtx);
        // The guard holds the window only inside this scope and is cleared before principal is
        // destroyed.
        mGuardia.ponerVentana(&principal);
        mPasos << QStringLiteral("FmPrincipal");
        // A second instance builds the main window but never mounts, shows or starts it.
        if (!unica) {
            // Another vorn runs: bring it forward and end here.
            mGuardia.avisarALaPrimera();
            mPasos << QStringLiteral("OtraInstancia");
        } else {
            MontarPrincipal(principal, mCtx);
            if (mAlCrearPrincipal) {
                mAlCrearPrincipal(principal);
            }
            // Blocks in Iniciar's own event loop until the window's close is accepted.
            principal.Iniciar();
            mPasos << QStringLiteral("Iniciar");
        }
        mGuardia.ponerVentana(nullptr);
    }
    ponerFmResolucion(nullptr);
    resolucion.reset();
    mPasos << QStringLiteral("LiberarResolucion");
    close();
}

} // namespace vorn
