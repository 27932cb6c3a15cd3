// Test runner of the headless drawing: no application object is needed; the registry file
// points at a temporary folder so nothing reaches a user's settings.
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("VORN_REGISTRO", carpeta.filePath("registro.reg").toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
