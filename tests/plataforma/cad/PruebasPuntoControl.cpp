// Checkpoints: whatever an operation did to the drawing and its files is undone whole.
#include "ComunCad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace plataforma::cad;
using namespace pruebas_cad;

namespace {

// Everything the drawing holds at drawing level, as text, so two states compare whole.
std::string Huella(const Dibujo& d) {
    // The file name comes first, so a checkpoint undo that leaves another drawing current shows up
    // even when the records themselves match.
    std::ostringstream s;
    s << d.Fichero() << '\n';
    // Each record adds its position, deletion flag and parent, so a record put back at another
    // slot, or left marked deleted, changes the text.
    for (const Registro& r : d.Registros())
        s << r.posicion << ' ' << static_cast<int>(r.tipo) << ' ' << r.id << ' ' << r.descr << ' '
          << r.texto << ' ' << r.vx1 << ' ' << r.vy1 << ' ' << r.vx2 << ' ' << r.vy2 << ' ' << r.rad
          << ' ' << r.capa << ' ' << r.color << ' ' << r.colorFijado << ' ' << r.borrado << ' '
          << r.padre << '\n';
    for (const Capa& c : d.Capas())
        s << "capa " << c.nombre << ' ' << c.color << ' ' << c.visible << '\n';
    for (const EstiloTexto& e : d.EstilosTexto()) s << "estilo " << e.nombre << '\n';
    // Blocks enter only by name, element and attribute counts and the x extent of their box, not
    // element by element.
    for (const Bloque& b : d.Bloques())
        s << "bloque " << b.nombre << ' ' << b.elementos.size() << ' ' << b.atributos.size() << ' '
          << b.caja.x0 << ' ' << b.caja.x1 << '\n';
    return s.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Ficheros(const std::filesystem::path& carpeta) {
    std::map<std::string, std::string> f;
    // Every entry of the folder is read, so a file left by an undone operation, such as EJ102 from
    // OtroDibujo, makes the two maps differ.
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
        std::ifstream in(e.path(), std::ios::binary);
        // Keying by file name in an ordered map makes the comparison independent of the order the
        // directory iterator yields entries.
        f[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return f;
}

class PuntoControlPrueba : public ::testing::Test {
protected:
    // EJ101 is saved with an element and a cable and then given one unsaved line, so an undo must
    // restore both the unsaved record in memory and the saved bytes on disk.
    void SetUp() override {
        // Option 1 lets CreateDrawing replace an existing pair; without it creating over one
        // throws ErrorFichero, as the file tests show.
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.Ruta("EJ101"), 20);
        PrepararBloques(d);
        amp = Elemento(d, 40, 40, "REF1|Uno|R2");
        cable = Cable(d, {{10, 10}, {30, 10}, {30, 30}});
        d.Guardar();
        d.AddLine("", 0, 0, 5, 5); // a change not yet saved when the checkpoint is taken
        huella = Huella(d);
        ficheros = Ficheros(Ruta());
    }
    // An empty name is used as the folder itself, which Ficheros lists and each Cambio receives
    // for creating or reopening drawings.
    std::filesystem::path Ruta() const { return carpeta.Ruta(""); }

    pruebas_cad::Carpeta carpeta;
    Dibujo d;
    std::string amp, cable, huella;
    std::map<std::string, std::string> ficheros;
};

// Each case gets the drawing, the element and cable handles and the folder path, so it can act on
// those entities or work with a second drawing beside EJ101; nombre names the generated test.
struct Cambio {
    const char* nombre;
    std::function<void(Dibujo&, const std::string& amp, const std::string& cable,
                       const std::string& carpeta)>
        hacer;
};

class CambioDeshecho : public PuntoControlPrueba, public ::testing::WithParamInterface<Cambio> {};

TEST_P(CambioDeshecho, DejaDibujoYFicherosComoEstaban) {
    // A zero open count afterwards shows that VolverAlPuntoControl also closes the checkpoint it
    // undoes.
    d.AbrirPuntoControl();
    GetParam().hacer(d, amp, cable, Ruta().string());
    d.VolverAlPuntoControl();
    EXPECT_EQ(Huella(d), huella);
    EXPECT_EQ(Ficheros(Ruta()), ficheros); // no hidden link left either
    EXPECT_EQ(d.PuntosControlAbiertos(), 0u);
    // The indexes follow the records put back.
    EXPECT_TRUE(d.Seek("E" + amp));
    // The point (30, 20) lies on the cable's segment from (30, 10) to (30, 30), so a hit there
    // makes the cable current, which GetHandle then shows.
    EXPECT_TRUE(d.FindAt(30, 20, 0));
    EXPECT_EQ(d.GetHandle(), cable);
}

// The name generator turns each case's nombre into the test name, so a failure points at the
// change that was not undone.
INSTANTIATE_TEST_SUITE_P(
    Dibujo, CambioDeshecho,
    ::testing::Values(Cambio{"Anadir",
                             [](Dibujo& d, auto&, auto&, auto&) {
                                 Elemento(d, 100, 100, "X");
                                 Cable(d, {{0, 0}, {100, 0}});
                             }},
                      Cambio{"Campos",
                             [](Dibujo& d, auto& amp, auto&, auto&) {
                                 d.Seek("E" + amp);
                                 d.SetField("VX1", "77");
                                 d.SetField("ID", "FFF");
                             }},
                      Cambio{"BorrarYPurgar",
                             [](Dibujo& d, auto& amp, auto& cable, auto&) {
                                 // With Purge after the deletions, undo has to bring back records
                                 // that were purged, not only clear a deletion flag.
                                 d.DeleteEntity("E", cable);
                                 d.DeleteEntity("A", amp);
                                 d.Purge();
                             }},
                      Cambio{"AtributosYColor",
                             [](Dibujo& d, auto& amp, auto&, auto&) {
                                 d.SetAttributes(amp, "OTRA|Dos");
                                 d.SetEntityColor(amp, 2);
                                 d.TransformPolygon(amp, 1, 8, 9);
                             }},
                      Cambio{"CapasEstilosYBloques",
                             [](Dibujo& d, auto&, auto&, auto&) {
                                 d.AddLayer("NUEVA", 3, 1);
                                 d.SetLayer("NUEVA");
                                 d.LayerOff("OBJECTS");
                                 d.AddTextStyle("OTRO", "Sans", 700, 0, 1);
                                 d.BeginBlock("AM");
                                 d.AddLine("", 0, 0, 20, 20);
                                 d.EndBlock();
                             }},
                      Cambio{"Guardado",
                             [](Dibujo& d, auto& amp, auto&, auto&) {
                                 // Two saves inside the checkpoint rewrite EJ101's files twice;
                                 // undo must restore the bytes as they were when the checkpoint
                                 // opened.
                                 d.DeleteEntity("E", amp);
                                 d.Purge();
                                 d.Guardar();
                                 d.AddCircle("", 1, 1, 1);
                                 d.Guardar();
                             }},
                      Cambio{"OtroDibujo",
                             [](Dibujo& d, auto& amp, auto&, auto& carpeta) {
                                 d.DeleteEntity("E", amp);
                                 // This leaves EJ102's files behind and EJ101 saved and reopened
                                 // with other content; undo must remove the former and restore the
                                 // latter.
                                 d.CreateDrawing(carpeta + "/EJ102", 20); // saves EJ101 first
                                 d.AddLine("", 1, 1, 2, 2);
                                 d.OpenDrawing(carpeta + "/EJ101");
                                 d.AddLine("", 3, 3, 4, 4);
                             }},
                      Cambio{"Descartado",
                             [](Dibujo& d, auto&, auto&, auto&) { d.DescartarDibujo(); }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(PuntoControlPrueba, ConfirmadoConservaLosCambiosSinDejarEnlacesOcultos) {
    d.AbrirPuntoControl();
    d.DeleteEntity("E", cable);
    d.Purge();
    d.Guardar();
    // Confirming ends the checkpoint without undoing: the purged cable stays gone and only the
    // drawing pair remains, with nothing kept aside for an undo.
    d.ConfirmarPuntoControl();
    EXPECT_FALSE(d.Seek("E" + cable));
    auto ahora = Ficheros(Ruta());
    EXPECT_EQ(ahora.size(), 2u); // EJ101.DBF and EJ101.NDX
    EXPECT_NE(ahora, ficheros);
}

TEST_F(PuntoControlPrueba, ElExteriorDeshaceLoQueElInteriorConfirmo) {
    d.AbrirPuntoControl();
    d.SetAttributes(amp, "A");
    d.AbrirPuntoControl();
    d.DeleteEntity("E", amp);
    d.Purge();
    d.Guardar();
    d.CreateDrawing(carpeta.Ruta("EJ102"), 20);
    // The inner checkpoint is confirmed, yet its deletion, save and new drawing still belong to
    // the outer one, so undoing the outer restores them too.
    d.ConfirmarPuntoControl();
    d.AddLine("", 0, 0, 1, 1);
    d.VolverAlPuntoControl();
    EXPECT_EQ(Huella(d), huella);
    EXPECT_EQ(Ficheros(Ruta()), ficheros);
}

TEST_F(PuntoControlPrueba, ElInteriorDeshechoVuelveAlEstadoDeSuComienzo) {
    d.AbrirPuntoControl();
    d.SetAttributes(amp, "A");
    d.Guardar();
    const std::string intermedia = Huella(d);
    const auto ficherosIntermedios = Ficheros(Ruta());
    d.AbrirPuntoControl();
    d.DeleteEntity("E", amp);
    d.Purge();
    d.Guardar();
    // Undoing the inner checkpoint returns only to the state saved just before it opened; the
    // second undo then reaches the outer start.
    d.VolverAlPuntoControl();
    EXPECT_EQ(Huella(d), intermedia);
    EXPECT_EQ(Ficheros(Ruta()), ficherosIntermedios);
    d.VolverAlPuntoControl();
    EXPECT_EQ(Huella(d), huella);
    EXPECT_EQ(Ficheros(Ruta()), ficheros);
}

TEST_F(PuntoControlPrueba, UnHandleDadoAntesDeDeshacerNoVuelveADarse) {
    d.AbrirPuntoControl();
    d.AddCircle("", 5, 5, 1);
    const std::string dado = d.GetHandle();
    d.VolverAlPuntoControl();
    // The handle counter is not rolled back with the records, so the circle added after undo gets
    // a fresh handle.
    d.AddCircle("", 5, 5, 1);
    EXPECT_NE(d.GetHandle(), dado);
    // The counter reaches the files too.
    d.Guardar();
    Dibujo otro;
    otro.OpenDrawing(carpeta.Ruta("EJ101"));
    // A second drawing object reading the saved pair continues from the saved counter, so its new
    // circle avoids the handle as well.
    otro.AddCircle("", 5, 5, 1);
    EXPECT_NE(otro.GetHandle(), dado);
}

} // namespace
