/*
 * Edits a supplier order: its row in Pedidos and its lines in PediDet, a line being keyed by order
 * number, Ref and two channel texts. Abrir starts a new order (free, or tied to a quote whose
 * lines are copied later) or opens a stored one. A new order gets its number only through
 * GrabarNumero, and until then no line can be added or stored. Every line store passes
 * GrabarLinea, which applies the order line check, merges a new line into a stored one with the
 * same key, fits units to pack sizes when RedondearEmbalaje is set, and ends in the shared line
 * rules. Template and quote lines take the same path.
 */
#include "presupuestos/nucleo/EdicionPedido.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Transaccion.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/ReglasEnTabla.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/Trazas.h"

#include <QDate>
#include <chrono>
#include <utility>

namespace presupuestos {

using plataforma::datos::Consulta;
using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

namespace {

constexpr char kNecesarias[] = "Unidades necesarias";
constexpr char kAPedir[] = "Unidades a pedir";

// A count of units: NULL reads as 0.
std::int32_t Unidades(const Tabla& t, const char* campo) {
    return static_cast<std::int32_t>(t.campo(campo).comoEntero());
}

// Both unit columns are always set together, through AsignarSinReglas.
void PonerUnidades(Tabla& t, UnidadesLinea u) {
    AsignarSinReglas(t, kNecesarias, Valor(u.necesarias));
    AsignarSinReglas(t, kAPedir, Valor(u.aPedir));
}

UnidadesLinea Unidades(const Tabla& t) {
    return {Unidades(t, kNecesarias), Unidades(t, kAPedir)};
}

} // namespace

// The catalogue is held by reference and must outlive the editor.
EdicionPedido::EdicionPedido(plataforma::datos::Conexion& conexion, const TConfig& config,
                             const ConsultaCatalogo& catalogo, Interlocutor voz)
    : mConexion(conexion), mConfig(config), mCatalogo(catalogo), mVoz(std::move(voz)),
      mPedidos(conexion, "Pedidos"), mDet(conexion, "PediDet") {
    VincularReglasLineas(mDet, VentanaLineas::Pedido, mCatalogo, mVoz);
    // The finish's name of each line, for the grid and the printout.
    mDet.anadirCampoCalculado("Descripcion");
    // Descripcion is null when Ref is null and "" when the reference is not a catalogue finish.
    mDet.alCalcularCampos = [this](Tabla& t) {
        const auto ref = t.campo("Ref").comoEnteroOpcional();
        t.ponerCampo("Descripcion", ref ? Valor(Denominacion(*ref)) : Valor());
    };
    // Lines are ordered by order number, Ref and then the two channels.
    mDet.ponerIndice("NumeroPedido;Ref;Canal1;Canal2");
}

EdicionPedido::~EdicionPedido() = default;

std::int32_t EdicionPedido::Pack(std::int32_t ref) const {
    const auto a = mCatalogo.Acabado(TextoReferencia(ref));
    // A reference missing from the catalogue passes nullopt, so the pack size is whatever
    // TamanoEmbalaje gives for no packing.
    return TamanoEmbalaje(a ? a->embalaje : std::nullopt);
}

std::string EdicionPedido::Denominacion(std::int32_t ref) const {
    const auto a = mCatalogo.Acabado(TextoReferencia(ref));
    return a ? a->denominacion : std::string();
}

void EdicionPedido::FiltrarLineas() {
    // Until the order has a number its lines are those of no order.
    mDet.ponerFiltroIgual({"NumeroPedido"}, {mNumero ? Valor(*mNumero) : Valor("\x01")});
    // Opened once; later calls only change the filter.
    if (!mDet.abierta()) mDet.abrir();
}

bool EdicionPedido::Abrir(const std::string& numeroPedido, std::int32_t numeroPresupuesto) {
    // The order number "-1" asks for a new order. A quote number of 0 then refuses, a negative one
    // starts a free order dated today, and a positive one ties the order to that quote.
    if (numeroPedido == "-1") {
        if (numeroPresupuesto == 0) return false;
        mNuevo = true;
        mPedidos.abrir();
        mPedidos.anadir();
        if (numeroPresupuesto < 0) {
            RedondearEmbalaje = true;
            const QDate hoy = QDate::currentDate();
            // QDate's year, month and day are turned into a std::chrono date for the Fecha field.
            mPedidos.ponerCampo("Fecha", Valor::fecha(std::chrono::year_month_day{
                                             std::chrono::year(hoy.year()),
                                             std::chrono::month(static_cast<unsigned>(hoy.month())),
                                             std::chrono::day(static_cast<unsigned>(hoy.day()))}));
        } else {
            mPresupuesto = numeroPresupuesto;
            mPedidos.ponerCampo("NumeroPresupuesto", Valor(numeroPresupuesto));
            // Copying is postponed until the order has a number, since lines cannot be stored
            // before that.
            mCopiaPendiente = true;
        }
        FiltrarLineas();
        return true;
    }
    mNuevo = false;
    // Stored orders always round to packs.
    RedondearEmbalaje = true;
    mPedidos.ponerFiltroIgual({"NumeroPedido"}, {Valor(numeroPedido)});
    mPedidos.abrir();
    if (mPedidos.vacia()) {
        mVoz.Avisar(textos::kPedidoNoEncontrado);
        mPedidos.cerrar();
        return false;
    }
    mNumero = numeroPedido;
    // The quote number is kept only when positive; NombreCliente uses it.
    if (numeroPresupuesto > 0) mPresupuesto = numeroPresupuesto;
    FiltrarLineas();
    return true;
}

std::string EdicionPedido::NombreCliente() const {
    if (!mPresupuesto) return {};
    // The customer is found through the quote's CodCli. The result is "" without a quote, or when
    // the query finds no row.
    Consulta q(mConexion, "SELECT c.\"Nombre\" FROM " +
                              mConexion.tabla("Presupuestos").nombreCalificado() + " p JOIN " +
                              mConexion.tabla("Clientes").nombreCalificado() +
                              " c ON c.\"CodCli\" = p.\"CodCli\" WHERE p.\"Numero\" = :n");
    q.param("n", *mPresupuesto);
    return q.siguiente() ? q.valor(0).comoTexto() : std::string();
}

void EdicionPedido::EditarFila() {
    if (mPedidos.estado() == EstadoTabla::Navegando) mPedidos.editar();
}

bool EdicionPedido::GrabarNumero(const std::string& texto) {
    bool ok = true;
    // The number is fixed once stored, so the order and its lines always share it.
    if (mNuevo && !mNumero && !plataforma::EstaEnBlanco(texto)) {
        // Only the first 10 characters are used, so "ABCDEFGHIJKL" becomes "ABCDEFGHIJ".
        const std::string numero = texto.substr(0, 10);
        mPedidos.ponerCampo("NumeroPedido", Valor(numero));
        try {
            // This store inserts the appended row. The filter and the new edit make later changes
            // to date, mode and notes update that row.
            mPedidos.grabar();
            mNumero = numero;
            mPedidos.ponerFiltroIgual({"NumeroPedido"}, {Valor(numero)});
            mPedidos.editar();
            FiltrarLineas();
        } catch (const plataforma::datos::ErrorClaveDuplicada&) {
            plataforma::RegistrarExcepcion(lcPresupuestos, "grabar el número del pedido");
            mVoz.Avisar(textos::kPedidoExistente);
            // The number is cleared and the row stays unstored, so a later call can try another
            // number.
            mPedidos.ponerCampo("NumeroPedido", Valor());
            ok = false;
        }
    }
    // Called every time; CopiarPresupuesto acts only once, and only when a copy is pending and the
    // order has a number.
    CopiarPresupuesto();
    return ok;
}

void EdicionPedido::PonerModoEnvio(int indice) {
    EditarFila();
    // Mode numbers are 1-based: list index 0 stores 1. Before the order has a number the value
    // waits for the insert in GrabarNumero.
    mPedidos.ponerCampo("ModoEnvio", Valor(indice + 1));
    if (mNumero) mPedidos.grabar();
}

bool EdicionPedido::TeclearFecha(const std::string& texto) {
    const std::string t = plataforma::Recortado(texto);
    Valor fecha;
    // Blank text clears the date. An unreadable one is refused before the row is touched.
    if (!t.empty()) {
        const auto d = LeerFecha(t);
        if (!d) {
            mVoz.Avisar(textos::kFechaNoValida);
            return false;
        }
        fecha = Valor::fecha(*d);
    }
    EditarFila();
    mPedidos.ponerCampo("Fecha", fecha);
    if (mNumero) mPedidos.grabar();
    return true;
}

void EdicionPedido::GrabarObservaciones(const std::string& observaciones) {
    // Without an order number the notes are not kept.
    if (!mNumero) return;
    EditarFila();
    mPedidos.ponerCampo("Observaciones", observaciones.empty() ? Valor() : Valor(observaciones));
    mPedidos.grabar();
}

// --- lines

std::optional<std::int64_t> EdicionPedido::FilaConClave(std::int32_t ref, const std::string& canal1,
                                                        const std::string& canal2) const {
    if (!mNumero) return std::nullopt;
    // The channels are compared as text, so GrabarLinea turns null channels into "" before looking
    // a line up.
    Consulta q(mConexion, "SELECT rowid FROM " + mConexion.tabla("PediDet").nombreCalificado() +
                              " WHERE \"NumeroPedido\" = :p AND \"Ref\" = :r AND \"Canal1\" = :c1"
                              " AND \"Canal2\" = :c2");
    q.param("p", *mNumero).param("r", ref).param("c1", canal1).param("c2", canal2);
    if (!q.siguiente()) return std::nullopt;
    return q.valor(0).comoEntero();
}

bool EdicionPedido::HayReferencia(std::int32_t ref) const {
    if (!mNumero) return false;
    // Any channel counts here, unlike FilaConClave.
    Consulta q(mConexion, "SELECT 1 FROM " + mConexion.tabla("PediDet").nombreCalificado() +
                              " WHERE \"NumeroPedido\" = :p AND \"Ref\" = :r");
    q.param("p", *mNumero).param("r", ref);
    return q.siguiente();
}

bool EdicionPedido::IrAFila(std::int64_t id) {
    // A linear scan of the loaded lines from the first; when the row is absent the cursor is left
    // at the end.
    for (mDet.primero(); !mDet.eof(); mDet.siguiente())
        if (mDet.idFila() == id) return true;
    return false;
}

bool EdicionPedido::EditandoLinea() const {
    return mDet.enEdicion();
}

bool EdicionPedido::TieneLineas() {
    return mDet.abierta() && !mDet.vacia();
}

bool EdicionPedido::GrabarLinea() {
    // False with nothing in edit, or while the order has no number.
    if (!mDet.enEdicion() || !mNumero) return false;
    AsignarSinReglas(mDet, "NumeroPedido", Valor(*mNumero));
    for (const char* canal : {"Canal1", "Canal2"})
        if (mDet.campo(canal).esNulo()) AsignarSinReglas(mDet, canal, Valor(std::string()));
    const auto ref = mDet.campo("Ref").comoEnteroOpcional();
    LineaPedido linea{ref, mDet.campo("Canal1").comoTexto(), mDet.campo("Canal2").comoTexto()};
    // A refusal may come without a notice, and then the method only returns false.
    if (const Veredicto v = AntesDeGrabarLineaPedido(linea, mCatalogo); !v.grabar) {
        if (v.aviso) mVoz.Avisar(*v.aviso);
        return false;
    }
    const std::int32_t pack = Pack(*ref);
    // Units needed default to 1, and units to order default to the units needed.
    if (mDet.campo(kNecesarias).esNulo()) AsignarSinReglas(mDet, kNecesarias, Valor(1));
    if (mDet.campo(kAPedir).esNulo()) AsignarSinReglas(mDet, kAPedir, mDet.campo(kNecesarias));
    const UnidadesLinea unidades = Unidades(mDet);

    const bool insertando = mDet.estado() == EstadoTabla::Insertando;
    if (insertando) {
        // A new line with the reference and channels of a stored one adds to it: lines of other
        // channels are other material and stay apart.
        if (const auto fila = FilaConClave(*ref, linea.canal1, linea.canal2)) {
            mDet.cancelar();
            if (!IrAFila(*fila)) return false;
            mDet.editar();
            PonerUnidades(mDet,
                          FusionarUnidades(Unidades(mDet), unidades, pack, RedondearEmbalaje));
            return presupuestos::GrabarLinea(mDet, VentanaLineas::Pedido, mVoz);
        }
    }
    // The first line of this Ref in the order may trigger a pack question proposing a new
    // units-to-order figure, or an information notice. Editing a stored line finds the line
    // itself, so it falls to the silent completion below.
    if (!HayReferencia(*ref)) {
        if (RedondearEmbalaje) {
            const DecisionEmbalaje d =
                ComprobarEmbalaje(pack, unidades.necesarias, unidades.aPedir);
            if (d.tipo == DecisionEmbalaje::Tipo::Pregunta) {
                if (mVoz.Preguntar({d.texto.c_str(), textos::kTituloEmbalaje}))
                    AsignarSinReglas(mDet, kAPedir, Valor(d.propuesta));
            } else if (d.tipo == DecisionEmbalaje::Tipo::Informacion) {
                mVoz.Avisar({d.texto, textos::kTituloEmbalaje, IconoAviso::Informacion});
            }
        }
    } else if (RedondearEmbalaje) {
        PonerUnidades(mDet, CompletarEmbalaje(unidades, pack));
    }
    return presupuestos::GrabarLinea(mDet, VentanaLineas::Pedido, mVoz);
}

void EdicionPedido::AnadirLinea() {
    // No line can be added before the order has a number.
    if (!mNumero) return;
    if (mDet.enEdicion()) mDet.cancelar();
    mDet.anadir();
    AsignarSinReglas(mDet, "NumeroPedido", Valor(*mNumero));
    AsignarSinReglas(mDet, kNecesarias, Valor(1));
}

bool EdicionPedido::EditarLinea() {
    if (!mDet.abierta() || mDet.vacia()) return false;
    if (!mDet.enEdicion()) mDet.editar();
    if (mDet.campo(kNecesarias).esNulo()) AsignarSinReglas(mDet, kNecesarias, Valor(1));
    return true;
}

bool EdicionPedido::AceptarLinea() {
    // With nothing in edit there is nothing to accept, so true is returned.
    if (!mDet.enEdicion()) return true;
    if (mDet.campo("Ref").esNulo()) {
        mVoz.Avisar(textos::kDebeIntroducirReferencia);
        return false;
    }
    return GrabarLinea();
}

void EdicionPedido::CancelarLinea() {
    if (mDet.enEdicion()) mDet.cancelar();
}

bool EdicionPedido::EliminarLinea() {
    if (!mDet.abierta() || mDet.vacia() || mDet.enEdicion()) return false;
    if (!mVoz.Preguntar(textos::kBorrarLineaPedido)) return false;
    mDet.borrar();
    return true;
}

void EdicionPedido::SalirUnidadesNecesarias() {
    if (!mDet.enEdicion()) return;
    const auto ref = mDet.campo("Ref").comoEnteroOpcional();
    const auto n = mDet.campo(kNecesarias).comoEnteroOpcional();
    // The units to order are recomputed only when Ref and units needed are both set and Ref is a
    // catalogue finish.
    if (!ref || !n || !mCatalogo.Acabado(TextoReferencia(*ref))) return;
    AsignarSinReglas(mDet, kAPedir, Valor(AjustarEmbalaje(Pack(*ref), *n)));
}

bool EdicionPedido::AnadirAcabado(const std::string& eleccion) {
    const auto e = DesglosarEleccion(eleccion);
    if (!e || !mNumero) return false;
    // With pack 10, an existing line at 4 needed gets 5 needed and units to order completed to
    // packs. A new line below starts at 1 needed and 10 to order.
    if (const auto fila = FilaConClave(e->ref, e->canal1, e->canal2)) {
        // One more of a line already ordered.
        if (mDet.enEdicion()) mDet.cancelar();
        if (!IrAFila(*fila)) return false;
        mDet.editar();
        UnidadesLinea u = Unidades(mDet);
        ++u.necesarias;
        PonerUnidades(mDet, CompletarEmbalaje(u, Pack(e->ref)));
        return GrabarLinea();
    }
    if (mDet.estado() == EstadoTabla::Editando) mDet.cancelar();
    if (mDet.estado() != EstadoTabla::Insertando) mDet.anadir();
    AsignarSinReglas(mDet, "NumeroPedido", Valor(*mNumero));
    AsignarSinReglas(mDet, "Ref", Valor(e->ref));
    AsignarSinReglas(mDet, "Canal1", Valor(e->canal1));
    AsignarSinReglas(mDet, "Canal2", Valor(e->canal2));
    PonerUnidades(mDet, {1, Pack(e->ref)});
    return GrabarLinea();
}

int EdicionPedido::InsertarCabecera(std::int32_t codigo) {
    // Nothing is inserted without an order number or for a code of 0 or below; the return is the
    // count of lines stored.
    if (!mNumero || codigo <= 0) return 0;
    Tabla plantilla(mConexion, "CabeceraDet");
    // The template is only read, in the order of index "cod"; lines without Ref are skipped.
    plantilla.ponerSoloLectura(true);
    plantilla.ponerIndice("cod");
    plantilla.ponerFiltroIgual({"Codigo"}, {Valor(codigo)});
    plantilla.abrir();
    int grabadas = 0;
    for (plantilla.primero(); !plantilla.eof(); plantilla.siguiente()) {
        if (mDet.enEdicion()) mDet.cancelar();
        const auto ref = plantilla.campo("Ref").comoEnteroOpcional();
        if (!ref) continue;
        const std::int32_t cantidad = Unidades(plantilla, "Cantidad");
        const std::string c1 = plantilla.campo("Canal1").comoTexto();
        const std::string c2 = plantilla.campo("Canal2").comoTexto();
        const std::int32_t pack = Pack(*ref);
        if (const auto fila = FilaConClave(*ref, c1, c2); fila && IrAFila(*fila)) {
            mDet.editar();
            // An existing line adds the template's quantity. For example, 3 stored and 2 in the
            // template give 5 needed, and AjustarEmbalaje(pack, 5) to order.
            const std::int32_t n = Unidades(mDet, kNecesarias) + cantidad;
            PonerUnidades(mDet, {n, AjustarEmbalaje(pack, n)});
        } else {
            mDet.anadir();
            AsignarSinReglas(mDet, "NumeroPedido", Valor(*mNumero));
            AsignarSinReglas(mDet, "Ref", Valor(*ref));
            AsignarSinReglas(mDet, "Canal1", Valor(c1));
            AsignarSinReglas(mDet, "Canal2", Valor(c2));
            PonerUnidades(mDet, {cantidad, AjustarEmbalaje(pack, cantidad)});
        }
        // Template lines are always rounded to packs.
        const bool redondear = RedondearEmbalaje;
        // The flag is forced on for this store and then restored, so a free order's own setting is
        // unchanged after the insert.
        RedondearEmbalaje = true;
        const bool ok = GrabarLinea();
        RedondearEmbalaje = redondear;
        if (ok)
            ++grabadas;
        else if (mDet.enEdicion())
            mDet.cancelar();
    }
    mDet.refrescar();
    return grabadas;
}

int EdicionPedido::CopiarTabla(const char* tabla, bool soloAcabados) {
    Tabla lineas(mConexion, tabla);
    lineas.ponerSoloLectura(true);
    // Only called from CopiarPresupuesto, which has checked mPresupuesto.
    lineas.ponerFiltroIgual({"Numero"}, {Valor(*mPresupuesto)});
    lineas.abrir();
    int grabadas = 0;
    for (lineas.primero(); !lineas.eof(); lineas.siguiente()) {
        std::int32_t ref = 0;
        if (soloAcabados) {
            // Other lines count only when their reference is a finish of the catalogue.
            const auto n = plataforma::LeerEntero(lineas.campo("Ref").comoTexto());
            if (!n || *n < 1 || *n > 9999 ||
                !mCatalogo.Acabado(TextoReferencia(static_cast<std::int32_t>(*n))))
                continue;
            ref = static_cast<std::int32_t>(*n);
        } else {
            const auto r = lineas.campo("Ref").comoEnteroOpcional();
            if (!r) continue;
            ref = *r;
        }
        const std::int32_t cantidad = Unidades(lineas, "Cantidad");
        // Channels are trimmed here, so "A " and "A" fall on the same key.
        const std::string c1 = plataforma::Recortado(lineas.campo("Canal1").comoTexto());
        const std::string c2 = plataforma::Recortado(lineas.campo("Canal2").comoTexto());
        if (mDet.enEdicion()) mDet.cancelar();
        if (const auto fila = FilaConClave(ref, c1, c2); fila && IrAFila(*fila)) {
            mDet.editar();
            const std::int32_t n = Unidades(mDet, kNecesarias) + cantidad;
            const UnidadesLinea antes = Unidades(mDet);
            // Without pack rounding units to order just grow by the quantity: 4 to order plus 3
            // copied gives 7.
            PonerUnidades(mDet, {n, RedondearEmbalaje ? AjustarEmbalaje(Pack(ref), n)
                                                      : antes.aPedir + cantidad});
        } else {
            mDet.anadir();
            AsignarSinReglas(mDet, "NumeroPedido", Valor(*mNumero));
            AsignarSinReglas(mDet, "Ref", Valor(ref));
            AsignarSinReglas(mDet, "Canal1", Valor(c1));
            AsignarSinReglas(mDet, "Canal2", Valor(c2));
            PonerUnidades(mDet, {cantidad, RedondearEmbalaje ? AjustarEmbalaje(Pack(ref), cantidad)
                                                             : cantidad});
        }
        if (GrabarLinea())
            ++grabadas;
        else if (mDet.enEdicion())
            mDet.cancelar(); // a refused quote line is left out; the copy goes on
    }
    return grabadas;
}

int EdicionPedido::CopiarPresupuesto() {
    if (!mCopiaPendiente || !mNumero || !mPresupuesto) return 0;
    // Quote lines come before the other lines, so a finish found in both merges into the line of
    // the first.
    int grabadas = CopiarTabla("PresupDet", false);
    grabadas += CopiarTabla("PresupOtros", true);
    mCopiaPendiente = false;
    // After the copy, the order rounds to packs like any stored order.
    RedondearEmbalaje = true;
    mDet.refrescar();
    mDet.primero();
    return grabadas;
}

// --- closing

bool EdicionPedido::ConsultarCierre(const std::string& observaciones) {
    if (mNumero) {
        // A line just added and left without Ref is dropped so the editor can close.
        if (mDet.estado() == EstadoTabla::Insertando && mDet.campo("Ref").esNulo())
            mDet.cancelar(); // a line just added and left empty
        // A line with data is stored, never dropped unseen; a refused one keeps the editor open.
        if (mDet.enEdicion() && !GrabarLinea()) return false;
        // The notes are stored before the question, so they stay stored even if the user then
        // stays in the editor.
        GrabarObservaciones(observaciones);
        return mVoz.Preguntar(textos::kAbandonarPedido);
    }
    // With no number nothing of the order is stored, and accepting drops the unstored row.
    if (!mVoz.Preguntar(textos::kSalirSinNumeroPedido, IconoAviso::Informacion)) return false;
    if (mPedidos.enEdicion()) mPedidos.cancelar();
    return true;
}

void BorrarPedido(plataforma::datos::Conexion& conexion, const std::string& numeroPedido) {
    // Lines go before the order row, in one transaction confirmed only after both deletes return.
    plataforma::datos::Transaccion t(conexion);
    for (const char* tabla : {"PediDet", "Pedidos"})
        BorrarFilas(conexion, tabla, "NumeroPedido", Valor(numeroPedido));
    t.confirmar();
}

} // namespace presupuestos
