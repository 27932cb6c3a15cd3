#pragma once
// Comma-separated text as the catalogue sources are written: UTF-8 (a leading byte-order mark
// is skipped), one record per line (LF or CRLF), fields in double quotes when they hold a comma,
// a quote or a line break, a quote inside them doubled.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace compartido::catalogo {

using FilaCsv = std::vector<std::string>;

// Splits a whole text into records. A quote left open raises plataforma::ErrorFichero naming
// the line where the field began.
std::vector<FilaCsv> LeerCsv(std::string_view texto);

// Reads a file; a file that cannot be read raises plataforma::ErrorFichero.
std::vector<FilaCsv> LeerFicheroCsv(const std::filesystem::path& fichero);

} // namespace compartido::catalogo
