// An amplifier edit writes its row and its symbol together, or nothing at all.
#include "vorn/modelo/EdicionAmplificador.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"

#include "EsquemaDePrueba.h"

#include <gtest/gtest.h>

using plataforma::datos::Consulta;
using namespace vorn;

namespace {

// The base SetUp provides mTablas, mEsquema, mDibujo and mConectado, and this fixture adds one
// amplifier and an edit of it.
class PruebaEdicionAmplificador : public prueba::PruebaEsquemaEnDisco {
protected:
    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        // If the base SetUp failed fatally there is no schema to use.
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);
        // The amplifier starts with reference ? and label A1 at (100, 100), and its handle comes
        // back as hex text.
        const auto e = CrearElemento(*mEsquema, *mTablas, CodigoEsquema("ESQ1"), 0,
                                     TClaseElemento::AM, "?", "A1", 0, 100, 100);
        mHandle = compartido::HexAEntero(e.handle);
        // Every edited value differs from what CrearElemento wrote, so a save shows in both the
        // row and the attributes.
        mEdicion.Descr = "NUEVA";
        mEdicion.PaginaFI = true;
        mEdicion.SCATV = mEdicion.FI = true;
        mEdicion.Ref = "2102";
        mEdicion.Ref2 = "2121";
        mEdicion.Aten = 4;
        mEdicion.AtenFI = 3;
    }
    // The row's columns and the symbol's attributes.
    std::string Huella() {
        std::string r;
        Consulta q(*mTablas, "SELECT * FROM \"Elementos\"");
        while (q.siguiente())
            for (int i = 0; i < q.columnas(); ++i)
                r += (q.valor(i).esNulo() ? std::string("null") : q.valor(i).comoTexto()) + "|";
        for (const char* a : {"DESCR", "REF", "REF2"})
            r += LeerAtributo(*mEsquema, mHandle, a) + "|";
        return r;
    }

    std::int32_t mHandle = 0;
    EdicionAmplificador mEdicion;
};

// Nothing an amplifier's dialog writes is read by the connectivity walk: the mark stays.
TEST_F(PruebaEdicionAmplificador, GuardaFilaYSimboloJuntos) {
    // Set before saving so the test can see that the save leaves it alone.
    mConectado = true;
    ASSERT_EQ(GuardarAmplificador(*mEsquema, mHandle, mEdicion), ResultadoEdicion::Guardado);
    const auto fila = LeerFilaAmplificador(*mTablas, CodigoEsquema("ESQ1"), 1, mHandle);
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->Descr, "NUEVA");
    EXPECT_EQ(fila->Ref, "2102");
    EXPECT_EQ(fila->Ref2, "2121");
    EXPECT_EQ(fila->Aten, 4);
    EXPECT_EQ(fila->AtenFI, 3);
    EXPECT_FALSE(fila->AutoM);
    EXPECT_EQ(LeerAtributo(*mEsquema, mHandle, "DESCR"), "NUEVA");
    EXPECT_EQ(LeerAtributo(*mEsquema, mHandle, "REF"), "2102");
    EXPECT_EQ(LeerAtributo(*mEsquema, mHandle, "REF2"), "2121");
    EXPECT_TRUE(mConectado);
}

TEST_F(PruebaEdicionAmplificador, UnFalloAMitadNoCambiaNiFilaNiSimbolo) {
    struct Caso {
        const char* nombre;
        const char* sql; // makes one step of the edit fail
    };
    // Two failures at different steps: a trigger aborts the row update itself, while the deferred
    // foreign key lets every write run and fails only at the commit, because the inserted 7 has no
    // parent row.
    const Caso casos[] = {
        {"la fila", "CREATE TRIGGER falla BEFORE UPDATE ON \"Elementos\" BEGIN "
                    "SELECT RAISE(ABORT, 'disco lleno'); END"},
        // A deferred constraint is checked at the commit, after every write.
        {"el commit", "PRAGMA foreign_keys = ON; CREATE TABLE \"Padre\" (\"Id\" INTEGER PRIMARY "
                      "KEY); CREATE TABLE \"Hijo\" (\"Padre\" INTEGER REFERENCES \"Padre\"(\"Id\") "
                      "DEFERRABLE INITIALLY DEFERRED); CREATE TRIGGER falla AFTER UPDATE ON "
                      "\"Elementos\" BEGIN INSERT INTO \"Hijo\" VALUES (7); END"},
    };
    for (const Caso& c : casos) {
        // Installs this case's failure, which is dropped after the case so the next one starts
        // with a working update.
        mTablas->ejecutar(c.sql);
        const std::string antes = Huella();
        const std::size_t registros = mDibujo.NumeroRegistrosVivos();
        EXPECT_THROW(GuardarAmplificador(*mEsquema, mHandle, mEdicion), plataforma::Error)
            << c.nombre;
        // For both failures, neither the row, the attributes nor the drawing's count of live
        // records changes.
        EXPECT_EQ(Huella(), antes) << c.nombre;
        EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), registros) << c.nombre;
        mTablas->ejecutar("DROP TRIGGER falla");
    }
}

// With no row, SinFila is returned and nothing is written.
TEST_F(PruebaEdicionAmplificador, SinFilaNoEscribeNada) {
    mTablas->ejecutar("DELETE FROM \"Elementos\"");
    const std::string antes = Huella();
    EXPECT_EQ(GuardarAmplificador(*mEsquema, mHandle, mEdicion), ResultadoEdicion::SinFila);
    EXPECT_EQ(Huella(), antes);
}

} // namespace
