#pragma once
// Print-dialog answers for tests: under the offscreen platform there is no printer, so a test
// chooses what a person would, "print to a PDF file", in the dialog the next print opens.

#include "plataforma/ui/ServiciosUIGuion.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QString>

namespace pruebas {

// The next print dialog ("DlgImprimir") is accepted with the PDF file `ruta` as its printer.
inline void ElegirPdf(plataforma::ui::ServiciosUIGuion& guion, const QString& ruta) {
    guion.manejarUnaVez(QStringLiteral("DlgImprimir"), [ruta](QDialog& d) {
        QPrinter* impresora = static_cast<QPrintDialog&>(d).printer();
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(ruta);
        return int(QDialog::Accepted);
    });
}

// The text of a PDF file, its layout kept ("" when it is missing or unreadable).
inline QString TextoPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What pdfinfo says of a PDF file (title, pages...; "" when it is missing or unreadable).
inline QString InfoPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pruebas
