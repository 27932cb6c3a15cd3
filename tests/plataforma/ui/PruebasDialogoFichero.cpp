// The file dialogs neither start in nor look into a data folder's files.
#include "comun/Hijo.h"
#include "plataforma/ui/DialogoFichero.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <string>

using namespace plataforma::ui;

namespace {

// Builds a temporary data folder "Db" filled with files and an ordinary folder "Otra", both inside
// one QTemporaryDir, which removes them when the fixture ends.
class DialogoFicheroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        datos = mDir.filePath(QStringLiteral("Db"));
        otra = mDir.filePath(QStringLiteral("Otra"));
        QDir().mkpath(datos);
        QDir().mkpath(otra);
        for (const char* n : {"DbAppl.db", "DbAppl.db-wal", "DbAppl.db-shm", "Acabados.DB",
                              "EJ100.DBF", "sin_extension"}) {
            QFile f(QDir(datos).filePath(QString::fromLatin1(n)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The length 32 counts the NUL inside the literal, so both halves of the text reach
            // the file and are not cut at that NUL.
            f.write("SQLite format 3\0 datos de prueba", 32);
        }
    }
    QTemporaryDir mDir;
    QString datos, otra;
};

TEST_F(DialogoFicheroTest, NuncaEmpiezaEnUnaCarpetaDeDatos) {
    const QString casa = QDir::homePath();
    const struct {
        QString dir, esperado;
    } casos[] = {
        {QString(), casa},
        {datos, casa},
        {QDir(datos).filePath(QStringLiteral("EJ1")), QDir(casa).filePath(QStringLiteral("EJ1"))},
        {otra, otra},
        {QDir(otra).filePath(QStringLiteral("EJ1.VRN")),
         QDir(otra).filePath(QStringLiteral("EJ1.VRN"))},
    };
    // A path inside the data folder keeps only its last name, moved under home: Db/EJ1 is expected
    // as home/EJ1, while anything under Otra comes back unchanged.
    for (const auto& c : casos) EXPECT_EQ(inicioDialogo(c.dir), c.esperado) << c.dir.toStdString();
}

TEST_F(DialogoFicheroTest, MostrarUnaCarpetaDeDatosNoAbreNiListaSusFicheros) {
    // Non-blocking, so the read loop below ends with an empty queue instead of waiting; IN_OPEN
    // reports each open of an entry inside the watched folder.
    const int vigia = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(inotify_add_watch(vigia, datos.toLocal8Bit().constData(), IN_OPEN), 0);

    auto dialogo =
        crearDialogoFichero(nullptr, QStringLiteral("Prueba"), datos, QStringLiteral("*"), false);
    dialogo->setViewMode(QFileDialog::Detail);
    auto* modelo = pruebas::Hijo<QFileSystemModel>(*dialogo); // the dialog's one file model
    bool cargada = false;
    // QDir comparison makes the check hold whatever spelling of the path the model reports.
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, [&](const QString& carpeta) {
        cargada = cargada || QDir(carpeta) == QDir(datos);
    });
    dialogo->show();
    dialogo->setDirectory(datos); // the user walks into it
    QElapsedTimer reloj;
    reloj.start();
    // Waits up to 30 seconds, in 50 ms slices, for the model to have listed the data folder.
    while (!cargada && reloj.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(cargada);
    // Icons and types are fetched in the background: give them time.
    reloj.restart();
    while (reloj.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::set<std::string> abiertos;
    alignas(inotify_event) char buffer[4096];
    // Each event is a header followed by len bytes of name, so p advances by both; events without
    // a name or marked IN_ISDIR are not counted as files.
    for (ssize_t n; (n = ::read(vigia, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (!(e->mask & IN_ISDIR) && e->len > 0) abiertos.insert(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    ::close(vigia);
    // GoogleTest evaluates the message only on failure, when the set is not empty.
    EXPECT_TRUE(abiertos.empty()) << *abiertos.begin();

    // Only folders show there.
    const QModelIndex raiz = modelo->index(datos);
    int ficherosVisibles = 0;
    // A file counts as visible only if the dialog's proxy maps it to a valid index.
    for (int i = 0; i < modelo->rowCount(raiz); ++i) {
        const QModelIndex hijo = modelo->index(i, 0, raiz);
        ficherosVisibles +=
            !modelo->isDir(hijo) && dialogo->proxyModel()->mapFromSource(hijo).isValid();
    }
    EXPECT_EQ(ficherosVisibles, 0);
}

} // namespace
