// Solver tests run headless with no user-interface service installed: the solver returns its
// notices, and the layer links neither the services nor a widget library.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
