/*
 * Opens, commits and rolls back nested transactions on a Conexion. Level 1 uses BEGIN IMMEDIATE,
 * COMMIT and ROLLBACK, and each deeper level uses a savepoint named after its level. The
 * connection's profundidadTransaccion counter is the state the guards share: each guard takes its
 * level from it, and on close checks it and lowers it, which keeps guards in LIFO order.
 */
#include "plataforma/datos/Transaccion.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"

#include <sqlite3.h>

#include <string>

namespace plataforma::datos {

namespace {
std::string puntoGuardado(int nivel) {
    // Each level gets its own name, so nested savepoints never share one; level 3 uses "vorn_sp3".
    return "vorn_sp" + std::to_string(nivel);
}
} // namespace

Transaccion::Transaccion(Conexion& conexion)
    : mConexion(conexion), mNivel(conexion.profundidadTransaccion() + 1) {
    mConexion.ejecutar(mNivel == 1 ? std::string("BEGIN IMMEDIATE")
                                   : "SAVEPOINT " + puntoGuardado(mNivel));
    // The depth is raised only after the statement has run, so a BEGIN that fails leaves it
    // unchanged.
    mConexion.profundidadTransaccion() = mNivel;
}

Transaccion::~Transaccion() {
    if (mAbierta) deshacer();
}

void Transaccion::confirmar() {
    if (!mAbierta) throw ErrorDatos("La transacción ya está cerrada", "Transaccion::confirmar");
    // If an inner guard at level 2 is still open when level 1 confirms, the depth is 2, not 1, and
    // this throws.
    if (mConexion.profundidadTransaccion() != mNivel)
        throw ErrorDatos("Transacciones cerradas fuera de orden", "Transaccion::confirmar");
    mConexion.ejecutar(mNivel == 1 ? std::string("COMMIT") : "RELEASE " + puntoGuardado(mNivel));
    // The guard is marked closed only after the statement succeeds, so a failed COMMIT leaves it
    // open for the destructor to roll back.
    mAbierta = false;
    mConexion.profundidadTransaccion() = mNivel - 1;
}

void Transaccion::deshacer() noexcept {
    if (!mAbierta) return;
    mAbierta = false;
    // ROLLBACK TO keeps the savepoint on the stack, so RELEASE must follow to pop it. sqlite3_exec
    // is called directly and its result is ignored, which keeps this method noexcept.
    const std::string sql =
        mNivel == 1 ? std::string("ROLLBACK")
                    : "ROLLBACK TO " + puntoGuardado(mNivel) + "; RELEASE " + puntoGuardado(mNivel);
    // A failed statement may already have rolled the whole transaction back.
    if (mNivel > 1 || sqlite3_get_autocommit(mConexion.nativo()) == 0)
        sqlite3_exec(mConexion.nativo(), sql.c_str(), nullptr, nullptr, nullptr);
    mConexion.profundidadTransaccion() = mNivel - 1;
    mConexion.anotarDeshecho();
}

} // namespace plataforma::datos
