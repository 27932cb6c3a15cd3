/*
 * Handles the Clientes table for the customer window: numbering new rows, editing and guarded
 * deletes. The constructor reads the last row's CodCli once and installs two hooks. Each inserted
 * row takes the next number, and each delete first runs AntesDeBorrar, whose Abortado stops the
 * delete. Borrar turns that Abortado into false.
 */
#include "presupuestos/nucleo/EdicionClientes.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "presupuestos/nucleo/Clientes.h"

#include <string>
#include <utility>

namespace presupuestos {

using plataforma::datos::EstadoTabla;
using plataforma::datos::Valor;

EdicionClientes::EdicionClientes(plataforma::datos::Conexion& conexion, Interlocutor voz)
    : mConexion(conexion), mVoz(std::move(voz)), mClientes(conexion, "Clientes") {
    // Customer numbering: the highest code when the file opens, one more for each new row.
    mClientes.abrir();
    if (!mClientes.vacia()) {
        // The last row's CodCli is taken as the starting number; the cursor goes back to the first
        // row so the window opens at the start.
        mClientes.ultimo();
        mUltimoCodigo = static_cast<int>(mClientes.campo("CodCli").comoEntero());
        mClientes.primero();
    }
    mClientes.despuesDeInsertar = [this](plataforma::datos::Tabla& t) {
        // The counter moves on for every insert, even one cancelled later. For example, with 41
        // last, two inserts get 42 and 43, and a cancelled 42 is not reused.
        ++mUltimoCodigo;
        t.ponerCampo("CodCli", Valor(mUltimoCodigo));
    };
    mClientes.antesDeBorrar = [this](plataforma::datos::Tabla&) { AntesDeBorrar(); };
}

bool EdicionClientes::Editando() const {
    return mClientes.estado() == EstadoTabla::Editando ||
           mClientes.estado() == EstadoTabla::Insertando;
}

void EdicionClientes::Anadir() {
    mClientes.insertar();
}

void EdicionClientes::Editar() {
    if (!mClientes.vacia()) mClientes.editar();
}

void EdicionClientes::Grabar() {
    mClientes.grabar();
}

void EdicionClientes::GrabarTeclado() {
    if (!Editando())
        throw plataforma::ErrorDatos("La tabla Clientes no está en modo de edición o "
                                     "inserción",
                                     "Clientes");
    mClientes.grabar();
}

void EdicionClientes::Cancelar() {
    if (Editando()) mClientes.cancelar();
}

bool EdicionClientes::Borrar() {
    if (Editando() || mClientes.vacia()) return false;
    try {
        mClientes.borrar();
        return true;
    } catch (const plataforma::Abortado&) {
        // The Abortado comes from AntesDeBorrar through the antesDeBorrar hook, so the row stays
        // in the table.
        return false; // kept after its notice or question
    }
}

void EdicionClientes::Refrescar() {
    if (!Editando()) mClientes.refrescar();
}

void EdicionClientes::AntesDeBorrar() {
    // A customer named in a quote is refused with the quote's number before any question is asked.
    if (const auto numero = PresupuestoDeCliente(mConexion, mClientes.campo("CodCli"))) {
        mVoz.Avisar({"No puede borrar este cliente porque tiene asociado el presupuesto " +
                         std::to_string(*numero),
                     "ATENCIÓN", IconoAviso::Aviso});
        throw plataforma::Abortado();
    }
    if (!mVoz.Preguntar(textos::kBorrarCliente)) throw plataforma::Abortado();
}

void EdicionClientes::IrACliente(int codCli) {
    // Codes of 0 or below are ignored, so passing 0 for "no customer" leaves the cursor where it
    // is.
    if (codCli > 0) mClientes.buscarClave({Valor(codCli)});
}

int EdicionClientes::ClienteActual() {
    return mClientes.vacia() ? 0 : static_cast<int>(mClientes.campo("CodCli").comoEntero());
}

void EdicionClientes::Cerrar() {
    mClientes.cerrar();
}

} // namespace presupuestos
