#pragma once
// What the customer window does to the customers file, without its widgets: the rows added
// (each with the next code), changed, stored, dropped and deleted. The window shows the table
// in its grid and calls these operations from its navigator and keys; the notice and question
// of a delete go to the interlocutor the window gives, so a test edits the customers with no
// user interface.

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class EdicionClientes {
public:
    // Opens the file at its first row. Its notice and question go to voz.
    EdicionClientes(plataforma::datos::Conexion& conexion, Interlocutor voz);
    EdicionClientes(const EdicionClientes&) = delete;
    EdicionClientes& operator=(const EdicionClientes&) = delete;

    plataforma::datos::Tabla& Clientes() { return mClientes; }
    // The highest code when the file was opened, one more for each row added since (a dropped
    // row keeps its number used).
    int UltimoCodigo() const { return mUltimoCodigo; }
    // A row is being changed or added and not yet stored.
    bool Editando() const;

    // A new row with the next code.
    void Anadir();
    // The current row in edit, when there is one.
    void Editar();
    // Stores the row in edit; a refusal (a required field missing, a code in use) throws as
    // Tabla::grabar does, storing nothing and keeping the row in edit.
    void Grabar();
    // Enter in the grid: as Grabar, but a row only browsed is an error.
    void GrabarTeclado();
    // Drops the row in edit, if any.
    void Cancelar();
    // Deletes the current row, unless a row is in edit or there is none; a customer of a quote
    // is kept after its notice, any other after the question when the user says "No". True when
    // deleted.
    bool Borrar();
    // Reloads the rows, unless a row is in edit.
    void Refrescar();

    // Makes customer codCli current when it is above 0 and found.
    void IrACliente(int codCli);
    // The current customer's code, 0 with no row.
    int ClienteActual();
    void Cerrar();

private:
    void AntesDeBorrar();

    plataforma::datos::Conexion& mConexion;
    Interlocutor mVoz;
    plataforma::datos::Tabla mClientes;
    int mUltimoCodigo = 0;
};

} // namespace presupuestos
