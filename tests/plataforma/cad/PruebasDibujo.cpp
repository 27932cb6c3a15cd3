// Records, handles, blocks with attributes, the walk and the fields of the headless drawing.
#include "ComunCad.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <set>

using namespace plataforma::cad;
using namespace pruebas_cad;

namespace {

// Walks the whole drawing and gives "SECTION ID DESCR" of every record.
std::vector<std::string> Recorrido(Dibujo& d) {
    std::vector<std::string> r;
    for (d.First(); !d.Eof(); d.Skip(1))
        r.push_back(d.GetField("SECTION") + " " + d.GetField("ID") + " " + d.GetField("DESCR"));
    return r;
}

class DibujoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.Ruta("EJ100"), 20);
        PrepararBloques(d);
    }
    Carpeta carpeta;
    Dibujo d;
};

TEST_F(DibujoPrueba, HandlesSonHexadecimalesEnMayusculasSinCerosYNuncaSeRepiten) {
    std::set<std::string> vistos;
    const std::regex canonico("[1-9A-F][0-9A-F]*");
    for (int i = 0; i < 40; ++i) {
        d.AddLine("", i, 0, i, 10);
        const std::string h = d.GetHandle();
        EXPECT_TRUE(std::regex_match(h, canonico)) << h;
        EXPECT_TRUE(vistos.insert(h).second) << h;
    }
    // Delete the newest ones and purge: new entities still get fresh handles, also after reopen.
    for (const std::string& h : vistos) d.DeleteEntity("E", h);
    d.Purge();
    d.AddLine("", 0, 0, 1, 1);
    EXPECT_FALSE(vistos.count(d.GetHandle()));
    vistos.insert(d.GetHandle());
    d.DeleteEntity("E", d.GetHandle());
    d.Purge();
    d.Guardar();
    Dibujo otro;
    otro.OpenDrawing(carpeta.Ruta("EJ100"));
    otro.AddCircle("", 5, 5, 1);
    EXPECT_FALSE(vistos.count(otro.GetHandle())) << otro.GetHandle();
    EXPECT_TRUE(std::regex_match(otro.GetHandle(), canonico));
}

TEST_F(DibujoPrueba, UnHandleDadoUneRegistrosAUnaEntidadYNoSeVuelveAEntregar) {
    const std::string cable = Cable(d, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(cable, d.GetHandle());
    d.AddLine("7fff", 0, 0, 1, 1); // a caller's handle, any case
    EXPECT_EQ("7FFF", d.GetHandle());
    d.AddLine("", 0, 0, 1, 1);
    EXPECT_EQ("8000", d.GetHandle());
    // Every record of the cable carries its handle; Seek finds its head circle.
    ASSERT_TRUE(d.Seek("E" + cable));
    EXPECT_EQ("CIRCLE", d.GetField("DESCR"));
    EXPECT_EQ("0", d.GetField("VX1"));
    int registros = 0;
    for (d.First(); !d.Eof(); d.Skip(1)) registros += d.GetField("ID") == cable;
    EXPECT_EQ(5, registros);
}

TEST_F(DibujoPrueba, InsercionLlenaEtiquetasEnOrdenYSetAttributesConservaLosVacios) {
    const std::string h = Elemento(d, 50, 60, "R1|Amplificador");
    ASSERT_TRUE(d.Seek("E" + h));
    const std::string descr = d.GetField("DESCR");
    ASSERT_GE(descr.size(), 11u);
    EXPECT_EQ("INSERT    ", descr.substr(0, 10));
    const std::string idBloque = descr.substr(10);
    EXPECT_EQ(h, d.GetField("TEXT")); // the attribute key
    // The N record names the block.
    bool nombre = false;
    for (d.First(); !d.Eof(); d.Skip(1))
        if (d.GetField("SECTION") == "N" && d.GetField("ID") == idBloque)
            nombre = d.GetField("DESCR") == "AM";
    EXPECT_TRUE(nombre);

    auto atributos = [&] {
        std::vector<std::string> r;
        for (d.First(); !d.Eof(); d.Skip(1))
            if (d.GetField("SECTION") == "A" && d.GetField("ID") == h)
                r.push_back(d.GetField("DESCR") + "=" + d.GetField("TEXT"));
        return r;
    };
    EXPECT_EQ((std::vector<std::string>{"REF=R1", "DESCR=Amplificador", "REF2="}), atributos());
    d.SetAttributes(h, "R9||X");
    EXPECT_EQ((std::vector<std::string>{"REF=R9", "DESCR=Amplificador", "REF2=X"}), atributos());
    d.SetAttributes(h, "R7");
    EXPECT_EQ((std::vector<std::string>{"REF=R7", "DESCR=Amplificador", "REF2=X"}), atributos());
    d.SetAttributes(h, "");
    d.SetAttributes("FFFF", "nadie"); // unknown handle: nothing happens
    EXPECT_EQ((std::vector<std::string>{"REF=R7", "DESCR=Amplificador", "REF2=X"}), atributos());

    EXPECT_THROW(d.InsertBlock("", "NOEXISTE", 0, 0, 1, 1, 0, ""), plataforma::Error);
}

TEST_F(DibujoPrueba, MoverOGirarLaInsercionLlevaSusAtributos) {
    const std::string h = Elemento(d, 50, 60, "R1|D");
    ASSERT_TRUE(d.Seek("E" + h));
    d.SetField("VX1", "100.00000");
    d.SetField("VY1", "70,5");
    d.SetField("RAD", "90");
    EXPECT_EQ("90", d.GetField("RAD"));
    EXPECT_EQ("70.5", d.GetField("VY1"));
    for (d.First(); !d.Eof(); d.Skip(1))
        if (d.GetField("SECTION") == "A" && d.GetField("DESCR") == "REF") {
            // (-4, 2) turned by 90 degrees is (-2, -4).
            EXPECT_EQ("98", d.GetField("VX1"));
            EXPECT_EQ("66.5", d.GetField("VY1"));
        }
    ASSERT_TRUE(d.Seek("E" + h));
    EXPECT_THROW(d.SetField("VX1", "12abc"), plataforma::ErrorConversion);
    EXPECT_THROW(d.SetField("VX1", "nan"), plataforma::ErrorConversion);
    EXPECT_THROW(d.SetField("COLOR", "1"), plataforma::ErrorConversion);
    // Nothing that is not a finite number reaches the drawing (the files could not hold it).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(d.AddLine("", 0, nan, 1, 1), plataforma::ErrorConversion);
    EXPECT_THROW(d.InsertBlock("", "AM", 1, 1, 1, 1, std::numeric_limits<double>::infinity(), ""),
                 plataforma::ErrorConversion);
    EXPECT_EQ("100", d.GetField("VX1"));
}

TEST_F(DibujoPrueba, SeekDaLaInsercionAunqueSuContornoSeHayaRedibujado) {
    const std::string h = Elemento(d, 20, 20);
    // Redraw the outline: delete the polygon and vertices, purge, draw it again at the end.
    for (d.First(); !d.Eof(); d.Skip(1)) {
        const std::string descr = d.GetField("DESCR").substr(0, 8);
        if (d.GetField("ID") == h && (descr.starts_with("POLYGON") || descr.starts_with("VERTEX")))
            d.DeleteRecord();
    }
    d.Purge();
    d.BeginPolygon(h, 7);
    d.AddVertex(17, 17);
    d.AddVertex(23, 23);
    ASSERT_TRUE(d.Seek("e" + h));
    EXPECT_EQ("INSERT", d.GetField("DESCR").substr(0, 6));
    EXPECT_FALSE(d.Seek("E" + std::string("ABCDE")));
    EXPECT_FALSE(d.Found());
}

TEST_F(DibujoPrueba, BorrarEnUnRecorridoVisitaCadaRegistroUnaVezYLaPosicionSobreviveAlPurge) {
    for (int i = 0; i < 6; ++i) {
        d.AddLine("", i, 0, i, 10);
        if (i % 2 == 0) d.SetField("DESCR", "LINE GRID");
    }
    d.AddText("", 5, 5, "CM", 2, 0, 0, "Etiqueta");
    const Posicion texto = d.GetPosition();
    d.AddLine("", 0, 0, 9, 9);
    const std::size_t antes = Recorrido(d).size();

    // A saved position on a record that gets deleted lands on the next live one after Purge.
    d.First();
    while (!d.Eof() && d.GetField("DESCR") != "LINE GRID") d.Skip(1);
    const Posicion guardada = d.GetPosition();
    int visitados = 0, borrados = 0;
    for (d.First(); !d.Eof(); d.Skip(1)) {
        ++visitados;
        if (plataforma::Recortar(d.GetField("DESCR")) == "LINE GRID") {
            d.DeleteRecord();
            ++borrados;
        }
    }
    EXPECT_EQ(static_cast<int>(antes), visitados);
    EXPECT_EQ(3, borrados);
    d.SetPosition(guardada);
    d.Purge();
    ASSERT_FALSE(d.Eof());
    EXPECT_EQ("LINE", d.GetField("DESCR")); // the line after the deleted one
    EXPECT_GT(d.GetPosition(), guardada);
    EXPECT_EQ(antes - 3, Recorrido(d).size());
    // Positions of records that stayed are unchanged by the purge.
    d.SetPosition(texto);
    EXPECT_EQ("Etiqueta", d.GetField("TEXT"));
    // Skip backwards and past the end.
    d.Skip(-1);
    EXPECT_EQ("LINE", d.GetField("DESCR"));
    d.Skip(1000);
    EXPECT_TRUE(d.Eof());
    EXPECT_EQ("", d.GetField("DESCR"));
}

TEST_F(DibujoPrueba, DeleteEntityQuitaElGrupoEnteroYEsSilenciosoSiNoExiste) {
    const std::string h = Elemento(d, 40, 40, "A|B|C");
    const std::string otro = Elemento(d, 80, 40, "X|Y");
    const std::size_t antes = Recorrido(d).size();
    d.DeleteEntity("E", "ffff");
    d.DeleteEntity("E", h);
    EXPECT_FALSE(d.Seek("E" + h));
    d.SetAperture(10);
    EXPECT_FALSE(d.FindAt(40, 40, 0));
    d.Purge();
    // Insert, outline, 5 vertices and 3 attributes went; the other element stays whole.
    EXPECT_EQ(antes - 10, Recorrido(d).size());
    EXPECT_TRUE(d.Seek("E" + otro));
    EXPECT_TRUE(d.FindAt(80, 40, 0));
}

TEST_F(DibujoPrueba, CapasPoligonoYColoresDeEntidad) {
    const std::string h = Elemento(d, 30, 30, "R|D");
    d.TransformPolygon(h, 1, 30, 31);
    for (d.First(); !d.Eof(); d.Skip(1)) {
        if (d.GetField("ID") == h && d.GetField("DESCR") == "POLYGON") {
            EXPECT_EQ("31", d.GetField("VY1"));
        }
    }
    // Colour 0 items take the insert's colour; once coloured, the whole symbol shows it.
    d.SetPaletteColor(12, 0, 0, 255);
    d.SetPaletteColor(1, 0, 0, 0);
    auto colores = [&] {
        std::set<std::array<int, 3>> r;
        for (const Primitiva& p : d.Primitivas())
            if (p.id == h && p.clase == Primitiva::Clase::Linea)
                r.insert({p.color.r, p.color.g, p.color.b});
        return r;
    };
    EXPECT_EQ((std::set<std::array<int, 3>>{{0, 0, 0}}), colores());
    d.SetEntityColor(h, 12);
    EXPECT_EQ((std::set<std::array<int, 3>>{{0, 0, 255}}), colores());
    int atributosAzules = 0;
    for (const Primitiva& p : d.Primitivas())
        if (p.id == h && p.clase == Primitiva::Clase::Texto)
            atributosAzules += p.color == ColorRGB{0, 0, 255};
    EXPECT_EQ(2, atributosAzules); // empty REF2 is not drawn
    // Highlight is transient and cleared at once.
    d.Resaltar(h, 5);
    d.SetPaletteColor(5, 128, 128, 128);
    EXPECT_TRUE(std::ranges::all_of(d.Primitivas(),
                                    [&](const Primitiva& p) { return p.id != h || p.resaltada; }));
    d.ClearHighlight();
    EXPECT_TRUE(
        std::ranges::none_of(d.Primitivas(), [](const Primitiva& p) { return p.resaltada; }));
    // A layer that is off is not drawn.
    d.LayerOff("OBJECTS");
    EXPECT_TRUE(
        std::ranges::none_of(d.Primitivas(), [&](const Primitiva& p) { return p.id == h; }));
}

TEST_F(DibujoPrueba, SinVistaLaEntradaDePuntosSeAnulaYConVistaDevuelveElPunto) {
    double x = 1, y = 2;
    EXPECT_EQ(27, d.GetPoint("", x, y));
    EXPECT_EQ(27, d.LastKey());
    EntradaFija entrada;
    d.PonerEntrada(&entrada);
    EXPECT_EQ(13, d.GetPointFrom("", x, y, 0, 0, 2));
    EXPECT_EQ(13, d.LastKey());
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    // Every change a view shows moves the change counter.
    const auto cambios = d.Cambios();
    d.SetPaletteColor(3, 1, 2, 3);
    EXPECT_GT(d.Cambios(), cambios);
    const auto tras = d.Cambios();
    d.AddLine("", 0, 0, 1, 1);
    EXPECT_GT(d.Cambios(), tras);
    int regeneraciones = 0;
    d.Eventos().OnRegen = [&] { ++regeneraciones; };
    d.Regen();
    EXPECT_EQ(1, regeneraciones);
    d.PonerEntrada(nullptr);
}

TEST_F(DibujoPrueba, FondoCalibradoYDibujoIlegibleComoFondoEnBlanco) {
    d.NewBackground(1050, 1485);
    d.CalibrateBackground(0, 1484, 1049, 0, 0, 0, 210, 297);
    const Caja c = d.RectanguloFondo();
    EXPECT_NEAR(0, c.x0, 1e-9);
    EXPECT_NEAR(0, c.y0, 1e-9);
    EXPECT_NEAR(210, c.x1, 1e-9);
    EXPECT_NEAR(297, c.y1, 1e-9);
    // A real picture loads; a missing or damaged one leaves a blank raster.
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const std::string bmp = carpeta.Ruta("folio.bmp");
    ASSERT_TRUE(imagen.save(QString::fromStdString(bmp), "BMP"));
    EXPECT_TRUE(d.LoadBackground(bmp));
    EXPECT_EQ(QSize(40, 30), d.Fondo().size());
    {
        std::ofstream roto(carpeta.Ruta("roto.bmp"), std::ios::binary);
        roto << "BM esto no es un mapa de bits";
    }
    EXPECT_FALSE(d.LoadBackground(carpeta.Ruta("roto.bmp")));
    EXPECT_FALSE(d.LoadBackground(carpeta.Ruta("no-existe.bmp")));
    EXPECT_FALSE(d.Fondo().isNull());
    EXPECT_EQ(qRgb(255, 255, 255), d.Fondo().pixel(5, 5));
    // Background and palette are the control's: they outlive the drawing.
    d.SetPaletteColor(99, 1, 2, 3);
    d.ResetDrawing();
    EXPECT_EQ(QSize(40, 30), d.Fondo().size());
    EXPECT_EQ((ColorRGB{1, 2, 3}), d.ColorPaleta(99));
}

TEST(TextoDibujo, AnclaDeLasJustificaciones) {
    EXPECT_EQ((std::array<double, 2>{0.5, 0.5}), AnclaTexto("CM"));
    EXPECT_EQ((std::array<double, 2>{0.5, 1.0}), AnclaTexto("TM"));
    EXPECT_EQ((std::array<double, 2>{0.5, 1.0}), AnclaTexto("CT"));
    EXPECT_EQ((std::array<double, 2>{1.0, 0.0}), AnclaTexto("BR"));
    EXPECT_EQ((std::array<double, 2>{0.0, 0.0}), AnclaTexto(""));
}

} // namespace

// Primitives are handed one at a time through one reused object: nothing of a text may stay on
// the line or polygon that follows it, and a polygon keeps its vertices in the order given,
// even with other records between them.
TEST_F(DibujoPrueba, PrimitivasRecorridasUnaAUnaSinRestosDeLaAnterior) {
    Elemento(d, 30, 30, "R1|D1");
    d.AddText("", 10, 10, "CM", 2.5, 1, 0, "rotulo");
    d.BeginPolygon("", 7);
    const std::string poligono = d.GetHandle();
    d.AddVertex(1, 1);
    d.AddVertex(5, 1);
    d.AddLine("", 0, 0, 9, 9);
    d.AddVertex(5, 5);
    d.AddCircle("", 50, 50, 3);

    std::vector<Primitiva> vistas;
    d.RecorrerPrimitivas([&](const Primitiva& p) { vistas.push_back(p); });
    const std::vector<Primitiva> lista = d.Primitivas();
    ASSERT_EQ(lista.size(), vistas.size());
    int textos = 0, poligonos = 0;
    for (std::size_t k = 0; k < lista.size(); ++k) {
        const Primitiva& p = vistas[k];
        EXPECT_EQ(lista[k].clase, p.clase);
        EXPECT_EQ(lista[k].puntos, p.puntos);
        EXPECT_EQ(lista[k].texto, p.texto);
        EXPECT_EQ(lista[k].posicion, p.posicion);
        if (p.clase == Primitiva::Clase::Texto) {
            ++textos;
            EXPECT_FALSE(p.texto.empty());
            EXPECT_EQ("Arial", p.fuente);
            continue;
        }
        EXPECT_TRUE(p.texto.empty() && p.fuente.empty() && p.justificacion.empty());
        EXPECT_EQ(0, p.alto);
        EXPECT_EQ(0, p.giro);
        if (p.clase == Primitiva::Clase::Linea) {
            EXPECT_EQ(2u, p.puntos.size());
        }
        if (p.clase == Primitiva::Clase::Circulo) {
            EXPECT_EQ(1u, p.puntos.size());
        }
        if (p.clase == Primitiva::Clase::Poligono && p.id == poligono) {
            ++poligonos;
            const std::vector<std::array<double, 2>> esperados{{1, 1}, {5, 1}, {5, 5}};
            EXPECT_EQ(esperados, p.puntos);
        }
    }
    EXPECT_EQ(3, textos); // the symbol's two filled attributes and the text
    EXPECT_EQ(1, poligonos);
}

// Records are found by position before and after a purge takes some out of the middle.
TEST_F(DibujoPrueba, RegistroPorPosicionAntesYDespuesDeUnPurge) {
    std::vector<std::string> lineas;
    std::vector<Posicion> posiciones;
    for (int i = 0; i < 8; ++i) {
        d.AddLine("", i, 0, i, 10);
        lineas.push_back(d.GetHandle());
        posiciones.push_back(d.GetPosition());
    }
    for (std::size_t k = 0; k < posiciones.size(); ++k) {
        ASSERT_NE(nullptr, d.RegistroEn(posiciones[k]));
        EXPECT_EQ(lineas[k], d.RegistroEn(posiciones[k])->id);
    }
    d.DeleteEntity("E", lineas[1]);
    d.DeleteEntity("E", lineas[4]);
    d.Purge();
    for (std::size_t k = 0; k < posiciones.size(); ++k) {
        const Registro* r = d.RegistroEn(posiciones[k]);
        if (k == 1 || k == 4) {
            EXPECT_EQ(nullptr, r) << k;
            EXPECT_FALSE(d.Seek("E" + lineas[k]));
        } else {
            ASSERT_NE(nullptr, r) << k;
            EXPECT_EQ(lineas[k], r->id);
            EXPECT_EQ(posiciones[k], r->posicion);
            EXPECT_TRUE(d.Seek("E" + lineas[k]));
            EXPECT_EQ(posiciones[k], d.GetPosition());
        }
    }
    EXPECT_EQ(nullptr, d.RegistroEn(0));
    EXPECT_EQ(nullptr, d.RegistroEn(posiciones.back() + 1));
}

// What a view may redraw alone: the records owning the changed pictures (an insert for its
// attributes, a polygon for its vertices), or nothing at all when the change reaches the whole
// picture.
TEST_F(DibujoPrueba, CambiosDesdeDaLosDuenosDeLoQueCambioONadaSiCambioTodo) {
    d.InsertBlock("", "AM", 50, 50, 1, 1, 0, "R1|A|X");
    const std::string simbolo = d.GetHandle();
    d.BeginPolygon(simbolo, 7);
    d.AddVertex(45, 45);
    d.AddVertex(55, 55);
    d.AddLine("", 10, 10, 20, 20);
    const std::string linea = d.GetHandle();
    d.AddLine("", 30, 10, 40, 20);
    const std::string otra = d.GetHandle();
    const std::vector<Posicion> posSimbolo = d.PosicionesEntidad(simbolo);
    const Posicion insercion = posSimbolo.front();
    const Posicion poligono = posSimbolo[4]; // insert, three attributes, polygon, vertices
    const Posicion posLinea = d.PosicionesEntidad(linea).front();
    ASSERT_EQ(d.RegistroEn(poligono)->tipo, TipoRegistro::Poligono);

    struct Caso {
        const char* nombre;
        std::function<void()> cambiar;
        bool local;
        std::vector<Posicion> duenos;
    };
    const std::vector<Caso> casos = {
        {"nada", [] {}, true, {}},
        {"atributos", [&] { d.SetAttributes(simbolo, "R2"); }, true, {insercion}},
        {"color de la entidad", [&] { d.SetEntityColor(simbolo, 8); }, true, {insercion, poligono}},
        {"resaltado y su fin",
         [&] {
             d.Resaltar(linea);
             d.ClearHighlight();
         },
         true,
         {posLinea}},
        {"vertice nuevo",
         [&] {
             d.BeginPolygon(simbolo, 7);
             d.AddVertex(1, 1);
         },
         true,
         {}}, // a second polygon: checked below by its own position
        {"borrar y purgar",
         [&] {
             d.DeleteEntity("E", otra);
             d.Purge();
         },
         true,
         {posLinea + 1}},
        {"capa apagada", [&] { d.LayerOff("OBJECTS"); }, false, {}},
        {"paleta", [&] { d.SetPaletteColor(8, 1, 2, 3); }, false, {}},
        {"otro ID",
         [&] {
             d.Seek("E" + linea);
             d.SetField("ID", "7777");
         },
         false,
         {}},
    };
    std::vector<Posicion> duenos;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::uint64_t desde = d.Cambios();
        caso.cambiar();
        ASSERT_EQ(d.CambiosDesde(desde, duenos), caso.local);
        if (std::string(caso.nombre) == "vertice nuevo") {
            ASSERT_EQ(duenos.size(), 1u);
            EXPECT_EQ(d.RegistroEn(duenos[0])->tipo, TipoRegistro::Poligono);
            EXPECT_GT(duenos[0], posLinea);
        } else if (caso.local) {
            EXPECT_EQ(duenos, caso.duenos);
        }
        // A count older than a change that reached everything can tell nothing any more.
        if (!caso.local) {
            EXPECT_FALSE(d.CambiosDesde(0, duenos));
        }
    }
}

// The notes of what changed are bounded: a count from long ago can no longer be answered, a
// recent one still can.
TEST_F(DibujoPrueba, CambiosDesdeUnaCuentaMuyAntiguaYaNoSeSabe) {
    d.AddLine("", 10, 10, 20, 20);
    const std::string linea = d.GetHandle();
    const std::uint64_t antigua = d.Cambios();
    std::uint64_t reciente = 0;
    std::vector<Posicion> duenos;
    for (int i = 0; i < 70000; ++i) {
        if (i == 69990) reciente = d.Cambios();
        d.SetEntityColor(linea, 1 + i % 5);
    }
    EXPECT_FALSE(d.CambiosDesde(antigua, duenos));
    ASSERT_TRUE(d.CambiosDesde(reciente, duenos));
    EXPECT_EQ(duenos, d.PosicionesEntidad(linea));
}
