/*
 * Tests the About dialog in both variants. The default one shows the expected texts, a bold title,
 * no close button, four tab pages and an accept button that closes it. The license page shows
 * Licencia.txt from the current directory, including a Latin-1 file, and falls back to non-empty
 * text when no file exists. The budgets variant shows its own line and passes the manufacturer
 * address to the scripted UI services when the logo or manufacturer label is clicked. The fixture
 * switches the current directory to a temporary folder and restores it afterwards.
 */
#include "compartido/ui/TFmAcercade.h"

#include "comun/Hijo.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using compartido::TFmAcercade;

namespace {

// Runs the test from a temporary current directory, as the programs read "Licencia.txt" there.
class TFmAcercadePrueba : public ::testing::Test {
protected:
    // The previous directory is saved before switching, so TearDown can restore it and later tests
    // do not run inside the deleted folder.
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mAnterior = QDir::currentPath();
        QDir::setCurrent(mDir.path());
    }
    void TearDown() override { QDir::setCurrent(mAnterior); }
    // WriteOnly truncates, so each call replaces the file, and the QFile closes at the end of the
    // method before any dialog reads it.
    void escribirLicencia(const QByteArray& datos) {
        QFile f(mDir.filePath("Licencia.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QString licencia(TFmAcercade& fm) {
        return pruebas::Hijo<QPlainTextEdit>(fm, "MeLicencia")->toPlainText();
    }

    QTemporaryDir mDir;
    QString mAnterior;
};

} // namespace

TEST_F(TFmAcercadePrueba, PaginaDeVersionYBotones) {
    TFmAcercade fm;
    EXPECT_EQ(fm.windowTitle(), "Acerca de ...");
    // Without a system menu or close button, BtAceptar is the way out of the dialog.
    EXPECT_FALSE(fm.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(fm.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(pruebas::Hijo<QLabel>(fm, "LbTitulo")->text(), "Vorn 2.0");
    EXPECT_TRUE(pruebas::Hijo<QLabel>(fm, "LbTitulo")->font().bold());
    EXPECT_EQ(pruebas::Hijo<QLabel>(fm, "LbSubtitulo")->text(),
              "Programa de Ayuda al Cálculo de Redes SMATV");
    EXPECT_EQ(pruebas::Hijo<QLabel>(fm, "LbLinea")->text(),
              "Mantenimiento y resolución de Esquemas ");
    EXPECT_EQ(pruebas::Hijo<QLabel>(fm, "LbBuild")->text(), "Build 2.0  (Final)");
    auto* paginas = pruebas::Hijo<QTabWidget>(fm, "PcAcercade");
    ASSERT_EQ(paginas->count(), 4);
    EXPECT_EQ(paginas->tabText(0), "&Versión");
    // The dialog is shown first, so isVisible being false after the click proves the button hid
    // it.
    fm.show();
    pruebas::Hijo<QPushButton>(fm, "BtAceptar")->click();
    EXPECT_EQ(fm.result(), QDialog::Accepted);
    EXPECT_FALSE(fm.isVisible());
}

TEST_F(TFmAcercadePrueba, LicenciaDelDirectorioActual) {
    // Each check builds a new dialog, so it reads the license file as it stands at that moment.
    const QString sinFichero = licencia(*std::make_unique<TFmAcercade>());
    EXPECT_FALSE(sinFichero.isEmpty());

    escribirLicencia("Licencia de uso: año 2001\n");
    EXPECT_EQ(licencia(*std::make_unique<TFmAcercade>()), "Licencia de uso: año 2001\n");
    // A file written on Windows in Latin-1.
    escribirLicencia(QByteArray("Licencia: a\xf1o\n"));
    EXPECT_EQ(licencia(*std::make_unique<TFmAcercade>()), "Licencia: año\n");
}

TEST_F(TFmAcercadePrueba, PresupuestosAbreLaDireccionDelFabricante) {
    // GuionInstalado records the UI service calls, so opening an address can be observed without a
    // browser.
    plataforma::ui::GuionInstalado guion;
    TFmAcercade vorn;
    // The default dialog has no manufacturer address, so a click on the logo requests nothing.
    vorn.ImLogoQuorlanClick();
    EXPECT_TRUE(guion->llamadas("direccion").empty());

    TFmAcercade fm(TFmAcercade::kLineaPresupuestos, "https://www.quorlan.es");
    EXPECT_EQ(pruebas::Hijo<QLabel>(fm, "LbLinea")->text(),
              "Mantenimiento y creación de Presupuestos");
    auto* logo = pruebas::Hijo<QLabel>(fm, "ImLogoQuorlan");
    EXPECT_EQ(logo->toolTip(), "https://www.quorlan.es");
    // A left-button release at (5, 5) is sent to both the logo and LbFabricante, and each one
    // yields one "direccion" call, hence two.
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(logo, &suelta);
    QCoreApplication::sendEvent(pruebas::Hijo<QLabel>(fm, "LbFabricante"), &suelta);
    ASSERT_EQ(guion->llamadas("direccion").size(), 2u);
    EXPECT_EQ(guion->llamadas("direccion")[0].detalle, "https://www.quorlan.es");
}
