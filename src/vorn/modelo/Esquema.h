#pragma once
// The document object of the design program: which schematic is open (its code), which page is
// shown, how many pages there are, whether they are landscape, and the link to the drawing
// control on which the current page's drawing is open.
//
// A plain copyable object: a copy shares the control, the tables, the configuration context and
// the view options, while changes to a copy's fields (current page, selection) stay in the copy.
//
// Sheet coordinates are millimetres, x to the right and y upwards: 210 x 297 portrait and
// 297 x 210 landscape. Page n of schematic c is the drawing file pair PrefijoDatos + c +
// CodigoPagina(n) + ".DBF"/".NDX"; the code is always checked with the one validator first.
// Page drawings carry the layers "0", "CAJA" (title block), "GRID" (grid) and "OBJECTS"
// (symbols, cables, texts); grid lines are tagged "LINE GRID", title-block lines "LINE CAJA"
// and its captions "TEXT CAJA" (record field DESCR).

#include "vorn/modelo/Configuracion.h"

#include "plataforma/cad/TiposCad.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plataforma::cad {
class Dibujo;
}
namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// The check marks of the main window's view menu that the page operations follow. The main
// window owns them and keeps them up to date; the document object only reads them.
struct OpcionesVista {
    bool MostrarGrid = false;    // "Mostrar grid"
    bool MostrarCajetin = false; // "Motrar cajetín"
    bool AlinearAGrid = false;   // "Alinear a grid"
};

// Page types (`TipoPagina`) and modes (`ModoPagina`); 0 until set.
inline constexpr std::uint8_t kTipoMATV = 1, kTipoSMATV = 2, kTipoSCATV = 3, kTipoICT = 4;
inline constexpr std::uint8_t kModoAsistido = 1, kModoAutomatico = 2;

// Background raster of a page in pixels: 1485 x 1050 landscape, 1050 x 1485 portrait.
inline constexpr int kFondoLargo = 1485;
inline constexpr int kFondoCorto = 1050;

class TEsquema {
public:
    // Crear: portrait, page 1 of 1, no selection, no placing, type and mode 0, no schematic;
    // loads PrefijoDatos from the configuration (a registry failure propagates) and gives the
    // control the window colour as its background colour.
    TEsquema(plataforma::cad::Dibujo& control, plataforma::datos::Conexion& tablas,
             ContextoConfiguracion& contexto, const OpcionesVista* opciones = nullptr,
             plataforma::cad::ColorRGB colorVentana = {255, 255, 255});

    // ---- Fields
    plataforma::cad::Dibujo* Dibujo; // the main window's control; never changed
    std::string Codigo;              // open schematic's code; empty when none is open
    std::string Folio;               // background picture of every page
    std::string Folio1;              // background picture of page 1
    bool Colocando = false;          // an interactive placing is running
    std::uint8_t TipoPagina = 0;     // 1 MATV, 2 SMATV, 3 SCATV, 4 ICT
    std::uint8_t ModoPagina = 0;     // 1 assisted, 2 automatic
    std::uint16_t PaginaActual = 1;
    std::uint16_t NumPaginas = 1;
    bool HayBloque = false;                // a selection window exists on the current page
    std::string IdBloque;                  // handle of the selection window's polygon
    std::array<double, 4> VentanaBloque{}; // the window's corners (sheet mm)
    bool Apaisado = false;

    // ---- Object
    std::string CodigoEsquema() const { return Codigo; }
    void PonerCodigo(std::string_view texto); // keeps the first 8 characters
    bool EsApaisado() const noexcept { return Apaisado; }
    void PonerApaisado() noexcept { Apaisado = true; }
    void PonerVertical() noexcept { Apaisado = false; }
    // Type in the low byte, mode in the high byte.
    std::uint16_t TipoYModo() const noexcept;
    void PonerTipoYModo(std::uint16_t valor) noexcept;
    int PaginaActualDe() const noexcept { return PaginaActual; }
    int NumPaginasDe() const noexcept { return NumPaginas; }
    void PonerNumPaginas(int n) noexcept; // limited to 1..1296
    // One page more; refused with a plataforma::Error past page 1296, which has no file name.
    void SumarPagina();
    void FinColocacion() noexcept { Colocando = false; }
    void Regenerar();

    // What the placings and queries read beside the drawing: the tables, the configuration
    // context and the view-menu check marks (nullptr: all off).
    plataforma::datos::Conexion& Tablas() const noexcept { return *mTablas; }
    ContextoConfiguracion& Contexto() const noexcept { return *mContexto; }
    const OpcionesVista* Opciones() const noexcept { return mOpciones; }
    // The program's connection flag (ContextoEsquema::EsquemaConectado), which this document
    // clears through ConexionesCambiadas when one of its edits may break a connection: the
    // placing, move, turn, block and delete operations and the property dialogs' row writer
    // (EscribirCamposElemento) call it themselves, so their callers never touch the flag. None
    // until the main window links it; copies share the link.
    void EnlazarConectado(bool* esquemaConectado) noexcept { mConectado = esquemaConectado; }
    void ConexionesCambiadas() const noexcept;

    // The page drawing file of page n, without extension. An invalid code or a page outside
    // 1..1296 raises an error: neither may reach a file name.
    std::string FicheroPagina(int n) const;

    // ---- Pages
    // Creates page n's drawing file (replacing an old one) with its text style, layers and the
    // symbol of every element kind, and makes it the control's drawing.
    void PrepararPagina(int n);
    void PrepararPaginaNueva(int n);
    // Grid and title block, into the drawing that is open; drawn hidden.
    void DibujarRejillaVertical();
    void DibujarRejillaApaisada();
    void BorrarRejilla();
    void DibujarCajetinVertical();
    void DibujarCajetinApaisado();
    void BorrarCajetin();
    // Opens page n's drawing over its background picture.
    void AbrirPagina(int n, const std::string& folio, const std::string& folio1, bool apaisado);
    // Makes page n (limited to the existing pages) the current page.
    void IrAPagina(int n);
    // Page count from the tables: the highest page number (at least 1) into NumPaginas and
    // into the schematic's Esquemas.Paginas.
    void ContarPaginas();
    // Type and mode of the current page from its Paginas row; unchanged when it has none or
    // a letter is unknown.
    void LeerTipoYModo();

    // ---- Current page's elements and the selection window
    // Writes the catalogue references of the current page's elements into their symbols.
    void ActualizarReferencias();
    // Colours the current page's elements from Elementos.Color; an element whose row holds no
    // colour loses the mark colour an earlier solve gave its entity.
    void AplicarColores();
    void ColorearEntidad(std::int32_t id, int color);
    // Redraws and highlights the selection again.
    void Refrescar();
    // Removes the selection window.
    void QuitarSeleccion();

private:
    void DibujarRejilla(double ancho, double alto);
    void DibujarCajetin(bool apaisado);
    void BorrarEtiquetas(std::string_view etiqueta1, std::string_view etiqueta2);
    void QuitarMarca(std::int32_t id);

    plataforma::datos::Conexion* mTablas;
    ContextoConfiguracion* mContexto;
    const OpcionesVista* mOpciones;
    bool* mConectado = nullptr;
};

} // namespace vorn
