/*
 * Drives the quote editor through whole editing sessions over the fixture's database, then checks
 * three things: its sums and summary cells, the notices that voz records, and the rows left in the
 * tables. Each test builds editors from one shared configuration and table catalogue. It then
 * calls editor commands in the order a screen would: Nuevo, number, date, section lines, labour
 * lines, other lines, global discount, then close or reopen. Fields are typed through
 * Tabla::ponerCampo, where a refusing rule shows its notice and then aborts. One test also runs
 * EdicionPedido to check that blank input means an empty field there too.
 */
#include "presupuestos/nucleo/EdicionPresupuesto.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/datos/qt/ModeloTabla.h"
#include "presupuestos/comun/EntornoNucleo.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

// Sets the tax rates, the tax kind, the currency divisor and the default logo. The catalogue is
// built after the base SetUp because it needs Bd().
class EdicionDePresupuesto : public prueba::EntornoNucleo {
protected:
    void SetUp() override {
        EntornoNucleo::SetUp();
        // Only one tax applies: with tipo 0 the summary shows the 16 % I.V.A. row, and with tipo 1
        // it shows the 4.5 % I.G.I.C. row.
        mConfig.iva = 16;
        mConfig.igic = 4.5;
        mConfig.tipo = 0;
        mConfig.euro = 166.386;
        // A newly stored quote gets this logo, as the reopen check in the first test shows.
        mConfig.logotipo = "/logos/defecto.bmp";
        catalogo = std::make_unique<CatalogoTablas>(Bd());
    }

    // Every call makes a fresh editor over the same database, configuration and catalogue, so a
    // second editor sees only what the first one stored.
    std::unique_ptr<EdicionPresupuesto> Editor() {
        return std::make_unique<EdicionPresupuesto>(Bd(), mConfig, *catalogo, voz.Dar());
    }

    // A new quote with its number stored.
    std::unique_ptr<EdicionPresupuesto> Nuevo(std::int32_t numero) {
        // EXPECT rather than ASSERT, so a refused number still returns the editor and the calling
        // test carries on.
        auto e = Editor();
        e->Nuevo();
        EXPECT_TRUE(e->TeclearNumero(std::to_string(numero)));
        EXPECT_TRUE(e->GrabarNumero());
        return e;
    }

    // Types a text into a field as a grid does; a rule may refuse it after its message.
    static void Teclear(Tabla& t, const char* campo, const std::string& texto) {
        // Only plataforma::Abortado is swallowed; the notice was already recorded by voz before
        // the throw, so tests still read it from Textos().
        try {
            t.ponerCampo(campo, Valor(texto));
        } catch (const plataforma::Abortado&) {}
    }

    // Runs one SQL statement and returns its single resulting value, for checks made directly
    // against the stored rows.
    Valor Escalar(const std::string& sql) { return Consulta(Bd(), sql).escalar(); }

    // Builds template header codigo with one CabeceraDet row per tuple (ref, first channel,
    // quantity). Seccion counts 1, 2, ... in vector order and Canal2 is always empty.
    void Plantilla(int codigo, const std::vector<std::tuple<int, const char*, int>>& lineas) {
        Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (" +
                      std::to_string(codigo) + ", 'Cabecera " + std::to_string(codigo) + "')");
        int seccion = 1;
        for (const auto& [ref, canal, cantidad] : lineas)
            Bd().ejecutar("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", "
                          "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (" +
                          std::to_string(codigo) + ", " + std::to_string(seccion++) + ", " +
                          std::to_string(ref) + ", " + std::to_string(cantidad) + ", '" + canal +
                          "', '')");
    }

    TConfig mConfig;
    std::unique_ptr<CatalogoTablas> catalogo;
};

// Fills all five sections plus the global discount, closes with a save, then reopens with a new
// editor and checks that the stored quote gives the same total.
TEST_F(EdicionDePresupuesto, UnPresupuestoCompletoSeGuardaYSeReabre) {
    Plantilla(1, {{2345, "21", 2}, {1102, "", 1}});
    {
        auto e = Nuevo(7);
        EXPECT_TRUE(e->TeclearFecha("14/12/2026"));
        e->PonerEstado(1);
        e->MostrarSeccion(1);
        ASSERT_TRUE(e->AnadirAcabado("1101      ")); // antenna, family 1100: 10 %
        e->MostrarSeccion(2);
        // Returns the number of template lines inserted: both here, since neither is refused.
        ASSERT_EQ(e->InsertarCabecera(1), 2); // 2345 ch 21 x2 (15 %), 1102 x1 (10 %)
        e->MostrarSeccion(3);
        ASSERT_TRUE(e->AnadirAcabado("3101      ")); // 1300, family 2100: 5 %
        // The distribution line's quantity typed in its grid.
        e->Lineas().editar();
        Teclear(e->Lineas(), "Cantidad", "4");
        ASSERT_TRUE(e->GrabarLinea());

        e->EntrarManoObra();
        e->AnadirManoObra();
        Teclear(e->ManoObra(), "Descripcion", "Montaje");
        Teclear(e->ManoObra(), "Horas", "2.5");
        Teclear(e->ManoObra(), "PtasHora", "3000");
        Teclear(e->ManoObra(), "Total", "8000"); // replaced on store
        // On acceptance the total becomes hours times rate, 2.5 x 3000 = 7500, which is what Sumas
        // and the stored ManoObra row show below.
        ASSERT_TRUE(e->AceptarManoObra());

        e->EntrarOtros();
        e->AnadirOtros();
        Teclear(e->Otros(), "Ref", "MAST");
        // Leaving the reference field is when catalogue data would be filled in; the description
        // and tariff here are typed afterwards.
        e->SalirReferenciaOtros();
        Teclear(e->Otros(), "Descr", "Mástil 3 m");
        Teclear(e->Otros(), "Tarifa", "5000");
        Teclear(e->Otros(), "Cantidad", "2");
        ASSERT_TRUE(e->AceptarOtros());

        ASSERT_TRUE(e->TeclearDtoGlobal("12.5"));
        // The streamed text is evaluated only when the expectation fails, that is when at least
        // one message exists.
        EXPECT_TRUE(voz.mensajes().empty()) << Textos().front();

        // Sections by hand: 8900 less 10 %; 2 x 15600 less 15 % and 6400 less 10 %;
        // 4 x 1300 less 5 %; 2.5 h x 3000; 2 x 5000.
        const Pesetas captacion = 8010, cabecera = 26520 + 5760, distribucion = 4940;
        EXPECT_EQ(e->Sumas().captacion, captacion);
        EXPECT_EQ(e->Sumas().cabecera, cabecera);
        EXPECT_EQ(e->Sumas().distribucion, distribucion);
        EXPECT_EQ(e->Sumas().manoObra, 7500);
        EXPECT_EQ(e->Sumas().otros, 10000);
        // 8010 + 32280 + 4940 + 7500 + 10000.
        const Pesetas subtotal = 62730;
        EXPECT_EQ(e->Resumen().subtotal, subtotal);
        // 12.5 % of 62730; the base, 62730 - 7841.25 = 54888.75, rounds to 54889.
        EXPECT_EQ(e->Resumen().descuento, 7841); // 7841.25
        EXPECT_EQ(e->Resumen().base, 54889);
        // The tax follows from the rounded base: 54889 x 0.16 = 8782.24. The total is 54889 +
        // 8782.24 = 63671.24, shown as 63671.
        EXPECT_EQ(e->Resumen().impuestoPesetas, 8782); // 8782.24
        EXPECT_EQ(e->Resumen().total, 63671);
        // Row 10 holds the total, row 7 the global discount and row 9 the tax. Column 0 is the
        // label, 1 the pesetas figure and 2 the euro figure.
        EXPECT_EQ(e->CeldasResumen()[10][1], std::string(16, ' ') + "63,671");
        EXPECT_EQ(e->CeldasResumen()[10][2], std::string(16, ' ') + "382.67"); // 63671.24 / 166.386
        EXPECT_EQ(e->CeldasResumen()[7][0], "   Dto. Global  ( 12.5% )");
        EXPECT_EQ(e->CeldasResumen()[9][0], "  I.V.A.  ( 16% )");
        // Section 2 alone: 26520 + 5760.
        EXPECT_EQ(e->TextoSubtotal(2), std::string(16, ' ') + "  32,280");

        // Yes to the close question saves the quote with the three texts, and the third becomes
        // TextoObs.
        voz.responder(true);
        EXPECT_TRUE(e->ConsultarCierre("", "Cabecera", "Obs.", "Pie"));
    }
    auto e = Editor();
    ASSERT_TRUE(e->Abrir(7));
    // Opening loads the stored figures but marks the totals as still to compute;
    // CalcularSiPendiente then rebuilds them.
    EXPECT_TRUE(e->TotalesPendientes());
    // The date typed as day/month/year is stored in year-month-day form.
    EXPECT_EQ(e->Cabecera().campo("Fecha"), Valor("2026-12-14"));
    // The stored state is one above the value given to PonerEstado.
    EXPECT_EQ(e->Cabecera().campo("Estado"), Valor(2));
    EXPECT_EQ(e->Cabecera().campo("Logotipo"), Valor("/logos/defecto.bmp"));
    EXPECT_EQ(e->Cabecera().campo("TextoObs"), Valor("Obs."));
    EXPECT_EQ(e->TextoDtoGlobal(), "12.5");
    e->CalcularSiPendiente();
    EXPECT_EQ(e->Resumen().total, 63671);
    // The four section lines: 1101, 2345, 1102 and 3101.
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PresupDet\" WHERE \"Numero\" = 7"), Valor(4));
    EXPECT_EQ(Escalar("SELECT \"Canal1\" FROM \"PresupDet\" WHERE \"Ref\" = 2345"), Valor("21"));
    // The line takes the section shown when the template was inserted.
    EXPECT_EQ(Escalar("SELECT \"Seccion\" FROM \"PresupDet\" WHERE \"Ref\" = 1102"), Valor(2));
    EXPECT_EQ(Escalar("SELECT \"Total\" FROM \"ManoObra\" WHERE \"Numero\" = 7"), Valor(7500));
}

// Text that is not a number, and numbers too large, keep the field as it was. Zero and negatives
// empty it. Each case gives exactly one notice with its own text and title.
TEST_F(EdicionDePresupuesto, NumeroDePresupuesto) {
    struct Caso {
        const char* texto;
        const Aviso* aviso;
        bool vacio;
    };
    auto e = Editor();
    e->Nuevo();
    for (const Caso& c :
         {Caso{"abc", &textos::kNumeroMuyGrande, false},
          Caso{"40000", &textos::kNumeroMuyGrande, false},
          Caso{"0", &textos::kNumeroNoValido, true}, Caso{"-3", &textos::kNumeroNoValido, true}}) {
        voz.olvidar();
        // Refilled before every case, so the esNulo check tells a kept field from an emptied one.
        e->Cabecera().ponerCampo("Numero", Valor(99));
        EXPECT_FALSE(e->TeclearNumero(c.texto)) << c.texto;
        ASSERT_EQ(voz.mensajes().size(), 1u) << c.texto;
        EXPECT_EQ(Textos().front(), c.aviso->texto);
        EXPECT_EQ(voz.mensajes()[0].titulo, c.aviso->titulo);
        EXPECT_EQ(e->Cabecera().campo("Numero").esNulo(), c.vacio) << c.texto;
    }
    // No number was ever stored, so the editor still has none.
    EXPECT_FALSE(e->Numero());
}

// A number already used is refused only when stored, not when typed. The header stays in insert,
// so another number can be typed and stored in the same session.
TEST_F(EdicionDePresupuesto, UnNumeroExistenteSeRechazaYElPresupuestoSigueNuevo) {
    Nuevo(7)->GrabarCabecera("", "", "", "");
    auto e = Editor();
    e->Nuevo();
    ASSERT_TRUE(e->TeclearNumero("7"));
    EXPECT_FALSE(e->GrabarNumero());
    EXPECT_EQ(Textos(), std::vector<std::string>{textos::kNumeroExistente.texto});
    EXPECT_EQ(e->Cabecera().estado(), EstadoTabla::Insertando);
    ASSERT_TRUE(e->TeclearNumero("8"));
    EXPECT_TRUE(e->GrabarNumero());
    EXPECT_EQ(e->Numero(), 8);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"Presupuestos\""), Valor(2));
}

// The close question without a number is asked first: yes means stay, so the close is refused; no
// closes without storing anything.
TEST_F(EdicionDePresupuesto, CerrarSinNumeroNoGuardaNada) {
    auto e = Editor();
    e->Nuevo();
    EXPECT_TRUE(e->TeclearFecha("1/2/2026"));
    voz.responder(true); // yes: stay and give a number
    EXPECT_FALSE(e->ConsultarCierre("", "", "", ""));
    voz.responder(false);
    EXPECT_TRUE(e->ConsultarCierre("", "", "", ""));
    EXPECT_EQ(voz.mensajes()[0].texto, textos::kGuardarSinNumero.texto);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"Presupuestos\""), Valor(0));
}

TEST_F(EdicionDePresupuesto, UnPresupuestoQueNoExisteNoSeAbre) {
    auto e = Editor();
    EXPECT_FALSE(e->Abrir(12));
    EXPECT_EQ(Textos(), std::vector<std::string>{textos::kPresupuestoNoEncontrado.texto});
}

// Each text is refused with one date notice, and the field stays empty through all of them.
TEST_F(EdicionDePresupuesto, FechaNoValida) {
    auto e = Nuevo(3);
    // A year of two or three digits is no year: "15/3/24" is refused, never read as 0024.
    for (const char* texto : {"31/2/2026", "1-2-2026", "hoy", "1/13/2026", "15/3/24", "15/3/024",
                              "15/3/+2024", "15/ 3/2024"}) {
        voz.olvidar();
        EXPECT_FALSE(e->TeclearFecha(texto)) << texto;
        EXPECT_EQ(Textos(), std::vector<std::string>{textos::kFechaNoValida.texto});
    }
    EXPECT_TRUE(e->Cabecera().campo("Fecha").esNulo());
}

TEST_F(EdicionDePresupuesto, UnaPlantillaSeDetieneEnLaLineaRechazada) {
    Plantilla(2, {{1101, "", 1}, {2345, "5", 1}, {2301, "", 1}, {3101, "", 1}});
    auto e = Nuevo(4);
    e->MostrarSeccion(2);
    EXPECT_EQ(e->InsertarCabecera(2), 2);
    // Both reasons arrive as one message, joined with no space after the period.
    EXPECT_EQ(Textos(),
              std::vector<std::string>{"Referencia no válida.El acabado no está activo."});
    // The page shows its own section again.
    EXPECT_EQ(e->Lineas().numRegistros(), 2);
    EXPECT_EQ(e->Lineas().estado(), EstadoTabla::Navegando);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PresupDet\""), Valor(2));
    // Channels as the template holds them: none on the aerial, "5" on the amplifier.
    EXPECT_EQ(Escalar("SELECT \"Canal1\" FROM \"PresupDet\" WHERE \"Ref\" = 1101"), Valor(""));
    EXPECT_EQ(Escalar("SELECT \"Canal1\" FROM \"PresupDet\" WHERE \"Ref\" = 2345"), Valor("5"));
}

TEST_F(EdicionDePresupuesto, LineasDeSeccionMalas) {
    auto e = Nuevo(5);
    e->MostrarSeccion(1);
    ASSERT_TRUE(e->AnadirAcabado("1101      "));
    // The same finish again: refused, nothing more stored, the line stays in edit.
    EXPECT_FALSE(e->AnadirAcabado("1101      "));
    EXPECT_EQ(Textos(), std::vector<std::string>{"Referencia duplicada"});
    // The refused duplicate is left in insert, not dropped.
    EXPECT_EQ(e->Lineas().estado(), EstadoTabla::Insertando);
    // Shown again, so the one stored line can be reached in navigation.
    e->MostrarSeccion(1);

    // A discount out of range typed in the grid: refused, the stored line keeps its 10.
    voz.olvidar();
    // A grid over the lines with the columns Ref and DtoVenta; index (0, 1) is the first line's
    // discount.
    plataforma::datos::ModeloTabla grid(e->Lineas(), {{"Ref", {}}, {"DtoVenta", {}}});
    EXPECT_FALSE(grid.setData(grid.index(0, 1), QStringLiteral("150")));
    // Drops the refused edit, so the stored row is compared with what the grid left untouched.
    e->Lineas().cancelar();
    EXPECT_EQ(Textos(), std::vector<std::string>{"Descuento no válido"});
    // 10 is the discount the finish took from its family when added.
    EXPECT_EQ(Escalar("SELECT \"DtoVenta\" FROM \"PresupDet\""), Valor(10.0));

    // A reference out of range typed, then none: the line is refused when stored.
    voz.olvidar();
    e->Lineas().anadir();
    // The typed reference is refused by its range rule, leaving the field empty, so storing then
    // fails on the missing reference: two notices in that order.
    Teclear(e->Lineas(), "Ref", "999");
    EXPECT_FALSE(e->GrabarLinea());
    EXPECT_EQ(Textos(), (std::vector<std::string>{
                            "Referencia no válida. Las referencias están comprendidas entre 1000 "
                            "y 9999. Por favor introduzca una referencia en ese rango.",
                            "Es necesario introducir la referencia"}));
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PresupDet\""), Valor(1));
}

// The section navigator's commands as the editor runs them: a line opened, typed and dropped
// leaves the stored one as it was; reading again never stores a line in edit.
TEST_F(EdicionDePresupuesto, LineasDeSeccionAbiertasDescartadasYReleidas) {
    auto e = Nuevo(11);
    e->MostrarSeccion(1);
    Tabla& lineas = e->Lineas();
    // Fails with no line to edit and leaves the table navigating.
    EXPECT_FALSE(e->EditarLinea()); // no line yet
    EXPECT_EQ(lineas.estado(), EstadoTabla::Navegando);
    ASSERT_TRUE(e->AnadirAcabado("1101      "));

    ASSERT_TRUE(e->InsertarLinea());
    EXPECT_EQ(lineas.estado(), EstadoTabla::Insertando);
    e->CancelarLinea();
    EXPECT_EQ(lineas.estado(), EstadoTabla::Navegando);
    EXPECT_EQ(lineas.numRegistros(), 1);

    ASSERT_TRUE(e->EditarLinea());
    Teclear(lineas, "Cantidad", "3");
    // Reading again while a line is in edit keeps it in edit and stores nothing, so the database
    // still holds quantity 1.
    e->RefrescarLineas();
    EXPECT_EQ(lineas.estado(), EstadoTabla::Editando);
    EXPECT_EQ(Escalar("SELECT \"Cantidad\" FROM \"PresupDet\""), Valor(1));
    e->CancelarLinea();
    // A second cancel with nothing in edit changes nothing.
    e->CancelarLinea(); // nothing left to drop
    EXPECT_EQ(lineas.campo("Cantidad"), Valor(1));
    EXPECT_EQ(Escalar("SELECT \"Cantidad\" FROM \"PresupDet\""), Valor(1));

    // A line of this section stored elsewhere shows once the lines are read again.
    Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", \"Canal1\", "
                  "\"Canal2\", \"Cantidad\") VALUES (11, 1102, 1, '', '', 1)");
    // The row inserted directly into the database appears, with no notice shown.
    e->RefrescarLineas();
    EXPECT_EQ(lineas.numRegistros(), 2);
    EXPECT_TRUE(voz.mensajes().empty());
}

// Moving to another line or inserting one with a line in edit stores that line as Enter does:
// the sums follow it, and a repeated reference is refused with its notice, the line kept.
TEST_F(EdicionDePresupuesto, MoverseOInsertarGrabaLaLineaEnEdicion) {
    using M = MovimientoLinea;
    struct Caso {
        const char* nombre;
        std::function<bool(EdicionPresupuesto&)> orden;
    };
    const std::vector<Caso> casos{
        {"insertar", [](EdicionPresupuesto& e) { return e.InsertarLinea(); }},
        {"primera", [](EdicionPresupuesto& e) { return e.MoverLinea(M::Primera); }},
        {"anterior", [](EdicionPresupuesto& e) { return e.MoverLinea(M::Anterior); }},
        {"siguiente", [](EdicionPresupuesto& e) { return e.MoverLinea(M::Siguiente); }},
        {"ultima", [](EdicionPresupuesto& e) { return e.MoverLinea(M::Ultima); }}};
    std::int32_t numero = 30;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        voz.olvidar();
        // A new quote per command, numbered 31 onward, so counts filtered by Numero see only this
        // case's two lines.
        auto e = Nuevo(++numero);
        e->MostrarSeccion(1);
        ASSERT_TRUE(e->AnadirAcabado("1101      "));
        ASSERT_TRUE(e->AnadirAcabado("1102      "));
        const Pesetas antes = e->Sumas().captacion;
        const std::string filtro =
            " FROM \"PresupDet\" WHERE \"Numero\" = " + std::to_string(numero);

        // Both lines start with quantity 1. Editing the current one to 3 and then running the
        // command stores it, so the quantities sum to 3 + 1 = 4.
        ASSERT_TRUE(e->EditarLinea());
        Teclear(e->Lineas(), "Cantidad", "3");
        EXPECT_TRUE(caso.orden(*e));
        EXPECT_EQ(Escalar("SELECT SUM(\"Cantidad\")" + filtro), Valor(4));
        EXPECT_GT(e->Sumas().captacion, antes);
        const Pesetas mostrada = e->Sumas().captacion;
        // A full recalculation must give the same section sum that the command already showed.
        e->CalcularTodo();
        EXPECT_EQ(e->Sumas().captacion, mostrada);
        // Only the insert command leaves a new line open, and it is dropped before the duplicate
        // check.
        if (e->Lineas().enEdicion()) e->CancelarLinea(); // the inserted line

        e->InsertarLinea();
        Teclear(e->Lineas(), "Ref", "1101");
        // The command first stores the line in edit; the repeated 1101 makes that fail, so the
        // command does not go ahead.
        EXPECT_FALSE(caso.orden(*e));
        EXPECT_EQ(Textos(), std::vector<std::string>{"Referencia duplicada"});
        EXPECT_EQ(e->Lineas().estado(), EstadoTabla::Insertando);
        EXPECT_EQ(Escalar("SELECT COUNT(*)" + filtro), Valor(2));
        e->CancelarLinea();
    }
}

TEST_F(EdicionDePresupuesto, BorrarLaUltimaLineaDejaLaSeccionACero) {
    auto e = Nuevo(6);
    e->MostrarSeccion(3);
    ASSERT_TRUE(e->AnadirAcabado("3101      "));
    // 1300 less the finish's 5 % gives 1235.
    EXPECT_EQ(e->Sumas().distribucion, 1235);
    voz.responder(false);
    // Declining the confirmation keeps the line and returns false. The question asked is the first
    // message recorded.
    EXPECT_FALSE(e->BorrarLinea());
    voz.responder(true);
    EXPECT_TRUE(e->BorrarLinea());
    EXPECT_EQ(voz.mensajes()[0].texto, textos::kBorrarReferencia.texto);
    EXPECT_EQ(e->Sumas().distribucion, 0);
    // With no lines left the section subtotal is zero, padded to the same 24-character width as
    // the section 2 subtotal above.
    EXPECT_EQ(e->TextoSubtotal(3), std::string(21, ' ') + "  0");
}

// Line description, tariff and subtotal come from the Acabados catalogue row each time the lines
// are read, not from values kept on the line.
TEST_F(EdicionDePresupuesto, LasLineasMuestranElCatalogoTalComoEsta) {
    auto e = Nuevo(9);
    e->MostrarSeccion(2);
    ASSERT_TRUE(e->AnadirAcabado("2360      "));
    Tabla& lineas = e->Lineas();
    EXPECT_EQ(lineas.campo("Descripcion"), Valor("amplificador banda ancha"));
    EXPECT_EQ(lineas.campo("Subtotal"), Valor(9900));
    // A price and a name changed in the catalogue show at the next reading of the lines.
    Bd().ejecutar(
        "UPDATE \"Acabados\" SET \"Tarifa\" = 10100, \"Denominacion\" = 'Amplificador BA' "
        "WHERE \"Ref\" = '2360'");
    lineas.refrescar();
    EXPECT_EQ(lineas.campo("Descripcion"), Valor("Amplificador BA"));
    EXPECT_EQ(lineas.campo("Tarifa"), Valor(10100));
    EXPECT_EQ(lineas.campo("Subtotal"), Valor(10100));
}

TEST_F(EdicionDePresupuesto, LineasDeManoDeObraNumeradas) {
    auto e = Nuevo(8);
    // With no labour lines there is nothing to enter, so it returns false.
    EXPECT_FALSE(e->EntrarManoObra());
    for (const char* descr : {"Montaje", "Ajuste"}) {
        e->AnadirManoObra();
        // While a line is being added the mode text says so; after acceptance it is empty again.
        EXPECT_EQ(e->ModoManoObra(), textos::kAnadirMO);
        Teclear(e->ManoObra(), "Descripcion", descr);
        ASSERT_TRUE(e->AceptarManoObra());
        EXPECT_EQ(e->ModoManoObra(), "");
    }
    // The insertion counts one and the acceptance one more.
    EXPECT_EQ(Escalar("SELECT group_concat(\"Linea\") FROM \"ManoObra\""), Valor("2,3"));

    // Two lines edited one after the other both keep their numbers.
    ASSERT_TRUE(e->EntrarManoObra());
    // The highest line number stored, 3 after the two additions.
    EXPECT_EQ(e->UltimaLinea(), 3);
    for (const char* horas : {"1", "2"}) {
        e->EditarManoObra();
        Teclear(e->ManoObra(), "Horas", horas);
        Teclear(e->ManoObra(), "PtasHora", "1000");
        ASSERT_TRUE(e->AceptarManoObra()) << horas;
        // Moves to the next line, so each pass edits a different one; totals 1 x 1000 and 2 x
        // 1000.
        e->ManoObra().siguiente();
    }
    EXPECT_TRUE(voz.mensajes().empty());
    EXPECT_EQ(Escalar("SELECT group_concat(\"Total\") FROM \"ManoObra\""), Valor("1000,2000"));
    EXPECT_EQ(e->Sumas().manoObra, 3000);

    // A line without description or total is dropped.
    e->AnadirManoObra();
    // Acceptance succeeds but stores nothing, so the count stays at the two lines.
    ASSERT_TRUE(e->AceptarManoObra());
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"ManoObra\""), Valor(2));
}

TEST_F(EdicionDePresupuesto, ValoresDeManoDeObra) {
    auto e = Nuevo(9);
    e->AnadirManoObra();
    // Each bad value is refused when typed, with its own notice, in the order typed.
    Teclear(e->ManoObra(), "Horas", "dos");
    Teclear(e->ManoObra(), "PtasHora", "-5");
    Teclear(e->ManoObra(), "PtasHora", "1.5");
    EXPECT_EQ(Textos(), (std::vector<std::string>{textos::kHorasNoValidas.texto,
                                                  textos::kPtasHoraNegativo.texto,
                                                  textos::kPtasHoraGrande.texto}));
    Teclear(e->ManoObra(), "Horas", "2.5");
    Teclear(e->ManoObra(), "PtasHora", "3000");
    // Entering the total fills it from hours times rate: 2.5 x 3000.
    e->EntrarTotalManoObra();
    EXPECT_EQ(e->ManoObra().campo("Total"), Valor(7500));
}

TEST_F(EdicionDePresupuesto, LineasOtrasMalas) {
    auto e = Nuevo(10);
    e->AnadirOtros();
    // Refused with no reference and no description; the cancel below drops that line.
    EXPECT_FALSE(e->AceptarOtros()); // neither reference nor description
    e->CancelarOtros();
    // A two-channel finish with one channel.
    voz.olvidar();
    e->AnadirOtros();
    Teclear(e->Otros(), "Ref", "2350");
    // Leaving the reference fills the description and discount from the catalogue entry 2350.
    e->SalirReferenciaOtros();
    EXPECT_EQ(e->Otros().campo("Descr"), Valor("Amplif. doble canal"));
    EXPECT_EQ(e->Otros().campo("DtoVenta"), Valor(7.5));
    Teclear(e->Otros(), "Canal1", "21");
    Teclear(e->Otros(), "DtoVenta", "150");
    Teclear(e->Otros(), "Cantidad", "0");
    // The discount 150 and quantity 0 were each refused when typed. Acceptance then fails on the
    // missing second channel, so three notices come in that order, the line stays in edit and no
    // row is stored.
    EXPECT_FALSE(e->AceptarOtros());
    EXPECT_EQ(Textos(), (std::vector<std::string>{
                            "Descuento no válido", "Cantidad no válida",
                            "Para la referencia elegida deben especificarse los dos canales que "
                            "se desean."}));
    EXPECT_TRUE(e->EditandoOtros());
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PresupOtros\""), Valor(0));
}

TEST_F(EdicionDePresupuesto, DescuentoGlobal) {
    auto e = Nuevo(11);
    e->MostrarSeccion(1);
    // No line discount, so the global discount below applies to the full 9900.
    ASSERT_TRUE(e->AnadirAcabado("2360      ")); // 9900, its own discount 0
    EXPECT_FALSE(e->TeclearDtoGlobal("x"));
    EXPECT_FALSE(e->TeclearDtoGlobal("101"));
    // Each refusal keeps the stored global discount at 0.
    EXPECT_FALSE(e->TeclearDtoGlobal("-5")); // it would raise the total
    EXPECT_EQ(Textos(), (std::vector<std::string>{textos::kDescuentoGlobalNoValido.texto,
                                                  textos::kDescuentoGlobalMayor100.texto,
                                                  textos::kDescuentoGlobalNoValido.texto}));
    EXPECT_EQ(e->Cabecera().campo("DtoGlobal").comoReal(), 0.0);
    ASSERT_TRUE(e->TeclearDtoGlobal("50"));
    // 50 % of 9900.
    EXPECT_EQ(e->Resumen().descuento, 4950);
    // An empty text is accepted and clears the discount, and the row label switches to its zero
    // form.
    ASSERT_TRUE(e->TeclearDtoGlobal(""));
    EXPECT_EQ(e->Resumen().descuento, 0);
    EXPECT_EQ(e->CeldasResumen()[7][0], textos::kDtoGlobalCero);
    EXPECT_EQ(e->CeldasResumen()[7][1], std::string(22, ' ') + "0");
}

TEST_F(EdicionDePresupuesto, SinTipoDeCambioLosEurosQuedanEnCero) {
    // With a zero divisor the euro column shows 0 instead of a division; tipo 1 selects the
    // I.G.I.C. row.
    mConfig.euro = 0;
    mConfig.tipo = 1;
    auto e = Nuevo(12);
    e->CalcularTodo();
    const auto& c = e->CeldasResumen();
    EXPECT_EQ(c[9][0], "  I.G.I.C.  ( 4.5%) ");
    EXPECT_EQ(c[1][2], std::string(25, ' ') + "0");
    EXPECT_EQ(c[10][2], std::string(25, ' ') + "0");
    // Unlike the other euro cells, the global discount row shows two decimals.
    EXPECT_EQ(c[7][2], std::string(18, ' ') + "0.00"); // the global discount's zero
    EXPECT_EQ(c[1][1], std::string(21, ' ') + "0");
}

// Blanks only, tab and line ends included, are an empty field in every editor: the field is
// emptied without a message, a labour line of a blank description is no line, and no order is
// stored under a blank number.
TEST_F(EdicionDePresupuesto, UnCampoEnBlancoEstaVacioEnCadaEditor) {
    auto presupuesto = Nuevo(20);
    // A separate editor with no number stored, so blanking its number leaves quote 20 untouched.
    auto sinNumero = Editor();
    sinNumero->Nuevo();
    EdicionPedido pedido(Bd(), mConfig, *catalogo, voz.Dar());
    // An order editor over the same database, used for the order number and order date cases.
    ASSERT_TRUE(pedido.Abrir("-1", -1));
    auto& p = *presupuesto;
    // Each case types a value, then the blanks; true when the field ended empty.
    struct Caso {
        const char* campo;
        std::function<bool(const std::string&)> vaciar;
    };
    const std::vector<Caso> casos{
        {"Numero",
         [&](const std::string& b) {
             // The first, non-blank typing must succeed, so an emptied field cannot be mistaken
             // for one never filled.
             return sinNumero->TeclearNumero("5") && sinNumero->TeclearNumero(b) &&
                    sinNumero->Cabecera().campo("Numero").esNulo();
         }},
        {"Fecha",
         [&](const std::string& b) {
             return p.TeclearFecha("1/2/2026") && p.TeclearFecha(b) &&
                    p.Cabecera().campo("Fecha").esNulo();
         }},
        {"DtoGlobal",
         [&](const std::string& b) {
             return p.TeclearDtoGlobal("10") && p.TeclearDtoGlobal(b) &&
                    p.Resumen().descuento == 0 && p.TextoDtoGlobal().empty();
         }},
        {"Horas",
         [&](const std::string& b) {
             p.AnadirManoObra();
             Teclear(p.ManoObra(), "Horas", "2");
             Teclear(p.ManoObra(), "Horas", b);
             const bool vacio = p.ManoObra().campo("Horas").esNulo();
             // Cancelled so the line never reaches ManoObra and the blank description case can
             // expect no rows.
             p.CancelarManoObra();
             return vacio;
         }},
        {"Descripcion",
         [&](const std::string& b) {
             p.AnadirManoObra();
             Teclear(p.ManoObra(), "Descripcion", b);
             // A blank description is no line: acceptance succeeds and nothing is stored.
             return p.AceptarManoObra() && Escalar("SELECT COUNT(*) FROM \"ManoObra\"") == Valor(0);
         }},
        {"NumeroPedido",
         [&](const std::string& b) {
             // A blank order number is accepted, yet no number is kept and no Pedidos row is
             // written.
             return pedido.GrabarNumero(b) && !pedido.Numero() &&
                    Escalar("SELECT COUNT(*) FROM \"Pedidos\"") == Valor(0);
         }},
        {"Fecha del pedido",
         [&](const std::string& b) {
             return pedido.TeclearFecha("3/4/2026") && pedido.TeclearFecha(b) &&
                    pedido.Cabecera().campo("Fecha").esNulo();
         }},
    };
    // Every case runs for each blank string, reusing the same editors; the editor state each case
    // leaves lets the next pass repeat it.
    for (const char* blancos : {" \t ", "\n", "\r\n", "\t\r\n "}) {
        for (const Caso& c : casos) {
            voz.olvidar();
            // The blank string is streamed raw inside brackets, so its control characters are
            // printed as they are.
            EXPECT_TRUE(c.vaciar(blancos)) << c.campo << " [" << blancos << "]";
            EXPECT_TRUE(voz.mensajes().empty())
                << c.campo << " [" << blancos << "]: " << Textos().front();
        }
    }
}

} // namespace
} // namespace presupuestos
