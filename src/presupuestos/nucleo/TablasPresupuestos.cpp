/*
 * Describes the nine tables of the quotes program and creates them through a Conexion. Construir
 * builds the definitions once, behind DefinicionesTablasPresupuestos. CrearTablasPresupuestos
 * passes each definition to crearTabla, then adds two triggers for each TextosDeClave entry that
 * turn NULL key texts into "". BorrarFilas deletes rows by one field's value, and the Nombre
 * functions map stored codes to display names.
 */
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <array>

namespace presupuestos {

using plataforma::datos::DefinicionCampo;
using plataforma::datos::DefinicionIndice;
using plataforma::datos::DefinicionTabla;
using plataforma::datos::TipoCampo;

namespace {

// Each field is a name, a type, a size and a required flag. Only Texto carries a size and the
// others get 0. Real, Fecha and Memo are never required.
DefinicionCampo Texto(std::string nombre, int tamano, bool requerido = false) {
    return {std::move(nombre), TipoCampo::Texto, tamano, requerido};
}
DefinicionCampo Corto(std::string nombre, bool requerido = false) {
    return {std::move(nombre), TipoCampo::Entero16, 0, requerido};
}
DefinicionCampo Entero(std::string nombre, bool requerido = false) {
    return {std::move(nombre), TipoCampo::Entero32, 0, requerido};
}
DefinicionCampo Real(std::string nombre) {
    return {std::move(nombre), TipoCampo::Real, 0, false};
}
DefinicionCampo Fecha(std::string nombre) {
    return {std::move(nombre), TipoCampo::Fecha, 0, false};
}
DefinicionCampo Memo(std::string nombre) {
    return {std::move(nombre), TipoCampo::Memo, 0, false};
}

// Each entry is a name, its fields, its key fields, then its named indexes as name, fields and a
// flag. A key text field that is not required also needs a TextosDeClave entry, or a NULL in it
// lets two equal keys both be stored.
std::vector<DefinicionTabla> Construir() {
    std::vector<DefinicionTabla> t;
    t.push_back(
        {"Presupuestos",
         {Corto("Numero", true), Corto("CodCli"), Fecha("Fecha"), Corto("Estado"), Memo("TextoCab"),
          Memo("TextoObs"), Memo("TextoPie"), Real("DtoGlobal"), Texto("Logotipo", 255)},
         {"Numero"},
         {}});
    // The elemento index repeats the whole key, and Canal1 and Canal2 are optional texts in it.
    t.push_back({"PresupDet",
                 {Corto("Numero", true), Corto("Ref"), Corto("Seccion"), Corto("Cantidad"),
                  Real("DtoVenta"), Texto("Canal1", 3), Texto("Canal2", 3)},
                 {"Numero", "Seccion", "Ref", "Canal1", "Canal2"},
                 {{"num", {"Numero"}, false},
                  {"num_secc", {"Numero", "Seccion"}, false},
                  {"elemento", {"Numero", "Seccion", "Ref", "Canal1", "Canal2"}, true}}});
    t.push_back({"ManoObra",
                 {Corto("Numero", true), Corto("Linea", true), Texto("Descripcion", 50),
                  Real("Horas"), Entero("PtasHora"), Entero("Total")},
                 {"Numero", "Linea"},
                 {{"Num", {"Numero"}, false}}});
    // No field is required here, and four of the five key fields are text.
    t.push_back({"PresupOtros",
                 {Entero("Numero"), Texto("Ref", 5), Texto("Descr", 20), Corto("Cantidad"),
                  Real("DtoVenta"), Entero("Tarifa"), Texto("Canal1", 3), Texto("Canal2", 3)},
                 {"Numero", "Ref", "Descr", "Canal1", "Canal2"},
                 {}});
    t.push_back({"Clientes",
                 {Corto("CodCli", true), Texto("Nombre", 40), Texto("Direccion", 40),
                  Texto("Ciudad", 30), Texto("Provincia", 20), Texto("Codigo Postal", 10),
                  Texto("Telefono", 15), Texto("Fax", 15)},
                 {"CodCli"},
                 {}});
    t.push_back({"Cabeceras",
                 {Corto("Codigo", true), Texto("Descripcion", 40)},
                 {"Codigo"},
                 {{"descripcion", {"Descripcion"}, true}}});
    t.push_back(
        {"CabeceraDet",
         {Corto("Codigo", true), Corto("Seccion", true), Corto("Ref", true), Corto("Cantidad"),
          Texto("Canal1", 3), Texto("Canal2", 3), Corto("DtoCompra"), Corto("DtoVenta")},
         {"Codigo", "Seccion", "Ref", "Canal1", "Canal2"},
         {{"cod", {"Codigo"}, false}, {"cod_secc", {"Codigo", "Seccion"}, false}}});
    t.push_back({"Pedidos",
                 {Texto("NumeroPedido", 10, true), Corto("NumeroPresupuesto"), Fecha("Fecha"),
                  Corto("ModoEnvio"), Memo("Observaciones")},
                 {"NumeroPedido"},
                 {{"NumPresup", {"NumeroPresupuesto"}, false}}});
    t.push_back({"PediDet",
                 {Texto("NumeroPedido", 10, true), Corto("Ref", true), Texto("Canal1", 3),
                  Texto("Canal2", 3), Corto("Unidades necesarias"), Corto("Unidades a pedir"),
                  Corto("DtoCompra")},
                 {"NumeroPedido", "Ref", "Canal1", "Canal2"},
                 {}});
    return t;
}

// Key texts that must never be NULL, per table: a NULL would make SQLite take two otherwise equal
// keys as different.
struct TextosClave {
    const char* tabla;
    std::vector<std::string> campos;
};

// The four tables whose keys hold optional text fields, matching Construir.
std::vector<TextosClave> TextosDeClave() {
    return {{"PresupDet", {"Canal1", "Canal2"}},
            {"PresupOtros", {"Ref", "Descr", "Canal1", "Canal2"}},
            {"CabeceraDet", {"Canal1", "Canal2"}},
            {"PediDet", {"Canal1", "Canal2"}}};
}

// After an insert or an update, NULL key texts become "". The update runs inside the writing
// statement, so a row that then duplicates a stored key makes the whole statement fail.
std::string SentenciasDisparadores(const TextosClave& t) {
    using plataforma::datos::citar;
    // For PresupDet, with q for citar's output, asignaciones becomes q(Canal1) = IFNULL(q(Canal1),
    // ''), q(Canal2) = IFNULL(q(Canal2), ''). condicion becomes NEW.q(Canal1) IS NULL OR
    // NEW.q(Canal2) IS NULL, and columnas becomes q(Canal1), q(Canal2). Each separator goes before
    // every part but the first.
    std::string asignaciones, condicion, columnas;
    for (std::size_t i = 0; i < t.campos.size(); ++i) {
        const std::string c = citar(t.campos[i]);
        asignaciones += (i ? ", " : "") + c + " = IFNULL(" + c + ", '')";
        condicion += (i ? " OR " : "") + std::string("NEW.") + c + " IS NULL";
        columnas += (i ? ", " : "") + c;
    }
    const std::string tabla = citar(t.tabla);
    // Both triggers share this body. WHEN skips rows with no NULL key text, and the UPDATE
    // rewrites only the written row, found by rowid. Afterwards no listed column is NULL, so WHEN
    // stops another round.
    const std::string cuerpo = " WHEN " + condicion + " BEGIN UPDATE " + tabla + " SET " +
                               asignaciones + " WHERE rowid = NEW.rowid; END;";
    // Two statements go in one string, both IF NOT EXISTS, so a second CrearTablasPresupuestos on
    // the same database keeps them. Each name is the table plus .textos_alta or .textos_cambio,
    // quoted as one identifier. The update trigger fires only for UPDATEs that set a listed
    // column.
    return "CREATE TRIGGER IF NOT EXISTS " + citar(std::string(t.tabla) + ".textos_alta") +
           " AFTER INSERT ON " + tabla + cuerpo + "CREATE TRIGGER IF NOT EXISTS " +
           citar(std::string(t.tabla) + ".textos_cambio") + " AFTER UPDATE OF " + columnas +
           " ON " + tabla + cuerpo;
}

} // namespace

// The list is built on the first call, only once even with concurrent callers, and the returned
// reference stays valid for the life of the program.
const std::vector<DefinicionTabla>& DefinicionesTablasPresupuestos() {
    static const std::vector<DefinicionTabla> definiciones = Construir();
    return definiciones;
}

void CrearTablasPresupuestos(plataforma::datos::Conexion& conexion) {
    // Tables come first, because a trigger can only be created on an existing table.
    for (const DefinicionTabla& d : DefinicionesTablasPresupuestos()) conexion.crearTabla(d);
    for (const TextosClave& t : TextosDeClave()) conexion.ejecutar(SentenciasDisparadores(t));
}

void BorrarFilas(plataforma::datos::Conexion& conexion, std::string_view tabla,
                 std::string_view campo, const plataforma::datos::Valor& valor) {
    // The table name comes from nombreCalificado, and the field goes inside double quotes as
    // given. The value is bound as :v and is not spliced into the text.
    plataforma::datos::Consulta q(conexion, "DELETE FROM " +
                                                conexion.tabla(tabla).nombreCalificado() +
                                                " WHERE \"" + std::string(campo) + "\" = :v");
    q.param("v", valor).ejecutar();
}

// Codes are 1-based: estado 3 reads nombres[2], "Entregado", while 0, negatives and 8 or more give
// "". The order is the same as textos::kEstados.
std::string NombreEstado(int estado) {
    static const std::array<const char*, 7> nombres{"Sin Definir", "En elaboración", "Entregado",
                                                    "Confirmado",  "Rechazado",      "En ejecución",
                                                    "Finalizado"};
    return estado >= 1 && estado <= 7 ? nombres[estado - 1] : "";
}

std::string NombreSeccion(int seccion) {
    static const std::array<const char*, 3> nombres{"Captación", "Cabecera", "Distribución"};
    return seccion >= 1 && seccion <= 3 ? nombres[seccion - 1] : "";
}

// The order is the same as textos::kModosEnvio, so 4 gives "Otros" and 5 gives "".
std::string NombreModoEnvio(int modo) {
    static const std::array<const char*, 4> nombres{"Correo", "Transporte Ordinario",
                                                    "Transporte Urgente", "Otros"};
    return modo >= 1 && modo <= 4 ? nombres[modo - 1] : "";
}

} // namespace presupuestos
