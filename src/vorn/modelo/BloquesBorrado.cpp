// Block delete, with every row that names what goes.
#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/BloquesComun.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Movimientos.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

using plataforma::cad::Dibujo;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;
using namespace bloques;

namespace {

// Joins the IDs with commas and no spaces: {4, 17, 9} gives "4,17,9". An empty vector gives an
// empty string, which is why the caller builds the IN list only when ids is not empty.
std::string ListaEnteros(const std::vector<std::int32_t>& ids) {
    std::string s;
    for (std::int32_t id : ids) {
        if (!s.empty()) s += ',';
        s += std::to_string(id);
    }
    return s;
}

} // namespace

// ---- Delete -------------------------------------------------------------------------------

bool BorrarBloque(TEsquema& esquema, const ProgresoBloque& progreso) {
    // Connections are marked as changed before the window check, so this happens even when the
    // call returns false.
    esquema.ConexionesCambiadas();
    if (!esquema.HayBloque) return false;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    Dibujo& d = *esquema.Dibujo;

    // All three snapshots are taken before anything is deleted, so later deletes cannot change
    // what they hold.
    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const std::vector<Entidad> borde = EntidadesBloque(esquema, 2);
    const FilasEnPagina filas = LeerFilasEnPagina(esquema, codigo);

    std::vector<std::int32_t> ids;
    std::vector<std::string> entidades;
    // Every entity inside the window is queued for removal from the drawing, even one with no row.
    // Every row that shares its handle is queued for deletion too.
    for (const Entidad& e : dentro) {
        entidades.push_back(e.handle);
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaEnPagina& f : it->second) ids.push_back(f.id);
    }
    // A cable across the border goes when it is tied to an element that goes; one that only
    // passes through the window, or joins elements that stay, is kept.
    if (!ids.empty()) {
        std::unordered_set<std::int32_t> borrados(ids.begin(), ids.end());
        // The statement is prepared once and reset for each border cable, with both parameters
        // bound again after reiniciar.
        Consulta enlaces(bd, "SELECT \"IDElem\" FROM \"CabElems\" WHERE trim(\"Esquema\") = ? "
                             "AND \"IDCable\" = ?");
        for (const Entidad& e : borde) {
            const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
            if (it == filas.porHandle.end()) continue;
            for (const FilaEnPagina& f : it->second) {
                // Only cable rows (class CC) on the border are candidates. Border elements are
                // always kept.
                if (f.clase != "CC") continue;
                bool atado = false;
                enlaces.reiniciar();
                enlaces.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
                // Every link row is read, and a single link to a deleted ID is enough to tie the
                // cable.
                while (enlaces.siguiente())
                    if (borrados.contains(Entero32(enlaces.valor(0)))) atado = true;
                if (atado) {
                    ids.push_back(f.id);
                    // The cable's drawn entity goes along with its row, so no drawing entity is
                    // left without its row.
                    entidades.push_back(e.handle);
                }
            }
        }
    }

    // Progress counts drawing entities, not rows.
    const int maximo = static_cast<int>(entidades.size());
    Avanzar(progreso, maximo, 0);
    // One Operacion spans both the table deletes and the drawing deletes. Confirmar runs only
    // after both are done and the drawing is purged.
    Operacion operacion(bd, &d);
    if (!ids.empty()) {
        // IDs are integers read from the table: the list is built from numbers only.
        const std::string lista = "(" + ListaEnteros(ids) + ")";
        // Each statement binds only the schematic code, because the IDs sit in the SQL text.
        // CabElems rows go when either end is deleted, Conexiones rows when either side is, and
        // Resultado rows by ID.
        for (const std::string& sql : {
                 "DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND (\"IDElem\" IN " +
                     lista + " OR \"IDCable\" IN " + lista + ")",
                 "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ? AND (\"ID\" IN " + lista +
                     " OR \"IDConectado\" IN " + lista + ")",
                 "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
             }) {
            Consulta q(bd, sql);
            q.param(1, Valor(codigo.Texto())).ejecutar();
        }
    }
    int paso = 0;
    for (const std::string& h : entidades) {
        d.DeleteEntity("E", h);
        Avanzar(progreso, maximo, ++paso);
    }
    // Purge runs after every DeleteEntity call and before the operation is confirmed.
    d.Purge();
    operacion.Confirmar();
    // The window is removed only after the delete is confirmed, and the view is refreshed after
    // that.
    esquema.QuitarSeleccion();
    esquema.Refrescar();
    // Posting position 0 at the end resets the progress bar.
    Avanzar(progreso, maximo, 0);
    return true;
}

} // namespace vorn
