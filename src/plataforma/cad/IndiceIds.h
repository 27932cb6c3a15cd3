#pragma once
// The drawing's index from an entity ID to the positions of its records.
//
// An open-addressing table (linear probing, backward-shift erase) over entries kept in blocks
// that never move: a reference to an entry stays valid until that entry is erased or the index
// is cleared, as with a node-based map. Clearing keeps the entries' storage (their strings and
// position lists), so filling the index for the next page of similar size allocates nothing.

#include "plataforma/cad/TiposCad.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plataforma::cad {

class IndiceIds {
public:
    using Entrada = std::pair<std::string, std::vector<Posicion>>;

    // The entry for id, or end() when there is none.
    Entrada* find(std::string_view id);
    const Entrada* find(std::string_view id) const;
    Entrada* end() noexcept { return nullptr; }
    const Entrada* end() const noexcept { return nullptr; }
    bool contains(std::string_view id) const { return find(id) != nullptr; }
    // The positions of id, an empty list added when id is new.
    std::vector<Posicion>& operator[](std::string_view id) { return Lista(id, Hash(id)); }
    // For a bulk load: the hash of id, with its slot asked into the cache ahead of the Lista
    // call that will use it.
    std::uint32_t Anticipar(std::string_view id) const noexcept;
    std::vector<Posicion>& Lista(std::string_view id, std::uint32_t hash);
    // Removes the entry (found by find); other entries stay where they are.
    void erase(Entrada* entrada);
    void clear();
    void reserve(std::size_t ids);
    std::size_t size() const noexcept { return mVivas; }

private:
    // A slot: the hash's upper bits and the entry index plus one (0: free).
    struct Hueco {
        std::uint32_t hash = 0;
        std::uint32_t indice = 0;
    };
    static std::uint32_t Hash(std::string_view id) noexcept;
    // The slot holding id, or the free slot where it would go.
    std::size_t Buscar(std::string_view id, std::uint32_t hash) const noexcept;
    void Redimensionar(std::size_t huecos);

    std::deque<Entrada> mEntradas;      // indexes [0, mUsadas) in use or free; the rest spare
    std::vector<std::uint32_t> mLibres; // erased entries below mUsadas, to reuse
    std::vector<Hueco> mHuecos;         // a power of two in size, or empty
    std::size_t mUsadas = 0;
    std::size_t mVivas = 0;
};

} // namespace plataforma::cad
