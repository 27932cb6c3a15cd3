/*
 * Loads the five catalogue tables into a Catalogo, one SELECT per table. Each query sits in its
 * own block, so its Consulta is destroyed before the next one opens. Acabados and Familias are
 * sorted by their "Ref" column, and the other three by rowid, because the check reads runs and
 * overwrites in that order. Each row is copied field by field through small helpers that convert a
 * named column to int, double, bool or text. Only the two sale discounts are tested for null
 * first, so a blank discount stays an empty optional instead of becoming 0.
 */
#include "compartido/catalogo/Catalogo.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

namespace compartido::catalogo {

namespace {

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;

// Builds the query from the qualified table name that the connection gives. orden is pasted in as
// it stands, so callers pass either a column name already in double quotes or rowid.
std::string Consultar(Conexion& bd, const char* tabla, const char* orden) {
    return "SELECT * FROM " + bd.tabla(tabla).nombreCalificado() + " ORDER BY " + orden;
}

// Casts the column's integer value to int; no range check is made here.
int Entero(const Consulta& q, const char* campo) {
    return static_cast<int>(q.valor(campo).comoEntero());
}
double Real(const Consulta& q, const char* campo) {
    return q.valor(campo).comoReal();
}
bool Logico(const Consulta& q, const char* campo) {
    return q.valor(campo).comoLogico();
}
std::string Texto(const Consulta& q, const char* campo) {
    return q.valor(campo).comoTexto();
}

} // namespace

Catalogo LeerCatalogo(Conexion& bd) {
    Catalogo c;
    {
        // The column name goes in double quotes so the database reads it as an identifier.
        Consulta q(bd, Consultar(bd, "Acabados", "\"Ref\""));
        while (q.siguiente()) {
            Acabado a;
            a.ref = Texto(q, "Ref");
            a.activo = Logico(q, "Activo");
            a.familia = Entero(q, "Familia");
            a.denominacion = Texto(q, "Denominacion");
            a.tarifa = Real(q, "Tarifa");
            a.canales = Entero(q, "Canales");
            a.embalaje = Real(q, "Embalaje");
            a.embellecedor = Texto(q, "Embellecedor");
            a.clase = Texto(q, "Clase");
            a.fi = Logico(q, "FI");
            a.matv = Logico(q, "MATV");
            a.retorno = Logico(q, "Retorno");
            a.exterior = Logico(q, "Exterior");
            a.plantaInicial = Entero(q, "PlantaInicial");
            a.plantaFinal = Entero(q, "PlantaFinal");
            a.cargas = Texto(q, "Cargas");
            // The column is read as a raw value so a null discount can be told apart from 0. Its
            // name carries a dot, unlike Familias.DtoVenta.
            auto dto = q.valor("Dto.Venta");
            if (!dto.esNulo()) a.dtoVenta = dto.comoReal();
            c.acabados.push_back(std::move(a));
        }
    }
    {
        Consulta q(bd, Consultar(bd, "Familias", "\"Ref\""));
        while (q.siguiente()) {
            Familia f;
            f.ref = Entero(q, "Ref");
            f.denominacion = Texto(q, "Denominacion");
            f.dtoCompra = Entero(q, "DtoCompra");
            auto dto = q.valor("DtoVenta");
            // Same null test as in Acabados, but the value is kept as an integer percentage.
            if (!dto.esNulo()) f.dtoVenta = static_cast<int>(dto.comoEntero());
            c.familias.push_back(std::move(f));
        }
    }
    {
        // Rowid order keeps the table's own order, so the check's "only the first row is read"
        // warning points at the right row.
        Consulta q(bd, Consultar(bd, "Amplificadores", "rowid"));
        while (q.siguiente()) {
            Amplificador a;
            a.ref = Texto(q, "Ref");
            a.vout = Entero(q, "Vout");
            a.gRet = Entero(q, "GRet");
            a.gScatv = Entero(q, "GSCATV");
            a.gScatv1 = Entero(q, "GSCATV1");
            a.gModGan = Entero(q, "GModGan");
            a.gFi1 = Entero(q, "GFI1");
            a.gFi11 = Entero(q, "GFI11");
            a.gFi2 = Entero(q, "GFI2");
            a.gFi21 = Entero(q, "GFI21");
            a.aten = Entero(q, "Aten");
            a.ecual = Entero(q, "Ecual");
            a.preac = Entero(q, "Preac");
            a.ecualFi = Entero(q, "EcualFI");
            a.anulaPreac = Logico(q, "AnulaPreac");
            c.amplificadores.push_back(std::move(a));
        }
    }
    {
        // Row order matters here: the check takes only the first run of rows for each reference
        // and type.
        Consulta q(bd, Consultar(bd, "Atenuac", "rowid"));
        while (q.siguiente())
            c.atenuaciones.push_back(
                {Texto(q, "Ref"), Entero(q, "Tipo"), Entero(q, "Banda"), Real(q, "Atenuacion")});
    }
    {
        // Insertion order is kept because a later row for the same class and number replaces an
        // earlier one in the check.
        Consulta q(bd, Consultar(bd, "PuntosConexion", "rowid"));
        while (q.siguiente())
            c.puntos.push_back({Entero(q, "Num"), Texto(q, "Clase"), Entero(q, "Tipo"),
                                Entero(q, "DespX"), Entero(q, "DespY")});
    }
    return c;
}

} // namespace compartido::catalogo
