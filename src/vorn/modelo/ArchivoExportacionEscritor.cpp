// The exchange archive's writer: INFO.DAT from the tables, then the zip with the page drawings.
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/ArchivoExportacionFormato.h"
#include "vorn/modelo/DibujosEsquema.h"

#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <cstdio>

namespace vorn {

namespace fs = std::filesystem;
using namespace info;
using plataforma::datos::citar;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Writes the date as day/month/year with no leading zeros, day first. A value with no date gives
// empty text.
std::string Fecha(const Valor& v) {
    const auto fecha = v.comoFecha();
    if (!fecha) return {};
    char texto[32];
    std::snprintf(texto, sizeof texto, "%u/%u/%d", static_cast<unsigned>(fecha->day()),
                  static_cast<unsigned>(fecha->month()), static_cast<int>(fecha->year()));
    return texto;
}

std::string Logico(const Valor& v) {
    // A null Boolean is written as an empty field rather than False.
    if (v.esNulo()) return {};
    return v.comoLogico() ? "True" : "False";
}

// Picks the encoding from the column's class, not from the value's own type. Texts, dates and
// Orientacion are quoted, so an empty date is written as "". Falso ignores the value entirely.
std::string EscribirCampo(const Valor& v, Clase clase) {
    switch (clase) {
    case Clase::Texto:
        return EscribirCampoTexto(v.comoTexto());
    case Clase::Entero:
    case Clase::Pagina:
        return std::to_string(v.comoEntero());
    case Clase::Real:
        return EscribirCampoReal(v.comoReal());
    case Clase::Logico:
        return Logico(v);
    case Clase::Falso:
        return "False";
    case Clase::Fecha:
        return "\"" + Fecha(v) + "\"";
    case Clase::Orientacion:
        return "\"" + Logico(v) + "\"";
    }
    // Reached only for a Clase value outside the listed enumerators.
    return {};
}

// "ORDER BY" of a table's own order: its primary key, else insertion order.
std::string Orden(Conexion& bd, const char* tabla) {
    const auto& clave = bd.tabla(tabla).clavePrimaria;
    if (clave.empty()) return " ORDER BY rowid";
    std::string orden = " ORDER BY ";
    // A key of two columns gives " ORDER BY " followed by both names, each quoted by citar and
    // separated by ", ".
    for (std::size_t i = 0; i < clave.size(); ++i) orden += (i ? ", " : "") + citar(clave[i]);
    return orden;
}

// Fields are joined by ", " after the tag. Tag 'P' with fields {"1", "2"} gives "P, 1, 2" followed
// by CRLF.
void EscribirLinea(std::string& salida, char etiqueta, const std::vector<std::string>& campos) {
    salida += etiqueta;
    salida += ", ";
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i) salida += ", ";
        salida += campos[i];
    }
    salida += "\r\n";
}

} // namespace

// Emits the header line, then every section's rows in kSecciones order, then the end line. Codes
// are compared after trim, so stored codes with padding still match.
std::string ArchivoExportacion::GenerarInfo(const CodigoEsquema& codigo) {
    std::string salida;
    {
        Consulta q(mBd, "SELECT " + citar(kCabecera.campoCodigo) + ", " +
                            ListaColumnas(kCabecera.columnas) + " FROM " + citar(kCabecera.tabla) +
                            " WHERE trim(" + citar(kCabecera.campoCodigo) + ") = ? LIMIT 1");
        q.param(1, Valor(codigo.Texto()));
        // With no header row, nothing is written and the error names the code.
        if (!q.siguiente())
            throw plataforma::ErrorDatos("No puedo localizar el Esquema " + codigo.Texto() +
                                             ": no se ha generado el archivo.",
                                         codigo.Texto());
        // The code column comes first in the query, so column c of kCabecera is read at index c +
        // 1.
        std::vector<std::string> campos{EscribirCampoTexto(q.valor(0).comoTexto())};
        for (std::size_t c = 0; c < kCabecera.columnas.size(); ++c)
            campos.push_back(
                EscribirCampo(q.valor(static_cast<int>(c) + 1), kCabecera.columnas[c].clase));
        EscribirLinea(salida, kCabecera.etiqueta, campos);
    }
    // Reused across sections and rows, and cleared before each row.
    std::vector<std::string> campos;
    for (const TipoRegistro& tipo : kSecciones) {
        Consulta q(mBd, "SELECT " + ListaColumnas(tipo.columnas) + " FROM " + citar(tipo.tabla) +
                            " WHERE trim(" + citar(tipo.campoCodigo) + ") = ?" +
                            Orden(mBd, tipo.tabla));
        q.param(1, Valor(codigo.Texto()));
        while (q.siguiente()) {
            campos.clear();
            for (std::size_t c = 0; c < tipo.columnas.size(); ++c)
                campos.push_back(
                    EscribirCampo(q.valor(static_cast<int>(c)), tipo.columnas[c].clase));
            EscribirLinea(salida, tipo.etiqueta, campos);
        }
    }
    // The reader cuts its input at the trailing \x1a byte, so it must come after the end line.
    salida += "*, FIN\r\n\x1a";
    return salida;
}

void ArchivoExportacion::Exportar(const CodigoEsquema& codigo, const fs::path& archivo,
                                  const std::string& contrasena) {
    try {
        // INFO.DAT is built before the zip is created, so an unknown schematic fails before any
        // file is written.
        std::string info = GenerarInfo(codigo);
        // Written to a temporary file beside the archive, recorded in the data folder so that a
        // killed export's file is found again, and renamed over the archive when complete.
        auto zip = plataforma::archivo::ArchivoZip::crear(archivo, contrasena, mBd.carpeta());
        zip.anadirDatos(std::string(kFicheroInfo), std::move(info));
        for (const fs::path& dibujo : DibujosDe(mBd.carpeta(), codigo.Texto()))
            zip.anadirFichero(dibujo.filename().string(), dibujo);
        zip.cerrar();
    } catch (const plataforma::Error&) {
        throw;
    } catch (const std::exception&) {
        throw plataforma::ErrorFichero(
            "No se ha podido escribir el archivo " + archivo.string() + ".", archivo.string());
    }
}

} // namespace vorn
