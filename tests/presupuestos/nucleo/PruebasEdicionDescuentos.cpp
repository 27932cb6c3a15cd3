/*
 * Tests the editor of sale discounts for families and finishes. A family discount is typed as text
 * and stored only as a whole number from 0 to 100, or blank for none. A finish discount is set
 * field by field, and values outside 0 to 100 throw Abortado with a notice. The helpers read
 * stored discounts straight from the tables and move the editor's cursors, so each check compares
 * what the editor did with what the database holds.
 */
#include "presupuestos/nucleo/EdicionDescuentos.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoNucleo.h"

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

// The one notice that every refused discount of either kind is expected to produce.
const Aviso kNoValido{"Descuento no válido", "ERROR", IconoAviso::Aviso};

class EdicionDeDescuentos : public prueba::EntornoNucleo {
protected:
    // Families keep the discount in "DtoVenta" and finishes in "Dto.Venta". Both tables are named
    // through Bd().tabla(...).nombreCalificado().
    Valor DtoFamilia(int ref) {
        return Consulta(Bd(), "SELECT \"DtoVenta\" FROM " +
                                  Bd().tabla("Familias").nombreCalificado() +
                                  " WHERE \"Ref\" = " + std::to_string(ref))
            .escalar();
    }
    Valor DtoAcabado(const std::string& ref) {
        return Consulta(Bd(), "SELECT \"Dto.Venta\" FROM " +
                                  Bd().tabla("Acabados").nombreCalificado() + " WHERE \"Ref\" = '" +
                                  ref + "'")
            .escalar();
    }
    // An ASSERT inside a void helper only returns from the helper, so a missing row ends
    // IrAFamilia and the test carries on.
    static void IrAFamilia(EdicionDescuentos& e, int ref) {
        ASSERT_TRUE(e.Familias().buscarClave({Valor(ref)}));
    }
    static void IrAAcabado(EdicionDescuentos& e, const std::string& ref) {
        ASSERT_TRUE(e.Acabados().localizar("Ref", Valor(ref)));
    }
};

// Family 1200 starts at 15. A blank text stores a null, which reads back as an empty text.
TEST_F(EdicionDeDescuentos, DescuentoDeFamiliaEnteroDe0A100OVacio) {
    EdicionDescuentos e(Bd(), voz.Dar());
    IrAFamilia(e, 1200);
    EXPECT_EQ(e.TextoDescuentoFamilia(), "15");
    const struct {
        const char* texto;
        Valor guardado;
    } buenos[] = {{"20", Valor(20)}, {"0", Valor(0)}, {"100", Valor(100)}, {"  ", Valor()}};
    for (const auto& c : buenos) {
        SCOPED_TRACE(c.texto);
        e.EditarFamilia(); // entering the box
        EXPECT_TRUE(e.GrabarDescuentoFamilia(c.texto));
        EXPECT_EQ(DtoFamilia(1200), c.guardado);
        EXPECT_FALSE(e.Familias().enEdicion());
    }
    EXPECT_EQ(e.TextoDescuentoFamilia(), "");
    EXPECT_TRUE(voz.mensajes().empty());
    // A text that reached the box without entering it is stored all the same.
    EXPECT_TRUE(e.GrabarDescuentoFamilia("30"));
    EXPECT_EQ(DtoFamilia(1200), Valor(30));
}

// Each text here is over 100, negative, not a number or not whole. Each one gives the notice, ends
// the edit and leaves the 10 already stored.
TEST_F(EdicionDeDescuentos, UnDescuentoDeFamiliaRechazadoDejaElGuardado) {
    EdicionDescuentos e(Bd(), voz.Dar());
    IrAFamilia(e, 1100);
    for (const char* malo : {"150", "101", "-1", "diez", "2.5"}) {
        SCOPED_TRACE(malo);
        voz.olvidar();
        e.EditarFamilia();
        EXPECT_FALSE(e.GrabarDescuentoFamilia(malo));
        EXPECT_EQ(voz.mensajes(), std::vector<Aviso>{kNoValido});
        EXPECT_FALSE(e.Familias().enEdicion());
        EXPECT_EQ(DtoFamilia(1100), Valor(10));
        EXPECT_EQ(e.TextoDescuentoFamilia(), "10");
    }
}

// A refused value leaves the earlier 12.5 in the field. An emptied finish discount becomes null
// only when accepted; cancelling keeps 7.5.
TEST_F(EdicionDeDescuentos, DescuentoDeAcabadoRealDe0A100) {
    EdicionDescuentos e(Bd(), voz.Dar());
    IrAAcabado(e, "2345");
    e.EditarAcabado();
    e.Acabados().ponerCampo("Dto.Venta", Valor("12.5"));
    // Refused: said, and the value set before stays.
    EXPECT_THROW(e.Acabados().ponerCampo("Dto.Venta", Valor("150")), plataforma::Abortado);
    EXPECT_THROW(e.Acabados().ponerCampo("Dto.Venta", Valor(-0.5)), plataforma::Abortado);
    EXPECT_EQ(voz.mensajes(), (std::vector<Aviso>{kNoValido, kNoValido}));
    EXPECT_EQ(e.Acabados().campo("Dto.Venta"), Valor(12.5));
    e.AceptarAcabado();
    EXPECT_EQ(DtoAcabado("2345"), Valor(12.5));
    // Emptied and dropped: nothing changes; emptied and accepted: no discount.
    IrAAcabado(e, "2350");
    for (const bool aceptar : {false, true}) {
        e.EditarAcabado();
        e.Acabados().ponerCampo("Dto.Venta", Valor(""));
        aceptar ? e.AceptarAcabado() : e.CancelarAcabado();
        EXPECT_FALSE(e.Acabados().enEdicion());
        EXPECT_EQ(DtoAcabado("2350"), aceptar ? Valor() : Valor(7.5));
    }
}

// Closing tries to store both pending edits. The family update is made to fail, the callback
// receives that one error before the finishes are written, the finish is still saved and both
// tables end closed.
TEST_F(EdicionDeDescuentos, AlCerrarSeGuardaLoEditadoYUnRechazoSoloPierdeSuFila) {
    {
        EdicionDescuentos e(Bd(), voz.Dar());
        IrAFamilia(e, 1200);
        e.EditarFamilia();
        e.Familias().ponerCampo("DtoVenta", Valor(40));
        IrAAcabado(e, "2345");
        e.EditarAcabado();
        e.Acabados().ponerCampo("Dto.Venta", Valor(3));
        // A temporary trigger aborts every update of Familias on this connection, so the family
        // keeps its 15.
        Bd().ejecutar("CREATE TEMP TRIGGER \"bloqueo\" BEFORE UPDATE ON " +
                      Bd().tabla("Familias").nombreCalificado() +
                      " BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
        std::vector<std::string> errores;
        e.Cerrar([&](const plataforma::Error& error) {
            errores.push_back(error.what());
            // Told before the finishes are stored.
            EXPECT_EQ(DtoAcabado("2345"), Valor());
        });
        EXPECT_EQ(errores.size(), 1u);
        EXPECT_FALSE(e.Familias().abierta());
        EXPECT_FALSE(e.Acabados().abierta());
    }
    EXPECT_EQ(DtoFamilia(1200), Valor(15));
    EXPECT_EQ(DtoAcabado("2345"), Valor(3));
    EXPECT_TRUE(voz.mensajes().empty());
}

} // namespace
} // namespace presupuestos
