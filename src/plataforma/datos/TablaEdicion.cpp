/*
 * The editing half of Tabla: reading fields of the current row or edit buffer, converting values
 * written into the buffer by column type, and the edit, insert, store, cancel and delete
 * operations that run SQL through Consulta. editar() reads the row afresh into the buffer;
 * grabar() runs an INSERT or an UPDATE by rowid, then either patches the snapshot row in place or
 * sets recargaPendiente, with filaGrabada serving as the current row until cargar() runs. User
 * handlers may move the cursor, so volverAFila finds the row again by id afterwards. The state
 * shared with Tabla.cpp lives in Datos.
 */
#include "plataforma/datos/Tabla.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/TablaDatos.h"

#include <algorithm>

namespace plataforma::datos {

using detalle::comparar;
using detalle::Fila;

namespace {

// Number of UTF-8 characters kept when a text is cut to n characters: the byte length.
std::size_t bytesDeCaracteres(const std::string& s, int n) {
    // The lead byte decides each sequence's length, and an invalid lead byte counts as one
    // character. Example: "año", n = 2: 'a' takes 1 byte and 0xC3 (top bits 110) takes 2, so 3 is
    // returned.
    std::size_t i = 0;
    int caracteres = 0;
    while (i < s.size() && caracteres < n) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t largo = b < 0x80           ? 1
                            : (b >> 5) == 0x6  ? 2
                            : (b >> 4) == 0xE  ? 3
                            : (b >> 3) == 0x1E ? 4
                                               : 1;
        // Clamping stops a sequence cut off at the end of the string from running past its size.
        i = std::min(s.size(), i + largo);
        ++caracteres;
    }
    return i;
}

} // namespace

// --- fields

const void* Tabla::filaActual() const {
    // Precedence: a row under a predicate or calculated-field event, then the stored row awaiting
    // its reload, then the snapshot row at mPosicion; nullptr when the position is -1 or past the
    // rows.
    if (d->filaEvaluada) return d->filaEvaluada;
    if (d->recargaPendiente) return &d->filaGrabada;
    if (mPosicion >= 0 && static_cast<std::size_t>(mPosicion) < d->filas.size())
        return &d->filas[static_cast<std::size_t>(mPosicion)];
    return nullptr;
}

Valor Tabla::campo(int indice) const {
    if (indice < 0 || indice >= numCampos())
        throw ErrorDatos("Campo fuera de rango en la tabla " + mNombre, std::to_string(indice));
    const auto i = static_cast<std::size_t>(indice);
    // The evaluated row comes before the buffer, so a predicate sees the row it filters even while
    // a record is being edited.
    if (d->filaEvaluada) return d->filaEvaluada->valores[i];
    // During an insert the buffer holds NULL for every field not yet set.
    if (enEdicion()) return d->buffer[i];
    const auto* f = static_cast<const Fila*>(filaActual());
    return f ? f->valores[i] : Valor();
}

Valor Tabla::campo(std::string_view nombre) const {
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorDatos("Campo desconocido: " + std::string(nombre), mNombre);
    return campo(i);
}

void Tabla::ponerCampo(std::string_view nombre, const Valor& valor) {
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorDatos("Campo desconocido: " + std::string(nombre), mNombre);
    ponerCampo(i, valor);
}

void Tabla::ponerCampo(int indice, const Valor& valor) {
    if (indice < 0 || indice >= numCampos())
        throw ErrorDatos("Campo fuera de rango en la tabla " + mNombre, std::to_string(indice));
    const auto i = static_cast<std::size_t>(indice);
    const InfoTabla& inf = info();
    // Inside alCalcularCampos only fields past the table's columns may be written; they go
    // straight into the row, without edit state, alPonerCampo or the modified flag.
    if (d->filaCalculo) {
        if (i < inf.campos.size())
            throw ErrorDatos("Sólo los campos calculados se asignan al calcular", mNombre);
        d->filaCalculo->valores[i] = valor;
        return;
    }
    if (mEstado != EstadoTabla::Editando && mEstado != EstadoTabla::Insertando)
        throw ErrorDatos("La tabla " + mNombre + " no está en modo de edición o inserción",
                         mNombre);
    Valor v = valor;
    // The handler gets the value by reference so it can replace it before conversion; if it
    // throws, the buffer is left as it was.
    if (alPonerCampo) alPonerCampo(*this, indice, v);
    // NULL values and calculated fields are stored as given, without conversion.
    if (i < inf.campos.size() && !v.esNulo()) {
        const InfoCampo& c = inf.campos[i];
        // An empty text written into a numeric, logical or date column becomes NULL; Texto and
        // Memo keep it as empty text.
        const bool textoVacio = v.tipo() == Valor::Tipo::Texto && v.comoTexto().empty();
        switch (c.tipo) {
        case TipoCampo::Texto: {
            std::string t = v.comoTexto();
            // With tamano 3, "canción" keeps 3 bytes and becomes "can"; a size of 0 or less cuts
            // nothing.
            if (c.tamano > 0) t.resize(bytesDeCaracteres(t, c.tamano));
            v = Valor(t);
            break;
        }
        case TipoCampo::Memo:
            v = Valor(v.comoTexto());
            break;
        case TipoCampo::Entero16:
        case TipoCampo::Entero32:
        case TipoCampo::Autoincremento: {
            if (textoVacio) {
                v = Valor();
                break;
            }
            const std::int64_t n = v.comoEntero();
            // Entero16 accepts -32768 to 32767; Entero32 and Autoincremento accept the 32-bit
            // range. Writing 40000 into an Entero16 throws ErrorConversion and leaves the buffer
            // unchanged.
            const std::int64_t limite = c.tipo == TipoCampo::Entero16 ? 32767 : 2147483647;
            if (n > limite || n < -limite - 1)
                throw ErrorConversion("El valor " + v.comoTexto() +
                                          " está fuera del rango del campo " + c.nombre,
                                      mNombre);
            v = Valor(static_cast<long long>(n));
            break;
        }
        case TipoCampo::Real:
            v = textoVacio ? Valor() : Valor(v.comoReal());
            break;
        case TipoCampo::Logico:
            v = textoVacio ? Valor() : Valor(v.comoLogico());
            break;
        case TipoCampo::Fecha:
            // A text that comoFecha cannot read as a date is kept as it was given.
            if (textoVacio)
                v = Valor();
            else if (auto f = v.comoFecha())
                v = Valor::fecha(*f);
            break;
        }
    }
    // Every accepted write marks the record modified and notifies FilaCambiada, even when the
    // value equals the old one.
    d->buffer[i] = v;
    mModificada = true;
    avisar(Aviso::FilaCambiada);
}

std::int64_t Tabla::idFila() const noexcept {
    // A pending insert has no rowid yet; an edit reports idEditado instead of the snapshot row,
    // which may have moved.
    if (mEstado == EstadoTabla::Insertando) return 0;
    if (mEstado == EstadoTabla::Editando) return d->idEditado;
    const auto* f = static_cast<const Fila*>(filaActual());
    return f ? f->id : 0;
}

// --- editing

void Tabla::comprobarEdicion(const char* operacion) const {
    comprobarAbierta();
    if (mSoloLectura)
        throw ErrorDatos("No se puede " + std::string(operacion) + ": la tabla " + mNombre +
                             " es de sólo lectura",
                         mNombre);
}

void Tabla::grabarSiPendiente() {
    // Any refusal thrown by grabar() propagates and stops the caller's operation.
    if (enEdicion()) grabar();
}

void Tabla::editar() {
    comprobarEdicion("modificar");
    // Calling editar() while already editing or inserting does nothing and keeps the buffer.
    if (enEdicion()) return;
    recargarSiCambio();
    const auto* f = static_cast<const Fila*>(filaActual());
    if (!f)
        throw ErrorDatos("No hay ningún registro que modificar en la tabla " + mNombre, mNombre);
    // The handler may reload or move the cursor, which can invalidate f, so the row is found again
    // by id and the pointer fetched anew.
    if (antesDeEditar) {
        const std::int64_t id = f->id;
        antesDeEditar(*this);
        volverAFila(id);
        f = static_cast<const Fila*>(filaActual());
    }
    // The record is read afresh: another cursor or program may have changed it.
    const InfoTabla& inf = info();
    std::string sql = "SELECT rowid";
    for (const InfoCampo& c : inf.campos) sql += ", " + citar(c.nombre);
    sql += " FROM " + inf.nombreCalificado() + " WHERE rowid = :id";
    // Column 0 of the result is the rowid, so table column i is read at index i + 1.
    Consulta q(mConexion, sql);
    q.param("id", f->id);
    if (!q.siguiente()) throw ErrorDatos("El registro ha sido borrado por otro usuario", mNombre);
    // The buffer starts as a copy of the snapshot row, so calculated fields keep their values;
    // only the table columns are then overwritten with the fresh read.
    d->buffer = f->valores;
    for (std::size_t i = 0; i < inf.campos.size(); ++i)
        d->buffer[i] = q.valor(static_cast<int>(i + 1));
    d->idEditado = f->id;
    mEstado = EstadoTabla::Editando;
    mModificada = false;
    avisar(Aviso::EstadoCambiado);
}

// A user handler may reload or move the cursor, which frees or moves the rows: the row is found
// again by its id and made current, or the operation is refused when it is gone.
void Tabla::volverAFila(std::int64_t id) {
    // Desplazada is notified only when the position actually changes; despuesDeDesplazar is not
    // run here.
    comprobarAbierta();
    recargarSiCambio();
    for (std::size_t i = 0; i < d->filas.size(); ++i)
        if (d->filas[i].id == id) {
            const bool movida = mPosicion != static_cast<int>(i);
            mPosicion = static_cast<int>(i);
            mEof = mBof = false;
            if (movida) avisar(Aviso::Desplazada);
            return;
        }
    throw ErrorDatos("El registro ha sido borrado por otro usuario", mNombre);
}

void Tabla::insertar() {
    empezarInsercion(false);
}

void Tabla::anadir() {
    empezarInsercion(true);
}

void Tabla::empezarInsercion(bool alFinal) {
    comprobarEdicion("insertar");
    grabarSiPendiente();
    // The handler runs after any pending edit is stored and before the buffer is built, so
    // throwing leaves the state unchanged.
    if (antesDeInsertar) antesDeInsertar(*this);
    // One NULL per field, calculated fields included.
    d->buffer.assign(static_cast<std::size_t>(numCampos()), Valor());
    d->posAntesDeInsertar = mPosicion;
    // anadir places the new row after the last visible row; insertar places it at the current row,
    // or at 0 when there are no rows (mPosicion -1).
    d->posInsercion = alFinal ? static_cast<int>(d->filas.size()) : std::max(mPosicion, 0);
    d->idEditado = 0;
    // A detail table copies the master's current link values into its own link fields, so the new
    // row matches the master link.
    if (d->maestro && d->maestro->abierta())
        for (std::size_t i = 0; i < d->camposDetalle.size(); ++i)
            d->buffer[static_cast<std::size_t>(indiceCampo(d->camposDetalle[i]))] =
                d->maestro->campo(d->camposMaestro[i]);
    mEstado = EstadoTabla::Insertando;
    mModificada = false;
    mEof = mBof = false;
    avisar(Aviso::EstadoCambiado);
    if (despuesDeInsertar) despuesDeInsertar(*this);
    mModificada = false; // defaults set by the event are not the user's changes
}

int Tabla::posicionInsercion() const noexcept {
    return mEstado == EstadoTabla::Insertando ? d->posInsercion : -1;
}

void Tabla::grabar() {
    // Calling grabar() with no edit or insert pending does nothing.
    if (mEstado != EstadoTabla::Editando && mEstado != EstadoTabla::Insertando) return;
    // A refusal thrown here leaves the state and buffer intact.
    if (antesDeGrabar) antesDeGrabar(*this);
    const InfoTabla& inf = info();
    for (std::size_t i = 0; i < inf.campos.size(); ++i) {
        const InfoCampo& c = inf.campos[i];
        // Autoincremento columns are exempt because the database fills them.
        if (c.requerido && d->buffer[i].esNulo() && c.tipo != TipoCampo::Autoincremento)
            throw ErrorCampoRequerido("Se requiere un valor para el campo " + c.nombre, mNombre);
    }
    std::int64_t id = 0;
    if (mEstado == EstadoTabla::Insertando) {
        std::string columnas, valores;
        std::vector<std::size_t> usados;
        for (std::size_t i = 0; i < inf.campos.size(); ++i) {
            // A NULL Autoincremento column is left out so SQLite assigns the rowid; when every
            // column is left out, DEFAULT VALUES is used. Parameter names follow the field index,
            // so skipping field 1 gives :v0, :v2.
            if (inf.campos[i].tipo == TipoCampo::Autoincremento && d->buffer[i].esNulo()) continue;
            columnas += (usados.empty() ? "" : ", ") + citar(inf.campos[i].nombre);
            valores += (usados.empty() ? ":v" : ", :v") + std::to_string(i);
            usados.push_back(i);
        }
        std::string sql = "INSERT INTO " + inf.nombreCalificado() +
                          (usados.empty() ? std::string(" DEFAULT VALUES")
                                          : " (" + columnas + ") VALUES (" + valores + ")");
        Consulta q(mConexion, sql);
        for (std::size_t i : usados) q.param("v" + std::to_string(i), d->buffer[i]);
        q.ejecutar();
        id = mConexion.ultimoIdInsertado();
    } else {
        std::string sql = "UPDATE " + inf.nombreCalificado() + " SET ";
        for (std::size_t i = 0; i < inf.campos.size(); ++i)
            sql += (i ? ", " : "") + citar(inf.campos[i].nombre) + " = :v" + std::to_string(i);
        // Every table column is written, not only the ones that changed.
        sql += " WHERE rowid = :vornId";
        Consulta q(mConexion, sql);
        for (std::size_t i = 0; i < inf.campos.size(); ++i)
            q.param("v" + std::to_string(i), d->buffer[i]);
        q.param("vornId", d->idEditado);
        // Zero affected rows means the row is gone, and the edit state is kept.
        if (q.ejecutar() == 0)
            throw ErrorDatos("El registro ha sido borrado por otro usuario", mNombre);
        id = d->idEditado;
        // An edit of an INTEGER PRIMARY KEY column changes the rowid itself.
        if (inf.autoincremento)
            for (std::size_t i = 0; i < inf.campos.size(); ++i)
                if (inf.campos[i].tipo == TipoCampo::Autoincremento && !d->buffer[i].esNulo())
                    id = d->buffer[i].comoEntero();
    }
    // An edit that keeps the row's place in the order and is not narrowed by a condition is
    // patched into the snapshot; any other store reloads it.
    const bool alDia = d->versionVista + 1 == mConexion.versionTabla(inf.nombre) &&
                       d->epocaVista == mConexion.epoca();
    // alDia holds only when the table's version is exactly one past the snapshot's and the
    // connection epoch is unchanged. Together with no narrowing, no calculated fields and the
    // current snapshot row still carrying this id, the snapshot can be patched instead of
    // reloaded.
    if (mEstado == EstadoTabla::Editando && alDia && !d->recargaPendiente && d->filtroSql.empty() &&
        !d->predicado && !d->hayRango && !d->maestro && d->calculados.empty() && mPosicion >= 0 &&
        static_cast<std::size_t>(mPosicion) < d->filas.size() &&
        d->filas[static_cast<std::size_t>(mPosicion)].id == id) {
        Fila& f = d->filas[static_cast<std::size_t>(mPosicion)];
        bool mismoOrden = true;
        // The order columns plus the primary key decide the row's place; if any of them changed,
        // the row may move, so the reload path below is taken.
        std::vector<std::string> orden = camposIndice();
        orden.insert(orden.end(), inf.clavePrimaria.begin(), inf.clavePrimaria.end());
        for (const std::string& c : orden) {
            const auto k = static_cast<std::size_t>(inf.indiceCampo(c));
            mismoOrden = mismoOrden && comparar(f.valores[k], d->buffer[k]) == 0;
        }
        if (mismoOrden) {
            // Adopting the new version keeps the next move from reloading for this same write.
            f.valores = d->buffer;
            d->buffer.clear();
            d->versionVista = mConexion.versionTabla(inf.nombre);
            mEstado = EstadoTabla::Navegando;
            mModificada = false;
            mEof = mBof = false;
            avisar(Aviso::EstadoCambiado);
            avisar(Aviso::FilaCambiada);
            if (despuesDeGrabar) despuesDeGrabar(*this);
            return;
        }
    }
    // The stored row becomes current; the snapshot is reloaded when next needed (at once
    // when a grid or a detail table watches), so a run of appends stays linear.
    d->filaGrabada.id = id;
    // filaActual() prefers filaGrabada while recargaPendiente is set. Autoincrement columns are
    // set to the rowid because the buffer may still hold NULL there.
    d->filaGrabada.valores = d->buffer;
    if (inf.autoincremento)
        for (std::size_t i = 0; i < inf.campos.size(); ++i)
            if (inf.campos[i].tipo == TipoCampo::Autoincremento)
                d->filaGrabada.valores[i] = Valor(static_cast<long long>(id));
    d->recargaPendiente = true;
    d->buffer.clear();
    mEstado = EstadoTabla::Navegando;
    mModificada = false;
    mEof = mBof = false;
    // The reload runs at once only for enabled observers or calculated fields; otherwise it waits
    // for the next move, so a run of appends does not reload each time. cargar() is asked to place
    // the stored id.
    if ((!d->oyentes.empty() && d->avisosDesactivados == 0) || !d->calculados.empty()) {
        cargar(id, mPosicion);
        avisar(Aviso::EstadoCambiado);
        avisar(Aviso::Recargada);
        avisar(Aviso::Desplazada);
    }
    if (despuesDeGrabar) despuesDeGrabar(*this);
}

void Tabla::cancelar() {
    if (mEstado != EstadoTabla::Editando && mEstado != EstadoTabla::Insertando) return;
    if (antesDeCancelar) antesDeCancelar(*this);
    // Only an insert restores the position held before it began, with bof/eof set when there are
    // no rows; a cancelled edit keeps the position. If antesDeCancelar throws, the buffer is kept.
    const bool insertando = mEstado == EstadoTabla::Insertando;
    mEstado = EstadoTabla::Navegando;
    d->buffer.clear();
    mModificada = false;
    if (insertando) {
        mPosicion = d->posAntesDeInsertar;
        if (d->filas.empty()) mEof = mBof = true;
    }
    avisar(Aviso::EstadoCambiado);
}

void Tabla::borrar() {
    comprobarEdicion("borrar");
    // Deleting during a pending insert only drops its buffer; a pending edit is dropped unsaved
    // before the stored row is deleted.
    if (mEstado == EstadoTabla::Insertando) {
        cancelar();
        return;
    }
    if (mEstado == EstadoTabla::Editando) cancelar();
    recargarSiCambio();
    const auto* f = static_cast<const Fila*>(filaActual());
    if (!f) throw ErrorDatos("No hay ningún registro que borrar en la tabla " + mNombre, mNombre);
    if (antesDeBorrar) {
        const std::int64_t id = f->id;
        antesDeBorrar(*this);
        volverAFila(id);
        f = static_cast<const Fila*>(filaActual());
    }
    const InfoTabla& inf = info();
    const bool alDia =
        d->versionVista == mConexion.versionTabla(inf.nombre) && d->epocaVista == mConexion.epoca();
    Consulta q(mConexion, "DELETE FROM " + inf.nombreCalificado() + " WHERE rowid = :id");
    q.param("id", f->id);
    q.ejecutar();
    const int n = static_cast<int>(d->filas.size());
    // If the snapshot matched the database before the delete, the row is erased locally and the
    // post-delete version adopted; otherwise the rows are reloaded near the old position, with no
    // preferred id.
    if (alDia) {
        d->filas.erase(d->filas.begin() + mPosicion);
        d->versionVista = mConexion.versionTabla(inf.nombre);
    } else {
        cargar(0, mPosicion);
    }
    const int quedan = static_cast<int>(d->filas.size());
    // eraUltima is measured against the row count before the delete. With 3 rows, deleting
    // position 2 leaves position 1 with eof set; deleting position 0 keeps position 0, now the
    // former second row, with eof clear.
    const bool eraUltima = mPosicion >= n - 1;
    if (quedan == 0) {
        mPosicion = -1;
        mEof = mBof = true;
    } else {
        mPosicion = std::min(mPosicion, quedan - 1);
        mBof = false;
        mEof = eraUltima;
    }
    // Observers get Recargada rather than Desplazada, while despuesDeDesplazar is run directly.
    avisar(Aviso::Recargada);
    if (despuesDeBorrar) despuesDeBorrar(*this);
    if (despuesDeDesplazar) despuesDeDesplazar(*this);
}

void Tabla::vaciar() {
    comprobarEdicion("vaciar");
    // Any pending edit or insert is dropped; every row is deleted whatever the filter, and the
    // rows are reloaded at position 0.
    if (mEstado != EstadoTabla::Navegando) cancelar();
    mConexion.ejecutar("DELETE FROM " + info().nombreCalificado());
    cargar(0, 0);
    avisar(Aviso::Recargada);
}

} // namespace plataforma::datos
