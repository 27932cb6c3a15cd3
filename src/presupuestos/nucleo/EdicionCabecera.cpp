/*
 * Edits a headend template: its header row in Cabeceras and its lines in CabeceraDet, shown one
 * section at a time. Nueva or Abrir must come first, since the line filter, new lines and the
 * pending header all use mCodigo. A new template's header is appended but held unstored. The line
 * table's store hook then writes it once, on the first inserted line, after which the editor edits
 * the stored row. Every line store goes through presupuestos::GrabarLinea with the window's
 * interlocutor. Grabar writes the typed name over the header, and Descartar deletes the template's
 * rows by code.
 */
#include "presupuestos/nucleo/EdicionCabecera.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/ErroresDatos.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/MantenimientoCabeceras.h"
#include "presupuestos/nucleo/ReglasEnTabla.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <optional>
#include <utility>

namespace presupuestos {

using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

// Each time the table calculates its fields, a non-null Ref is turned into the catalogue's
// reference text and looked up. Descripcion gets the finish's name, or null when Ref is null or
// the catalogue has no such finish. The lambda keeps only a reference to the catalogue.
void ConDescripcion(Tabla& lineas, const ConsultaCatalogo& catalogo) {
    lineas.anadirCampoCalculado("Descripcion");
    lineas.alCalcularCampos = [&catalogo](Tabla& t) {
        const Valor ref = t.campo("Ref");
        std::optional<FichaAcabado> a;
        if (!ref.esNulo())
            a = catalogo.Acabado(TextoReferencia(static_cast<int>(ref.comoEntero())));
        t.ponerCampo("Descripcion", a ? Valor(a->denominacion) : Valor());
    };
}

// mCatalogo is built from the same connection before the two tables, as the members are declared
// in that order.
EdicionCabecera::EdicionCabecera(plataforma::datos::Conexion& conexion,
                                 std::function<std::string()> nombre, Interlocutor voz)
    : mConexion(conexion), mNombre(std::move(nombre)), mVoz(std::move(voz)), mCatalogo(conexion),
      mCab(conexion, "Cabeceras"), mDet(conexion, "CabeceraDet") {
    // The template line rules are installed first, so their antesDeGrabar can be wrapped below
    // rather than overwritten.
    VincularReglasLineas(mDet, VentanaLineas::Cabecera, mCatalogo, mVoz);
    // Once the line rules have accepted the first line of a new template, its header is stored
    // before the line, on every path that stores a line (navigator, Enter, "?", grid, tab, close).
    mDet.antesDeGrabar = [this, reglas = std::move(mDet.antesDeGrabar)](Tabla& lineas) {
        // The rules run before anything else, so the header is written only after they return for
        // this line.
        reglas(lineas);
        // Only an insert calls it; editing a stored line never does, and GrabarCabeceraPendiente
        // itself does nothing for an opened template or once the header is stored.
        if (lineas.estado() == EstadoTabla::Insertando) GrabarCabeceraPendiente();
    };
    ConDescripcion(mDet, mCatalogo);
    // Lines are shown in the order of the index cod_secc.
    mDet.ponerIndice("cod_secc");
}

// Blanks at both ends are cut, so a name of blanks only reads as "" and AnadirLinea refuses it.
std::string EdicionCabecera::NombreTecleado() const {
    return plataforma::Recortado(mNombre());
}

void EdicionCabecera::Nueva() {
    mNueva = true;
    // The code is taken before the header row is appended, and the row only holds it; nothing is
    // stored here.
    mCodigo = CodigoCabeceraLibre(mConexion);
    mCab.abrir();
    mCab.anadir();
    mCab.ponerCampo("Codigo", Valor(mCodigo));
}

bool EdicionCabecera::Abrir(int codigo) {
    mNueva = false;
    mCodigo = codigo;
    // The header is looked up by code alone; with no match the editor stays with mCodigo set to
    // codigo and nothing in edit.
    mCab.ponerFiltroIgual({"Codigo"}, {Valor(codigo)});
    mCab.abrir();
    if (mCab.vacia()) {
        mVoz.Avisar(textos::kCabeceraNoEncontrada);
        return false;
    }
    mCab.editar();
    return true;
}

std::string EdicionCabecera::NombreGuardado() const {
    return mCab.campo("Descripcion").comoTexto();
}

void EdicionCabecera::GrabarCabeceraPendiente() {
    // Once per new template: mCabeceraGrabada stays true for the rest of the editor's life.
    if (!mNueva || mCabeceraGrabada) return;
    GrabarCabeceraNueva(mConexion, mCodigo, NombreTecleado());
    mCabeceraGrabada = true;
    // From now on the editor edits the stored header: closing writes the name over it.
    mCab.cancelar();
    mCab.ponerFiltroIgual({"Codigo"}, {Valor(mCodigo)});
    mCab.refrescar();
    mCab.editar();
}

void EdicionCabecera::MostrarSeccion(int seccion) {
    if (mDet.enEdicion()) {
        // A line being typed is kept when it can be, else dropped, before the tab changes.
        if (mDet.campo("Ref").esNulo() ||
            !presupuestos::GrabarLinea(mDet, VentanaLineas::Cabecera, mVoz))
            mDet.cancelar();
    }
    mDet.ponerFiltroIgual({"Codigo", "Seccion"}, {Valor(mCodigo), Valor(seccion)});
    // The table is opened once; later calls only change the filter to the new section.
    if (!mDet.abierta()) mDet.abrir();
}

bool EdicionCabecera::AnadirLinea(int seccion) {
    // The name is checked first because a new template's header is stored under it as soon as its
    // first line is.
    if (NombreTecleado().empty()) {
        mVoz.Avisar(textos::kNombreCabecera);
        return false;
    }
    // A line in edit is dropped, not stored, before the new one is added.
    if (mDet.enEdicion()) mDet.cancelar();
    mDet.anadir();
    AsignarSinReglas(mDet, "Codigo", Valor(mCodigo));
    AsignarSinReglas(mDet, "Cantidad", Valor(1));
    AsignarSinReglas(mDet, "Seccion", Valor(seccion));
    return true;
}

bool EdicionCabecera::BorrarLinea(bool preguntar) {
    // Nothing is deleted while a line is in edit or the section has no lines. In that case no
    // question is asked.
    if (mDet.enEdicion() || mDet.vacia()) return false;
    if (preguntar && !mVoz.Preguntar(textos::kBorrarReferenciaCabecera)) return false;
    mDet.borrar();
    return true;
}

void EdicionCabecera::EditarLinea() {
    if (!mDet.vacia() && !mDet.enEdicion()) mDet.editar();
}

bool EdicionCabecera::GrabarLinea() {
    return mDet.enEdicion() && presupuestos::GrabarLinea(mDet, VentanaLineas::Cabecera, mVoz);
}

bool EdicionCabecera::MoverLinea(MovimientoLinea movimiento) {
    // A refused line keeps the cursor where it was; with no line in edit the cursor just moves.
    if (mDet.enEdicion() && !GrabarLinea()) return false;
    MoverCursor(mDet, movimiento);
    return true;
}

void EdicionCabecera::CancelarLinea() {
    if (mDet.enEdicion()) mDet.cancelar();
}

void EdicionCabecera::RefrescarLineas() {
    if (!mDet.enEdicion()) mDet.refrescar();
}

bool EdicionCabecera::GrabarLineaTeclado() {
    // A line only browsed is an error rather than a false return, so Enter on a browsed grid row
    // reaches the caller as ErrorDatos.
    if (!mDet.enEdicion())
        throw plataforma::ErrorDatos("La tabla CabeceraDet no está en modo de edición o inserción",
                                     "CabeceraDet");
    return presupuestos::GrabarLinea(mDet, VentanaLineas::Cabecera, mVoz);
}

bool EdicionCabecera::AnadirEleccion(const std::string& eleccion, int seccion) {
    const auto e = DesglosarEleccion(eleccion);
    // DesglosarEleccion gives nothing for a choice that is not a finish, such as "0", and then no
    // line is touched.
    if (!e) return false;
    // A stored line in edit is dropped with its changes. A line already being inserted is reused,
    // so its fields are overwritten instead of a second line being appended.
    if (mDet.estado() == EstadoTabla::Editando) mDet.cancelar();
    if (mDet.estado() != EstadoTabla::Insertando) mDet.anadir();
    AsignarSinReglas(mDet, "Codigo", Valor(mCodigo));
    AsignarSinReglas(mDet, "Seccion", Valor(seccion));
    AsignarSinReglas(mDet, "Ref", Valor(e->ref));
    AsignarSinReglas(mDet, "Cantidad", Valor(1));
    AsignarSinReglas(mDet, "Canal1", Valor(e->canal1));
    AsignarSinReglas(mDet, "Canal2", Valor(e->canal2));
    // This is always an insert, so for a new template the pending header is stored here too.
    return presupuestos::GrabarLinea(mDet, VentanaLineas::Cabecera, mVoz);
}

void EdicionCabecera::DescartarInsercion() {
    if (mDet.estado() == EstadoTabla::Insertando) mDet.cancelar();
}

bool EdicionCabecera::Grabar() {
    if (mCab.enEdicion()) {
        // For a new template with no lines yet, mCab is still the appended row, so this store
        // inserts the header for the first time.
        mCab.ponerCampo("Descripcion", Valor(NombreTecleado()));
        try {
            mCab.grabar();
        } catch (const plataforma::datos::ErrorClaveDuplicada&) {
            mVoz.Avisar(textos::kCabeceraExistente);
            return false;
        }
    }
    // A line still being edited is stored (or dropped when refused).
    if (mDet.enEdicion() && !presupuestos::GrabarLinea(mDet, VentanaLineas::Cabecera, mVoz))
        mDet.cancelar();
    return true;
}

void EdicionCabecera::Descartar() {
    if (mDet.enEdicion()) mDet.cancelar();
    // A cancelled template leaves nothing: its lines go and its header is never stored, so a
    // name already in use cannot keep the editor from closing.
    BorrarCabecera(mConexion, mCodigo);
    if (mCab.enEdicion()) mCab.cancelar();
}

} // namespace presupuestos
