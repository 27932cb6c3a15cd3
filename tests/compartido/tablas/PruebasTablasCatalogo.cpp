/*
 * Tests CrearTablasCatalogo and DefinicionCatalogo on an empty temporary folder. It checks that
 * five catalogue tables are created, each in its own ".DB" file attached as a schema named after
 * the table, with the expected columns, keys, index and field attributes, and that a second call
 * creates none and keeps rows. A second test drives a Tabla cursor on Acabados (add, switch index,
 * locate, edit, reject a duplicate key) and reads Atenuac back in insertion order.
 */
#include "compartido/tablas/TablasCatalogo.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Tabla.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma::datos;
using namespace compartido::tablas;

namespace {

// bd is declared after mDir, so it is destroyed first and the connection closes before the
// temporary folder is removed.
class TablasCatalogo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mCarpeta = mDir.path().toStdString();
        bd = std::make_unique<Conexion>(mCarpeta);
    }
    QTemporaryDir mDir;
    std::filesystem::path mCarpeta;
    std::unique_ptr<Conexion> bd;
};

// Column names in the order the table info lists its fields, so the comparisons below also check
// column order.
std::vector<std::string> columnas(const InfoTabla& info) {
    std::vector<std::string> r;
    for (const auto& c : info.campos) r.push_back(c.nombre);
    return r;
}

} // namespace

TEST_F(TablasCatalogo, CadaTablaEnSuFicheroConSusColumnasYClaves) {
    // The return value counts the tables created: 5 on an empty folder, 0 on the second call
    // further down.
    EXPECT_EQ(CrearTablasCatalogo(*bd), 5);
    for (const char* t : {"Acabados", "Familias", "Amplificadores", "Atenuac", "PuntosConexion"}) {
        EXPECT_TRUE(std::filesystem::exists(mCarpeta / (std::string(t) + ".DB"))) << t;
        EXPECT_EQ(bd->tabla(t).esquema, t);
        // The lookup takes a file name and ignores the case of its extension: "Acabados.db" finds
        // the table stored as "Acabados.DB".
        EXPECT_EQ(DefinicionCatalogo(std::string(t) + ".db")->nombre, t);
    }
    // A name that is not a catalogue table gives no definition.
    EXPECT_EQ(DefinicionCatalogo("Elementos"), nullptr);

    // The lowercase name still finds the table, so table lookup ignores case, as "dto.venta"
    // relies on later.
    const InfoTabla& acabados = bd->tabla("acabados");
    EXPECT_EQ(columnas(acabados),
              (std::vector<std::string>{"Ref", "Activo", "Familia", "Denominacion", "Tarifa",
                                        "Canales", "Embalaje", "Embellecedor", "Clase", "FI",
                                        "MATV", "Retorno", "Exterior", "PlantaInicial",
                                        "PlantaFinal", "Cargas", "Dto.Venta"}));
    EXPECT_EQ(acabados.clavePrimaria, std::vector<std::string>{"Ref"});
    EXPECT_EQ(acabados.indices.at("family"), std::vector<std::string>{"Familia"});
    EXPECT_EQ(acabados.campos[0].tamano, 4);
    EXPECT_TRUE(acabados.campos[1].requerido);
    EXPECT_EQ(acabados.campos[2].tipo, TipoCampo::Entero16);
    EXPECT_EQ(columnas(bd->tabla("Familias")),
              (std::vector<std::string>{"Ref", "Denominacion", "DtoCompra", "DtoVenta"}));
    EXPECT_EQ(bd->tabla("Familias").clavePrimaria, std::vector<std::string>{"Ref"});
    EXPECT_EQ(columnas(bd->tabla("Amplificadores")).size(), 15u);
    // Amplificadores and Atenuac have no primary key, which is why the second test expects Atenuac
    // rows back in insertion order.
    EXPECT_TRUE(bd->tabla("Amplificadores").clavePrimaria.empty());
    EXPECT_TRUE(bd->tabla("Atenuac").clavePrimaria.empty());
    EXPECT_EQ(columnas(bd->tabla("PuntosConexion")),
              (std::vector<std::string>{"Num", "Clase", "Tipo", "DespX", "DespY"}));

    // Created again: nothing changes, rows stay.
    Consulta(*bd, "INSERT INTO Familias (Ref, Denominacion) VALUES (1000, 'Captación')").ejecutar();
    EXPECT_EQ(CrearTablasCatalogo(*bd), 0);
    EXPECT_EQ(Consulta(*bd, "SELECT count(*) FROM Familias").escalar(), Valor(1));
}

TEST_F(TablasCatalogo, DescuentoDeVentaYOrdenDeLasPerdidas) {
    CrearTablasCatalogo(*bd);
    Tabla a(*bd, "Acabados");
    a.abrir();
    for (const char* ref : {"5102", "1101", "5101"}) {
        a.anadir();
        a.ponerCampo("Ref", ref);
        a.ponerCampo("Activo", true);
        a.grabar();
    }
    // The cursor is on the family index, yet localizar by Ref still finds the row.
    a.ponerIndice("family");
    ASSERT_TRUE(a.localizar("Ref", "1101"));
    a.editar();
    a.ponerCampo("dto.venta", 7.5);
    a.grabar();
    // The column name holds a dot, so plain SQL must quote it.
    EXPECT_EQ(Consulta(*bd, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref = '1101'").escalar(),
              Valor(7.5));
    a.anadir();
    a.ponerCampo("Ref", "1101");
    a.ponerCampo("Activo", false);
    // Ref is the primary key, so a second "1101" is rejected, and cancelar drops the pending row.
    EXPECT_THROW(a.grabar(), plataforma::ErrorDatos); // the key is unique
    a.cancelar();

    // Losses of one reference and kind are read as a run in insertion order.
    Consulta ins(*bd, "INSERT INTO Atenuac (Ref, Tipo, Banda, Atenuacion) VALUES (:r, :t, :b, :a)");
    const std::vector<std::tuple<const char*, int, int, double>> filas{
        {"2321", 2, 5, 1.5}, {"2321", 2, 1, 1.0}, {"1101", -1, 3, 0.2}, {"2321", 3, 1, 9.0}};
    for (auto [r, t, b, at] : filas)
        ins.param("r", r).param("t", t).param("b", b).param("a", at).ejecutar();
    Tabla t(*bd, "Atenuac");
    t.abrir();
    std::vector<std::int64_t> bandas;
    for (t.primero(); !t.eof(); t.siguiente()) bandas.push_back(t.campo("Banda").comoEntero());
    // With no key, rows come back as inserted: 5, 1, 3, 1. Ordering by Ref would put the "1101"
    // row (band 3) first.
    EXPECT_EQ(bandas, (std::vector<std::int64_t>{5, 1, 3, 1}));
}
