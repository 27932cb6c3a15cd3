// presupuestos: the quotes and orders program. It takes no arguments and allows several
// instances.
#include "compartido/catalogo/CambioFicheros.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/TfmMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

// InicioPresupuestos
int main(int argc, char** argv) {
    plataforma::ui::Aplicacion aplicacion(argc, argv);
    const QString titulo = QString::fromUtf8(presupuestos::kTituloAplicacion);
    // The title names the program in message boxes; it is not added to the window captions.
    aplicacion.setApplicationName(QStringLiteral("Presupuestos"));
    plataforma::ui::ponerTituloAplicacion(titulo);
    // Help pages live in <installation>/Ayuda, next to Bin.
    plataforma::ui::ponerDirectorioAyuda(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Ayuda")).absolutePath());

    int resultado = 0;
    plataforma::ui::protegido([&] {
        compartido::catalogo::RecuperarCambioDeLaInstalacion(
            plataforma::registro::ficheroRegistro());
        presupuestos::TfmMain principal;
        // Without a window manager "maximised" means nothing: take the screen's work area.
        if (const QScreen* pantalla = QGuiApplication::primaryScreen())
            principal.setGeometry(pantalla->availableGeometry());
        principal.showMaximized();
        resultado = aplicacion.exec();
    });
    return resultado;
}
