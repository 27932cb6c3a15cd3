/*
 * Gives a dataset view of one SQLite table on a Conexion. cargar reads every row that passes the
 * range, the master link, the SQL filter and the predicate into memory, in the order of the
 * current index, and navigation, search and field access all work on that list. Each move first
 * stores a pending edit, then reloads when the table's version or the connection's epoch changed
 * since the last read, keeping the current row by rowid. Listeners receive Recargada or Desplazada
 * notices, and a detail listens to its master and reloads when the master's key values change.
 */
#include "plataforma/datos/Tabla.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErrorSqlite.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/TablaDatos.h"

#include <algorithm>

namespace plataforma::datos {

namespace detalle {

bool esNumero(const Valor& v) {
    return v.tipo() == Valor::Tipo::Entero || v.tipo() == Valor::Tipo::Real;
}

// SQLite's order of values: NULL, numbers, texts (bytewise).
int comparar(const Valor& a, const Valor& b) {
    // Rank 0 for NULL, 1 for numbers and 2 for anything else, so NULL sorts before 5, and 5 before
    // "a", whatever the values.
    auto rango = [](const Valor& v) { return v.esNulo() ? 0 : esNumero(v) ? 1 : 2; };
    int ra = rango(a), rb = rango(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        // Integers and reals are compared as doubles, so 2 and 2.0 are equal.
        double x = a.comoReal(), y = b.comoReal();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // std::string comparison is bytewise, so "B" sorts before "a".
    int c = a.comoTexto().compare(b.comoTexto());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace detalle

using detalle::comparar;
using detalle::esNumero;
using detalle::Fila;
using detalle::igualesSinMayusculas;
using detalle::minusculas;

namespace {

// Lower case for comparisons without regard to case: ASCII and the two-byte UTF-8 capitals
// of Latin-1 (accented vowels, Ñ, Ç).
std::string plegar(const std::string& s) {
    // ASCII is lowered first. Then each pair C3 xx with xx from 0x80 to 0x9E, except the
    // multiplication sign at 0x97, gets 0x20 added to its second byte: "Á" (C3 81) becomes C3 A1,
    // "á".
    std::string r = minusculas(s);
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        auto b0 = static_cast<unsigned char>(r[i]);
        auto b1 = static_cast<unsigned char>(r[i + 1]);
        if (b0 == 0xC3 && b1 >= 0x80 && b1 <= 0x9E && b1 != 0x97) {
            r[i + 1] = static_cast<char>(b1 + 0x20);
            ++i;
        }
    }
    return r;
}

// NULL and empty text count as the same blank, so a search for NULL finds "" and a search for ""
// finds NULL; a blank never matches a value that is not blank.
bool coinciden(const Valor& campo, const Valor& buscado, OpcionesLocalizar o) {
    // A blank text field reads as "".
    auto textoVacio = [](const Valor& v) {
        return v.tipo() == Valor::Tipo::Texto && v.comoTexto().empty();
    };
    if (campo.esNulo() || buscado.esNulo())
        return (campo.esNulo() || textoVacio(campo)) && (buscado.esNulo() || textoVacio(buscado));
    if (esNumero(campo) && esNumero(buscado)) return campo.comoReal() == buscado.comoReal();
    // A number field sought with text matches only as a whole value; a partial search on a number
    // never matches, and text that does not convert gives no match instead of an error.
    if (esNumero(campo) && !esNumero(buscado)) {
        // A number sought as text ("12" for 12).
        try {
            return !o.parcial && campo.comoReal() == buscado.comoReal();
        } catch (const ErrorConversion&) {
            return false;
        }
    }
    // Every remaining case, including a text field sought with a number, compares both sides as
    // text.
    std::string a = campo.comoTexto();
    std::string b = buscado.comoTexto();
    if (o.sinMayusculas) {
        a = plegar(a);
        b = plegar(b);
    }
    // Partial means prefix: "Ma" matches "Madrid", while a search text longer than the field never
    // matches.
    return o.parcial ? a.compare(0, b.size(), b) == 0 : a == b;
}

} // namespace

Tabla::Tabla(Conexion& conexion, std::string nombreTabla)
    : mConexion(conexion), mNombre(std::move(nombreTabla)), d(std::make_unique<Datos>()) {}

// The table removes itself from its master's listeners and detail list, and orphans each of its
// details, so none of them keeps a pointer to it.
Tabla::~Tabla() {
    if (d->maestro) {
        d->maestro->dejarDeEscuchar(d->oyenteMaestro);
        auto& v = d->maestro->d->detalles;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    for (Tabla* det : d->detalles) {
        det->d->maestro = nullptr;
        det->d->oyenteMaestro = -1;
    }
}

// --- opening and order

void Tabla::comprobarAbierta() const {
    if (mEstado == EstadoTabla::Cerrada)
        throw ErrorDatos("La tabla " + mNombre + " no está abierta", mNombre);
}

// Any pending edit is stored before the new name is tried, and a name that camposIndice rejects is
// replaced by the previous one before rethrowing. The range is dropped because its values belong
// to the old index's fields, and the current row is kept by rowid.
void Tabla::ponerIndice(std::string_view indice) {
    if (mIndice == indice) return;
    const std::string anterior = mIndice;
    mIndice = std::string(indice);
    if (abierta()) {
        grabarSiPendiente();
        try {
            camposIndice();
        } catch (...) {
            mIndice = anterior;
            throw;
        }
        d->hayRango = false;
        cargar(idFila(), mPosicion);
        avisar(Aviso::Recargada);
    }
}

// An empty name means the primary key, and a declared index name matches without case. Any other
// name is read as a semicolon-separated list of fields: "Esquema; ID" gives Esquema and ID in
// their declared spelling. Empty parts are skipped, and an unknown field raises.
std::vector<std::string> Tabla::camposIndice() const {
    const InfoTabla& inf = info();
    if (mIndice.empty()) return inf.clavePrimaria;
    if (auto it = inf.indices.find(minusculas(mIndice)); it != inf.indices.end()) return it->second;
    std::vector<std::string> campos;
    std::size_t ini = 0;
    // The <= lets the part after the last ';' be read: "A;" yields "A", then an empty part that is
    // skipped, and the loop stops when ini reaches 3.
    while (ini <= mIndice.size()) {
        std::size_t fin = mIndice.find(';', ini);
        if (fin == std::string::npos) fin = mIndice.size();
        std::string c = mIndice.substr(ini, fin - ini);
        while (!c.empty() && c.back() == ' ') c.pop_back();
        while (!c.empty() && c.front() == ' ') c.erase(0, 1);
        if (!c.empty()) {
            int i = inf.indiceCampo(c);
            if (i < 0)
                throw ErrorDatos("La tabla " + mNombre + " no tiene el índice " + mIndice, mNombre);
            campos.push_back(inf.campos[static_cast<std::size_t>(i)].nombre);
        }
        ini = fin + 1;
    }
    return campos;
}

void Tabla::ponerSoloLectura(bool soloLectura) {
    mSoloLectura = soloLectura;
}

// The table's info is read afresh and the index checked before the table counts as open. If the
// first load fails, the state returns to Cerrada so abrir can be tried again. An open table starts
// on the first row with mBof set.
void Tabla::abrir() {
    if (abierta()) return;
    d->info = mConexion.infoTabla(mNombre);
    camposIndice(); // an unknown index fails here
    mEstado = EstadoTabla::Navegando;
    try {
        cargar(0, 0);
    } catch (...) {
        mEstado = EstadoTabla::Cerrada;
        throw;
    }
    mBof = true;
    mEof = d->filas.empty();
    avisar(Aviso::Recargada);
    if (despuesDeDesplazar) despuesDeDesplazar(*this);
}

// Any edit buffer is dropped here, not stored.
void Tabla::cerrar() {
    if (!abierta()) return;
    d->buffer.clear();
    d->filas.clear();
    d->recargaPendiente = false;
    mEstado = EstadoTabla::Cerrada;
    mPosicion = -1;
    mEof = mBof = true;
    avisar(Aviso::Recargada);
}

// --- columns

const InfoTabla& Tabla::info() const {
    // Info is fetched on first use and cached; cargar fetches it again when the connection's epoch
    // has moved.
    if (!d->info) d->info = mConexion.infoTabla(mNombre);
    return *d->info;
}

int Tabla::numCampos() const {
    return static_cast<int>(info().campos.size() + d->calculados.size());
}

// Computed fields are numbered after the table's own columns: with 5 columns and one computed
// field, number 5 names the computed one.
const std::string& Tabla::nombreCampo(int i) const {
    const InfoTabla& inf = info();
    if (i >= 0 && static_cast<std::size_t>(i) < inf.campos.size())
        return inf.campos[static_cast<std::size_t>(i)].nombre;
    const std::size_t c = static_cast<std::size_t>(i) - inf.campos.size();
    if (i < 0 || c >= d->calculados.size())
        throw ErrorDatos("Campo fuera de rango en la tabla " + mNombre, std::to_string(i));
    return d->calculados[c];
}

// Table columns are searched before computed fields, so a computed field that shares a column's
// name is never found by that name.
int Tabla::indiceCampo(std::string_view nombre) const {
    const InfoTabla& inf = info();
    int i = inf.indiceCampo(nombre);
    if (i >= 0) return i;
    for (std::size_t c = 0; c < d->calculados.size(); ++c)
        if (igualesSinMayusculas(d->calculados[c], nombre))
            return static_cast<int>(inf.campos.size() + c);
    return -1;
}

// Allowed only while closed, because loaded rows are sized for the computed fields present when
// they were read.
void Tabla::anadirCampoCalculado(std::string nombre) {
    if (abierta())
        throw ErrorDatos("Los campos calculados se definen con la tabla cerrada", mNombre);
    d->calculados.push_back(std::move(nombre));
}

// --- loading

void Tabla::cargar(std::int64_t idDeseado, int posicionDeseada) {
    if (mConexion.epoca() != d->epocaVista) d->info = mConexion.infoTabla(mNombre);
    const InfoTabla& inf = *d->info;
    const std::size_t nCampos = inf.campos.size();
    // rowid comes back as column 0 to identify each row, and the table's columns follow from
    // column 1, so field i is read from column i + 1.
    std::string sql = "SELECT rowid";
    for (const InfoCampo& c : inf.campos) sql += ", " + citar(c.nombre);
    sql += " FROM " + inf.nombreCalificado();

    std::vector<std::string> condiciones;
    std::vector<Parametro> parametros;
    const std::vector<std::string> clave = camposIndice();
    // Builds a row-value pair over the first n index fields. Two fields with prefix "vornDesde"
    // give ("Esquema", "ID") and (:vornDesde0, :vornDesde1), so a bound compares in key order, and
    // a bound shorter than the index limits only its leading fields.
    auto tupla = [&](std::size_t n, const std::string& prefijo) {
        std::string a = "(", b = "(";
        for (std::size_t i = 0; i < n; ++i) {
            a += (i ? ", " : "") + citar(clave[i]);
            b += (i ? ", :" : ":") + prefijo + std::to_string(i);
        }
        return std::make_pair(a + ")", b + ")");
    };
    if (d->hayRango) {
        if (!d->rangoDesde.empty()) {
            auto [cols, params] = tupla(d->rangoDesde.size(), "vornDesde");
            condiciones.push_back(cols + " >= " + params);
            for (std::size_t i = 0; i < d->rangoDesde.size(); ++i)
                parametros.push_back({"vornDesde" + std::to_string(i), d->rangoDesde[i]});
        }
        if (!d->rangoHasta.empty()) {
            auto [cols, params] = tupla(d->rangoHasta.size(), "vornHasta");
            condiciones.push_back(cols + " <= " + params);
            for (std::size_t i = 0; i < d->rangoHasta.size(); ++i)
                parametros.push_back({"vornHasta" + std::to_string(i), d->rangoHasta[i]});
        }
    }
    // Each detail field must equal the master's current value, and those values are kept in
    // valoresMaestro for the listener's change check. A closed master gives NULL, and since "=
    // NULL" is never true, no rows are loaded.
    if (d->maestro) {
        d->valoresMaestro.clear();
        for (std::size_t i = 0; i < d->camposDetalle.size(); ++i) {
            Valor v = d->maestro->abierta() ? d->maestro->campo(d->camposMaestro[i]) : Valor();
            d->valoresMaestro.push_back(v);
            condiciones.push_back(citar(d->camposDetalle[i]) + " = :vornMaestro" +
                                  std::to_string(i));
            parametros.push_back({"vornMaestro" + std::to_string(i), v});
        }
    }
    // The filter is wrapped in parentheses so an OR inside it cannot escape the AND with the other
    // conditions.
    if (!d->filtroSql.empty()) {
        condiciones.push_back("(" + d->filtroSql + ")");
        for (const Parametro& p : d->filtroParametros) parametros.push_back(p);
    }
    for (std::size_t i = 0; i < condiciones.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + condiciones[i];
    // Ties of a secondary order fall back on the primary key, then on insertion order.
    sql += " ORDER BY ";
    // The order is the index fields, then any primary key fields not already listed, then rowid.
    // With index (Descr) and key (ID) the clause is "Descr", "ID", rowid, which orders every row
    // one way.
    std::vector<std::string> orden = clave;
    for (const std::string& c : inf.clavePrimaria)
        if (std::none_of(orden.begin(), orden.end(),
                         [&](const std::string& o) { return igualesSinMayusculas(o, c); }))
            orden.push_back(c);
    for (const std::string& c : orden) sql += citar(c) + ", ";
    sql += "rowid";

    // Versions are taken before reading, so a write made meanwhile is noticed next time.
    const std::uint64_t version = mConexion.versionTabla(inf.nombre);
    const std::uint64_t epoca = mConexion.epoca();

    std::vector<Fila> filas;
    {
        Consulta q(mConexion, sql);
        for (const Parametro& p : parametros) {
            // A filter may name a parameter it does not use twice; unknown names are errors.
            q.param(p.nombre, p.valor);
        }
        while (q.siguiente()) {
            Fila f;
            f.id = q.valor(0).comoEntero();
            f.valores.reserve(nCampos + d->calculados.size());
            for (std::size_t i = 0; i < nCampos; ++i)
                f.valores.push_back(q.valor(static_cast<int>(i + 1)));
            f.valores.resize(nCampos + d->calculados.size());
            // alCalcularCampos fills the computed fields while filaCalculo points at the new row,
            // and it runs before the predicate, so a predicate can test computed values; both
            // pointers are cleared on every exit, a throw included.
            if (!d->calculados.empty() && alCalcularCampos) {
                d->filaEvaluada = &f;
                d->filaCalculo = &f;
                try {
                    alCalcularCampos(*this);
                } catch (...) {
                    d->filaEvaluada = nullptr;
                    d->filaCalculo = nullptr;
                    throw;
                }
                d->filaCalculo = nullptr;
                d->filaEvaluada = nullptr;
            }
            // A row that the predicate rejects is dropped, so counts and positions cover only rows
            // that pass.
            if (d->predicado) {
                d->filaEvaluada = &f;
                bool pasa = false;
                try {
                    pasa = d->predicado(*this);
                } catch (...) {
                    d->filaEvaluada = nullptr;
                    throw;
                }
                d->filaEvaluada = nullptr;
                if (!pasa) continue;
            }
            filas.push_back(std::move(f));
        }
    }
    // Rows, version and epoch are replaced together only after a complete read, so a failed load
    // leaves the previous rows in place.
    d->filas = std::move(filas);
    d->versionVista = version;
    d->epocaVista = epoca;
    d->recargaPendiente = false;

    const int n = static_cast<int>(d->filas.size());
    mPosicion = -1;
    // The wanted row is sought by rowid first. If it is gone, or idDeseado is 0, the position is
    // clamped instead: asking for 7 with 5 rows lands on 4.
    if (idDeseado != 0)
        for (int i = 0; i < n; ++i)
            if (d->filas[static_cast<std::size_t>(i)].id == idDeseado) {
                mPosicion = i;
                break;
            }
    if (mPosicion < 0 && n > 0) mPosicion = std::clamp(posicionDeseada, 0, n - 1);
    if (n == 0) mEof = mBof = true;
}

// A reload happens when a store left one pending, or when the table's version or the connection's
// epoch moved. After a store it follows the stored row by its id, and that reload sends no
// Recargada notice.
void Tabla::recargarSiCambio() {
    if (!abierta()) return;
    if (d->recargaPendiente || d->versionVista != mConexion.versionTabla(d->info->nombre) ||
        d->epocaVista != mConexion.epoca()) {
        const std::int64_t id = d->recargaPendiente ? d->filaGrabada.id : idFila();
        const int antes = mPosicion;
        const bool eraPendiente = d->recargaPendiente;
        cargar(id, mPosicion);
        if (!eraPendiente) {
            avisar(Aviso::Recargada);
            if (mPosicion != antes && despuesDeDesplazar) despuesDeDesplazar(*this);
        }
    }
}

// Reloads every time, unlike recargarSiCambio, and clears both ends whenever rows exist.
void Tabla::refrescar() {
    comprobarAbierta();
    grabarSiPendiente();
    cargar(d->recargaPendiente ? d->filaGrabada.id : idFila(), mPosicion);
    if (!d->filas.empty()) {
        mEof = mBof = false;
    }
    avisar(Aviso::Recargada);
}

// --- navigation

void Tabla::moverA(int posicion, bool bof, bool eof) {
    const int antes = mPosicion;
    mPosicion = posicion;
    mBof = bof;
    mEof = eof;
    if (d->filas.empty()) {
        mPosicion = -1;
        mBof = mEof = true;
    }
    if (mPosicion != antes) {
        avisar(Aviso::Desplazada);
        if (despuesDeDesplazar) despuesDeDesplazar(*this);
    }
}

void Tabla::primero() {
    comprobarAbierta();
    grabarSiPendiente();
    recargarSiCambio();
    moverA(0, true, d->filas.empty());
}

void Tabla::ultimo() {
    comprobarAbierta();
    grabarSiPendiente();
    recargarSiCambio();
    moverA(static_cast<int>(d->filas.size()) - 1, d->filas.empty(), true);
}

// On the last row only mEof is set: the row stays current and no notice fires.
void Tabla::siguiente() {
    comprobarAbierta();
    grabarSiPendiente();
    recargarSiCambio();
    const int n = static_cast<int>(d->filas.size());
    if (mPosicion + 1 < n)
        moverA(mPosicion + 1, false, false);
    else
        mEof = true;
}

void Tabla::anterior() {
    comprobarAbierta();
    grabarSiPendiente();
    recargarSiCambio();
    if (mPosicion > 0)
        moverA(mPosicion - 1, false, false);
    else
        mBof = true;
}

int Tabla::numRegistros() {
    comprobarAbierta();
    recargarSiCambio();
    return static_cast<int>(d->filas.size());
}

int Tabla::posicion() {
    // After a store the row's place is known once the rows are read again.
    if (abierta() && d->recargaPendiente) cargar(d->filaGrabada.id, mPosicion);
    return mPosicion;
}

int Tabla::numRegistrosCargados() const noexcept {
    return static_cast<int>(d->filas.size());
}

void Tabla::irA(int posicion) {
    comprobarAbierta();
    grabarSiPendiente();
    recargarSiCambio();
    const int n = static_cast<int>(d->filas.size());
    moverA(n == 0 ? -1 : std::clamp(posicion, 0, n - 1), false, false);
}

// Scans the loaded rows in order and moves to the first row where every field matches. All names
// are checked before any pending edit is stored, so a bad name changes nothing. When no row
// matches, it returns false without moving.
bool Tabla::localizar(const std::vector<std::string>& campos, const std::vector<Valor>& valores,
                      OpcionesLocalizar opciones) {
    comprobarAbierta();
    if (campos.size() != valores.size() || campos.empty())
        throw ErrorDatos("Búsqueda con campos y valores desiguales", mNombre);
    std::vector<int> indices;
    for (const std::string& c : campos) {
        int i = indiceCampo(c);
        if (i < 0) throw ErrorDatos("Campo desconocido: " + c, mNombre);
        indices.push_back(i);
    }
    grabarSiPendiente();
    recargarSiCambio();
    for (std::size_t f = 0; f < d->filas.size(); ++f) {
        const Fila& fila = d->filas[f];
        bool ok = true;
        for (std::size_t k = 0; k < indices.size() && ok; ++k)
            ok =
                coinciden(fila.valores[static_cast<std::size_t>(indices[k])], valores[k], opciones);
        if (ok) {
            moverA(static_cast<int>(f), false, false);
            return true;
        }
    }
    return false;
}

bool Tabla::localizar(std::string_view campo, const Valor& valor, OpcionesLocalizar opciones) {
    return localizar(std::vector<std::string>{std::string(campo)}, std::vector<Valor>{valor},
                     opciones);
}

// Looks for an exact match on the leading index fields, one value per field: with index (Esquema,
// ID), a one-value key matches on Esquema alone.
bool Tabla::buscarClave(const std::vector<Valor>& clave) {
    const std::vector<std::string> campos = camposIndice();
    if (clave.empty() || clave.size() > campos.size())
        throw ErrorDatos("Clave de búsqueda no válida para la tabla " + mNombre, mIndice);
    return localizar(
        std::vector<std::string>(campos.begin(), campos.begin() + static_cast<long>(clave.size())),
        clave);
}

// The rows are in index order, so the first row whose leading key fields compare greater than or
// equal to the key is the nearest one. When there is none, the table lands on the last row with
// Eof set. Values compare as in comparar, so NULL sorts first.
void Tabla::buscarCercano(const std::vector<Valor>& clave) {
    comprobarAbierta();
    const std::vector<std::string> campos = camposIndice();
    if (clave.empty() || clave.size() > campos.size())
        throw ErrorDatos("Clave de búsqueda no válida para la tabla " + mNombre, mIndice);
    std::vector<int> indices;
    for (std::size_t k = 0; k < clave.size(); ++k) indices.push_back(indiceCampo(campos[k]));
    grabarSiPendiente();
    recargarSiCambio();
    const int n = static_cast<int>(d->filas.size());
    for (int f = 0; f < n; ++f) {
        int c = 0;
        for (std::size_t k = 0; k < indices.size() && c == 0; ++k)
            c = comparar(
                d->filas[static_cast<std::size_t>(f)].valores[static_cast<std::size_t>(indices[k])],
                clave[k]);
        if (c >= 0) {
            moverA(f, false, false);
            return;
        }
    }
    moverA(n - 1, false, true);
}

// --- narrowing

void Tabla::ponerRango(const std::vector<Valor>& desde, const std::vector<Valor>& hasta) {
    // Either bound may cover fewer fields than the index, and an empty bound leaves that side
    // open. The table then moves to the first row of the new range.
    const std::size_t n = camposIndice().size();
    if (n == 0 || desde.size() > n || hasta.size() > n)
        throw ErrorDatos("El rango no corresponde al índice de la tabla " + mNombre, mIndice);
    grabarSiPendiente();
    d->rangoDesde = desde;
    d->rangoHasta = hasta;
    d->hayRango = true;
    if (abierta()) {
        cargar(idFila(), 0);
        moverA(0, true, d->filas.empty());
        avisar(Aviso::Recargada);
    }
}

void Tabla::quitarRango() {
    grabarSiPendiente();
    d->hayRango = false;
    d->rangoDesde.clear();
    d->rangoHasta.clear();
    if (abierta()) {
        cargar(idFila(), mPosicion);
        avisar(Aviso::Recargada);
    }
}

// If the new condition fails to load, the previous condition and parameters are restored and
// loaded again before rethrowing, so the table keeps its old rows.
void Tabla::ponerFiltro(std::string condicion, std::vector<Parametro> parametros) {
    grabarSiPendiente();
    const std::string anterior = d->filtroSql;
    auto anteriores = d->filtroParametros;
    d->filtroSql = std::move(condicion);
    d->filtroParametros = std::move(parametros);
    if (abierta()) {
        try {
            cargar(0, 0);
        } catch (...) {
            d->filtroSql = anterior;
            d->filtroParametros = anteriores;
            cargar(0, 0);
            throw;
        }
        moverA(0, true, d->filas.empty());
        avisar(Aviso::Recargada);
    }
}

// Builds "A" = :vornFiltro0 AND "B" = :vornFiltro1 from the pairs and sets it as the SQL filter,
// replacing the one before. Names are checked against the table's columns only, so computed fields
// are refused. Empty lists give an empty condition, which turns the SQL filter off.
void Tabla::ponerFiltroIgual(const std::vector<std::string>& campos,
                             const std::vector<Valor>& valores) {
    if (campos.size() != valores.size())
        throw ErrorDatos("Filtro con campos y valores desiguales", mNombre);
    std::string condicion;
    std::vector<Parametro> parametros;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (info().indiceCampo(campos[i]) < 0)
            throw ErrorDatos("Campo desconocido: " + campos[i], mNombre);
        condicion += (i ? " AND " : "") + citar(campos[i]) + " = :vornFiltro" + std::to_string(i);
        parametros.push_back({"vornFiltro" + std::to_string(i), valores[i]});
    }
    ponerFiltro(condicion, parametros);
}

// The predicate runs on each row cargar reads and works alongside any SQL filter; quitarFiltro
// removes both.
void Tabla::ponerFiltro(std::function<bool(const Tabla&)> predicado) {
    grabarSiPendiente();
    d->predicado = std::move(predicado);
    if (abierta()) {
        cargar(0, 0);
        moverA(0, true, d->filas.empty());
        avisar(Aviso::Recargada);
    }
}

void Tabla::quitarFiltro() {
    grabarSiPendiente();
    d->filtroSql.clear();
    d->filtroParametros.clear();
    d->predicado = nullptr;
    if (abierta()) {
        cargar(idFila(), mPosicion);
        avisar(Aviso::Recargada);
    }
}

// The walk up the master chain refuses cycles: when A is B's master, B cannot become A's master. A
// null maestro just unlinks the table. The old link is removed from both sides before the new one
// is registered.
void Tabla::ponerMaestro(Tabla* maestro, std::vector<std::string> camposMaestro,
                         std::vector<std::string> camposDetalle) {
    if (maestro && (camposMaestro.size() != camposDetalle.size() || camposMaestro.empty()))
        throw ErrorDatos("Enlace maestro-detalle con campos desiguales", mNombre);
    for (Tabla* t = maestro; t; t = t->d->maestro)
        if (t == this) throw ErrorDatos("Una tabla no puede ser su propio maestro", mNombre);
    grabarSiPendiente();
    if (d->maestro) {
        d->maestro->dejarDeEscuchar(d->oyenteMaestro);
        auto& v = d->maestro->d->detalles;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    d->maestro = maestro;
    d->camposMaestro = std::move(camposMaestro);
    d->camposDetalle = std::move(camposDetalle);
    d->oyenteMaestro = -1;
    if (maestro) {
        maestro->d->detalles.push_back(this);
        enlazarMaestro();
    }
    if (abierta()) {
        cargar(0, 0);
        moverA(0, true, d->filas.empty());
        avisar(Aviso::Recargada);
    }
}

void Tabla::enlazarMaestro() {
    // The master's key values are compared with those used at the last load, and the detail
    // reloads only when they differ, so a master notice that leaves the key unchanged does
    // nothing.
    d->oyenteMaestro = d->maestro->escuchar([this](Aviso) {
        if (!abierta() || !d->maestro) return;
        std::vector<Valor> ahora;
        for (const std::string& c : d->camposMaestro)
            ahora.push_back(d->maestro->abierta() ? d->maestro->campo(c) : Valor());
        if (ahora == d->valoresMaestro) return;
        // A pending edit of the detail is stored first, as on any move.
        grabarSiPendiente();
        cargar(0, 0);
        moverA(0, true, d->filas.empty());
        avisar(Aviso::Recargada);
    });
}

// --- observers and grids

int Tabla::escuchar(std::function<void(Aviso)> oyente) {
    // Ids only count up and are never reused, so removing one listener never leaves another's id
    // naming something else.
    const int id = d->siguienteOyente++;
    d->oyentes[id] = std::move(oyente);
    return id;
}

void Tabla::dejarDeEscuchar(int id) noexcept {
    d->oyentes.erase(id);
}

std::weak_ptr<const void> Tabla::testigo() const noexcept {
    return d->vida;
}

void Tabla::desactivarAvisos() noexcept {
    ++d->avisosDesactivados;
}

// Notices nest: each desactivarAvisos needs its own activarAvisos, and only the last one sends a
// single Recargada, after any reload that a store left pending. A call made when the count is
// already zero does nothing.
void Tabla::activarAvisos() {
    if (d->avisosDesactivados == 0 || --d->avisosDesactivados > 0) return;
    if (abierta() && d->recargaPendiente) cargar(d->filaGrabada.id, mPosicion);
    avisar(Aviso::Recargada);
}

void Tabla::avisar(Aviso a) {
    if (d->oyentes.empty() || d->avisosDesactivados > 0) return;
    // Listeners are copied first, so one may add or remove others while being notified; each copy
    // runs only if its id is still registered when its turn comes.
    std::vector<std::pair<int, std::function<void(Aviso)>>> copia(d->oyentes.begin(),
                                                                  d->oyentes.end());
    for (auto& [id, f] : copia)
        if (d->oyentes.count(id)) f(a);
}

// A field or row out of range gives NULL instead of an error. While editing, the current row is
// read from the edit buffer, so a grid shows changes not yet stored.
Valor Tabla::valorEnFila(int posicion, int campo) {
    comprobarAbierta();
    if (campo < 0 || campo >= numCampos() || posicion < 0 ||
        static_cast<std::size_t>(posicion) >= d->filas.size())
        return Valor();
    if (posicion == mPosicion && mEstado == EstadoTabla::Editando)
        return d->buffer[static_cast<std::size_t>(campo)];
    return d->filas[static_cast<std::size_t>(posicion)].valores[static_cast<std::size_t>(campo)];
}

} // namespace plataforma::datos
