/*
 * Runs the schema-generation wizard without widgets. The constructor presets the grid texts from
 * the block P and Iniciar resets that block. Siguiente checks the current page by walking Rejillas
 * into Comprobar and the Celdas helpers, then rebuilds what the next page shows or skips it. From
 * the last page Copiar checks pages 2 to 8 again and writes the visible answers into a copy of P
 * that then replaces it. These steps share ColumnasSgBaj, which only the SgSalidas check sets, and
 * the Terminadores lists, whose picks are remembered in mEleccion.
 */
#include "vorn/generador/ModeloAsistente.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Texto.h"

#include <algorithm>
#include <cctype>

namespace vorn {

// Listed in the order of ItemRepartidor and ItemRepartidorPaut: item n above 0 names a splitter
// with n + 1 outputs.
const std::array<std::string, 4> ModeloAsistente::kRepartidores = {
    "Ninguno", "Repartidor de 2 salidas", "Repartidor de 3 salidas", "Repartidor de 4 salidas"};

namespace {

constexpr char kDigitos[] = "La longitud del cable deberá constar exclusivamente de dígitos";
// Used only for SgSalidasConmutador; the other grids refuse non-digits with kDigitos.
constexpr char kDigitosSalidas[] = "En número de salidas deberá constar exclusivamente de dígitos";
constexpr char kPositiva[] = "La longitud debe ser positiva";
constexpr char kPlantas[] = "El número de plantas deberá estar entre 1 y 15";
constexpr char kSalidas[] = "Los derivadores deberán tener 2, 3 o 4 salidas";
constexpr char kSalidasConmutador[] = "Salidas de los conmutadores entre 1 y 4";
constexpr char kSinTipo[] = "Deberá definir el tipo de esquema";
constexpr char kSinCable[] = "Deberá elegir la referencia del cable";
constexpr char kCableFueraCatalogo[] = "La referencia del cable no está en el catálogo";
constexpr char kLarga[] = "La longitud del cable no puede pasar de 999999999 m";
// The longest cable the block's 32-bit lengths take, as nine digits.
constexpr int kMaxMetros = 999999999;
// Title of the notices for a missing type or cable, which use the information icon rather than the
// kNoValido title.
constexpr char kAtencion[] = "¡¡¡ Atención !!!";

// A value refused: its notice.
void Aviso(std::vector<plataforma::Aviso>& avisos, const std::string& texto) {
    // Every refusal shares the title kNoValido and the warning icon; only the text changes.
    avisos.push_back({texto, ModeloAsistente::kNoValido, plataforma::IconoAviso::Aviso});
}

// A whole number typed as digits, with one sign at most; false for anything else. Values beyond
// nine digits read as one more than kMaxMetros (or its opposite), which every range refuses.
bool Entero(const std::string& texto, long long& valor) {
    // One past the limit, so a clamped value still fails the 0..kMaxMetros checks: 12345678901
    // becomes 1000000000 and is refused with kLarga.
    constexpr long long kFuera = kMaxMetros + 1LL;
    if (const auto v = plataforma::LeerEntero(texto)) {
        valor = std::clamp<long long>(*v, -kFuera, kFuera);
        return true;
    }
    // Digits beyond the 64 bits LeerEntero reads are still digits: a length too long.
    const std::string t = plataforma::Recortado(texto);
    // Skips one leading sign; a text that is empty or only a sign leaves no digits to read and is
    // refused.
    const std::size_t inicio = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (t.size() == inicio || !std::all_of(t.begin() + static_cast<std::ptrdiff_t>(inicio), t.end(),
                                           [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // Example: forty nines read as kFuera, and the same with a minus sign in front reads as
    // -kFuera.
    valor = t[0] == '-' ? -kFuera : kFuera;
    return true;
}

// A cell already checked, as the block stores it.
int Valor(const std::string& texto) {
    // A non-number gives 0, and the value is clamped to ±kMaxMetros so the narrowing to int cannot
    // overflow: 1000000000 from Entero becomes 999999999.
    long long v = 0;
    return Entero(texto, v) ? static_cast<int>(std::clamp<long long>(v, -kMaxMetros, kMaxMetros))
                            : 0;
}

// Menu item 1, 2 or 3 becomes kClaseR2, kClaseR2 + 1 or kClaseR2 + 2; item 0 ("Ninguno") and
// anything else give class 0.
std::uint8_t ClaseRepartidor(int item) {
    return item >= 1 && item <= 3 ? static_cast<std::uint8_t>(kClaseR2 + item - 1) : 0;
}

// The inverse for classes kClaseR2..kClaseR4; any other class presets item 0, "Ninguno".
int ItemDeRepartidor(int clase) {
    return clase >= kClaseR2 && clase <= kClaseR4 ? clase - kClaseR2 + 1 : 0;
}

// Checks cells first..last of a grid: an empty cell takes vacia, a cell that is not a whole
// number stops the check, one outside minimo..maximo shows fuera, or grande when given and the
// value is above maximo (and takes reponer when given).
bool Celdas(std::vector<plataforma::Aviso>& avisos, std::string* celdas, int primera, int ultima,
            const char* vacia, int minimo, int maximo, const char* fuera,
            const char* digitos = kDigitos, const char* reponer = nullptr,
            const char* grande = nullptr) {
    // Cells are checked left to right and the first refusal ends the loop, so later cells stay
    // unchecked and only one notice is added.
    for (int i = primera; i <= ultima; ++i) {
        std::string& c = celdas[i];
        // A blank cell is overwritten with the default before parsing, so the grid shows it; for
        // SgPlantas the default "0" is then refused with kPlantas.
        if (plataforma::Recortado(c).empty()) c = std::string(vacia);
        long long v = 0;
        if (!Entero(c, v)) {
            Aviso(avisos, digitos);
            return false;
        }
        if (v < minimo || v > maximo) {
            // grande replaces fuera only above the range: for lengths, -3 shows kPositiva and
            // 1000000000 shows kLarga.
            Aviso(avisos, v > maximo && grande ? grande : fuera);
            // reponer applies only to a range refusal; a non-numeric cell keeps its text after the
            // digits notice.
            if (reponer) c = std::string(reponer);
            return false;
        }
    }
    return true;
}

// Cable lengths in metres: whole numbers from 0 to kMaxMetros.
bool Longitudes(std::vector<plataforma::Aviso>& avisos, std::string* celdas, int cuantas) {
    // A blank length becomes "0", which is accepted.
    return Celdas(avisos, celdas, 1, cuantas, "0", 0, kMaxMetros, kPositiva, kDigitos, nullptr,
                  kLarga);
}

} // namespace

std::string ModeloAsistente::ListaTerminadores::Texto() const {
    // Indice -1, or any index outside Items, reads as the empty text, so Copiar writes an empty
    // Terminador.
    return Indice >= 0 && Indice < static_cast<int>(Items.size()) ? Items[Indice] : std::string();
}

ModeloAsistente::ModeloAsistente(ParametrosGeneracion& p, std::vector<std::string> cables,
                                 std::vector<std::string> terminadores)
    : Cables(std::move(cables)), P(p), mReferenciasTE(std::move(terminadores)) {
    // The cable text starts from the block's reference; ComprobarCable later matches only its
    // first four characters.
    Cable = P.CableRef;
    ItemsRepartidorPaut.assign(kRepartidores.begin(), kRepartidores.end());
    ItemRepartidorPaut = 0;
    // Set before ElegirRepartidor, whose limit to MaxBajantes reads Bajantes.
    Bajantes = std::max(1, static_cast<int>(P.NumBajantes));
    ElegirRepartidor(ItemDeRepartidor(P.Repartidor));
    // Bajantes is then taken again from the block, limited to 1..4 rather than to MaxBajantes.
    Bajantes = std::clamp(static_cast<int>(P.NumBajantes), 1, 4);
    EdCabRep = std::to_string(P.MetrosCabecera);
    const std::string uno = "1", dos = "2";
    // Every cell of every row first gets a start value ("1", or "2" outputs per tap), so hidden
    // rows and unused risers hold no empty text; SgBaj takes the block's outlet counts for all
    // sixteen cells.
    for (int k = 1; k <= kMaxBajantes; ++k) {
        SgBajante[k] = SgPlantas[k] = SgCable[k] = SgCableTomas[k] = uno;
        SgSalidas[k] = dos;
        sgDerivRegusr[2 * k - 1] = sgDerivRegusr[2 * k] = uno;
        SgSalidasConmutador[k] = uno;
        for (int j = 1; j <= kMaxBajantes; ++j) {
            sgSalRepPaut[j][k] = uno;
            cableSalConm[j][k] = uno;
            SgBaj[k][j] = std::to_string(P.TomasSerie[k][j]);
        }
    }
    // Only the risers in use take the block's lengths; tap outputs change only for the two tap
    // classes named here and otherwise stay "2".
    for (int k = 1; k <= P.NumBajantes && k <= kMaxBajantes; ++k) {
        SgBajante[k] = std::to_string(P.MetrosBajante[k]);
        SgPlantas[k] = std::to_string(P.Plantas[k]);
        SgCable[k] = std::to_string(P.MetrosPlanta[k]);
        SgCableTomas[k] = std::to_string(P.MetrosToma[k]);
        sgDerivRegusr[2 * k - 1] = std::to_string(P.MetrosRegistroIzq[k]);
        sgDerivRegusr[2 * k] = std::to_string(P.MetrosRegistroDch[k]);
        for (int j = 1; j <= kMaxBajantes; ++j)
            sgSalRepPaut[j][k] = std::to_string(P.MetrosPaut[j][k]);
        if (P.ClaseDerivador[k] == kClaseD2) SgSalidas[k] = std::string("2");
        if (P.ClaseDerivador[k] == kClaseD4) SgSalidas[k] = std::string("4");
    }
    // SgSalidasExit checks the output counts just preset, which fills ColumnasSgBaj, and opens the
    // terminator lists when a riser in use has three outputs; a refused value leaves a notice in
    // Avisos.
    RotularTomasSerie();
    SgSalidasExit();
}

void ModeloAsistente::Iniciar(const std::string& cableInt) {
    // The status panel shows "?" until a type is chosen.
    if (MostrarTipoInstalacion) MostrarTipoInstalacion("?");
    Finalizado = false;
    Pagina = 0;
    MostrarPagina();
    // The block is reset before Tipo is read back from it, so the type starts from the reset
    // block's value.
    IniciarParametrosGeneracion(P, cableInt);
    Tipo = P.TipoInstalacion;
    ICTHabilitado = Tipo == kInstalacionICT;
    ItemICT = 0; // the block's TipoICT, 0 after the reset
}

void ModeloAsistente::MostrarPagina() {
    AtrasHabilitado = Pagina != 0;
    // Pages count from 0 but show from 1: Pagina 9 reads "Página 10 de 10" and takes the Finalizar
    // button.
    Titulo = kTitulo + std::to_string(Pagina + 1) + " de " + std::to_string(kPaginas);
    Boton = Pagina == kPaginas - 1 ? kFinalizar : kSiguiente;
}

bool ModeloAsistente::Siguiente() {
    // A refusal leaves Pagina and the block as they are; the reason is in Avisos.
    if (!ValidarPagina(Pagina)) return false;
    // The switch cable lengths go into the block as soon as page 8 is passed, before Copiar,
    // reading only the visible cells of each row.
    if (Pagina == 8 && Conm4())
        for (int j = 1; j <= kMaxBajantes; ++j)
            for (int k = 1; k <= ColumnasVisibles(Control::cableSalConm, j); ++k)
                P.MetrosConmutador[j][k] = Valor(cableSalConm[j][k]);
    ++Pagina;
    if (Pagina >= kPaginas) {
        // The wizard stays on its last page unless the copy ends it or shows another page.
        Pagina = kPaginas - 1;
        MostrarPagina();
        // Copiar's result is returned: true only when every answer was copied.
        return Copiar();
    }
    MostrarPagina();
    // Entering a page rebuilds its controls from the earlier answers.
    switch (Pagina) {
    case 3:
        HabilitarTerminadores();
        break;
    case 5:
        // Only the user access points of an ICT have splitters after them.
        if (!Paut())
            Pagina = 6;
        else
            ReconstruirRepartidorPaut();
        break;
    case 7:
        EntrarPagina7();
        break;
    case 8:
        SgSalidasConmutadorExit();
        // Page 8 holds only the switch cables, so without four-output switches it is skipped;
        // MostrarPagina already ran for page 8, so the Finalizar button is set here.
        if (!Conm4()) {
            Pagina = 9;
            Boton = kFinalizar;
        }
        break;
    default:
        break;
    }
    return false;
}

void ModeloAsistente::Atras() {
    // Going back from page 0 stays on 0.
    Pagina = std::max(0, Pagina - 1);
    MostrarPagina();
    Boton = kSiguiente;
    // These skips mirror Siguiente's: pages 5 and 8 are passed over when hidden, after
    // MostrarPagina has run for them.
    if (Pagina == 5 && !Paut()) Pagina = 4;
    if (Pagina == 8 && !Conm4()) Pagina = 7;
}

void ModeloAsistente::ElegirTipo(int tipo) {
    Tipo = tipo;
    ICTHabilitado = Tipo == kInstalacionICT;
    // Re-applies the ICT option so the switch grid's visibility and the outlet limit follow the
    // new type.
    ElegirICT(ItemICT);
    if (MostrarTipoInstalacion) {
        MostrarTipoInstalacion("?");
        MostrarTipoInstalacion(Tipo == kInstalacionMATV    ? "MATV"
                               : Tipo == kInstalacionSMATV ? "SMATV"
                                                           : "ICT");
    }
    // Runs after ElegirICT, which may have shown the left and right lengths; only an ICT keeps
    // them.
    if (Tipo != kInstalacionICT) DerivRegusrVisible = false;
}

void ModeloAsistente::ElegirICT(int item) {
    ItemICT = item;
    // Item 3 is the double-outlet option and needs the user's consent.
    if (item == 3) {
        const plataforma::Aviso pregunta{
            "Pulse Aceptar para seleccionar tomas dobles.\nEsta opción NO SE RECOMIENDA.",
            "Tomas Dobles", plataforma::IconoAviso::Aviso};
        if (Confirmar && !Confirmar(pregunta)) {
            // A refusal falls back to item 0 through the same path, which shows the left and right
            // lengths again.
            ElegirICT(0);
            return;
        }
        DerivRegusrVisible = false;
    } else {
        DerivRegusrVisible = true;
    }
    // Only ICT item 1 shows the switch outputs grid.
    SalidasConmutadorVisible = Conm4();
    // The three-outlet limit of four-output taps after user access points holds until the
    // installation changes.
    mMaxTres = false;
    RotularTomasSerie();
}

int ModeloAsistente::MaxTomas() const {
    if (mMaxTres) return 3;
    // Example: an ICT with item 0 allows 4 outlets per output; with item 2, or any other type, 5;
    // and 3 once ReconstruirRepartidorPaut has found a four-output tap.
    return Tipo == kInstalacionICT && ItemICT != 2 ? 4 : 5;
}

void ModeloAsistente::RotularTomasSerie() {
    LbTomasSerie =
        "Numero de tomas en serie por cada salida (Max. " + std::to_string(MaxTomas()) + "):";
}

void ModeloAsistente::ElegirRepartidor(int item) {
    // Item 0 means no splitter: one riser at most, with the riser count and SgBajante hidden; item
    // 2 allows up to three risers.
    ItemRepartidor = std::clamp(item, 0, 3);
    BajantesHabilitado = ItemRepartidor > 0;
    MaxBajantes = ItemRepartidor + 1;
    // Lowering the limit pulls Bajantes down with it; raising it leaves Bajantes as it is.
    if (Bajantes > MaxBajantes) ElegirBajantes(MaxBajantes);
}

void ModeloAsistente::ElegirBajantes(int n) {
    Bajantes = std::clamp(n, 1, MaxBajantes);
}

void ModeloAsistente::ElegirRepartidorPaut(int item) {
    // The item is kept within the current list, which ReconstruirRepartidorPaut may have cut to
    // one or two entries.
    ItemRepartidorPaut = std::clamp(item, 0, static_cast<int>(ItemsRepartidorPaut.size()) - 1);
    // A splitter with n + 1 outputs shows that many rows of sgSalRepPaut: item 1 gives 2 rows,
    // "Ninguno" none.
    FilasRepartidorPaut = ItemRepartidorPaut == 0 ? 0 : ItemRepartidorPaut + 1;
}

void ModeloAsistente::ElegirTerminador(int k, int indice) {
    ListaTerminadores& l = Terminadores[k];
    // An index outside the list clears the choice and its remembered text.
    l.Indice = indice >= 0 && indice < static_cast<int>(l.Items.size()) ? indice : -1;
    // Remembered so that a later refill and Seleccionar can find the same reference again.
    mEleccion[k] = l.Texto();
}

void ModeloAsistente::Seleccionar(int k) {
    ListaTerminadores& l = Terminadores[k];
    l.Habilitada = true;
    const auto elegida = std::find(l.Items.begin(), l.Items.end(), mEleccion[k]);
    // The pick is restored only while it is still in the list; otherwise the first reference is
    // shown, or none when the catalogue is empty.
    if (!mEleccion[k].empty() && elegida != l.Items.end())
        l.Indice = static_cast<int>(elegida - l.Items.begin());
    else
        l.Indice = l.Items.empty() ? -1 : 0;
}

void ModeloAsistente::ReconstruirRepartidorPaut() {
    // Kept to restore the user's choice after the list changes.
    const int anterior = ItemRepartidorPaut;
    bool marcado = false;
    // Per riser in use: a three-output tap leaves only "Ninguno" and ends the scan. A four-output
    // tap leaves "Ninguno" and the 2-output splitter and marks the three-outlet limit. A
    // two-output riser restores the full list only while no four-output tap was seen. Example:
    // outputs 2, 4, 2 give two items and mMaxTres true; 4 then 3 give one item, mMaxTres still
    // true.
    for (int k = 1; k <= Bajantes; ++k) {
        const int v = Valor(SgSalidas[k]);
        if (v > 2) {
            ItemsRepartidorPaut.clear();
            if (v == 3) {
                ItemsRepartidorPaut = {kRepartidores[0]};
                break;
            }
            ItemsRepartidorPaut = {kRepartidores[0], kRepartidores[1]};
            marcado = true;
        } else if (!marcado) {
            ItemsRepartidorPaut.assign(kRepartidores.begin(), kRepartidores.end());
        }
    }
    // The previous choice stays when the new list still has it.
    ElegirRepartidorPaut(
        anterior < 0 || anterior >= static_cast<int>(ItemsRepartidorPaut.size()) ? 0 : anterior);
    // The outlet limit and its label follow the scan, so the SgBaj checks on page 6 use it.
    mMaxTres = marcado;
    RotularTomasSerie();
}

void ModeloAsistente::Llenar(int k) {
    ListaTerminadores& l = Terminadores[k];
    // Each list holds the whole catalogue of terminator references.
    l.Items = mReferenciasTE;
    // A refill keeps the selection, so a reference chosen for another use is not lost.
    if (l.Indice >= static_cast<int>(l.Items.size())) l.Indice = -1;
}

void ModeloAsistente::HabilitarTerminadores() {
    // w is the main splitter's output count: item 2 gives 3.
    const int w = ItemRepartidor + 1;
    // More outputs than risers leave outputs without a riser, each needing a terminator. Example:
    // w = 3 with one riser enables lists 2 and 3, while lists 1 and 4 are disabled.
    if (Bajantes < w) {
        TerminadoresVisibles = true;
        for (int k = 1; k <= kMaxBajantes; ++k) {
            Llenar(k);
            if (k > Bajantes && k <= w)
                Seleccionar(k);
            else
                Terminadores[k].Habilitada = false;
        }
        return;
    }
    // Otherwise every list is hidden and cleared, and the tap check may open lists again for
    // three-output taps.
    TerminadoresVisibles = false;
    for (int k = 1; k <= kMaxBajantes; ++k) {
        Terminadores[k].Habilitada = false;
        Terminadores[k].Indice = -1;
    }
    SgSalidasExit();
}

void ModeloAsistente::EntrarPagina7() {
    // Only the risers in use have taps.
    const auto tresSalidas = [this](int k) {
        return k <= Bajantes && plataforma::Recortado(SgSalidas[k]) == "3";
    };
    bool tres = false;
    // Any riser in use whose trimmed text is exactly "3" turns the lists on.
    for (int k = 1; k <= kMaxBajantes; ++k) tres |= tresSalidas(k);
    if (!tres) {
        // With no three-output tap, list 1 is closed and the splitter's free outputs decide the
        // rest.
        Terminadores[1].Habilitada = false;
        HabilitarTerminadores();
        return;
    }
    TerminadoresVisibles = true;
    for (int k = 1; k <= kMaxBajantes; ++k) {
        Llenar(k);
        // List 1 opens only for its own riser; lists 2 to 4 also stay open when the splitter's
        // free outputs opened them earlier.
        if (tresSalidas(k) || (k > 1 && Terminadores[k].Habilitada))
            Seleccionar(k);
        else
            Terminadores[k].Habilitada = false;
    }
}

bool ModeloAsistente::SgSalidasExit() {
    // The check refreshes ColumnasSgBaj, which the next loop reads; on a refusal nothing else
    // changes.
    if (!Comprobar(Control::SgSalidas)) return false;
    bool tres = false;
    // Only risers in use count.
    for (int k = 1; k <= Bajantes; ++k) tres |= ColumnasSgBaj[k] == 3;
    if (tres) EntrarPagina7();
    return true;
}

void ModeloAsistente::SgSalidasConmutadorExit() {
    Comprobar(Control::SgSalidasConmutador);
    // The lists are first rebuilt from the splitter and the taps, before the switch case is
    // applied.
    HabilitarTerminadores();
    SgSalidasExit();
    bool inactivas = false;
    // All four switch cells are read, hidden or not; any switch with fewer than four outputs
    // counts.
    for (int m = 1; m <= kMaxBajantes; ++m) inactivas |= Valor(SgSalidasConmutador[m]) < 4;
    // Without four-output switches, or with every switch at four outputs, all lists are cleared
    // and rebuilt from the splitter and taps alone.
    if (!(Conm4() && inactivas)) {
        TerminadoresVisibles = false;
        for (int k = 1; k <= kMaxBajantes; ++k) {
            Terminadores[k].Habilitada = false;
            Terminadores[k].Indice = -1;
        }
        HabilitarTerminadores();
        SgSalidasExit();
        return;
    }
    TerminadoresVisibles = true;
    for (int k = 1; k <= kMaxBajantes; ++k) {
        Llenar(k);
        // Each riser in use gets its list enabled with the user's pick kept; the other lists keep
        // their earlier enabled state.
        if (k <= Bajantes) Seleccionar(k);
    }
}

bool ModeloAsistente::Validar(Control c, int n) {
    switch (c) {
    case Control::SgSalidas:
        // SgSalidas also opens terminator lists for three-output taps.
        return SgSalidasExit();
    case Control::SgSalidasConmutador:
        // The switch grid's side effects run only after it passes.
        if (!Comprobar(c, n)) return false;
        SgSalidasConmutadorExit();
        return true;
    default:
        return Comprobar(c, n);
    }
}

bool ModeloAsistente::Comprobar(Control c, int n) {
    switch (c) {
    case Control::EdCabRep: {
        // A blank header length counts as 0.
        if (plataforma::Recortado(EdCabRep).empty()) EdCabRep = std::string("0");
        // Unlike the grids, the header length is read as a real number with a point or a comma:
        // 12,5 passes.
        const auto leido = plataforma::LeerReal(EdCabRep, plataforma::SeparadorDecimal::PuntoOComa);
        if (!leido) {
            Aviso(Avisos, kDigitos);
            return false;
        }
        const double v = *leido;
        if (v < 0) {
            Aviso(Avisos, kPositiva);
            return false;
        }
        // The same upper bound as the grids, checked on the real value.
        if (v > kMaxMetros) {
            Aviso(Avisos, kLarga);
            return false;
        }
        return true;
    }
    case Control::SgBajante:
        return Longitudes(Avisos, SgBajante.data(), ColumnasVisibles(c));
    case Control::SgCable:
        return Longitudes(Avisos, SgCable.data(), ColumnasVisibles(c));
    case Control::SgCableTomas:
        return Longitudes(Avisos, SgCableTomas.data(), ColumnasVisibles(c));
    case Control::sgDerivRegusr:
        return Longitudes(Avisos, sgDerivRegusr.data(), ColumnasVisibles(c));
    case Control::sgSalRepPaut:
        // Row n: output n of the user-access splitter, or of the switch below.
        return Longitudes(Avisos, sgSalRepPaut[n].data(), ColumnasVisibles(c, n));
    case Control::cableSalConm:
        return Longitudes(Avisos, cableSalConm[n].data(), ColumnasVisibles(c, n));
    case Control::SgPlantas:
        // A blank floor count becomes "0" and is refused: floors run from 1 to kMaxPlantas.
        return Celdas(Avisos, SgPlantas.data(), 1, ColumnasVisibles(c), "0", 1, kMaxPlantas,
                      kPlantas);
    case Control::SgSalidas:
        // A value outside 2..4 is refused and the cell is reset to "2".
        if (!Celdas(Avisos, SgSalidas.data(), 1, ColumnasVisibles(c), "0", 2, 4, kSalidas, kDigitos,
                    "2"))
            return false;
        // All four risers are read, in use or not; a non-numeric cell gives 0, which
        // ColumnasVisibles raises to 1.
        for (int k = 1; k <= kMaxBajantes; ++k) ColumnasSgBaj[k] = Valor(SgSalidas[k]);
        return true;
    case Control::SgSalidasConmutador:
        return Celdas(Avisos, SgSalidasConmutador.data(), 1, ColumnasVisibles(c), "0", 1, 4,
                      kSalidasConmutador, kDigitosSalidas);
    case Control::SgBaj: {
        const int visibles = ColumnasVisibles(c, n);
        for (int j = 1; j <= visibles; ++j) {
            std::string& celda = SgBaj[n][j];
            // Before the range check a blank or "0" outlet count becomes "1", so it cannot be
            // refused as too small.
            if (plataforma::Recortado(celda).empty() || plataforma::Recortado(celda) == "0")
                celda = std::string("1");
        }
        // The limit follows the type, the ICT option and any four-output tap before user access
        // points.
        const int maximo = MaxTomas();
        // The message is built for this call and lives until Celdas returns.
        return Celdas(
            Avisos, SgBaj[n].data(), 1, visibles, "1", 1, maximo,
            ("Solo se podrán poner un máximo de " + std::to_string(maximo) + " tomas").c_str());
    }
    }
    return true;
}

int ModeloAsistente::ColumnasVisibles(Control c, int n) const {
    switch (c) {
    case Control::EdCabRep:
        return 1;
    case Control::SgBajante:
        // The riser lengths exist only with a splitter.
        return BajantesHabilitado ? Bajantes : 0;
    case Control::SgPlantas:
    case Control::SgCable:
    case Control::SgSalidas:
    case Control::SgCableTomas:
        return Bajantes;
    case Control::sgDerivRegusr:
        // Two cells per riser: 2k-1 on the left, 2k on the right.
        return DerivRegusrVisible ? 2 * Bajantes : 0;
    case Control::SgSalidasConmutador:
        return SalidasConmutadorVisible ? kMaxBajantes : 0;
    case Control::SgBaj:
        // Row n shows its riser's tap outputs, kept within 1..4: a riser whose outputs were never
        // checked shows one cell.
        return n >= 1 && n <= Bajantes ? std::clamp(ColumnasSgBaj[n], 1, kMaxBajantes) : 0;
    case Control::sgSalRepPaut:
        // Row n of the splitter lengths shows only for the first FilasRepartidorPaut outputs.
        return Paut() && n >= 1 && n <= FilasRepartidorPaut ? Bajantes : 0;
    case Control::cableSalConm:
        return Conm4() ? Bajantes : 0;
    }
    return 0;
}

bool ModeloAsistente::ComprobarCable() {
    const std::string texto = plataforma::Recortado(Cable);
    if (texto.empty()) {
        // A missing cable gets an information notice under kAtencion rather than a refusal.
        Avisos.push_back({kSinCable, kAtencion, plataforma::IconoAviso::Informacion});
        return false;
    }
    // Only the first four characters, trimmed, are compared, both in the typed text and in each
    // catalogue entry.
    const std::string ref = plataforma::Recortado(texto.substr(0, 4));
    for (const auto& c : Cables)
        if (plataforma::Recortado(plataforma::Recortado(c).substr(0, 4)) == ref) return true;
    Aviso(Avisos, kCableFueraCatalogo);
    return false;
}

// The checks of one page's fields, without the focus handlers' effects on other controls (a
// terminator already picked stays as it is).
bool ModeloAsistente::ValidarPagina(int pagina) {
    // Page 2 also holds the cable choice and page 3 the header length.
    if (pagina == 2 && !ComprobarCable()) return false;
    if (pagina == 3 && !Comprobar(Control::EdCabRep)) return false;
    // Grids are checked in Rejillas order, and the first refusal stops the page.
    for (const Rejilla& r : Rejillas())
        if (r.pagina == pagina && !Comprobar(r.control, r.n)) return false;
    return true;
}

const std::vector<ModeloAsistente::Rejilla>& ModeloAsistente::Rejillas() {
    // Built once on first use; its order is the order a page checks its grids, and so which notice
    // comes first.
    static const std::vector<Rejilla> rejillas = [] {
        // Entries are control, row n, page: the riser lengths on page 3; floors, floor cables and
        // tap outputs on page 4.
        std::vector<Rejilla> r = {{Control::SgBajante, 0, 3},
                                  {Control::SgPlantas, 0, 4},
                                  {Control::SgCable, 0, 4},
                                  {Control::SgSalidas, 0, 4}};
        // Page 5 has one row per user-access splitter output; page 6 has one tap row per riser.
        for (int j = 1; j <= kMaxBajantes; ++j) r.push_back({Control::sgSalRepPaut, j, 5});
        for (int k = 1; k <= kMaxBajantes; ++k) r.push_back({Control::SgBaj, k, 6});
        // Page 7 holds the outlet cables, left and right lengths and switch outputs; page 8 holds
        // the switch cable rows.
        r.push_back({Control::SgCableTomas, 0, 7});
        r.push_back({Control::sgDerivRegusr, 0, 7});
        r.push_back({Control::SgSalidasConmutador, 0, 7});
        for (int j = 1; j <= kMaxBajantes; ++j) r.push_back({Control::cableSalConm, j, 8});
        return r;
    }();
    return rejillas;
}

// at() throws std::out_of_range for a row or cell past the arrays.
std::string& ModeloAsistente::Celda(Control c, int n, int i) {
    switch (c) {
    case Control::SgBajante:
        return SgBajante.at(i);
    case Control::SgPlantas:
        return SgPlantas.at(i);
    case Control::SgCable:
        return SgCable.at(i);
    case Control::SgSalidas:
        return SgSalidas.at(i);
    case Control::SgCableTomas:
        return SgCableTomas.at(i);
    case Control::sgDerivRegusr:
        return sgDerivRegusr.at(i);
    case Control::SgSalidasConmutador:
        return SgSalidasConmutador.at(i);
    case Control::SgBaj:
        return SgBaj.at(n).at(i);
    case Control::sgSalRepPaut:
        return sgSalRepPaut.at(n).at(i);
    case Control::cableSalConm:
        return cableSalConm.at(n).at(i);
    case Control::EdCabRep:
        break;
    }
    // EdCabRep is a single field, returned whatever n and i are.
    return EdCabRep;
}

bool ModeloAsistente::Copiar() {
    // Without an installation type nothing is checked or copied, and the wizard goes to page 1.
    if (Tipo == kInstalacionNinguna) {
        Avisos.push_back({kSinTipo, kAtencion, plataforma::IconoAviso::Informacion});
        Pagina = 1;
        MostrarPagina();
        // Set after MostrarPagina, so this title replaces the one it built.
        Titulo = kTitulo + std::string("1 de ") + std::to_string(kPaginas);
        return false;
    }
    // Every answer is checked again before any is copied: a refusal shows the page it is on.
    for (int pagina = 2; pagina <= 8; ++pagina)
        if (!ValidarPagina(pagina)) {
            Pagina = pagina;
            MostrarPagina();
            return false;
        }

    // Into a copy, the block taking it whole once every answer is in.
    ParametrosGeneracion q = P;
    // Indexed by ItemICT 0..3; any other item, or a type other than ICT, stores 0.
    static constexpr std::uint8_t kICT[] = {kICTConmutadores, kICTConmutadores4, kICTPaut,
                                            kICTTomasDobles};
    q.TipoInstalacion = static_cast<std::uint8_t>(Tipo);
    q.TipoICT = Tipo == kInstalacionICT && ItemICT >= 0 && ItemICT <= 3 ? kICT[ItemICT] : 0;
    // The stored reference is the same four-character key that ComprobarCable matched.
    q.CableRef = plataforma::Recortado(plataforma::Recortado(Cable).substr(0, 4));
    q.Repartidor = ClaseRepartidor(ItemRepartidor);
    q.RepartidorPaut = ClaseRepartidor(ItemRepartidorPaut);
    q.NumBajantes = static_cast<std::uint8_t>(Bajantes);
    const int w = SalidasRepartidor(q.Repartidor);
    // Splitter outputs past the last riser take their terminator. Example: a 3-output splitter
    // with one riser fills Terminador[2] and [3]; with no splitter w is 1 and nothing is filled.
    for (int k = q.NumBajantes + 1; k <= w; ++k) q.Terminador[k] = Terminadores[k].Texto();
    q.MetrosCabecera = compartido::TextoAEntero(EdCabRep);
    // Only what the user sees is copied: a hidden cell leaves its field at the reset value.
    const auto visible = [this](Control c, int n, int i) { return i <= ColumnasVisibles(c, n); };
    // Fields of risers past NumBajantes keep the block's values.
    for (int k = 1; k <= q.NumBajantes; ++k) {
        if (visible(Control::SgBajante, 0, k)) q.MetrosBajante[k] = Valor(SgBajante[k]);
        q.MetrosPlanta[k] = Valor(SgCable[k]);
        const int salidas = Valor(SgSalidas[k]);
        // Two outputs use the two-output tap class; three or four use the four-output class, and a
        // three-output tap also stores its free output's terminator.
        if (salidas == 2) {
            q.ClaseDerivador[k] = kClaseD2;
        } else if (salidas == 3 || salidas == 4) {
            q.ClaseDerivador[k] = kClaseD4;
            if (salidas == 3) q.Terminador[k] = Terminadores[k].Texto();
        }
        if (salidas >= 2 && salidas <= 4) q.SalidasDerivador[k] = salidas;
        int plantas = Valor(SgPlantas[k]);
        // Four-output switches with a four-output tap cap the floors at kMaxPlantasConm4, and
        // every riser is capped at kMaxPlantas.
        if (q.TipoICT == kICTConmutadores4 && q.ClaseDerivador[k] == kClaseD4 &&
            plantas > kMaxPlantasConm4)
            plantas = kMaxPlantasConm4;
        plantas = std::min(plantas, kMaxPlantas);
        // The capped count is written back to the grid so the form shows what was stored.
        SgPlantas[k] = std::to_string(plantas);
        q.Plantas[k] = plantas;
        // Only the visible outputs are copied; the rest keep the block's values.
        for (int j = 1; j <= ColumnasVisibles(Control::SgBaj, k); ++j)
            q.TomasSerie[k][j] = Valor(SgBaj[k][j]);
        // A three-output tap shows three cells: the third is the output the generators draw
        // as the fourth, and the one left free has no outlets.
        if (q.ClaseDerivador[k] == kClaseD4 && q.SalidasDerivador[k] == 3) {
            // Example: cells 2, 1, 3 on a three-output tap store 2, 1, 0, 3.
            q.TomasSerie[k][4] = q.TomasSerie[k][3];
            q.TomasSerie[k][3] = 0;
        }
        q.MetrosToma[k] = Valor(SgCableTomas[k]);
        // Both sides are copied when the pair of riser k is visible.
        if (visible(Control::sgDerivRegusr, 0, 2 * k)) {
            q.MetrosRegistroIzq[k] = Valor(sgDerivRegusr[2 * k - 1]);
            q.MetrosRegistroDch[k] = Valor(sgDerivRegusr[2 * k]);
        }
        // Row j is copied only while it is visible: the ICT option is Paut and j is within the
        // splitter's outputs.
        for (int j = 1; j <= kMaxBajantes; ++j)
            if (visible(Control::sgSalRepPaut, j, k))
                q.MetrosPaut[j][k] = Valor(sgSalRepPaut[j][k]);
    }
    // Switch outputs are copied only while the switch grid is shown.
    for (int j = 1; j <= ColumnasVisibles(Control::SgSalidasConmutador); ++j)
        q.SalidasConmutador[j] = Valor(SgSalidasConmutador[j]);
    // With four-output switches every list's text is stored, overriding the terminators set above.
    if (Conm4())
        for (int k = 1; k <= kMaxBajantes; ++k) q.Terminador[k] = Terminadores[k].Texto();
    // Copied back in one assignment, after every field of q is set.
    P = std::move(q);
    Finalizado = true;
    return true;
}

} // namespace vorn
