#pragma once
// A temporary installation, registry file and update package for the tests of the update
// installer, with the helpers that read what an update left.

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "setup/Actualizador.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pruebas::actualizacion {

namespace fs = std::filesystem;
namespace ui = plataforma::ui;

void Escribir(const fs::path& ruta, const std::string& texto);
std::string Leer(const fs::path& ruta);

// A program of this platform carrying a mark of its own: a real executable with text after it.
std::string Programa(const std::string& marca);

void SqlFichero(const fs::path& fichero, const std::string& sql);

// Every row of a query, each value quoted, one row a line.
std::string Filas(const fs::path& fichero, const std::string& sql);

class ActualizadorTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    ui::ServiciosUIGuion& guion() { return static_cast<ui::ServiciosUIGuion&>(ui::servicios()); }
    std::string UltimoMensaje() {
        return guion().mensajes().empty() ? "" : guion().mensajes().back().texto.toStdString();
    }
    std::string Texto(plataforma::registro::Raiz raizReg, const char* clave, const char* valor) {
        plataforma::registro::Registro r(raizReg, registro);
        return r.abrirClave(clave, false) ? r.leerTexto(valor) : "<sin clave>";
    }
    // Everything of the installation, to compare before and after a refused run.
    std::string Instantanea() {
        std::string s;
        for (const auto& e : fs::recursive_directory_iterator(vornDir)) {
            s += e.path().string() + "\n";
            if (e.is_regular_file()) s += Leer(e.path()) + "\n";
        }
        return s;
    }

    // The programs and the catalogue tables, every column of every row, for comparing whole
    // installations.
    std::string Estado() {
        std::string s = Leer(vornDir / "Bin/vorn") + "\n" + Leer(vornDir / "Bin/presupuestos");
        for (const auto& d : compartido::tablas::DefinicionesCatalogo())
            s += "\n" + d.nombre + ":\n" +
                 Filas(vornDir / "Db" / (d.nombre + ".DB"),
                       "SELECT * FROM \"" + d.nombre + "\" ORDER BY rowid");
        return s;
    }
    // Names beginning with a dot in Bin and Db: what an update may leave behind.
    std::vector<std::string> Restos() {
        std::vector<std::string> r;
        for (const char* carpeta : {"Bin", "Db"})
            for (const auto& e : fs::directory_iterator(vornDir / carpeta))
                if (e.path().filename().string().front() == '.')
                    r.push_back(e.path().filename().string());
        return r;
    }

    fs::path raiz, vornDir, paquete, registro;
    setup::EntornoActualizacion entorno;
    std::unique_ptr<ui::ServiciosUI> previos;
};

} // namespace pruebas::actualizacion
