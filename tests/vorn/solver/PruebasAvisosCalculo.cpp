// The notices a solve hands back for the window to show: every kind, in the order the window
// shows them, with their texts, captions and icons. No user-interface service is installed.
#include "vorn/solver/Calculo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using plataforma::Aviso;
using plataforma::IconoAviso;

// A default report, with no lists and no flags set, gives an empty notice list.
TEST(AvisosCalculo, UnInformeSinFallosNoAvisa) {
    EXPECT_TRUE(AvisosCalculo(InformeCalculo{}).empty());
}

TEST(AvisosCalculo, CadaClaseUnaVezEnSuOrden) {
    // Every field of the report is set once, so the expected list fixes the whole order. Each
    // saturation comes as its own notice with no caption or icon, then catalogue gaps, page
    // cables, headend, outlets and the saturation summary, with incompatible cables last.
    InformeCalculo informe;
    informe.Saturaciones = {"El amplificador A1 está saturado en SCATV",
                            "El amplificador A2 está saturado en FI"};
    informe.SinCatalogo = {"D23 (DR20)", "T7 (XX01)"};
    informe.CablesPagina = "CAB y TOMA - ";
    informe.ErrorCabecera = true;
    informe.ErrorTomas = true;
    informe.Saturados = true;
    informe.CablesIncompatibles = "DER y TOMA - ";
    // List entries follow the colon, each after a \r; both cable notices share one caption, so
    // only their text and place tell them apart.
    const std::vector<Aviso> esperados = {
        {"El amplificador A1 está saturado en SCATV", "", IconoAviso::Ninguno},
        {"El amplificador A2 está saturado en FI", "", IconoAviso::Ninguno},
        {"Faltan datos del catálogo para estos elementos; la señal no se calcula detrás de ellos "
         ":\rD23 (DR20)\rT7 (XX01)",
         "ERROR", IconoAviso::Error},
        {"El cable de salida y entrada en página debe ser el mismo y no coinciden los que unen : "
         "\rCAB y TOMA - ",
         "ERROR EN CABLES", IconoAviso::Error},
        {"Niveles erróneos para la Cabecera", "ERROR EN CABECERA", IconoAviso::Error},
        {"Tomas con niveles erróneos", "ERROR EN TOMAS", IconoAviso::Error},
        {"Error de saturación en amplificadores ", "AMPLIFICADOR SATURADO", IconoAviso::Error},
        {"Tipo de cable incorrecto entre los elementos : \rDER y TOMA - ", "ERROR EN CABLES",
         IconoAviso::Error},
    };
    EXPECT_EQ(AvisosCalculo(informe), esperados);
}

TEST(AvisosCalculo, LaListaDeFaltasDeCatalogoSeCortaEnVeinte) {
    struct Caso {
        int elementos;
        bool cortada;
    };
    // Twenty entries are listed in full; twenty-one list the first twenty and end with a \r...
    // line.
    for (const Caso c : {Caso{20, false}, Caso{21, true}}) {
        InformeCalculo informe;
        std::string lista;
        for (int i = 1; i <= c.elementos; ++i) {
            informe.SinCatalogo.push_back("T" + std::to_string(i) + " (X)");
            if (i <= 20) lista += "\rT" + std::to_string(i) + " (X)";
        }
        if (c.cortada) lista += "\r...";
        const std::vector<Aviso> avisos = AvisosCalculo(informe);
        // A report with only SinCatalogo set gives exactly one notice, whatever the list length.
        ASSERT_EQ(avisos.size(), 1u) << c.elementos;
        EXPECT_EQ(avisos[0].texto, "Faltan datos del catálogo para estos elementos; la señal no "
                                   "se calcula detrás de ellos :" +
                                       lista)
            << c.elementos;
    }
}
