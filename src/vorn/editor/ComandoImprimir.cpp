/*
 * Prints the open schematic's current page. The handler lets the session printer choose a
 * destination and shows that destination on the message line. ImprimirEsquema then sets the job's
 * name, copy count and orientation, and hands the drawing to the CAD print routine. A cancelled
 * choice only reports the cancellation. Once a printer has been chosen, the previous message-line
 * text comes back on every way out of the handler.
 */
#include "vorn/editor/ComandoImprimir.h"

#include "plataforma/cadvista/ImpresionCad.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Esquema.h"

#include <QPageLayout>
#include <QPrinter>

namespace vorn {

namespace ui = plataforma::ui;

// In the handler, copias is the printer's own copyCount, so the number of copies chosen in the
// dialog is written back unchanged.
void ImprimirEsquema(const TEsquema& esquema, QPrinter& impresora, int copias) {
    impresora.setDocName(QStringLiteral("VORN 2.0 - ") + QString::fromStdString(esquema.Codigo));
    impresora.setCopyCount(copias);
    impresora.setPageOrientation(esquema.Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
    plataforma::cadvista::OpcionesImpresion opciones;
    opciones.desplazamientoX = -20;
    opciones.desplazamientoY = -20;
    opciones.escala = 1;
    opciones.fuente = QStringLiteral("ARIAL");
    // The drawing is dereferenced directly, so any schematic that reaches this call must have its
    // Dibujo set.
    plataforma::cadvista::ImprimirDibujo(*esquema.Dibujo, impresora, opciones);
}

void InstalarImprimir(TFmPrincipal& ventana) {
    // imImprimirClick
    ventana.PonerManejador(QStringLiteral("imImprimir"), [&ventana] {
        TEsquema* esquema = ventana.Esquema();
        // A window without a document, or a document whose schematic code is empty, prints nothing
        // and shows no message.
        if (esquema == nullptr || esquema->CodigoEsquema().empty()) return;
        auto& sesion = plataforma::informe::ImpresoraDeSesion();
        // A PDF file is proposed after the page: "EJ1 - Página 2".
        const QString nombre = QString::fromStdString(esquema->Codigo) +
                               QStringLiteral(" - Página %1").arg(esquema->PaginaActualDe());
        if (!sesion.Elegir(&ventana, nombre)) {
            ui::mostrarMensaje(QString::fromUtf8(kImpresionCancelada), ui::tituloAplicacion(),
                               ui::Icono::Ninguno);
            return;
        }
        // The message line gets its text back whatever way the printing ends.
        struct Mensaje {
            TFmPrincipal& ventana;
            QString anterior;
            ~Mensaje() { ventana.BarraEstado().PonerMensaje(anterior); }
        } mensaje{ventana, ventana.BarraEstado().Mensaje()};
        // The printer is created only after the message guard exists, so even a failure while
        // creating it restores the message line.
        const auto impresora = sesion.Crear();
        ventana.BarraEstado().PonerMensaje(
            QStringLiteral("Imprimpiendo esquema en: [ ") +
            plataforma::informe::ImpresoraSesion::Destino(*impresora) + QStringLiteral(" ]"));
        // Repainting here draws the new message before the print call runs inside this same
        // handler.
        ventana.repaint();
        // A printer that cannot print is reported here; the choice stays for the next try.
        ui::protegido([&] { ImprimirEsquema(*esquema, *impresora, impresora->copyCount()); });
    });
}

} // namespace vorn
