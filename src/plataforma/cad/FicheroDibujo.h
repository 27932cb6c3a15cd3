#pragma once
// The page drawing's file pair.
//
// <name>.DBF holds the drawing: header (magic "VORNDBF" + 0x1A, format version, generation,
// payload length, CRC-32 of the payload), then the payload: handle counter, layers, text styles,
// blocks and the live records in drawing order. It is the authority.
// <name>.NDX is the index derived from it (every ID with the ordinals of its records), stamped
// with the same generation and the DBF payload's CRC. Opening builds the index from the DBF
// alone, in the same pass that reads the records, so a missing, stale (a crash between the two
// renames) or damaged NDX never stops a page from opening; the next save writes a matching one.
//
// Little-endian throughout. Saving writes both to temporary names, fsyncs them, renames DBF then
// NDX into place and fsyncs the folder. Reading checks every length, count, index and number
// before the drawing takes anything: a damaged, foreign or newer file throws ErrorFichero.

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma::cad {

class Dibujo;

class FicheroDibujo {
public:
    static constexpr std::uint16_t kVersion = 1;

    // Writes the drawing to fichero + ".DBF"/".NDX". Throws ErrorFichero on failure; the files
    // in place are then left as they were.
    static void Escribir(const std::string& fichero, Dibujo& dibujo);
    // Replaces the drawing's content with the pair's; on any error throws ErrorFichero and
    // leaves the drawing empty.
    static void Leer(const std::string& fichero, Dibujo& dibujo);

    static std::uint32_t Crc32(const std::uint8_t* datos, std::size_t largo) noexcept;

    // A second, hidden name (".puntocontrol*") in the same folder for the file ruta, so its
    // content outlives a save that replaces it; empty when there is no such file. Throws
    // ErrorFichero when the link cannot be made.
    static std::string EnlazarAparte(const std::string& ruta);
};

} // namespace plataforma::cad
