#pragma once
// What the sales-discount window does to its tables, without its widgets: the default discount
// of each family (Familias.DtoVenta, a whole percentage) and of each finish (Acabados."Dto.Venta",
// a real), each from 0 to 100 or empty for none. The window shows the finishes in its grid and
// the family's discount in its box, and calls these operations from its controls; a refusal is
// said to the interlocutor the window gives, so a test edits the discounts with no user
// interface.

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"

#include <functional>
#include <string>

namespace plataforma {
class Error;
}
namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class EdicionDescuentos {
public:
    // Opens both tables. A finish's discount set through the table is checked: a refused one is
    // said ("Descuento no válido") and not set. Notices go to voz.
    EdicionDescuentos(plataforma::datos::Conexion& conexion, Interlocutor voz);
    EdicionDescuentos(const EdicionDescuentos&) = delete;
    EdicionDescuentos& operator=(const EdicionDescuentos&) = delete;

    plataforma::datos::Tabla& Acabados() { return mAcabados; }
    plataforma::datos::Tabla& Familias() { return mFamilias; }

    // --- the current family's discount
    // As its box shows it: the whole number, "" for none.
    std::string TextoDescuentoFamilia() const;
    // Entering its box: the family row in edit, when there is one.
    void EditarFamilia();
    // The text of its box, stored as the family's discount (blank for none). A text that is not
    // a whole number from 0 to 100 drops the row's edit and is said ("Descuento no válido"):
    // false, with the stored discount kept. True with no family to store it in.
    bool GrabarDescuentoFamilia(const std::string& texto);

    // --- the current finish
    void EditarAcabado();   // when browsing a finish
    void AceptarAcabado();  // stores the finish in edit
    void CancelarAcabado(); // drops the finish in edit

    // Stores the row in edit of each table, families first, and closes both. A row that cannot be
    // stored is dropped and its error given to alFallar, in that order, before its table closes.
    void Cerrar(const std::function<void(const plataforma::Error&)>& alFallar);

private:
    void ReglaDescuentoAcabado(int campo, plataforma::datos::Valor& valor);

    Interlocutor mVoz;
    plataforma::datos::Tabla mAcabados;
    plataforma::datos::Tabla mFamilias;
};

} // namespace presupuestos
