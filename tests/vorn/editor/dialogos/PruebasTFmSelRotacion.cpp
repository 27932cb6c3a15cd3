// The rotation dialog: angles committed with Enter, discarded without it, the labels, cancel.
#include "vorn/editor/dialogos/TFmSelRotacion.h"

#include "comun/Hijo.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using vorn::TFmSelRotacion;

namespace {

// Plays the steps on the shown dialog and returns what ElegirAngulo gives, starting at inicial.
int Elegir(int inicial, const std::function<void(TFmSelRotacion&)>& pasos,
           bool* cerradoPorEnter = nullptr) {
    // A fresh script for each call, so one case's queued handlers and messages never reach
    // another.
    plataforma::ui::GuionInstalado guion;
    guion->manejarUnaVez(QStringLiteral("FmSelRotacion"), [&](QDialog& d) {
        auto& r = static_cast<TFmSelRotacion&>(d);
        pasos(r);
        // A result other than 0 means the steps already ended the dialog. Otherwise Aceptar is
        // clicked, so the angle the steps left is what ElegirAngulo returns.
        if (cerradoPorEnter != nullptr) *cerradoPorEnter = r.result() != 0;
        if (r.result() == 0) Hijo<QPushButton>(r, "BtAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TFmSelRotacion dialogo;
    return dialogo.ElegirAngulo(inicial);
}

void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    // sendEvent delivers the events straight to the widget without needing keyboard focus. A key
    // code of 0 with text inserts that text as typed.
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &soltada);
}

// Typed as the keyboard does it, over the whole text.
void Teclear(TFmSelRotacion& r, const char* texto, bool enter) {
    auto* ang = Hijo<QLineEdit>(r, "EdAng");
    // Selecting everything first makes typing replace the old angle, so starting from 30 and
    // typing 450 gives 450, not 30450.
    ang->selectAll();
    for (const char* c = texto; *c != 0; ++c) Tecla(ang, 0, QString(QLatin1Char(*c)));
    if (enter) Tecla(ang, Qt::Key_Return);
}

TEST(SeleccionRotacion, AngulosTecleadosConIntroSeReducenALaVuelta) {
    const std::pair<const char*, int> casos[] = {
        {"450", 90}, {"-90", 270}, {"360", 0}, {"45", 45}, {"720", 0}};
    for (auto [texto, esperado] : casos) {
        bool cerrado = true;
        int marcado = -5;
        const int r = Elegir(
            30,
            [&, texto = texto](TFmSelRotacion& d) {
                Teclear(d, texto, true);
                // Read straight after Enter, so the slider must already show the reduced angle.
                marcado = Hijo<QSlider>(d, "TbRotar")->value();
            },
            &cerrado);
        EXPECT_EQ(r, esperado) << texto;
        EXPECT_EQ(marcado, esperado) << texto;
        // Enter must commit the angle but leave the dialog open; Aceptar is clicked afterwards by
        // Elegir.
        EXPECT_FALSE(cerrado) << "Enter closed the dialog with " << texto;
    }
}

TEST(SeleccionRotacion, AnguloTecleadoSinIntroSeDescartaAlAceptar) {
    // Without Enter the typed 45 is never committed, so Aceptar returns the initial 180.
    EXPECT_EQ(Elegir(180, [](TFmSelRotacion& d) { Teclear(d, "45", false); }), 180);
}

TEST(SeleccionRotacion, IndicadorMuestraLoQueFaltaDeLaVuelta) {
    int gauge = -1;
    Elegir(0, [&](TFmSelRotacion& d) {
        Hijo<QSlider>(d, "TbRotar")->setValue(90);
        gauge = Hijo<vorn::IndicadorCircular>(d, "GgRotar")->value();
    });
    // The gauge shows what is left of the turn: 360 - 90 = 270.
    EXPECT_EQ(gauge, 270);
}

TEST(SeleccionRotacion, EtiquetasFijanSuAnguloYSu360NoSeReduceComoElTecleado) {
    const int r = Elegir(0, [](TFmSelRotacion& d) {
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        // Only the release is sent, so the label must act on the button release. Its 360 comes
        // back as 360, while a typed 360 comes back as 0.
        QCoreApplication::sendEvent(Hijo<QLabel>(d, "LbR360"), &suelta);
    });
    EXPECT_EQ(r, 360);
}

TEST(SeleccionRotacion, CualquierSalidaSalvoAceptarDaMenosUno) {
    const std::pair<const char*, std::function<void(TFmSelRotacion&)>> salidas[] = {
        {"Cancelar", [](TFmSelRotacion& d) { Hijo<QPushButton>(d, "BtCancelar")->click(); }},
        {"Esc", [](TFmSelRotacion& d) { Tecla(&d, Qt::Key_Escape); }},
        {"Esc tras teclear",
         [](TFmSelRotacion& d) {
             Teclear(d, "45", true);
             Tecla(Hijo<QLineEdit>(d, "EdAng"), Qt::Key_Escape);
         }},
        {"cierre de la ventana", [](TFmSelRotacion& d) { d.close(); }},
    };
    for (const auto& [nombre, salir] : salidas) {
        plataforma::ui::GuionInstalado guion;
        guion->manejarUnaVez(QStringLiteral("FmSelRotacion"), [&](QDialog& d) {
            salir(static_cast<TFmSelRotacion&>(d));
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmSelRotacion dialogo;
        // Even after Enter has committed 45, leaving through Esc still gives -1.
        EXPECT_EQ(dialogo.ElegirAngulo(90), -1) << nombre;
    }
}

TEST(SeleccionRotacion, TextoQueNoEsNumeroConservaElAnguloYDicePorQue) {
    plataforma::ui::GuionInstalado guion;
    guion->manejarUnaVez(QStringLiteral("FmSelRotacion"), [](QDialog& d) {
        auto& r = static_cast<TFmSelRotacion&>(d);
        Teclear(r, "x9", true);
        Hijo<QPushButton>(r, "BtAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TFmSelRotacion dialogo;
    // The text x9 is not a number, so the angle stays at 90 and one message is shown.
    EXPECT_EQ(dialogo.ElegirAngulo(90), 90);
    EXPECT_EQ(guion->mensajes().size(), 1u);
}

} // namespace
