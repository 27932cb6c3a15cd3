/*
 * Holds the quote editor's work on its tables, without widgets: the header row in "Presupuestos",
 * catalogue lines in "PresupDet" shown one section at a time, labour lines in "ManoObra", other
 * lines in "PresupOtros", and "Clientes" read only. The constructor wraps each table's hooks so
 * stored lines get the quote's number (and section) and their rules, and computes the shown
 * fields. A quote is started with Nuevo or Abrir; a new one opens its line tables only after
 * GrabarNumero stores the header. Each stored or deleted line reruns CalcularTotales for its
 * section, which sums the lines by query and redraws the summary grid mCeldas. Two free functions
 * find a quote's order and delete a quote with its lines.
 */
#include "presupuestos/nucleo/EdicionPresupuesto.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Transaccion.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/ReglasEnTabla.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"
#include "presupuestos/nucleo/Trazas.h"

#include <chrono>
#include <limits>
#include <utility>

namespace presupuestos {

using plataforma::EstaEnBlanco;
using plataforma::Recortado;
using plataforma::datos::Consulta;
using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

namespace {

// Whether a labour line has both its hours and its price per hour.
bool ConHorasYPrecio(const Tabla& t) {
    // Both hooks that derive Total test this first, so a line with only one of the two keeps
    // whatever Total it already has.
    return !t.campo("Horas").esNulo() && !t.campo("PtasHora").esNulo();
}

// The total of a labour line with both; nullopt when it does not fit.
std::optional<std::int32_t> TotalDeLinea(const Tabla& t) {
    // The price per hour is narrowed to 32 bits here; whether the product fits is left to
    // TotalManoObra, whose nullopt the callers turn into a message.
    return TotalManoObra(t.campo("Horas").comoReal(),
                         static_cast<std::int32_t>(t.campo("PtasHora").comoEntero()));
}

// A text typed into a labour line's hours or price per hour: blanks empty the field; anything
// but a number, a price below 0 or beyond 32 bits included, is refused after its message.
void TeclearManoObra(Tabla& t, int campo, Valor& valor, const Interlocutor& voz) {
    // Only typed texts are checked; values set as numbers or nulls, such as the Valor() the save
    // hook writes to clear a field, pass unchanged.
    if (valor.tipo() != Valor::Tipo::Texto) return;
    const std::string texto = Recortado(valor.comoTexto());
    // Fields other than Horas and PtasHora are let through as given.
    if (campo == t.indiceCampo("Horas")) {
        if (texto.empty()) {
            valor = Valor();
            return;
        }
        const auto horas = plataforma::LeerReal(texto);
        if (!horas) {
            voz.Avisar(textos::kHorasNoValidas);
            // Abortado is thrown after the message, so the assignment that called this hook goes
            // no further.
            throw plataforma::Abortado();
        }
        valor = Valor(*horas);
    } else if (campo == t.indiceCampo("PtasHora")) {
        if (texto.empty()) {
            valor = Valor();
            return;
        }
        const auto n = plataforma::LeerEntero(texto);
        // The sign is checked before the range, so "-5" gets kPtasHoraNegativo, while "abc" and
        // "3000000000" both get kPtasHoraGrande, since an unreadable text shares the too-large
        // message.
        if (n && *n < 0) {
            voz.Avisar(textos::kPtasHoraNegativo);
            throw plataforma::Abortado();
        }
        if (!n || *n > std::numeric_limits<std::int32_t>::max()) {
            voz.Avisar(textos::kPtasHoraGrande);
            throw plataforma::Abortado();
        }
        valor = Valor(static_cast<long long>(*n));
    }
}

// "P" right-aligned as the summary pads it: blanks up to 22 characters, none beyond.
std::string Relleno(const std::string& texto) {
    // Example: a 5-character text gets 17 blanks and a 22-character one none; CalcularTotales then
    // adds two more spaces before the figure.
    return std::string(texto.size() >= 22 ? 0 : 22 - texto.size(), ' ');
}

} // namespace

// The hooks are all set in the body before any table is opened, and the customer table only serves
// lookups from AbrirDetalles and PonerCliente.
EdicionPresupuesto::EdicionPresupuesto(plataforma::datos::Conexion& conexion, const TConfig& config,
                                       const ConsultaCatalogo& catalogo, Interlocutor voz)
    : mConexion(conexion), mConfig(config), mCatalogo(catalogo), mVoz(std::move(voz)),
      mPresup(conexion, "Presupuestos"), mDet(conexion, "PresupDet"),
      mManoObra(conexion, "ManoObra"), mOtros(conexion, "PresupOtros"),
      mClientes(conexion, "Clientes") {
    PrepararLineas();
    PrepararOtros();
    PrepararManoObra();
    mClientes.ponerSoloLectura(true);
    PrepararResumen();
}

// Catalogue lines: the rules of quote lines, owned by the quote and the section shown; each line
// shows its finish's name and price and its subtotal.
void EdicionPresupuesto::PrepararLineas() {
    // The rules bound here are captured by value and wrapped, so the key fields are set first and
    // the rules then see them.
    VincularReglasLineas(mDet, VentanaLineas::Presupuesto, mCatalogo, mVoz);
    auto reglasDet = mDet.antesDeGrabar;
    mDet.antesDeGrabar = [this, reglasDet](Tabla& t) {
        if (mNumero) AsignarSinReglas(t, "Numero", Valor(*mNumero));
        // Only sections 1 to 3 are written; any other value of mSeccion leaves the line's Seccion
        // as it is.
        if (mSeccion >= 1 && mSeccion <= 3) AsignarSinReglas(t, "Seccion", Valor(mSeccion));
        reglasDet(t);
    };
    for (const char* campo : {"Descripcion", "Tarifa", "Subtotal"})
        mDet.anadirCampoCalculado(campo);
    // Each row's name, price and subtotal come from the cached finish of its reference; a null or
    // unknown reference gives an empty name, price 0 and a subtotal on that price.
    mDet.alCalcularCampos = [this](Tabla& t) {
        const Valor ref = t.campo("Ref");
        // A static empty optional, so the reference bound below has something lasting to point to
        // when there is no reference.
        static const std::optional<DatosAcabado> ninguno;
        const auto& acabado =
            ref.esNulo() ? ninguno : AcabadoDeLinea(static_cast<std::int32_t>(ref.comoEntero()));
        const Pesetas tarifa = acabado ? acabado->tarifa : 0;
        t.ponerCampo("Descripcion", Valor(acabado ? acabado->denominacion : std::string()));
        t.ponerCampo("Tarifa", Valor(static_cast<long long>(tarifa)));
        t.ponerCampo("Subtotal",
                     Valor(static_cast<long long>(SubtotalLinea(
                         tarifa, static_cast<std::int32_t>(t.campo("Cantidad").comoEntero()),
                         t.campo("DtoVenta").comoRealOpcional()))));
    };
}

// Other lines: the rules of other lines, owned by the quote, and each line's subtotal.
void EdicionPresupuesto::PrepararOtros() {
    // Other lines get the same wrapping as catalogue lines, without a section.
    VincularReglasLineas(mOtros, VentanaLineas::Otros, mCatalogo, mVoz);
    auto reglasOtros = mOtros.antesDeGrabar;
    mOtros.antesDeGrabar = [this, reglasOtros](Tabla& t) {
        if (mNumero) AsignarSinReglas(t, "Numero", Valor(*mNumero));
        reglasOtros(t);
    };
    mOtros.anadirCampoCalculado("Subtotal");
    // Other lines use the price stored on the row itself, filled when the reference is left, not a
    // fresh catalogue price as catalogue lines do.
    mOtros.alCalcularCampos = [](Tabla& t) {
        t.ponerCampo("Subtotal", Valor(static_cast<long long>(SubtotalLinea(
                                     t.campo("Tarifa").comoEntero(),
                                     static_cast<std::int32_t>(t.campo("Cantidad").comoEntero()),
                                     t.campo("DtoVenta").comoRealOpcional()))));
    };
}

// Labour lines: hours and price typed, the total of both, the line counter.
void EdicionPresupuesto::PrepararManoObra() {
    // Every field assignment on a labour line passes through the typing checks.
    mManoObra.alPonerCampo = [this](Tabla& t, int campo, Valor& valor) {
        TeclearManoObra(t, campo, valor, mVoz);
    };
    // Only in add mode is the line numbered; mUltimaLinea advances with it, so with a last line of
    // 3 the new one gets 4 and the next add 5.
    mManoObra.despuesDeInsertar = [this](Tabla& t) {
        if (mNumero) t.ponerCampo("Numero", Valor(*mNumero));
        if (mModoMO == textos::kAnadirMO) {
            t.ponerCampo("Linea", Valor(mUltimaLinea + 1));
            ++mUltimaLinea;
        }
    };
    // When the product does not fit, the hook clears both inputs and returns without throwing, so
    // the line is still stored with them empty.
    mManoObra.antesDeGrabar = [this](Tabla& t) {
        if (!ConHorasYPrecio(t)) return;
        const auto total = TotalDeLinea(t);
        if (!total) {
            mVoz.Avisar(textos::kHorasPtasInvalidos);
            t.ponerCampo("Horas", Valor());
            t.ponerCampo("PtasHora", Valor());
            return;
        }
        // Total is written only when it differs from the derived one.
        if (t.campo("Total") != Valor(*total)) t.ponerCampo("Total", Valor(*total));
    };
}

// The summary grid's labels, the tax's with its rate in force.
void EdicionPresupuesto::PrepararResumen() {
    // Every cell is emptied, then column 0 gets the row labels; row 9's label is replaced for tipo
    // 0 (IVA) and 1 (IGIC), any other tipo keeps the label set above.
    mCeldas = {};
    for (std::size_t i = 0; i < textos::kFilasResumen.size(); ++i)
        mCeldas[i][0] = textos::kFilasResumen[i];
    mCeldas[0][1] = textos::kColumnaPesetas;
    mCeldas[0][2] = textos::kColumnaEuros;
    mCeldas[7][0] = textos::kDtoGlobalCero;
    if (mConfig.tipo == 0)
        mCeldas[9][0] = "  I.V.A.  ( " + TextoTasa(mConfig.iva) + "% )";
    else if (mConfig.tipo == 1)
        mCeldas[9][0] = "  I.G.I.C.  ( " + TextoTasa(mConfig.igic) + "%) ";
}

EdicionPresupuesto::~EdicionPresupuesto() = default;

// --- opening

void EdicionPresupuesto::Nuevo() {
    // No number yet: the details stay closed until GrabarNumero stores one.
    mNuevo = true;
    mNumero.reset();
    // Nothing of the other quotes is shown: the header row alone.
    mPresup.ponerFiltro("0 = 1");
    mPresup.abrir();
    mPresup.anadir();
}

// The header is filtered to that one number before the key lookup; when it is missing the table is
// closed again and false is returned after the message.
bool EdicionPresupuesto::Abrir(std::int32_t numero) {
    mNuevo = false;
    mPresup.ponerFiltroIgual({"Numero"}, {Valor(numero)});
    mPresup.abrir();
    if (!mPresup.buscarClave({Valor(numero)})) {
        mPresup.cerrar();
        mVoz.Avisar(textos::kPresupuestoNoEncontrado);
        return false;
    }
    mNumero = numero;
    // Totals are not computed here; CalcularSiPendiente does it on demand.
    mTotalesPendientes = true;
    const auto dto = mPresup.campo("DtoGlobal").comoRealOpcional();
    // A null discount leaves the text empty, so row 7 keeps kDtoGlobalCero and MostrarResumen
    // applies no discount.
    mTextoDtoGlobal = dto ? TextoPorcentaje(*dto) : std::string();
    if (!mTextoDtoGlobal.empty()) mCeldas[7][0] = "   Dto. Global  ( " + mTextoDtoGlobal + "% )";
    AbrirDetalles();
    // The header is left in edit, so typed fields need no separate edit call until a save returns
    // it to browsing.
    mPresup.editar();
    return true;
}

void EdicionPresupuesto::AbrirDetalles() {
    const Valor n(*mNumero);
    // Lines are filtered by number only here; FiltrarLineas narrows them to one section later.
    mDet.ponerIndice("Numero;Seccion");
    mDet.ponerFiltroIgual({"Numero"}, {n});
    mDet.abrir();
    mManoObra.ponerFiltroIgual({"Numero"}, {n});
    mManoObra.abrir();
    mOtros.ponerFiltroIgual({"Numero"}, {n});
    mOtros.abrir();
    mClientes.abrir();
    mClientes.localizar("CodCli", mPresup.campo("CodCli"));
}

bool EdicionPresupuesto::TienePedido() {
    // Without a stored number the answer is false with no query.
    return mNumero && PedidoDePresupuesto(mConexion, *mNumero).has_value();
}

std::optional<std::string> PedidoDePresupuesto(plataforma::datos::Conexion& conexion,
                                               std::int32_t numero) {
    // Ordered by order number, so with several orders for one quote the lowest number as text is
    // the one returned.
    Consulta q(conexion, "SELECT \"NumeroPedido\" FROM " +
                             conexion.tabla("Pedidos").nombreCalificado() +
                             " WHERE \"NumeroPresupuesto\" = :n ORDER BY \"NumeroPedido\"");
    q.param("n", numero);
    if (!q.siguiente()) return std::nullopt;
    return q.valor(0).comoTexto();
}

void BorrarPresupuesto(plataforma::datos::Conexion& conexion, std::int32_t numero,
                       bool borrarPedido) {
    // All the deletes below run in one transaction, confirmed only after the last table.
    plataforma::datos::Transaccion t(conexion);
    if (borrarPedido) {
        // Only the first order found is deleted; any others, and all of them when borrarPedido is
        // false, keep their rows and are unlinked by the update below.
        if (const auto pedido = PedidoDePresupuesto(conexion, numero))
            BorrarPedido(conexion, *pedido);
    }
    // An order kept loses its link to the deleted quote.
    Consulta enlace(conexion, "UPDATE " + conexion.tabla("Pedidos").nombreCalificado() +
                                  " SET \"NumeroPresupuesto\" = NULL WHERE "
                                  "\"NumeroPresupuesto\" = :n");
    enlace.param("n", numero).ejecutar();
    // Lines go before the header row itself.
    for (const char* tabla : {"PresupDet", "ManoObra", "PresupOtros", "Presupuestos"})
        BorrarFilas(conexion, tabla, "Numero", Valor(numero));
    t.confirmar();
}

// --- header

void EdicionPresupuesto::EditarCabecera() {
    // Only a browsing header is put in edit; one inserting or already in edit is left as is.
    if (mPresup.estado() == EstadoTabla::Navegando) mPresup.editar();
}

bool EdicionPresupuesto::TeclearNumero(const std::string& texto) {
    // Once stored the number cannot change, and any typing is accepted without effect.
    if (mNumero) return true; // fixed once stored
    if (EstaEnBlanco(texto)) {
        mPresup.ponerCampo("Numero", Valor());
        return true;
    }
    const auto n = plataforma::LeerEntero(texto);
    // The number must fit 16 bits: "40000" or "abc" give kNumeroMuyGrande and leave the field
    // untouched, while "0" or "-3" give kNumeroNoValido and empty it.
    if (!n || *n < std::numeric_limits<std::int16_t>::min() ||
        *n > std::numeric_limits<std::int16_t>::max()) {
        mVoz.Avisar(textos::kNumeroMuyGrande);
        return false;
    }
    if (*n <= 0) {
        mVoz.Avisar(textos::kNumeroNoValido);
        mPresup.ponerCampo("Numero", Valor());
        return false;
    }
    mPresup.ponerCampo("Numero", Valor(*n));
    return true;
}

bool EdicionPresupuesto::GrabarNumero() {
    if (mNumero) return true;
    const Valor numero = mPresup.campo("Numero");
    // No number typed: nothing is stored and there is no message.
    if (numero.esNulo()) return false;
    try {
        mPresup.grabar();
    } catch (const plataforma::datos::ErrorClaveDuplicada&) {
        plataforma::RegistrarExcepcion(lcPresupuestos, "grabar el número del presupuesto");
        mVoz.Avisar(textos::kNumeroExistente);
        return false;
    }
    // mNumero is set before AbrirDetalles, which reads it; the header is then refiltered to this
    // number, found again and put back in edit.
    mNumero = static_cast<std::int32_t>(numero.comoEntero());
    mPresup.ponerFiltroIgual({"Numero"}, {numero});
    mPresup.buscarClave({numero});
    mPresup.editar();
    AbrirDetalles();
    return true;
}

bool EdicionPresupuesto::TeclearFecha(const std::string& texto) {
    const std::string t = Recortado(texto);
    if (t.empty()) {
        EditarCabecera();
        // A blank date empties the field.
        mPresup.ponerCampo("Fecha", Valor());
        return true;
    }
    const auto fecha = LeerFecha(t);
    if (!fecha) {
        mVoz.Avisar(textos::kFechaNoValida);
        return false;
    }
    EditarCabecera();
    mPresup.ponerCampo("Fecha", Valor::fecha(*fecha));
    return true;
}

void EdicionPresupuesto::PonerEstado(int indice) {
    EditarCabecera();
    // The list index is 0-based and Estado is stored from 1: index 0 stores 1.
    mPresup.ponerCampo("Estado", Valor(indice + 1));
}

void EdicionPresupuesto::PonerCliente(std::int32_t codCli) {
    EditarCabecera();
    mPresup.ponerCampo("CodCli", Valor(codCli));
    if (!mClientes.abierta()) mClientes.abrir();
    // The customer table is refreshed before the lookup, so the code just set is searched in
    // current rows.
    mClientes.refrescar();
    mClientes.localizar("CodCli", Valor(codCli));
}

std::string EdicionPresupuesto::TextoPorcentaje(double valor) {
    return TextoTasa(valor);
}

bool EdicionPresupuesto::TeclearDtoGlobal(const std::string& texto) {
    const std::string t = Recortado(texto);
    // A blank discount stores 0.0 but empties the text, so the summary is computed with no
    // discount at all.
    if (t.empty()) {
        EditarCabecera();
        mPresup.ponerCampo("DtoGlobal", Valor(0.0));
        mTextoDtoGlobal.clear();
        CalcularTodo();
        mCeldas[7][0] = textos::kDtoGlobalCero;
        return true;
    }
    const auto valor = plataforma::LeerReal(t);
    if (!valor) {
        mVoz.Avisar(textos::kDescuentoGlobalNoValido);
        return false;
    }
    // Above 100 has its own message; a negative value shares the not-valid one.
    if (*valor > 100) {
        mVoz.Avisar(textos::kDescuentoGlobalMayor100);
        return false;
    }
    if (*valor < 0) {
        // A negative discount would raise the total.
        mVoz.Avisar(textos::kDescuentoGlobalNoValido);
        return false;
    }
    EditarCabecera();
    mPresup.ponerCampo("DtoGlobal", Valor(*valor));
    // The trimmed typed text is kept, not a formatted one; MostrarResumen reads it again, so for
    // "15" row 7 shows "   Dto. Global  ( 15% )".
    mTextoDtoGlobal = t;
    CalcularTodo();
    mCeldas[7][0] = "   Dto. Global  ( " + t + "% )";
    return true;
}

void EdicionPresupuesto::GrabarCabecera(const std::string& logotipo, const std::string& textoCab,
                                        const std::string& textoObs, const std::string& textoPie) {
    // Without a number nothing is stored; after the save the row is put back in edit.
    if (!mNumero) return;
    EditarCabecera();
    mPresup.ponerCampo("Logotipo", Valor(logotipo));
    mPresup.ponerCampo("TextoCab", Valor(textoCab));
    mPresup.ponerCampo("TextoObs", Valor(textoObs));
    mPresup.ponerCampo("TextoPie", Valor(textoPie));
    mPresup.grabar();
    mPresup.editar();
}

void EdicionPresupuesto::Descartar() {
    if (mPresup.enEdicion()) mPresup.cancelar();
}

bool EdicionPresupuesto::ConsultarCierre(const std::string& logotipo, const std::string& textoCab,
                                         const std::string& textoObs, const std::string& textoPie) {
    if (!mNumero) {
        // Answering yes to kGuardarSinNumero keeps the editor open; no cancels the new header and
        // lets it close.
        if (mVoz.Preguntar(textos::kGuardarSinNumero)) return false;
        Descartar();
        return true;
    }
    // Catalogue and other lines in edit are cancelled, not stored; labour lines are not touched
    // here.
    if (mDet.enEdicion()) mDet.cancelar();
    if (mOtros.enEdicion()) mOtros.cancelar();
    // An empty logo is replaced by the configured one; the header is stored before the final
    // question, so it stays stored whatever the answer.
    GrabarCabecera(logotipo.empty() ? mConfig.logotipo : logotipo, textoCab, textoObs, textoPie);
    return mVoz.Preguntar(textos::kSalirEdicion);
}

// --- catalogue lines

void EdicionPresupuesto::FiltrarLineas(int seccion) {
    if (!mNumero) return;
    // Unlike AbrirDetalles, the filter takes both the number and the section.
    mDet.ponerIndice("Numero;Seccion");
    mDet.ponerFiltroIgual({"Numero", "Seccion"}, {Valor(*mNumero), Valor(seccion)});
}

void EdicionPresupuesto::MostrarSeccion(int seccion) {
    mSeccion = seccion;
    // A line in edit is dropped when the section changes.
    if (mDet.enEdicion()) mDet.cancelar();
    FiltrarLineas(seccion);
}

void EdicionPresupuesto::SalirReferencia() {
    if (!mDet.enEdicion()) return;
    const Valor ref = mDet.campo("Ref");
    if (ref.esNulo()) return;
    // Leaving the reference sets the line's discount to the catalogue's for it, bypassing the line
    // rules.
    AsignarSinReglas(mDet, "DtoVenta",
                     Valor(DescuentoVenta(static_cast<std::int32_t>(ref.comoEntero()), mCatalogo)));
}

bool EdicionPresupuesto::MoverLinea(MovimientoLinea movimiento) {
    // The line in edit is stored first; when it is refused the cursor does not move.
    if (!GrabarLinea()) return false;
    MoverCursor(mDet, movimiento);
    return true;
}

bool EdicionPresupuesto::InsertarLinea() {
    if (!GrabarLinea()) return false;
    mDet.insertar();
    return true;
}

bool EdicionPresupuesto::EditarLinea() {
    if (mDet.vacia()) return false;
    mDet.editar();
    return true;
}

void EdicionPresupuesto::CancelarLinea() {
    if (mDet.enEdicion()) mDet.cancelar();
}

void EdicionPresupuesto::RefrescarLineas() {
    if (!mDet.enEdicion()) mDet.refrescar();
}

bool EdicionPresupuesto::GrabarLinea() {
    // With no line in edit there is nothing to store, which counts as success.
    if (!mDet.enEdicion()) return true;
    if (!presupuestos::GrabarLinea(mDet, VentanaLineas::Presupuesto, mVoz)) return false;
    // Only the shown section's total is recomputed.
    CalcularTotales(mSeccion);
    return true;
}

bool EdicionPresupuesto::BorrarLinea() {
    // No deletion while a line is in edit or when there are none.
    if (mDet.enEdicion() || mDet.vacia()) return false;
    if (!mVoz.Preguntar(textos::kBorrarReferencia)) return false;
    mDet.borrar();
    CalcularTotales(mSeccion);
    return true;
}

bool EdicionPresupuesto::AnadirAcabado(const std::string& eleccion) {
    const auto e = DesglosarEleccion(eleccion);
    // An unreadable choice or a quote without number stores nothing.
    if (!e || !mNumero) return false;
    // An insertion already open is reused rather than a second row appended.
    if (mDet.estado() != EstadoTabla::Insertando) mDet.anadir();
    AsignarSinReglas(mDet, "Ref", Valor(e->ref));
    AsignarSinReglas(mDet, "Cantidad", Valor(1));
    // Channels are written only when the choice has them.
    if (!e->canal1.empty()) AsignarSinReglas(mDet, "Canal1", Valor(e->canal1));
    if (!e->canal2.empty()) AsignarSinReglas(mDet, "Canal2", Valor(e->canal2));
    return GrabarLinea();
}

int EdicionPresupuesto::InsertarCabecera(std::int32_t codigo) {
    if (!mNumero || codigo <= 0) return 0;
    // Template rows are read through a read-only table filtered to the code.
    Tabla plantilla(mConexion, "CabeceraDet");
    plantilla.ponerSoloLectura(true);
    plantilla.ponerFiltroIgual({"Codigo"}, {Valor(codigo)});
    plantilla.abrir();
    int insertadas = 0;
    for (plantilla.primero(); !plantilla.eof(); plantilla.siguiente()) {
        // Any line in edit is cancelled before each template row is appended.
        if (mDet.enEdicion()) mDet.cancelar();
        mDet.anadir();
        for (const char* campo : {"Ref", "Canal1", "Canal2", "Cantidad"})
            AsignarSinReglas(mDet, campo, plantilla.campo(campo));
        if (!presupuestos::GrabarLinea(mDet, VentanaLineas::Presupuesto, mVoz)) {
            // A refused line ends the insertion; the lines before it stay in the quote.
            mDet.cancelar();
            break;
        }
        ++insertadas;
    }
    // The view is refiltered to the shown section and refreshed once, then its total recomputed;
    // stored lines take the shown section from the save hook.
    FiltrarLineas(mSeccion);
    mDet.refrescar();
    CalcularTotales(mSeccion);
    return insertadas;
}

// --- labour lines

bool EdicionPresupuesto::EntrarManoObra() {
    // False with the labour table closed or empty.
    if (!mManoObra.abierta() || mManoObra.vacia()) return false;
    mManoObra.ultimo();
    // mUltimaLinea takes the Linea of the last row, which later adds count from; the cursor then
    // returns to the first row.
    mUltimaLinea = static_cast<std::int32_t>(mManoObra.campo("Linea").comoEntero());
    mManoObra.primero();
    return true;
}

bool EdicionPresupuesto::EditandoManoObra() const {
    return mManoObra.enEdicion();
}

void EdicionPresupuesto::AnadirManoObra() {
    mModoMO = textos::kAnadirMO;
    mManoObra.anadir();
}

void EdicionPresupuesto::EditarManoObra() {
    if (mManoObra.vacia()) return;
    mModoMO = textos::kEditarMO;
    mManoObra.editar();
    if (mNumero) mManoObra.ponerCampo("Numero", Valor(*mNumero));
}

bool EdicionPresupuesto::AceptarManoObra() {
    const bool insertando = mManoObra.estado() == EstadoTabla::Insertando;
    const bool editando = mManoObra.estado() == EstadoTabla::Editando;
    // A line counts as filled when it has a description or a non-zero total.
    const bool conDatos = !EstaEnBlanco(mManoObra.campo("Descripcion").comoTexto()) ||
                          mManoObra.campo("Total").comoEntero() != 0;
    // Stored only with data, while the table is inserting or editing, and in add mode only while
    // inserting; anything else is cancelled below.
    const bool guardar =
        conDatos && (mModoMO != textos::kAnadirMO || insertando) && (insertando || editando);
    bool ok = true;
    if (guardar) {
        if (mNumero) mManoObra.ponerCampo("Numero", Valor(*mNumero));
        // A new line goes after every line; an edited one keeps its number.
        if (insertando) mManoObra.ponerCampo("Linea", Valor(mUltimaLinea + 1));
        try {
            mManoObra.grabar();
        } catch (const plataforma::ErrorDatos&) {
            plataforma::RegistrarExcepcion(lcPresupuestos, "grabar una línea de mano de obra");
            mVoz.Avisar(textos::kNumeracionLineas);
            ok = false;
        }
        if (ok) {
            // A stored line with no description, hours or price, such as one with only a Total, is
            // deleted at once.
            const bool vacia = EstaEnBlanco(mManoObra.campo("Descripcion").comoTexto()) &&
                               mManoObra.campo("Horas").esNulo() &&
                               mManoObra.campo("PtasHora").esNulo();
            if (vacia) mManoObra.borrar(); // an empty line is not kept
            // Section 4 covers both labour and other lines.
            CalcularTotales(4);
        }
    } else if (mManoObra.enEdicion()) {
        mManoObra.cancelar();
    }
    mModoMO.clear();
    return ok;
}

void EdicionPresupuesto::CancelarManoObra() {
    if (mManoObra.enEdicion()) mManoObra.cancelar();
    mModoMO.clear();
}

bool EdicionPresupuesto::BorrarManoObra() {
    if (mManoObra.vacia()) return false;
    if (!mVoz.Preguntar(textos::kBorrarManoObra)) return false;
    if (mManoObra.enEdicion()) mManoObra.cancelar();
    mManoObra.borrar();
    // The mode is cleared after the deletion, as in Aceptar and Cancelar.
    mModoMO.clear();
    CalcularTotales(4);
    return true;
}

void EdicionPresupuesto::EntrarTotalManoObra() {
    // Shown when the Total field is entered; on overflow only the message is given and Total is
    // left as it was.
    if (!mManoObra.enEdicion() || !ConHorasYPrecio(mManoObra)) return;
    const auto total = TotalDeLinea(mManoObra);
    if (!total) {
        mVoz.Avisar(textos::kTotalDesbordado);
        return;
    }
    mManoObra.ponerCampo("Total", Valor(*total));
}

// --- other lines

bool EdicionPresupuesto::EntrarOtros() {
    return mOtros.abierta() && !mOtros.vacia();
}

bool EdicionPresupuesto::EditandoOtros() const {
    return mOtros.enEdicion();
}

void EdicionPresupuesto::AnadirOtros() {
    // An empty table is appended to; otherwise the new line is inserted at the cursor.
    if (mOtros.vacia())
        mOtros.anadir();
    else
        mOtros.insertar();
}

void EdicionPresupuesto::EditarOtros() {
    if (!mOtros.vacia()) mOtros.editar();
}

void EdicionPresupuesto::SalirReferenciaOtros() {
    if (!mOtros.enEdicion()) return;
    // A missing quantity defaults to 1.
    if (mOtros.campo("Cantidad").esNulo()) AsignarSinReglas(mOtros, "Cantidad", Valor(1));
    const std::string ref = Recortado(mOtros.campo("Ref").comoTexto());
    const auto numero = plataforma::LeerEntero(ref);
    // A reference readable as a 32-bit number is filled from the catalogue; any other text, such
    // as "abc", gets discount 0 and keeps its typed description and price.
    if (numero && *numero >= std::numeric_limits<std::int32_t>::min() &&
        *numero <= std::numeric_limits<std::int32_t>::max()) {
        const auto r = static_cast<std::int32_t>(*numero);
        // A reference not in the catalogue gives an empty description and the price PrecioCatalogo
        // gives for no finish.
        AsignarSinReglas(mOtros, "Descr", Valor(DenominacionAcabado(r)));
        AsignarSinReglas(mOtros, "Tarifa", Valor(static_cast<long long>(TarifaAcabado(r))));
        AsignarSinReglas(mOtros, "DtoVenta", Valor(DescuentoVenta(r, mCatalogo)));
    } else {
        AsignarSinReglas(mOtros, "DtoVenta", Valor(0.0));
    }
}

bool EdicionPresupuesto::AceptarOtros() {
    if (mOtros.enEdicion()) {
        if (!presupuestos::GrabarLinea(mOtros, VentanaLineas::Otros, mVoz)) return false;
        CalcularTotales(4);
    }
    return true;
}

void EdicionPresupuesto::CancelarOtros() {
    if (mOtros.enEdicion()) mOtros.cancelar();
}

bool EdicionPresupuesto::BorrarOtros() {
    if (mOtros.enEdicion() || mOtros.vacia()) return false;
    if (!mVoz.Preguntar(textos::kBorrarOtros)) return false;
    mOtros.borrar();
    mOtros.refrescar();
    CalcularTotales(4);
    return true;
}

bool EdicionPresupuesto::AnadirAcabadoOtros(const std::string& eleccion) {
    const auto e = DesglosarEleccion(eleccion);
    if (!e || !mNumero) return false;
    if (mOtros.estado() != EstadoTabla::Insertando) mOtros.anadir();
    // Other lines keep their reference as text.
    AsignarSinReglas(mOtros, "Ref", Valor(TextoReferencia(e->ref)));
    AsignarSinReglas(mOtros, "Cantidad", Valor(1));
    AsignarSinReglas(mOtros, "Descr", Valor(DenominacionAcabado(e->ref)));
    AsignarSinReglas(mOtros, "Tarifa", Valor(static_cast<long long>(TarifaAcabado(e->ref))));
    AsignarSinReglas(mOtros, "DtoVenta", Valor(DescuentoVenta(e->ref, mCatalogo)));
    if (!e->canal1.empty()) AsignarSinReglas(mOtros, "Canal1", Valor(e->canal1));
    if (!e->canal2.empty()) AsignarSinReglas(mOtros, "Canal2", Valor(e->canal2));
    // Stored through AceptarOtros, so the line rules run and totals are recomputed.
    return AceptarOtros();
}

// --- money

const std::optional<EdicionPresupuesto::DatosAcabado>&
EdicionPresupuesto::AcabadoDeLinea(std::int32_t ref) {
    // The cache is emptied when the finishes table's version or the connection's epoch changes;
    // references not found are cached too, as nullopt.
    const std::uint64_t version = mConexion.versionTabla("Acabados");
    if (version != mVersionAcabados || mConexion.epoca() != mEpocaAcabados) {
        mAcabados.clear();
        mVersionAcabados = version;
        mEpocaAcabados = mConexion.epoca();
    }
    auto it = mAcabados.find(ref);
    if (it == mAcabados.end()) {
        std::optional<DatosAcabado> datos;
        if (const auto a = mCatalogo.Acabado(TextoReferencia(ref)))
            datos = DatosAcabado{a->denominacion, PrecioCatalogo(a)};
        it = mAcabados.emplace(ref, std::move(datos)).first;
    }
    return it->second;
}

std::string EdicionPresupuesto::DenominacionAcabado(std::int32_t ref) const {
    // These two look the catalogue up each time, without the cache.
    const auto a = mCatalogo.Acabado(TextoReferencia(ref));
    return a ? a->denominacion : std::string();
}

Pesetas EdicionPresupuesto::TarifaAcabado(std::int32_t ref) const {
    return PrecioCatalogo(mCatalogo.Acabado(TextoReferencia(ref)));
}

Pesetas EdicionPresupuesto::SumaSeccion(int seccion) {
    // One pass over the section's lines with their catalogue prices.
    Consulta q(mConexion,
               "SELECT d.\"Cantidad\", d.\"DtoVenta\", a.\"Tarifa\" FROM " +
                   mConexion.tabla("PresupDet").nombreCalificado() + " d LEFT JOIN " +
                   mConexion.tabla("Acabados").nombreCalificado() +
                   " a ON a.\"Ref\" = CAST(d.\"Ref\" AS TEXT) WHERE d.\"Numero\" = :n AND "
                   "d.\"Seccion\" = :s");
    // Callers reach this only with a number stored.
    q.param("n", *mNumero).param("s", seccion);
    Pesetas suma = 0;
    while (q.siguiente()) {
        // The catalogue price is rounded to whole pesetas before the line's quantity and discount
        // are applied.
        suma += SubtotalLinea(RedondearPesetas(q.valor(2).comoReal()),
                              static_cast<std::int32_t>(q.valor(0).comoEntero()),
                              q.valor(1).comoRealOpcional());
    }
    return suma;
}

void EdicionPresupuesto::MostrarCifra(int fila, Pesetas pesetas) {
    // The euro cell is replaced only when a value comes back; otherwise it keeps its previous
    // content.
    auto& celdas = mCeldas[static_cast<std::size_t>(fila)];
    celdas[1] = CeldaPesetas(pesetas);
    if (auto euros = CeldaEuros(static_cast<long double>(pesetas), mConfig.euro))
        celdas[2] = *euros;
}

void EdicionPresupuesto::CalcularTotales(int seccion) {
    // Sections 1 to 3 sum catalogue lines; 4 sums labour and other lines; any other value only
    // redraws the summary.
    if (mNumero && seccion >= 1 && seccion <= 3) {
        const Pesetas suma = SumaSeccion(seccion);
        (seccion == 1   ? mSumas.captacion
         : seccion == 2 ? mSumas.cabecera
                        : mSumas.distribucion) = suma;
        const std::string p = FormatoPesetas(suma);
        // Example: a 5-character figure gets 17 blanks plus two spaces, 24 characters in all.
        mSubtotales[static_cast<std::size_t>(seccion - 1)] = Relleno(p) + "  " + p;
        MostrarCifra(seccion, suma);
    } else if (mNumero && seccion == 4) {
        // Labour is summed from the stored Total column, not recomputed from hours and price.
        Consulta mo(mConexion, "SELECT \"Total\" FROM " +
                                   mConexion.tabla("ManoObra").nombreCalificado() +
                                   " WHERE \"Numero\" = :n");
        mo.param("n", *mNumero);
        Pesetas manoObra = 0;
        while (mo.siguiente()) manoObra += mo.valor(0).comoEntero();
        Consulta ot(mConexion, "SELECT \"Cantidad\", \"DtoVenta\", \"Tarifa\" FROM " +
                                   mConexion.tabla("PresupOtros").nombreCalificado() +
                                   " WHERE \"Numero\" = :n");
        ot.param("n", *mNumero);
        Pesetas otros = 0;
        // Other lines use their stored prices.
        while (ot.siguiente())
            otros += SubtotalLinea(ot.valor(2).comoEntero(),
                                   static_cast<std::int32_t>(ot.valor(0).comoEntero()),
                                   ot.valor(1).comoRealOpcional());
        mSumas.manoObra = manoObra;
        mSumas.otros = otros;
        mSubtotales[3] = FormatoPesetas(manoObra);
        mSubtotales[4] = FormatoPesetas(otros);
        MostrarCifra(4, manoObra);
        MostrarCifra(5, otros);
    }
    MostrarResumen();
}

void EdicionPresupuesto::CalcularTodo() {
    // Each call also redraws the summary; the pending flag is cleared after all four.
    for (int s = 1; s <= 4; ++s) CalcularTotales(s);
    mTotalesPendientes = false;
}

void EdicionPresupuesto::CalcularSiPendiente() {
    if (mTotalesPendientes) CalcularTodo();
}

void EdicionPresupuesto::MostrarResumen() {
    std::optional<double> dto;
    if (!mTextoDtoGlobal.empty()) {
        // The discount text is read again; one LeerReal cannot read throws ErrorConversion rather
        // than dropping the discount.
        dto = plataforma::LeerReal(mTextoDtoGlobal);
        if (!dto)
            throw plataforma::ErrorConversion(
                "'" + mTextoDtoGlobal + "' no es un valor real válido", "descuento global");
    }
    mResumen = CalcularResumen(mSumas, dto, mConfig.TipoImpuesto());
    MostrarCifra(6, mResumen.subtotal);
    if (dto) {
        MostrarCifra(7, mResumen.descuento);
    } else {
        // Without discount row 7 shows a padded zero: 22 blanks and "0".
        mCeldas[7][1] = std::string(22, ' ') + "0";
        mCeldas[7][2] = Alinear22(FormatoEuros(0));
    }
    MostrarCifra(8, mResumen.base);
    mCeldas[9][1] = CeldaPesetas(mResumen.impuestoPesetas);
    // Tax and total in euros are taken from their unrounded values, the peseta cells from the
    // rounded ones.
    if (auto euros = CeldaEuros(mResumen.impuesto, mConfig.euro)) mCeldas[9][2] = *euros;
    mCeldas[10][1] = CeldaPesetas(mResumen.total);
    if (auto euros = CeldaEuros(mResumen.totalSinRedondear, mConfig.euro)) mCeldas[10][2] = *euros;
    // Any figure cell of rows 1 to 10 still empty gets 25 blanks and "0".
    for (std::size_t fila = 1; fila <= 10; ++fila)
        for (std::size_t col = 1; col <= 2; ++col)
            if (mCeldas[fila][col].empty()) mCeldas[fila][col] = std::string(25, ' ') + "0";
}

const std::string& EdicionPresupuesto::TextoSubtotal(int caja) const {
    static const std::string vacio;
    // Boxes 1 to 5 map to subtotals 0 to 4; any other number gets a static empty string, so the
    // returned reference stays valid.
    if (caja < 1 || caja > 5) return vacio;
    return mSubtotales[static_cast<std::size_t>(caja - 1)];
}

} // namespace presupuestos
