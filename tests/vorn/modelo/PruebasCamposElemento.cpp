// The one writer of the property dialogs' columns: a field the connectivity walk reads marks the
// connections changed when it takes another value; any other field leaves the mark alone.
#include "vorn/modelo/CamposElemento.h"

#include "EsquemaDePrueba.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/EdicionElemento.h"
#include "vorn/modelo/FilaAmplificador.h"
#include "vorn/modelo/FilaCable.h"

#include <functional>

using namespace vorn;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Another value of the same type that the column still holds whole (texts keep their length).
Valor Otro(const Valor& v) {
    // Text keeps its length by changing only its last character, to 'Z' or to 'Y' if it already
    // was 'Z': "X1" becomes "XZ" and "R201" becomes "R20Z". An empty text or a null becomes "Z".
    // An integer flips between 0 and 1, and a real gains 1.5.
    switch (v.tipo()) {
    case Valor::Tipo::Texto: {
        std::string t = v.comoTexto();
        if (t.empty()) return Valor("Z");
        t.back() = t.back() == 'Z' ? 'Y' : 'Z';
        return Valor(t);
    }
    case Valor::Tipo::Entero:
        return Valor(v.comoEntero() == 0 ? 1 : 0);
    case Valor::Tipo::Real:
        return Valor(v.comoReal() + 1.5);
    case Valor::Tipo::Nulo:
        break;
    }
    return Valor("Z");
}

class PruebaCamposElemento : public prueba::PruebaEsquemaEnDisco {
protected:
    const CodigoEsquema mCodigo{"ESQ1"};

    // Leaves exactly one row, ID 1 of the given class, with Descr 'X1' and Ref '2', so each field
    // check starts from the same row.
    void Fila(const std::string& clase) {
        Consulta(*mTablas, "DELETE FROM \"Elementos\"").ejecutar();
        Consulta q(*mTablas, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", "
                             "\"Pagina\", \"Descr\", \"Ref\") VALUES ('ESQ1', 1, ?, 1, 'X1', '2')");
        q.param(1, Valor(clase)).ejecutar();
    }
    // Reads one column of that row as text. The column name is pasted into the SQL.
    std::string Columna(const std::string& columna) {
        return Consulta(*mTablas, "SELECT \"" + columna + "\" FROM \"Elementos\" WHERE \"ID\" = 1")
            .escalar()
            .comoTexto();
    }
};

// What each property dialog writes, from the dialog's own field list for the class.
struct Dialogo {
    const char* nombre;
    std::function<CamposElemento(const std::string& clase)> campos;
};
// Only the element dialog's fields depend on the class; the amplifier and cable dialogs write the
// same fields for every class.
const Dialogo kDialogos[] = {
    {"elemento",
     [](const std::string& clase) {
         return CamposEdicionElemento(clase, "P", {"X1", "R201", 2, true});
     }},
    {"amplificador",
     [](const std::string&) {
         FilaAmplificador f;
         f.Descr = "A1";
         f.Ref = "2102";
         f.Ref2 = "2121";
         f.Aten = 4;
         f.AtenInsert = "2160";
         f.ModGan = true;
         return CamposAmplificador(f);
     }},
    {"cable", [](const std::string&) { return CamposCable("5101", 10); }},
};

// Of what the dialogs write, the walk reads a page connector's label and the page its Ref names.
bool LeidoPorElRecorrido(const std::string& clase, const std::string& columna) {
    return (clase == "PI" || clase == "PO") && (columna == "Descr" || columna == "Ref");
}

TEST_F(PruebaCamposElemento, CadaCampoDeCadaDialogoDesconectaSoloDondeLoLeeElRecorrido) {
    // Every class with a non-empty code is checked against every dialog's field list, one field at
    // a time.
    for (const TInfoClase& info : TablaClases) {
        const std::string clase(info.Codigo);
        if (clase.empty()) continue;
        for (const Dialogo& d : kDialogos) {
            const CamposElemento base = d.campos(clase);
            for (std::size_t i = 0; i < base.size(); ++i) {
                const std::string& columna = base[i].Columna;
                SCOPED_TRACE(clase + " " + d.nombre + " " + columna);
                Fila(clase);
                // The first write brings the row to the dialog's values, so the next write changes
                // nothing.
                ASSERT_TRUE(EscribirCamposElemento(*mEsquema, mCodigo, 1, base));
                // The values the row already holds: nothing changes.
                mConectado = true;
                ASSERT_TRUE(EscribirCamposElemento(*mEsquema, mCodigo, 1, base));
                // Rewriting equal values must not clear the flag.
                EXPECT_TRUE(mConectado);

                CamposElemento cambiados = base;
                cambiados[i].Dato = Otro(base[i].Dato);
                ASSERT_TRUE(EscribirCamposElemento(*mEsquema, mCodigo, 1, cambiados));
                EXPECT_EQ(Columna(columna), cambiados[i].Dato.comoTexto());
                // Checks that Otro really produced a different stored text, so the flag check that
                // follows tests a real change.
                EXPECT_NE(Columna(columna), base[i].Dato.comoTexto());
                // The flag drops to false only when a PI or PO row gets another Descr or Ref. Any
                // other change leaves it true.
                EXPECT_EQ(mConectado, !LeidoPorElRecorrido(clase, columna));
            }
        }
    }
}

TEST_F(PruebaCamposElemento, UnaColumnaAjenaOLaClaveSeRechazaSinEscribirNada) {
    Fila("PO");
    // Each case pairs a valid Descr with a bad second column: the key columns ID and Esquema, a
    // column that does not exist, or a name carrying quotes and SQL. The row must keep 'X1' and
    // '2', so the valid first field is not written either.
    const CamposElemento casos[] = {
        {{"Descr", "Bj 9"}, {"ID", 7}},
        {{"Descr", "Bj 9"}, {"Esquema", "OTRO"}},
        {{"Descr", "Bj 9"}, {"Nada", 1}},
        {{"Descr", "Bj 9"}, {"Ref\" = '3', \"Descr", 1}},
    };
    for (const auto& campos : casos) {
        SCOPED_TRACE(campos[1].Columna);
        mConectado = true;
        EXPECT_THROW(EscribirCamposElemento(*mEsquema, mCodigo, 1, campos), plataforma::Error);
        EXPECT_TRUE(mConectado);
        EXPECT_EQ(Columna("Descr"), "X1");
        EXPECT_EQ(Columna("Ref"), "2");
    }
}

TEST_F(PruebaCamposElemento, SinFilaNoEscribeNiDesconecta) {
    Fila("PO");
    // No row has ID 2, so the call returns false, leaves the flag set and writes nothing.
    EXPECT_FALSE(EscribirCamposElemento(*mEsquema, mCodigo, 2, {{"Descr", "Bj 9"}}));
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(Columna("Descr"), "X1");
}

} // namespace
