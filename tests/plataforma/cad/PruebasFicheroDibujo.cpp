// The page drawing's file pair: round trips, the moments changes reach the files, and damaged,
// foreign, newer and half-written pairs.
#include "ComunCad.h"

#include "plataforma/base/Error.h"
#include "plataforma/cad/FicheroDibujo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace plataforma::cad;
using namespace pruebas_cad;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Escribir(const std::string& ruta, const std::vector<std::uint8_t>& datos) {
    fs::remove(ruta); // a new file: truncating one in place makes some file systems flush it
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos.data()),
            static_cast<std::streamsize>(datos.size()));
}

// Every record as text: section, ID, DESCR, TEXT and the numeric fields.
std::vector<std::string> Volcado(Dibujo& d) {
    std::vector<std::string> r;
    for (d.First(); !d.Eof(); d.Skip(1)) {
        std::string linea;
        for (const char* campo :
             {"SECTION", "ID", "DESCR", "TEXT", "VX1", "VY1", "VX2", "VY2", "RAD"})
            linea += d.GetField(campo) + "|";
        r.push_back(linea);
    }
    return r;
}

// The error text of opening ruta, or "" when it opens.
std::string ErrorAlAbrir(Dibujo& d, const std::string& ruta) {
    try {
        d.OpenDrawing(ruta);
        return {};
    } catch (const plataforma::ErrorFichero& e) {
        return e.mensaje();
    }
}

class FicheroPrueba : public ::testing::Test {
protected:
    // A page with a line, a circle, a text, an element with attributes and outline, a cable,
    // a hidden layer and the selection window.
    void CrearPagina(const std::string& nombre) {
        Dibujo d;
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.Ruta(nombre), 20);
        PrepararBloques(d);
        d.AddLine("", 1, 2, 3, 4);
        d.SetField("DESCR", "LINE GRID");
        d.AddCircle("", 5, 6, 0.6);
        d.AddText("", 100, 200, "CM", 2.5, 0, 0, "Texto ñandú");
        elemento = Elemento(d, 50, 60, "R1|Amplificador|R2");
        d.SetEntityColor(elemento, 12);
        cable = Cable(d, {{50, 56}, {50, 40}, {80, 40}});
        d.LayerOff("CAJA");
        d.BeginPolygon("", 7);
        d.AddVertex(0, 0);
        d.AddVertex(0, 100);
        d.AddVertex(100, 100);
        ventana = d.GetHandle();
        d.DeleteEntity("E", "1"); // nothing with that handle but a block id: kept
        d.AddLine("", 9, 9, 8, 8);
        d.DeleteEntity("E", d.GetHandle()); // deleted and never purged: not written
        volcado = Volcado(d);
        volcado.erase(std::remove_if(volcado.begin(), volcado.end(),
                                     [&](const std::string& s) {
                                         return s.find("|" + ventana + "|") != std::string::npos;
                                     }),
                      volcado.end());
        ultimo = d.UltimoHandle();
        d.EndSession();
    }

    Carpeta carpeta;
    std::string elemento, cable, ventana;
    std::vector<std::string> volcado;
    std::uint32_t ultimo = 0;
};

TEST_F(FicheroPrueba, IdaYVueltaConservaRegistrosCapasBloquesYHandles) {
    CrearPagina("EJ100");
    ASSERT_TRUE(fs::exists(carpeta.Ruta("EJ100.DBF")));
    ASSERT_TRUE(fs::exists(carpeta.Ruta("EJ100.NDX")));
    EXPECT_FALSE(fs::exists(carpeta.Ruta("EJ100.DBF.tmp")));
    Dibujo d;
    d.OpenDrawing(carpeta.Ruta("EJ100"));
    EXPECT_EQ(volcado, Volcado(d));
    EXPECT_FALSE(d.Seek("E" + ventana)); // the window is never saved
    EXPECT_EQ(ultimo, d.UltimoHandle());
    ASSERT_TRUE(d.Seek("E" + elemento));
    EXPECT_EQ("INSERT", d.GetField("DESCR").substr(0, 6));
    // Layers with their state, the block with its tags, the entity colour.
    ASSERT_EQ(4u, d.Capas().size());
    EXPECT_FALSE(d.Capas()[1].visible);
    EXPECT_TRUE(d.Capas()[3].visible);
    const Bloque* am = d.BuscarBloque("AM");
    ASSERT_NE(nullptr, am);
    ASSERT_EQ(3u, am->atributos.size());
    EXPECT_EQ("REF2", am->elementos[static_cast<std::size_t>(am->atributos[2])].etiqueta);
    EXPECT_EQ(8u, am->elementos.size());
    EXPECT_NE(nullptr, d.BuscarBloque("CC"));
    d.SetAperture(10);
    EXPECT_TRUE(d.FindAt(50, 60, 0));
    d.SetAttributes(elemento, "|X");
    d.AddLine("", 0, 0, 1, 1);
    EXPECT_EQ(ultimo + 1, d.UltimoHandle());
}

TEST_F(FicheroPrueba, LosCambiosLleganALosFicherosAntesDeQueOtroLosLea) {
    CrearPagina("EJ100");
    CrearPagina("EJ101");
    Dibujo d;
    d.OpenDrawing(carpeta.Ruta("EJ100"));
    d.AddText("", 10, 10, "CM", 2, 0, 0, "nuevo");
    d.OpenDrawing(carpeta.Ruta("EJ101")); // another page: the first is saved
    {
        Dibujo lector;
        lector.OpenDrawing(carpeta.Ruta("EJ100"));
        EXPECT_EQ(volcado.size() + 1, Volcado(lector).size());
    }
    d.AddLine("", 1, 1, 2, 2);
    d.Guardar(); // explicit save, before a zip or copy
    {
        Dibujo lector;
        lector.OpenDrawing(carpeta.Ruta("EJ101"));
        EXPECT_EQ(volcado.size() + 1, Volcado(lector).size());
    }
    d.LayerOn("CAJA");
    d.EndSession(); // the end of the session saves too
    {
        Dibujo lector;
        lector.OpenDrawing(carpeta.Ruta("EJ101"));
        EXPECT_TRUE(lector.Capas()[1].visible);
    }
    // A drawing whose files are going away is dropped without writing them again.
    d.OpenDrawing(carpeta.Ruta("EJ101"));
    d.AddLine("", 1, 1, 2, 2);
    fs::remove(carpeta.Ruta("EJ101.DBF"));
    fs::remove(carpeta.Ruta("EJ101.NDX"));
    d.DescartarDibujo();
    d.EndSession();
    EXPECT_FALSE(fs::exists(carpeta.Ruta("EJ101.DBF")));
}

TEST_F(FicheroPrueba, UnBloqueRedefinidoConMenosEtiquetasSeGuardaYSeVuelveAAbrir) {
    {
        Dibujo d;
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.Ruta("RB100"), 20);
        PrepararBloques(d);
        elemento = Elemento(d, 30, 30, "A|B|C");
        d.BeginBlock("AM");
        d.AddLine("", -1, -1, 1, 1);
        d.AddAttribute("", 0, 3, "CT", 2, 0.5, 0, "", "REF");
        d.EndBlock();
        d.SetAttributes(elemento, "Z|Y|X");
        volcado = Volcado(d);
        d.EndSession();
    }
    Dibujo d;
    d.OpenDrawing(carpeta.Ruta("RB100"));
    EXPECT_EQ(volcado, Volcado(d));
    EXPECT_EQ(1u, d.BuscarBloque("AM")->atributos.size());
}

TEST_F(FicheroPrueba, CrearSinOpcion1NoPisaUnDibujoExistente) {
    CrearPagina("EJ100");
    const auto antes = Bytes(carpeta.Ruta("EJ100.DBF"));
    Dibujo d;
    EXPECT_THROW(d.CreateDrawing(carpeta.Ruta("EJ100"), 20), plataforma::ErrorFichero);
    EXPECT_FALSE(d.HayDibujo());
    EXPECT_EQ(antes, Bytes(carpeta.Ruta("EJ100.DBF")));
    d.SetCreateOption(1);
    d.CreateDrawing(carpeta.Ruta("EJ100"), 20);
    d.EndSession();
    EXPECT_NE(antes, Bytes(carpeta.Ruta("EJ100.DBF")));
}

TEST_F(FicheroPrueba, FicherosQueFaltanAjenosPosterioresODanadosDanUnMensajeClaro) {
    CrearPagina("EJ100");
    const std::string dbf = carpeta.Ruta("EJ100.DBF");
    const auto bueno = Bytes(dbf);
    Dibujo d;

    EXPECT_NE(std::string::npos,
              ErrorAlAbrir(d, carpeta.Ruta("EJ199")).find("No existe el dibujo"));
    EXPECT_FALSE(d.HayDibujo());

    struct Caso {
        const char* nombre;
        std::vector<std::uint8_t> datos;
        const char* mensaje;
    };
    auto posterior = bueno;
    posterior[8] = static_cast<std::uint8_t>(FicheroDibujo::kVersion + 1);
    auto danado = bueno;
    danado[danado.size() / 2] ^= 0x40;
    auto cortado = bueno;
    cortado.resize(cortado.size() - 7);
    const std::vector<Caso> casos = {
        {"ajeno", {'h', 'o', 'l', 'a', '\n'}, "no es un dibujo de VORN"},
        {"vacio", {}, "no es un dibujo de VORN"},
        {"posterior", posterior, "versión posterior del programa"},
        {"danado", danado, "está dañado"},
        {"cortado", cortado, "está dañado"},
        {"solo cabecera", std::vector<std::uint8_t>(bueno.begin(), bueno.begin() + 12),
         "está dañado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribir(dbf, bueno);
        d.OpenDrawing(carpeta.Ruta("EJ100")); // opening works again after a failure
        d.CerrarDibujo();
        Escribir(dbf, c.datos);
        const std::string mensaje = ErrorAlAbrir(d, carpeta.Ruta("EJ100"));
        EXPECT_NE(std::string::npos, mensaje.find(c.mensaje)) << mensaje;
        EXPECT_NE(std::string::npos, mensaje.find("EJ100.DBF")) << mensaje;
        EXPECT_FALSE(d.HayDibujo());
        d.AddLine("", 0, 0, 1, 1); // working on nothing current writes nothing
        d.EndSession();
        EXPECT_EQ(c.datos, Bytes(dbf)); // the damaged file is left as it was
    }
}

TEST_F(FicheroPrueba, ElIndiceQueNoCorrespondeSeReconstruyeDesdeElDbf) {
    CrearPagina("EJ100");
    const std::string ndx = carpeta.Ruta("EJ100.NDX");
    const auto ndxViejo = Bytes(ndx);
    {
        // A later save, then the old index back in place: a crash between the two renames.
        Dibujo d;
        d.OpenDrawing(carpeta.Ruta("EJ100"));
        d.AddCircle("", 1, 1, 1);
        d.EndSession();
    }
    for (int caso = 0; caso < 3; ++caso) {
        SCOPED_TRACE(caso);
        if (caso == 0)
            Escribir(ndx, ndxViejo);
        else if (caso == 1)
            fs::remove(ndx);
        else
            Escribir(ndx, {'x'});
        const auto ndxAntes = Bytes(ndx);
        Dibujo d;
        d.OpenDrawing(carpeta.Ruta("EJ100"));
        EXPECT_EQ(volcado.size() + 1 + static_cast<std::size_t>(caso), Volcado(d).size());
        ASSERT_TRUE(d.Seek("E" + elemento));
        EXPECT_EQ(elemento, d.GetField("TEXT"));
        ASSERT_TRUE(d.Seek("E" + cable));
        EXPECT_EQ("CIRCLE", d.GetField("DESCR"));
        d.CerrarDibujo(); // only read: nothing is written
        EXPECT_EQ(ndxAntes, Bytes(ndx));
        d.OpenDrawing(carpeta.Ruta("EJ100"));
        d.AddLine("", 0, 0, 1, 1);
        d.EndSession(); // a save writes a matching index
        EXPECT_NE(ndxViejo, Bytes(ndx));
    }
}

TEST(Crc32Dibujo, ValorDeComprobacionConocido) {
    const std::string texto = "123456789";
    EXPECT_EQ(0xCBF43926u, FicheroDibujo::Crc32(reinterpret_cast<const std::uint8_t*>(texto.data()),
                                                texto.size()));
    const std::string largo(1000, 'a');
    std::uint32_t byteAByte = 0xFFFFFFFFu; // the plain bitwise form over an unaligned length
    for (unsigned char b : largo.substr(3)) {
        byteAByte ^= b;
        for (int k = 0; k < 8; ++k)
            byteAByte = (byteAByte & 1) ? 0xEDB88320u ^ (byteAByte >> 1) : byteAByte >> 1;
    }
    EXPECT_EQ(byteAByte ^ 0xFFFFFFFFu,
              FicheroDibujo::Crc32(reinterpret_cast<const std::uint8_t*>(largo.data()) + 3,
                                   largo.size() - 3));
}

// Lengths around the 16- and 64-byte steps of the fast path, at several misalignments: the
// result must be the plain bitwise CRC every time.
TEST(Crc32Dibujo, CoincideConLaFormaBitABitEnCualquierLargoYAlineacion) {
    std::vector<std::uint8_t> datos(5000);
    std::mt19937 azar(11);
    for (auto& b : datos) b = static_cast<std::uint8_t>(azar());
    auto bitABit = [](const std::uint8_t* p, std::size_t n) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    const std::size_t largos[] = {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 200, 4097};
    const std::size_t desplazamientos[] = {0, 1, 7, 13};
    for (std::size_t largo : largos)
        for (std::size_t desplazamiento : desplazamientos) {
            SCOPED_TRACE(std::to_string(largo) + " bytes desde " + std::to_string(desplazamiento));
            EXPECT_EQ(bitABit(datos.data() + desplazamiento, largo),
                      FicheroDibujo::Crc32(datos.data() + desplazamiento, largo));
        }
}

// Random byte flips, truncations and insertions of a real pair: every open either fails with
// ErrorFichero or gives a drawing that can be walked, searched and painted. Half the cases fix
// the checksum up so the content checks themselves are reached.
TEST_F(FicheroPrueba, FicherosAlteradosAlAzarNuncaRompenLaLectura) {
    CrearPagina("FZ100");
    const std::string dbf = carpeta.Ruta("FZ100.DBF");
    const std::string ndx = carpeta.Ruta("FZ100.NDX");
    const auto buenoDbf = Bytes(dbf);
    const auto buenoNdx = Bytes(ndx);
    constexpr std::size_t kCabecera = 32;
    std::mt19937 azar(20240611);
    int abiertos = 0, rechazados = 0;
    for (int i = 0; i < 600; ++i) {
        const bool tocarNdx = i % 5 == 4;
        auto datos = tocarNdx ? buenoNdx : buenoDbf;
        const int cambios = 1 + static_cast<int>(azar() % 4);
        for (int k = 0; k < cambios && !datos.empty(); ++k) {
            const std::size_t p = azar() % datos.size();
            switch (azar() % 4) {
            case 0:
                datos.resize(p);
                break;
            case 1:
                datos.insert(datos.begin() + static_cast<std::ptrdiff_t>(p),
                             static_cast<std::uint8_t>(azar()));
                break;
            default:
                datos[p] ^= static_cast<std::uint8_t>(1u << (azar() % 8));
                break;
            }
        }
        if (i % 2 == 0 && datos.size() >= kCabecera) {
            const std::uint64_t largo = datos.size() - kCabecera;
            for (int b = 0; b < 8; ++b)
                datos[20 + static_cast<std::size_t>(b)] =
                    static_cast<std::uint8_t>(largo >> (8 * b));
            const std::uint32_t crc =
                FicheroDibujo::Crc32(datos.data() + kCabecera, datos.size() - kCabecera);
            for (int b = 0; b < 4; ++b)
                datos[28 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(crc >> (8 * b));
        }
        Escribir(dbf, tocarNdx ? buenoDbf : datos);
        Escribir(ndx, tocarNdx ? datos : buenoNdx);
        Dibujo d;
        try {
            d.OpenDrawing(carpeta.Ruta("FZ100"));
            ++abiertos;
            for (d.First(); !d.Eof(); d.Skip(1)) (void)d.GetField("VX1");
            d.SetAperture(10);
            (void)d.FindAt(50, 60, 0);
            (void)d.Primitivas();
            d.PonerPoligonoBusqueda(elemento);
            (void)d.FindInPolygon(1, 0);
            if (i % 50 == 0) d.AddLine("", 0, 0, 1, 1); // and saving what was read
            d.CerrarDibujo();
        } catch (const plataforma::ErrorFichero&) {
            ++rechazados;
            EXPECT_FALSE(d.HayDibujo());
        }
    }
    EXPECT_GT(rechazados, 100);
    EXPECT_GT(abiertos, 100); // every damaged index still opens
}

} // namespace
