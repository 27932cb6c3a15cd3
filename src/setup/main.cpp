// InicioSetup: the program takes no command-line arguments.
#include "platform/ui/Aplicacion.h"
#include "setup/TfmActualizacion.h"

#include <QScreen>

int main(int argc, char** argv) {
    plataforma::ui::Aplicacion aplicacion(argc, argv);
    setup::TfmActualizacion ventana;
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    }
    ventana.show();
    return aplicacion.exec();
}
