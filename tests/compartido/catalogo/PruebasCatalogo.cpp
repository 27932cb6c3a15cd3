// The catalogue check on the sample catalogue and on broken copies of it, the CSV reader, and
// the build of the catalogue tables from the sources.
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/catalogo/ComprobacionCatalogo.h"
#include "compartido/catalogo/Csv.h"
#include "compartido/catalogo/PatillasSimbolo.h"

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace compartido::catalogo;

namespace {

// The folder with the CSV sources of the sample catalogue.
const std::filesystem::path kFuentes = std::filesystem::path(VORN_DATA) / "catalogo";

// The sample is read once into a function-local static shared by every test. Tests that break it
// work on a copy, as the mutating cases below do.
const Catalogo& Muestra() {
    static const Catalogo c = LeerCatalogoCsv(kFuentes);
    return c;
}

// Joins failure messages one per line, for printing after a failed expectation.
std::string Unir(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// Returns a reference into the vector so callers can change the product in place. A missing
// reference throws, which fails the test with the reference named.
Acabado& Ref(Catalogo& c, const std::string& ref) {
    auto it =
        std::find_if(c.acabados.begin(), c.acabados.end(), [&](auto& a) { return a.ref == ref; });
    if (it == c.acabados.end()) throw std::runtime_error("sin referencia " + ref);
    return *it;
}

// Points are matched by class and number together, since numbers repeat across classes.
PuntoConexion& Punto(Catalogo& c, const std::string& clase, int num) {
    auto it = std::find_if(c.puntos.begin(), c.puntos.end(),
                           [&](auto& p) { return p.clase == clase && p.num == num; });
    if (it == c.puntos.end()) throw std::runtime_error("sin punto " + clase);
    return *it;
}

// A negative banda removes every band. Tipo is always matched exactly, so -1 is a real type value
// here rather than a wildcard; for example, ("4141", -1, -1) removes every type -1 row of 4141.
void QuitarAtenuacion(Catalogo& c, const std::string& ref, int tipo, int banda) {
    std::erase_if(c.atenuaciones, [&](auto& f) {
        return f.ref == ref && f.tipo == tipo && (banda < 0 || f.banda == banda);
    });
}

} // namespace

TEST(ComprobacionCatalogo, LaMuestraEstaCompleta) {
    // The unbroken sample must produce no failures at all.
    const auto fallos = ComprobarCatalogo(Muestra());
    EXPECT_TRUE(fallos.empty()) << Unir(fallos);
}

TEST(ComprobacionCatalogo, LaMuestraCubreCadaClaseYRegla) {
    const auto& c = Muestra();
    // Every class with lead ends has an active product, except the page connectors.
    for (const auto& clase : ClasesConPatillas()) {
        // Page connectors PI and PO are exempt from needing an active product.
        if (clase == "PI" || clase == "PO") continue;
        EXPECT_TRUE(std::any_of(c.acabados.begin(), c.acabados.end(), [&](auto& a) {
            return a.clase == clase && a.activo;
        })) << clase;
    }
    // The three flag sets of the reference choice, for boxes, end boxes, outlets and splitters.
    for (std::string clase : {"C", "CF", "T", "R2", "R3", "R4", "TE"})
        for (auto [fi, matv, ret] :
             {std::tuple{false, true, false}, {true, true, false}, {true, true, true}})
            EXPECT_TRUE(std::any_of(c.acabados.begin(), c.acabados.end(),
                                    [&](auto& a) {
                                        return a.clase == clase && a.activo && a.fi == fi &&
                                               a.matv == matv && a.retorno == ret;
                                    }))
                << clase << fi << matv << ret;
    // Two cable families, indoor and outdoor cables, and the default cables of the registry seed.
    EXPECT_EQ(Ref(const_cast<Catalogo&>(c), "5101").clase, "CC");
    EXPECT_FALSE(Ref(const_cast<Catalogo&>(c), "5101").exterior);
    EXPECT_TRUE(Ref(const_cast<Catalogo&>(c), "5201").exterior);
    // Taps with and without "C/dc", with floor ranges, and inactive products.
    auto cuenta = [&](auto pred) {
        return std::count_if(c.acabados.begin(), c.acabados.end(), pred);
    };
    EXPECT_GE(cuenta([](auto& a) {
                  return a.clase == "D2" && a.denominacion.find("C/dc") != std::string::npos;
              }),
              3);
    // A positive plantaFinal marks a product limited to a floor range.
    EXPECT_GE(cuenta([](auto& a) { return a.clase == "D2" && a.plantaFinal > 0; }), 5);
    EXPECT_GE(cuenta([](auto& a) { return !a.activo && !a.clase.empty(); }), 3);
    // Cable losses rise with frequency.
    for (const auto& a : c.acabados) {
        if (a.clase != "CC") continue;
        // Rows for each cable are taken in vector order, so they must already be in band order.
        // Starting from 0 also requires the first loss to be positive.
        double anterior = 0;
        for (const auto& f : c.atenuaciones)
            if (f.ref == a.ref) {
                EXPECT_GT(f.atenuacion, anterior) << a.ref << " banda " << f.banda;
                anterior = f.atenuacion;
            }
    }
}

// One broken catalogue: the case name, the change applied to a copy of the sample, and a fragment
// the failures must contain.
struct CasoRoto {
    const char* nombre;
    std::function<void(Catalogo&)> romper;
    const char* fallo; // a piece of the expected message
};

// Google Test prints a parameter through PrintTo, so a failure shows the case name instead of the
// struct's bytes.
void PrintTo(const CasoRoto& c, std::ostream* os) {
    *os << c.nombre;
}

class CatalogoRoto : public ::testing::TestWithParam<CasoRoto> {};

// Each case copies the sample, breaks it, and expects at least one failure containing the
// fragment. It also expects no more than five failures, so one break must not cascade.
TEST_P(CatalogoRoto, SeEncuentraElFallo) {
    Catalogo c = Muestra();
    GetParam().romper(c);
    const auto fallos = ComprobarCatalogo(c);
    ASSERT_FALSE(fallos.empty());
    EXPECT_TRUE(std::any_of(fallos.begin(), fallos.end(), [](auto& f) {
        // GetParam is static in Google Test, so the lambda needs no capture.
        return f.find(GetParam().fallo) != std::string::npos;
    })) << Unir(fallos);
    EXPECT_LE(fallos.size(), 5u) << Unir(fallos);
}

// Each case removes, adds or edits a few rows of one table. The name lambda at the end turns the
// case name into the test name, for example Fallos/CatalogoRoto.SeEncuentraElFallo/BandaRepetida.
INSTANTIATE_TEST_SUITE_P(
    Fallos, CatalogoRoto,
    ::testing::Values(
        CasoRoto{"BandaFIDeDerivador", [](Catalogo& c) { QuitarAtenuacion(c, "3201", 1, 7); },
                 "a la referencia 3201 (clase D2) le falta la pérdida del tipo 1 en la banda 7"},
        CasoRoto{"BandaRetornoDePaso", [](Catalogo& c) { QuitarAtenuacion(c, "3201", 2, 0); },
                 "le falta la pérdida del tipo 2 en la banda 0"},
        CasoRoto{"SalidaDeRepartidorTres", [](Catalogo& c) { QuitarAtenuacion(c, "3111", 4, -1); },
                 "3111 (clase R3) le faltan las pérdidas del tipo 4 en las bandas 0, 1, 2, 3, 4, "
                 "5, 6 y 7"},
        CasoRoto{"PerdidaDeToma", [](Catalogo& c) { QuitarAtenuacion(c, "4141", -1, -1); },
                 "4141 (clase T) le faltan las pérdidas del tipo -1"},
        CasoRoto{"CableSinBandas", [](Catalogo& c) { QuitarAtenuacion(c, "5101", -1, 5); },
                 "5101 (clase CC) le falta la pérdida del tipo -1 en la banda 5"},
        CasoRoto{"SerieSeparada",
                 [](Catalogo& c) {
                     // A 3201 row appended after other references' rows splits its series in two.
                     c.atenuaciones.push_back({"3201", 1, 5, 12.0});
                 },
                 "filas separadas"},
        CasoRoto{"BandaRepetida",
                 [](Catalogo& c) {
                     auto it = std::find_if(c.atenuaciones.begin(), c.atenuaciones.end(),
                                            [](auto& f) { return f.ref == "3101"; });
                     // A copy of the first 3101 row inserted before it repeats that band.
                     c.atenuaciones.insert(it, *it);
                 },
                 "repite la banda"},
        CasoRoto{"PerdidaNegativa",
                 [](Catalogo& c) {
                     for (auto& f : c.atenuaciones)
                         if (f.ref == "3301" && f.banda == 3) f.atenuacion = -2;
                 },
                 "pérdida negativa"},
        CasoRoto{"AtenuacionSinAcabado",
                 [](Catalogo& c) {
                     // A loss row for a reference that has no product.
                     c.atenuaciones.push_back({"9876", 2, 1, 1.0});
                 },
                 "Atenuac: la referencia 9876 no está en Acabados"},
        CasoRoto{"CargasSinFamilia", [](Catalogo& c) { Ref(c, "4102").cargas = "X"; },
                 "primer carácter"},
        CasoRoto{"CargasDerivadorCorto", [](Catalogo& c) { Ref(c, "3201").cargas = "E"; },
                 "dos caracteres"},
        CasoRoto{"CableSinFamilia", [](Catalogo& c) { Ref(c, "5102").cargas = ""; },
                 "sin familia de cable"},
        CasoRoto{"FamiliaDeCableVacia",
                 [](Catalogo& c) {
                     // Moving both of these cables to cargas B leaves the family named in the
                     // message with no cable.
                     Ref(c, "5103").cargas = "B";
                     Ref(c, "5104").cargas = "B";
                 },
                 "la familia de cable \"5\" no tiene ningún cable"},
        CasoRoto{"AmplificadorSinDatos",
                 [](Catalogo& c) {
                     // Removing the amplifier data row of 2101 while its product stays.
                     std::erase_if(c.amplificadores, [](auto& a) { return a.ref == "2101"; });
                 },
                 "2101 es un amplificador sin fila en Amplificadores"},
        CasoRoto{"AmplificadorRepetido",
                 [](Catalogo& c) { c.amplificadores.push_back(c.amplificadores.front()); },
                 "sólo se lee la primera"},
        CasoRoto{"ReferenciaNoNumerica", [](Catalogo& c) { Ref(c, "4143").ref = "T143"; },
                 "no es un número"},
        CasoRoto{"ReferenciaRepetida", [](Catalogo& c) { c.acabados.push_back(Ref(c, "3401")); },
                 "está repetida"},
        CasoRoto{"FamiliaInexistente", [](Catalogo& c) { Ref(c, "3401").familia = 9999; },
                 "familia 9999, que no existe"},
        CasoRoto{
            "DenominacionLarga",
            [](Catalogo& c) { Ref(c, "3401").denominacion = "Carga de setenta y cinco ohmios"; },
            "24"},
        CasoRoto{"ClaseDesconocida", [](Catalogo& c) { Ref(c, "4301").clase = "XX"; },
                 "clase \"XX\""},
        CasoRoto{"PlantasAlReves",
                 [](Catalogo& c) {
                     // Initial floor above final floor.
                     Ref(c, "3202").plantaInicial = 5;
                     Ref(c, "3202").plantaFinal = 3;
                 },
                 "margen de plantas"},
        CasoRoto{"PuntoFueraDePatilla", [](Catalogo& c) { Punto(c, "R3", 3).despX = -1; },
                 "no está en el extremo de una patilla"},
        CasoRoto{"PuntoQueFalta",
                 [](Catalogo& c) {
                     // Point 5 of C4 is removed, and the message names the offset where it was
                     // expected.
                     std::erase_if(c.puntos, [](auto& p) { return p.clase == "C4" && p.num == 5; });
                 },
                 "a la clase C4 le falta el punto de conexión en (-4, -2)"},
        CasoRoto{"DerivacionSinTipoUno", [](Catalogo& c) { Punto(c, "D4", 4).tipo = 2; },
                 "debe ser del tipo 1"},
        CasoRoto{"EntradaDeTipoUno", [](Catalogo& c) { Punto(c, "TE", 1).tipo = 1; }, "reservado"},
        CasoRoto{"PasoDeD2FueraDelTres",
                 [](Catalogo& c) {
                     // Offset and type are swapped together, so only the numbering changes and the
                     // through exit is no longer point 3.
                     std::swap(Punto(c, "D2", 3).despX, Punto(c, "D2", 2).despX);
                     std::swap(Punto(c, "D2", 3).despY, Punto(c, "D2", 2).despY);
                     std::swap(Punto(c, "D2", 3).tipo, Punto(c, "D2", 2).tipo);
                 },
                 "el punto 3 de la clase D2 debe ser la salida de paso"},
        CasoRoto{"EntradaEnSalida",
                 [](Catalogo& c) { std::swap(Punto(c, "AM", 1).despY, Punto(c, "AM", 2).despY); },
                 "es una entrada por su número"},
        CasoRoto{"NumeroFueraDeRango",
                 [](Catalogo& c) {
                     // A point numbered 7, outside the -1 to 6 numbering.
                     c.puntos.push_back({7, "R4", 3, 0, 0});
                 },
                 "fuera de los números -1 a 6"},
        CasoRoto{"PuntoRepetido", [](Catalogo& c) { c.puntos.push_back(Punto(c, "R2", 2)); },
                 "sólo vale la última"},
        CasoRoto{"TomaConPuntoMenosUno",
                 [](Catalogo& c) {
                     // A point -1 added to class T.
                     c.puntos.push_back({-1, "T", 0, 0, 3});
                 },
                 "tipo -1"},
        CasoRoto{
            "FamiliaSinGrupo",
            [](Catalogo& c) { std::erase_if(c.familias, [](auto& f) { return f.ref == 3200; }); },
            "la familia 3210 no tiene la familia 3200 por encima"},
        CasoRoto{"CombinadorSinFI", [](Catalogo& c) { Ref(c, "2301").fi = false; },
                 "no pasa la FI"},
        CasoRoto{"SinCableExterior",
                 [](Catalogo& c) {
                     // Every outdoor cable is deactivated, while the products themselves remain.
                     for (auto& a : c.acabados)
                         if (a.clase == "CC" && a.exterior) a.activo = false;
                 },
                 "no hay ningún cable de exterior activo"},
        CasoRoto{"SinTerminador",
                 [](Catalogo& c) {
                     // All end boxes are deactivated.
                     for (auto& a : c.acabados)
                         if (a.clase == "TE") a.activo = false;
                 },
                 "terminador"},
        CasoRoto{
            "ClaseSinPuntos",
            [](Catalogo& c) { std::erase_if(c.puntos, [](auto& p) { return p.clase == "PO"; }); },
            "la clase PO no tiene puntos"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Class A is allowed no points, unlike PO in the last broken case.
TEST(ComprobacionCatalogo, ElementoDeCaptacionSinPuntosEsValido) {
    Catalogo c = Muestra();
    std::erase_if(c.puntos, [](auto& p) { return p.clase == "A"; });
    const auto fallos = ComprobarCatalogo(c);
    EXPECT_TRUE(fallos.empty()) << Unir(fallos);
}

TEST(Csv, LeeComillasSaltosYMarcaDeOrden) {
    // The leading byte-order mark is dropped and CRLF ends a row. A quoted field keeps commas and
    // newlines, and a doubled quote becomes one quote. A trailing comma gives an empty last field,
    // and the final row needs no line end.
    const auto f = LeerCsv("\xEF\xBB\xBF"
                           "a,b,c\r\n\"x, y\",\"di \"\"hola\"\"\",\r\n\"dos\nlíneas\",,z");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], (FilaCsv{"a", "b", "c"}));
    EXPECT_EQ(f[1], (FilaCsv{"x, y", "di \"hola\"", ""}));
    EXPECT_EQ(f[2], (FilaCsv{"dos\nlíneas", "", "z"}));
    // A quote left open to the end of the text throws ErrorFichero.
    EXPECT_THROW(LeerCsv("a,\"b\nc"), plataforma::ErrorFichero);
}

TEST(Csv, FicheroConColumnaQueFaltaOValorMalo) {
    // The pid keeps parallel runs apart; remove_all first clears leftovers from a run that stopped
    // early.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pruebas_catalogo_csv_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(kFuentes, dir);
    { std::ofstream(dir / "PuntosConexion.csv") << "Num,Clase,Tipo,DespX\n1,R2,0,0\n"; }
    EXPECT_THROW(LeerCatalogoCsv(dir), plataforma::ErrorFichero);
    { std::ofstream(dir / "PuntosConexion.csv") << "Num,Clase,Tipo,DespX,DespY\n1,R2,cero,0,4\n"; }
    try {
        LeerCatalogoCsv(dir);
        FAIL();
    } catch (const plataforma::ErrorFichero& e) {
        EXPECT_NE(e.mensaje().find("línea 2"), std::string::npos) << e.mensaje();
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Owns a per-process temporary folder, emptied on creation and removed on destruction even when
// the test fails.
struct CarpetaTemporal {
    std::filesystem::path ruta;
    explicit CarpetaTemporal(const char* nombre)
        : ruta(std::filesystem::temp_directory_path() /
               (std::string(nombre) + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(ruta);
        std::filesystem::create_directories(ruta);
    }
    ~CarpetaTemporal() { std::filesystem::remove_all(ruta); }
};

// Counts the tables actually built: ConstruirTablaDesdeCsv answers false when it leaves a table as
// it was.
int Construir(plataforma::datos::Conexion& bd, const std::filesystem::path& fuentes) {
    int hechas = 0;
    for (const auto& d : compartido::tablas::DefinicionesCatalogo())
        hechas += ConstruirTablaDesdeCsv(bd, d, fuentes / (d.nombre + ".csv")) ? 1 : 0;
    return hechas;
}

} // namespace

TEST(TablasCatalogo, SeConstruyenDesdeLasFuentesYPasanLaComprobacion) {
    CarpetaTemporal dir("pruebas_catalogo_tablas");
    plataforma::datos::Conexion bd(dir.ruta);
    // An empty folder gets all five tables, each as its own .DB file.
    EXPECT_EQ(Construir(bd, kFuentes), 5);
    for (const auto& t : TablasCatalogo())
        EXPECT_TRUE(std::filesystem::exists(dir.ruta / (t + ".DB"))) << t;

    const Catalogo leido = LeerCatalogo(bd);
    const auto fallos = ComprobarCatalogo(leido);
    EXPECT_TRUE(fallos.empty()) << Unir(fallos);
    const Catalogo& csv = Muestra();
    ASSERT_EQ(leido.acabados.size(), csv.acabados.size());
    ASSERT_EQ(leido.atenuaciones.size(), csv.atenuaciones.size());
    ASSERT_EQ(leido.puntos.size(), csv.puntos.size());
    EXPECT_EQ(leido.amplificadores.size(), csv.amplificadores.size());
    EXPECT_EQ(leido.familias.size(), csv.familias.size());
    // Rows are compared by index, so reading the built tables must give the CSV order. The sale
    // discount has no value after a build from the sources.
    for (size_t i = 0; i < csv.acabados.size(); ++i) {
        const auto& a = leido.acabados[i];
        const auto& b = csv.acabados[i];
        EXPECT_EQ(a.ref, b.ref);
        EXPECT_EQ(a.denominacion, b.denominacion);
        EXPECT_EQ(a.clase, b.clase);
        EXPECT_EQ(std::tie(a.fi, a.matv, a.retorno, a.exterior, a.plantaInicial, a.plantaFinal),
                  std::tie(b.fi, b.matv, b.retorno, b.exterior, b.plantaInicial, b.plantaFinal))
            << a.ref;
        EXPECT_EQ(a.cargas, b.cargas);
        EXPECT_FALSE(a.dtoVenta.has_value());
    }
    // Insertion order of the loss runs is kept.
    for (size_t i = 0; i < csv.atenuaciones.size(); ++i) {
        EXPECT_EQ(leido.atenuaciones[i].ref, csv.atenuaciones[i].ref);
        EXPECT_EQ(leido.atenuaciones[i].banda, csv.atenuaciones[i].banda);
        EXPECT_DOUBLE_EQ(leido.atenuaciones[i].atenuacion, csv.atenuaciones[i].atenuacion);
    }
}

TEST(TablasCatalogo, UnCatalogoConFilasNoSeToca) {
    CarpetaTemporal dir("pruebas_catalogo_usuario");
    {
        plataforma::datos::Conexion bd(dir.ruta);
        Construir(bd, kFuentes);
        // The inner scope closes the first connection before the tables are reopened.
        plataforma::datos::Consulta(bd, "UPDATE " + bd.tabla("Acabados").nombreCalificado() +
                                            " SET \"Dto.Venta\" = 12.5 WHERE \"Ref\" = '4102'")
            .ejecutar();
        plataforma::datos::Consulta(bd, "DELETE FROM " + bd.tabla("Atenuac").nombreCalificado())
            .ejecutar();
    }
    plataforma::datos::Conexion bd(dir.ruta);
    EXPECT_EQ(Construir(bd, kFuentes), 1); // only the emptied table is filled again
    const Catalogo c = LeerCatalogo(bd);
    // The untouched Acabados keeps the discount set above, 12.5, instead of being rebuilt from the
    // source.
    EXPECT_EQ(Ref(const_cast<Catalogo&>(c), "4102").dtoVenta, 12.5);
    EXPECT_EQ(c.atenuaciones.size(), Muestra().atenuaciones.size());
}

TEST(TablasCatalogo, UnaFuenteMalaNoDejaFilas) {
    CarpetaTemporal dir("pruebas_catalogo_malo");
    {
        // Row 1 of PuntosConexion is good and row 2 has text in Tipo.
        std::ofstream(dir.ruta / "PuntosConexion.csv")
            << "Num,Clase,Tipo,DespX,DespY\n1,R2,0,0,4\n2,R2,tres,-4,0\n";
        std::ofstream(dir.ruta / "Familias.csv") << "Ref,Denominacion,Color\n1000,Uno,rojo\n";
    }
    plataforma::datos::Conexion bd(dir.ruta);
    EXPECT_THROW(ConstruirTablaDesdeCsv(bd, compartido::tablas::DefinicionPuntosConexion(),
                                        dir.ruta / "PuntosConexion.csv"),
                 plataforma::ErrorFichero);
    EXPECT_THROW(ConstruirTablaDesdeCsv(bd, compartido::tablas::DefinicionFamilias(),
                                        dir.ruta / "Familias.csv"),
                 plataforma::ErrorFichero);
    // The count of 0 shows that the good row 1 was not kept when row 2 failed, so a build leaves
    // all rows or none.
    plataforma::datos::Consulta q(bd, "SELECT COUNT(*) FROM " +
                                          bd.tabla("PuntosConexion").nombreCalificado());
    EXPECT_EQ(q.escalar().comoEntero(), 0);
}
