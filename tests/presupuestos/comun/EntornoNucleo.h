#pragma once
// The setting of a test of the quotes program's core: a temporary registry file (VORN_REGISTRO), a
// data folder with a small catalogue and the quote tables, and an interlocutor that records what
// the core says and answers its questions from a script. No user-interface service is installed.

#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/CatalogoDePrueba.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace presupuestos::prueba {

// What the core told and asked, in order, and the answers the test gives.
class VozDePrueba {
public:
    // The interlocutor to give a core object; it records here.
    Interlocutor Dar() {
        Interlocutor voz;
        voz.avisar = [this](const Aviso& aviso) { mDichos.push_back(aviso); };
        voz.preguntar = [this](const Aviso& pregunta) {
            mDichos.push_back(pregunta);
            // A question the test gave no answer for stops the test, as an unexpected box does.
            if (mRespuestas.empty())
                throw std::logic_error("Pregunta sin respuesta: " + pregunta.texto);
            const bool si = mRespuestas.front();
            mRespuestas.pop_front();
            return si;
        };
        return voz;
    }
    // The next question's answer: true "Sí", false "No".
    void responder(bool si) { mRespuestas.push_back(si); }
    void olvidar() { mDichos.clear(); }
    // The notices and questions, in order.
    const std::vector<Aviso>& mensajes() const { return mDichos; }

private:
    std::vector<Aviso> mDichos;
    std::deque<bool> mRespuestas;
};

class EntornoNucleo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mRegistro.isValid());
        mFicheroRegistro = std::filesystem::path(mRegistro.path().toStdString()) / "registro.reg";
        qputenv("VORN_REGISTRO", QByteArray::fromStdString(mFicheroRegistro.string()));
        CrearTablasPresupuestos(*mDatos.bd);
    }
    void TearDown() override { qunsetenv("VORN_REGISTRO"); }

    plataforma::datos::Conexion& Bd() { return *mDatos.bd; }

    // The settings the windows need to open: 16 % tax and 166.386 pesetas to the euro.
    static TConfig ConfigDePrueba() {
        TConfig c;
        c.iva = 16;
        c.euro = 166.386;
        return c;
    }
    void GrabarConfigDePrueba(const TConfig& c = ConfigDePrueba()) { GrabarConfigPresupuestos(c); }

    // A customer with its code and name, the other fields empty.
    void Cliente(int codigo, const std::string& nombre) {
        plataforma::datos::Consulta(Bd(), "INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") "
                                          "VALUES (:c, :n)")
            .param("c", codigo)
            .param("n", nombre)
            .ejecutar();
    }

    // The texts of what the core said, in order.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const Aviso& a : voz.mensajes()) r.push_back(a.texto);
        return r;
    }

    QTemporaryDir mRegistro;
    std::filesystem::path mFicheroRegistro;
    CarpetaConCatalogo mDatos;
    VozDePrueba voz;
};

} // namespace presupuestos::prueba
