#pragma once
// Print-dialog answers for tests: under the offscreen platform there is no printer, so a test
// chooses what a person would, "print to a PDF file", in the dialog the next print opens.

#include "plataforma/ui/ServiciosUIGuion.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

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

// The answer to the one dialog a print to the session's PDF asks its file in: Qt's print dialog
// (dialogoImpresion) or the save dialog. A ruta of nullopt cancels that dialog. Propuesta() is
// the file the dialog proposed, once it has been shown.
class RespuestaPdf {
public:
    RespuestaPdf(plataforma::ui::ServiciosUIGuion& guion, bool dialogoImpresion,
                 std::optional<QString> ruta)
        : mGuion(guion), mDialogo(dialogoImpresion), mPropuesta(std::make_shared<QString>()) {
        if (!mDialogo) {
            mGuion.responderFichero(std::move(ruta));
            mLlamadasAntes = mGuion.llamadas(QStringLiteral("guardar")).size();
            return;
        }
        mGuion.manejarUnaVez(QStringLiteral("DlgImprimir"),
                             [ruta, propuesta = mPropuesta](QDialog& d) {
                                 QPrinter* impresora = static_cast<QPrintDialog&>(d).printer();
                                 if (impresora->outputFormat() == QPrinter::PdfFormat)
                                     *propuesta = impresora->outputFileName();
                                 if (!ruta) return int(QDialog::Rejected);
                                 impresora->setOutputFormat(QPrinter::PdfFormat);
                                 impresora->setOutputFileName(*ruta);
                                 return int(QDialog::Accepted);
                             });
    }
    QString Propuesta() const {
        if (mDialogo) return *mPropuesta;
        const auto guardar = mGuion.llamadas(QStringLiteral("guardar"));
        return guardar.size() > mLlamadasAntes ? guardar[mLlamadasAntes].detalle : QString();
    }

private:
    plataforma::ui::ServiciosUIGuion& mGuion;
    bool mDialogo;
    std::shared_ptr<QString> mPropuesta;
    std::size_t mLlamadasAntes = 0;
};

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
