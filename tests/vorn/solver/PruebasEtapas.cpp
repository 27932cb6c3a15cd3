// Floors and references of automatic pages, the tap choice of assisted pages, and the checks
// after the walk: outlet window, headend maximum, saturation, cables, best and worst outlets.
#include "EntornoSolver.h"

#include "compartido/Numeros.h"
#include "vorn/modelo/ResultadosEsquema.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"

using namespace vorn;
using plataforma::datos::Consulta;
using vorn::pruebas_solver::EntornoSolver;

namespace {

struct Fila {
    std::string ref = "", clase = "";
    bool fi = false, matv = true, retorno = false, exterior = false;
    int plantaInicial = 0, plantaFinal = 0;
    std::string denominacion = "", cargas = "";
    bool activo = true;
};

class Etapas : public EntornoSolver {
protected:
    void Acabado(const Fila& f) {
        Consulta q(*bd, "INSERT INTO Acabados (Ref, Activo, Clase, FI, MATV, Retorno, Exterior, "
                        "PlantaInicial, PlantaFinal, Denominacion, Cargas) VALUES (?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?)");
        q.param(1, f.ref).param(2, f.activo).param(3, f.clase).param(4, f.fi).param(5, f.matv);
        q.param(6, f.retorno).param(7, f.exterior).param(8, f.plantaInicial);
        q.param(9, f.plantaFinal).param(10, f.denominacion).param(11, f.cargas);
        q.ejecutar();
    }
    // A cable of no loss (and its catalogue row) and an element left to the program.
    int Cero(int desde, int pDesde, int hasta, int pHasta, int pagina = 1) {
        return Cable("K000", 0, desde, pDesde, hasta, pHasta, pagina);
    }
    void Auto(int id) {
        Ejecutar("UPDATE Elementos SET AutoM = 1 WHERE ID = " + std::to_string(id));
    }
    std::string Texto(const std::string& columna, int id) {
        return Consulta(*bd,
                        "SELECT " + columna + " FROM Elementos WHERE ID = " + std::to_string(id))
            .escalar()
            .comoTexto();
    }
    int Entero(const std::string& columna, int id) {
        return static_cast<int>(
            Consulta(*bd, "SELECT " + columna + " FROM Elementos WHERE ID = " + std::to_string(id))
                .escalar()
                .comoEntero());
    }
    InformeCalculo Resolver() {
        EXPECT_TRUE(ComprobarConectividad(*bd, "EJ1", puntos, false).empty());
        ConstruirGrafo(*bd, "EJ1");
        int pagina = 0;
        LocalizarCabecera(*bd, "EJ1", pagina);
        return CalcularNiveles(*bd, "EJ1", pagina, puntos, ctx, etapas);
    }
    std::vector<std::string> Titulos(const InformeCalculo& informe) {
        std::vector<std::string> t;
        for (const plataforma::Aviso& a : AvisosCalculo(informe)) t.push_back(a.titulo);
        return t;
    }

    ContextoCalculo ctx;
    EtapasCalculo etapas;
};

// A riser of four taps on one automatic page, each tap output feeding a box:
//   CB:1 -> D2 (floor 4) -3-> D2 (3) -3-> D2 (2) -3-> DF (1); every tap's point 2 -> C.
class Montante : public Etapas {
protected:
    void SetUp() override {
        Etapas::SetUp();
        Producto("K000", "CC", true, true);
        Perdidas("K000", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
        // Taps by floor range; the inactive one would win every choice.
        Acabado({.ref = "D000", .clase = "D2", .activo = false});
        Acabado({.ref = "DA12", .clase = "D2", .plantaInicial = 1, .plantaFinal = 2});
        Acabado({.ref = "DB36", .clase = "D2", .plantaInicial = 3, .plantaFinal = 6});
        Acabado({.ref = "DZ00", .clase = "D2"});
        Acabado({.ref = "FA00", .clase = "DF"});
        // ICT taps and boxes: with and without "C/dc".
        Acabado({.ref = "IDC1",
                 .clase = "D2",
                 .fi = true,
                 .retorno = true,
                 .denominacion = "Derivador C/dc"});
        Acabado({.ref = "IFD1",
                 .clase = "DF",
                 .fi = true,
                 .retorno = true,
                 .denominacion = "Derivador final C/dc"});
        Acabado({.ref = "ICF1",
                 .clase = "CF",
                 .fi = true,
                 .retorno = true,
                 .denominacion = "Toma final"});
        // Boxes: MATV (F, T, F) and FI (T, T, F), through and end boxes.
        Acabado({.ref = "CM01", .clase = "C"});
        Acabado({.ref = "CM02", .clase = "CF"});
        Acabado({.ref = "CS01", .clase = "C", .fi = true});
        Acabado({.ref = "CS02", .clase = "CF", .fi = true});
        cb = Elemento("CB", "2401");
        int arriba = cb, punto = 1;
        for (int i = 0; i < 4; ++i) {
            tap[i] = Elemento(i < 3 ? "D2" : "DF", "?");
            caja[i] = Elemento("C", "?");
            Auto(tap[i]);
            Auto(caja[i]);
            Cero(arriba, punto, tap[i], 1);
            Cero(tap[i], 2, caja[i], 1);
            arriba = tap[i];
            punto = 3;
        }
    }
    int cb = 0;
    int tap[4]{}, caja[4]{};
};

} // namespace

TEST_F(Montante, PlantasYReferenciasEnUnaPaginaMATV) {
    Pagina(1, "M");
    Resolver();
    const int plantas[4] = {4, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Entero("Planta", tap[i]), plantas[i]) << i;
        EXPECT_EQ(Entero("Planta", caja[i]), 1) << i;
    }
    EXPECT_EQ(Entero("Planta", cb), 0);
    // The floor range decides; the end tap is a "DF"; boxes on floor 1 are end boxes.
    EXPECT_EQ(Texto("Ref", tap[0]), "DB36");
    EXPECT_EQ(Texto("Ref", tap[1]), "DB36");
    EXPECT_EQ(Texto("Ref", tap[2]), "DA12");
    EXPECT_EQ(Texto("Ref", tap[3]), "FA00");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Texto("Ref", caja[i]), "CM02") << i;
}

TEST_F(Montante, EnUnaPaginaFIElDerivadorFinalSeBuscaComoD2) {
    Pagina(1, "F");
    Resolver();
    EXPECT_EQ(Texto("Ref", tap[3]), "DA12"); // "DF" looked up as "D2" on floor 1
    EXPECT_EQ(Texto("Ref", caja[0]), "CS02");
}

TEST_F(Montante, EnUnaPaginaICTConPasoCSoloValenLosDeCdc) {
    Pagina(1, "I");
    Ejecutar("UPDATE Paginas SET PasoC = 1");
    Perdidas("IDC1", 1, {10, 10, 10, 10, 10, 10, 10, 10}, 0);
    Resolver();
    EXPECT_EQ(Texto("Ref", tap[0]), "IDC1");
    EXPECT_FALSE(Salida(tap[0], 2).empty());
    EXPECT_EQ(Texto("Ref", tap[3]), "IFD1");
    // No box says "C/dc", but a box without a floor range passes whatever PasoC says.
    EXPECT_EQ(Texto("Ref", caja[0]), "ICF1");
    Ejecutar("UPDATE Acabados SET Denominacion = 'Derivador' WHERE Ref = 'IDC1'");
    Resolver();
    EXPECT_EQ(Texto("Ref", tap[0]), "?");
    EXPECT_TRUE(Salida(tap[0], 2).empty()); // the line ends at the tap left without one
}

TEST_F(Montante, UnElementoConAutoMApagadoConservaSuReferencia) {
    Pagina(1, "M");
    Ejecutar("UPDATE Elementos SET AutoM = 0, Ref = 'DZ00' WHERE ID = " + std::to_string(tap[0]));
    Resolver();
    EXPECT_EQ(Texto("Ref", tap[0]), "DZ00");
    EXPECT_EQ(Texto("Ref", tap[1]), "DB36");
}

TEST_F(Etapas, UnAmplificadorReiniciaLaCuentaDePlantas) {
    Producto("K000", "CC", true, true);
    Pagina(1, "M");
    const int cb = Elemento("CB", "2401");
    const int arriba = Elemento("D2", "DZ00");
    const int am = Elemento("AM", "AMP1");
    const int medio = Elemento("D2", "DZ00");
    const int fin = Elemento("DF", "FA00");
    const int toma = Elemento("T", "TS00");
    Cero(cb, 1, arriba, 1);
    Cero(arriba, 3, am, 1);
    Cero(am, 2, medio, 1);
    Cero(medio, 3, fin, 1);
    Cero(fin, 2, toma, 1);
    Resolver();
    EXPECT_EQ(Entero("Planta", fin), 1);
    EXPECT_EQ(Entero("Planta", medio), 2);
    EXPECT_EQ(Entero("Planta", am), 1);
    EXPECT_EQ(Entero("Planta", arriba), 2);
}

namespace {

// An assisted MATV page wanting 75 dB at the tap outputs, band V at the headend 110 dB:
//   CB:1 -> K1 (80 m, 0.25 dB/m in band V: 20 dB) -> D2 (AutoM); D2:2 -> K2 -> CF.
// Candidates in Ref order, tap losses in band V: D2A1 outdoor 15, D2B2 not MATV 15, D2C3 12
// (3 dB off), D2D4 17 (exactly 2 off), D2E5 16 (1 off, chosen), D2F6 15 (never reached).
class Asistida : public Etapas {
protected:
    void SetUp() override {
        Etapas::SetUp();
        Producto("K000", "CC", true, true);
        Perdidas("K000", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
        Producto("K025", "CC", true, true);
        Perdidas("K025", -1, {0, 0, 0, 0, 0.25, 0.25, 0.25}, 1);
        Acabado({.ref = "CF01", .clase = "CF"});
        Perdidas("CF01", -1, {1, 1, 1, 1, 1, 1, 1}, 1);
        struct {
            const char* ref;
            double perdida;
            bool exterior, matv;
        } const derivadores[] = {{"D2A1", 15, true, true},  {"D2B2", 15, false, false},
                                 {"D2C3", 12, false, true}, {"D2D4", 17, false, true},
                                 {"D2E5", 16, false, true}, {"D2F6", 15, false, true}};
        for (const auto& d : derivadores) {
            Acabado({.ref = d.ref,
                     .clase = "D2",
                     .fi = true,
                     .matv = d.matv,
                     .retorno = true,
                     .exterior = d.exterior});
            Perdidas(d.ref, 1,
                     {d.perdida, d.perdida, d.perdida, d.perdida, d.perdida, d.perdida + 3,
                      d.perdida + 3},
                     1);
        }
        Pagina(1, "M", "A");
        Ejecutar("UPDATE Paginas SET NDer = 75");
        Ejecutar("UPDATE Esquemas SET B1 = 110, B2 = 110, B3 = 110, B4 = 110, B5 = 110, "
                 "B6 = 110, B7 = 110");
        cb = Elemento("CB", "2401");
        d2 = Elemento("D2", "?");
        cf = Elemento("CF", "CF01");
        Auto(d2);
        Cable("K025", 80, cb, 1, d2, 1);
        Cable("K000", 0, d2, 2, cf, 1);
    }
    int cb = 0, d2 = 0, cf = 0;
};

} // namespace

TEST_F(Asistida, ElPrimerDerivadorAMenosDeDosDecibeliosDelNivelPedido) {
    struct Caso {
        double b5;
        const char* ref;
    };
    for (const Caso& c : {Caso{110, "D2E5"}, Caso{109, "D2F6"}, Caso{130, "?"}}) {
        Ejecutar("UPDATE Esquemas SET B5 = " + std::to_string(c.b5));
        Resolver();
        EXPECT_EQ(Texto("Ref", d2), c.ref) << c.b5;
        EXPECT_EQ(Salida(cf, -1).empty(), std::string(c.ref) == "?") << c.b5;
    }
}

// The exterior flag counts on a SCATV page only: there only outdoor taps are taken; kept by
// a page of another type, it is not in force and outdoor taps are passed over.
TEST_F(Asistida, LaPaginaDeExteriorSoloTomaDerivadoresDeExterior) {
    Ejecutar("UPDATE Esquemas SET B5 = 111"); // D2A1: |111 - 20 - 15 - 75| = 1
    struct Caso {
        const char* tipo;
        const char* ref;
    };
    // On MATV, D2D4 is the first indoor tap within 2 dB: |111 - 20 - 17 - 75| = 1.
    for (const Caso& c : {Caso{"S", "D2A1"}, Caso{"M", "D2D4"}}) {
        Ejecutar(std::string("UPDATE Paginas SET Exterior = 1, Tipo = '") + c.tipo + "'");
        Ejecutar("UPDATE Elementos SET Ref = '?' WHERE ID = " + std::to_string(d2));
        Resolver();
        EXPECT_EQ(Texto("Ref", d2), c.ref) << c.tipo;
    }
}

TEST_F(Asistida, EnUnaPaginaFIDecideLaBandaFI2150) {
    // Band V would choose D2E5; the tap losses are 3 dB higher in IF 2150, where D2C3 lands
    // exactly on the wanted level: 110 - 20 - 15 - 75 = 0.
    Ejecutar("UPDATE Paginas SET Tipo = 'F'");
    Resolver();
    EXPECT_EQ(Texto("Ref", d2), "D2C3");
}

TEST_F(Asistida, SinAutoMElDerivadorConservaSuReferencia) {
    Ejecutar("UPDATE Elementos SET AutoM = 0, Ref = 'D2C3' WHERE ID = " + std::to_string(d2));
    Resolver();
    EXPECT_EQ(Texto("Ref", d2), "D2C3");
}

namespace {

// Assisted pages judged by their stored headend levels: the checks alone.
class Comprobaciones : public Etapas {
protected:
    void SetUp() override {
        Etapas::SetUp();
        Acabado({.ref = "K000", .clase = "CC", .fi = true, .retorno = true, .cargas = "5"});
        Perdidas("K000", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
        Acabado({.ref = "KB00", .clase = "CC", .fi = true, .retorno = true, .cargas = "B"});
        Perdidas("KB00", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
        ctx.NivelTomaMin = {0, 0, 0, 0, 0, 47, 0, 0};
        ctx.NivelTomaMax = {200, 200, 200, 200, 200, 77, 200, 200};
    }
    // An outlet with these losses in bands 1 to 7.
    int Toma(const std::string& ref, const std::vector<double>& perdidas, int pagina = 1) {
        if (!Consulta(*bd, "SELECT COUNT(*) FROM Acabados WHERE Ref = '" + ref + "'")
                 .escalar()
                 .comoEntero()) {
            Acabado({.ref = ref, .clase = "T", .fi = true, .retorno = true, .cargas = "E"});
            Perdidas(ref, -1, perdidas, 1);
        }
        return Elemento("T", ref, pagina);
    }
    void Niveles(double todos) {
        std::string sql = "UPDATE Esquemas SET ";
        for (int b = 0; b < 8; ++b)
            sql += (b ? ", B" : "B") + std::to_string(b) + " = " + std::to_string(todos);
        Ejecutar(sql);
    }
};

} // namespace

TEST_F(Comprobaciones, VentanaDeTomasConLosNivelesRedondeadosADosDecimales) {
    Pagina(1, "M", "A");
    const int cb = Elemento("CB", "2401");
    const int t = Toma("TS00", {0, 0, 0, 0, 0, 0, 0});
    Cero(cb, 1, t, 1);
    struct Caso {
        double b5;
        bool fallo;
    };
    for (const Caso& c : {Caso{47, false}, Caso{77, false}, Caso{46.996, false}, Caso{46.994, true},
                          Caso{77.004, false}, Caso{77.006, true}}) {
        Niveles(60);
        Ejecutar("UPDATE Esquemas SET B5 = " + std::to_string(c.b5));
        const InformeCalculo informe = Resolver();
        EXPECT_EQ(informe.ErrorTomas, c.fallo) << c.b5;
        EXPECT_FALSE(informe.ErrorCabecera) << c.b5;
        // A single outlet is the best one: its mark's colour overwrites the fault's.
        EXPECT_EQ(Entero("Color", t), 8) << c.b5;
    }
}

TEST_F(Comprobaciones, LaVentanaDeResultadosMuestraYJuzgaComoElCalculo) {
    Pagina(1, "M", "A");
    const int cb = Elemento("CB", "2401");
    const int t = Toma("TS05", {0, 0, 0, 0, 0.125, 0, 0});
    Cero(cb, 1, t, 1);
    struct Caso {
        double b5;
        const char* mostrado;
        bool fallo;
    };
    // Levels a half hundredth from a bound of the 47 to 77 window, most of them just below the
    // half in binary.
    for (const Caso& c :
         {Caso{47.12, "47.00", false}, Caso{47.11, "46.99", true}, Caso{77.13, "77.01", true},
          Caso{77.12, "77.00", false}, Caso{77.125, "77.00", false}}) {
        Niveles(60);
        Ejecutar("UPDATE Esquemas SET B5 = " + std::to_string(c.b5));
        const InformeCalculo informe = Resolver();
        const ResultadosEsquema r =
            LeerResultadosEsquema(*bd, "EJ1", ctx.NivelTomaMin, ctx.NivelTomaMax);
        ASSERT_EQ(r.Tomas.size(), 1u);
        EXPECT_EQ(compartido::TextoDosDecimales(r.Nivel(r.Tomas[0], 5)), c.mostrado) << c.b5;
        EXPECT_EQ(informe.ErrorTomas, c.fallo) << c.b5;
        EXPECT_EQ(r.Tomas[0].Erroneo, c.fallo) << c.b5;
    }
}

TEST_F(Comprobaciones, MaximoDeCabeceraPorBanda) {
    Pagina(1, "F", "A");
    const int cb = Elemento("CB", "2401");
    const int t = Toma("TS00", {60, 60, 60, 60, 60, 60, 60});
    Cero(cb, 1, t, 1);
    struct Caso {
        int banda;
        double nivel;
        bool fallo;
    };
    for (const Caso& c : {Caso{5, 117.0, false}, Caso{5, 117.01, true}, Caso{6, 106.0, false},
                          Caso{6, 106.5, true}}) {
        Niveles(100);
        Ejecutar("UPDATE Esquemas SET B" + std::to_string(c.banda) + " = " +
                 std::to_string(c.nivel));
        const InformeCalculo informe = Resolver();
        EXPECT_EQ(informe.ErrorCabecera, c.fallo) << c.banda << " " << c.nivel;
        EXPECT_EQ(Entero("Color", cb), c.fallo ? 12 : -1) << c.banda << " " << c.nivel;
        if (c.fallo) {
            const auto titulos = Titulos(informe);
            EXPECT_EQ(std::count(titulos.begin(), titulos.end(), "ERROR EN CABECERA"), 1);
        }
    }
}

TEST_F(Comprobaciones, SaturacionPorCanales) {
    // 80 dB at the headend and a 35 dB gain: 115 dB at the amplifier output in bands I to V.
    Pagina(1, "M", "A");
    Niveles(80);
    Acabado({.ref = "AMP1", .clase = "AM", .cargas = "E"});
    Amplificador("AMP1", 115, 20, 40, 0, 0, 0);
    const int cb = Elemento("CB", "2401");
    const int am = Elemento("AM", "AMP1");
    Ajustes(am, "Aten = 5");
    const int t = Toma("TS00", {0, 0, 0, 0, 0, 0, 0});
    Cero(cb, 1, am, 1);
    Cero(am, 2, t, 1);
    struct Caso {
        int vout, canales;
        bool saturado;
    };
    for (const Caso& c :
         {Caso{115, 2, false}, Caso{115, 3, true}, Caso{114, 2, true}, Caso{115, 0, false},
          Caso{115, 1, false}, Caso{120, 11, true}, Caso{123, 11, false}}) {
        Ejecutar("UPDATE Amplificadores SET Vout = " + std::to_string(c.vout));
        Ejecutar("UPDATE Esquemas SET Canales = " + std::to_string(c.canales));
        const InformeCalculo informe = Resolver();
        EXPECT_EQ(informe.Saturados, c.saturado) << c.vout << " " << c.canales;
        EXPECT_EQ(Entero("Color", am), c.saturado ? 12 : -1) << c.vout << " " << c.canales;
    }
}

TEST_F(Comprobaciones, CableSegunLaFamiliaDeCadaExtremo) {
    Pagina(1, "M", "A");
    Niveles(70);
    struct Caso {
        const char* cargas; // of the tap; empty: the tap is not in the catalogue
        int punto;
        const char* cable;
        const char* cargasToma;
        bool incompatible;
    };
    const Caso casos[] = {
        {"5B", 3, "K000", "E", false}, // through output: first character, family 5
        {"5B", 3, "KB00", "E", true},  //
        {"5B", 2, "KB00", "E", false}, // tap output: second character, family B
        {"5B", 2, "K000", "E", true},  //
        {"5B", 2, "KB00", "5", true},  // the outlet takes family 5 only
        {"5B", 2, "KB00", "X", false}, // a character naming no family sets no condition
        {"", 2, "KB00", "F", false},   // a tap missing from the catalogue sets none either
    };
    int n = 0;
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM Elementos");
        Ejecutar("DELETE FROM CabElems");
        const std::string dref = "D" + std::to_string(++n);
        const std::string tref = "T" + std::to_string(n);
        if (*c.cargas) Acabado({.ref = dref, .clase = "D2", .cargas = c.cargas});
        Acabado({.ref = tref, .clase = "T", .cargas = c.cargasToma});
        const int cb = Elemento("CB", "2401");
        const int d2 = Elemento("D2", dref, 1, "DER");
        const int t = Elemento("T", tref, 1, "TOMA");
        Cero(cb, 1, d2, 1);
        Cable(c.cable, 1, d2, c.punto, t, 1);
        const InformeCalculo informe = Resolver();
        EXPECT_EQ(informe.CablesIncompatibles, c.incompatible ? "DER y TOMA - " : "") << n;
        EXPECT_TRUE(informe.CablesPagina.empty()) << n;
    }
    // The last case made incompatible: the pair in the message shown last.
    Ejecutar("UPDATE Acabados SET Cargas = '5' WHERE Ref = 'T7'");
    const std::vector<plataforma::Aviso> avisos = AvisosCalculo(Resolver());
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back().titulo, "ERROR EN CABLES");
    EXPECT_EQ(avisos.back().texto,
              "Tipo de cable incorrecto entre los elementos : \rDER y TOMA - ");
}

TEST_F(Comprobaciones, CableQueCambiaEnUnConectorDePagina) {
    Pagina(1, "M", "A");
    Pagina(2, "M", "A");
    Niveles(70);
    const int cb = Elemento("CB", "2401", 1, "CAB");
    const int po = Elemento("PO", "2", 1, "X");
    const int pi = Elemento("PI", "1", 2, "X");
    const int t = Toma("TS00", {0, 0, 0, 0, 0, 0, 0}, 2);
    Ejecutar("UPDATE Elementos SET Descr = 'TOMA' WHERE ID = " + std::to_string(t));
    Cero(cb, 1, po, 1);
    Cable("KB00", 0, pi, 1, t, 1, 2);
    const InformeCalculo informe = Resolver();
    EXPECT_EQ(informe.CablesPagina, "CAB y TOMA - ");
    EXPECT_TRUE(informe.CablesIncompatibles.empty());
    const std::vector<plataforma::Aviso> avisos = AvisosCalculo(informe);
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos[0].titulo, "ERROR EN CABLES");
    EXPECT_EQ(avisos[0].texto, "El cable de salida y entrada en página debe ser el mismo y no "
                               "coinciden los que unen : \rCAB y TOMA - ");
}

TEST_F(Comprobaciones, MejoresYPeoresTomasEnBandaVYEnFI) {
    // Outlet losses in bands V and IF 2150: TA 10 and 5, TB 10 and 8, TC 6 and 9.
    Pagina(1, "F", "A");
    Niveles(70);
    Acabado({.ref = "RP00", .clase = "R2", .fi = true, .retorno = true, .cargas = "E"});
    Perdidas("RP00", 3, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    const int cb = Elemento("CB", "2401");
    const int r1 = Elemento("R2", "RP00");
    const int r2 = Elemento("R2", "RP00");
    const int ta = Toma("TA00", {0, 0, 0, 0, 10, 0, 5});
    const int tb = Toma("TB00", {0, 0, 0, 0, 10, 0, 8});
    const int tc = Toma("TC00", {0, 0, 0, 0, 6, 0, 9});
    Cero(cb, 1, r1, 1);
    Cero(r1, 2, ta, 1);
    Cero(r1, 3, r2, 1);
    Cero(r2, 2, tb, 1);
    Cero(r2, 3, tc, 1);
    Resolver();
    EXPECT_EQ(Texto("MaxMin", ta), "+"); // worst in band V, then best in IF
    EXPECT_EQ(Entero("Color", ta), 13);
    EXPECT_EQ(Texto("MaxMin", tb), "-"); // shares the worst band V
    EXPECT_EQ(Entero("Color", tb), 9);
    EXPECT_EQ(Texto("MaxMin", tc), "\\"); // best in band V, then worst in IF
    EXPECT_EQ(Entero("Color", tc), 11);
}

TEST_F(Etapas, DeUnaPaginaAsistidaAOtraAutomaticaPorSusConectores) {
    // Page 1 assisted: CB -> K -> PO; page 2 automatic: PI -> K -> D2 (AutoM) -3-> DF (AutoM),
    // each tap output feeding an outlet. Behind the PI the references are chosen and walked;
    // the headend levels stay as stored (the headend's page is assisted).
    Producto("K000", "CC", true, true);
    Perdidas("K000", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    Acabado({.ref = "DA12", .clase = "D2", .plantaInicial = 1, .plantaFinal = 2});
    Perdidas("DA12", 1, {10, 10, 10, 10, 10}, 1);
    Perdidas("DA12", 2, {2, 2, 2, 2, 2}, 1);
    Acabado({.ref = "FA00", .clase = "DF"});
    Perdidas("FA00", 1, {8, 8, 8, 8, 8}, 1);
    Acabado({.ref = "TM00", .clase = "T"});
    Perdidas("TM00", -1, {1, 1, 1, 1, 1}, 1);
    Pagina(1, "M", "A");
    Pagina(2, "M", "P");
    Ejecutar("UPDATE Esquemas SET B1 = 90, B2 = 90, B3 = 90, B4 = 90, B5 = 90");
    const int cb = Elemento("CB", "2401");
    const int po = Elemento("PO", "2", 1, "X");
    const int pi = Elemento("PI", "1", 2, "X");
    const int d2 = Elemento("D2", "?", 2);
    const int df = Elemento("DF", "?", 2);
    const int t1 = Elemento("T", "TM00", 2);
    const int t2 = Elemento("T", "TM00", 2);
    Auto(d2);
    Auto(df);
    Cero(cb, 1, po, 1);
    Cero(pi, 1, d2, 1, 2);
    Cero(d2, 3, df, 1, 2);
    Cero(d2, 2, t1, 1, 2);
    Cero(df, 2, t2, 1, 2);
    const InformeCalculo informe = Resolver();
    EXPECT_EQ(Texto("Ref", d2), "DA12");
    EXPECT_EQ(Texto("Ref", df), "FA00");
    EXPECT_EQ(Entero("Planta", d2), 2);
    EXPECT_EQ(Salida(t1, -1), (std::map<int, double>{{1, 11}, {2, 11}, {3, 11}, {4, 11}, {5, 11}}));
    EXPECT_EQ(Salida(t2, -1), (std::map<int, double>{{1, 11}, {2, 11}, {3, 11}, {4, 11}, {5, 11}}));
    EXPECT_FALSE(informe.NivelesDerivados);
    EXPECT_DOUBLE_EQ(ctx.NivelCabecera[5], 90);
    EXPECT_DOUBLE_EQ(Consulta(*bd, "SELECT B5 FROM Esquemas").escalar().comoReal(), 90);
}
