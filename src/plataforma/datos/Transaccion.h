#pragma once
// A transaction guard: the outermost guard of a connection begins an immediate transaction, an
// inner one a savepoint. Its destructor rolls back what it covers unless confirmar() was called,
// so a user-level operation lands whole or not at all. Guards nest in strict LIFO order.

namespace plataforma::datos {

class Conexion;

class Transaccion {
public:
    explicit Transaccion(Conexion& conexion);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits (outermost) or releases the savepoint (inner). Calling it twice raises ErrorDatos.
    void confirmar();
    // Rolls back now; the destructor then does nothing.
    void deshacer() noexcept;

private:
    Conexion& mConexion;
    int mNivel;
    bool mAbierta = true;
};

} // namespace plataforma::datos
