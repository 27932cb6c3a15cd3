// Enter in a dialog whose accept button is named, or none: from a box it presses that button or
// nothing, also after the focus has been on every other button and for a button made after the
// naming; a focused button answers Enter itself.
#include "plataforma/ui/BotonesDialogo.h"

#include "comun/Teclear.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A box with a browse button beside it, then accept and cancel; "tarde" is made once the accept
// button has been named, as a page built when the dialog runs.
struct Dialogo {
    QDialog d;
    QLineEdit* caja;
    std::map<std::string, QPushButton*> botones;
    std::vector<std::string> pulsados;

    explicit Dialogo(bool conAceptar) {
        auto* fila = new QHBoxLayout(&d);
        caja = new QLineEdit(&d);
        fila->addWidget(caja);
        for (const char* nombre : {"examinar", "aceptar", "cancelar"}) Boton(nombre, *fila);
        plataforma::ui::PonerBotonIntro(d, conAceptar ? botones["aceptar"] : nullptr);
        Boton("tarde", *fila);
        d.show();
        pruebas::Activar(d);
    }
    void Boton(const char* nombre, QHBoxLayout& fila) {
        auto* b = new QPushButton(QString::fromLatin1(nombre), &d);
        QObject::connect(b, &QPushButton::clicked, [this, nombre] { pulsados.push_back(nombre); });
        fila.addWidget(b);
        botones[nombre] = b;
    }
    // Enter with the focus on `w`.
    std::vector<std::string> Intro(QWidget* w) {
        pulsados.clear();
        w->setFocus(Qt::TabFocusReason);
        pruebas::Procesar();
        pruebas::Tecla(w, Qt::Key_Return);
        pruebas::Procesar();
        return pulsados;
    }
};

TEST(BotonesDialogo, IntroEnUnaCajaPulsaElBotonAceptarONada) {
    using V = std::vector<std::string>;
    for (const bool conAceptar : {true, false}) {
        SCOPED_TRACE(conAceptar ? "with accept" : "without");
        Dialogo d(conAceptar);
        const V desdeLaCaja = conAceptar ? V{"aceptar"} : V{};
        EXPECT_EQ(d.Intro(d.caja), desdeLaCaja);
        // Each button had the focus and answered Enter itself; the box still presses the same.
        for (const auto& [nombre, boton] : d.botones) {
            EXPECT_EQ(d.Intro(boton), V{nombre});
            EXPECT_EQ(d.Intro(d.caja), desdeLaCaja) << "after " << nombre;
            EXPECT_EQ(boton->isDefault(), conAceptar && nombre == "aceptar");
        }
    }
}

} // namespace
