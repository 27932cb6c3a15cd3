#pragma once
// What the order editor does to its tables, without its widgets: the order row (pending until
// its number is stored), its lines with the pack rounding and merging of lines of one reference
// and channels, the copy of a quote's material into a new order, and the insertion of finishes
// and headend templates. Messages and questions go to the interlocutor the window gives, so a
// test drives an order as a script with no user interface.

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/Embalaje.h"
#include "presupuestos/nucleo/ReglasLineas.h"

#include <optional>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class EdicionPedido {
public:
    // The catalogue must outlive the editor. Its notices and questions go to voz.
    EdicionPedido(plataforma::datos::Conexion& conexion, const TConfig& config,
                  const ConsultaCatalogo& catalogo, Interlocutor voz);
    ~EdicionPedido();
    EdicionPedido(const EdicionPedido&) = delete;
    EdicionPedido& operator=(const EdicionPedido&) = delete;

    plataforma::datos::Tabla& Cabecera() { return mPedidos; }
    plataforma::datos::Tabla& Lineas() { return mDet; }
    const TConfig& Config() const { return mConfig; }

    // Units to order are rounded up to whole packs while a quote is copied; the quote editor
    // clears it when the user declines the rounding. Every other way in sets it again.
    bool RedondearEmbalaje = true;

    // --- opening, as EditarPedido is called: "-1" with a quote above 0 is a new order from that
    // quote, "-1" with a negative quote a new order without one, "-1" with 0 nothing; any other
    // number that order, whose quote is the one given when above 0. False when there is nothing
    // to show (nothing asked for, or "Pedido no encontrado").
    bool Abrir(const std::string& numeroPedido, std::int32_t numeroPresupuesto);
    bool EsNuevo() const { return mNuevo; }
    // The order's number once stored (it is then fixed).
    const std::optional<std::string>& Numero() const { return mNumero; }
    std::optional<std::int32_t> Presupuesto() const { return mPresupuesto; }
    // The name of the customer of the order's quote ("" without quote or customer).
    std::string NombreCliente() const;

    // --- header
    // Leaving the number box of a new order: stores the row under that number. False after
    // "Pedido existente..." when another order has it (the box is then to be emptied). A
    // pending quote copy runs afterwards either way.
    bool GrabarNumero(const std::string& texto);
    bool CopiaPendiente() const { return mCopiaPendiente; }
    // Copies the quote's catalogue lines, then its other lines whose reference is a finish,
    // when the copy is pending and the number stored; returns the lines stored.
    int CopiarPresupuesto();
    void PonerModoEnvio(int indice); // position in the list of modes
    // The date typed as d/m/yyyy ("" empties it); false after "Fecha no válida".
    bool TeclearFecha(const std::string& texto);
    // The memo written to the order row, which is stored.
    void GrabarObservaciones(const std::string& observaciones);

    // --- lines
    void AnadirLinea();
    bool EditarLinea(); // false with no line
    // "Acepta&r": stores the line in edit; false when refused (it stays in edit).
    bool AceptarLinea();
    void CancelarLinea();
    bool EliminarLinea(); // after its question; false when not deleted
    bool EditandoLinea() const;
    bool TieneLineas();
    // Leaving "Unidades necesarias" of a line in edit: units to order rounded to packs.
    void SalirUnidadesNecesarias();
    // A finish from the catalogue browser ("0" for none); false when nothing was stored.
    bool AnadirAcabado(const std::string& eleccion);
    // The lines of headend template `codigo`, merged by reference and channels and rounded to
    // packs; returns the lines stored.
    int InsertarCabecera(std::int32_t codigo);
    // Stores the line in edit through the order's checks: a reference known and active with the
    // channels it takes; for a reference new to the order, the pack questions; a new line with
    // the reference and channels of a stored one is merged into it. False after the message of
    // a refusal; the line then stays in edit.
    bool GrabarLinea();

    // --- closing
    // The close question: true when the editor may close. With a number the line in edit is
    // stored (a new empty one dropped), the memo and the row are stored, then the user confirms;
    // without one the user is asked whether to leave without storing.
    bool ConsultarCierre(const std::string& observaciones);

    // Pack size of a reference in the catalogue (1 when unknown).
    std::int32_t Pack(std::int32_t ref) const;
    std::string Denominacion(std::int32_t ref) const;

private:
    void FiltrarLineas();
    void EditarFila();
    std::optional<std::int64_t> FilaConClave(std::int32_t ref, const std::string& canal1,
                                             const std::string& canal2) const;
    bool HayReferencia(std::int32_t ref) const;
    int CopiarTabla(const char* tabla, bool soloAcabados);
    bool IrAFila(std::int64_t id);

    plataforma::datos::Conexion& mConexion;
    TConfig mConfig;
    const ConsultaCatalogo& mCatalogo;
    Interlocutor mVoz;
    plataforma::datos::Tabla mPedidos;
    plataforma::datos::Tabla mDet;

    bool mNuevo = false;
    std::optional<std::string> mNumero;
    std::optional<std::int32_t> mPresupuesto;
    bool mCopiaPendiente = false;
};

// Deletes order `numeroPedido` and its lines in one transaction.
void BorrarPedido(plataforma::datos::Conexion& conexion, const std::string& numeroPedido);

} // namespace presupuestos
