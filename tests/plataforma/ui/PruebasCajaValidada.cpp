// The validated box with Qt's own message boxes, modal as the user sees them: a refused text,
// then a good one, each way of leaving the box; the good text is what the window holds.
#include "plataforma/ui/CajaValidada.h"

#include "ModalesQt.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/ServiciosUIQt.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

using pruebas_ui::Clic;
using pruebas_ui::Escribir;
using pruebas_ui::Esperar;
using pruebas_ui::Lector;
using pruebas_ui::MontarDosPestanas;
using pruebas_ui::MostrarActiva;
using pruebas_ui::NumeroAdmitido;
using pruebas_ui::Tecla;

// A window with a number box on the second tab page, another box, and "&Aceptar", which stores
// the box's text after confirming the boxes. The check applies each accepted value at once.
class Ventana : public QDialog {
public:
    Ventana() {
        caja = new QLineEdit;
        std::tie(pestanas, otra, aceptar) = MontarDosPestanas(*this, caja);
        CajaValidada::Vigilar(*caja, [this](const QString& texto) {
            if (!NumeroAdmitido(texto)) return false;
            aplicado = texto;
            return true;
        });
        CajaValidada::De(*caja)->Poner(QStringLiteral("3"));
        QObject::connect(aceptar, &QPushButton::clicked, this, [this] {
            if (ConfirmarEntradas(*this)) guardado = caja->text();
        });
    }
    QTabWidget* pestanas;
    QLineEdit* caja;
    QLineEdit* otra;
    QPushButton* aceptar;
    QString aplicado = QStringLiteral("3");
    QString guardado;
};

TEST(CajaValidada, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    const struct {
        const char* como;
        std::function<void(Ventana&)> salir;
    } salidas[] = {
        {"Tab", [](Ventana& v) { Tecla(v.caja, Qt::Key_Tab); }},
        {"Intro", [](Ventana& v) { Tecla(v.caja, Qt::Key_Return); }},
        {"clic en otra caja", [](Ventana& v) { Clic(v.otra); }},
        {"clic en Aceptar", [](Ventana& v) { Clic(v.aceptar); }},
        // A button that takes no focus, with the box's page behind another: only the store path
        // sees the box, and its refusal brings the page back.
        {"Aceptar sin foco, otra pestaña",
         [](Ventana& v) {
             v.pestanas->setCurrentIndex(0);
             v.aceptar->click();
         }},
    };
    for (const bool gestor : {true, false})
        for (const auto& salida : salidas) {
            SCOPED_TRACE(std::string(salida.como) +
                         (gestor ? ", con gestor de ventanas" : ", sin gestor"));
            Ventana v;
            Lector lector(v, gestor);
            ASSERT_TRUE(MostrarActiva(v));
            v.pestanas->setCurrentIndex(1);
            v.caja->setFocus();
            Esperar([&] { return v.caja->hasFocus(); });

            Escribir(v.caja, "-5");
            salida.salir(v);
            Esperar([&] { return !lector.textos().isEmpty(); });
            EXPECT_EQ(lector.textos().join(u'|').toStdString(), "Número no válido");
            Esperar([&] { return v.caja->hasFocus(); });
            EXPECT_TRUE(v.caja->hasFocus());
            EXPECT_EQ(v.pestanas->currentIndex(), 1);
            EXPECT_EQ(v.aplicado, QStringLiteral("3"));

            Escribir(v.caja, "10");
            salida.salir(v);
            Esperar([] { return false; });
            v.aceptar->click();
            EXPECT_EQ(lector.textos().size(), 1) << lector.textos().join(u'|').toStdString();
            EXPECT_EQ(v.aplicado, QStringLiteral("10"));
            EXPECT_EQ(v.guardado, QStringLiteral("10"));
            EXPECT_EQ(CajaValidada::De(*v.caja)->Aceptado(), QStringLiteral("10"));
        }
    instalar(std::move(previos));
}

// Two boxes back to back (a question, then the print dialog): the second opens before the
// window has its activation back from the first, and still hands it back when it closes.
TEST(CajaValidada, DosCajasSeguidasDevuelvenLaActivacionSinGestorDeVentanas) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    Ventana v;
    Lector lector(v, false);
    ASSERT_TRUE(MostrarActiva(v));
    mostrarMensaje(QStringLiteral("Uno"), QStringLiteral("Aviso"), Icono::Aviso);
    mostrarMensaje(QStringLiteral("Dos"), QStringLiteral("Aviso"), Icono::Aviso);
    Esperar([&] { return v.isActiveWindow(); });
    EXPECT_EQ(lector.textos().join(u'|').toStdString(), "Uno|Dos");
    EXPECT_TRUE(v.isActiveWindow());
    instalar(std::move(previos));
}

// A window's own close check that says, in its own words, why a box's text cannot be stored: the
// box losing the focus to that message box is no leave, so its own check does not say it again.
TEST(CajaValidada, UnMensajeDeLaVentanaNoEsUnaSalidaDeLaCaja) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    for (const bool gestor : {true, false}) {
        SCOPED_TRACE(gestor ? "con gestor de ventanas" : "sin gestor");
        Ventana v;
        Lector lector(v, gestor);
        ASSERT_TRUE(MostrarActiva(v));
        v.pestanas->setCurrentIndex(1);
        v.caja->setFocus();
        Esperar([&] { return v.caja->hasFocus(); });
        Escribir(v.caja, "x");
        mostrarMensaje(QStringLiteral("Cierre: número no válido"), QStringLiteral("ERROR"),
                       Icono::Aviso);
        Esperar([] { return false; });
        EXPECT_EQ(lector.textos().join(u'|').toStdString(), "Cierre: número no válido");
        // Return still leaves the box.
        v.activateWindow();
        Esperar([&] { return v.caja->hasFocus(); });
        Tecla(v.caja, Qt::Key_Return);
        Esperar([&] { return lector.textos().size() > 1; });
        EXPECT_EQ(lector.textos().join(u'|').toStdString(),
                  "Cierre: número no válido|Número no válido");
    }
    instalar(std::move(previos));
}

} // namespace
