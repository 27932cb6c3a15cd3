#pragma once
// The printer of a program's session: chosen in Qt's print dialog, whose printers include a PDF
// file, and kept until the program ends; every report, preview and page print goes through it.
// A real printer stays chosen for the session. A PDF file does not: every print to it asks
// for its file, proposing the report's name in the folder written to last, and the dialogs
// that ask (Qt's print dialog, the platform's save dialog) ask before replacing a file, so no
// print overwrites another unasked.
// A QPrinter whose painter failed to start stays active and refuses every later change, so no
// printer object outlives a print run: the choice is kept as settings and each run gets a new
// QPrinter made from them. A failed print thus leaves the choice usable.

#include "plataforma/informe/Informe.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace plataforma::informe {

class ImpresoraSesion {
public:
    // Qt's print dialog over padre, set to the current choice; the choice is kept when the
    // dialog is accepted. False when it is cancelled (the choice stays as it was). nombre is
    // what is about to print: it names the job and, while the choice is a PDF file, the dialog
    // proposes it as the file (Propuesta) instead of the file printed last.
    bool Elegir(QWidget* padre, const QString& nombre = {});
    // The printer set-up: the same choice in the same dialog, shown as what it is, since it
    // prints nothing: titled `titulo`, its print button reading "&Aceptar", no pages to pick.
    bool Definir(QWidget* padre, const QString& titulo);
    // A new printer with the choice's settings, to the PDF file confirmed last; the system's
    // default printer while nothing has been chosen (a printer with no name when the system
    // has none). Only right after Elegir or Preparar: the file was asked for this print.
    std::unique_ptr<QPrinter> Crear() const;
    // A printer for one print without the print dialog: a chosen printer as it is; a chosen
    // PDF file after the save dialog has asked for this print's file (proposing nombre); with
    // no choice, the system's default printer, else the print dialog asks for one. nullptr
    // when a dialog is cancelled: nothing is to print and the choice stays as it was.
    std::unique_ptr<QPrinter> Preparar(QWidget* padre, const QString& nombre = {});
    bool HayEleccion() const { return mEleccion.has_value(); }
    // Whether the choice prints to PDF files.
    bool EsPdf() const { return mEleccion && !mEleccion->fichero.isEmpty(); }
    // Forgets the choice, as a new session starts (the folder of the last PDF stays).
    void Olvidar() { mEleccion.reset(); }

    // The file a print named `nombre` proposes: the name made safe for a file, ".pdf", in the
    // folder written to last (the home folder before any), numbered " (2)", " (3)"... past the
    // files that already exist there.
    QString Propuesta(const QString& nombre) const;

    // Where a printer prints: its PDF file, else the printer's name.
    static QString Destino(const QPrinter& impresora);
    // A file name from a report's name: path separators and the characters no file system
    // takes become "_"; "Informe" when nothing is left.
    static QString NombreFichero(const QString& nombre);

private:
    bool Dialogo(QWidget* padre, const QString& nombre, const QString& tituloDefinir);

    // What the print dialog chose; an empty file prints on the named printer.
    struct Eleccion {
        QString impresora;
        QString fichero;
        int copias = 1;
        bool intercaladas = false;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        QPrinter::ColorMode color = QPrinter::Color;
        QPageLayout pagina;
    };
    static void Aplicar(const Eleccion& eleccion, QPrinter& impresora);

    std::optional<Eleccion> mEleccion;
    QString mCarpeta; // of the PDF file printed last
};

// The printer of this program's session.
ImpresoraSesion& ImpresoraDeSesion();

// Prints the report on the session's printer after Qt's print dialog has confirmed or changed
// it; documento names the print job (the report's name when empty). False when the dialog is
// cancelled; printing errors are raised (plataforma::ErrorFichero).
bool ImprimirConDialogo(const Informe& informe, QWidget* padre, const QString& documento = {});
// Prints the report on the session's printer without asking (ImpresoraSesion::Preparar), in
// the progress window titled `progreso` when one is given. False when the dialog or the
// progress window was cancelled; errors as above. A choice that failed is forgotten, so the
// next print without a dialog asks again instead of failing the same way.
bool ImprimirSinDialogo(const Informe& informe, QWidget* padre, const QString& documento = {},
                        const QString& progreso = {});

} // namespace plataforma::informe
