/*
 * Tests the line rules bound to a live Tabla through VincularReglasLineas, together with the store
 * checks run by GrabarLinea. Each test binds the rules to a table, opens it and adds a row. It
 * then types values through Teclear, the way a grid would, and stores with GrabarLinea. The
 * messages gathered by the fixture's voz are read back with Textos and cleared with voz.olvidar
 * between steps. The last tests show that values assigned with AsignarSinReglas, and refusals made
 * by the table itself, produce no rule messages.
 */
#include "presupuestos/nucleo/ReglasEnTabla.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/datos/qt/ModeloTabla.h"
#include "presupuestos/comun/EntornoNucleo.h"
#include "presupuestos/nucleo/CatalogoTablas.h"

namespace presupuestos {
namespace {

using plataforma::datos::Tabla;
using plataforma::datos::Valor;

class ReglasEnLineas : public prueba::EntornoNucleo {
protected:
    // Types a text into a field as a grid does: the rule may refuse it silently after its box.
    static void Teclear(Tabla& t, const char* campo, const char* texto) {
        // A refused value ends in plataforma::Abortado. Swallowing it lets the test go on while
        // the field keeps its earlier value.
        try {
            t.ponerCampo(campo, Valor(texto));
        } catch (const plataforma::Abortado&) {}
    }
};

TEST_F(ReglasEnLineas, LineaDePresupuesto) {
    CatalogoTablas catalogo(Bd());
    Tabla det(Bd(), "PresupDet");
    // The rules are bound before the table is opened and a row is added, and every test here
    // follows that order.
    VincularReglasLineas(det, VentanaLineas::Presupuesto, catalogo, voz.Dar());
    det.abrir();
    det.anadir();
    det.ponerCampo("Numero", 1);
    det.ponerCampo("Seccion", 2);
    // 999 is below the 1000–9999 range, so Ref is refused with the range message and stays null.
    Teclear(det, "Ref", "999"); // refused: the field keeps its value
    EXPECT_TRUE(det.campo("Ref").esNulo());
    Teclear(det, "Ref", "2345");
    Teclear(det, "Canal1", "13");  // refused
    Teclear(det, "Canal1", "X12"); // stored as S12
    Teclear(det, "Cantidad", "0"); // refused
    Teclear(det, "DtoVenta", "");  // no discount chosen yet
    EXPECT_EQ(det.campo("Ref"), Valor(2345));
    EXPECT_EQ(det.campo("Canal1"), Valor("S12"));
    // There are exactly three messages: the refused Ref 999, Canal1 "13" and Cantidad "0".
    // Accepted texts and the empty discount add none.
    EXPECT_EQ(Textos(), (std::vector<std::string>{
                            "Referencia no válida. Las referencias están comprendidas entre 1000 y "
                            "9999. Por favor introduzca una referencia en ese rango.",
                            "Los canales a especificar estarán comprendidos entre 2-12, 21-69 o "
                            "S1-S38.",
                            "Cantidad no válida"}));
    // GrabarLinea returns true only once the line is stored; ASSERT stops the test here if it is
    // not.
    ASSERT_TRUE(GrabarLinea(det, VentanaLineas::Presupuesto, voz.Dar()));
    // Quantity 1 and the family's discount were filled in on store.
    EXPECT_EQ(det.campo("Cantidad"), Valor(1));
    // The 15 comes from the family chain of ref 2345 in the test catalogue, because the line's own
    // discount was left empty.
    EXPECT_EQ(det.campo("DtoVenta"), Valor(15.0));

    // The same line again is a duplicate; the line stays in edit.
    voz.olvidar();
    det.anadir();
    det.ponerCampo("Numero", 1);
    det.ponerCampo("Seccion", 2);
    Teclear(det, "Ref", "2345");
    Teclear(det, "Canal1", "S12");
    // Numero, Seccion, Ref and Canal1 all match the line stored above, so the store reports the
    // duplicate and returns false.
    EXPECT_FALSE(GrabarLinea(det, VentanaLineas::Presupuesto, voz.Dar()));
    EXPECT_EQ(Textos(), std::vector<std::string>{"Referencia duplicada"});
    // The row is still being inserted, so the user can correct it and store it again.
    EXPECT_EQ(det.estado(), plataforma::datos::EstadoTabla::Insertando);

    // An inactive finish is refused before the table is touched.
    voz.olvidar();
    // The same unstored row is retyped with 2301, and the store refuses it with the
    // inactive-finish message.
    Teclear(det, "Ref", "2301");
    EXPECT_FALSE(GrabarLinea(det, VentanaLineas::Presupuesto, voz.Dar()));
    EXPECT_EQ(Textos(),
              std::vector<std::string>{"Referencia no válida.El acabado no está activo."});
}

TEST_F(ReglasEnLineas, LineaOtrosYPedido) {
    CatalogoTablas catalogo(Bd());
    Tabla otros(Bd(), "PresupOtros");
    VincularReglasLineas(otros, VentanaLineas::Otros, catalogo, voz.Dar());
    otros.abrir();
    otros.anadir();
    otros.ponerCampo("Numero", 1);
    Teclear(otros, "Ref", "MASTIL");
    Teclear(otros, "Canal1", "70"); // a free item takes any text
    EXPECT_EQ(otros.campo("Canal1"), Valor("70"));
    EXPECT_TRUE(GrabarLinea(otros, VentanaLineas::Otros, voz.Dar()));
    otros.anadir();
    otros.ponerCampo("Numero", 1);
    Teclear(otros, "Ref", "2350"); // a two-channel finish with one channel
    Teclear(otros, "Canal1", "21");
    EXPECT_FALSE(GrabarLinea(otros, VentanaLineas::Otros, voz.Dar()));
    // The only message is the channel count for 2350; the free "MASTIL" line before it was stored
    // silently.
    EXPECT_EQ(Textos(), std::vector<std::string>{
                            "Para la referencia elegida deben especificarse los dos canales que "
                            "se desean."});

    voz.olvidar();
    Tabla ped(Bd(), "PediDet");
    VincularReglasLineas(ped, VentanaLineas::Pedido, catalogo, voz.Dar());
    ped.abrir();
    ped.anadir();
    ped.ponerCampo("NumeroPedido", "P-1");
    Teclear(ped, "Ref", "999"); // taken while typing ...
    EXPECT_EQ(ped.campo("Ref"), Valor(999));
    Teclear(ped, "Unidades a pedir", "0");
    // Zero units becomes 1 instead of being refused, and the warning goes into voz.
    EXPECT_EQ(ped.campo("Unidades a pedir"), Valor(1));
    EXPECT_FALSE(GrabarLinea(ped, VentanaLineas::Pedido, voz.Dar())); // ... refused on store
    // The first message comes from the units rule while typing and the second from the store check
    // on Ref 999.
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Cantidad no válida", "Referencia no válida"}));
}

TEST_F(ReglasEnLineas, ElDescuentoDeLaRejillaSeEditaComoTextoYPasaPorSuRegla) {
    CatalogoTablas catalogo(Bd());
    Tabla det(Bd(), "PresupDet");
    VincularReglasLineas(det, VentanaLineas::Presupuesto, catalogo, voz.Dar());
    det.abrir();
    det.anadir();
    det.ponerCampo("Numero", 1);
    det.ponerCampo("Seccion", 1);
    det.ponerCampo("Ref", 2345);
    ASSERT_TRUE(GrabarLinea(det, VentanaLineas::Presupuesto, voz.Dar()));
    det.refrescar();
    // The model lists Ref as column 0 and DtoVenta as column 1, so index(0,1) is the discount of
    // the only stored row.
    plataforma::datos::ModeloTabla m(det, {{"Ref", {}}, {"DtoVenta", {}}});
    ASSERT_EQ(m.rowCount(), 1);
    const QModelIndex dto = m.index(0, 1);
    // The family's 15 shows for editing as its text, not as a number box.
    EXPECT_EQ(m.data(dto, Qt::EditRole), QVariant(QStringLiteral("15")));

    // 150 is above 100, so it is refused whether it arrives as text or as a number. Each refusal
    // adds one message and the field keeps 15.
    EXPECT_FALSE(m.setData(dto, QStringLiteral("150")));
    EXPECT_FALSE(m.setData(dto, 150.0)); // a number too
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Descuento no válido", "Descuento no válido"}));
    EXPECT_EQ(det.campo("DtoVenta"), Valor(15.0));

    // Emptied, the line takes the default discount again when stored.
    EXPECT_TRUE(m.setData(dto, QString()));
    EXPECT_TRUE(det.campo("DtoVenta").esNulo());
    // Raising family 1200's discount to 20 shows that the default is looked up again on each store
    // and is not kept from the first one.
    Bd().ejecutar("UPDATE " + Bd().tabla("Familias").nombreCalificado() +
                  " SET \"DtoVenta\" = 20 WHERE \"Ref\" = 1200");
    ASSERT_TRUE(GrabarLinea(det, VentanaLineas::Presupuesto, voz.Dar()));
    EXPECT_EQ(det.campo("DtoVenta"), Valor(20.0));
}

TEST_F(ReglasEnLineas, LoQueAsignaElProgramaNoPasaPorLasReglas) {
    // A template line copied as stored: empty channels and all.
    CatalogoTablas catalogo(Bd());
    Tabla cab(Bd(), "CabeceraDet");
    VincularReglasLineas(cab, VentanaLineas::Cabecera, catalogo, voz.Dar());
    cab.abrir();
    cab.anadir();
    // Each value is written directly without rules, including the empty channels that typing would
    // treat differently.
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, Valor>>{{"Codigo", 1},
                                                                                 {"Seccion", 2},
                                                                                 {"Ref", 2345},
                                                                                 {"Cantidad", 3},
                                                                                 {"Canal1", ""},
                                                                                 {"Canal2", ""}})
        AsignarSinReglas(cab, campo, valor);
    EXPECT_TRUE(GrabarLinea(cab, VentanaLineas::Cabecera, voz.Dar()));
    // The store gives no message at all for this line, empty channels included.
    EXPECT_TRUE(voz.mensajes().empty());
    // Typed, the same empty channel is still ignored.
    cab.editar();
    Teclear(cab, "Canal1", "21");
    Teclear(cab, "Canal1", "");
    // "21" is taken, then the empty text assigns nothing on a template line, so 21 stays.
    EXPECT_EQ(cab.campo("Canal1"), Valor("21"));
}

TEST_F(ReglasEnLineas, UnCanalSobranteSePuedeBorrar) {
    CatalogoTablas catalogo(Bd());
    Tabla ped(Bd(), "PediDet");
    VincularReglasLineas(ped, VentanaLineas::Pedido, catalogo, voz.Dar());
    ped.abrir();
    ped.anadir();
    ped.ponerCampo("NumeroPedido", "P-1");
    Teclear(ped, "Ref", "1101"); // an aerial: no channels
    Teclear(ped, "Canal1", "21");
    // The store refuses a channel on a finish that takes none and reports it once.
    EXPECT_FALSE(GrabarLinea(ped, VentanaLineas::Pedido, voz.Dar()));
    EXPECT_EQ(Textos(),
              std::vector<std::string>{"Para la referencia elegida no se especifican canales."});
    Teclear(ped, "Canal1", "");
    // After the channel is emptied, the same row stores and Canal1 holds "".
    EXPECT_TRUE(GrabarLinea(ped, VentanaLineas::Pedido, voz.Dar()));
    EXPECT_EQ(ped.campo("Canal1"), Valor(""));
}

TEST_F(ReglasEnLineas, SoloUnaClaveRepetidaEsUnaReferenciaDuplicada) {
    CatalogoTablas catalogo(Bd());
    Tabla cab(Bd(), "CabeceraDet");
    VincularReglasLineas(cab, VentanaLineas::Cabecera, catalogo, voz.Dar());
    cab.abrir();
    cab.anadir();
    Teclear(cab, "Ref", "2345"); // no template: the table refuses the line
    // Without Codigo the table's own required-field check throws from GrabarLinea. The rules give
    // no duplicate message, and the row stays in insert mode.
    EXPECT_THROW(GrabarLinea(cab, VentanaLineas::Cabecera, voz.Dar()),
                 plataforma::datos::ErrorCampoRequerido);
    EXPECT_TRUE(voz.mensajes().empty());
    EXPECT_EQ(cab.estado(), plataforma::datos::EstadoTabla::Insertando);
}

} // namespace
} // namespace presupuestos
