/*
 * Tests the schema made by CrearTablasPresupuestos in a test catalogue folder: which tables and
 * indexes exist, that empty channels compare as equal in the line keys, and that running it again
 * keeps the stored rows. It also covers the lookup names for states, sections and shipping modes,
 * and CatalogoTablas reading finish and family records from the catalogue, including how
 * DescuentoVenta walks the family chain.
 */
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Tabla.h"
#include "presupuestos/comun/CatalogoDePrueba.h"
#include "presupuestos/nucleo/CatalogoTablas.h"

#include <gtest/gtest.h>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

TEST(TablasDePresupuestos, ColumnasClavesEIndices) {
    prueba::CarpetaConCatalogo c;
    CrearTablasPresupuestos(*c.bd);
    for (const char* nombre : {"Presupuestos", "PresupDet", "ManoObra", "PresupOtros", "Clientes",
                               "Cabeceras", "CabeceraDet", "Pedidos", "PediDet"})
        EXPECT_TRUE(c.bd->existeTabla(nombre)) << nombre;
    // The table is looked up in lower case and still found, and the unique index num_secc is
    // expected on it.
    const auto& det = c.bd->tabla("presupdet");
    EXPECT_GE(det.indiceCampo("DtoVenta"), 0);
    EXPECT_EQ(det.indices.count("num_secc"), 1u);
    // Unidades a pedir must sit at field position 5 of PediDet.
    EXPECT_EQ(c.bd->tabla("PediDet").indiceCampo("Unidades a pedir"), 5);
    EXPECT_GE(c.bd->tabla("Clientes").indiceCampo("codigo postal"), 0);
    EXPECT_EQ(c.bd->tabla("Pedidos").indices.count("numpresup"), 1u);
}

TEST(TablasDePresupuestos, CanalesVaciosSonIgualesEnLaClave) {
    prueba::CarpetaConCatalogo c;
    CrearTablasPresupuestos(*c.bd);
    Tabla t(*c.bd, "PresupDet");
    t.abrir();
    auto alta = [&](Valor canal1) {
        t.anadir();
        t.ponerCampo("Numero", 1);
        t.ponerCampo("Seccion", 2);
        t.ponerCampo("Ref", 2345);
        t.ponerCampo("Cantidad", 1);
        t.ponerCampo("Canal1", canal1);
        t.grabar();
    };
    // The first line is stored with a null channel.
    alta(Valor());
    // Stored as "" whatever was written.
    EXPECT_EQ(Consulta(*c.bd, "SELECT \"Canal1\" FROM \"PresupDet\"").escalar(), Valor(""))
        << t.campo("Canal1").depuracion();
    // A line with "" collides with the stored one and so does a line with null, because both are
    // stored as "". cancelar discards each failed insert before the next call.
    EXPECT_THROW(alta(Valor("")), plataforma::ErrorDatos);
    t.cancelar();
    EXPECT_THROW(alta(Valor()), plataforma::ErrorDatos);
    t.cancelar();
    // A different channel gives a different key, so this line is stored and the table holds two
    // rows.
    alta(Valor("21")); // another channel is another line
    EXPECT_EQ(t.numRegistros(), 2);

    // The same on the other lines, whose reference and description are part of the key too.
    Tabla o(*c.bd, "PresupOtros");
    o.abrir();
    for (int i = 0; i < 2; ++i) {
        o.anadir();
        o.ponerCampo("Numero", 1);
        o.ponerCampo("Descr", "Mástil");
        if (i == 0) {
            o.grabar();
        } else {
            // The second identical line has the same number and description, so it breaks the key.
            EXPECT_THROW(o.grabar(), plataforma::ErrorDatos);
            o.cancelar();
        }
    }
    EXPECT_EQ(o.numRegistros(), 1);
}

TEST(TablasDePresupuestos, CrearDeNuevoNoTocaLasFilas) {
    prueba::CarpetaConCatalogo c;
    CrearTablasPresupuestos(*c.bd);
    Consulta(*c.bd, "INSERT INTO \"Presupuestos\" (\"Numero\", \"DtoGlobal\") VALUES (7, 12.5)")
        .ejecutar();
    // A second creation must not recreate or empty the table, so 12.5 is still read back.
    CrearTablasPresupuestos(*c.bd);
    EXPECT_EQ(Consulta(*c.bd, "SELECT \"DtoGlobal\" FROM \"Presupuestos\" WHERE \"Numero\" = 7")
                  .escalar(),
              Valor(12.5));
}

TEST(TablasDePresupuestos, NombresDeEstadosSeccionesYEnvios) {
    EXPECT_EQ(NombreEstado(1), "Sin Definir");
    EXPECT_EQ(NombreEstado(6), "En ejecución");
    // A code outside the known list gives an empty name, as 0 does for shipping modes.
    EXPECT_EQ(NombreEstado(8), "");
    EXPECT_EQ(NombreSeccion(3), "Distribución");
    EXPECT_EQ(NombreModoEnvio(2), "Transporte Ordinario");
    EXPECT_EQ(NombreModoEnvio(0), "");
}

TEST(CatalogoEnTablas, FichasYDescuentoDeVenta) {
    prueba::CarpetaConCatalogo c;
    CatalogoTablas cat(*c.bd);
    const auto a = cat.Acabado("2350");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->canales, 2);
    EXPECT_EQ(a->dtoVenta, 7.5);
    EXPECT_EQ(a->familia, 1210);
    EXPECT_FALSE(cat.Acabado("9999"));
    EXPECT_FALSE(cat.Familia(1110)->dtoVenta.has_value()); // NULL is no discount, not 0
    EXPECT_EQ(DescuentoVenta(2345, cat), 15);              // 1210 none -> 1200 has 15
    // 2360's own discount is 0, and it wins over its family.
    EXPECT_EQ(DescuentoVenta(2360, cat), 0);               // its own 0
    EXPECT_EQ(DescuentoVenta(1101, cat), 10);              // 1110 none, 1100 has 10
    // 2350 has two channels, so one channel gives a message.
    EXPECT_FALSE(ComprobarCanales("2350", "21", "", cat) == std::nullopt);
}

} // namespace
} // namespace presupuestos
