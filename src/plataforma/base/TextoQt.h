#pragma once
// Our texts are UTF-8 std::strings and literals; Qt's are QStrings. One conversion for both.

#include <QString>
#include <string_view>

namespace plataforma {

inline QString TextoQt(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

} // namespace plataforma
