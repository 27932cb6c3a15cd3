/*
 * Implements the document object: page file names, creating and opening page drawings, page
 * navigation, the page count and a page's type and mode from the Paginas and Esquemas tables, and
 * repainting the current page's elements from Elementos. IrAPagina is the main path: it limits the
 * page, drops the selection when the page changes, opens the drawing over its background through
 * AbrirPagina (which writes references and colours), reads type and mode, shows or hides grid and
 * title block as the view menu says and refreshes. Every query matches the schematic by trimmed
 * code and the page by PaginaActual, so PaginaActual must be set before them.
 */
#include "vorn/modelo/Esquema.h"

#include "vorn/modelo/Clases.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vorn {

using plataforma::Recortar;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// PonerCodigo keeps at most this many characters of a code.
constexpr std::size_t kLongitudCodigo = 8;

// The colours the checks of a solve and the results window give elements (Elementos.Color).
bool EsColorDeMarca(int color) {
    // A colour is a mark only when it equals the palette index of one of these roles; QuitarMarca
    // resets only those.
    for (int rol : {kColorError, kColorMejorBandaV, kColorPeorBandaV, kColorMejorFI, kColorPeorFI})
        if (color == IndicesColor[rol]) return true;
    return false;
}

bool ExisteFichero(const std::string& ruta) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; an empty path is
    // refused before the call.
    return !ruta.empty() && std::filesystem::is_regular_file(ruta, ec);
}

} // namespace

TEsquema::TEsquema(plataforma::cad::Dibujo& control, plataforma::datos::Conexion& tablas,
                   ContextoConfiguracion& contexto, const OpcionesVista* opciones,
                   plataforma::cad::ColorRGB colorVentana)
    : Dibujo(&control), mTablas(&tablas), mContexto(&contexto), mOpciones(opciones) {
    // Loaded first, since FicheroPagina puts PrefijoDatos in front of every page file name.
    CargarPrefijoDatos(*mContexto);
    Dibujo->SetBackColor(colorVentana.r, colorVentana.g, colorVentana.b);
}

void TEsquema::PonerCodigo(std::string_view texto) {
    // Example: "ABCDEFGHIJ" keeps "ABCDEFGH"; a shorter text is kept whole.
    Codigo = std::string(texto.substr(0, std::min(texto.size(), kLongitudCodigo)));
}

std::uint16_t TEsquema::TipoYModo() const noexcept {
    // Example: type 4 (ICT) and mode 1 (assisted) give 4 | 0x100 = 0x104; PonerTipoYModo splits it
    // back the same way.
    return static_cast<std::uint16_t>(TipoPagina | (ModoPagina << 8));
}

void TEsquema::ConexionesCambiadas() const noexcept {
    // Does nothing until EnlazarConectado has linked a flag.
    if (mConectado != nullptr) Desconectar(*mConectado);
}

void TEsquema::PonerTipoYModo(std::uint16_t valor) noexcept {
    TipoPagina = static_cast<std::uint8_t>(valor & 0xFF);
    ModoPagina = static_cast<std::uint8_t>(valor >> 8);
}

void TEsquema::PonerNumPaginas(int n) noexcept {
    // Example: 0 becomes 1 and 2000 becomes 1296.
    NumPaginas = static_cast<std::uint16_t>(
        std::clamp(n, compartido::PaginaMinima, compartido::PaginaMaxima));
}

void TEsquema::SumarPagina() {
    // Checked before the increment, so NumPaginas never passes the maximum.
    if (NumPaginas >= compartido::PaginaMaxima)
        throw plataforma::Error("No se pueden crear más de " +
                                    std::to_string(compartido::PaginaMaxima) + " páginas.",
                                Codigo);
    ++NumPaginas;
}

void TEsquema::Regenerar() {
    Dibujo->Regen();
}

std::string TEsquema::FicheroPagina(int n) const {
    // The code is trimmed before it is validated, so trailing spaces never reach the file name.
    const vorn::CodigoEsquema codigo(Recortar(Codigo));
    return mContexto->PrefijoDatos + codigo.Texto() + compartido::CodigoPagina(n);
}

void TEsquema::PrepararPagina(int n) {
    const std::string fichero = FicheroPagina(n);
    Dibujo->SetCreateOption(1);
    Dibujo->CreateDrawing(fichero, 20);
    Dibujo->AddTextStyle("STANDARD", "Arial", 400, 0, 1.0);
    Dibujo->AddLayer("0", 7, 1);
    Dibujo->AddLayer("CAJA", 7, 1);
    Dibujo->AddLayer("GRID", 7, 1);
    Dibujo->AddLayer("OBJECTS", 1, 1);
    Dibujo->SetLineType(0);
    Dibujo->SetColor(0);
    Dibujo->SetLayer("0");
    // Every element class gets its symbol defined, so any of them can later be placed on this
    // page.
    for (int k = 0; k < kNumClases; ++k) DefinirSimbolo(*Dibujo, static_cast<TClaseElemento>(k));
    Dibujo->SetDisplayMode(2);
    // The new page is complete on disk at once: it may be zipped or copied before it is left.
    Dibujo->Guardar();
}

void TEsquema::PrepararPaginaNueva(int n) {
    PrepararPagina(n);
}

void TEsquema::AbrirPagina(int n, const std::string& folio, const std::string& folio1,
                           bool apaisado) {
    const std::string fichero = FicheroPagina(n);
    Folio = folio;
    Folio1 = folio1;

    // Landscape backgrounds are 1485 pixels wide by 1050 high; portrait swaps the two.
    const int ancho = apaisado ? kFondoLargo : kFondoCorto;
    const int alto = apaisado ? kFondoCorto : kFondoLargo;
    // Page 1 with its own picture never falls back to the common one.
    const std::string& imagen = (n == 1 && !Folio1.empty()) ? Folio1 : Folio;
    bool cargado = false;
    // A missing picture or a failed load falls back to a blank background of the page's size.
    if (ExisteFichero(imagen)) cargado = Dibujo->LoadBackground(imagen);
    if (!cargado) Dibujo->NewBackground(ancho, alto);
    // Bottom-left pixel is the sheet origin; top-right pixel the opposite corner.
    if (apaisado)
        Dibujo->CalibrateBackground(0, kFondoCorto - 1, kFondoLargo - 1, 0, 0, 0, 297, 210);
    else
        Dibujo->CalibrateBackground(0, kFondoLargo - 1, kFondoCorto - 1, 0, 0, 0, 210, 297);

    Dibujo->PrepareDrawing(500);
    Dibujo->ResetDrawing();
    Dibujo->OpenDrawing(fichero);
    // The page is current before its references are written: they are read for that page.
    PaginaActual = static_cast<std::uint16_t>(n);
    ActualizarReferencias();
    Dibujo->Regen();
    AplicarColores();
}

void TEsquema::IrAPagina(int n) {
    // Example with 5 pages: 7 goes to 5, 0 or -3 go to 1, and 3 stays 3.
    const int destino = n > NumPaginas ? NumPaginas : (n <= 0 ? 1 : n);
    const bool cambia = destino != PaginaActual;
    // The selection window lives in the old page's drawing, so it is removed before leaving;
    // reopening the same page keeps it.
    if (cambia) QuitarSeleccion();
    PaginaActual = static_cast<std::uint16_t>(destino);
    // The drawing is reopened even when the page stays the same.
    AbrirPagina(PaginaActual, Folio, Folio1, Apaisado);
    LeerTipoYModo();
    if (cambia) AplicarColores();
    // Without view options both layers are hidden.
    const bool grid = mOpciones && mOpciones->MostrarGrid;
    const bool cajetin = mOpciones && mOpciones->MostrarCajetin;
    grid ? Dibujo->LayerOn("GRID") : Dibujo->LayerOff("GRID");
    cajetin ? Dibujo->LayerOn("CAJA") : Dibujo->LayerOff("CAJA");
    Refrescar();
}

void TEsquema::LeerTipoYModo() {
    Consulta q(*mTablas, "SELECT \"Tipo\", \"Modo\" FROM \"Paginas\" WHERE trim(\"Esquema\") = ? "
                         "AND \"Numero\" = ? ORDER BY rowid LIMIT 1");
    q.param(1, Valor(std::string(Recortar(Codigo))))
        .param(2, Valor(static_cast<int>(PaginaActual)));
    // Without a Paginas row, type and mode keep their previous values.
    if (!q.siguiente()) return;
    const std::string modo = q.valor(1).comoTexto();
    const std::string tipo = q.valor(0).comoTexto();
    // Only the first letter decides; an empty value becomes '\0' and falls to default, leaving the
    // field unchanged.
    switch (modo.empty() ? '\0' : modo[0]) {
    case 'A':
        ModoPagina = kModoAsistido;
        break;
    case 'P':
        ModoPagina = kModoAutomatico;
        break;
    default:
        break;
    }
    switch (tipo.empty() ? '\0' : tipo[0]) {
    case 'M':
        TipoPagina = kTipoMATV;
        break;
    case 'F':
        TipoPagina = kTipoSMATV;
        break;
    case 'S':
        TipoPagina = kTipoSCATV;
        break;
    case 'I':
        TipoPagina = kTipoICT;
        break;
    default:
        break;
    }
}

void TEsquema::ContarPaginas() {
    const std::string codigo(Recortar(Codigo));
    Consulta maximo(*mTablas,
                    "SELECT MAX(\"Numero\") FROM \"Paginas\" WHERE trim(\"Esquema\") = ?");
    maximo.param(1, Valor(codigo));
    const Valor v = maximo.escalar();
    // A schematic without page rows still has its first page: 0 would name no page file.
    PonerNumPaginas(
        v.esNulo() ? 1 : static_cast<int>(std::clamp<std::int64_t>(v.comoEntero(), 0, 1296)));
    // The limited count is written back, so Esquemas.Paginas always matches NumPaginas.
    Consulta grabar(*mTablas, "UPDATE \"Esquemas\" SET \"Paginas\" = ? WHERE trim(\"Cod\") = ?");
    grabar.param(1, Valor(static_cast<int>(NumPaginas))).param(2, Valor(codigo));
    grabar.ejecutar();
}

// ---- Current page's elements and the selection window

void TEsquema::ActualizarReferencias() {
    // Classes CC, CB, PI and PO are skipped; rows with a NULL class are kept through coalesce.
    Consulta q(*mTablas,
               "SELECT \"Clase\", \"Ref\", \"Ref2\", \"IDOCX\" FROM \"Elementos\" WHERE "
               "trim(\"Esquema\") = ? AND \"Pagina\" = ? AND coalesce(\"Clase\", '') NOT IN "
               "('CC', 'CB', 'PI', 'PO') ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(std::string(Recortar(Codigo))))
        .param(2, Valor(static_cast<int>(PaginaActual)));
    while (q.siguiente()) {
        const std::string clase = q.valor(0).comoTexto();
        std::string valores = q.valor(1).comoTexto();
        // For classes AM and A2 the symbol gets Ref2 after "||": Ref "X" with Ref2 "Y" gives
        // "X||Y".
        if (clase == "AM" || clase == "A2") valores += "||" + q.valor(2).comoTexto();
        // IDOCX holds the symbol's handle as hex text, the same value AplicarColores converts with
        // HexAEntero.
        Dibujo->SetAttributes(q.valor(3).comoTexto(), valores);
    }
}

void TEsquema::AplicarColores() {
    Consulta q(*mTablas,
               "SELECT \"IDOCX\", \"Color\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
               "AND \"Pagina\" = ? ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(std::string(Recortar(Codigo))))
        .param(2, Valor(static_cast<int>(PaginaActual)));
    while (q.siguiente()) {
        const auto color = q.valor(1).comoEntero();
        const std::int32_t id = compartido::HexAEntero(q.valor(0).comoTexto());
        // -1 means the row holds no colour; only then may a leftover mark be removed.
        if (color != -1)
            ColorearEntidad(id, static_cast<int>(color));
        else
            QuitarMarca(id);
    }
}

void TEsquema::QuitarMarca(std::int32_t id) {
    // A mark an earlier solve left in the drawing (page files keep entity colours) goes when
    // the row holds none, giving the element back its own colours; any other colour stays.
    const std::string h = compartido::EnteroAHex(id);
    // Stops at the first position whose fixed colour is a mark; one reset to the layer colour
    // covers the whole entity.
    for (const plataforma::cad::Posicion p : Dibujo->PosicionesEntidad(h)) {
        const plataforma::cad::Registro* r = Dibujo->RegistroEn(p);
        if (r && r->colorFijado && EsColorDeMarca(r->color)) {
            Dibujo->SetEntityColor(h, plataforma::cad::kColorPorCapa);
            return;
        }
    }
}

void TEsquema::ColorearEntidad(std::int32_t id, int color) {
    Dibujo->SetEntityColor(compartido::EnteroAHex(id), color);
}

void TEsquema::Refrescar() {
    Dibujo->SetDisplayMode(0);
    Dibujo->Regen();
    // Without a selection window the redraw is all there is to do.
    if (!HayBloque) return;
    plataforma::cad::Posicion desde = 0;
    // Each entity inside the selection polygon is highlighted again, each search resuming from the
    // position last found.
    while (Dibujo->FindInPolygon(1, desde)) {
        Dibujo->Resaltar(Dibujo->GetHandle(), 5);
        desde = Dibujo->GetPosition();
    }
}

void TEsquema::QuitarSeleccion() {
    if (HayBloque) {
        Dibujo->ClearHighlight();
        Dibujo->DeleteEntity("E", IdBloque);
        // Cleared before Refrescar so the redraw does not highlight the removed window's contents
        // again.
        HayBloque = false;
        Refrescar();
    }
    // The flag and corners are reset even when no window existed.
    HayBloque = false;
    VentanaBloque = {};
}

} // namespace vorn
