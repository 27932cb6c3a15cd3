/*
 * ClasesDeVentana scans the program's headers with a regular expression and keeps every class
 * derived, directly or through other scanned classes, from QDialog, QWidget or QMainWindow.
 * VentanasPrograma holds one factory lambda per class name, so a test can walk that set and call
 * Crear for each name, treating nullptr as a class without a case here. The factories keep
 * references to the environment's context and to the database, and to this object's own parameters
 * and single-instance key. All of these must therefore outlive every call to Crear.
 */
#pragma once
// Every window of the program, for the tests that check them all: the window classes read from
// the sources, and a way to make each one as it first opens.

#include "EntornoCatalogo.h"

#include "plataforma/instancia/InstanciaUnica.h"
#include "vorn/editor/TFmLogo.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TFmAsistente.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmConexOK.h"
#include "vorn/editor/dialogos/TFmConfig.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/editor/dialogos/TFmListaElementos.h"
#include "vorn/editor/dialogos/TFmNiveles.h"
#include "vorn/editor/dialogos/TFmPagina.h"
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/editor/dialogos/TFmSelItem.h"
#include "vorn/editor/dialogos/TFmSelRotacion.h"
#include "vorn/editor/dialogos/TfmAmplificador.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/editor/dialogos/TfmCPasoNorFin.h"
#include "vorn/editor/dialogos/TfmGuardarComo.h"
#include "vorn/editor/dialogos/TfmNivelMinimo.h"
#include "vorn/editor/dialogos/TfmResElemento.h"
#include "vorn/editor/dialogos/TfmSelecFondos.h"
#include "vorn/generador/ParametrosGeneracion.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace pruebas {

// The window classes of the program, read from its sources: every class derived from a Qt
// window class or from one of ours, but the abstract bases and the controls.
inline std::set<std::string> ClasesDeVentana() {
    // The sources are found next to the data folder: the parent of VORN_DATA, then src/vorn.
    const std::filesystem::path fuentes =
        std::filesystem::path(VORN_DATA).parent_path() / "src" / "vorn";
    // Group 1 is the declared class and group 2 the first public base after the colon. A forward
    // declaration has no colon and does not match, and a qualified base name is captured only up
    // to its first "::".
    const std::regex clase(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
    std::set<std::string> bases = {"QDialog", "QWidget", "QMainWindow"};
    // Maps each derived name to its base name; a class found in two headers keeps the base read
    // last.
    std::map<std::string, std::string> derivadas;
    for (const auto& f : std::filesystem::recursive_directory_iterator(fuentes)) {
        // Only headers are read, so a class declared in a .cpp is not seen.
        if (f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream texto;
        texto << in.rdbuf();
        const std::string t = texto.str();
        // Every declaration in the file is taken, not just the first one.
        for (std::sregex_iterator m(t.begin(), t.end(), clase), fin; m != fin; ++m)
            derivadas[(*m)[1]] = (*m)[2];
    }
    std::set<std::string> ventanas;
    // Passes repeat until one adds nothing. A pass only admits classes whose base is already
    // known, and the map walks names alphabetically, so a chain such as A : B with B : QDialog
    // needs a second pass to reach A.
    for (bool mas = true; mas;) {
        mas = false;
        for (const auto& [nombre, base] : derivadas)
            if (bases.count(base) && !bases.count(nombre)) {
                bases.insert(nombre);
                ventanas.insert(nombre);
                mas = true;
            }
    }
    ventanas.erase("DialogoAmplificador"); // abstract: its two dialogs stand for it
    ventanas.erase("IndicadorCircular");   // a control of TFmSelRotacion
    return ventanas;
}

// Makes each window of the program by its class name, over the installation of a
// CatalogoPrueba.
class VentanasPrograma {
public:
    // The single-instance key is built from a fixed name and the environment's folder, so each
    // environment gets its own key.
    VentanasPrograma(EntornoVorn& entorno, plataforma::datos::Conexion& bd)
        : mInstancia(
              plataforma::instancia::InstanciaUnica::claveDe("vorn-ventanas", entorno.dir())) {
        using namespace vorn;
        auto& ctx = entorno.ctx;
        // Every factory builds a new window on each call. Factories that need the database or the
        // context capture them by reference, and those that capture this read kBajo and kAlto, or
        // hand over mParametros and mInstancia.
        mFabricas = {
            {"TFmSelRotacion", [] { return std::make_unique<TFmSelRotacion>(); }},
            {"TFmSelItem", [] { return std::make_unique<TFmSelItem>(); }},
            {"TfmCPasoNorFin", [] { return std::make_unique<TfmCPasoNorFin>(1); }},
            {"TFmConexOK", [] { return std::make_unique<TFmConexOK>(); }},
            {"TfmNivelMinimo",
             [this] { return std::make_unique<TfmNivelMinimo>(kBajo, kAlto, kBajo, kAlto); }},
            {"TfmGuardarComo", [] { return std::make_unique<TfmGuardarComo>(); }},
            {"TfmSelecFondos", [] { return std::make_unique<TfmSelecFondos>(); }},
            {"TFmEtiqueta", [] { return std::make_unique<TFmEtiqueta>(); }},
            {"TFmElemento", [] { return std::make_unique<TFmElemento>(); }},
            {"TFmCable", [] { return std::make_unique<TFmCable>(); }},
            {"TFmAjusteFino", [] { return std::make_unique<TFmAjusteFino>(); }},
            {"TfmNivelesCalculados", [] { return std::make_unique<TfmNivelesCalculados>(); }},
            {"TfmResolucion", [] { return std::make_unique<TfmResolucion>(); }},
            {"TFmNiveles", [&bd] { return std::make_unique<TFmNiveles>(bd); }},
            {"TFmListaElementos", [&bd] { return std::make_unique<TFmListaElementos>(bd); }},
            {"TfmResElemento", [&bd] { return std::make_unique<TfmResElemento>(bd); }},
            {"TfmAmplificador", [] { return std::make_unique<TfmAmplificador>(); }},
            {"TfmAmplificador2", [] { return std::make_unique<TfmAmplificador2>(); }},
            {"TFmPagina", [] { return std::make_unique<TFmPagina>(); }},
            {"TFmConfig", [&ctx, &bd] { return std::make_unique<TFmConfig>(ctx, bd); }},
            {"TFmEdEsquema", [&ctx, &bd] { return std::make_unique<TFmEdEsquema>(bd, ctx); }},
            {"TFmSelEsquema", [&ctx, &bd] { return std::make_unique<TFmSelEsquema>(bd, ctx); }},
            {"TFmAsistente",
             [this, &bd] { return std::make_unique<TFmAsistente>(bd, mParametros); }},
            {"TFmPrincipal", [&ctx] { return std::make_unique<TFmPrincipal>(ctx); }},
            {"TFmLogo", [this, &ctx] { return std::make_unique<TFmLogo>(ctx, mInstancia); }},
        };
    }

    // The window of that class, or nullptr when there is no case for it here.
    std::unique_ptr<QWidget> Crear(const std::string& clase) const {
        // A name without a factory gives nullptr rather than an exception, so the caller can
        // report it as a missing case.
        const auto f = mFabricas.find(clase);
        return f == mFabricas.end() ? nullptr : f->second();
    }
    // Number of factories, 25 here, for comparing against ClasesDeVentana().
    std::size_t Casos() const { return mFabricas.size(); }

private:
    // TfmNivelMinimo receives kBajo and kAlto twice each, as its four limit arguments.
    static constexpr vorn::LimitesBanda kBajo{45, 47, 40, 47, 47, 47, 47, 47};
    static constexpr vorn::LimitesBanda kAlto{65, 68, 70, 68, 68, 68, 77, 77};
    // Default-constructed and given to each TFmAsistente the factory builds.
    vorn::ParametrosGeneracion mParametros;
    // Declared before mFabricas and built in the initialiser list; TFmLogo receives this member.
    plataforma::instancia::InstanciaUnica mInstancia;
    // Keyed by class name and filled in the constructor body.
    std::map<std::string, std::function<std::unique_ptr<QWidget>()>> mFabricas;
};

} // namespace pruebas
