#pragma once
// The setting of a form test: the core test's setting (a temporary registry file, a data folder
// with a small catalogue and the quote tables) and scripted user-interface services.

#include "comun/Hijo.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "presupuestos/comun/EntornoNucleo.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace presupuestos::prueba {

using pruebas::Hijo;

class EntornoFormas : public EntornoNucleo {
protected:
    void SetUp() override {
        EntornoNucleo::SetUp();
        auto guion = std::make_unique<plataforma::ui::ServiciosUIGuion>();
        ui = guion.get();
        mAnteriores = plataforma::ui::instalar(std::move(guion));
    }
    void TearDown() override {
        plataforma::ui::instalar(std::move(mAnteriores));
        EntornoNucleo::TearDown();
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& m : ui->mensajes()) r.push_back(m.texto.toStdString());
        return r;
    }

    plataforma::ui::ServiciosUIGuion* ui = nullptr;
    std::unique_ptr<plataforma::ui::ServiciosUI> mAnteriores;
};

} // namespace presupuestos::prueba
