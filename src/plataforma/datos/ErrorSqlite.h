#pragma once
// Internal: SQLite failures turned into plataforma::ErrorDatos with a Spanish message.

#include <string>
#include <string_view>

struct sqlite3;

namespace plataforma::datos::detalle {

// The message of a file that is not a database or is damaged.
extern const char* const kMensajeDanado;

[[noreturn]] void lanzarErrorSqlite(sqlite3* bd, int codigo, std::string_view sql);
// Lower case of an ASCII name, for table and column names.
std::string minusculas(std::string_view s);
bool igualesSinMayusculas(std::string_view a, std::string_view b) noexcept;

} // namespace plataforma::datos::detalle
