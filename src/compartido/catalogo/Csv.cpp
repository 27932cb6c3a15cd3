/*
 * Splits comma-separated text into records of string fields with a single character-by-character
 * state machine. Inside quotes every character but a quote is kept, and a doubled quote gives one
 * quote. Outside quotes, commas end fields and line feeds end records. Carriage returns outside
 * quotes are dropped, so CRLF and LF files read alike. LeerFicheroCsv reads the whole file into
 * memory, hands it to LeerCsv and puts the file name in front of any parse error.
 */
#include "compartido/catalogo/Csv.h"

#include "plataforma/base/Error.h"

#include <fstream>
#include <sstream>

namespace compartido::catalogo {

std::vector<FilaCsv> LeerCsv(std::string_view texto) {
    // Skips the three-byte UTF-8 byte-order mark if the text starts with it.
    if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
    std::vector<FilaCsv> filas;
    FilaCsv fila;
    std::string campo;
    bool entreComillas = false;
    bool hayDatos = false; // the current record has begun
    int linea = 1;
    // The line where the last quote was opened, used for the unclosed-quote error.
    int lineaComilla = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (entreComillas) {
            if (c == '"') {
                if (i + 1 < texto.size() && texto[i + 1] == '"') {
                    campo += '"';
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                // Line breaks inside quotes stay in the field but still count, so later line
                // numbers match the file.
                if (c == '\n') ++linea;
                campo += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            // A quote outside quotes starts quoted text even in mid-field: a"b"c reads as abc.
            entreComillas = true;
            lineaComilla = linea;
            hayDatos = true;
            break;
        case ',':
            fila.push_back(std::move(campo));
            campo.clear();
            hayDatos = true;
            break;
        case '\r':
            break;
        case '\n':
            // A blank line gives no record. A line holding only a comma gives two empty fields,
            // and "" gives one empty field.
            if (hayDatos || !campo.empty()) {
                fila.push_back(std::move(campo));
                filas.push_back(std::move(fila));
            }
            campo.clear();
            fila.clear();
            hayDatos = false;
            ++linea;
            break;
        default:
            campo += c;
            hayDatos = true;
        }
    }
    if (entreComillas)
        throw plataforma::ErrorFichero("Texto entre comillas sin cerrar en la línea " +
                                       std::to_string(lineaComilla) + ".");
    // The last record needs no line feed after it.
    if (hayDatos || !campo.empty()) {
        fila.push_back(std::move(campo));
        filas.push_back(std::move(fila));
    }
    return filas;
}

std::vector<FilaCsv> LeerFicheroCsv(const std::filesystem::path& fichero) {
    // Binary mode passes the bytes through unchanged, so the parser itself handles CRLF.
    std::ifstream f(fichero, std::ios::binary);
    if (!f) throw plataforma::ErrorFichero("No se puede leer el fichero " + fichero.string() + ".");
    std::ostringstream s;
    s << f.rdbuf();
    try {
        return LeerCsv(s.str());
    } catch (const plataforma::ErrorFichero& e) {
        // Puts the file name in front of the parse message and passes the full path as a second
        // argument.
        throw plataforma::ErrorFichero(fichero.filename().string() + ": " + e.mensaje(),
                                       fichero.string());
    }
}

} // namespace compartido::catalogo
