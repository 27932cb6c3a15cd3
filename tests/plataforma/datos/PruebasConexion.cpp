/*
 * Tests of the table layer's connection. They cover where each table lives: Acabados and Atenuac
 * in their own .DB files, Elementos in DbAppl.db. They also cover case-blind table, column and
 * parameter names, Spanish error messages, nested transaction guards, replacing or damaging a
 * table file, the per-table log of written rows, and add-ons kept by key. Fixture tests start from
 * the three empty tables the environment creates, so every count starts at zero.
 */
#include "Entorno.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Transaccion.h"

#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <vector>

using namespace pruebas;
using plataforma::ErrorDatos;

namespace {
// The table name passes through citar before it is placed in the SQL text.
std::int64_t contar(Conexion& bd, const std::string& tabla) {
    return Consulta(bd, "SELECT count(*) FROM " + citar(tabla)).escalar().comoEntero();
}
} // namespace

using Conexion_ = EntornoDatos;

TEST_F(Conexion_, TablasDeCatalogoEnFicheroPropioYNombresSinMayusculas) {
    EXPECT_TRUE(std::filesystem::exists(mCarpeta / "DbAppl.db"));
    EXPECT_TRUE(std::filesystem::exists(mCarpeta / "Acabados.DB"));
    EXPECT_TRUE(std::filesystem::exists(mCarpeta / "Atenuac.DB"));
    EXPECT_FALSE(std::filesystem::exists(mCarpeta / "Familias.DB")); // never created here
    // Lookup ignores case and a trailing .DB; the schema reported is the file's own name for a
    // table kept apart and main for one in DbAppl.db.
    EXPECT_EQ(bd->tabla("acabados.db").esquema, "Acabados");
    EXPECT_EQ(bd->tabla("ELEMENTOS").esquema, "main");
    EXPECT_EQ(bd->tabla("Elementos.DB").nombre, "Elementos");
    EXPECT_FALSE(bd->existeTabla("Familias"));
    // An unknown table throws rather than giving an empty description.
    EXPECT_THROW(bd->tabla("Inexistente"), ErrorDatos);
    // Creating again leaves the table alone.
    EXPECT_FALSE(bd->crearTabla(definicionAcabados()));

    // Fields keep definition order, so index 6 is AutoM.
    const InfoTabla& inf = bd->tabla("Elementos");
    ASSERT_EQ(inf.campos.size(), 8u);
    EXPECT_EQ(inf.campos[0].tamano, 6);
    EXPECT_TRUE(inf.campos[0].requerido);
    EXPECT_EQ(inf.campos[6].tipo, TipoCampo::Logico);
    EXPECT_EQ(inf.clavePrimaria, (std::vector<std::string>{"Esquema", "ID"}));
    ASSERT_TRUE(inf.indices.count("esqocxpag"));
    EXPECT_EQ(inf.indices.at("esqocxpag"),
              (std::vector<std::string>{"Esquema", "IDOCX", "Pagina"}));

    // The main database runs in write-ahead log mode.
    EXPECT_EQ(Consulta(*bd, "PRAGMA journal_mode").escalar().comoTexto(), "wal");
}

TEST_F(Conexion_, ParametrosConNombreSinMayusculasEnTodasSusApariciones) {
    Consulta ins(*bd,
                 "INSERT INTO Acabados (Ref, Activo, \"Dto.Venta\") VALUES (:Ref, 1, :DtoVenta)");
    // Names given to param match regardless of case and with or without the leading colon, so :Ref
    // and :DtoVenta are reached as :ref and DTOVENTA.
    ins.param(":ref", "C100").param("DTOVENTA", 12.5).ejecutar();
    // Each run rebinds both parameters; a default Valor binds null.
    ins.param("Ref", "C101").param("dtoventa", Valor()).ejecutar();

    // :r and :R count as one parameter, so one binding fills both places and only C101 comes back.
    Consulta q(*bd, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref = :r OR Ref = :R ORDER BY Ref");
    q.param("r", "C101");
    int filas = 0;
    while (q.siguiente()) {
        // Column names in valor also ignore case.
        EXPECT_TRUE(q.valor("dto.venta").esNulo());
        ++filas;
    }
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(Consulta(*bd, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref = 'C100'").escalar(),
              Valor(12.5));
    // Binding a name the statement lacks throws, as does preparing against a missing table.
    EXPECT_THROW(q.param("otro", 1), ErrorDatos);
    EXPECT_THROW(Consulta(*bd, "SELECT * FROM NoHay"), ErrorDatos);
}

TEST_F(Conexion_, ErroresDeClaveYCamposRequeridosEnEspanol) {
    elemento("EJ1", 1, "A1");
    try {
        elemento("EJ1", 1, "A2");
        FAIL();
    } catch (const ErrorDatos& e) {
        // The context carries the SQL that failed, next to the Spanish message.
        EXPECT_NE(e.mensaje().find("Violación de clave"), std::string::npos);
        EXPECT_NE(e.contexto().find("INSERT"), std::string::npos);
    }
    try {
        // Leaving out the required Esquema gives the required-field message.
        Consulta(*bd, "INSERT INTO Elementos (ID) VALUES (5)").ejecutar();
        FAIL();
    } catch (const ErrorDatos& e) {
        EXPECT_NE(e.mensaje().find("Se requiere un valor para el campo"), std::string::npos);
    }
}

TEST_F(Conexion_, TransaccionesAnidadas) {
    {
        Transaccion externa(*bd);
        elemento("A", 1, "x");
        {
            Transaccion interna(*bd);
            elemento("A", 2, "x");
            interna.confirmar();
        }
        {
            Transaccion interna(*bd);
            elemento("A", 3, "x");
            // not confirmed: only this one is undone
        }
        // Checked before the outer confirm: rows from a confirmed inner guard are visible while
        // the outer one is still open.
        EXPECT_EQ(contar(*bd, "Elementos"), 2);
        externa.confirmar();
    }
    EXPECT_EQ(contar(*bd, "Elementos"), 2);
    EXPECT_FALSE(bd->enTransaccion());

    // An exception leaving the outer guard undoes everything, confirmed inner parts included.
    try {
        Transaccion externa(*bd);
        {
            Transaccion interna(*bd);
            elemento("B", 1, "x");
            interna.confirmar();
        }
        // Repeats A,1 from the first block, so ErrorDatos leaves before confirmar and the outer
        // guard rolls back B,1 as well; the count stays at 2.
        elemento("A", 1, "duplicado");
        externa.confirmar();
    } catch (const ErrorDatos&) {}
    EXPECT_EQ(contar(*bd, "Elementos"), 2);
    EXPECT_FALSE(bd->enTransaccion());

    Transaccion t(*bd);
    t.confirmar();
    // A guard confirms once; a second confirm throws.
    EXPECT_THROW(t.confirmar(), ErrorDatos);
}

TEST_F(Conexion_, UnFicheroDeCatalogoSeSustituyeComoFichero) {
    Consulta(*bd, "INSERT INTO Acabados (Ref, Activo) VALUES ('OLD', 1)").ejecutar();

    // A replacement file built apart, as an update would bring it.
    const auto otra = mCarpeta / "nuevo";
    std::filesystem::create_directory(otra);
    {
        Conexion b2(otra);
        b2.crearTabla(definicionAcabados());
        Consulta(b2, "INSERT INTO Acabados (Ref, Activo) VALUES ('NEW1', 1), ('NEW2', 0)")
            .ejecutar();
    }
    {
        Consulta abierta(*bd, "SELECT Ref FROM Acabados");
        ASSERT_TRUE(abierta.siguiente());
        EXPECT_THROW(bd->separarFichero("Acabados"), ErrorDatos); // a statement is reading it
    }
    // Detaching takes a lower-case name too; after it the table is gone until its file is attached
    // again, which lets the copy replace the file on disk.
    bd->separarFichero("acabados");
    EXPECT_FALSE(bd->existeTabla("Acabados"));
    std::filesystem::copy_file(otra / "Acabados.DB", mCarpeta / "Acabados.DB",
                               std::filesystem::copy_options::overwrite_existing);
    // Reattaching reads the copied file: the two rows of the replacement, not OLD.
    bd->adjuntarFichero("Acabados");
    EXPECT_EQ(contar(*bd, "Acabados"), 2);

    // A new connection attaches the files found in the folder.
    bd.reset();
    // Opening a connection attaches each table file found in the folder without crearTabla being
    // called.
    bd = std::make_unique<Conexion>(mCarpeta);
    EXPECT_TRUE(bd->ficheroAdjunto("Acabados"));
    EXPECT_FALSE(bd->ficheroAdjunto("Familias"));
    EXPECT_EQ(contar(*bd, "Acabados"), 2);
}

TEST(ConexionSinCarpeta, UnaCarpetaInexistenteEsUnErrorClaro) {
    try {
        // The constructor throws when the folder is missing.
        Conexion bd("/no/existe/esta/carpeta");
        FAIL();
    } catch (const ErrorDatos& e) {
        EXPECT_NE(e.mensaje().find("No existe la carpeta de datos"), std::string::npos);
    }
}

TEST_F(Conexion_, UnFicheroDeTablaDanadoSoloInutilizaSuTabla) {
    elemento("EJ1", 1, "A1");
    bd.reset();
    {
        // Replaces the file with 4096 bytes that are not a database while no connection holds it.
        std::ofstream f(mCarpeta / "Acabados.DB", std::ios::binary | std::ios::trunc);
        f << std::string(4096, 'x');
    }
    bd = std::make_unique<Conexion>(mCarpeta);
    // The other tables still open: Elementos keeps its row and Atenuac stays empty.
    EXPECT_EQ(contar(*bd, "Elementos"), 1);
    EXPECT_EQ(contar(*bd, "Atenuac"), 0);
    try {
        bd->tabla("Acabados");
        FAIL();
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.mensaje(), "El fichero Acabados.DB está dañado o no es una tabla");
    }
    EXPECT_THROW(bd->adjuntarFichero("Acabados"), ErrorDatos);
    EXPECT_THROW(bd->crearTabla(definicionAcabados()), ErrorDatos); // never written over
    // The unchanged size shows the damaged file was left as it was written.
    EXPECT_EQ(std::filesystem::file_size(mCarpeta / "Acabados.DB"), 4096u);
}

TEST_F(Conexion_, ElRegistroDeFilasDaLasEscritasOPideLeerDeNuevo) {
    elemento("A", 1, "x");
    elemento("A", 2, "x");
    // Only tables named to seguirFilas are logged; the name ignores case and accepts .DB.
    bd->seguirFilas("elementos.db");
    const auto fila = [&](int id) {
        Consulta q(*bd, "SELECT rowid FROM Elementos WHERE ID = ?");
        return q.param(1, Valor(id)).escalar().comoEntero();
    };
    struct Caso {
        const char* nombre;
        std::string sql;
        std::optional<std::vector<std::int64_t>> filas; // nothing: read the table again
    };
    // fila runs while this array is built, before any statement, so the deleted row still has a
    // rowid to expect. A row written twice is listed twice, another table's write gives an empty
    // list, and a rolled-back write is still listed. A whole-table delete and 5000 inserts answer
    // false, telling the caller to read the table again.
    const Caso casos[] = {
        {"cambiada", "UPDATE Elementos SET Descr = 'y' WHERE ID = 2", {{fila(2)}}},
        {"nueva", "INSERT INTO Elementos (rowid, Esquema, ID) VALUES (100, 'A', 3)", {{100}}},
        {"dos veces",
         "UPDATE Elementos SET Pagina = 2 WHERE ID = 1; UPDATE Elementos SET Pagina = 3 WHERE ID = "
         "1",
         {{fila(1), fila(1)}}},
        {"borrada", "DELETE FROM Elementos WHERE ID = 1", {{fila(1)}}},
        {"otra tabla", "INSERT INTO Acabados (Ref, Activo) VALUES ('R', 1)", {{}}},
        {"deshecha en la transacción",
         "BEGIN; UPDATE Elementos SET Descr = 'z' WHERE ID = 2; ROLLBACK",
         {{fila(2)}}},
        {"tabla vaciada de golpe", "DELETE FROM Elementos", std::nullopt},
        {"más filas de las que caben",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
         "INSERT INTO Elementos (Esquema, ID) SELECT 'B', i FROM n",
         std::nullopt},
    };
    for (const Caso& c : casos) {
        // serieFilas marks a point in the log; filasEscritasDesde gives the rowids written after
        // it, or false when it cannot list them.
        const std::uint64_t serie = bd->serieFilas();
        bd->ejecutar(c.sql);
        std::vector<std::int64_t> filas;
        const bool hay = bd->filasEscritasDesde("Elementos", serie, filas);
        EXPECT_EQ(hay ? std::optional(filas) : std::nullopt, c.filas) << c.nombre;
        // Read from now on, the log goes on.
        const std::uint64_t despues = bd->serieFilas();
        // Even after a case that answered false, one row written since the new mark gives exactly
        // one entry. Esquema C keeps these rows apart from the A and B rows above.
        elemento("C", static_cast<int>(despues % 100000), "x");
        filas.clear();
        EXPECT_TRUE(bd->filasEscritasDesde("Elementos", despues, filas)) << c.nombre;
        EXPECT_EQ(filas.size(), 1u) << c.nombre;
    }
    std::vector<std::int64_t> filas;
    EXPECT_FALSE(bd->filasEscritasDesde("Acabados", 0, filas)); // not followed
}

TEST(ConexionAnexos, UnAnexoSeGuardaPorClaveYMuereConLaConexion) {
    struct Anexo : Conexion::Anexo {
        // The add-on holds a statement on the connection and reports through the flag whether it
        // is alive.
        Anexo(Conexion& bd, bool& bandera) : consulta(bd, "SELECT 1"), vivo(bandera) {
            vivo = true;
        }
        ~Anexo() override {
            EXPECT_EQ(consulta.escalar().comoEntero(), 1); // the connection is still open
            vivo = false;
        }
        Consulta consulta;
        bool& vivo;
    };
    QTemporaryDir dir;
    bool vivo = false;
    {
        Conexion bd(dir.path().toStdString());
        // A second connection on the same folder sees none of the first one's add-ons.
        Conexion otra(dir.path().toStdString());
        EXPECT_EQ(bd.anexo("a"), nullptr);
        // ponerAnexo takes ownership and returns a reference to the stored object, which anexo
        // then gives back by the same key.
        Conexion::Anexo& a = bd.ponerAnexo("a", std::make_unique<Anexo>(bd, vivo));
        EXPECT_EQ(bd.anexo("a"), &a);
        EXPECT_EQ(otra.anexo("a"), nullptr);
        EXPECT_TRUE(vivo);
    }
    // Leaving the scope destroyed bd and its add-on, whose destructor ran its statement while the
    // connection was still open.
    EXPECT_FALSE(vivo);
}
