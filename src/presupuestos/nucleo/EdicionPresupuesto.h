#pragma once
// What the quote editor does to its tables, without its widgets: the header row (pending until
// its number is stored), the catalogue lines of the three sections, the labour and other lines,
// the texts, and the money of the quote with the cells of its summary. The window shows these
// tables in its grids and calls these operations from its controls; the messages and questions
// go to the interlocutor the window gives, so a test drives a whole quote as a script with no
// user interface.

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/Dinero.h"
#include "presupuestos/nucleo/ReglasEnTabla.h"
#include "presupuestos/nucleo/ReglasLineas.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class EdicionPresupuesto {
public:
    // The settings give the tax rate in force and the euro rate. The catalogue must outlive the
    // editor. Its notices and questions go to voz.
    EdicionPresupuesto(plataforma::datos::Conexion& conexion, const TConfig& config,
                       const ConsultaCatalogo& catalogo, Interlocutor voz);
    ~EdicionPresupuesto();
    EdicionPresupuesto(const EdicionPresupuesto&) = delete;
    EdicionPresupuesto& operator=(const EdicionPresupuesto&) = delete;

    plataforma::datos::Tabla& Cabecera() { return mPresup; }
    plataforma::datos::Tabla& Lineas() { return mDet; }
    plataforma::datos::Tabla& ManoObra() { return mManoObra; }
    plataforma::datos::Tabla& Otros() { return mOtros; }
    plataforma::datos::Tabla& Clientes() { return mClientes; }
    const TConfig& Config() const { return mConfig; }

    // --- opening
    // A new quote: a header row held unstored until its number is stored.
    void Nuevo();
    // An existing quote; false, after "Presupuesto no encontrado", when there is none.
    bool Abrir(std::int32_t numero);
    bool EsNuevo() const { return mNuevo; }
    // The quote's number once stored (the number is then fixed).
    std::optional<std::int32_t> Numero() const { return mNumero; }
    // Whether an order was made from this quote.
    bool TienePedido();

    // --- header
    // The number typed: false after its message when refused. A number not above 0 is emptied.
    bool TeclearNumero(const std::string& texto);
    // Leaving the number box with a number: the header is stored and the number fixed; false
    // after "Número de presupuesto existente..." when another quote has it.
    bool GrabarNumero();
    // The date typed as d/m/yyyy; false after "Fecha no válida".
    bool TeclearFecha(const std::string& texto);
    void PonerEstado(int indice); // position in the list of states
    void PonerCliente(std::int32_t codCli);
    // The global discount typed (at most 3 characters in its box): false after its message.
    // Recomputes the four sections and the summary.
    bool TeclearDtoGlobal(const std::string& texto);
    std::string TextoDtoGlobal() const { return mTextoDtoGlobal; }
    // Stores the header with its logo and three texts (before printing, and on close).
    void GrabarCabecera(const std::string& logotipo, const std::string& textoCab,
                        const std::string& textoObs, const std::string& textoPie);
    // Drops the unstored header of a new quote (closing without a number).
    void Descartar();
    // The close question: true when the editor may close. Without a number the user is asked
    // whether to stay and give one (nothing is stored otherwise); with one, lines in edit are
    // dropped, the header is stored with its logo (the default one when empty) and texts, and
    // the user confirms leaving.
    bool ConsultarCierre(const std::string& logotipo, const std::string& textoCab,
                         const std::string& textoObs, const std::string& textoPie);

    // --- catalogue lines of a section (1 reception, 2 headend, 3 distribution)
    // The lines of the quote in that section, as its page shows them.
    void MostrarSeccion(int seccion);
    int SeccionMostrada() const { return mSeccion; }
    // Leaving the reference column of a line in edit: its discount becomes the reference's.
    void SalirReferencia();
    // Moves to another line of the section. A line still in edit is stored first, as
    // GrabarLinea does; false, with that line still in edit and the cursor where it was, when
    // it was refused.
    bool MoverLinea(MovimientoLinea movimiento);
    // A new line before the current one. A line still in edit is stored first, as GrabarLinea
    // does; false, with that line still in edit, when it was refused.
    bool InsertarLinea();
    // The current line in edit; false when the section has no line.
    bool EditarLinea();
    // Drops the line in edit, if any: nothing of it is stored.
    void CancelarLinea();
    // The section's lines read again, unless one is in edit (reading would store it).
    void RefrescarLineas();
    // Stores the line in edit (Enter in the grid); false after its message when refused.
    bool GrabarLinea();
    // Deletes the current line after its question; false when not deleted.
    bool BorrarLinea();
    // A finish chosen in the catalogue browser ("0" for none) added to the section shown;
    // false when nothing was added (the refused line stays in edit after its message).
    bool AnadirAcabado(const std::string& eleccion);
    // Appends the lines of a headend template to the section shown, with their channels as
    // stored; stops at the first line refused. Returns the number of lines inserted.
    int InsertarCabecera(std::int32_t codigo);

    // --- labour lines
    // Entering the page "M.Obra/Otros": the counter takes the number of the last labour line.
    // True when the quote has labour lines.
    bool EntrarManoObra();
    const std::string& ModoManoObra() const { return mModoMO; }
    std::int32_t UltimaLinea() const { return mUltimaLinea; }
    void AnadirManoObra();
    void EditarManoObra();
    // "Acepta&r": stores or drops the line; false when a store error left it in edit.
    bool AceptarManoObra();
    void CancelarManoObra();
    // Deletes the current labour line after its question; false when not deleted.
    bool BorrarManoObra();
    // Entering the "Total" column of a line in edit: the total of its hours and price.
    void EntrarTotalManoObra();
    bool EditandoManoObra() const;

    // --- other lines
    bool EntrarOtros(); // true when the quote has other lines
    void AnadirOtros();
    void EditarOtros();
    // Leaving the "Ref." column: quantity 1 when empty; a catalogue reference brings its
    // description, price and discount, a free item gets no discount.
    void SalirReferenciaOtros();
    bool AceptarOtros(); // false when the line was refused (it stays in edit)
    void CancelarOtros();
    bool BorrarOtros();
    bool EditandoOtros() const;
    // A finish from the browser as an other line; false when nothing was added.
    bool AnadirAcabadoOtros(const std::string& eleccion);

    // --- money
    // Recomputes a section (1 to 3; 4 labour and other lines together) and the summary. The
    // sums of sections never computed count as 0.
    void CalcularTotales(int seccion);
    void CalcularTodo(); // sections 1 to 4
    bool TotalesPendientes() const { return mTotalesPendientes; }
    void CalcularSiPendiente();
    const SumasPresupuesto& Sumas() const { return mSumas; }
    const ResumenPresupuesto& Resumen() const { return mResumen; }
    // The summary grid: 11 rows of label, pesetas and euros.
    using Celdas = std::array<std::array<std::string, 3>, 11>;
    const Celdas& CeldasResumen() const { return mCeldas; }
    // The subtotal box of a section page (1 to 3), of the labour lines (4) and other lines (5).
    const std::string& TextoSubtotal(int caja) const;

    // Catalogue look-ups of the editor.
    std::string DenominacionAcabado(std::int32_t ref) const;
    Pesetas TarifaAcabado(std::int32_t ref) const;

private:
    struct DatosAcabado {
        std::string denominacion;
        Pesetas tarifa = 0;
    };
    // The description and price of a line's reference (none when not in the catalogue), kept
    // until the finishes table changes: every reload of the lines reads them for each line.
    const std::optional<DatosAcabado>& AcabadoDeLinea(std::int32_t ref);

    // The constructor's steps: each table's rules and computed fields, the summary's labels.
    void PrepararLineas();
    void PrepararOtros();
    void PrepararManoObra();
    void PrepararResumen();

    void AbrirDetalles();
    void FiltrarLineas(int seccion);
    Pesetas SumaSeccion(int seccion);
    void MostrarCifra(int fila, Pesetas pesetas);
    void MostrarResumen();
    void EditarCabecera();
    static std::string TextoPorcentaje(double valor);

    plataforma::datos::Conexion& mConexion;
    TConfig mConfig;
    const ConsultaCatalogo& mCatalogo;
    Interlocutor mVoz;
    plataforma::datos::Tabla mPresup;
    plataforma::datos::Tabla mDet;
    plataforma::datos::Tabla mManoObra;
    plataforma::datos::Tabla mOtros;
    plataforma::datos::Tabla mClientes;

    bool mNuevo = false;
    std::optional<std::int32_t> mNumero;
    int mSeccion = 0;
    std::string mTextoDtoGlobal;
    std::string mModoMO;
    std::int32_t mUltimaLinea = 0;

    bool mTotalesPendientes = false;
    SumasPresupuesto mSumas;
    ResumenPresupuesto mResumen;
    Celdas mCeldas;
    std::array<std::string, 5> mSubtotales;

    std::unordered_map<std::int32_t, std::optional<DatosAcabado>> mAcabados;
    std::uint64_t mVersionAcabados = 0;
    std::uint64_t mEpocaAcabados = 0;
};

// Deletes quote `numero` with its catalogue, labour and other lines in one transaction. Its order,
// if any, is deleted with its lines when borrarPedido is set, else kept without its quote link.
void BorrarPresupuesto(plataforma::datos::Conexion& conexion, std::int32_t numero,
                       bool borrarPedido);
// The order made from quote `numero` (its NumeroPedido), if any.
std::optional<std::string> PedidoDePresupuesto(plataforma::datos::Conexion& conexion,
                                               std::int32_t numero);

} // namespace presupuestos
