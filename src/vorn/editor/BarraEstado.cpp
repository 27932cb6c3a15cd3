/*
 * Builds the main window's red message line with its progress bar, and the six labelled panels of
 * the status bar, then puts text into them. CrearLineaMensaje and CrearPaneles must run before any
 * other method, because every setter and getter uses the label pointers they store. The Mostrar
 * methods turn numbers into text and send each result to a fixed panel index through PonerPanel.
 * Panel and Mensaje read the shown text back.
 */
#include "vorn/editor/BarraEstado.h"

#include "plataforma/base/Redondeo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

// "0000": at least four digits, rounded.
QString cuatroCifras(double v) {
    // The absolute value is padded and the sign is added afterwards, so the minus always comes
    // before the zeros: for v = -7, n is -7, cifras is "0007" and the result is "-0007". A value
    // of five or more digits keeps all of them.
    const int n = plataforma::RedondearEntero(v);
    const QString cifras = QStringLiteral("%1").arg(std::abs(n), 4, 10, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + cifras : cifras;
}

} // namespace

QHBoxLayout* BarraEstado::CrearLineaMensaje(QWidget* padre) {
    auto* filaMensaje = new QHBoxLayout;
    filaMensaje->setContentsMargins(4, 1, 4, 1);
    mLbMensaje = new QLabel(padre);
    mLbMensaje->setObjectName(QStringLiteral("LbMensaje"));
    QPalette rojo = mLbMensaje->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    mLbMensaje->setPalette(rojo);
    QFont negrita = mLbMensaje->font();
    negrita.setBold(true);
    mLbMensaje->setFont(negrita);
    mProgreso = new QProgressBar(padre);
    mProgreso->setObjectName(QStringLiteral("progreso"));
    // The bar's range is 0 to 100, so callers set a percentage. With its text hidden and its size
    // fixed at 150 by 14, it never changes the row's layout.
    mProgreso->setRange(0, 100);
    mProgreso->setValue(0);
    mProgreso->setTextVisible(false);
    mProgreso->setFixedSize(150, 14);
    // Stretch 1 gives the message label all the spare width, so the progress bar stays at its
    // fixed size at the right end.
    filaMensaje->addWidget(mLbMensaje, 1);
    filaMensaje->addWidget(mProgreso);
    return filaMensaje;
}

void BarraEstado::CrearPaneles(QStatusBar* barra) {
    barra->setObjectName(QStringLiteral("SbPrincipal"));
    barra->setSizeGripEnabled(false);
    // Each panel is at least as wide as the longest text it shows, at the font in use.
    const int anchos[kPaneles] = {50, 100, 50, 50, 50, 50};
    const char* const textosMasLargos[kPaneles] = {"SMATV",    "Generando Pg. 1296", "99999 %",
                                                   "X= -0000", "Y= -0000",           ""};
    for (int i = 0; i < kPaneles; ++i) {
        auto* panel = new QLabel(barra);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        // Every panel except the last gets a fixed width: the larger of its floor and the longest
        // text plus both frame edges plus 10 pixels. For example, if "SMATV" measured 40 px with a
        // 1 px frame, 40 + 2 + 10 = 52 beats 50.
        if (i < kPaneles - 1) {
            const int necesario =
                panel->fontMetrics().horizontalAdvance(QString::fromUtf8(textosMasLargos[i])) +
                2 * panel->frameWidth() + 10;
            panel->setFixedWidth(std::max(anchos[i], necesario));
            panel->setAlignment(Qt::AlignCenter);
        } else {
            // The hint panel only has a minimum width; with stretch 1 below, it takes whatever
            // width the status bar has left.
            panel->setMinimumWidth(anchos[i]);
        }
        // Panel 0, the type, is drawn without a frame; the others are sunken panels.
        panel->setFrameStyle(i == 0 ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
        barra->addWidget(panel, i == kPaneles - 1 ? 1 : 0);
        mPaneles[i] = panel;
    }
}

// i must be between 0 and kPaneles - 1.
QString BarraEstado::Panel(int i) const {
    return mPaneles[i]->text();
}
void BarraEstado::PonerPanel(int i, const QString& texto) {
    mPaneles[i]->setText(texto);
}

void BarraEstado::MostrarTipo(const QString& tipo) {
    PonerPanel(0, tipo);
}

void BarraEstado::MostrarPagina(int actual, int total) {
    // MostrarPagina(2, 3) shows "Pág. 2 de 3" in the same panel that MostrarPaginaGenerada uses.
    PonerPanel(1, QStringLiteral("Pág. %1 de %2").arg(actual).arg(total));
}

void BarraEstado::MostrarPaginaGenerada(int pagina) {
    PonerPanel(1, QStringLiteral("Generando Pg. ") + QString::number(pagina));
}

void BarraEstado::MostrarZoom(double zoom) {
    PonerPanel(2, QString::number(plataforma::RedondearEntero(zoom)) + QStringLiteral(" %"));
}

void BarraEstado::MostrarCoordenadas(double x, double y) {
    PonerPanel(3, QStringLiteral("X= ") + cuatroCifras(x));
    PonerPanel(4, QStringLiteral("Y= ") + cuatroCifras(y));
}

void BarraEstado::MostrarPista(const QString& pista) {
    PonerPanel(5, pista);
}

void BarraEstado::PonerMensaje(const QString& texto) {
    mLbMensaje->setText(texto);
}
QString BarraEstado::Mensaje() const {
    return mLbMensaje->text();
}

} // namespace vorn
