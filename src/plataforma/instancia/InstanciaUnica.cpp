/*
 * Keeps one running process per key. The first process to take the lock file becomes the unique
 * instance and listens on a local socket named by the key. A later process fails to take the lock,
 * so it connects to that socket and sends a one-line request instead. The holder answers the
 * request by raising mVentana and emitting peticionRecibida. Call adquirir before
 * avisarALaPrimera, which returns false in the process that holds the lock. The destructor closes
 * the server and releases the lock.
 */
#include "plataforma/instancia/InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace plataforma::instancia {

namespace {

// Compared byte for byte with the line read, newline included, so any other line is ignored.
constexpr char kPeticion[] = "traer\n";

// Uses the runtime directory when XDG_RUNTIME_DIR is set and resolves to a path, otherwise the
// temporary directory; the file is the key followed by ".lock".
QString rutaCerrojo(const QString& clave) {
    QString dir = QDir::tempPath();
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) {
            dir = runtime;
        }
    }
    return QDir(dir).filePath(clave + QStringLiteral(".lock"));
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString& clave, QObject* padre)
    : QObject(padre), mClave(clave), mCerrojo(rutaCerrojo(clave)) {
    // Held for the whole life of the process: only a dead holder makes it stale.
    mCerrojo.setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() {
    if (mServidor) {
        mServidor->close();
    }
    if (mUnica) {
        mCerrojo.unlock();
    }
}

// Appends the first 12 hex digits of the SHA-1 of ambito, so every scope gets its own key, of the
// same length however long the scope is.
QString InstanciaUnica::claveDe(const QString& programa, const QString& ambito) {
    const QByteArray h =
        QCryptographicHash::hash(ambito.toUtf8(), QCryptographicHash::Sha1).toHex();
    return programa + QLatin1Char('-') + QString::fromLatin1(h.left(12));
}

// Repeat calls return true without locking again. tryLock(0) never waits. A listen that fails
// still returns true: the instance stays unique, but no request can reach it.
bool InstanciaUnica::adquirir() {
    if (mUnica) {
        return true;
    }
    if (!mCerrojo.tryLock(0)) {
        return false;
    }
    mUnica = true;
    mServidor = std::make_unique<QLocalServer>();
    // Only the same user may connect to the socket.
    mServidor->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(mClave); // a socket left by a dead holder of the lock
    if (mServidor->listen(mClave)) {
        connect(mServidor.get(), &QLocalServer::newConnection, this,
                &InstanciaUnica::atenderConexion);
    }
    return true;
}

bool InstanciaUnica::avisarALaPrimera() const {
    if (mUnica) {
        return false;
    }
    // Each wait is bounded to one second; the result is true only when the request was fully
    // written.
    QLocalSocket socket;
    socket.connectToServer(mClave);
    if (!socket.waitForConnected(1000)) {
        return false; // the running one is still starting: it is only left alone
    }
    socket.write(kPeticion);
    const bool ok = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(1000);
    }
    return ok;
}

void InstanciaUnica::atenderConexion() {
    // Drains every pending connection; each socket deletes itself once it disconnects.
    while (QLocalSocket* socket = mServidor->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Runs at once for data that has already arrived and again on readyRead, doing nothing
        // until a whole line is there; after one line the socket is closed, whatever it said.
        auto leer = [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            const QByteArray linea = socket->readLine(64);
            if (linea == kPeticion) {
                if (mVentana) {
                    traerAlFrente(mVentana);
                }
                Q_EMIT peticionRecibida();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, leer);
        leer();
    }
}

// A null window is ignored.
void InstanciaUnica::traerAlFrente(QWidget* ventana) {
    if (ventana == nullptr) {
        return;
    }
    if (ventana->isMinimized()) {
        // Back to the state it had before (maximised stays maximised).
        ventana->setWindowState(ventana->windowState() & ~Qt::WindowMinimized);
        ventana->show();
    }
    ventana->raise();
    ventana->activateWindow();
}

} // namespace plataforma::instancia
