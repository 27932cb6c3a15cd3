/*
 * Gives access to one hive of the registry file, relative to the open key path kept in mClave.
 * Reads go through consultar, which uses the open batch's document or parses the file again;
 * writes go through modificar, which outside a batch takes Cerrojo, reads, applies the change and
 * rewrites the file only when the change reports it did something. Between iniciarLote and
 * confirmarLote the changes gather in memory under the lock held by the Lote, and confirmarLote
 * writes them once. valoresDeTextoReg turns REGEDIT4 text into a flat list of ValorReg.
 */
#include "plataforma/registro/Registro.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Trazas.h"
#include "plataforma/registro/FicheroReg.h"

#include <cstdlib>

namespace plataforma::registro {

using detalle::Clave;
using detalle::Documento;
using detalle::TipoValor;
using detalle::Valor;

std::filesystem::path ficheroRegistro() {
    // VORN_REGISTRO comes first, then XDG_CONFIG_HOME, then HOME, then the current folder; empty
    // variables count as unset.
    if (const char* v = std::getenv("VORN_REGISTRO"); v != nullptr && *v != '\0') return v;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x != '\0')
        return std::filesystem::path(x) / "vorn" / "registro.reg";
    const char* casa = std::getenv("HOME");
    return std::filesystem::path(casa != nullptr ? casa : ".") / ".config" / "vorn" /
           "registro.reg";
}

std::vector<std::filesystem::path> limpiarRegistro(const std::filesystem::path& fichero) {
    // No folder yet: nothing to clean, and nothing is created for it.
    std::error_code ec;
    const auto carpeta =
        fichero.parent_path().empty() ? std::filesystem::path(".") : fichero.parent_path();
    if (!std::filesystem::is_directory(carpeta, ec)) return {};
    try {
        // Under the same writers' lock that reemplazarFichero runs under; the folder already
        // exists, so only the side lock file may be created.
        detalle::Cerrojo cerrojo(fichero);
        return detalle::quitarTemporalesAbandonados(fichero);
    } catch (const ErrorRegistro&) {
        // A folder that cannot be locked (read-only) keeps its leftovers; the program goes on.
        RegistrarExcepcion(lcPlataforma, "Quitar los temporales abandonados del registro");
        return {};
    }
}

const char* Registro::nombreRaiz(Raiz raiz) {
    switch (raiz) {
    case Raiz::Usuarios:
        return "HKEY_USERS";
    case Raiz::UsuarioActual:
        return "HKEY_CURRENT_USER";
    case Raiz::MaquinaLocal:
        return "HKEY_LOCAL_MACHINE";
    }
    // Reached only for a value outside the enumeration.
    return "HKEY_USERS";
}

Registro::Registro(Raiz raiz, std::filesystem::path fichero)
    : mRaiz(raiz), mFichero(std::move(fichero)) {}

std::string Registro::rutaCompleta(const std::string& ruta) const {
    std::string normal = detalle::normalizarRuta(ruta);
    // With UsuarioActual, "\Software\x\" gives "HKEY_CURRENT_USER\Software\x"; an empty path gives
    // the hive alone.
    return normal.empty() ? std::string(nombreRaiz(mRaiz))
                          : std::string(nombreRaiz(mRaiz)) + "\\" + normal;
}

template <class F>
auto Registro::consultar(F&& f) const {
    // Inside a batch reads see its changes that are not yet written; outside, each call reads and
    // parses the whole file.
    if (mLote) return f(static_cast<const Documento&>(mLote->documento));
    const Documento doc = detalle::leerFichero(mFichero);
    return f(doc);
}

template <class F>
void Registro::modificar(const std::string& que, F&& cambio) {
    if (mLote) {
        if (cambio(mLote->documento)) mLote->cambiado = true;
        return;
    }
    // The lock covers read, change and write, so a writer in another process cannot slip in
    // between and have its change lost.
    detalle::Cerrojo cerrojo(mFichero);
    Documento doc = detalle::leerFichero(mFichero);
    if (!cambio(doc)) return; // nothing changed: the file stays as it is, byte for byte
    try {
        detalle::reemplazarFichero(mFichero, detalle::componer(doc));
    } catch (const ErrorRegistro& e) {
        // Adds what was being written to the message and keeps the context; errors while reading
        // are passed on unchanged.
        throw ErrorRegistro("No se puede escribir " + que + " en el registro. " + e.mensaje(),
                            e.contexto());
    }
}

bool Registro::abrirClave(const std::string& ruta, bool crear) {
    std::string completa = rutaCompleta(ruta);
    // The root itself always exists.
    bool existe = detalle::normalizarRuta(ruta).empty() ||
                  consultar([&](const Documento& d) { return d.existe(completa); });
    if (!existe) {
        if (!crear) return false;
        // Key paths are written between brackets as they are, and the parser splits lines at '\n',
        // so a line break in a key name would break the file.
        for (char c : ruta)
            if (c == '\n' || c == '\r')
                throw ErrorRegistro("No se puede crear la clave \"" + ruta +
                                        "\" del registro: el nombre no es válido.",
                                    completa);
        modificar("la clave \"" + ruta + "\"", [&](Documento& d) {
            // Checked again on the freshly read document under the lock; when the section is
            // already there nothing is written.
            if (d.buscar(completa) != nullptr) return false;
            d.crear(completa);
            return true;
        });
    }
    // Stored relative to the hive and normalised; every later value call joins it to the hive
    // through rutaCompleta.
    mClave = detalle::normalizarRuta(ruta);
    mAbierta = true;
    return true;
}

void Registro::cerrarClave() {
    mClave.clear();
    mAbierta = false;
}

bool Registro::existeClave(const std::string& ruta) const {
    if (detalle::normalizarRuta(ruta).empty()) return true;
    std::string completa = rutaCompleta(ruta);
    return consultar([&](const Documento& d) { return d.existe(completa); });
}

bool Registro::existeValor(const std::string& nombre) const {
    std::string completa = rutaCompleta(mClave);
    return consultar([&](const Documento& d) {
        const Clave* c = d.buscar(completa);
        return c != nullptr && c->buscar(nombre) != nullptr;
    });
}

std::string Registro::leerTexto(const std::string& nombre) const {
    std::string completa = rutaCompleta(mClave);
    return consultar([&](const Documento& d) -> std::string {
        const Clave* c = d.buscar(completa);
        const Valor* v = c != nullptr ? c->buscar(nombre) : nullptr;
        // A missing key or value reads as an empty text, unlike leerEntero, which raises an error.
        if (v == nullptr) return {};
        if (v->tipo != TipoValor::Texto)
            throw ErrorRegistro("Tipo de dato no válido para \"" + nombre +
                                    "\": el valor del registro no es un texto.",
                                completa + "\\" + nombre);
        return v->texto;
    });
}

std::int32_t Registro::leerEntero(const std::string& nombre) const {
    std::string completa = rutaCompleta(mClave);
    return consultar([&](const Documento& d) -> std::int32_t {
        const Clave* c = d.buscar(completa);
        const Valor* v = c != nullptr ? c->buscar(nombre) : nullptr;
        if (v == nullptr)
            throw ErrorRegistro("No se puede leer el valor \"" + nombre +
                                    "\" del registro: no existe.",
                                completa + "\\" + nombre);
        if (v->tipo != TipoValor::Dword)
            throw ErrorRegistro("Tipo de dato no válido para \"" + nombre +
                                    "\": el valor del registro no es un entero (DWORD).",
                                completa + "\\" + nombre);
        // The 32 bits are taken as they stand: 0xffffffff reads as -1.
        return static_cast<std::int32_t>(v->dword);
    });
}

namespace {

// Stores a value in the key, creating key and value when missing. False when it already
// held exactly this.
bool guardar(Documento& d, const std::string& completa, const std::string& nombre, TipoValor tipo,
             const std::string& texto, std::uint32_t dword) {
    Clave* c = d.buscar(completa);
    // crear also adds the missing parents.
    if (c == nullptr) c = &d.crear(completa);
    if (Valor* v = c->buscar(nombre)) {
        // A DWORD compares only the number and a text only the text, so a value that already holds
        // the same thing is reported as unchanged and the file stays untouched.
        bool igual =
            v->tipo == tipo && (tipo == TipoValor::Dword ? v->dword == dword : v->texto == texto);
        if (igual) return false;
        v->tipo = tipo;
        // The text is cleared when the value becomes a DWORD, so no stale text remains beside the
        // number.
        v->texto = tipo == TipoValor::Dword ? std::string() : texto;
        v->dword = dword;
        return true;
    }
    c->valores.push_back(
        Valor{nombre, tipo, tipo == TipoValor::Dword ? std::string() : texto, dword});
    return true;
}

} // namespace

void Registro::escribirTexto(const std::string& nombre, const std::string& valor) {
    std::string completa = rutaCompleta(mClave);
    modificar("el valor \"" + nombre + "\"", [&](Documento& d) {
        return guardar(d, completa, nombre, TipoValor::Texto, valor, 0);
    });
}

void Registro::escribirEntero(const std::string& nombre, std::int32_t valor) {
    std::string completa = rutaCompleta(mClave);
    modificar("el valor \"" + nombre + "\"", [&](Documento& d) {
        // Stored as its bit pattern: -1 becomes 0xffffffff and is written as "dword:ffffffff".
        return guardar(d, completa, nombre, TipoValor::Dword, {},
                       static_cast<std::uint32_t>(valor));
    });
}

bool Registro::borrarValor(const std::string& nombre) {
    std::string completa = rutaCompleta(mClave);
    bool borrado = false;
    // The result is captured from inside the change because modificar returns nothing; every value
    // whose folded name matches is removed.
    modificar("el borrado del valor \"" + nombre + "\"", [&](Documento& d) {
        Clave* c = d.buscar(completa);
        if (c == nullptr) return false;
        std::string p = detalle::plegar(nombre);
        auto n = std::erase_if(c->valores,
                               [&](const Valor& v) { return detalle::plegar(v.nombre) == p; });
        borrado = n > 0;
        return borrado;
    });
    return borrado;
}

bool Registro::borrarClave(const std::string& ruta) {
    std::string normal = detalle::normalizarRuta(ruta);
    if (normal.empty()) return false; // a hive is never deleted
    std::string completa = rutaCompleta(normal);
    bool borrada = false;
    modificar("el borrado de la clave \"" + ruta + "\"", [&](Documento& d) {
        borrada = d.borrar(completa);
        return borrada;
    });
    return borrada;
}

std::vector<std::string> Registro::nombresValores() const {
    std::string completa = rutaCompleta(mClave);
    return consultar([&](const Documento& d) {
        std::vector<std::string> nombres;
        // Names in file order; the default value shows as an empty name.
        if (const Clave* c = d.buscar(completa))
            for (const Valor& v : c->valores) nombres.push_back(v.nombre);
        return nombres;
    });
}

std::vector<std::string> Registro::nombresSubclaves() const {
    std::string completa = rutaCompleta(mClave);
    return consultar([&](const Documento& d) { return d.subclaves(completa); });
}

void Registro::iniciarLote() {
    if (mLote)
        throw ErrorRegistro("Ya hay un grupo de cambios del registro en curso.", mFichero.string());
    // Lote takes the lock and then reads the file, so the lock is held until confirmarLote or
    // cancelarLote ends the batch; a write on the same file through another Registro on this
    // thread meanwhile raises an error.
    mLote = std::make_shared<detalle::Lote>(mFichero);
}

void Registro::confirmarLote() {
    if (!mLote) return;
    // The batch is taken out first so this Registro has left it even if writing fails; the lock is
    // released when lote goes out of scope, after the write.
    std::shared_ptr<detalle::Lote> lote = std::move(mLote);
    mLote.reset();
    if (lote->cambiado) detalle::reemplazarFichero(mFichero, detalle::componer(lote->documento));
}

void Registro::cancelarLote() {
    // Pending changes are dropped and nothing is written.
    mLote.reset();
}

} // namespace plataforma::registro

namespace plataforma::registro {

std::vector<ValorReg> valoresDeTextoReg(const std::string& texto,
                                        const std::filesystem::path& origen) {
    const Documento doc = detalle::analizar(texto, origen);
    std::vector<ValorReg> valores;
    for (const Clave& c : doc.claves) {
        std::size_t barra = c.ruta.find('\\');
        // The hive is compared folded, so "hkey_users" and "HKEY_USERS" are both accepted.
        std::string raiz = detalle::plegar(c.ruta.substr(0, barra));
        ValorReg base;
        if (raiz == "hkey_users")
            base.raiz = Raiz::Usuarios;
        else if (raiz == "hkey_current_user")
            base.raiz = Raiz::UsuarioActual;
        else if (raiz == "hkey_local_machine")
            base.raiz = Raiz::MaquinaLocal;
        else
            throw ErrorRegistro("El fichero \"" + origen.string() +
                                    "\" usa una raíz del registro no admitida: \"" +
                                    c.ruta.substr(0, barra) + "\".",
                                origen.string());
        // The key path is what follows the first separator, empty for values directly under the
        // hive.
        base.clave = barra == std::string::npos ? std::string() : c.ruta.substr(barra + 1);
        for (const Valor& v : c.valores) {
            if (v.tipo == TipoValor::Otro)
                throw ErrorRegistro("El fichero \"" + origen.string() + "\" tiene un valor \"" +
                                        v.nombre +
                                        "\" de un tipo no admitido (solo textos y DWORD).",
                                    origen.string());
            ValorReg r = base;
            r.nombre = v.nombre;
            // For a DWORD the text stays empty; for a text the number stays 0.
            r.entero = v.tipo == TipoValor::Dword;
            r.texto = v.texto;
            r.valor = static_cast<std::int32_t>(v.dword);
            valores.push_back(std::move(r));
        }
    }
    return valores;
}

} // namespace plataforma::registro
