// The printer chosen for the session.
#include "plataforma/informe/ImpresoraSesion.h"

#include "plataforma/informe/ProgresoImpresion.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

namespace plataforma::informe {

namespace {

// Title and filter of the save dialog that Preparar shows for each print to a PDF file.
const QString kTituloPdf = QStringLiteral("Imprimir en un fichero PDF");
const QString kFiltroPdf = QStringLiteral("Documentos PDF (*.pdf)");

} // namespace

void ImpresoraSesion::Aplicar(const Eleccion& eleccion, QPrinter& impresora) {
    // The printer first: naming one resets the output file and the format.
    if (eleccion.fichero.isEmpty()) {
        impresora.setOutputFormat(QPrinter::NativeFormat);
        impresora.setPrinterName(eleccion.impresora);
    } else {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(eleccion.fichero);
    }
    // The remaining settings are applied the same way for a printer and for a PDF file.
    impresora.setCopyCount(eleccion.copias);
    impresora.setCollateCopies(eleccion.intercaladas);
    impresora.setDuplex(eleccion.duplex);
    impresora.setColorMode(eleccion.color);
    impresora.setPageLayout(eleccion.pagina);
}

// High resolution in both cases. Without a choice, this is whatever printer a fresh QPrinter
// starts with.
std::unique_ptr<QPrinter> ImpresoraSesion::Crear() const {
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (mEleccion) Aplicar(*mEleccion, *impresora);
    return impresora;
}

bool ImpresoraSesion::Elegir(QWidget* padre, const QString& nombre) {
    return Dialogo(padre, nombre, {});
}

bool ImpresoraSesion::Definir(QWidget* padre, const QString& titulo) {
    return Dialogo(padre, {}, titulo);
}

// Shared by Elegir (a job name, no title) and Definir (a title, no job name).
bool ImpresoraSesion::Dialogo(QWidget* padre, const QString& nombre, const QString& tituloDefinir) {
    const auto impresora = Crear();
    if (!nombre.isEmpty()) {
        // Qt's dialog also names a PDF file after the job when the person switches to one.
        impresora->setDocName(nombre);
        // A fresh file is proposed when the choice is PDF. It is also proposed when nothing is
        // chosen and the system has no default printer.
        const bool sinImpresora = !mEleccion && QPrinterInfo::defaultPrinter().isNull();
        if (EsPdf() || sinImpresora) impresora->setOutputFileName(Propuesta(nombre));
    }
    QPrintDialog dialogo(impresora.get(), padre);
    dialogo.setObjectName(QStringLiteral("DlgImprimir"));
    if (!tituloDefinir.isEmpty()) {
        dialogo.setWindowTitle(tituloDefinir);
        dialogo.setOptions(QAbstractPrintDialog::PrintToFile |
                           QAbstractPrintDialog::PrintShowPageSize);
        // If the button box or its Ok button cannot be found, the label stays as Qt set it.
        if (auto* botones = dialogo.findChild<QDialogButtonBox*>())
            if (QPushButton* aceptar = botones->button(QDialogButtonBox::Ok))
                aceptar->setText(QStringLiteral("&Aceptar"));
    }
    // Nothing is read back on cancel, so mEleccion is left exactly as it was.
    if (ui::servicios().ejecutar(dialogo) != QDialog::Accepted) return false;
    Eleccion eleccion;
    // The choice is read back from the printer the dialog edited. mCarpeta keeps the PDF's folder
    // for the next Propuesta.
    if (impresora->outputFormat() == QPrinter::PdfFormat) {
        eleccion.fichero = impresora->outputFileName();
        mCarpeta = QFileInfo(eleccion.fichero).absolutePath();
    } else {
        eleccion.impresora = impresora->printerName();
    }
    eleccion.copias = impresora->copyCount();
    eleccion.intercaladas = impresora->collateCopies();
    eleccion.duplex = impresora->duplex();
    eleccion.color = impresora->colorMode();
    eleccion.pagina = impresora->pageLayout();
    mEleccion = std::move(eleccion);
    return true;
}

std::unique_ptr<QPrinter> ImpresoraSesion::Preparar(QWidget* padre, const QString& nombre) {
    // With no choice but with a default printer, nothing is asked and Crear gives the default.
    if (!mEleccion) {
        // The print dialog asks for the file itself.
        if (QPrinterInfo::defaultPrinter().isNull() && !Elegir(padre, nombre)) return nullptr;
    } else if (EsPdf()) {
        const auto fichero =
            ui::servicios().guardarFichero(kTituloPdf, Propuesta(nombre), kFiltroPdf);
        // Both a cancelled save dialog and an empty name give nullptr; the choice is untouched.
        if (!fichero || fichero->isEmpty()) return nullptr;
        mEleccion->fichero = QFileInfo(*fichero).absoluteFilePath();
        mCarpeta = QFileInfo(*fichero).absolutePath();
    }
    return Crear();
}

QString ImpresoraSesion::NombreFichero(const QString& nombre) {
    QString limpio;
    // For example, " a/b:c " becomes "a_b_c". Characters below 0x20 become '_'.
    for (const QChar c : nombre.trimmed()) {
        const bool prohibido = c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
        limpio += prohibido ? QChar(u'_') : c;
    }
    // No hidden file and no "." or "..".
    while (limpio.startsWith(u'.')) limpio.remove(0, 1);
    // A second trim is needed because dropping the dots can expose spaces: ". x" → " x" → "x".
    // Names made only of dots end as "Informe".
    limpio = limpio.trimmed();
    return limpio.isEmpty() ? QStringLiteral("Informe") : limpio;
}

QString ImpresoraSesion::Propuesta(const QString& nombre) const {
    // The home folder is used when mCarpeta was never set or has since stopped being a folder.
    const QDir carpeta(mCarpeta.isEmpty() || !QFileInfo(mCarpeta).isDir() ? QDir::homePath()
                                                                          : mCarpeta);
    const QString base = NombreFichero(nombre);
    QString ruta = carpeta.filePath(base + QStringLiteral(".pdf"));
    // For example, with "Ventas.pdf" and "Ventas (2).pdf" present, the result is "Ventas (3).pdf".
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = carpeta.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return ruta;
}

QString ImpresoraSesion::Destino(const QPrinter& impresora) {
    return impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName()
                                                           : impresora.printerName();
}

namespace {

void ImprimirEn(const Informe& informe, QPrinter& impresora, const QString& documento) {
    if (!documento.isEmpty()) impresora.setDocName(documento);
    // The CursorEspera object lives for the whole Imprimir call.
    ui::CursorEspera espera;
    Imprimir(informe, impresora);
}

} // namespace

bool ImprimirConDialogo(const Informe& informe, QWidget* padre, const QString& documento) {
    ImpresoraSesion& sesion = ImpresoraDeSesion();
    if (!sesion.Elegir(padre, informe.Nombre())) return false;
    // The printer from Crear is a temporary that is destroyed as soon as the print has ended.
    ImprimirEn(informe, *sesion.Crear(), documento.isEmpty() ? informe.Nombre() : documento);
    return true;
}

bool ImprimirSinDialogo(const Informe& informe, QWidget* padre, const QString& documento,
                        const QString& progreso) {
    ImpresoraSesion& sesion = ImpresoraDeSesion();
    const auto impresora = sesion.Preparar(padre, informe.Nombre());
    if (!impresora) return false;
    const QString trabajo = documento.isEmpty() ? informe.Nombre() : documento;
    try {
        if (progreso.isEmpty()) {
            ImprimirEn(informe, *impresora, trabajo);
            return true;
        }
        if (!trabajo.isEmpty()) impresora->setDocName(trabajo);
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
