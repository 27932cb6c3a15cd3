// The page drawing's writer: the pair to temporary names, synced, renamed DBF then NDX.
#include "plataforma/cad/FicheroDibujo.h"
#include "plataforma/cad/FicheroDibujoFormato.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cad/IndiceEspacial.h"
#include "plataforma/cad/Texto.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace plataforma::cad {

using namespace formato;

namespace {

// Collects the payload or a whole file in one growing byte vector; every integer goes out least
// significant byte first whatever the host's order, and Datos hands out that vector by reference.
class Escritor {
public:
    void U8(std::uint8_t v) { mDatos.push_back(v); }
    void U16(std::uint16_t v) { Entero(v, 2); }
    void U32(std::uint32_t v) { Entero(v, 4); }
    void I32(std::int32_t v) { Entero(static_cast<std::uint32_t>(v), 4); }
    void U64(std::uint64_t v) { Entero(v, 8); }
    // The double's exact bit pattern goes out as a 64-bit integer, so the reader gets back the
    // same value.
    void F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    // A string is a 32-bit length followed by its bytes, with no terminator; the limit is the one
    // the reader enforces.
    void Cadena(const std::string& s) {
        // Never write what the reader would refuse.
        if (s.size() > kMaxCadena)
            throw ErrorFichero("Un texto del dibujo es demasiado largo para guardarlo.",
                               std::to_string(s.size()) + " bytes");
        U32(static_cast<std::uint32_t>(s.size()));
        mDatos.insert(mDatos.end(), s.begin(), s.end());
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        mDatos.insert(mDatos.end(), b, b + n);
    }
    std::vector<std::uint8_t>& Datos() { return mDatos; }

private:
    // For example, U16(0x1234) appends 0x34 and then 0x12.
    void Entero(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) mDatos.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> mDatos;
};

// The first text is for the user and the second, with the system's reason for codigo, is the
// detail.
[[noreturn]] void FalloEscritura(const std::string& ruta, int codigo) {
    throw ErrorFichero("No se puede guardar el dibujo «" + ruta + "».",
                       ruta + ": " + std::strerror(codigo));
}

// Writes datos to ruta + ".tmp" and fsyncs it.
void EscribirTemporal(const std::string& ruta, const std::vector<std::uint8_t>& datos) {
    // The temporary sits next to its final name, so the later rename stays inside one folder and
    // replaces the file in one step.
    const std::string temporal = ruta + ".tmp";
    // O_TRUNC clears any temporary left behind by an earlier failed save.
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FalloEscritura(ruta, errno);
    // The descriptor is closed whether or not the writing worked.
    int codigo = plataforma::archivo::escribirYSincronizar(
        fd, std::string_view(reinterpret_cast<const char*>(datos.data()), datos.size()));
    // A failing close only counts when the write itself worked, so the first error is the one
    // reported.
    if (::close(fd) != 0 && codigo == 0) codigo = errno;
    if (codigo != 0) {
        ::unlink(temporal.c_str());
        FalloEscritura(ruta, codigo);
    }
}

// On failure the temporary is removed and the file already under ruta is left as it was.
void Renombrar(const std::string& ruta) {
    const std::string temporal = ruta + ".tmp";
    if (::rename(temporal.c_str(), ruta.c_str()) != 0) {
        const int codigo = errno;
        ::unlink(temporal.c_str());
        FalloEscritura(ruta, codigo);
    }
}

// Syncing the folder makes the renames themselves reach the disk, not just the files' content.
void SincronizarCarpeta(const std::string& ruta) {
    plataforma::archivo::sincronizarCarpeta(std::filesystem::path(ruta).parent_path());
}

// Header then payload: 8 magic bytes, version, a flags word written as 0, generation, payload
// length and the payload's CRC, 32 bytes in all as kCabecera counts.
void EscribirCabecera(Escritor& e, const char (&magia)[8], std::uint64_t generacion,
                      const std::vector<std::uint8_t>& carga, std::uint32_t crc) {
    e.Bytes(magia, 8);
    e.U16(FicheroDibujo::kVersion);
    e.U16(0);
    e.U64(generacion);
    e.U64(carga.size());
    e.U32(crc);
    e.Bytes(carga.data(), carga.size());
}

} // namespace

// The payload goes out in the exact order the reader takes it: handle counter, layers, styles,
// blocks, records. mGeneracion changes only at the very end, so a throw anywhere leaves it as it
// was.
void FicheroDibujo::Escribir(const std::string& fichero, Dibujo& d) {
    // The records that go to the files: live and not transient; ordinals renumber them.
    std::unordered_map<Posicion, std::uint32_t> ordinal;
    // These point into d.mRegistros, which must not change while the save runs.
    std::vector<const Registro*> guardados;
    for (const Registro& r : d.mRegistros)
        if (!r.borrado && !r.transitorio) {
            // Ordinals count only the saved records. With a record at position 2 deleted,
            // positions 1 and 3 get ordinals 0 and 1.
            ordinal[r.posicion] = static_cast<std::uint32_t>(guardados.size());
            guardados.push_back(&r);
        }

    Escritor carga;
    carga.U32(d.mUltimoHandle);
    carga.U32(static_cast<std::uint32_t>(d.mCapas.size()));
    for (const Capa& c : d.mCapas) {
        carga.Cadena(c.nombre);
        carga.I32(c.color);
        carga.I32(c.tipoLinea);
        carga.U8(c.visible ? 1 : 0);
    }
    carga.U32(static_cast<std::uint32_t>(d.mEstilos.size()));
    for (const EstiloTexto& e : d.mEstilos) {
        carga.Cadena(e.nombre);
        carga.Cadena(e.fuente);
        carga.I32(e.peso);
        carga.F64(e.opcion);
        carga.F64(e.factorAncho);
    }
    carga.U32(static_cast<std::uint32_t>(d.mBloques.size()));
    for (const Bloque& b : d.mBloques) {
        carga.Cadena(b.nombre);
        carga.Cadena(b.id);
        carga.U32(static_cast<std::uint32_t>(b.elementos.size()));
        for (const ElementoBloque& e : b.elementos) {
            carga.U8(static_cast<std::uint8_t>(e.tipo));
            carga.F64(e.x1);
            carga.F64(e.y1);
            carga.F64(e.x2);
            carga.F64(e.y2);
            carga.F64(e.radio);
            carga.I32(e.color);
            carga.I32(e.tipoLinea);
            carga.Cadena(e.justificacion);
            carga.F64(e.factorAncho);
            carga.F64(e.giro);
            carga.Cadena(e.texto);
            carga.Cadena(e.etiqueta);
        }
    }
    carga.U32(static_cast<std::uint32_t>(guardados.size()));
    for (const Registro* r : guardados) {
        // Fields at their default value are left out; the mask says which follow.
        auto it = r->padre != 0 ? ordinal.find(r->padre) : ordinal.end();
        std::uint16_t mascara = 0;
        if (!r->texto.empty()) mascara |= kConTexto;
        if (r->vx2 != 0 || r->vy2 != 0) mascara |= kConPunto2;
        if (r->rad != 0) mascara |= kConRad;
        if (!r->justificacion.empty()) mascara |= kConJustificacion;
        if (r->factorAncho != 1.0) mascara |= kConFactor;
        if (r->giro != 0) mascara |= kConGiro;
        if (r->estilo != 0) mascara |= kConEstilo;
        if (r->escalaX != 1.0 || r->escalaY != 1.0) mascara |= kConEscala;
        if (r->bloque != -1) mascara |= kConBloque;
        if (r->atributo != -1) mascara |= kConAtributo;
        if (it != ordinal.end()) mascara |= kConPadre;
        if (r->colorFijado) mascara |= kColorFijado;
        carga.U8(static_cast<std::uint8_t>(r->tipo));
        carga.U16(mascara);
        carga.Cadena(r->id);
        carga.Cadena(r->descr);
        carga.F64(r->vx1);
        carga.F64(r->vy1);
        carga.I32(r->capa);
        carga.I32(r->color);
        carga.I32(r->tipoLinea);
        if (mascara & kConTexto) carga.Cadena(r->texto);
        if (mascara & kConPunto2) {
            carga.F64(r->vx2);
            carga.F64(r->vy2);
        }
        if (mascara & kConRad) carga.F64(r->rad);
        if (mascara & kConJustificacion) carga.Cadena(r->justificacion);
        if (mascara & kConFactor) carga.F64(r->factorAncho);
        if (mascara & kConGiro) carga.F64(r->giro);
        if (mascara & kConEstilo) carga.I32(r->estilo);
        if (mascara & kConEscala) {
            carga.F64(r->escalaX);
            carga.F64(r->escalaY);
        }
        if (mascara & kConBloque) carga.I32(r->bloque);
        if (mascara & kConAtributo) carga.I32(r->atributo);
        // Stored one higher so that 0 can mean no parent; with the parent at ordinal 0 the file
        // holds 1.
        if (mascara & kConPadre) carga.U32(it->second + 1);
    }

    // The index: every ID with the ordinals of its records, IDs in text order.
    std::map<std::string, std::vector<std::uint32_t>> porId;
    // std::map keeps the IDs in text order, and because k only grows, each ID's ordinals come out
    // ascending.
    for (std::uint32_t k = 0; k < guardados.size(); ++k) porId[guardados[k]->id].push_back(k);
    Escritor cargaNdx;
    // The DBF payload's CRC is put both in the DBF header and in the NDX payload, which ties the
    // index to this exact DBF.
    const std::uint32_t crcDbf = Crc32(carga.Datos().data(), carga.Datos().size());
    cargaNdx.U32(crcDbf);
    cargaNdx.U32(static_cast<std::uint32_t>(guardados.size()));
    cargaNdx.U32(static_cast<std::uint32_t>(porId.size()));
    for (const auto& [id, lista] : porId) {
        cargaNdx.Cadena(id);
        cargaNdx.U32(static_cast<std::uint32_t>(lista.size()));
        for (std::uint32_t k : lista) cargaNdx.U32(k);
    }

    // Both files carry the same generation, one above the drawing's current one.
    const std::uint64_t generacion = d.mGeneracion + 1;
    Escritor dbf, ndx;
    EscribirCabecera(dbf, kMagiaDbf, generacion, carga.Datos(), crcDbf);
    EscribirCabecera(ndx, kMagiaNdx, generacion, cargaNdx.Datos(),
                     Crc32(cargaNdx.Datos().data(), cargaNdx.Datos().size()));

    const std::string rutaDbf = Nombre(fichero, ".DBF");
    const std::string rutaNdx = Nombre(fichero, ".NDX");
    // Both temporaries are complete and synced before either is renamed, so a failed write leaves
    // both files in place untouched.
    EscribirTemporal(rutaDbf, dbf.Datos());
    EscribirTemporal(rutaNdx, ndx.Datos());
    // DBF first: a crash between the renames leaves a new DBF with an old NDX, whose
    // generation no longer matches, so the index is rebuilt from the DBF.
    Renombrar(rutaDbf);
    // If this rename fails, the DBF is already the new one and the NDX keeps the older generation,
    // so opening rebuilds the index from the DBF.
    Renombrar(rutaNdx);
    // Only after both renames, so the folder sync covers the two new names at once.
    SincronizarCarpeta(rutaDbf);
    // The drawing now matches the generation on disk, so the next save writes one above it.
    d.mGeneracion = generacion;
}

} // namespace plataforma::cad
