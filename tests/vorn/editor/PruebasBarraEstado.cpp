/*
 * BarraEstado gives a window a message line and a row of status panels. Each table case fills
 * every panel with "antes" and the message line with "mensaje", then makes one display call. It
 * then expects only the listed panels to change and the message to stay. Going by the cases, panel
 * 0 shows the page type, 1 the page, 2 the zoom, 3 and 4 the coordinates, and 5 the hint.
 */
#include "vorn/editor/BarraEstado.h"

#include <QHBoxLayout>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace vorn;

namespace {

// What one display of the status line writes: panel number -> text. Every other panel keeps
// what it showed.
struct CasoPanel {
    // Used as the gtest name, so it must be letters, digits or underscores.
    const char* nombre;
    std::function<void(BarraEstado&)> mostrar;
    std::map<int, QString> paneles;
};

class BarraEstadoTabla : public ::testing::TestWithParam<CasoPanel> {};

} // namespace

TEST_P(BarraEstadoTabla, CadaDatoVaASuPanelYNoTocaLosDemas) {
    const CasoPanel& c = GetParam();
    QWidget ventana;
    auto* barra = new QStatusBar(&ventana);
    BarraEstado b;
    // The layout is freed at the end of the test; the status bar belongs to the window.
    const std::unique_ptr<QHBoxLayout> fila(b.CrearLineaMensaje(&ventana));
    b.CrearPaneles(barra);
    for (int i = 0; i < BarraEstado::kPaneles; ++i) {
        b.PonerPanel(i, QStringLiteral("antes"));
    }
    b.PonerMensaje(QStringLiteral("mensaje"));

    c.mostrar(b);

    for (int i = 0; i < BarraEstado::kPaneles; ++i) {
        const auto it = c.paneles.find(i);
        // A panel missing from the case's map must still read "antes".
        EXPECT_EQ(b.Panel(i), it != c.paneles.end() ? it->second : QStringLiteral("antes"))
            << "panel " << i;
    }
    EXPECT_EQ(b.Mensaje(), "mensaje");
}

// Coordinates are rounded to whole units and padded to four digits, e.g. 12.4 becomes "X= 0012".
// Wider values are not cut: -12345 shows as "X= -12345". Zoom 99.5 shows "100 %" and 50.5 shows
// "50 %".
INSTANTIATE_TEST_SUITE_P(
    Casos, BarraEstadoTabla,
    ::testing::Values(
        CasoPanel{"TipoDePagina", [](BarraEstado& b) { b.MostrarTipo("SCATV"); }, {{0, "SCATV"}}},
        CasoPanel{"SinTipo", [](BarraEstado& b) { b.MostrarTipo({}); }, {{0, ""}}},
        CasoPanel{"Pagina", [](BarraEstado& b) { b.MostrarPagina(2, 3); }, {{1, "Pág. 2 de 3"}}},
        CasoPanel{"PaginaGenerada",
                  [](BarraEstado& b) { b.MostrarPaginaGenerada(1296); },
                  {{1, "Generando Pg. 1296"}}},
        // Rounded half to even, as every rounding of the program.
        CasoPanel{"ZoomRedondeado", [](BarraEstado& b) { b.MostrarZoom(99.5); }, {{2, "100 %"}}},
        CasoPanel{"ZoomMitadAPar", [](BarraEstado& b) { b.MostrarZoom(50.5); }, {{2, "50 %"}}},
        CasoPanel{"ZoomGrande", [](BarraEstado& b) { b.MostrarZoom(6400); }, {{2, "6400 %"}}},
        CasoPanel{"CoordenadasConCeros",
                  [](BarraEstado& b) { b.MostrarCoordenadas(12.4, 297); },
                  {{3, "X= 0012"}, {4, "Y= 0297"}}},
        // The sign goes before the four digits; a value under half a unit shows no sign.
        CasoPanel{"CoordenadasNegativas",
                  [](BarraEstado& b) { b.MostrarCoordenadas(-3, -0.4); },
                  {{3, "X= -0003"}, {4, "Y= 0000"}}},
        CasoPanel{"CoordenadasDeCincoCifras",
                  [](BarraEstado& b) { b.MostrarCoordenadas(-12345, 10000); },
                  {{3, "X= -12345"}, {4, "Y= 10000"}}},
        CasoPanel{"Pista",
                  [](BarraEstado& b) { b.MostrarPista("Crear un nuevo esquema"); },
                  {{5, "Crear un nuevo esquema"}}}),
    [](const ::testing::TestParamInfo<CasoPanel>& caso) { return std::string(caso.param.nombre); });
