#pragma once
// Scripted user-interface services for tests: every message, input box, file or colour
// choice, dialog, program start and help call is recorded, and answered from what the test
// queued beforehand. A modal with no answer queued raises ModalInesperado, so a test never
// waits for a human. Messages with a single button need no answer: that button is the answer.
// The services themselves need no widget library: dialogs are shown and watched by a
// ConductorDialogos that the widget library provides (the application object installs it), so
// headless layers are tested with a plain QCoreApplication.

#include "plataforma/ui/ServiciosUI.h"

#include <QHash>
#include <deque>
#include <functional>
#include <vector>

namespace plataforma::ui {

class ServiciosUIGuion;

// Shows a dialog for the scripted services and runs its handler; also watches for modal
// windows opened behind the services' back while it lives.
class ConductorDialogos {
public:
    virtual ~ConductorDialogos() = default;
    virtual int ejecutar(QDialog& dialogo) = 0;
};
using FabricaConductor = std::function<std::unique_ptr<ConductorDialogos>(ServiciosUIGuion&)>;
// How scripted services created from now on drive dialogs; without it a dialog shown to them
// raises ModalInesperado.
void ponerFabricaConductor(FabricaConductor fabrica);

class ServiciosUIGuion : public ServiciosUI {
public:
    ServiciosUIGuion();
    ~ServiciosUIGuion() override;

    // A dialog handler drives the shown dialog (fills fields, clicks buttons) and returns its
    // result code; kResultadoDelDialogo takes the result the dialog itself set (accept/reject).
    using Manejador = std::function<int(QDialog&)>;
    static constexpr int kResultadoDelDialogo = -1000;

    struct Llamada {
        QString que; // "texto", "abrir", "guardar", "color", "dialogo", "programa", "documento",
                     // "direccion", "ayuda"
        QString titulo;
        QString detalle;
        int numero = 0;
    };

    // Answers, consumed in order.
    void responder(Boton respuesta) { mRespuestas.push_back(respuesta); }
    void responderTexto(std::optional<QString> texto) { mTextos.push_back(std::move(texto)); }
    void responderFichero(std::optional<QString> ruta) { mFicheros.push_back(std::move(ruta)); }
    void responderColor(std::optional<QColor> color) { mColores.push_back(std::move(color)); }
    // A handler for dialogs whose objectName, else class name, is `clave`; a persistent one
    // serves every showing, a one-shot one (queued per key) only the next.
    void manejar(const QString& clave, Manejador m) { mManejadores.insert(clave, std::move(m)); }
    void manejarUnaVez(const QString& clave, Manejador m) {
        mUnaVez[clave].push_back(std::move(m));
    }
    // Runs on every message as it is shown, before it is answered: a test acts while the
    // message waits for the user.
    void alMostrarMensaje(std::function<void(const Mensaje&)> accion) {
        mAlMostrarMensaje = std::move(accion);
    }
    // Whether starting a program reports success (default true).
    void ponerResultadoPrograma(bool ok) { mResultadoPrograma = ok; }

    // What was shown.
    const std::vector<Mensaje>& mensajes() const { return mMensajes; }
    const std::vector<Llamada>& llamadas() const { return mLlamadas; }
    std::vector<Llamada> llamadas(const QString& que) const;
    const QStringList& dialogos() const { return mDialogos; } // objectName or class, in order
    const QStringList& textosCopiados() const { return mCopiados; }
    int imagenesCopiadas() const { return mImagenes; }
    int nivelCursor() const { return mNivelCursor; }
    int maximoNivelCursor() const { return mMaximoCursor; }
    // Answers queued and never used: a test that expected a modal that never came.
    int respuestasPendientes() const;
    void olvidar(); // clears the records (not the answers)
    // A modal window opened behind the services' back (a QMessageBox or QFileDialog run
    // directly) stops the test binary with its title, since no script can answer it. A test
    // that expects one may tolerate it: it is then recorded here and closed at once.
    void tolerarModalesAjenos(bool tolerar) { mTolerarAjenos = tolerar; }
    const QStringList& modalesAjenos() const { return mAjenos; }

    Boton mensaje(const Mensaje& m) override;
    std::optional<QString> pedirTexto(const QString& titulo, const QString& etiqueta,
                                      const QString& inicial) override;
    std::optional<QString> abrirFichero(const QString& titulo, const QString& dir,
                                        const QString& filtro) override;
    std::optional<QString> guardarFichero(const QString& titulo, const QString& dir,
                                          const QString& filtro) override;
    std::optional<QColor> elegirColor(const QColor& inicial) override;
    int ejecutar(QDialog& dialogo) override;
    void cursorEspera(bool activo) override;
    void copiarTexto(const QString& texto) override;
    void copiarImagen(const QImage& imagen) override;
    bool iniciarPrograma(const QString& programa, bool maximizado) override;
    bool abrirDocumento(const QString& ruta) override;
    bool abrirDireccion(const QString& url) override;
    void abrirAyuda(const QString& ficheroAyuda, int contexto) override;

private:
    [[noreturn]] void inesperado(const QString& que);
    std::optional<QString> siguienteFichero(const QString& que, const QString& titulo,
                                            const QString& dir);
    // For the conductor: records a dialog about to be shown and hands over its handler (by
    // objectName, else class name); raises ModalInesperado when there is none.
    Manejador tomarManejador(const QString& nombre, const QString& clase, const QString& titulo);
    // For the conductor: a modal window opened behind the services' back; false when the test
    // does not tolerate it.
    bool anotarModalAjeno(const QString& que);
    friend class ConductorDialogosQt;
    friend class VigiaModales;

    std::deque<Boton> mRespuestas;
    std::deque<std::optional<QString>> mTextos;
    std::deque<std::optional<QString>> mFicheros;
    std::deque<std::optional<QColor>> mColores;
    QHash<QString, Manejador> mManejadores;
    QHash<QString, std::deque<Manejador>> mUnaVez;
    std::function<void(const Mensaje&)> mAlMostrarMensaje;
    bool mResultadoPrograma = true;
    bool mTolerarAjenos = false;
    QStringList mAjenos;
    std::unique_ptr<ConductorDialogos> mConductor;

    std::vector<Mensaje> mMensajes;
    std::vector<Llamada> mLlamadas;
    QStringList mDialogos;
    QStringList mCopiados;
    int mImagenes = 0;
    int mNivelCursor = 0;
    int mMaximoCursor = 0;
};

// Installs scripted services for the life of a test and puts the previous ones back.
class GuionInstalado {
public:
    GuionInstalado();
    ~GuionInstalado();
    GuionInstalado(const GuionInstalado&) = delete;
    GuionInstalado& operator=(const GuionInstalado&) = delete;
    ServiciosUIGuion& operator*() { return *mGuion; }
    ServiciosUIGuion* operator->() { return mGuion; }

private:
    ServiciosUIGuion* mGuion;
    std::unique_ptr<ServiciosUI> mPrevios;
};

} // namespace plataforma::ui
