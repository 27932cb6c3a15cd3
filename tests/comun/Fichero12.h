/*
 * Fichero joins the header kCabecera12, one Registro per Viejo and, unless `fin` is false, a
 * closing record of kTamRegistro12 zero bytes. Registro writes each field into a zeroed block of
 * kTamRegistro12 bytes at a fixed offset, then appends the cable's segments after the block, 8
 * bytes each. Sixteen-bit values go low byte first: 0x1234 becomes 0x34 then 0x12.
 */
#pragma once
// A small writer of version 1.2 data files for tests and benchmarks: records laid out field
// by field, each cable followed by its segments, and the closing record numbered 0.

#include "vorn/modelo/Conversion12.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pruebas::fichero12 {

using vorn::kCabecera12;
using vorn::kTamRegistro12;

struct Tramo {
    std::int16_t x1, y1, x2, y2;
};
struct Viejo {
    std::uint16_t numero;
    std::uint8_t tipo;
    std::int16_t x = 0, y = 0;
    std::uint8_t orientacion = 0;
    std::string etiqueta = {}, ref = {};
    std::vector<std::pair<int, std::uint16_t>> ranuras = {}; // slot, cable number
    std::uint16_t a = 0, b = 0, longitud = 0;
    std::vector<Tramo> tramos = {};
};

inline void Poner16(std::string& s, std::size_t i, std::uint16_t v) {
    s[i] = static_cast<char>(v & 0xFF);
    s[i + 1] = static_cast<char>(v >> 8);
}
// Writes a length byte at `i`, then the text itself from `i + 1`, replacing exactly as many bytes
// as the text has, so the record keeps its size.
inline void PonerTexto(std::string& s, std::size_t i, const std::string& t, std::size_t largo) {
    s[i] = static_cast<char>(largo);
    s.replace(i + 1, t.size(), t);
}

inline std::string Registro(const Viejo& v) {
    std::string s(kTamRegistro12, '\0');
    Poner16(s, 0, v.numero);
    Poner16(s, 2, v.a);
    s[4] = static_cast<char>(v.tipo);
    PonerTexto(s, 5, v.etiqueta, v.etiqueta.size());
    Poner16(s, 89, v.longitud);
    // The segment count stored here tells a reader how many 8-byte segments follow this record.
    Poner16(s, 91, static_cast<std::uint16_t>(v.tramos.size()));
    Poner16(s, 93, v.b);
    Poner16(s, 866, static_cast<std::uint16_t>(v.x));
    Poner16(s, 868, static_cast<std::uint16_t>(v.y));
    s[870] = static_cast<char>(v.orientacion);
    PonerTexto(s, 871, v.ref, v.ref.size());
    // Slot `ranura` lands at offset 879 + 2 * ranura: slot 3 goes at 885.
    for (auto [ranura, cable] : v.ranuras) Poner16(s, 879 + 2 * ranura, cable);
    for (const Tramo& t : v.tramos) {
        std::string w(8, '\0');
        Poner16(w, 0, static_cast<std::uint16_t>(t.x1));
        Poner16(w, 2, static_cast<std::uint16_t>(t.y1));
        Poner16(w, 4, static_cast<std::uint16_t>(t.x2));
        Poner16(w, 6, static_cast<std::uint16_t>(t.y2));
        s += w;
    }
    return s;
}

inline std::string Fichero(const std::vector<Viejo>& registros, bool fin = true) {
    std::string s(kCabecera12);
    for (const Viejo& v : registros) s += Registro(v);
    // With `fin` false the file ends without its closing record.
    if (fin) s += std::string(kTamRegistro12, '\0');
    return s;
}

} // namespace pruebas::fichero12
