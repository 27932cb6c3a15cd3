// With "--instancia <key> [--esperar]" the binary acts as a second program start: it exits 0
// when it got the lock (and, with --esperar, keeps it until killed) and 3 when another held it.
#include "plataforma/instancia/InstanciaUnica.h"

#include <QApplication>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--instancia") == 0) {
        QCoreApplication app(argc, argv);
        plataforma::instancia::InstanciaUnica guardia(QString::fromLocal8Bit(argv[2]));
        if (!guardia.adquirir()) {
            guardia.avisarALaPrimera();
            return 3;
        }
        if (argc >= 4 && std::strcmp(argv[3], "--esperar") == 0) {
            std::fputs("listo\n", stdout);
            std::fflush(stdout);
            return app.exec();
        }
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
