// The printer chosen for the session.
#include "plataforma/informe/ImpresoraSesion.h"

#include "plataforma/informe/ProgresoImpresion.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace plataforma::informe {

void ImpresoraSesion::Aplicar(const Eleccion& eleccion, QPrinter& impresora) {
    // The printer first: naming one resets the output file and the format.
    if (eleccion.fichero.isEmpty()) {
        impresora.setOutputFormat(QPrinter::NativeFormat);
        impresora.setPrinterName(eleccion.impresora);
    } else {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(eleccion.fichero);
    }
    impresora.setCopyCount(eleccion.copias);
    impresora.setCollateCopies(eleccion.intercaladas);
    impresora.setDuplex(eleccion.duplex);
    impresora.setColorMode(eleccion.color);
    impresora.setPageLayout(eleccion.pagina);
}

std::unique_ptr<QPrinter> ImpresoraSesion::Crear() const {
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (mEleccion) Aplicar(*mEleccion, *impresora);
    return impresora;
}

bool ImpresoraSesion::Elegir(QWidget* padre) {
    const auto impresora = Crear();
    QPrintDialog dialogo(impresora.get(), padre);
    dialogo.setObjectName(QStringLiteral("DlgImprimir"));
    if (ui::servicios().ejecutar(dialogo) != QDialog::Accepted) return false;
    Eleccion eleccion;
    if (impresora->outputFormat() == QPrinter::PdfFormat)
        eleccion.fichero = impresora->outputFileName();
    else
        eleccion.impresora = impresora->printerName();
    eleccion.copias = impresora->copyCount();
    eleccion.intercaladas = impresora->collateCopies();
    eleccion.duplex = impresora->duplex();
    eleccion.color = impresora->colorMode();
    eleccion.pagina = impresora->pageLayout();
    mEleccion = std::move(eleccion);
    return true;
}

std::unique_ptr<QPrinter> ImpresoraSesion::Preparar(QWidget* padre) {
    if (!mEleccion && QPrinterInfo::defaultPrinter().isNull() && !Elegir(padre)) return nullptr;
    return Crear();
}

QString ImpresoraSesion::Destino(const QPrinter& impresora) {
    return impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName()
                                                           : impresora.printerName();
}

namespace {

void ImprimirEn(const Informe& informe, QPrinter& impresora, const QString& documento) {
    if (!documento.isEmpty()) impresora.setDocName(documento);
    ui::CursorEspera espera;
    Imprimir(informe, impresora);
}

} // namespace

bool ImprimirConDialogo(const Informe& informe, QWidget* padre, const QString& documento) {
    ImpresoraSesion& sesion = ImpresoraDeSesion();
    if (!sesion.Elegir(padre)) return false;
    ImprimirEn(informe, *sesion.Crear(), documento);
    return true;
}

bool ImprimirSinDialogo(const Informe& informe, QWidget* padre, const QString& documento,
                        const QString& progreso) {
    ImpresoraSesion& sesion = ImpresoraDeSesion();
    const auto impresora = sesion.Preparar(padre);
    if (!impresora) return false;
    try {
        if (progreso.isEmpty()) {
            ImprimirEn(informe, *impresora, documento);
            return true;
        }
        if (!documento.isEmpty()) impresora->setDocName(documento);
        return ImprimirConProgreso(informe, *impresora, progreso, padre);
    } catch (const ui::ModalInesperado&) {
        throw;
    } catch (...) {
        sesion.Olvidar();
        throw;
    }
}

ImpresoraSesion& ImpresoraDeSesion() {
    // Plain values only: nothing here is reached while the program shuts down.
    static ImpresoraSesion sesion;
    return sesion;
}

} // namespace plataforma::informe
