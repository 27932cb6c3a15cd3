/*
 * Moves a window so it is centred over another widget's frame, or over its screen's free area when
 * no widget is given, then clamps it inside that free area.
 */
#include "vorn/editor/CentrarVentana.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorn {

void CentrarVentana(QWidget& ventana, const QWidget* sobre) {
    const QScreen* pantalla = sobre != nullptr ? sobre->screen() : ventana.screen();
    if (pantalla == nullptr) pantalla = QGuiApplication::primaryScreen();
    const QRect libre = pantalla != nullptr ? pantalla->availableGeometry() : QRect();
    const QRect marco = sobre != nullptr ? sobre->frameGeometry() : libre;
    // Before the first show the frame is not known yet: the window's own size stands for it.
    const QSize tam = ventana.isVisible() ? ventana.frameGeometry().size() : ventana.size();
    QPoint esquina = marco.center() - QPoint(tam.width() / 2, tam.height() / 2);
    if (libre.isValid()) {
        // The upper bound is the last left edge that still fits the window. max() keeps a window
        // wider than the screen at the left edge. For example, with a free area 1920 wide and an
        // 800 px window whose centred corner falls at 1500, the corner is clamped to 1120.
        esquina.setX(std::clamp(esquina.x(), libre.left(),
                                std::max(libre.left(), libre.right() + 1 - tam.width())));
        esquina.setY(std::clamp(esquina.y(), libre.top(),
                                std::max(libre.top(), libre.bottom() + 1 - tam.height())));
    }
    ventana.move(esquina);
}

} // namespace vorn
