/*
 * Builds the printed results as banded reports: one table for the whole schematic, with a line per
 * element in ID order, and one for a single element, with a line per row. Both use the same parts.
 * Encabezado writes the page title followed by the schematic code. Celda draws a framed box with
 * its text. Pie writes a rule, the program line and the page number. A value is printed either as
 * a level, which is the band's headend level minus the attenuation, or as the attenuation itself.
 * A missing value leaves its box empty.
 */
#include "vorn/editor/InformesResultados.h"

#include "compartido/Numeros.h"
#include "plataforma/base/TextoQt.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace vorn {

using plataforma::TextoQt;

namespace inf = plataforma::informe;

namespace {

// Left edge of the title, the footer text and the footer rule. The rule runs 646 units from here
// to 726, which is where the last table column ends (662 + 64).
constexpr double kIzquierda = 80;
constexpr double kAnchoLinea = 646;

// A column's title and the horizontal position of its box. Each box starts one unit before the
// previous one ends (80 + 81 = 161, and the next starts at 160), so neighbouring frames share a
// border line.
struct Columna {
    const char* titulo;
    double izquierda;
    double ancho;
};

// Element, reference, error mark and the eight bands of the printed results.
constexpr Columna kColumnas[] = {{"Elemento", 80, 81},  {"Ref.", 160, 57},     {"Erróneo", 216, 57},
                                 {"C.Ret.", 272, 57},   {"BI", 328, 55},       {"FM", 382, 57},
                                 {"BIII", 438, 57},     {"BIV", 494, 57},      {"BV", 550, 57},
                                 {"FI (750)", 606, 57}, {"FI (2150)", 662, 64}};

// The band columns of one element's report: wide enough for "FI (2150)" in bold.
constexpr double kColumnaBanda = 230;
// The step is one unit less than the width, so band boxes overlap by one unit like the columns
// above. With eight bands the last box ends at 230 + 63·7 + 64 = 735.
constexpr double kPasoBanda = 63;
constexpr double kAnchoBanda = 64;

// Indexed by band number 0 to 7, in the same order as kColumnas[3] to kColumnas[10]. Without the
// IF bands only the first six are used.
constexpr const char* kTitulosBanda[] = {"C.Ret.", "BI", "FM",       "BIII",
                                         "BIV",    "BV", "FI (750)", "FI (2150)"};

// A bold 16-pixel title font. The single flag turns on both italic and underline: the title text
// uses true, and the code printed after it uses false.
inf::Fuente FuenteTitulo(bool subrayada) {
    inf::Fuente f;
    f.familia = QStringLiteral("Times New Roman");
    f.pixeles = 16;
    f.negrita = true;
    f.cursiva = subrayada;
    f.subrayada = subrayada;
    return f;
}

inf::Fuente FuenteTabla(bool negrita) {
    inf::Fuente f;
    f.familia = QStringLiteral("MS Sans Serif");
    f.pixeles = 11;
    f.negrita = negrita;
    return f;
}

// The title and the schematic code after it.
void Encabezado(inf::Banda& banda, const std::string& codigo, ModoInforme modo, double y) {
    // The QFont below must match fTitulo in family, size, bold and italic, because its advance
    // places the code 4 units after the title. If the two drift apart, the code is printed over
    // the title or leaves a gap.
    const QString titulo = modo == ModoInforme::Niveles
                               ? QStringLiteral("Listado de NIVELES del esquema ")
                               : QStringLiteral("Listado de ATENUACIONES del esquema ");
    const inf::Fuente fTitulo = FuenteTitulo(true);
    QFont q(fTitulo.familia);
    q.setPixelSize(16);
    q.setBold(true);
    q.setItalic(true);
    banda << inf::Texto(kIzquierda, y, titulo, fTitulo)
          << inf::Texto(kIzquierda + QFontMetricsF(q).horizontalAdvance(titulo) + 4, y,
                        TextoQt(codigo), FuenteTitulo(false));
}

// A box with its text: left-aligned and centred texts keep 2 units from the box's edges.
void Celda(inf::Banda& banda, double x, double y, double ancho, const QString& texto,
           const inf::Fuente& fuente, inf::Alineacion alineacion) {
    // Boxes are 20 units tall. The text rectangle is inset 3 units on each side and is 15 units
    // high; an empty text draws only the frame.
    banda << inf::Marco(QRectF(x, y, ancho, 20));
    if (!texto.isEmpty())
        banda << inf::TextoEn(QRectF(x + 3, y + 3, ancho - 6, 15), texto, fuente, alineacion);
}

inf::Banda Pie(ModoInforme modo) {
    // The footer is 35 units tall, with the rule at y = 4 and both texts at y = 10.
    inf::Banda pie(35);
    pie << inf::Linea(QPointF(kIzquierda, 4), QPointF(kIzquierda + kAnchoLinea, 4));
    pie << inf::Texto(kIzquierda, 10,
                      modo == ModoInforme::Niveles ? QStringLiteral("VORN 2.0 : Niveles")
                                                   : QStringLiteral("VORN 2.0 : Atenuaciones"),
                      FuenteTabla(false));
    // An empty right-aligned text ending at the rule's right end. Its conNumeroPagina flag makes
    // it carry the page number.
    inf::Elemento numero =
        inf::TextoDerecha(kIzquierda + kAnchoLinea, 10, QString(), FuenteTabla(false));
    numero.conNumeroPagina = true;
    pie << numero;
    return pie;
}

// Empty without an attenuation. In level mode the attenuation is subtracted from the band's
// headend level: for example, headend 90.5 and attenuation 12.25 print as 78.25.
QString Valor(double nivelCabecera, const std::optional<double>& atenuacion, ModoInforme modo) {
    if (!atenuacion) return {};
    return TextoQt(compartido::TextoDosDecimales(
        modo == ModoInforme::Niveles ? nivelCabecera - *atenuacion : *atenuacion));
}

// "EJ1 - Niveles", "EJ1 - D3 - Atenuaciones": what a print names its job and its PDF file.
QString NombreInforme(const std::string& codigo, const std::string& elemento, ModoInforme modo) {
    // An empty element name leaves out the middle part, so only code and mode remain.
    QString nombre = TextoQt(codigo);
    if (!elemento.empty()) nombre += QStringLiteral(" - ") + TextoQt(elemento);
    return nombre + (modo == ModoInforme::Niveles ? QStringLiteral(" - Niveles")
                                                  : QStringLiteral(" - Atenuaciones"));
}

} // namespace

inf::Informe InformeResultados(const ResultadosEsquema& resultados, const std::string& codigo,
                               ModoInforme modo) {
    const auto& bandas = resultados.Bandas;
    // Band codes are searched across the whole result set. A single element with band 0 keeps the
    // C.Ret. values visible for every line.
    const bool hayBanda0 = std::find(bandas.begin(), bandas.end(), 0) != bandas.end();
    const bool hayFI = std::find(bandas.begin(), bandas.end(), 6) != bandas.end();
    // 11 columns print all of kColumnas. 9 columns drop the last two, the FI (750) and FI (2150)
    // bands.
    const int columnas = hayFI ? 11 : 9;

    inf::Informe informe;
    informe.PonerNombre(NombreInforme(codigo, {}, modo));
    // An 81-unit page header with the title at y = 24. The column titles follow in a 41-unit band,
    // with boxes at y = 16.
    inf::Banda cabecera(81);
    Encabezado(cabecera, codigo, modo, 24);
    informe.PonerCabeceraPagina(std::move(cabecera));

    inf::Banda titulos(41);
    for (int c = 0; c < columnas; ++c)
        Celda(titulos, kColumnas[c].izquierda, 16, kColumnas[c].ancho,
              QString::fromUtf8(kColumnas[c].titulo), FuenteTabla(true), inf::Alineacion::Centro);
    informe.PonerCabeceraColumnas(std::move(titulos));

    // Each line is 19 units tall while its boxes are 20, so consecutive rows share a border, as
    // the columns do.
    for (const FilaResultados* f : resultados.PorID()) {
        inf::Banda linea(19);
        // A faulty element of class CB is marked ERROR; any other faulty element is marked SI.
        const bool cabeceraRed = f->Clase == "CB";
        Celda(linea, 80, 0, 81, TextoQt(f->Descr), FuenteTabla(true), inf::Alineacion::Izquierda);
        Celda(linea, 160, 0, 57, TextoQt(f->Ref), FuenteTabla(false), inf::Alineacion::Centro);
        Celda(linea, 216, 0, 57,
              f->Erroneo ? (cabeceraRed ? QStringLiteral("ERROR") : QStringLiteral("SI"))
                         : QString(),
              FuenteTabla(false), inf::Alineacion::Izquierda);
        // b is the band index into NivelCabecera and Atenuacion, and b + 3 is its table column.
        // That gives 8 bands with FI and 6 without.
        for (int b = 0; b + 3 < columnas; ++b) {
            const auto i = static_cast<std::size_t>(b);
            // The band 0 column is blanked for every line when no result carries band 0, even if
            // this element holds a value there.
            const bool oculta = b == 0 && !hayBanda0;
            Celda(linea, kColumnas[b + 3].izquierda, 0, kColumnas[b + 3].ancho,
                  oculta ? QString() : Valor(resultados.NivelCabecera[i], f->Atenuacion[i], modo),
                  FuenteTabla(false), inf::Alineacion::Derecha);
        }
        informe.Anadir(std::move(linea));
    }
    informe.PonerPiePagina(Pie(modo));
    return informe;
}

// The banda index is used unchecked, so callers keep it within the band arrays. NoAplica is tested
// before the value, so a band marked not applicable prints "-" even when it holds an attenuation.
std::string TextoResultado(const ResultadosElemento& r, const ResultadosElemento::Fila& fila,
                           int banda, ModoInforme modo) {
    const auto b = static_cast<std::size_t>(banda);
    if (fila.NoAplica[b]) return "-";
    if (!fila.Atenuacion[b]) return {};
    return compartido::TextoDosDecimales(modo == ModoInforme::Niveles
                                             ? r.NivelCabecera[b] - *fila.Atenuacion[b]
                                             : *fila.Atenuacion[b]);
}

inf::Informe InformeResultadosElemento(const ResultadosElemento& r, const std::string& codigo,
                                       ModoInforme modo, bool hayFI) {
    inf::Informe informe;
    informe.PonerNombre(NombreInforme(codigo, r.Descr, modo));
    // The band count comes from the caller's hayFI and not from this element's data.
    const int bandas = hayFI ? 8 : 6;
    // A 97-unit header: the title at y = 20, then the Elemento and Referencia labels at x = 128
    // with their values at x = 210.
    inf::Banda cabecera(97);
    Encabezado(cabecera, codigo, modo, 20);
    inf::Fuente negrita = FuenteTabla(true);
    cabecera << inf::Texto(128, 52, QStringLiteral("Elemento :"), negrita)
             << inf::Texto(210, 52, TextoQt(r.Descr), FuenteTabla(false))
             << inf::Texto(128, 72, QStringLiteral("Referencia :"), negrita)
             << inf::Texto(210, 72, TextoQt(r.Ref), FuenteTabla(false));
    informe.PonerCabeceraPagina(std::move(cabecera));

    inf::Banda titulos(41);
    for (int b = 0; b < bandas; ++b)
        Celda(titulos, kColumnaBanda + kPasoBanda * b, 16, kAnchoBanda,
              QString::fromUtf8(kTitulosBanda[b]), negrita, inf::Alineacion::Centro);
    informe.PonerTitulo(std::move(titulos));

    for (const auto& fila : r.Filas) {
        inf::Banda linea(27);
        // The row name box spans 128 to 233 and so overlaps the first band box, which starts at
        // 230.
        Celda(linea, 128, 0, 105, TextoQt(fila.Nombre), negrita, inf::Alineacion::Izquierda);
        for (int b = 0; b < bandas; ++b)
            Celda(linea, kColumnaBanda + kPasoBanda * b, 0, kAnchoBanda,
                  TextoQt(TextoResultado(r, fila, b, modo)), FuenteTabla(false),
                  inf::Alineacion::Derecha);
        informe.Anadir(std::move(linea));
    }
    informe.PonerPiePagina(Pie(modo));
    return informe;
}

} // namespace vorn
