// InicioSetup: the program takes no command-line arguments. The update package lies beside it.
#include "plataforma/instancia/InstanciaUnica.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/Aplicacion.h"
#include "setup/TfmActualizacion.h"

#include <memory>

int main(int argc, char** argv) {
    plataforma::ui::Aplicacion aplicacion(argc, argv);
    setup::EntornoActualizacion entorno;
    entorno.ficheroRegistro = plataforma::registro::ficheroRegistro();
    entorno.carpetaPaquete = QCoreApplication::applicationDirPath().toStdString();
    // vorn is seen through its single-instance lock, which is then held so that it cannot
    // start while its files are replaced; any program of the installation through its process.
    auto guardiaVorn = std::make_shared<plataforma::instancia::InstanciaUnica>(
        plataforma::instancia::InstanciaUnica::claveDe(
            QStringLiteral("vorn"), QString::fromStdString(entorno.ficheroRegistro.string())));
    entorno.programasEnEjecucion = [guardiaVorn](const std::filesystem::path& vornDir) {
        return !guardiaVorn->adquirir() || setup::ProgramaDeCarpetaEnEjecucion(vornDir / "Bin");
    };
    setup::TfmActualizacion ventana(std::move(entorno));
    // The program ends with its work, on every path (queued: the loop may not run yet).
    QObject::connect(&ventana, &setup::TfmActualizacion::terminada, &aplicacion,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    plataforma::ui::MostrarPrincipal(ventana, plataforma::ui::Presentacion::Centrada);
    return aplicacion.exec();
}
