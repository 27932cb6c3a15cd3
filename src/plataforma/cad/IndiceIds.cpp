/*
 * Implements the ID index as an open-addressing table of slots, each holding a 32-bit hash and a
 * one-based index into mEntradas, a deque whose elements do not move. Lista finds or creates an
 * entry, reusing erased indexes from mLibres. erase empties the slot by backward shift and returns
 * the entry to mLibres. clear keeps the entries' storage for reuse. Lookups rely on the table
 * staying under 3/4 full, so every probe reaches a free slot.
 */
#include "plataforma/cad/IndiceIds.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace plataforma::cad {

std::uint32_t IndiceIds::Hash(std::string_view id) noexcept {
    const std::uint64_t h = std::hash<std::string_view>{}(id);
    // Folds the upper half into the lower, so both halves affect the slot picked by the low bits.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::size_t IndiceIds::Buscar(std::string_view id, std::uint32_t hash) const noexcept {
    const std::size_t mascara = mHuecos.size() - 1;
    // Linear probing from the hash's home slot. Comparing the stored hashes first skips most
    // string compares.
    for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
        const Hueco& h = mHuecos[i];
        if (h.indice == 0) return i;
        if (h.hash == hash && mEntradas[h.indice - 1].first == id) return i;
    }
}

IndiceIds::Entrada* IndiceIds::find(std::string_view id) {
    return const_cast<Entrada*>(std::as_const(*this).find(id));
}

const IndiceIds::Entrada* IndiceIds::find(std::string_view id) const {
    // Checked first because mHuecos is empty before the first insertion, and Buscar's mask would
    // then be invalid.
    if (mVivas == 0) return nullptr;
    const Hueco& h = mHuecos[Buscar(id, Hash(id))];
    return h.indice == 0 ? nullptr : &mEntradas[h.indice - 1];
}

std::uint32_t IndiceIds::Anticipar(std::string_view id) const noexcept {
    const std::uint32_t hash = Hash(id);
#if defined(__GNUC__) || defined(__clang__)
    if (!mHuecos.empty()) __builtin_prefetch(&mHuecos[hash & (mHuecos.size() - 1)]);
#endif
    return hash;
}

std::vector<Posicion>& IndiceIds::Lista(std::string_view id, std::uint32_t hash) {
    // At most 3/4 full, so every probe ends at a free slot.
    if ((mVivas + 1) * 4 > mHuecos.size() * 3)
        Redimensionar(std::max<std::size_t>(16, mHuecos.size() * 2));
    Hueco& h = mHuecos[Buscar(id, hash)];
    if (h.indice != 0) return mEntradas[h.indice - 1].second;
    std::size_t indice;
    if (!mLibres.empty()) {
        indice = mLibres.back();
        mLibres.pop_back();
    } else {
        // Entries at and beyond mUsadas, left by clear, are reused with their storage before the
        // deque grows.
        indice = mUsadas++;
        if (indice == mEntradas.size()) mEntradas.emplace_back();
    }
    Entrada& e = mEntradas[indice];
    e.first.assign(id);
    e.second.clear();
    h = Hueco{hash, static_cast<std::uint32_t>(indice + 1)};
    ++mVivas;
    return e.second;
}

void IndiceIds::erase(Entrada* entrada) {
    if (!entrada) return;
    const std::size_t mascara = mHuecos.size() - 1;
    std::size_t i = Buscar(entrada->first, Hash(entrada->first));
    const std::uint32_t indice = mHuecos[i].indice;
    if (indice == 0) return;
    // Backward shift: later slots of the same run move up when their home allows it.
    for (std::size_t j = (i + 1) & mascara; mHuecos[j].indice != 0; j = (j + 1) & mascara) {
        const std::size_t casa = mHuecos[j].hash & mascara;
        // The entry at j may fill hole i only if its probe path from home passes i. E.g. mask 15,
        // i = 3, j = 5: with home 4 the distance 1 is below 2 and it stays; with home 2 the
        // distance 3 >= 2 and it moves.
        if (((j - casa) & mascara) >= ((j - i) & mascara)) {
            mHuecos[i] = mHuecos[j];
            i = j;
        }
    }
    mHuecos[i] = Hueco{};
    Entrada& e = mEntradas[indice - 1];
    e.first.clear();
    e.second.clear();
    mLibres.push_back(indice - 1);
    --mVivas;
}

void IndiceIds::clear() {
    // Only entries below mUsadas can hold positions. The strings are overwritten by assign when
    // reused.
    for (std::size_t i = 0; i < mUsadas; ++i) mEntradas[i].second.clear();
    std::fill(mHuecos.begin(), mHuecos.end(), Hueco{});
    mLibres.clear();
    mUsadas = 0;
    mVivas = 0;
}

void IndiceIds::reserve(std::size_t ids) {
    // Enough slots for ids at under 3/4 load, rounded up to a power of two. E.g. 100 ids need 134,
    // so 256 slots.
    const std::size_t huecos = std::bit_ceil(std::max<std::size_t>(16, ids + ids / 3 + 1));
    if (huecos > mHuecos.size()) Redimensionar(huecos);
}

void IndiceIds::Redimensionar(std::size_t huecos) {
    std::vector<Hueco> viejos(huecos);
    viejos.swap(mHuecos);
    const std::size_t mascara = mHuecos.size() - 1;
    for (const Hueco& h : viejos) {
        if (h.indice == 0) continue;
        // Slots are reinserted by their stored hash, so no string is hashed again.
        std::size_t i = h.hash & mascara;
        while (mHuecos[i].indice != 0) i = (i + 1) & mascara;
        mHuecos[i] = h;
    }
}

} // namespace plataforma::cad
