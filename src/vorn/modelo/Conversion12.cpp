#include "vorn/modelo/Conversion12.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/PuntosConexion.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// The widths of the columns the old texts go to.
constexpr std::size_t kAnchoEtiqueta = 10;
constexpr std::size_t kAnchoRef = 4;
constexpr int kCadaRegenerar = 20;

std::uint16_t Palabra(std::string_view b, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[i]) |
                                      static_cast<unsigned char>(b[i + 1]) << 8);
}
std::int16_t PalabraConSigno(std::string_view b, std::size_t i) {
    return static_cast<std::int16_t>(Palabra(b, i));
}

// Windows-1252 to UTF-8; the five bytes it leaves undefined become '?'.
std::string DesdeWindows1252(std::string_view texto) {
    static constexpr char16_t k80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string r;
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0) u = k80[b - 0x80] != 0 ? k80[b - 0x80] : u'?';
        if (u < 0x80) {
            r += static_cast<char>(u);
        } else if (u < 0x800) {
            r += static_cast<char>(0xC0 | (u >> 6));
            r += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            r += static_cast<char>(0xE0 | (u >> 12));
            r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return r;
}

// A text of a length byte and up to maximo characters; a length beyond the field reads as
// the whole field.
std::string TextoCorto(std::string_view b, std::size_t i, std::size_t maximo) {
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(b[i]), maximo);
    return DesdeWindows1252(b.substr(i + 1, n));
}

// Removes the control bytes (below 32, and 127) of a UTF-8 text; true when there were any.
bool QuitarControl(std::string& s) {
    const auto n = s.size();
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](char c) {
                               const auto b = static_cast<unsigned char>(c);
                               return b < 0x20 || b == 0x7F;
                           }),
            s.end());
    return s.size() != n;
}

// The texts of an element record as they go to its row, with every change made to them.
struct TextosElemento {
    std::string etiqueta, ref;
};
TextosElemento PrepararTextos(const Registro12& r, std::vector<Sustitucion12>& sustituciones) {
    std::string etiqueta = r.etiqueta;
    std::vector<std::string> cambios;
    if (QuitarControl(etiqueta)) cambios.push_back("caracteres de control quitados de la etiqueta");
    std::string ref = r.ref;
    if (QuitarControl(ref)) cambios.push_back("caracteres de control quitados de la referencia");
    ref = plataforma::Recortado(ref); // no control bytes are left: blanks only
    // A reference longer than the column is no catalogue reference.
    if (ref.size() > kAnchoRef) {
        cambios.push_back("referencia \"" + ref + "\" sustituida por \"?\"");
        ref = "?";
    }
    if (r.orientacion > 3) {
        cambios.push_back("orientación desconocida (código " + std::to_string(r.orientacion) +
                          ") colocada a 0 grados");
    }
    std::string corta = PrimerosCaracteres(etiqueta, kAnchoEtiqueta);
    if (corta != etiqueta) cambios.push_back("etiqueta recortada a \"" + corta + "\"");
    for (auto& c : cambios) sustituciones.push_back({r.numero, etiqueta, std::move(c)});
    return {std::move(corta), std::move(ref)};
}

// A converted element's row, as the conversion reads it back.
struct Convertido {
    TClaseElemento clase = TClaseElemento::Ninguno;
    std::int32_t x = 0, y = 0;
    int angulo = 0;
};

} // namespace

std::optional<Fichero12> LeerFichero12(std::string_view bytes) {
    if (bytes.size() < kCabecera12.size() || bytes.substr(0, kCabecera12.size()) != kCabecera12)
        return std::nullopt;
    Fichero12 f;
    std::size_t i = kCabecera12.size();
    for (;;) {
        if (bytes.size() - i < kTamRegistro12) {
            f.truncado = bytes.size() != i;
            break;
        }
        const std::string_view b = bytes.substr(i, kTamRegistro12);
        Registro12 r;
        r.numero = Palabra(b, 0);
        if (r.numero == 0) break;
        r.extremoA = Palabra(b, 2);
        r.tipo = static_cast<std::uint8_t>(b[4]);
        r.etiqueta = TextoCorto(b, 5, 83);
        r.longitud = Palabra(b, 89);
        const std::uint16_t n = Palabra(b, 91);
        r.extremoB = Palabra(b, 93);
        r.x = PalabraConSigno(b, 866);
        r.y = PalabraConSigno(b, 868);
        r.orientacion = static_cast<std::uint8_t>(b[870]);
        r.ref = TextoCorto(b, 871, 7);
        for (std::size_t s = 0; s < r.ranuras.size(); ++s) r.ranuras[s] = Palabra(b, 879 + 2 * s);
        i += kTamRegistro12;
        if (r.tipo == kTipoCable12) {
            // Exactly n segments follow, in both readings of the file.
            if ((bytes.size() - i) / 8 < n) {
                f.truncado = true;
                break;
            }
            r.tramos.reserve(n);
            for (std::uint16_t j = 0; j < n; ++j, i += 8)
                r.tramos.push_back({PalabraConSigno(bytes, i), PalabraConSigno(bytes, i + 2),
                                    PalabraConSigno(bytes, i + 4), PalabraConSigno(bytes, i + 6)});
        }
        f.registros.push_back(std::move(r));
    }
    return f;
}

bool TipoConvertible12(std::uint8_t tipo) noexcept {
    return tipo != 1 && tipo != 15;
}

TClaseElemento ClaseAntigua(std::uint8_t tipo) noexcept {
    using K = TClaseElemento;
    switch (tipo) {
    case 0:
    case 1:
    case 15:
        return K::Ninguno;
    case 2:
        return K::CB;
    case 3:
        return K::CF;
    case 4:
        return K::BF;
    case 5:
        return K::T;
    case 6:
        return K::CC;
    case 7:
        return K::C;
    case 8:
        return K::B;
    case 9:
        return K::R2;
    case 10:
        return K::DF;
    case 11:
        return K::D2;
    case 12:
        return K::R3;
    case 13:
        return K::R4;
    case 14:
        return K::D4;
    default:
        return K::A;
    }
}

int AnguloAntiguo(std::uint8_t orientacion) noexcept {
    switch (orientacion) {
    case 1:
        return 180;
    case 2:
        return 270;
    case 3:
        return 90;
    default:
        return 0;
    }
}

std::optional<int> PuntoConexionAntiguo(int ranura, TClaseElemento clase) noexcept {
    using K = TClaseElemento;
    if (clase == K::CB) return 1;
    const std::string codigo = CodigoClase(clase);
    switch (ranura) {
    case 0:
    case 1:
        return 2;
    case 2:
    case 3:
        return 3;
    case 4:
        if (!codigo.empty() && (codigo[0] == 'C' || codigo[0] == 'B')) return 2;
        if (codigo.size() > 1 && codigo[1] == '2') return 3;
        if (codigo.size() > 1 && codigo[1] == '4') return 4;
        return std::nullopt;
    case 5:
        return 4;
    case 6:
        return 6;
    case 7:
        if (clase == K::DF || clase == K::R2) return 3;
        if (clase == K::D2) return 4;
        if (clase == K::R4) return 5;
        return std::nullopt;
    case 8:
        return 5;
    default:
        return std::nullopt;
    }
}

std::int32_t RedondearCociente(std::int64_t n, std::int64_t d) noexcept {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    // n / d = q + r / d with 0 <= r < d.
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(q);
}

void SumarGirado(std::int32_t& x, std::int32_t& y, int angulo, std::int32_t dx,
                 std::int32_t dy) noexcept {
    switch (((angulo % 360) + 360) % 360) {
    case 0:
        x += dx;
        y += dy;
        return;
    case 90:
        x -= dy;
        y += dx;
        return;
    case 180:
        x -= dx;
        y -= dy;
        return;
    case 270:
        x += dy;
        y -= dx;
        return;
    default: {
        const double a = angulo * 3.14159265358979323846 / 180;
        x += Redondear(dx * std::cos(a) - dy * std::sin(a));
        y += Redondear(dx * std::sin(a) + dy * std::cos(a));
    }
    }
}

std::int32_t PosicionX12(const Registro12& r) noexcept {
    int d = 20;
    switch (r.tipo) {
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
        d = AnguloAntiguo(r.orientacion) >= 180 ? 18 : 22;
        break;
    default:
        break;
    }
    return RedondearCociente(r.x, 10) + d;
}

std::int32_t PosicionY12(const Registro12& r) noexcept {
    return 300 - RedondearCociente(r.y, 5);
}

std::string TextoSustituciones12(const ResultadoConversion12& resultado) {
    if (resultado.sustituciones.empty()) return {};
    std::string texto = "\nCambios hechos al convertir:";
    for (const auto& s : resultado.sustituciones) {
        texto += "\nElemento " + std::to_string(s.numero) + " (" +
                 (s.etiqueta.empty() ? std::string("sin etiqueta") : s.etiqueta) + "): " + s.cambio;
    }
    return texto;
}

namespace {

// The records of the file; none, with the failure set, when it does not open, is too large or
// is no file of version 1.2. A read that fails once the file is open throws.
std::optional<Fichero12> AbrirFichero12(const std::filesystem::path& fichero,
                                        ResultadoConversion12& resultado) {
    using Fallo = ResultadoConversion12::Fallo;
    std::error_code ec;
    const std::uintmax_t tam = std::filesystem::file_size(fichero, ec);
    std::ifstream entrada(fichero, std::ios::binary);
    if (ec || !entrada) {
        resultado.fallo = Fallo::NoSeAbre;
        return std::nullopt;
    }
    if (tam > kTamMaximoFichero12) {
        resultado.fallo = Fallo::Incorrecto;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(tam), '\0');
    if (!entrada.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw plataforma::ErrorFichero("No se puede leer el fichero " + fichero.string(),
                                       fichero.string());
    auto leido = LeerFichero12(bytes);
    if (!leido) resultado.fallo = Fallo::Incorrecto;
    return leido;
}

// What the steps of one conversion write to and share.
struct Destino12 {
    TEsquema& esquema;
    const CodigoEsquema codigo;
    std::set<std::int32_t> ids; // numbers taken: a repeated one is left out
    ResultadoConversion12& resultado;
};

// Pass 1: a row for each element record of a kind.
void ConvertirElementos12(Destino12& destino, const Fichero12& leido) {
    TEsquema& esquema = destino.esquema;
    int leidos = 0;
    for (const Registro12& r : leido.registros) {
        if (r.tipo != kTipoCable12 && TipoConvertible12(r.tipo)) {
            const TClaseElemento clase = ClaseAntigua(r.tipo);
            if (clase != TClaseElemento::Ninguno) {
                if (!destino.ids.insert(r.numero).second) {
                    ++destino.resultado.omitidos;
                } else {
                    const auto textos = PrepararTextos(r, destino.resultado.sustituciones);
                    CrearElemento(esquema, esquema.Tablas(), destino.codigo, r.numero, clase,
                                  textos.ref, textos.etiqueta, AnguloAntiguo(r.orientacion),
                                  PosicionX12(r), PosicionY12(r));
                    ++destino.resultado.elementos;
                }
            }
        }
        if (++leidos % kCadaRegenerar == 0) esquema.Regenerar();
    }
    esquema.Regenerar();
}

// What pass 1 wrote, by ID.
std::map<std::int32_t, Convertido> LeerConvertidos(const Destino12& destino) {
    std::map<std::int32_t, Convertido> convertidos;
    Consulta q(destino.esquema.Tablas(),
               "SELECT \"ID\", \"Clase\", \"PosX\", \"PosY\", \"Angulo\" FROM "
               "\"Elementos\" WHERE trim(\"Esquema\") = ?");
    q.param(1, Valor(destino.codigo.Texto()));
    while (q.siguiente())
        convertidos[static_cast<std::int32_t>(q.valor(0).comoEntero())] = {
            ClaseDeCodigo(q.valor(1).comoTexto()),
            static_cast<std::int32_t>(q.valor(2).comoEntero()),
            static_cast<std::int32_t>(q.valor(3).comoEntero()),
            static_cast<int>(q.valor(4).comoEntero())};
    return convertidos;
}

// A cable's end A moved from its element's insertion point to the connection point of the first
// slot of A holding the cable. Returns why it stays at the insertion point when that slot names
// no point the table has ("" otherwise).
std::string ExtremoA12(const TTablaPuntosConexion& puntos, const Convertido& a,
                       const Registro12& registroA, std::uint16_t cable, std::int32_t& x,
                       std::int32_t& y) {
    const auto& ranuras = registroA.ranuras;
    for (std::size_t s = 0; s < ranuras.size(); ++s) {
        if (ranuras[s] != cable) continue;
        const auto p = PuntoConexionAntiguo(static_cast<int>(s), a.clase);
        if (p && puntos.Existe(a.clase, *p)) {
            const TPuntoConexion& pc = puntos.Punto(a.clase, *p);
            SumarGirado(x, y, a.angulo, pc.DespX, pc.DespY);
            return {};
        }
        return "su ranura " + std::to_string(s) +
               (p ? " da el punto de conexión " + std::to_string(*p) +
                        ", que no está en la tabla de puntos de conexión"
                  : " no tiene punto de conexión");
    }
    return {};
}

// A cable's end B moved to its element's connection point 1; why it stays at the insertion
// point when the table has no such point ("" otherwise).
std::string ExtremoB12(const TTablaPuntosConexion& puntos, const Convertido& b, std::int32_t& x,
                       std::int32_t& y) {
    if (!puntos.Existe(b.clase, 1))
        return "el punto de conexión 1 no está en la tabla de puntos de conexión";
    const TPuntoConexion& pc = puntos.Punto(b.clase, 1);
    SumarGirado(x, y, b.angulo, pc.DespX, pc.DespY);
    return {};
}

// The corner a segment leads to from (x, y); (xf, yf) when it is neither vertical nor
// horizontal.
std::pair<std::int32_t, std::int32_t> Esquina12(std::int32_t x, std::int32_t y,
                                                const std::array<std::int16_t, 4>& t,
                                                std::int32_t xf, std::int32_t yf) {
    if (t[0] == t[2]) return std::pair{x, y - RedondearCociente(t[3] - t[1], 5)};
    if (t[1] == t[3]) return std::pair{x + RedondearCociente(t[2] - t[0], 10), y};
    return std::pair{xf, yf};
}

// Draws a cable from (xa, ya) to (xb, yb) along the corners of its old segments; its handle.
std::string DibujarCable12(plataforma::cad::Dibujo& dibujo, const Registro12& r, std::int32_t xa,
                           std::int32_t ya, std::int32_t xb, std::int32_t yb) {
    const std::size_t n = r.tramos.size();
    if (n <= 1) return DibujarTramoCable(dibujo, {}, xa, ya, xb, yb);
    auto [x2, y2] = Esquina12(xa, ya, r.tramos[0], xb, yb);
    const std::string h = DibujarTramoCable(dibujo, {}, xa, ya, x2, y2);
    for (std::size_t j = 1; j < n; ++j) {
        const std::int32_t x1 = x2, y1 = y2;
        if (j + 1 < n) {
            std::tie(x2, y2) = Esquina12(x1, y1, r.tramos[j], x1, y1);
        } else {
            x2 = xb;
            y2 = yb;
        }
        DibujarTramoCable(dibujo, h, x1, y1, x2, y2);
    }
    return h;
}

// One cable's row and drawing between two converted elements. An end joined at its element's
// insertion point for want of a connection point is told like the other changes.
void ConvertirCable12(Destino12& destino, const TTablaPuntosConexion& puntos,
                      const std::string& refCable, const Registro12& r, const Convertido& a,
                      const Registro12& registroA, const Convertido& b) {
    std::string etiquetaCable = r.etiqueta;
    QuitarControl(etiquetaCable);
    const auto enInsercion = [&](char extremo, std::uint16_t elemento, const std::string& por) {
        if (por.empty()) return;
        destino.resultado.sustituciones.push_back(
            {r.numero, etiquetaCable,
             std::string("extremo ") + extremo + " unido al punto de inserción del elemento " +
                 std::to_string(elemento) + ": " + por});
    };
    std::int32_t xa = a.x, ya = a.y;
    enInsercion('A', r.extremoA, ExtremoA12(puntos, a, registroA, r.numero, xa, ya));
    std::int32_t xb = b.x, yb = b.y;
    enInsercion('B', r.extremoB, ExtremoB12(puntos, b, xb, yb));
    TEsquema& esquema = destino.esquema;
    const std::string h = DibujarCable12(*esquema.Dibujo, r, xa, ya, xb, yb);
    CrearCable(esquema, esquema.Tablas(), destino.codigo, r.numero, refCable,
               RedondearCociente(r.longitud, 10), h, xa, ya, xb, yb);
    ++destino.resultado.cables;
}

// Pass 2: cables. A cable needs both ends converted: an end without a row has no point.
void ConvertirCables12(Destino12& destino, const TTablaPuntosConexion& puntos,
                       const std::string& refCable, const Fichero12& leido) {
    const std::map<std::int32_t, Convertido> convertidos = LeerConvertidos(destino);
    std::map<std::uint16_t, const Registro12*> porNumero; // the first record of each number
    for (const Registro12& r : leido.registros) porNumero.emplace(r.numero, &r);
    int cables = 0;
    for (const Registro12& r : leido.registros) {
        if (r.tipo != kTipoCable12) continue;
        const auto a = convertidos.find(r.extremoA);
        const auto b = convertidos.find(r.extremoB);
        const auto registroA = porNumero.find(r.extremoA);
        if (a == convertidos.end() || b == convertidos.end() || registroA == porNumero.end() ||
            !TipoConvertible12(registroA->second->tipo) || !destino.ids.insert(r.numero).second) {
            ++destino.resultado.omitidos;
            continue;
        }
        ConvertirCable12(destino, puntos, refCable, r, a->second, *registroA->second, b->second);
        if (++cables % kCadaRegenerar == 0) destino.esquema.Regenerar();
    }
}

} // namespace

ResultadoConversion12 ConvertirFichero12(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                         const std::string& refCable,
                                         const std::filesystem::path& fichero) {
    ResultadoConversion12 resultado;
    const auto leido = AbrirFichero12(fichero, resultado);
    if (!leido) return resultado;
    resultado.truncado = leido->truncado;
    Destino12 destino{esquema, CodigoEsquema(esquema.Codigo), {}, resultado};
    Operacion operacion(esquema.Tablas(), esquema.Dibujo);
    ConvertirElementos12(destino, *leido);
    ConvertirCables12(destino, puntos, refCable, *leido);
    operacion.Confirmar();
    esquema.Regenerar();
    return resultado;
}

} // namespace vorn
