#pragma once
// The printer of a program's session: chosen in Qt's print dialog, whose printers include a PDF
// file, and kept until the program ends; every report, preview and page print goes through it.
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
    // dialog is accepted. False when it is cancelled (the choice stays as it was).
    bool Elegir(QWidget* padre);
    // A new printer with the choice's settings; the system's default printer while nothing has
    // been chosen (a printer with no name when the system has none).
    std::unique_ptr<QPrinter> Crear() const;
    // A printer to print on without asking: the choice, else the system's default printer;
    // with neither, the print dialog asks for one. nullptr when it is cancelled.
    std::unique_ptr<QPrinter> Preparar(QWidget* padre);
    bool HayEleccion() const { return mEleccion.has_value(); }
    // Forgets the choice, as a new session starts.
    void Olvidar() { mEleccion.reset(); }

    // Where a printer prints: its PDF file, else the printer's name.
    static QString Destino(const QPrinter& impresora);

private:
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
};

// The printer of this program's session.
ImpresoraSesion& ImpresoraDeSesion();

// Prints the report on the session's printer after Qt's print dialog has confirmed or changed
// it; documento names the print job. False when the dialog is cancelled; printing errors are
// raised (plataforma::ErrorFichero).
bool ImprimirConDialogo(const Informe& informe, QWidget* padre, const QString& documento = {});
// Prints the report on the session's printer without asking (ImpresoraSesion::Preparar), in
// the progress window titled `progreso` when one is given. False when the dialog or the
// progress window was cancelled; errors as above. A choice that failed is forgotten, so the
// next print without a dialog asks again instead of failing the same way.
bool ImprimirSinDialogo(const Informe& informe, QWidget* padre, const QString& documento = {},
                        const QString& progreso = {});

} // namespace plataforma::informe
