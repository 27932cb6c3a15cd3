// The page drawing's checksum, shared by its writer and its reader.
#include "plataforma/cad/FicheroDibujo.h"

#include <cstdint>

#include <zlib.h>

// The checksum by carry-less multiplication where the compiler can target it; the CPU is asked
// at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRC_PLEGADO 1
#include <immintrin.h>
#else
#define CRC_PLEGADO 0
#endif

namespace plataforma::cad {

namespace {

#if CRC_PLEGADO
// zlib's CRC-32 (IEEE, reflected) by carry-less multiplication: four 128-bit lanes folded 64 bytes
// at a time, then folded into one lane, to 64 bits and Barrett-reduced to 32 (the reflected form of
// the polynomial; constants are x^k mod P for the fold distances). largo >= 64, a multiple of 16;
// c is the running value, inverted.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Cargar(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// a moved forward by the fold distance of the constant pair k, plus b.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Plegar(__m128i a, __m128i k, __m128i b) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)), b);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t
Crc32Plegado(std::uint32_t c, const std::uint8_t* datos, std::size_t largo) noexcept {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i polinomio = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i bajos32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(Cargar(datos), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = Cargar(datos + 16);
    __m128i x3 = Cargar(datos + 32);
    __m128i x4 = Cargar(datos + 48);
    datos += 64;
    largo -= 64;
    for (; largo >= 64; datos += 64, largo -= 64) {
        x1 = Plegar(x1, k1k2, Cargar(datos));
        x2 = Plegar(x2, k1k2, Cargar(datos + 16));
        x3 = Plegar(x3, k1k2, Cargar(datos + 32));
        x4 = Plegar(x4, k1k2, Cargar(datos + 48));
    }
    x1 = Plegar(x1, k3k4, x2);
    x1 = Plegar(x1, k3k4, x3);
    x1 = Plegar(x1, k3k4, x4);
    for (; largo >= 16; datos += 16, largo -= 16) x1 = Plegar(x1, k3k4, Cargar(datos));

    // 128 -> 64 bits.
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, bajos32), k5, 0x00),
                      _mm_srli_si128(x, 4));
    // Barrett reduction to 32 bits.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, bajos32), polinomio, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, bajos32), polinomio, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool HayPlegado() noexcept {
    static const bool hay = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return hay;
}
#endif

} // namespace

std::uint32_t FicheroDibujo::Crc32(const std::uint8_t* datos, std::size_t largo) noexcept {
    std::uint32_t c = 0;
#if CRC_PLEGADO
    // About three times zlib's speed where the CPU has it; zlib finishes the tail.
    if (largo >= 64 && HayPlegado()) {
        const std::size_t bloque = largo & ~std::size_t{15};
        c = Crc32Plegado(0xFFFFFFFFu, datos, bloque) ^ 0xFFFFFFFFu;
        datos += bloque;
        largo -= bloque;
    }
#endif
    return static_cast<std::uint32_t>(crc32_z(c, datos, largo));
}

} // namespace plataforma::cad
