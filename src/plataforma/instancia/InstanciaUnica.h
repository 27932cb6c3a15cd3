#pragma once
// Single-instance guard: a lock file held for the life of the process, plus a local socket
// through which a later start asks the running instance to come forward. A lock left by a
// process that died is taken over. The key names the program and the installation it works
// on, so two installations (or two tests) never see each other.

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLocalServer;

namespace plataforma::instancia {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& clave, QObject* padre = nullptr);
    ~InstanciaUnica() override;

    // Takes the lock. True when this is the only instance; false when another runs.
    // Nothing else is touched.
    bool adquirir();
    bool esUnica() const { return mUnica; }

    // From a later start: asks the running instance to come forward. False when it could not
    // be reached (it may still be starting); the caller only ends then.
    bool avisarALaPrimera() const;

    // The window brought forward when a later start asks; none means the request is ignored.
    void ponerVentana(QWidget* ventana) { mVentana = ventana; }

    // Restores a minimised window, else raises it, and activates it.
    static void traerAlFrente(QWidget* ventana);

    // The key of a program working on the installation named by `ambito` (for example the
    // registry file): the program's name plus a short hash of the scope.
    static QString claveDe(const QString& programa, const QString& ambito);

Q_SIGNALS:
    // A later start asked this instance to come forward (emitted after the window was raised).
    void peticionRecibida();

private:
    void atenderConexion();

    QString mClave;
    QLockFile mCerrojo;
    std::unique_ptr<QLocalServer> mServidor;
    QPointer<QWidget> mVentana;
    bool mUnica = false;
};

} // namespace plataforma::instancia
