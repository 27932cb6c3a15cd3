/*
 * Tests the line rules as plain functions, with no database. Each Regla* function takes a window
 * kind and the typed text and returns an Entrada: asignar says whether to write, valor says what
 * to write (an empty optional means null) and aviso holds the message to show. The AntesDeGrabar*
 * functions check a whole line against a ConsultaCatalogo, may fill in quantity and discount on
 * the line passed to them, and return a Veredicto with grabar and aviso. CatalogoPrueba supplies
 * that catalogue from two maps, so each case sets only the finishes and families it needs.
 */
#include "presupuestos/nucleo/ReglasLineas.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <map>

namespace presupuestos {
namespace {

// This is the channel message the line windows use. The explorer rule further down expects a
// different text and a different title.
const Aviso kCanal{"Los canales a especificar estarán comprendidos entre 2-12, 21-69 o S1-S38.",
                   "CANALES ERRÓNEOS", IconoAviso::Error};

// Typed text, the field's value afterwards (starting from "OLD") and whether the channel message
// was shown.
struct CasoCanal {
    const char* tecleado;
    // "OLD" here means the rule chose not to assign, so the field kept its previous value.
    const char* resultado;
    bool mensaje;
};

class ReglaDeCanal : public ::testing::TestWithParam<CasoCanal> {};

TEST_P(ReglaDeCanal, EnLineasDePresupuesto) {
    const CasoCanal& c = GetParam();
    // Each case is run in all four windows with only the text given, and every window must give
    // the same result.
    for (VentanaLineas v : {VentanaLineas::Presupuesto, VentanaLineas::Otros,
                            VentanaLineas::Cabecera, VentanaLineas::Pedido}) {
        std::string campo = "OLD";
        const Entrada<std::string> e = ReglaCanal(v, c.tecleado);
        // An assignment without a value is read as "", so a null assignment would show as "" and
        // not as "OLD".
        if (e.asignar) campo = e.valor.value_or("");
        EXPECT_EQ(campo, c.resultado) << c.tecleado;
        EXPECT_EQ(e.aviso.has_value(), c.mensaje) << c.tecleado;
        if (e.aviso) {
            EXPECT_EQ(*e.aviso, kCanal);
        }
    }
}

// Accepted texts are 2–12, 21–69 and S1–S38. 1, 13, 20, 70, -5, S0 and S39 are refused with a
// message. "SAB" and "" are dropped silently. " 21 " is trimmed to 21, X12 becomes S12, and S05
// keeps its zero.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReglaDeCanal,
    ::testing::Values(CasoCanal{"1", "OLD", true}, CasoCanal{"13", "OLD", true},
                      CasoCanal{"20", "OLD", true}, CasoCanal{"70", "OLD", true},
                      CasoCanal{"-5", "OLD", true}, CasoCanal{"S0", "OLD", true},
                      CasoCanal{"S39", "OLD", true}, CasoCanal{"2", "2", false},
                      CasoCanal{"12", "12", false}, CasoCanal{"21", "21", false},
                      CasoCanal{"69", "69", false}, CasoCanal{"S1", "S1", false},
                      CasoCanal{"S38", "S38", false}, CasoCanal{"S05", "S05", false},
                      CasoCanal{"S5", "S5", false}, CasoCanal{"X12", "S12", false},
                      CasoCanal{"SAB", "OLD", false}, CasoCanal{"", "OLD", false},
                      CasoCanal{" 21 ", "21", false}));

TEST(ReglaDeCanalOtros, ArticuloLibreGuardaLoTecleado) {
    // With the third argument false on an Otros line, the text is stored as typed, even 70, and no
    // message is given.
    const Entrada<std::string> e = ReglaCanal(VentanaLineas::Otros, "70", false);
    EXPECT_TRUE(e.asignar);
    EXPECT_EQ(e.valor, "70");
    EXPECT_FALSE(e.aviso);
}

TEST(ReglaDeCanalSinCanales, VaciarLoBorra) {
    // On a finish that takes no channels an empty text clears a stray channel; others keep it.
    const Entrada<std::string> vaciar = ReglaCanal(VentanaLineas::Pedido, " ", true, true);
    EXPECT_TRUE(vaciar.asignar);
    EXPECT_EQ(vaciar.valor, "");
    // With the fourth argument false, an empty text assigns nothing and the stray channel stays.
    EXPECT_FALSE(ReglaCanal(VentanaLineas::Pedido, "", true, false).asignar);
    // A real channel is still taken normally when the fourth argument is true.
    EXPECT_EQ(ReglaCanal(VentanaLineas::Pedido, "21", true, true).valor, "21");
}

TEST(ReglaDeReferencia, RangoPorVentana) {
    const Aviso presupuesto{"Referencia no válida. Las referencias están comprendidas entre 1000 y "
                            "9999. Por favor introduzca una referencia en ese rango.",
                            "ERROR", IconoAviso::Aviso};
    // Order lines use different wording for the same range, so each window is compared with its
    // own exact text.
    const Aviso pedido{"Referencia no válida. Las referencias están comprendidas entre 1000 y "
                       "9999, introduzca por favor una referencia en este rango",
                       "ERROR", IconoAviso::Aviso};
    for (VentanaLineas v : {VentanaLineas::Presupuesto, VentanaLineas::Cabecera}) {
        EXPECT_EQ(ReglaReferencia(v, "999").aviso, presupuesto);
        EXPECT_EQ(ReglaReferencia(v, "10000").aviso, presupuesto);
        // A text that is not a number gets the same message as an out-of-range number.
        EXPECT_EQ(ReglaReferencia(v, "12a4").aviso, presupuesto);
        EXPECT_EQ(ReglaReferencia(v, "1000").valor, 1000);
        EXPECT_EQ(ReglaReferencia(v, "9999").valor, 9999);
    }
    // Order lines take 999 while typing; the store refuses it.
    const auto e = ReglaReferencia(VentanaLineas::Pedido, "999");
    EXPECT_TRUE(e.asignar);
    EXPECT_EQ(e.valor, 999);
    // Order lines still refuse texts above 9999 and non-numbers while typing, with the order
    // wording.
    EXPECT_EQ(ReglaReferencia(VentanaLineas::Pedido, "40000").aviso, pedido);
    EXPECT_EQ(ReglaReferencia(VentanaLineas::Pedido, "abc").aviso, pedido);
    // An empty text empties the field; the store rule then speaks.
    const auto vacia = ReglaReferencia(VentanaLineas::Presupuesto, "");
    EXPECT_TRUE(vacia.asignar);
    EXPECT_FALSE(vacia.valor);
}

TEST(ReglaDeCantidadYDescuento, RangosPorVentana) {
    const Aviso cantidad{"Cantidad no válida", "ERROR", IconoAviso::Aviso};
    const Aviso descuento{"Descuento no válido", "ERROR", IconoAviso::Aviso};
    struct Caso {
        VentanaLineas v;
        const char* texto;
        bool aceptado;
    };
    // Quantity limits by window: Presupuesto accepts 1 to 32700, Cabecera up to 32000 and Otros 1
    // to 32767. Pedido refuses 0 and the fraction 1.5. Each refusal carries exactly the quantity
    // message, and each acceptance carries none.
    for (const Caso& c :
         {Caso{VentanaLineas::Presupuesto, "0", false}, Caso{VentanaLineas::Presupuesto, "1", true},
          Caso{VentanaLineas::Presupuesto, "32700", true},
          Caso{VentanaLineas::Presupuesto, "32701", false},
          Caso{VentanaLineas::Cabecera, "32000", true},
          Caso{VentanaLineas::Cabecera, "32001", false}, Caso{VentanaLineas::Otros, "-3", false},
          Caso{VentanaLineas::Otros, "0", false}, Caso{VentanaLineas::Otros, "1", true},
          Caso{VentanaLineas::Otros, "32767", true}, Caso{VentanaLineas::Otros, "32768", false},
          Caso{VentanaLineas::Pedido, "0", false}, Caso{VentanaLineas::Pedido, "5", true},
          Caso{VentanaLineas::Pedido, "1.5", false}}) {
        const auto e = ReglaCantidad(c.v, c.texto);
        EXPECT_EQ(e.asignar, c.aceptado) << c.texto;
        EXPECT_EQ(e.aviso.has_value(), !c.aceptado) << c.texto;
        if (e.aviso) {
            EXPECT_EQ(*e.aviso, cantidad);
        }
    }
    // The discount range is 0 to 100 inclusive, so 100 is taken and 100.5 and -1 are refused.
    // Decimals are allowed on budget lines.
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Presupuesto, "12.5").valor, 12.5);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Presupuesto, "100").valor, 100.0);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Presupuesto, "100.5").aviso, descuento);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Presupuesto, "-1").aviso, descuento);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Presupuesto, "diez").aviso, descuento);
    // A discount above 100 would make a negative subtotal, on any line.
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Otros, "150").aviso, descuento);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Otros, "-5").aviso, descuento);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Otros, "7.5").valor, 7.5);
    // Order lines take 15 but refuse 15.5.
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Pedido, "15").valor, 15.0);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Pedido, "101").aviso, descuento);
    EXPECT_EQ(ReglaDescuento(VentanaLineas::Pedido, "15.5").aviso, descuento);
    // An empty discount means none chosen: the field is emptied, not set to 0.
    const auto vacio = ReglaDescuento(VentanaLineas::Presupuesto, "");
    EXPECT_TRUE(vacio.asignar);
    EXPECT_FALSE(vacio.valor);
}

TEST(ReglaDeUnidadesAPedir, NoPositivoPasaAUno) {
    // Zero or a negative number is assigned as 1 with an ATENCIÓN warning. A text that is not a
    // number gets the same message with the ERROR title.
    const auto cero = ReglaUnidadesAPedir("0");
    EXPECT_TRUE(cero.asignar);
    EXPECT_EQ(cero.valor, 1);
    EXPECT_EQ(cero.aviso, (Aviso{"Cantidad no válida", "ATENCIÓN", IconoAviso::Aviso}));
    EXPECT_EQ(ReglaUnidadesAPedir("-4").valor, 1);
    EXPECT_EQ(ReglaUnidadesAPedir("7").valor, 7);
    EXPECT_FALSE(ReglaUnidadesAPedir("7").aviso);
    EXPECT_EQ(ReglaUnidadesAPedir("x").aviso,
              (Aviso{"Cantidad no válida", "ERROR", IconoAviso::Aviso}));
}

TEST(CanalesDelExplorador, ValidacionAlSalir) {
    const Aviso aviso{"Los canales a especificar estarán comprendidos entre 2-12, 21-69, S1-S38.",
                      "CANAL NO VÁLIDO", IconoAviso::Error};
    // A blank or all-space channel in the explorer becomes "2".
    EXPECT_EQ(ReglaCanalExplorador("").texto, "2");
    EXPECT_EQ(ReglaCanalExplorador("   ").texto, "2");
    EXPECT_FALSE(ReglaCanalExplorador("21").aviso);
    EXPECT_FALSE(ReglaCanalExplorador("S38").aviso);
    EXPECT_FALSE(ReglaCanalExplorador("S1").aviso);
    // An out-of-range channel keeps its text and gets a warning, so the user can correct it.
    for (const char* malo : {"1", "13", "70", "S0", "S39"}) {
        const CanalExplorador r = ReglaCanalExplorador(malo);
        EXPECT_EQ(r.aviso, aviso) << malo;
        EXPECT_EQ(r.texto, malo); // the text stays for the user to correct
    }
    // "S" and "SAB" throw ErrorConversion here. ReglaCanal, by contrast, drops "SAB" silently.
    EXPECT_THROW(ReglaCanalExplorador("S"), plataforma::ErrorConversion);
    EXPECT_THROW(ReglaCanalExplorador("SAB"), plataforma::ErrorConversion);
}

// A small catalogue in memory.
class CatalogoPrueba : public ConsultaCatalogo {
public:
    // Finishes keyed by their reference text.
    std::map<std::string, FichaAcabado> acabados;
    // Families keyed by their number.
    std::map<std::int32_t, FichaFamilia> familias;

    // Returns the stored record, or nullopt for an unknown reference.
    std::optional<FichaAcabado> Acabado(const std::string& ref) const override {
        auto it = acabados.find(ref);
        return it == acabados.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<FichaFamilia> Familia(std::int32_t ref) const override {
        auto it = familias.find(ref);
        return it == familias.end() ? std::nullopt : std::optional(it->second);
    }
    // By default a finish is active, belongs to family 1234 and has no discount of its own.
    void Anadir(const char* ref, std::optional<int> canales, bool activo = true,
                std::optional<int> familia = 1234, std::optional<double> dto = std::nullopt) {
        FichaAcabado a;
        a.ref = ref;
        a.canales = canales;
        a.activo = activo;
        a.familia = familia;
        a.dtoVenta = dto;
        acabados[ref] = a;
    }
    void AnadirFamilia(std::int32_t ref, std::optional<int> dto) {
        FichaFamilia f;
        f.ref = ref;
        f.dtoVenta = dto;
        familias[ref] = f;
    }
};

TEST(ComprobarCanalesEnCatalogo, PorNumeroDeCanales) {
    CatalogoPrueba cat;
    cat.Anadir("1000", 0);
    cat.Anadir("1001", 1);
    cat.Anadir("1002", 2);
    cat.Anadir("1003", 3);
    const std::string nada = "Para la referencia elegida no se especifican canales.";
    const std::string mono =
        "La referencia elegida es monocanal , por favor especifique el canal que desee ";
    const std::string dos =
        "Para la referencia elegida deben especificarse los dos canales que se desean.";
    struct Caso {
        const char* ref;
        const char* c1;
        const char* c2;
        std::string mensaje; // "" accepted
    };
    // With 0 channels any channel that is not blank is refused, while spaces count as none. With 1
    // channel at least one must be given, and two are also taken. With 2 channels both are needed.
    // 3 channels accept anything. An unknown reference such as 9999 or LIBRE gives no message.
    for (const Caso& c :
         {Caso{"1000", "", "", ""}, Caso{"1000", "21", "", nada}, Caso{"1000", "", "21", nada},
          Caso{"1000", "  ", " ", ""}, Caso{"1001", "", "", mono}, Caso{"1001", "21", "", ""},
          Caso{"1001", "", "21", ""}, Caso{"1001", "21", "22", ""}, Caso{"1002", "21", "", dos},
          Caso{"1002", "", "22", dos}, Caso{"1002", "21", "22", ""}, Caso{"1003", "", "", ""},
          Caso{"1003", "5", "6", ""}, Caso{"9999", "5", "", ""}, Caso{"LIBRE", "x", "", ""}}) {
        const auto aviso = ComprobarCanales(c.ref, c.c1, c.c2, cat);
        // An empty expected message means no aviso is returned.
        EXPECT_EQ(aviso ? aviso->texto : "", c.mensaje) << c.ref << " " << c.c1 << "/" << c.c2;
        if (aviso) {
            EXPECT_EQ(aviso->titulo, "CANALES ERRÓNEOS");
            EXPECT_EQ(aviso->icono, IconoAviso::Error);
        }
    }
}

TEST(DescuentoVentaDeReferencia, PropioYPorFamilias) {
    CatalogoPrueba cat;
    cat.Anadir("2345", 0, true, 1234);
    cat.AnadirFamilia(1234, std::nullopt);
    cat.AnadirFamilia(1200, 15);
    cat.AnadirFamilia(1000, 40);
    // With no discount of its own, 2345 takes the first family on the chain that has one, so
    // 1200's 15 is used and 1000's 40 is never reached.
    EXPECT_EQ(DescuentoVenta(2345, cat), 15); // 1234 none, 1230 missing, 1200 has 15
    cat.Anadir("2346", 0, true, 1234, 0.0);
    // The finish's own 0 wins over the family chain.
    EXPECT_EQ(DescuentoVenta(2346, cat), 0); // its own 0 wins over the family
    cat.Anadir("2347", 0, true, 1234, 7.5);
    EXPECT_EQ(DescuentoVenta(2347, cat), 7.5);
    cat.AnadirFamilia(1230, 0);
    // Once 1230 exists with 0, the chain stops there, so 2345 now gets 0.
    EXPECT_EQ(DescuentoVenta(2345, cat), 0); // a family discount of 0 is a discount
    // An unknown ref, or a family chain with no discounts, gives 0.
    EXPECT_EQ(DescuentoVenta(9999, cat), 0);
    cat.Anadir("3000", 0, true, 5555);
    EXPECT_EQ(DescuentoVenta(3000, cat), 0);
}

TEST(AntesDeGrabar, LineasDePresupuesto) {
    CatalogoPrueba cat;
    cat.Anadir("1500", 1, true, 1200);
    cat.Anadir("1501", 1, false, 1200);
    cat.AnadirFamilia(1200, 15);

    // A default line has no reference, so it is refused with its own message.
    LineaPresupuesto sinRef;
    Veredicto v = AntesDeGrabarLineaPresupuesto(sinRef, cat);
    EXPECT_FALSE(v.grabar);
    EXPECT_EQ(v.aviso,
              (Aviso{"Es necesario introducir la referencia", "ERROR", IconoAviso::Aviso}));

    // The fields in order are ref, quantity, discount and the two channels; 1999 is not in the
    // catalogue.
    LineaPresupuesto desconocida{1999, 2, std::nullopt, "", ""};
    v = AntesDeGrabarLineaPresupuesto(desconocida, cat);
    EXPECT_EQ(v.aviso, (Aviso{"Referencia no válida", "ERROR", IconoAviso::Aviso}));

    LineaPresupuesto inactiva{1501, 2, std::nullopt, "", ""};
    // An inactive finish gets a different text and the Error icon, where an unknown ref gets the
    // Aviso icon.
    v = AntesDeGrabarLineaPresupuesto(inactiva, cat);
    EXPECT_EQ(v.aviso, (Aviso{"Referencia no válida.El acabado no está activo.", "ERROR",
                              IconoAviso::Error}));

    // Empty quantity becomes 1; an empty discount gets the family's; channels are not counted.
    LineaPresupuesto buena{1500, std::nullopt, std::nullopt, "", ""};
    // The verdict fills in the line it was given, so quantity and discount are read from buena
    // afterwards.
    v = AntesDeGrabarLineaPresupuesto(buena, cat);
    EXPECT_TRUE(v.grabar);
    EXPECT_FALSE(v.aviso);
    EXPECT_EQ(buena.cantidad, 1);
    EXPECT_EQ(buena.dtoVenta, 15.0);
    // A discount of 0 stays 0.
    LineaPresupuesto conCero{1500, 4, 0.0, "", ""};
    EXPECT_TRUE(AntesDeGrabarLineaPresupuesto(conCero, cat).grabar);
    EXPECT_EQ(conCero.dtoVenta, 0.0);
    EXPECT_EQ(conCero.cantidad, 4);
}

TEST(AntesDeGrabar, OtrasCabeceraYPedido) {
    CatalogoPrueba cat;
    // 1500 is an active two-channel finish; 1501 takes no channels and is inactive.
    cat.Anadir("1500", 2, true);
    cat.Anadir("1501", 0, false);

    LineaOtros vacia;
    // A line with neither reference nor description is refused with the ATENCIÓN warning.
    Veredicto v = AntesDeGrabarLineaOtros(vacia, cat);
    EXPECT_EQ(v.aviso, (Aviso{"Es necesario introducir una referencia o una descripción ",
                              "ATENCIÓN", IconoAviso::Aviso}));
    LineaOtros libre{"", "Mástil 3 m", std::nullopt, std::nullopt, "", ""};
    // A line with only a description and no reference is stored.
    EXPECT_TRUE(AntesDeGrabarLineaOtros(libre, cat).grabar);
    // Two-channel finish with only one channel: refused on other lines ...
    LineaOtros unCanal{"1500", "", 1, std::nullopt, "21", ""};
    v = AntesDeGrabarLineaOtros(unCanal, cat);
    EXPECT_FALSE(v.grabar);
    EXPECT_EQ(v.aviso->titulo, "CANALES ERRÓNEOS");
    // ... and on order lines, but stored on template lines.
    LineaPedido pedidoUnCanal{1500, "21", ""};
    EXPECT_FALSE(AntesDeGrabarLineaPedido(pedidoUnCanal, cat).grabar);
    LineaCabecera cabeceraUnCanal{1500, 1, "21", ""};
    EXPECT_TRUE(AntesDeGrabarLineaCabecera(cabeceraUnCanal, cat).grabar);

    // Template lines: an empty reference is refused silently; an unknown one with a message.
    LineaCabecera sinRef;
    v = AntesDeGrabarLineaCabecera(sinRef, cat);
    EXPECT_FALSE(v.grabar);
    EXPECT_FALSE(v.aviso);
    LineaCabecera desconocida{9999, 1, "", ""};
    EXPECT_EQ(AntesDeGrabarLineaCabecera(desconocida, cat).aviso->texto, "Referencia no válida");
    // The template line does not look at Activo.
    LineaCabecera inactiva{1501, 1, "", ""};
    // 1501 is inactive and still stores on a template line.
    EXPECT_TRUE(AntesDeGrabarLineaCabecera(inactiva, cat).grabar);

    // Order lines: 999 taken while typing is refused on store; 0 and empty too.
    for (std::optional<std::int32_t> ref :
         {std::optional<std::int32_t>(999), std::optional<std::int32_t>(0),
          std::optional<std::int32_t>()}) {
        LineaPedido l{ref, "", ""};
        v = AntesDeGrabarLineaPedido(l, cat);
        EXPECT_FALSE(v.grabar);
        EXPECT_EQ(v.aviso->texto, "Referencia no válida");
    }
    LineaPedido inactivo{1501, "", ""};
    // Order lines do check Activo, unlike template lines.
    EXPECT_EQ(AntesDeGrabarLineaPedido(inactivo, cat).aviso->texto,
              "Referencia no válida.El acabado no está activo.");
}

TEST(MensajeDeDuplicado, PorVentana) {
    const Aviso referencia{"Referencia duplicada", "¡¡ ATENCIÓN !!", IconoAviso::Aviso};
    // Presupuesto, Cabecera and Pedido share this message; Otros differs in text, title and icon.
    EXPECT_EQ(AvisoDuplicado(VentanaLineas::Presupuesto), referencia);
    EXPECT_EQ(AvisoDuplicado(VentanaLineas::Cabecera), referencia);
    EXPECT_EQ(AvisoDuplicado(VentanaLineas::Pedido), referencia);
    EXPECT_EQ(AvisoDuplicado(VentanaLineas::Otros),
              (Aviso{"Datos duplicados", "ERROR", IconoAviso::Error}));
}

TEST(ReglasDeLinea, UnSegundoSignoNoEsNumero) {
    // A second sign makes the text not a number for every numeric rule, so none of them assigns.
    for (const char* texto : {"--5", "+-5", "-+5", "++5"}) {
        EXPECT_FALSE(ReglaCantidad(VentanaLineas::Otros, texto).asignar) << texto;
        EXPECT_FALSE(ReglaDescuento(VentanaLineas::Otros, texto).asignar) << texto;
        EXPECT_FALSE(ReglaDescuento(VentanaLineas::Pedido, texto).asignar) << texto;
        EXPECT_FALSE(ReglaReferencia(VentanaLineas::Pedido, texto).asignar) << texto;
    }
    // Not a number, so its second and third characters are read as an S channel: "-5".
    for (const char* texto : {"--5", "+-5"})
        EXPECT_FALSE(ReglaCanal(VentanaLineas::Presupuesto, texto, true).asignar) << texto;
}

} // namespace
} // namespace presupuestos
