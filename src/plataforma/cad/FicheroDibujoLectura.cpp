// The page drawing's reader: every length, count, index and number checked before use.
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

// Asks for large memory pages over a large block that is about to be filled: a page drawing of
// tens of thousands of records then costs a few dozen page faults instead of thousands. Only a
// hint; nothing changes when the system does not take it.
void PedirPaginasGrandes(const void* datos, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kPagina = std::uintptr_t{2} << 20;
    if (bytes < 2 * kPagina) return;
    const auto desde = reinterpret_cast<std::uintptr_t>(datos);
    const std::uintptr_t inicio = (desde + kPagina - 1) & ~(kPagina - 1);
    const std::uintptr_t fin = (desde + bytes) & ~(kPagina - 1);
    if (fin > inicio) (void)madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
#else
    (void)datos;
    (void)bytes;
#endif
}

struct Danado {}; // thrown inside the reader, turned into ErrorFichero with the file's name

class Lector {
public:
    Lector(const std::uint8_t* datos, std::size_t largo) : mDatos(datos), mLargo(largo) {}
    std::uint8_t U8() { return Entero<std::uint8_t>(); }
    std::uint16_t U16() { return Entero<std::uint16_t>(); }
    std::uint32_t U32() { return Entero<std::uint32_t>(); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() { return Entero<std::uint64_t>(); }
    double F64() {
        const std::uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) throw Danado{};
        return v;
    }
    // Into the string given, so a record's fields reuse their own storage.
    void Cadena(std::string& destino) {
        const std::uint32_t n = U32();
        if (n > kMaxCadena || n > Quedan()) throw Danado{};
        destino.assign(reinterpret_cast<const char*>(mDatos + mPos), n);
        mPos += n;
    }
    std::string Cadena() {
        std::string s;
        Cadena(s);
        return s;
    }
    // A count of items each at least minimo bytes long: never more than the bytes left allow.
    std::uint32_t Cuenta(std::size_t minimo) {
        const std::uint32_t n = U32();
        if (minimo > 0 && n > Quedan() / minimo) throw Danado{};
        return n;
    }
    std::size_t Quedan() const { return mLargo - mPos; }

private:
    template <class T>
    T Entero() {
        if (Quedan() < sizeof(T)) throw Danado{};
        T v;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, mDatos + mPos, sizeof(T));
        } else {
            v = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                v = static_cast<T>(v | static_cast<T>(mDatos[mPos + i]) << (8 * i));
        }
        mPos += sizeof(T);
        return v;
    }
    const std::uint8_t* mDatos;
    std::size_t mLargo;
    std::size_t mPos = 0;
};

// Reads the whole file into memoria (grown when too small, never shrunk: a drawing reads its
// pages into the same memory) and gives its length.
bool LeerFichero(const std::string& ruta, std::vector<std::uint8_t>& memoria, std::size_t& largo,
                 bool& existe) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        existe = errno != ENOENT && errno != ENOTDIR;
        return false;
    }
    struct stat estado {};
    bool bien = ::fstat(fd, &estado) == 0;
    existe = !bien || S_ISREG(estado.st_mode);
    bien = bien && existe && estado.st_size >= 0 &&
           static_cast<std::size_t>(estado.st_size) <= kMaxFichero;
    if (bien) {
        largo = static_cast<std::size_t>(estado.st_size);
        if (memoria.size() < largo) {
            memoria.clear(); // nothing to keep: no copy when it grows
            memoria.resize(largo);
        }
        std::size_t leido = 0;
        while (bien && leido < largo) {
            const ssize_t n = ::read(fd, memoria.data() + leido, largo - leido);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                bien = false; // an error, or the file got shorter under us
            else
                leido += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return bien;
}

struct Cabecera {
    std::uint16_t version = 0;
    std::uint64_t generacion = 0;
    std::uint32_t crc = 0;
    const std::uint8_t* carga = nullptr;
    std::size_t largo = 0;
};

enum class Lectura { Bien, Ajeno, Posterior, Danado };

Lectura LeerCabecera(const std::uint8_t* datos, std::size_t largoFichero, const char (&magia)[8],
                     Cabecera& c) {
    if (largoFichero < 8 || std::memcmp(datos, magia, 8) != 0) return Lectura::Ajeno;
    if (largoFichero < kCabecera) return Lectura::Danado;
    Lector l(datos + 8, kCabecera - 8);
    c.version = l.U16();
    l.U16();
    c.generacion = l.U64();
    const std::uint64_t largo = l.U64();
    c.crc = l.U32();
    if (c.version > FicheroDibujo::kVersion) return Lectura::Posterior;
    if (c.version == 0 || largo != largoFichero - kCabecera) return Lectura::Danado;
    c.carga = datos + kCabecera;
    c.largo = static_cast<std::size_t>(largo);
    if (FicheroDibujo::Crc32(c.carga, c.largo) != c.crc) return Lectura::Danado;
    return Lectura::Bien;
}

Caja CajaBloque(const Bloque& b) {
    Caja caja;
    for (const ElementoBloque& e : b.elementos) {
        if (e.tipo == TipoRegistro::Linea) {
            caja.Incluir(e.x1, e.y1);
            caja.Incluir(e.x2, e.y2);
        } else if (e.tipo == TipoRegistro::Circulo) {
            caja.Incluir(e.x1 - e.radio, e.y1 - e.radio);
            caja.Incluir(e.x1 + e.radio, e.y1 + e.radio);
        } else if (e.tipo == TipoRegistro::Texto) {
            for (const auto& p :
                 CajaTexto(e.x1, e.y1, e.justificacion, e.radio, e.factorAncho, e.giro, e.texto))
                caja.Incluir(p[0], p[1]);
        }
    }
    return caja;
}

bool TipoValido(std::uint8_t t) {
    return t <= static_cast<std::uint8_t>(TipoRegistro::NombreBloque);
}

// Reads and checks the DBF header; throws the Spanish error that fits what is wrong.
Cabecera AbrirCabecera(const std::string& rutaDbf, const std::uint8_t* datos, std::size_t largo) {
    Cabecera cab;
    switch (LeerCabecera(datos, largo, kMagiaDbf, cab)) {
    case Lectura::Ajeno:
        throw ErrorFichero("El fichero «" + rutaDbf + "» no es un dibujo de VORN.", rutaDbf);
    case Lectura::Posterior:
        throw ErrorFichero("El dibujo «" + rutaDbf +
                               "» se creó con una versión posterior del programa y no se puede "
                               "abrir con esta.",
                           rutaDbf + ": formato " + std::to_string(cab.version));
    case Lectura::Danado:
        throw ErrorFichero("El dibujo «" + rutaDbf + "» está dañado y no se puede abrir.",
                           rutaDbf + ": cabecera o suma de control");
    case Lectura::Bien:
        break;
    }
    return cab;
}

std::vector<Capa> LeerCapas(Lector& l) {
    const std::uint32_t n = l.Cuenta(13);
    if (n == 0) throw Danado{};
    std::vector<Capa> capas;
    for (std::uint32_t i = 0; i < n; ++i) {
        Capa c;
        c.nombre = l.Cadena();
        c.color = l.I32();
        c.tipoLinea = l.I32();
        c.visible = l.U8() != 0;
        capas.push_back(std::move(c));
    }
    return capas;
}

std::vector<EstiloTexto> LeerEstilos(Lector& l) {
    const std::uint32_t n = l.Cuenta(28);
    std::vector<EstiloTexto> estilos;
    for (std::uint32_t i = 0; i < n; ++i) {
        EstiloTexto e;
        e.nombre = l.Cadena();
        e.fuente = l.Cadena();
        e.peso = l.I32();
        e.opcion = l.F64();
        e.factorAncho = l.F64();
        estilos.push_back(std::move(e));
    }
    return estilos;
}

ElementoBloque LeerElementoBloque(Lector& l) {
    ElementoBloque e;
    const std::uint8_t t = l.U8();
    if (t != static_cast<std::uint8_t>(TipoRegistro::Linea) &&
        t != static_cast<std::uint8_t>(TipoRegistro::Circulo) &&
        t != static_cast<std::uint8_t>(TipoRegistro::Texto) &&
        t != static_cast<std::uint8_t>(TipoRegistro::Atributo))
        throw Danado{};
    e.tipo = static_cast<TipoRegistro>(t);
    e.x1 = l.F64();
    e.y1 = l.F64();
    e.x2 = l.F64();
    e.y2 = l.F64();
    e.radio = l.F64();
    e.color = l.I32();
    e.tipoLinea = l.I32();
    e.justificacion = l.Cadena();
    e.factorAncho = l.F64();
    e.giro = l.F64();
    e.texto = l.Cadena();
    e.etiqueta = l.Cadena();
    return e;
}

// Blocks with their boxes computed.
std::vector<Bloque> LeerBloques(Lector& l) {
    const std::uint32_t nBloques = l.Cuenta(12);
    std::vector<Bloque> bloques;
    for (std::uint32_t i = 0; i < nBloques; ++i) {
        Bloque b;
        b.nombre = l.Cadena();
        b.id = l.Cadena();
        const std::uint32_t n = l.Cuenta(77);
        for (std::uint32_t k = 0; k < n; ++k) {
            ElementoBloque e = LeerElementoBloque(l);
            if (e.tipo == TipoRegistro::Atributo)
                b.atributos.push_back(static_cast<int>(b.elementos.size()));
            b.elementos.push_back(std::move(e));
        }
        b.caja = CajaBloque(b);
        bloques.push_back(std::move(b));
    }
    return bloques;
}

// The stored fields of one record, in the order the writer puts them; returns the 1-based
// position of its parent, 0 for none.
std::uint32_t LeerCamposRegistro(Lector& l, Registro& r) {
    const std::uint8_t t = l.U8();
    if (!TipoValido(t)) throw Danado{};
    r.tipo = static_cast<TipoRegistro>(t);
    const std::uint16_t mascara = l.U16();
    if (mascara & ~kMascaraConocida) throw Danado{};
    l.Cadena(r.id);
    l.Cadena(r.descr);
    r.vx1 = l.F64();
    r.vy1 = l.F64();
    r.capa = l.I32();
    r.color = l.I32();
    r.tipoLinea = l.I32();
    if (mascara & kConTexto) l.Cadena(r.texto);
    if (mascara & kConPunto2) {
        r.vx2 = l.F64();
        r.vy2 = l.F64();
    }
    if (mascara & kConRad) r.rad = l.F64();
    if (mascara & kConJustificacion) l.Cadena(r.justificacion);
    if (mascara & kConFactor) r.factorAncho = l.F64();
    if (mascara & kConGiro) r.giro = l.F64();
    if (mascara & kConEstilo) r.estilo = l.I32();
    if (mascara & kConEscala) {
        r.escalaX = l.F64();
        r.escalaY = l.F64();
    }
    if (mascara & kConBloque) r.bloque = l.I32();
    if (mascara & kConAtributo) r.atributo = l.I32();
    const std::uint32_t padre = (mascara & kConPadre) ? l.U32() : 0;
    if ((mascara & kConPadre) && padre == 0) throw Danado{};
    r.colorFijado = (mascara & kColorFijado) != 0;
    return padre;
}

// Checks a record's references against the layers, styles and blocks read before it, and
// drops the block and attribute numbers its type does not use.
void ComprobarReferencias(Registro& r, std::size_t totalCapas, std::size_t totalEstilos,
                          const std::vector<Bloque>& bloques) {
    if (r.capa < 0 || static_cast<std::size_t>(r.capa) >= totalCapas) throw Danado{};
    if (r.estilo < 0 || (r.estilo > 0 && static_cast<std::size_t>(r.estilo) >= totalEstilos))
        throw Danado{};
    if (r.id.empty() || r.escalaX == 0 || r.escalaY == 0) throw Danado{};
    const bool conBloque = r.tipo == TipoRegistro::Insercion || r.tipo == TipoRegistro::Atributo ||
                           r.tipo == TipoRegistro::NombreBloque;
    if (conBloque && (r.bloque < 0 || static_cast<std::size_t>(r.bloque) >= bloques.size()))
        throw Danado{};
    if (!conBloque) r.bloque = -1;
    // An attribute whose tag its block no longer defines (the block was redefined) is kept,
    // undrawn, as the drawing had it.
    if (r.tipo == TipoRegistro::Atributo &&
        (r.atributo < 0 ||
         r.atributo >=
             static_cast<int>(bloques[static_cast<std::size_t>(r.bloque)].atributos.size())))
        r.atributo = -1;
    if (r.tipo != TipoRegistro::Atributo) r.atributo = -1;
}

// A polygon whose vertices come in more than one run: one box for all of them.
void UnirCajasPoligono(std::vector<std::pair<Posicion, Caja>>& cajas) {
    if (std::adjacent_find(cajas.begin(), cajas.end(), [](const auto& a, const auto& b) {
            return a.first >= b.first;
        }) == cajas.end())
        return;
    std::stable_sort(cajas.begin(), cajas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t j = 0;
    for (std::size_t i = 1; i < cajas.size(); ++i) {
        if (cajas[i].first == cajas[j].first)
            cajas[j].second.Incluir(cajas[i].second);
        else
            cajas[++j] = cajas[i];
    }
    cajas.resize(j + 1);
}

} // namespace

void FicheroDibujo::Leer(const std::string& fichero, Dibujo& d) {
    const std::string rutaDbf = Nombre(fichero, ".DBF");
    d.Vaciar();

    std::size_t largo = 0;
    bool existe = false;
    if (!LeerFichero(rutaDbf, d.mLectura, largo, existe)) {
        if (!existe) throw ErrorFichero("No existe el dibujo «" + rutaDbf + "».", rutaDbf);
        throw ErrorFichero("No se puede leer el dibujo «" + rutaDbf + "».", rutaDbf);
    }
    const Cabecera cab = AbrirCabecera(rutaDbf, d.mLectura.data(), largo);

    // Records go straight into the drawing's own (emptied) storage, which keeps its capacity
    // from page to page; on any error the drawing is emptied again.
    std::vector<Registro>& registros = d.mRegistros;
    std::uint32_t ultimoHandle = 0;
    try {
        Lector l(cab.carga, cab.largo);
        ultimoHandle = l.U32();
        if (ultimoHandle > 0x7FFFFFFFu) throw Danado{};
        // Layers, styles and blocks go in first: indexing the records needs them.
        std::vector<Capa> capas = LeerCapas(l);
        std::vector<EstiloTexto> estilos = LeerEstilos(l);
        d.mBloques = LeerBloques(l);
        d.mCapas = std::move(capas);
        if (!estilos.empty()) d.mEstilos = std::move(estilos);
        const std::size_t totalCapas = d.mCapas.size(), totalEstilos = d.mEstilos.size();

        const std::uint32_t nRegistros = l.Cuenta(39);
        if (registros.capacity() < nRegistros) {
            registros.reserve(nRegistros);
            PedirPaginasGrandes(registros.data(), registros.capacity() * sizeof(Registro));
        }
        d.mEspacial->Reservar(static_cast<Posicion>(nRegistros));
        d.mPorId.reserve(nRegistros / 4);
        // Indexed while each record is fresh: by place, and by ID one run of records at a time
        // (an entity's records come together, so its list is looked up and filled once per run);
        // polygons once their vertices are known (a polygon's vertices come together too).
        // The run's slot is asked for when the run starts and filled when it ends.
        Posicion inicioGrupo = 0; // first position of the current run of one ID
        std::uint32_t hashGrupo = 0;
        auto cerrarGrupo = [&](Posicion fin) {
            if (inicioGrupo == 0) return;
            auto& lista =
                d.mPorId.Lista(registros[static_cast<std::size_t>(inicioGrupo - 1)].id, hashGrupo);
            const std::size_t antes = lista.size();
            lista.resize(antes + static_cast<std::size_t>(fin - inicioGrupo));
            std::iota(lista.begin() + static_cast<std::ptrdiff_t>(antes), lista.end(), inicioGrupo);
        };
        std::vector<std::pair<Posicion, Caja>> cajasPoligono;
        for (std::uint32_t k = 0; k < nRegistros; ++k) {
            Registro& r = registros.emplace_back();
            const std::uint32_t padre = LeerCamposRegistro(l, r);
            r.posicion = static_cast<Posicion>(k + 1);
            ComprobarReferencias(r, totalCapas, totalEstilos, d.mBloques);
            // A parent comes earlier and is what the record hangs from.
            if (padre != 0) {
                if (padre > k) throw Danado{};
                const Registro& p = registros[padre - 1];
                const bool valido =
                    (r.tipo == TipoRegistro::Vertice && p.tipo == TipoRegistro::Poligono) ||
                    (r.tipo == TipoRegistro::Atributo && p.tipo == TipoRegistro::Insercion);
                if (!valido) throw Danado{};
                r.padre = static_cast<Posicion>(padre);
                if (r.id != p.id) d.mDependientesAjenos = true;
            }
            if (inicioGrupo == 0 ||
                registros[static_cast<std::size_t>(inicioGrupo - 1)].id != r.id) {
                cerrarGrupo(r.posicion);
                inicioGrupo = r.posicion;
                hashGrupo = d.mPorId.Anticipar(r.id);
                // The counter stays above every handle in use, so none is handed out twice.
                ultimoHandle = std::max(ultimoHandle, texto::HexAValor(r.id));
            }
            if (r.tipo == TipoRegistro::Vertice && r.padre != 0) {
                if (cajasPoligono.empty() || cajasPoligono.back().first != r.padre)
                    cajasPoligono.emplace_back(r.padre, Caja{});
                cajasPoligono.back().second.Incluir(r.vx1, r.vy1);
            } else if (SeccionDe(r.tipo) == 'E' && r.tipo != TipoRegistro::Poligono) {
                d.mEspacial->Cargar(r.posicion, d.CajaRegistro(r));
            }
        }
        if (l.Quedan() != 0) throw Danado{};
        cerrarGrupo(static_cast<Posicion>(nRegistros + 1));
        UnirCajasPoligono(cajasPoligono);
        for (const auto& [posicion, caja] : cajasPoligono) d.mEspacial->Cargar(posicion, caja);
        d.mEspacial->TerminarCarga();
    } catch (const Danado&) {
        d.Vaciar();
        throw ErrorFichero("El dibujo «" + rutaDbf + "» está dañado y no se puede abrir.",
                           rutaDbf + ": contenido");
    } catch (...) {
        d.Vaciar();
        throw;
    }
    for (const Bloque& b : d.mBloques)
        ultimoHandle = std::max(ultimoHandle, texto::HexAValor(b.id));
    d.mUltimoHandle = ultimoHandle;
    d.mUltimaPosicion = static_cast<Posicion>(d.mRegistros.size());
    d.mGeneracion = cab.generacion;
    d.mModificado = false;
    d.First();
}

} // namespace plataforma::cad
