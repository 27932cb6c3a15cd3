#pragma once
// The help window of a program: the HTML pages of the help folder in Qt's text browser, their
// links followed in the window itself, with back and forward buttons. Web addresses open with
// the desktop's "open" action. One window serves the whole program; while a modal dialog runs,
// the window belongs to that dialog, since Qt blocks input to every window outside it.

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace plataforma::ui {

class VentanaAyuda : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAyuda(QWidget* padre = nullptr);

    // Loads the page (a file path), shows the window and brings it to the front.
    void mostrar(const QString& pagina);

    QTextBrowser* Navegador;
    QPushButton* BtAtras;
    QPushButton* BtAdelante;
    QPushButton* BtCerrar;
};

// Shows the page in the program's help window, made on first use (or again once the dialog
// that owned it has gone) and moved above the modal dialog in use; returns the window.
VentanaAyuda& MostrarAyuda(const QString& pagina);
// Closes and frees the help window (the application object does it as the program ends).
void CerrarAyuda();

} // namespace plataforma::ui
