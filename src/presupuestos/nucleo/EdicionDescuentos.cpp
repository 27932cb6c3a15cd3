/*
 * Edits sales discounts: a whole percentage per family, typed in a box, and a real percentage per
 * finish, typed in the grid. Finish values are checked by a hook on Acabados that runs whenever a
 * field is set. The hook rewrites the value or, after a notice, throws Abortado. Family values are
 * parsed in GrabarDescuentoFamilia, which stores the row at once. Cerrar stores each table's
 * pending edit before closing it.
 */
#include "presupuestos/nucleo/EdicionDescuentos.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"

#include <optional>
#include <utility>

namespace presupuestos {

using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

namespace {

const Aviso kDescuentoNoValido{"Descuento no válido", "ERROR", IconoAviso::Aviso};

// A finish's discount as typed in the grid: empty, or a real from 0 to 100; none when refused.
std::optional<Valor> DescuentoAcabado(const Valor& tecleado) {
    // A null passes as it is, meaning no discount.
    if (tecleado.esNulo()) return tecleado;
    if (tecleado.tipo() == Valor::Tipo::Texto) {
        const std::string texto = tecleado.comoTexto();
        if (plataforma::EstaEnBlanco(texto)) return Valor();
        // Text is read as a real. For example, "12.5" gives 12.5, while "150", "-1" or "abc" are
        // refused.
        const auto x = plataforma::LeerReal(texto);
        if (!x || *x < 0 || *x > 100) return std::nullopt;
        return Valor(*x);
    }
    // A value that is not text is read as a real and checked against the same range; 0 and 100
    // themselves are accepted.
    const double x = tecleado.comoReal();
    if (x < 0 || x > 100) return std::nullopt;
    return Valor(x);
}

} // namespace

EdicionDescuentos::EdicionDescuentos(plataforma::datos::Conexion& conexion, Interlocutor voz)
    : mVoz(std::move(voz)), mAcabados(conexion, "Acabados"), mFamilias(conexion, "Familias") {
    // The hook receives the value by reference, so it can replace what is being set.
    mAcabados.alPonerCampo = [this](Tabla&, int campo, Valor& valor) {
        ReglaDescuentoAcabado(campo, valor);
    };
    mAcabados.abrir();
    mFamilias.abrir();
}

// A refused discount is said in the family box's own words, and the cell keeps it.
void EdicionDescuentos::ReglaDescuentoAcabado(int campo, Valor& valor) {
    // Only the Dto.Venta column is checked; any other field is set untouched.
    if (mAcabados.indiceCampo("Dto.Venta") != campo) return;
    const auto descuento = DescuentoAcabado(valor);
    if (!descuento) {
        mVoz.Avisar(kDescuentoNoValido);
        throw plataforma::Abortado();
    }
    // The typed value is replaced by its normalised form, so "7" is stored as the real 7 and
    // blanks as null.
    valor = *descuento;
}

std::string EdicionDescuentos::TextoDescuentoFamilia() const {
    const Valor dto = mFamilias.campo("DtoVenta");
    // The stored discount is shown through comoEntero, and null shows as an empty box.
    return dto.esNulo() ? std::string() : std::to_string(dto.comoEntero());
}

void EdicionDescuentos::EditarFamilia() {
    if (mFamilias.estado() == EstadoTabla::Navegando && !mFamilias.vacia()) mFamilias.editar();
}

bool EdicionDescuentos::GrabarDescuentoFamilia(const std::string& texto) {
    if (mFamilias.vacia()) return true; // no family to store it in
    // Entering the box edits the row; a text that reached the box another way edits it now.
    if (mFamilias.estado() == EstadoTabla::Navegando) mFamilias.editar();
    Valor valor;
    if (!plataforma::EstaEnBlanco(texto)) {
        const auto n = plataforma::LeerEntero(texto);
        // For example, "101", "-1" or "x" are refused. The cancel throws away every pending change
        // to the family row, not just this field.
        if (!n || *n < 0 || *n > 100) {
            mFamilias.cancelar();
            mVoz.Avisar(kDescuentoNoValido);
            return false;
        }
        valor = Valor(static_cast<long long>(*n));
    }
    mFamilias.ponerCampo("DtoVenta", valor);
    mFamilias.grabar();
    return true;
}

void EdicionDescuentos::EditarAcabado() {
    if (mAcabados.estado() == EstadoTabla::Navegando && !mAcabados.vacia()) mAcabados.editar();
}

void EdicionDescuentos::AceptarAcabado() {
    if (mAcabados.estado() == EstadoTabla::Editando) mAcabados.grabar();
}

void EdicionDescuentos::CancelarAcabado() {
    if (mAcabados.estado() == EstadoTabla::Editando) mAcabados.cancelar();
}

void EdicionDescuentos::Cerrar(const std::function<void(const plataforma::Error&)>& alFallar) {
    // Families come first, then finishes. Only a row in Editando is stored; a failed one is
    // cancelled before alFallar hears of it, and the table is closed either way.
    for (Tabla* t : {&mFamilias, &mAcabados}) {
        if (t->estado() == EstadoTabla::Editando) {
            try {
                t->grabar();
            } catch (const plataforma::Error& e) {
                t->cancelar();
                alFallar(e);
            }
        }
        t->cerrar();
    }
}

} // namespace presupuestos
