#pragma once
// User-interface services: every message box, input box, common dialog, cursor change,
// clipboard use, program start, help call and modal exec() goes through here, so tests can
// install a scripted implementation that records what was shown and gives set answers.

#include "plataforma/base/Aviso.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QDialog;
class QImage;
class QWidget;

namespace plataforma::ui {

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };

// Buttons of a message box; also its answer.
enum Boton : unsigned {
    BtNinguno = 0,
    BtAceptar = 1,
    BtCancelar = 2,
    BtSi = 4,
    BtNo = 8,
    BtAbortar = 16,
    BtReintentar = 32,
    BtIgnorar = 64
};

struct Mensaje {
    QString texto;
    QString titulo;
    Icono icono = Icono::Ninguno;
    unsigned botones = BtAceptar;
    unsigned defecto = BtNinguno; // default button, BtNinguno for the first
    QString detalle;              // technical detail shown on request (error boxes)
    // A window the question is about: the box opens beside it instead of over it. Valid only
    // while the box is up (a record of the message may outlive the window).
    const QWidget* junto = nullptr;
};

// Raised by the scripted services when a modal appears that the test gave no answer for.
// Never caught by the error box: a wrong script must stop the test.
class ModalInesperado : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ServiciosUI {
public:
    virtual ~ServiciosUI() = default;

    virtual Boton mensaje(const Mensaje& m) = 0;
    // The input box: nullopt when cancelled.
    virtual std::optional<QString> pedirTexto(const QString& titulo, const QString& etiqueta,
                                              const QString& inicial) = 0;
    virtual std::optional<QString> abrirFichero(const QString& titulo, const QString& dir,
                                                const QString& filtro) = 0;
    virtual std::optional<QString> guardarFichero(const QString& titulo, const QString& dir,
                                                  const QString& filtro) = 0;
    virtual std::optional<QColor> elegirColor(const QColor& inicial) = 0;
    // Shows a dialog modally and returns its result code (QDialog::Accepted / Rejected).
    virtual int ejecutar(QDialog& dialogo) = 0;
    // The hour-glass cursor, nested.
    virtual void cursorEspera(bool activo) = 0;
    virtual void copiarTexto(const QString& texto) = 0;
    virtual void copiarImagen(const QImage& imagen) = 0;
    // Starts a program (maximised when asked); false when it could not be started.
    virtual bool iniciarPrograma(const QString& programa, bool maximizado) = 0;
    // Opens a document or page with the desktop's "open" action.
    virtual bool abrirDocumento(const QString& ruta) = 0;
    // Opens a web address with the desktop's "open" action.
    virtual bool abrirDireccion(const QString& /*url*/) { return false; }
    // Help: a topic by context number (0 for the contents) of a help file.
    virtual void abrirAyuda(const QString& ficheroAyuda, int contexto) = 0;
};

// The services in force: the Qt implementation, which the application object (Aplicacion)
// installs, unless a test installed another. This interface and the scripted services need no
// widget library; the Qt implementation is in plataforma_ui_qt.
ServiciosUI& servicios();
// Installs an implementation (tests); returns the previous one.
std::unique_ptr<ServiciosUI> instalar(std::unique_ptr<ServiciosUI> nuevos);

// Shorthands used throughout the programs.
Boton mostrarMensaje(const QString& texto, const QString& titulo, Icono icono = Icono::Informacion,
                     unsigned botones = BtAceptar);
// A notice of a layer below the windows (plataforma/base/Aviso.h) as its message box, with the
// buttons given when it is a question; a list of notices one box after another, in order.
Boton mostrarAviso(const Aviso& aviso, unsigned botones = BtAceptar);
void mostrarAvisos(const std::vector<Aviso>& avisos);

// The application's title: the caption of plain message boxes and of the standard error box.
// It starts as the program file's name without extension.
QString tituloAplicacion();
void ponerTituloAplicacion(const QString& titulo);

// Folder of the help pages (<VornDir>/Ayuda); help topics open the page found there.
QString directorioAyuda();
void ponerDirectorioAyuda(const QString& dir);

// The standard error box: the Spanish message of a plataforma::Error (its context as detail),
// the text of any other exception; plataforma::Abortado shows nothing.
void mostrarError(const std::exception& e);
// Runs a piece of work and shows what it throws in the standard error box; false when it threw.
bool protegido(const std::function<void()>& trabajo);

// RAII hour-glass.
class CursorEspera {
public:
    CursorEspera() { servicios().cursorEspera(true); }
    ~CursorEspera() { servicios().cursorEspera(false); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace plataforma::ui
