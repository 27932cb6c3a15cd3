/*
 * Tests the single-instance guard: a first InstanciaUnica that succeeds in adquirir holds a lock
 * for its key, and a later guard with the same key, in this process or in a child started with
 * "--instancia", fails to acquire and can signal the holder with avisarALaPrimera. The holder
 * emits peticionRecibida on each signal. When ponerVentana gave it a window, the holder brings
 * that window out of minimized back to its maximized state. Each test takes a fresh key from
 * claveDe. The lock comes free when its holder is destroyed or its process is killed.
 */
#include "plataforma/instancia/InstanciaUnica.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

using plataforma::instancia::InstanciaUnica;

namespace {

// The random UUID as the second part keeps tests from sharing a lock with one another or with
// earlier runs.
QString claveNueva() {
    return InstanciaUnica::claveDe(QStringLiteral("prueba"), QUuid::createUuid().toString());
}

// Pumps the event loop in 20 ms slices until the condition holds or `ms` has passed, then checks
// the condition once more, so a success that lands at the deadline is still reported.
bool esperar(const std::function<bool()>& condicion, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condicion() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condicion();
}

// Starts this test binary again as a second program start (main's "--instancia" branch) and
// returns its exit code, where 3 means it found the lock taken and signalled the holder.
int segundaInstancia(const QString& clave) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--instancia", clave});
    EXPECT_TRUE(p.waitForStarted(5000));
    // The first instance's socket must be served while the second waits for its write.
    EXPECT_TRUE(esperar([&] { return p.state() == QProcess::NotRunning; }, 10000));
    return p.exitCode();
}

} // namespace

TEST(InstanciaUnica, LaSegundaTraeALaPrimeraYTermina) {
    const QString clave = claveNueva();
    InstanciaUnica primera(clave);
    ASSERT_TRUE(primera.adquirir());
    QWidget ventana;
    // Maximizing before minimizing lets the test check that the request restores the maximized
    // state, not a normal one.
    ventana.showMaximized();
    ventana.showMinimized();
    ASSERT_TRUE(ventana.isMinimized());
    primera.ponerVentana(&ventana);
    int peticiones = 0;
    QObject::connect(&primera, &InstanciaUnica::peticionRecibida, [&] { ++peticiones; });

    // Another guard in this process and another process both find the lock taken.
    InstanciaUnica segunda(clave);
    EXPECT_FALSE(segunda.adquirir());
    EXPECT_EQ(peticiones, 0); // taking the lock alone tells the first nothing
    EXPECT_TRUE(segunda.avisarALaPrimera());
    EXPECT_TRUE(esperar([&] { return peticiones == 1; }));
    EXPECT_FALSE(ventana.isMinimized());
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);

    // A separate process is refused the same way, exits with 3, and its signal is a second
    // request.
    EXPECT_EQ(segundaInstancia(clave), 3);
    EXPECT_TRUE(esperar([&] { return peticiones == 2; }));
}

TEST(InstanciaUnica, SinVentanaLaPeticionSoloSeAnota) {
    const QString clave = claveNueva();
    InstanciaUnica primera(clave);
    ASSERT_TRUE(primera.adquirir());
    int peticiones = 0;
    QObject::connect(&primera, &InstanciaUnica::peticionRecibida, [&] { ++peticiones; });
    EXPECT_EQ(segundaInstancia(clave), 3);
    EXPECT_TRUE(esperar([&] { return peticiones == 1; }));
}

TEST(InstanciaUnica, ClavesDistintasNoSeVenYElCerrojoSeLibera) {
    const QString clave = claveNueva();
    {
        InstanciaUnica a(clave);
        ASSERT_TRUE(a.adquirir());
        // A different key has its own lock, so both guards acquire at once.
        InstanciaUnica otra(claveNueva());
        EXPECT_TRUE(otra.adquirir());
        EXPECT_FALSE(otra.avisarALaPrimera()); // the holder never calls itself
    }
    // Leaving the block destroyed `a`, which gave up the lock, so a new guard on the same key gets
    // it.
    InstanciaUnica b(clave);
    EXPECT_TRUE(b.adquirir());
    // The key depends on the path given, and the same inputs always give the same key.
    EXPECT_NE(InstanciaUnica::claveDe("vorn", "/a/registro.reg"),
              InstanciaUnica::claveDe("vorn", "/b/registro.reg"));
    EXPECT_EQ(InstanciaUnica::claveDe("vorn", "/a/registro.reg"),
              InstanciaUnica::claveDe("vorn", "/a/registro.reg"));
}

TEST(InstanciaUnica, ElCerrojoDeUnProcesoMuertoSeRecupera) {
    const QString clave = claveNueva();
    QProcess p;
    // With "--esperar" the child prints a line once it holds the lock; waiting to read it ensures
    // the check below runs while the lock is held.
    p.start(QCoreApplication::applicationFilePath(), {"--instancia", clave, "--esperar"});
    ASSERT_TRUE(p.waitForStarted(5000));
    ASSERT_TRUE(p.waitForReadyRead(5000));
    {
        InstanciaUnica mientrasVive(clave);
        EXPECT_FALSE(mientrasVive.adquirir());
    }
    // A kill gives the child no chance to release the lock, so the next acquire has to recover the
    // one left by a dead process.
    p.kill();
    p.waitForFinished(5000);
    InstanciaUnica despues(clave);
    EXPECT_TRUE(despues.adquirir());
}
