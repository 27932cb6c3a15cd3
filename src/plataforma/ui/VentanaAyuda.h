#pragma once
// The help window of a program: the HTML pages of the help folder in Qt's text browser, their
// links followed in the window itself, with back and forward buttons. Web addresses open with
// the desktop's "open" action. One window serves the whole program; while a modal dialog runs,
// the window belongs to that dialog, since Qt blocks input to every window outside it. It
// opens beside the window that asked for it (centred on it when neither side has room) and
// closes on Esc.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace plataforma::ui {

class VentanaAyuda : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAyuda(QWidget* padre = nullptr);

    // Loads the page (a file, with the anchor to show as its fragment), shows the window and
    // brings it to the front.
    void mostrar(const QUrl& pagina);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QTextBrowser* Navegador;
    QPushButton* BtAtras;
    QPushButton* BtAdelante;
    QPushButton* BtCerrar;
};

// Shows the page in the program's help window, made on first use (or again once the dialog
// that owned it has gone) and moved above the modal dialog in use, else the active window,
// beside which a window not yet visible opens; returns the window.
VentanaAyuda& MostrarAyuda(const QUrl& pagina);
// The help window, while it exists.
VentanaAyuda* VentanaAyudaActual();
// Closes and frees the help window (the application object does it as the program ends).
void CerrarAyuda();

// Where a help window of size `ayuda` opens for the window at `quien` on a screen whose
// available area is `pantalla`: to its right, else to its left, else centred on it; always
// within the screen.
QPoint PosicionAyuda(const QSize& ayuda, const QRect& quien, const QRect& pantalla);

} // namespace plataforma::ui
