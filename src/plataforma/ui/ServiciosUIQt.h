#pragma once
// The Qt implementation of the user-interface services: Qt's standard dialogs with Spanish
// button texts, the desktop's "open" action, detached processes, and the help pages on disk in
// a help window of our own.

#include "plataforma/ui/ServiciosUI.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QUrl>

namespace plataforma::ui {

class ServiciosUIQt : public ServiciosUI {
public:
    Boton mensaje(const Mensaje& m) override;
    std::optional<QString> pedirTexto(const QString& titulo, const QString& etiqueta,
                                      const QString& inicial) override;
    std::optional<QString> abrirFichero(const QString& titulo, const QString& dir,
                                        const QString& filtro) override;
    std::optional<QString> guardarFichero(const QString& titulo, const QString& dir,
                                          const QString& filtro) override;
    std::optional<QColor> elegirColor(const QColor& inicial) override;
    int ejecutar(QDialog& dialogo) override;
    void cursorEspera(bool activo) override;
    void copiarTexto(const QString& texto) override;
    void copiarImagen(const QImage& imagen) override;
    bool iniciarPrograma(const QString& programa, bool maximizado) override;
    bool abrirDocumento(const QString& ruta) override;
    bool abrirDireccion(const QString& url) override;
    void abrirAyuda(const QString& ficheroAyuda, int contexto) override;
};

// The help page that shows a topic of a help file, from the pages in `dir`: the page and anchor
// (as the fragment) that the map "<name>.mapa" gives the context, else "<name>_<context>.html",
// else "<name>.html", else "index.html" (name = the help file's name without extension); empty
// when none exists. Each map line is "<context> <page>[#<anchor>]"; ";" starts a comment.
QUrl paginaAyuda(const QString& dir, const QString& ficheroAyuda, int contexto);

// Where a box of size `caja` goes beside the window at `junto` on a screen whose available
// area is `pantalla`: to its right, else to its left, else below or above it, never over it
// while the screen has room, and within the screen.
QPoint posicionJunto(const QSize& caja, const QRect& junto, const QRect& pantalla);

} // namespace plataforma::ui
