// presupuestos: the quotes and orders program. It takes no arguments and allows several
// instances.
#include "compartido/catalogo/CambioFicheros.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/TfmMain.h"

#include <QDir>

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
        // What a registry writer killed half-way left goes even when nothing is written.
        plataforma::registro::limpiarRegistro(plataforma::registro::ficheroRegistro());
        namespace catalogo = compartido::catalogo;
        // An update that replaced this program's own file leaves the old program running.
        if (catalogo::ReemplazaElPrograma(
                catalogo::RecuperarCambioDeLaInstalacion(plataforma::registro::ficheroRegistro()),
                catalogo::ProgramaPropio())) {
            plataforma::ui::mostrarMensaje(QString::fromUtf8(catalogo::kVolverAIniciar), titulo,
                                           plataforma::ui::Icono::Informacion);
            return;
        }
        presupuestos::TfmMain principal;
        plataforma::ui::MostrarPrincipal(principal, plataforma::ui::Presentacion::Maximizada);
        resultado = aplicacion.exec();
    });
    return resultado;
}
