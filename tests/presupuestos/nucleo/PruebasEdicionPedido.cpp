/*
 * Tests the order editor. An order is opened, optionally from a quote, and its number is stored
 * before anything else is written. Lines are then added from finishes, from headers or by typing.
 * Lines with the same reference and channels merge, and units to order are fitted to packs, with
 * questions when they do not fit. The fixture sets 16 % tax and a euro rate, builds the table
 * catalogue for each test, and reads stored lines back as tuples sorted by reference and channels.
 */
#include "presupuestos/nucleo/EdicionPedido.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoNucleo.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <tuple>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::EstadoTabla;
using plataforma::datos::Valor;

// A stored order line: reference, channels, units needed and to order.
using Linea = std::tuple<int, std::string, std::string, int, int>;

class EdicionDePedido : public prueba::EntornoNucleo {
protected:
    // The base SetUp runs first because CatalogoTablas is built on Bd(), which that SetUp
    // prepares.
    void SetUp() override {
        EntornoNucleo::SetUp();
        mConfig.iva = 16;
        mConfig.euro = 166.386;
        catalogo = std::make_unique<CatalogoTablas>(Bd());
    }

    // Each call builds a fresh editor, so reopening an order shows only what was stored.
    std::unique_ptr<EdicionPedido> Editor() {
        return std::make_unique<EdicionPedido>(Bd(), mConfig, *catalogo, voz.Dar());
    }

    // A new order without quote, its number stored.
    std::unique_ptr<EdicionPedido> Nuevo(const std::string& numero) {
        auto e = Editor();
        EXPECT_TRUE(e->Abrir("-1", -1));
        EXPECT_TRUE(e->GrabarNumero(numero));
        return e;
    }

    void Sql(const std::string& sql) { Bd().ejecutar(sql); }

    // Rows are filtered by the order number bound to :p and sorted, so comparisons do not depend
    // on insertion order.
    std::vector<Linea> Lineas(const std::string& pedido) {
        Consulta q(Bd(), "SELECT \"Ref\", \"Canal1\", \"Canal2\", \"Unidades necesarias\", "
                         "\"Unidades a pedir\" FROM \"PediDet\" WHERE \"NumeroPedido\" = :p "
                         "ORDER BY \"Ref\", \"Canal1\", \"Canal2\"");
        q.param("p", pedido);
        std::vector<Linea> r;
        while (q.siguiente())
            r.emplace_back(static_cast<int>(q.valor(0).comoEntero()), q.valor(1).comoTexto(),
                           q.valor(2).comoTexto(), static_cast<int>(q.valor(3).comoEntero()),
                           static_cast<int>(q.valor(4).comoEntero()));
        return r;
    }

    // Quote 7: monochannel amplifier 2345 twice on channel 23 (3 in reception, 4 in headend),
    // once on channel 45; an inactive converter; other lines: a word and antenna 1101, which
    // is also a catalogue line.
    void PresupuestoConRepetidas() {
        Sql("INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (7)");
        // Canal2 is always empty here, so lines differ only by section, reference and Canal1.
        for (const auto& [seccion, ref, canal, cantidad] :
             std::vector<std::tuple<int, int, const char*, int>>{{1, 2345, "23", 3},
                                                                 {2, 2345, "23", 4},
                                                                 {2, 2345, "45", 2},
                                                                 {2, 2301, "", 1},
                                                                 {3, 1101, "", 2}})
            Sql("INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                "\"Canal2\", \"Cantidad\") VALUES (7, " +
                std::to_string(seccion) + ", " + std::to_string(ref) + ", '" + canal + "', '', " +
                std::to_string(cantidad) + ")");
        Sql("INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Cantidad\", "
            "\"Tarifa\") VALUES (7, 'Caja', 'Caja de registro', 1, 500), (7, '1101', 'Antena', "
            "5, 0)");
    }

    TConfig mConfig;
    std::unique_ptr<CatalogoTablas> catalogo;
};

// The copy waits for the number: CopiarPresupuesto gives 0 before it is stored. Once stored, 3 + 4
// on channel 23 and 2 + 5 for 1101 each need 7, and packs of 10 round every line to order up to
// 10. The order keeps 7 as its quote.
TEST_F(EdicionDePedido, PedidoDesdePresupuestoRedondeaYFusionaPorReferenciaYCanales) {
    PresupuestoConRepetidas();
    auto e = Editor();
    e->RedondearEmbalaje = true;
    ASSERT_TRUE(e->Abrir("-1", 7));
    EXPECT_TRUE(e->CopiaPendiente());
    EXPECT_EQ(e->CopiarPresupuesto(), 0); // nothing before the number is stored
    EXPECT_TRUE(e->GrabarNumero("P-7"));
    EXPECT_FALSE(e->CopiaPendiente());
    // 3 + 4 of channel 23 become one line of one pack; channel 45 is other material; the
    // inactive converter is left out after its message; the other line "1101" adds to the
    // antenna, the word reference is not material.
    EXPECT_EQ(Lineas("P-7"),
              (std::vector<Linea>{
                  {1101, "", "", 7, 10}, {2345, "23", "", 7, 10}, {2345, "45", "", 2, 10}}));
    EXPECT_EQ(Textos(),
              (std::vector<std::string>{"Referencia no válida.El acabado no está activo."}));
    EXPECT_EQ(
        Consulta(Bd(), "SELECT \"NumeroPresupuesto\" FROM \"Pedidos\"").escalar().comoEntero(), 7);
    // Opening and copying leave the flag as set before Abrir.
    EXPECT_TRUE(e->RedondearEmbalaje);
}

// Without rounding, units to order equal units needed: 7, 7 and 2. The flag governs only the copy.
TEST_F(EdicionDePedido, SinRedondeoSeSumanLasUnidadesTalCual) {
    PresupuestoConRepetidas();
    auto e = Editor();
    e->RedondearEmbalaje = false;
    ASSERT_TRUE(e->Abrir("-1", 7));
    ASSERT_TRUE(e->GrabarNumero("P-7"));
    EXPECT_EQ(
        Lineas("P-7"),
        (std::vector<Linea>{{1101, "", "", 7, 7}, {2345, "23", "", 7, 7}, {2345, "45", "", 2, 2}}));
    // Rounding applies again to lines added afterwards: pack 10 for 3 needed and 4 to order.
    voz.olvidar();
    voz.responder(true);
    e->AnadirLinea();
    e->Lineas().ponerCampo("Ref", Valor("1102"));
    e->Lineas().ponerCampo("Unidades necesarias", Valor("3"));
    e->Lineas().ponerCampo("Unidades a pedir", Valor("4"));
    EXPECT_TRUE(e->AceptarLinea());
    ASSERT_EQ(voz.mensajes().size(), 1u);
    EXPECT_EQ(
        voz.mensajes()[0].texto,
        "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea usted cambiarlo por 10 ?");
    // Index 1 is the new 1102, since lines sort by reference after 1101.
    EXPECT_EQ(std::get<4>(Lineas("P-7")[1]), 10);
}

// Each AnadirAcabado call adds one needed unit, and an unpacked need is ordered as one pack of 10.
TEST_F(EdicionDePedido, AcabadosDosVecesUnaLineaYOtrosCanalesAparte) {
    auto e = Nuevo("A1");
    EXPECT_TRUE(e->AnadirAcabado("2345 23   "));
    EXPECT_TRUE(e->AnadirAcabado("2345 23   "));
    EXPECT_EQ(Lineas("A1"), (std::vector<Linea>{{2345, "23", "", 2, 10}}));
    EXPECT_FALSE(e->AnadirAcabado(kNingunAcabado));
    // The same reference on another channel is another line.
    EXPECT_TRUE(e->AnadirAcabado("2345 45   "));
    EXPECT_EQ(Lineas("A1").size(), 2u);
    // Beyond what it orders: the whole packs that hold the need.
    Sql("UPDATE \"PediDet\" SET \"Unidades necesarias\" = 20, \"Unidades a pedir\" = 20 "
        "WHERE \"Canal1\" = '23'");
    e->Lineas().refrescar();
    EXPECT_TRUE(e->AnadirAcabado("2345 23   "));
    // 20 needed plus 1 is 21, and the whole packs of 10 that hold 21 make 30.
    EXPECT_EQ(Lineas("A1")[0], (Linea{2345, "23", "", 21, 30}));
    EXPECT_TRUE(Textos().empty());
}

// Leaving the needed box fills units to order: 12 needed gives two packs, 20.
TEST_F(EdicionDePedido, LineaNuevaConClaveExistenteSeSumaALaGuardada) {
    auto e = Nuevo("A2");
    ASSERT_TRUE(e->AnadirAcabado("1101      "));
    e->AnadirLinea();
    e->Lineas().ponerCampo("Ref", Valor("1101"));
    e->Lineas().ponerCampo("Unidades necesarias", Valor("12"));
    e->SalirUnidadesNecesarias();
    EXPECT_EQ(e->Lineas().campo("Unidades a pedir").comoEntero(), 20);
    EXPECT_TRUE(e->AceptarLinea());
    // One line: 1 + 12 needed, and the 10 it ordered grow to the packs that hold 13.
    EXPECT_EQ(Lineas("A2"), (std::vector<Linea>{{1101, "", "", 13, 20}}));
}

// Each refusal keeps the line inserting with what was typed, so the reference can be corrected in
// place.
TEST_F(EdicionDePedido, LineasRechazadasQuedanEnEdicion) {
    auto e = Nuevo("A3");
    // Accepting a line without reference asks for one and keeps what was typed.
    e->AnadirLinea();
    e->Lineas().ponerCampo("Unidades necesarias", Valor("5"));
    EXPECT_FALSE(e->AceptarLinea());
    EXPECT_EQ(Textos().back(), textos::kDebeIntroducirReferencia.texto);
    EXPECT_EQ(e->Lineas().estado(), EstadoTabla::Insertando);
    EXPECT_EQ(e->Lineas().campo("Unidades necesarias").comoEntero(), 5);
    // A monochannel amplifier without its channel: the channel message, the line still there.
    e->Lineas().ponerCampo("Ref", Valor("2345"));
    EXPECT_FALSE(e->AceptarLinea());
    EXPECT_EQ(voz.mensajes().back().titulo, "CANALES ERRÓNEOS");
    EXPECT_EQ(e->Lineas().estado(), EstadoTabla::Insertando);
    // Unknown and zero references are refused.
    for (const char* ref : {"9999", "0"}) {
        e->Lineas().ponerCampo("Ref", Valor(ref));
        EXPECT_FALSE(e->AceptarLinea()) << ref;
        EXPECT_EQ(Textos().back(), "Referencia no válida") << ref;
    }
    // Cancelling drops the unaccepted line, so the order stays empty.
    e->CancelarLinea();
    EXPECT_TRUE(Lineas("A3").empty());
}

// Reference 1101 packs in tens. A quantity that is not a multiple asks, and Yes stores 10 while No
// keeps 4. Several packs where one is enough only informs. 14 for 14 offers 20. 3 to order for 10
// needed says nothing and stores 3.
TEST_F(EdicionDePedido, PreguntasDeEmbalajeAlGrabarUnaReferenciaNueva) {
    struct Caso {
        int necesarias, aPedir;
        bool respuesta; // the question's answer: true "Sí"
        const char* mensaje;
        int guardadas;
    };
    const Caso casos[] = {
        {3, 4, true,
         "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea usted cambiarlo por 10 ?", 10},
        {3, 4, false,
         "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea usted cambiarlo por 10 ?", 4},
        {3, 20, false,
         "El nº de unidades a pedir se ajusta a varios embalajes, pero sería suficiente con pedir "
         "10 unidades.",
         20},
        {14, 14, true,
         "El nº de unidades a pedir que se ajusta a las  unidades por embalaje y a la cantidad "
         "necesaria es  20 .¿ Desea usted cambiarlo ?",
         20},
        {10, 3, false, nullptr, 3},
    };
    int i = 0;
    for (const Caso& c : casos) {
        const std::string numero = "E" + std::to_string(++i);
        auto e = Nuevo(numero);
        voz.olvidar();
        // Only messages with a question mark wait for an answer, so only those get one set.
        if (c.mensaje && std::string(c.mensaje).find('?') != std::string::npos)
            voz.responder(c.respuesta);
        e->AnadirLinea();
        e->Lineas().ponerCampo("Ref", Valor("1101"));
        e->Lineas().ponerCampo("Unidades necesarias", Valor(std::to_string(c.necesarias)));
        e->Lineas().ponerCampo("Unidades a pedir", Valor(std::to_string(c.aPedir)));
        EXPECT_TRUE(e->AceptarLinea()) << i;
        EXPECT_EQ(Textos(),
                  c.mensaje ? std::vector<std::string>{c.mensaje} : std::vector<std::string>{})
            << i;
        EXPECT_EQ(std::get<4>(Lineas(numero).at(0)), c.guardadas) << i;
    }
}

// Header 3's lines merge with the 1101 already present: 1 + 2 = 3 gives 10, 12 on channel 23 gives
// 20, and 1 on channel 45 gives 10. Sections do not split order lines. InsertarCabecera returns
// the code it inserted, and 0 for code 0.
TEST_F(EdicionDePedido, CabeceraSeFusionaPorClaveYRedondea) {
    Sql("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (3, 'Mástil')");
    Sql("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\", "
        "\"Canal1\", \"Canal2\") VALUES (3, 1, 1101, 2, '', ''), (3, 2, 2345, 12, '23', ''), "
        "(3, 4, 2345, 1, '45', '')");
    auto e = Nuevo("C1");
    ASSERT_TRUE(e->AnadirAcabado("1101      "));
    EXPECT_EQ(e->InsertarCabecera(3), 3);
    EXPECT_EQ(Lineas("C1"),
              (std::vector<Linea>{
                  {1101, "", "", 3, 10}, {2345, "23", "", 12, 20}, {2345, "45", "", 1, 10}}));
    EXPECT_EQ(e->InsertarCabecera(0), 0);
}

// A repeated number is refused and leaves Numero empty. Leaving without a number asks first: No
// keeps the window open, and Yes closes without storing an order, so only X1 remains.
TEST_F(EdicionDePedido, NumeroRepetidoYCierreSinNumero) {
    Sql("INSERT INTO \"Pedidos\" (\"NumeroPedido\") VALUES ('X1')");
    auto e = Editor();
    ASSERT_TRUE(e->Abrir("-1", -1));
    EXPECT_FALSE(e->GrabarNumero("X1"));
    EXPECT_EQ(Textos(), (std::vector<std::string>{textos::kPedidoExistente.texto}));
    EXPECT_FALSE(e->Numero().has_value());
    // Leaving without a number, answering No then Yes, stores nothing.
    voz.responder(false);
    EXPECT_FALSE(e->ConsultarCierre("nota"));
    voz.responder(true);
    EXPECT_TRUE(e->ConsultarCierre("nota"));
    e.reset();
    EXPECT_EQ(Consulta(Bd(), "SELECT COUNT(*) FROM \"Pedidos\"").escalar().comoEntero(), 1);
    // The refusal is a notice, the questions wait for their answer; each keeps its caption and
    // icon, in the order they came.
    const Aviso salir{textos::kSalirSinNumeroPedido.texto, textos::kSalirSinNumeroPedido.titulo,
                      IconoAviso::Informacion};
    EXPECT_EQ(voz.mensajes(), (std::vector<Aviso>{textos::kPedidoExistente, salir, salir}));
}

// Mode 2 reads back as 3, and the impossible 31/2 is refused while 3/2 is kept. Closing stores the
// observations, and reopening R1 finds them with its one line. An unknown number or quote 0 does
// not open.
TEST_F(EdicionDePedido, CierreGuardaObservacionesYReabre) {
    {
        auto e = Nuevo("R1");
        e->PonerModoEnvio(2);
        EXPECT_TRUE(e->TeclearFecha("3/2/2001"));
        EXPECT_FALSE(e->TeclearFecha("31/2/2001"));
        ASSERT_TRUE(e->AnadirAcabado("1101      "));
        voz.responder(true);
        EXPECT_TRUE(e->ConsultarCierre("Entregar por la mañana"));
    }
    auto e = Editor();
    ASSERT_TRUE(e->Abrir("R1", -1));
    EXPECT_EQ(e->Cabecera().campo("ModoEnvio").comoEntero(), 3);
    EXPECT_EQ(e->Cabecera().campo("Observaciones").comoTexto(), "Entregar por la mañana");
    EXPECT_EQ(e->Cabecera().campo("Fecha").comoFecha(),
              std::chrono::year_month_day(std::chrono::year(2001), std::chrono::month(2),
                                          std::chrono::day(3)));
    EXPECT_EQ(e->Lineas().numRegistros(), 1);
    EXPECT_FALSE(Editor()->Abrir("NO", -1));
    EXPECT_EQ(Textos().back(), textos::kPedidoNoEncontrado.texto);
    EXPECT_FALSE(Editor()->Abrir("-1", 0));
}

TEST_F(EdicionDePedido, BorrarPedidoConSusLineas) {
    {
        auto e = Nuevo("B1");
        ASSERT_TRUE(e->AnadirAcabado("1101      "));
        ASSERT_TRUE(e->AnadirAcabado("1102      "));
    }
    {
        auto e = Nuevo("B2");
        ASSERT_TRUE(e->AnadirAcabado("1101      "));
    }
    // Deleting B1 removes its order row and its lines, and leaves B2 with its one line.
    BorrarPedido(Bd(), "B1");
    EXPECT_TRUE(Lineas("B1").empty());
    EXPECT_EQ(Lineas("B2").size(), 1u);
    EXPECT_EQ(Consulta(Bd(), "SELECT COUNT(*) FROM \"Pedidos\"").escalar().comoEntero(), 1);
}

} // namespace
} // namespace presupuestos
