// What the printed quote and order read from the tables, and the customer look-ups of the quote
// windows.
#include "presupuestos/nucleo/DatosInformes.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Tabla.h"
#include "presupuestos/comun/CatalogoDePrueba.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/Clientes.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include <gtest/gtest.h>

namespace presupuestos {
namespace {

using plataforma::datos::Valor;

// Customer 2 has every column null. Quote 4 points to customer 9, who is not on file. Quote 5's
// date is not a valid date, so reading it fails.
class DatosImpresos : public ::testing::Test {
protected:
    void SetUp() override {
        CrearTablasPresupuestos(Bd());
        Bd().ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\", \"Ciudad\", \"Fax\") "
                      "VALUES (1, 'Ana', 'Huesca', NULL), (2, NULL, NULL, NULL)");
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\", \"Fecha\", "
                      "\"DtoGlobal\", \"TextoObs\") VALUES (3, 1, '2024-03-05', 2.5, 'Obs'), "
                      "(4, 9, NULL, NULL, NULL), (5, NULL, '2024-03-0x', NULL, NULL)");
        // Stored out of order; an empty discount apart from a 0 one.
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Cantidad\", \"DtoVenta\") VALUES "
                      "(3, 3, 3101, '', '', 3, 0), (3, 1, 1102, '', '', 1, NULL), "
                      "(3, 1, 1101, '', '', 2, 10), (3, 1, 9999, '5', '', 1, NULL), "
                      "(4, 1, 1101, '', '', 1, 0)");
        Bd().ejecutar("INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Cantidad\", "
                      "\"Tarifa\", \"DtoVenta\", \"Canal1\", \"Canal2\") VALUES "
                      "(3, 'Caja', 'Caja de registro', 2, 500, NULL, '', '')");
        Bd().ejecutar("INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", "
                      "\"Horas\", \"PtasHora\", \"Total\") VALUES (3, 2, 'Ajuste', NULL, 3000, "
                      "NULL), (3, 1, 'Montaje', 2.5, 3000, 7500)");
        Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\", "
                      "\"Fecha\", \"ModoEnvio\", \"Observaciones\") VALUES "
                      "('P-3', 3, '2024-12-01', 2, 'Urgente'), ('P-0', NULL, NULL, NULL, NULL)");
        Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Unidades a pedir\", \"DtoCompra\") VALUES "
                      "('P-3', 2345, '23', '', 4, 10), ('P-3', 1101, '', '', 3, NULL)");
    }
    // All tables and the catalogue live in the folder's connection.
    plataforma::datos::Conexion& Bd() { return *mCarpeta.bd; }

    prueba::CarpetaConCatalogo mCarpeta;
    // Built from mCarpeta's connection, so it must stay declared after mCarpeta, which is
    // constructed first.
    CatalogoTablas mCatalogo{*mCarpeta.bd};
};

TEST_F(DatosImpresos, PresupuestoConSusGruposPreciosYSumas) {
    // Catalogue lines go into grupos by their Seccion, 1 to grupos[0] and 3 to grupos[2]. The
    // other lines go to grupos[3].
    const auto p = LeerPresupuestoImpreso(Bd(), mCatalogo, 3);
    ASSERT_TRUE(p.has_value());
    ASSERT_TRUE(p->cliente.has_value());
    EXPECT_EQ(p->cliente->nombre, "Ana");
    EXPECT_EQ(p->cliente->ciudad, "Huesca");
    EXPECT_EQ(p->cliente->fax, "");
    // The date prints as day/month/year without leading zeros.
    EXPECT_EQ(TextoFecha(p->fecha), "5/3/2024");
    EXPECT_DOUBLE_EQ(p->dtoGlobal, 2.5);
    EXPECT_EQ(p->textoObs, "Obs");
    EXPECT_EQ(p->textoCab, "");

    // Capture in reference order; a reference not in the catalogue prints without description
    // or price.
    ASSERT_EQ(p->grupos[0].size(), 3u);
    const LineaImpresa& a = p->grupos[0][0];
    EXPECT_EQ(a.ref, "1101");
    EXPECT_EQ(a.descripcion, "Antena UHF 43 elementos");
    EXPECT_EQ(a.pvp, 8900);
    EXPECT_EQ(a.dto, 10.0);
    // Reference 1101 at 8900 with quantity 2 and a 10% discount gives 17800 - 1780 = 16020.
    EXPECT_EQ(a.subtotal, 16020);
    EXPECT_EQ(p->grupos[0][1].dto, std::nullopt);
    // An empty discount stays nullopt, and the line's price applies undiscounted: 6400 for one
    // unit.
    EXPECT_EQ(p->grupos[0][1].subtotal, 6400);
    EXPECT_EQ(p->grupos[0][2].descripcion, "");
    EXPECT_EQ(p->grupos[0][2].subtotal, 0);
    EXPECT_EQ(p->grupos[0][2].canal1, "5");
    EXPECT_TRUE(p->grupos[1].empty());
    ASSERT_EQ(p->grupos[2].size(), 1u);
    // Reference 3101 with quantity 3 and a 0 discount gives 3900.
    EXPECT_EQ(p->grupos[2][0].subtotal, 3900);
    ASSERT_EQ(p->grupos[3].size(), 1u);
    EXPECT_EQ(p->grupos[3][0].descripcion, "Caja de registro");
    // Two boxes at 500 give 1000.
    EXPECT_EQ(p->grupos[3][0].subtotal, 1000);
    // Labour in line order; empty hours and total read as 0.
    ASSERT_EQ(p->manoObra.size(), 2u);
    EXPECT_EQ(p->manoObra[0].descripcion, "Montaje");
    EXPECT_DOUBLE_EQ(p->manoObra[0].horas, 2.5);
    EXPECT_EQ(p->manoObra[1].total, 0);

    EXPECT_TRUE(p->HayMateriales());
    EXPECT_TRUE(p->ConDescuento());
    const SumasPresupuesto s = p->Sumas();
    // Capture is 16020 + 6400 + 0 from the uncatalogued line, which gives 22420.
    EXPECT_EQ(s.captacion, 22420);
    EXPECT_EQ(s.cabecera, 0);
    EXPECT_EQ(s.distribucion, 3900);
    EXPECT_EQ(s.otros, 1000);
    // Only the Montaje total counts. Ajuste has no total and adds 0.
    EXPECT_EQ(s.manoObra, 7500);
}

TEST_F(DatosImpresos, PresupuestoSinClienteODesconocidoYPresupuestoInexistente) {
    const auto p = LeerPresupuestoImpreso(Bd(), mCatalogo, 4);
    ASSERT_TRUE(p.has_value());
    // A code that names no customer gives no customer, just as a null code would.
    EXPECT_FALSE(p->cliente.has_value()); // customer 9 is not on file
    EXPECT_FALSE(p->fecha.has_value());
    EXPECT_DOUBLE_EQ(p->dtoGlobal, 0);
    ASSERT_EQ(p->grupos[0].size(), 1u);
    // A stored 0 discount reads as 0.0, kept apart from the nullopt of an empty one.
    EXPECT_EQ(p->grupos[0][0].dto, 0.0);
    EXPECT_FALSE(p->ConDescuento()); // a 0 discount is none
    EXPECT_TRUE(p->manoObra.empty());
    // A quote that does not exist gives nullopt, while one with a bad date throws.
    EXPECT_FALSE(LeerPresupuestoImpreso(Bd(), mCatalogo, 6).has_value());
    EXPECT_THROW(LeerPresupuestoImpreso(Bd(), mCatalogo, 5), plataforma::ErrorConversion);
}

TEST_F(DatosImpresos, PedidoConSusLineasYSuBase) {
    const auto p = LeerPedidoImpreso(Bd(), mCatalogo, "P-3");
    ASSERT_TRUE(p.has_value());
    // The quote number comes back as text.
    EXPECT_EQ(p->numeroPresupuesto, "3");
    EXPECT_EQ(TextoFecha(p->fecha), "1/12/2024");
    EXPECT_EQ(p->modoEnvio, 2);
    EXPECT_EQ(p->observaciones, "Urgente");
    // Lines come in reference order, 1101 before 2345, though they were stored the other way
    // round.
    ASSERT_EQ(p->lineas.size(), 2u);
    const LineaPedidoImpresa& a = p->lineas[0];
    EXPECT_EQ(a.ref, "1101");
    EXPECT_EQ(a.tarifa, 8900);
    EXPECT_EQ(a.dto, std::nullopt);
    // Tariff 8900 times 3 units with no discount gives 26700.
    EXPECT_EQ(a.subtotal, 26700);
    const LineaPedidoImpresa& b = p->lineas[1];
    EXPECT_EQ(b.descripcion, "Amplificador monocanal");
    EXPECT_EQ(b.canal1, "23");
    EXPECT_EQ(b.dto, 10);
    // Tariff 15600 less 10% is 14040, and times 4 units that gives 56160.
    EXPECT_EQ(b.subtotal, (15600 - 1560) * 4);
    EXPECT_EQ(p->Base(), 26700 + 56160);

    const auto vacio = LeerPedidoImpreso(Bd(), mCatalogo, "P-0");
    ASSERT_TRUE(vacio.has_value());
    // An order with all columns null reads as empty text, mode 0 and no lines, while an unknown
    // order gives nullopt.
    EXPECT_EQ(vacio->numeroPresupuesto, "");
    EXPECT_EQ(vacio->modoEnvio, 0);
    EXPECT_TRUE(vacio->lineas.empty());
    EXPECT_FALSE(LeerPedidoImpreso(Bd(), mCatalogo, "P-9").has_value());
}

TEST_F(DatosImpresos, ClientesPorCodigoYSuPrimerPresupuesto) {
    const auto nombres = NombresClientes(Bd());
    ASSERT_EQ(nombres.size(), 2u);
    // The map keeps every customer by code, and a null name stays a null Valor rather than
    // becoming empty text.
    EXPECT_EQ(nombres.at(1), Valor("Ana"));
    EXPECT_TRUE(nombres.at(2).esNulo());
    // A null code and an unknown code both give no customer, while a known customer with a null
    // name reads as empty text.
    EXPECT_FALSE(LeerCliente(Bd(), Valor()).has_value());
    EXPECT_FALSE(LeerCliente(Bd(), Valor(9)).has_value());
    EXPECT_EQ(LeerCliente(Bd(), Valor(2))->nombre, "");

    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (8, 2), (2, 1)");
    // Customer 1 has quotes 3 and 2 and gets 2, the lower number, even though it was stored later.
    EXPECT_EQ(PresupuestoDeCliente(Bd(), Valor(1)), 2);
    EXPECT_EQ(PresupuestoDeCliente(Bd(), Valor(2)), 8);
    EXPECT_EQ(PresupuestoDeCliente(Bd(), Valor(7)), std::nullopt);
}

TEST_F(DatosImpresos, LaColumnaClienteSigueAlFicheroDeClientes) {
    plataforma::datos::Tabla presupuestos(Bd(), "Presupuestos");
    // The Cliente column is added before the table is opened.
    PonerColumnaCliente(presupuestos);
    presupuestos.abrir();
    auto cliente = [&](int numero) {
        EXPECT_TRUE(presupuestos.localizar("Numero", Valor(numero))) << numero;
        return presupuestos.campo("Cliente");
    };
    EXPECT_EQ(cliente(3), Valor("Ana"));
    EXPECT_EQ(cliente(4), Valor()); // a code not in the file
    EXPECT_EQ(cliente(5), Valor()); // no customer
    // A customer renamed and one added show when the quotes are read again.
    Bd().ejecutar("UPDATE \"Clientes\" SET \"Nombre\" = 'Ana Ruiz' WHERE \"CodCli\" = 1");
    Bd().ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") VALUES (9, 'Luis')");
    presupuestos.refrescar();
    EXPECT_EQ(cliente(3), Valor("Ana Ruiz"));
    // Quote 4 pointed at code 9 all along, so it shows Luis once that customer exists and the
    // table is reread.
    EXPECT_EQ(cliente(4), Valor("Luis"));
}

TEST(FechasImpresas, DiaMesYAnoSinCerosDelanteYVueltaAtras) {
    using namespace std::chrono;
    const struct {
        year_month_day fecha;
        const char* texto;
    } casos[] = {{2024y / March / 5d, "5/3/2024"},
                 {2023y / December / 31d, "31/12/2023"},
                 {year(1) / January / 1d, "1/1/1"}};
    for (const auto& c : casos) {
        EXPECT_EQ(TextoFecha(c.fecha), c.texto);
        // Only dates from year 1000 on are read back. Year 1 is checked for printing only.
        if (c.fecha.year() >= year(1000)) {
            EXPECT_EQ(LeerFecha(c.texto), c.fecha) << c.texto;
        }
    }
    EXPECT_EQ(TextoFecha(std::nullopt), "");
}

} // namespace
} // namespace presupuestos
