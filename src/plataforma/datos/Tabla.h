#pragma once
// The table component the forms and routines walk: a cursor over one table of the alias, in an
// explicit order (the primary key, else insertion order; or a named index, or a list of columns
// "Numero;Seccion"), optionally narrowed by a key range, a filter condition or a predicate, and
// a master table it follows. It keeps a snapshot of the visible rows; a write through any
// Tabla or Consulta of the same connection is noticed at the next move, and refrescar() reloads
// on demand (writes of other programs). Deleting rows under a cursor never invalidates it.
//
// Editing: editar() / insertar() / anadir() put the cursor in edit or
// insert state with a record buffer; ponerCampo() writes the buffer; grabar() stores it
// (antesDeGrabar may refuse by throwing; nothing is stored then and the state is kept);
// cancelar() drops it. A pending insert is held only in the buffer until grabar(). Moving while
// editing stores the record first.
//
// Field values: NULL stays NULL; a text longer than the column's size is cut to it; a missing
// required field (ErrorCampoRequerido) or a duplicate key (ErrorClaveDuplicada) refuses
// grabar(), and the record stays in its edit or insert state.

#include "plataforma/datos/Valor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::datos {

class Conexion;
struct InfoTabla;

enum class EstadoTabla { Cerrada, Navegando, Editando, Insertando };

struct OpcionesLocalizar {
    bool sinMayusculas = false; // texts compare without regard to case
    bool parcial = false;       // a text matches when it begins with the value sought
};

// A named parameter of a filter condition.
struct Parametro {
    std::string nombre;
    Valor valor;
};

class Tabla {
public:
    // The table is named as the forms name it ("Elementos", "acabados.db"). Nothing is read
    // until abrir().
    Tabla(Conexion& conexion, std::string nombreTabla);
    ~Tabla();
    Tabla(const Tabla&) = delete;
    Tabla& operator=(const Tabla&) = delete;

    Conexion& conexion() const noexcept { return mConexion; }
    const std::string& nombreTabla() const noexcept { return mNombre; }

    // --- opening and order
    // Order: "" the table order (primary key, else insertion order); a secondary index name
    // ("iDescr"); or column names separated by ";" ("Numero;Seccion"). The order's columns
    // are the key of buscarClave() and ponerRango(). Changing it on an open table reloads and
    // keeps the current record.
    void ponerIndice(std::string_view indice);
    const std::string& indice() const noexcept { return mIndice; }
    std::vector<std::string> camposIndice() const;
    void ponerSoloLectura(bool soloLectura); // a read-only table refuses editar/insertar/borrar
    bool soloLectura() const noexcept { return mSoloLectura; }

    void abrir();  // raises ErrorDatos when the table does not exist; goes to the first row
    void cerrar(); // drops a pending edit
    bool abierta() const noexcept { return mEstado != EstadoTabla::Cerrada; }
    EstadoTabla estado() const noexcept { return mEstado; }
    // A row is being edited or inserted: its values are in the edit buffer until grabar().
    bool enEdicion() const noexcept {
        return mEstado == EstadoTabla::Editando || mEstado == EstadoTabla::Insertando;
    }

    // --- columns
    int numCampos() const;
    const std::string& nombreCampo(int i) const;
    int indiceCampo(std::string_view nombre) const; // without regard to case; -1 when missing
    const InfoTabla& info() const;
    // Calculated fields: extra columns, never stored, filled by alCalcularCampos for each row
    // read (they follow the table's columns in numbering).
    void anadirCampoCalculado(std::string nombre);

    // --- navigation
    void primero();
    void ultimo();
    void siguiente(); // at the last row sets eof()
    void anterior();  // at the first row sets bof()
    bool eof() const noexcept { return mEof; }
    bool bof() const noexcept { return mBof; }
    int numRegistros(); // visible rows (filter, range and master applied)
    int posicion();     // 0-based; -1 with no rows
    // The rows as last loaded, without looking for changes first (for grids, which must not
    // reload while they paint).
    int numRegistrosCargados() const noexcept;
    void irA(int posicion); // clamps to the visible rows
    bool vacia() { return numRegistros() == 0; }

    // Finds the first visible row, in the current order, whose fields equal the values;
    // makes it current and returns true, else keeps the current row and returns false.
    bool localizar(const std::vector<std::string>& campos, const std::vector<Valor>& valores,
                   OpcionesLocalizar opciones = {});
    bool localizar(std::string_view campo, const Valor& valor, OpcionesLocalizar opciones = {});
    // Key search on the order's leading columns (FindKey): exact match.
    bool buscarClave(const std::vector<Valor>& clave);
    // Nearest search (FindNearest): the first row whose key is >= the values.
    void buscarCercano(const std::vector<Valor>& clave);

    // --- narrowing
    // A range on the order's leading columns, both ends included (SetRange). Values may cover
    // fewer columns than the order has.
    void ponerRango(const std::vector<Valor>& desde, const std::vector<Valor>& hasta);
    void quitarRango();
    // A filter condition in SQL over the table's columns with named parameters:
    //   t.ponerFiltro("\"Seccion\" = :s AND \"Numero\" = :n", {{"s", 1}, {"n", numero}});
    // Values always go through parameters.
    void ponerFiltro(std::string condicion, std::vector<Parametro> parametros = {});
    // The usual filter: every field equal to its value ("Seccion=1 and Numero=5").
    void ponerFiltroIgual(const std::vector<std::string>& campos,
                          const std::vector<Valor>& valores);
    // A predicate run on each row (OnFilterRecord); it reads the row through the Tabla.
    void ponerFiltro(std::function<bool(const Tabla&)> predicado);
    void quitarFiltro(); // removes condition and predicate
    // Master-detail: the rows shown are those whose camposDetalle equal the master's current
    // camposMaestro; the detail follows each move of the master. nullptr unlinks.
    void ponerMaestro(Tabla* maestro, std::vector<std::string> camposMaestro,
                      std::vector<std::string> camposDetalle);

    // Reloads the rows from the database, keeping the current record when it is still visible.
    void refrescar();

    // --- fields of the current record (the edit buffer while editing or inserting)
    // Reading with no current row gives NULL.
    Valor campo(std::string_view nombre) const;
    Valor campo(int indice) const;
    void ponerCampo(std::string_view nombre, const Valor& valor);
    void ponerCampo(int indice, const Valor& valor);
    std::int64_t idFila() const noexcept; // rowid of the current row; 0 with none or inserting

    // --- editing
    void editar();
    void insertar(); // new record, placed before the current one until stored
    void anadir();   // new record, placed at the end until stored
    void grabar();   // post: store the buffer, then the stored row becomes current
    void cancelar(); // drop the buffer
    void borrar();   // delete the current row; the next row (else the previous) becomes current
    void vaciar();   // delete every row of the table (EmptyTable), whatever the filter
    bool modificada() const noexcept {
        return mModificada;
    } // a field was set since editar/insertar

    // --- events; each handler may throw to refuse (the operation is then not done)
    std::function<void(Tabla&)> antesDeGrabar;
    std::function<void(Tabla&)> despuesDeGrabar;
    std::function<void(Tabla&)> antesDeBorrar;
    std::function<void(Tabla&)> despuesDeBorrar;
    std::function<void(Tabla&)> antesDeInsertar;
    std::function<void(Tabla&)> despuesDeInsertar; // new buffer ready: set default values here
    std::function<void(Tabla&)> antesDeEditar;
    std::function<void(Tabla&)> antesDeCancelar;
    std::function<void(Tabla&)> despuesDeDesplazar; // the current row changed (AfterScroll)
    std::function<void(Tabla&)> alCalcularCampos;   // fill calculated fields of the current row
    // A field is about to be set (OnSetText / OnValidate): may change the value or throw.
    std::function<void(Tabla&, int campo, Valor& valor)> alPonerCampo;

    // --- observers (grids, detail tables): told after every change that a view must show
    enum class Aviso {
        Recargada,      // rows reloaded, filter/range/order changed, opened or closed
        FilaCambiada,   // the values of the row at posicion() changed (edit stored or buffer)
        Desplazada,     // the current row changed
        EstadoCambiado, // edit/insert state entered or left
    };
    int escuchar(std::function<void(Aviso)> oyente);
    void dejarDeEscuchar(int id) noexcept;
    // While disabled (calls nest), observers are told nothing: a walk over a table shown in a
    // grid does not repaint it row by row, and detail tables do not follow. Enabling again
    // tells them everything changed.
    void desactivarAvisos() noexcept;
    void activarAvisos();
    // Expires when the table is destroyed: an observer that may outlive the table (a grid
    // whose widget is freed after the form's members) checks it before touching the table.
    std::weak_ptr<const void> testigo() const noexcept;

    // For grids: the values of a visible row without moving the cursor (calculated fields
    // included); the buffer of a pending insert is not a visible row.
    Valor valorEnFila(int posicion, int campo);
    // Where a pending insert shows in the visible rows (-1 when not inserting).
    int posicionInsercion() const noexcept;

private:
    struct Datos;
    void comprobarAbierta() const;
    void recargarSiCambio();
    void cargar(std::int64_t idDeseado, int posicionDeseada);
    void avisar(Aviso a);
    void grabarSiPendiente();
    void moverA(int posicion, bool bof, bool eof);
    const void* filaActual() const;
    void comprobarEdicion(const char* operacion) const;
    void enlazarMaestro();
    void empezarInsercion(bool alFinal);
    void volverAFila(std::int64_t id);

    Conexion& mConexion;
    std::string mNombre;
    std::string mIndice;
    bool mSoloLectura = false;
    EstadoTabla mEstado = EstadoTabla::Cerrada;
    int mPosicion = -1;
    bool mEof = true;
    bool mBof = true;
    bool mModificada = false;
    std::unique_ptr<Datos> d;
};

} // namespace plataforma::datos
