/*
 * Builds the printed quote and the printed order as band-based reports, and shows a report in a
 * preview window. ImprimirPresupuesto and ImprimirPedido read their document through a guarded
 * call, warn and return nothing when it cannot be printed, then fill an Informe with a title band,
 * headings, line bands, totals, free-text bands and a page footer. The helpers place every element
 * at fixed page coordinates, pushing a value to the right of its caption when the caption as
 * printed would reach it. The finished report goes either to ImprimirDirecto or to
 * TfmVistaPreliminar, whose page and zoom boxes drive a VistaInforme and whose print button prints
 * the report the window keeps. While the preview is open, its HintVentana replaces the
 * application's hint handler, and done or the destructor puts the previous one back.
 */
#include "presupuestos/formas/InformesPresupuestos.h"

#include "presupuestos/formas/AvisosVentana.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/informe/VistaInforme.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/nucleo/DatosInformes.h"
#include "presupuestos/nucleo/Dinero.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace presupuestos {

using plataforma::TextoQt;
using namespace plataforma::informe;

namespace {

// Packs a family, a pixel size and the style flags into a Fuente; any flag not passed stays off.
Fuente Letra(const char* familia, double pixeles, bool negrita = false, bool cursiva = false,
             bool subrayada = false) {
    Fuente f;
    f.familia = TextoQt(familia);
    f.pixeles = pixeles;
    f.negrita = negrita;
    f.cursiva = cursiva;
    f.subrayada = subrayada;
    return f;
}

const Fuente kTitulo = Letra("MS Sans Serif", 11, true);
const Fuente kTituloSubrayado = Letra("MS Sans Serif", 11, true, false, true);
const Fuente kTituloCursivo = Letra("MS Sans Serif", 11, true, true, true);
const Fuente kPieGrupo = Letra("MS Sans Serif", 11, true, true);
const Fuente kNormal = Letra("MS Sans Serif", 11);
const Fuente kValorPresupuesto = Letra("Courier New", 11, true);
const Fuente kValorPedido = Letra("MS Sans Serif", 11, true);
const Fuente kPie = Letra("ZapfEllipt BT", 8);

// Where a value printed after its caption starts: at its place, or further right when the
// caption, as printed, would reach it (a gap of half the font's height is kept).
double DespuesDe(double xTitulo, const QString& titulo, const Fuente& fuente, double xValor) {
    // Builds a QFont like the Fuente so the caption is measured in the family, size and weight it
    // prints in. The size is rounded and kept at 1 or more because setPixelSize needs a positive
    // value. Example: at 11 pixels, a caption at 61 that measures 40 ends at 101; adding 5.5 gives
    // 106.5 and ceil gives 107, so a value meant for 91 starts at 107.
    QFont letra(fuente.familia);
    letra.setPixelSize(std::max(1, static_cast<int>(std::lround(fuente.pixeles))));
    letra.setBold(fuente.negrita);
    letra.setItalic(fuente.cursiva);
    letra.setStyleHint(QFont::SansSerif);
    const double fin = xTitulo + QFontMetricsF(letra).horizontalAdvance(titulo);
    return std::max(xValor, std::ceil(fin + fuente.pixeles / 2));
}

// A framed cell of a line: the frame, and the value inside it.
void Celda(Banda& b, double x, double ancho, double alto, const QString& texto,
           const Fuente& fuente, Alineacion alineacion, double arriba = 0) {
    // `arriba` lets a cell sit lower in its band, as the column captions do inside their shaded
    // strip.
    b << Marco(QRectF(x, arriba, ancho, alto));
    // The text box is inset 3 on each side and centred on the cell's height, one higher. For a
    // 22-high cell and an 11-pixel font it starts 4.5 below the top and is 15 high.
    b << TextoEn(
        QRectF(x + 3, arriba + (alto - fuente.pixeles) / 2 - 1, ancho - 6, fuente.pixeles + 4),
        texto, fuente, alineacion);
}

// A free text, wrapped to the width of the page's text column: a band for each line printed, so
// that a long text goes on to the next page; the first starts `arriba` below the band's top, and
// the bands take at least `altoMinimo` together.
std::vector<Banda> BandasTexto(double x, double arriba, const std::string& texto,
                               const Fuente& fuente, double altoMinimo) {
    // Each wrapped line is the font size plus 4 high, and AjustarTexto wraps to 660 wide.
    const double altoLinea = fuente.pixeles + 4;
    std::vector<Banda> bandas;
    for (const QString& linea : AjustarTexto(TextoQt(texto), fuente, 660)) {
        // Only the first band carries the top offset; later lines start at the top of their own
        // band.
        const double y = bandas.empty() ? arriba : 0;
        Banda b(y + altoLinea);
        b << Texto(x, y, linea, fuente);
        bandas.push_back(std::move(b));
    }
    // alto starts at 8 to count the gap added under the last line, so the bands total the larger
    // of altoMinimo and the lines plus 8. One 11-pixel line with arriba 8 and minimum 54 gives a
    // 23-high band, alto 31, and the band grows by 8 + 23 to 54. Three lines give 23 + 15 + 15 + 8
    // = 61, which is above the minimum, so only 8 is added.
    double alto = 8;
    for (const Banda& b : bandas) alto += b.alto;
    bandas.back().alto += 8 + std::max(0.0, altoMinimo - alto);
    return bandas;
}

// The bands of a free text added to the report.
void AnadirTexto(Informe& informe, std::vector<Banda> bandas) {
    for (Banda& b : bandas) informe.Anadir(std::move(b));
}

// A group's footer: caption, a dotted leader and the amount ending near 705.
Banda PieGrupo(const char* titulo, Pesetas importe) {
    Banda b(24);
    b << Texto(52, 5, TextoQt(titulo), kPieGrupo);
    // The dots are right-aligned in a box from 300 to 620, so they end short of the amount's
    // column.
    b << TextoEn(QRectF(300, 5, 320, 14), QString(70, QLatin1Char('.')), kNormal,
                 Alineacion::Derecha);
    b << TextoDerecha(705, 5, TextoQt(FormatoPesetas(importe)), kValorPresupuesto);
    return b;
}

QImage CargarImagen(const std::string& ruta) {
    // An empty path or a file that does not exist gives a null image, and the title then prints no
    // logo.
    if (ruta.empty() || !QFileInfo::exists(TextoQt(ruta))) return {};
    return QImage(TextoQt(ruta));
}

// The supplier of the printed order: its postal and contact blocks.
struct Proveedor {
    const char* nombre;
    const char* apartado;
    const char* calle;
    const char* poblacion;
    const char* pais;
    const char* telefono;
    const char* fax;
    const char* web;
    const char* correo;
};
// The fixed supplier printed at the top of every order, whatever the configuration holds.
constexpr Proveedor kProveedor{"Suministros de Recepción de TV, S.A.",
                               "Apartado de Correos 1450",
                               "Polígono Industrial Las Arenas, nave 7",
                               "28940 Fuenlabrada (Madrid)",
                               "España",
                               "Tel. 91 600 00 00",
                               "Fax 91 600 00 01",
                               "www.suministros-tv.es",
                               "pedidos@suministros-tv.es"};

} // namespace

// Gives callers outside this file the quote's plain 11-pixel body font.
Fuente LetraTextosPresupuesto() {
    return kNormal;
}

std::string EtiquetaImpuesto(const TConfig& config) {
    // A nonzero tipo in the configuration selects the I.G.I.C. label and zero selects I.V.A.; both
    // reports print the label beside the tax amount.
    return config.tipo != 0 ? "I.G.I.C." : "I.V.A.";
}

std::string TextoTipoImpuesto(const TConfig& config) {
    // Puts the configured rate's text between "( " and "% )". Both reports print it next to the
    // tax label.
    return "( " + TextoTasa(config.TipoImpuesto()) + "%" + " )";
}

// ------------------------------------------------------------------ printed quote

namespace {

// Title: logo, customer and the quote's number and date.
Banda TituloPresupuesto(const PresupuestoImpreso& p, const TConfig& config, int numero) {
    // A fixed 249-high band: the logo at the top left, the customer block below it on the left,
    // and the number and date on the right.
    Banda titulo(249);
    // A logo set on the quote takes precedence over the configured one.
    const std::string& logo = p.logotipo.empty() ? config.logotipo : p.logotipo;
    if (QImage imagen = CargarImagen(logo); !imagen.isNull())
        titulo << Imagen(QRectF(76, 8, 170, 98), imagen);
    // Without a customer, only the quote's number and date are printed.
    if (const auto& c = p.cliente) {
        titulo << Texto(52, 128, QStringLiteral("Datos del Cliente :"), kTituloCursivo);
        titulo << Texto(61, 153, TextoQt(c->nombre), kNormal);
        titulo << Texto(61, 165, TextoQt(c->direccion), kNormal);
        // Each value starts at its place, or after its caption (or the postal code) as printed.
        const QString cp = QStringLiteral("C.P. :");
        const QString codigo = TextoQt(c->codigoPostal);
        // With no postal code, the city stays at 143 and no "C.P. :" caption is printed. Otherwise
        // the city moves right of the code when the code, as printed, reaches 143.
        double xCiudad = 143;
        if (!codigo.isEmpty()) {
            const double xCodigo = DespuesDe(61, cp, kTitulo, 91);
            titulo << Texto(61, 180, cp, kTitulo) << Texto(xCodigo, 180, codigo, kNormal);
            xCiudad = DespuesDe(xCodigo, codigo, kNormal, xCiudad);
        }
        titulo << Texto(xCiudad, 180, TextoQt(c->ciudad), kNormal);
        titulo << Texto(61, 195, TextoQt(c->provincia), kNormal);
        const std::pair<const char*, const std::string*> contacto[] = {{"Telef :", &c->telefono},
                                                                       {"Fax :", &c->fax}};
        double y = 210;
        // An empty phone or fax prints neither caption nor value, but y still steps by 15, so the
        // fax keeps its row at 225.
        for (const auto& [etiqueta, valor] : contacto) {
            const QString rotulo = QString::fromUtf8(etiqueta);
            if (!valor->empty())
                titulo << Texto(61, y, rotulo, kTitulo)
                       << Texto(DespuesDe(61, rotulo, kTitulo, 116), y, TextoQt(*valor), kNormal);
            y += 15;
        }
    }
    titulo << Texto(533, 128, QStringLiteral("Presupuesto nº :"), kTitulo)
           << Texto(645, 128, QString::number(numero), kNormal);
    titulo << Texto(533, 143, QStringLiteral("Fecha :"), kTitulo)
           << Texto(594, 143, TextoQt(TextoFecha(p.fecha)), kNormal);
    return titulo;
}

// The materials' heading; the reference column is left out without references.
Banda CabeceraMateriales(bool conReferencias, bool conDescuento) {
    // The shaded strip starts at 29 and is 25 high; the caption cells are 17 high and start 34
    // down, inside it.
    Banda m(65);
    m << Texto(52, 8, QStringLiteral("MATERIALES"), kTituloSubrayado);
    m << Relleno(QRectF(52, 29, 664, 25), QColor(192, 192, 192));
    auto cabecera = [&m](double x, double w, const char* texto) {
        Celda(m, x, w, 17, TextoQt(texto), kTitulo, Alineacion::Centro, 34);
    };
    if (conReferencias) cabecera(56, 73, "Referencia");
    // Without references, the description also takes the reference column's place: it starts at 56
    // and is 258 wide instead of starting at 134 and being 180 wide.
    cabecera(conReferencias ? 134 : 56, (conReferencias ? 180 : 258) - 1, "Descripción");
    cabecera(317, 80, "Canales ");
    cabecera(402, 65, "Cantidad");
    cabecera(471, 84, "Pvp./Un.");
    // The discount column appears only when ConDescuento says so. Its space is otherwise left
    // blank, so the subtotal column keeps its x.
    if (conDescuento) cabecera(558, 62, "Dto.");
    cabecera(624, 85, "Subtotal");
    return m;
}

Banda LineaMaterial(const LineaImpresa& l, bool conReferencias, bool conDescuento) {
    // The columns follow CabeceraMateriales, and the cells fill the 22-high band with no gap
    // between lines.
    Banda b(22);
    if (conReferencias) Celda(b, 52, 77, 22, TextoQt(l.ref), kValorPresupuesto, Alineacion::Centro);
    Celda(b, conReferencias ? 134 : 56, conReferencias ? 180 : 258, 22, TextoQt(l.descripcion),
          kValorPresupuesto, Alineacion::Izquierda);
    b << Marco(QRectF(317, 0, 80, 22));
    // Both channels share one frame, each centred in its own 36-wide half.
    b << TextoEn(QRectF(320, 5, 36, 14), TextoQt(l.canal1), kValorPresupuesto, Alineacion::Centro);
    b << TextoEn(QRectF(358, 5, 36, 14), TextoQt(l.canal2), kValorPresupuesto, Alineacion::Centro);
    Celda(b, 402, 65, 22, QString::number(l.cantidad), kValorPresupuesto, Alineacion::Derecha);
    Celda(b, 471, 84, 22, TextoQt(FormatoPesetas(l.pvp)), kValorPresupuesto, Alineacion::Derecha);
    // A line without a discount gets an empty framed cell, so the column stays drawn.
    if (conDescuento)
        Celda(b, 558, 62, 22, l.dto ? TextoQt(FormatoDescuento(*l.dto)) : QString(),
              kValorPresupuesto, Alineacion::Derecha);
    Celda(b, 624, 85, 22, TextoQt(FormatoPesetas(l.subtotal)), kValorPresupuesto,
          Alineacion::Derecha);
    return b;
}

// The heading when there are materials, then each group with lines under its title and over its
// footer; the other lines' footer and the materials' subtotal always close the materials.
void AnadirMateriales(Informe& informe, const PresupuestoImpreso& p, const SumasPresupuesto& sumas,
                      Pesetas subtotalMateriales, bool conReferencias) {
    const bool conDescuento = p.ConDescuento();
    // With no materials there is no heading, but the footers below are still printed.
    if (p.HayMateriales()) informe.Anadir(CabeceraMateriales(conReferencias, conDescuento));
    // Titles, footers and amounts are indexed by the group's position in p.grupos, in the order
    // captación, cabecera, distribución, otros.
    const char* titulos[] = {"Elementos de Captación:", "Elementos de Cabecera:",
                             "Elementos de Distribución:", "Otros elementos:"};
    const char* pies[] = {"SUBTOTAL E. CAPTACIÓN", "SUBTOTAL E. CABECERA",
                          "SUBTOTAL E. DISTRIBUCIÓN", "SUBTOTAL OTROS E."};
    const Pesetas importes[] = {sumas.captacion, sumas.cabecera, sumas.distribucion, sumas.otros};
    for (std::size_t g = 0; g < p.grupos.size(); ++g) {
        // An empty group prints no title, no lines and no footer.
        if (p.grupos[g].empty()) continue;
        Banda h(24);
        h << Texto(53, 6, TextoQt(titulos[g]), kTituloSubrayado);
        informe.Anadir(std::move(h));
        for (const LineaImpresa& l : p.grupos[g])
            informe.Anadir(LineaMaterial(l, conReferencias, conDescuento));
        informe.Anadir(PieGrupo(pies[g], importes[g]));
    }
    // When the last group has lines, the loop has already printed its footer, so this prints it
    // only for an empty group and it appears once either way.
    if (p.grupos[3].empty()) informe.Anadir(PieGrupo(pies[3], importes[3]));
    informe.Anadir(PieGrupo("SUBTOTAL MATERIALES", subtotalMateriales));
}

void AnadirManoObra(Informe& informe, const std::vector<LineaManoObraImpresa>& manoObra,
                    Pesetas total) {
    // A 50-high heading: the caption, a shaded strip from 24, and the column caption cells 28
    // down.
    Banda h(50);
    h << Texto(53, 6, QStringLiteral("MANO DE OBRA"), kTituloSubrayado);
    h << Relleno(QRectF(52, 24, 656, 24), QColor(192, 192, 192));
    Celda(h, 52, 265, 17, QStringLiteral("Descripción"), kTitulo, Alineacion::Centro, 28);
    Celda(h, 332, 113, 17, QStringLiteral("Nº Horas"), kTitulo, Alineacion::Centro, 28);
    Celda(h, 454, 144, 17, QStringLiteral("Ptas./Hora"), kTitulo, Alineacion::Centro, 28);
    Celda(h, 602, 105, 17, QStringLiteral("Subtotal"), kTitulo, Alineacion::Centro, 28);
    informe.Anadir(std::move(h));
    // One 22-high band for each labour line, with the same columns as the heading.
    for (const LineaManoObraImpresa& l : manoObra) {
        Banda b(22);
        Celda(b, 52, 265, 22, TextoQt(l.descripcion), kValorPresupuesto, Alineacion::Izquierda);
        Celda(b, 332, 113, 22, TextoQt(FormatoEuros(l.horas)), kValorPresupuesto,
              Alineacion::Derecha);
        Celda(b, 454, 144, 22, TextoQt(FormatoPesetas(l.ptasHora)), kValorPresupuesto,
              Alineacion::Derecha);
        Celda(b, 602, 105, 22, TextoQt(FormatoPesetas(l.total)), kValorPresupuesto,
              Alineacion::Derecha);
        informe.Anadir(std::move(b));
    }
    informe.Anadir(PieGrupo("SUBTOTAL MANO DE OBRA", total));
}

// The summary, kept together on one page.
Banda Resumen(const TotalesImpresos& t, Pesetas manoObra, double dtoGlobal, const TConfig& config) {
    // A fractional global discount is applied to the total, so it is shown too.
    const bool conDtoGlobal = dtoGlobal != 0;
    // When AEuros gives an amount from the unrounded total, it adds a euro row and also sets the
    // band's height.
    const auto euros = AEuros(t.totalSinRedondear, config.euro);
    // The summary has four rows without a global discount and six with one, 18 apart starting at
    // 44, then 30 for the framed total and 22 for euros. That gives 44 + 72 + 30 = 146, or 168
    // with euros; with the discount it gives 182, or 204.
    const double alto = 44 + 18 * (conDtoGlobal ? 6 : 4) + 30 + (euros ? 22 : 0);
    Banda r(alto);
    r << Linea(QPointF(52, 14), QPointF(714, 14));
    r << Texto(91, 22, QStringLiteral("RESUMEN"), kTituloCursivo);
    double y = 44;
    // Each row prints its caption and amount at y and then moves y down one row, so the order of
    // the calls is the order on the page.
    auto fila = [&](const QString& titulo, Pesetas importe) {
        r << Texto(61, y, titulo, kTitulo);
        r << TextoDerecha(691, y, TextoQt(FormatoPesetas(importe)), kValorPresupuesto);
        y += 18;
    };
    fila(QStringLiteral("TOTAL MATERIALES :"), t.subtotalMateriales);
    fila(QStringLiteral("MANO DE OBRA :"), manoObra);
    fila(QStringLiteral("BASE IMPONIBLE :"), t.base);
    if (conDtoGlobal) {
        // The discount rate is drawn at the current y before fila moves it, so it sits on the
        // discount row, right-aligned to 317 with the % sign just after it.
        r << TextoDerecha(257 + 60, y, TextoQt(FormatoDescuento(dtoGlobal)), kValorPresupuesto);
        r << Texto(323, y, QStringLiteral("%"), kValorPresupuesto);
        fila(QStringLiteral("DESCUENTO GLOBAL :"), t.descuento);
        fila(QStringLiteral("SUBTOTAL :"), t.subtotal);
    }
    // The tax rate text is drawn at the current y before fila moves it, so it sits beside the tax
    // label on that row.
    r << Texto(134, y, TextoQt(TextoTipoImpuesto(config)), kTitulo);
    fila(TextoQt(EtiquetaImpuesto(config)), t.impuesto);
    // The framed total sits 4 below the last row; y then steps 30 past it to the euro row.
    r << Marco(QRectF(52, y + 4, 662, 23));
    r << Texto(61, y + 9, QStringLiteral("TOTAL : "), kTitulo);
    r << TextoDerecha(691, y + 9, TextoQt(FormatoPesetas(t.total)), kValorPresupuesto);
    y += 30;
    if (euros) {
        r << Texto(61, y + 4, QStringLiteral("TOTAL EN EUROS : "), kTitulo);
        r << TextoDerecha(691, y + 4, TextoQt(FormatoEuros(*euros)), kValorPresupuesto);
    }
    return r;
}

} // namespace

std::optional<Informe> ImprimirPresupuesto(plataforma::datos::Conexion& conexion,
                                           const TConfig& config, const ConsultaCatalogo& catalogo,
                                           int numero, bool conReferencias,
                                           const LetrasTextos& letras) {
    std::optional<PresupuestoImpreso> p;
    // When the guarded read fails, this gives no report and no warning of its own.
    if (!plataforma::ui::protegido([&] { p = LeerPresupuestoImpreso(conexion, catalogo, numero); }))
        return std::nullopt;
    // A quote that is missing, or that has neither materials nor labour, gets a warning and no
    // report.
    if (!p || (!p->HayMateriales() && p->manoObra.empty())) {
        MostrarAviso(textos::kSinLineasParaImprimir);
        return std::nullopt;
    }
    // The group sums feed both the group footers and the totals; the totals also apply the global
    // discount and the configured tax rate.
    const SumasPresupuesto sumas = p->Sumas();
    const TotalesImpresos t = CalcularTotalesImpresos(sumas, p->dtoGlobal, config.TipoImpuesto());

    Informe informe;
    informe.PonerNombre(QStringLiteral("Presupuesto %1").arg(numero));
    informe.PonerTitulo(TituloPresupuesto(*p, config, numero));
    // Free texts are added only when they are not empty. The heading text starts 8 down and takes
    // at least 54; the observations and footer text start 15 down and take at least 40.
    if (!p->textoCab.empty())
        AnadirTexto(informe, BandasTexto(52, 8, p->textoCab, letras.cabecera, 54));
    // The order of these additions is the order on paper: heading text, materials, labour,
    // summary, observations, footer text.
    AnadirMateriales(informe, *p, sumas, t.subtotalMateriales, conReferencias);
    // Labour's heading and footer are left out when there are no labour lines; the summary is
    // printed in every case.
    if (!p->manoObra.empty()) AnadirManoObra(informe, p->manoObra, sumas.manoObra);
    informe.Anadir(Resumen(t, sumas.manoObra, p->dtoGlobal, config));
    if (!p->textoObs.empty())
        AnadirTexto(informe, BandasTexto(61, 15, p->textoObs, letras.observaciones, 40));
    if (!p->textoPie.empty())
        AnadirTexto(informe, BandasTexto(61, 15, p->textoPie, letras.pie, 40));

    // A 36-high page footer carrying a small credit line.
    Banda pie(36);
    pie << Texto(298, 18, QStringLiteral("Presupuesto realizado con VORN 2.0"), kPie);
    informe.PonerPiePagina(std::move(pie));
    return informe;
}

// ------------------------------------------------------------------ printed order

namespace {

// The supplier's name as its logo over its postal and contact blocks, the installer's data and
// the order's number, quote, date and customer number.
Banda TituloPedido(const PedidoImpreso& p, const TConfig& config, const std::string& numeroPedido) {
    // A fixed 352-high band: the supplier block at the top, the installer's data from the
    // configuration on the left, and the order's data on the right from 528.
    Banda titulo(352);
    // The supplier's name is printed large and centred inside a frame, like a logo; the same name
    // is also the first postal line.
    titulo << Marco(QRectF(72, 8, 489, 73), 2);
    titulo << TextoEn(QRectF(72, 30, 489, 30), TextoQt(kProveedor.nombre),
                      Letra("Arial", 22, true, true), Alineacion::Centro);
    const Fuente arial = Letra("Arial", 9);
    const char* postal[] = {kProveedor.nombre, kProveedor.apartado, kProveedor.calle,
                            kProveedor.poblacion, kProveedor.pais};
    const char* contacto[] = {kProveedor.telefono, kProveedor.fax, kProveedor.web,
                              kProveedor.correo};
    // The postal lines are at 112 and the contact lines at 320, both 12 apart starting at 88.
    for (int i = 0; i < 5; ++i) titulo << Texto(112, 88 + 12 * i, TextoQt(postal[i]), arial);
    for (int i = 0; i < 4; ++i) titulo << Texto(320, 88 + 12 * i, TextoQt(contacto[i]), arial);
    // Each caption prints at 72 and its value at x, or further right when the caption as printed
    // reaches x; the longer contact-person caption places its value at 208.
    const struct {
        const char* titulo;
        double y;
        std::string valor;
        double x;
    } izquierda[] = {{"Cliente :", 208, config.nombre, 152},
                     {"Domicilio :", 224, config.direccion, 152},
                     {"Ciudad :", 240, config.ciudad, 152},
                     {"Provincia :", 256, config.prov, 152},
                     {"Teléfono :", 272, config.telef, 152},
                     {"Fax :", 288, config.fax, 152},
                     {"Persona de Contacto :", 304, config.contacto, 208},
                     {"Modo de Envío :", 320, NombreModoEnvio(p.modoEnvio), 176}};
    for (const auto& c : izquierda)
        titulo << Texto(72, c.y, TextoQt(c.titulo), kTitulo)
               << Texto(DespuesDe(72, TextoQt(c.titulo), kTitulo, c.x), c.y, TextoQt(c.valor),
                        kNormal);
    // The postal code shares the city's row at 240, further to the right.
    const QString cp = QStringLiteral("C.P. :");
    titulo << Texto(280, 240, cp, kTitulo)
           << Texto(DespuesDe(280, cp, kTitulo, 320), 240, TextoQt(config.cp), kNormal);
    // The order number, quote number and customer number end at 727, while the date starts at 584.
    titulo << Texto(528, 208, QStringLiteral("Nº de pedido :"), kTitulo)
           << TextoDerecha(727, 208, TextoQt(numeroPedido), kNormal);
    titulo << Texto(528, 224, QStringLiteral("Nº de presupuesto :"), kNormal)
           << TextoDerecha(727, 224, TextoQt(p.numeroPresupuesto), kNormal);
    titulo << Texto(528, 240, QStringLiteral("Fecha :"), kTitulo)
           << Texto(584, 240, TextoQt(TextoFecha(p.fecha)), kNormal);
    titulo << Texto(528, 256, QStringLiteral("Nº Cliente :"), kTitulo)
           << TextoDerecha(727, 256, TextoQt(config.cliente), kNormal);
    return titulo;
}

// The lines' heading, repeated on every page.
Banda ColumnasPedido() {
    // The caption at the top, a shaded strip from 30, and 21-high caption cells 34 down in bold
    // italic.
    Banda columnas(62);
    columnas << Texto(48, 10, QStringLiteral("PEDIDO :"), kTituloCursivo);
    columnas << Relleno(QRectF(36, 30, 711, 28), QColor(192, 192, 192));
    const Fuente cursiva = Letra("MS Sans Serif", 11, true, true);
    const struct {
        double x, w;
        const char* texto;
    } cabeceras[] = {{42, 251, "Descripción"}, {296, 81, "Referencia"}, {380, 83, "Canales"},
                     {466, 69, "Tarifa"},      {538, 65, "Cantidad"},   {606, 57, "Dto."},
                     {666, 77, "Subtotal"}};
    for (const auto& c : cabeceras)
        Celda(columnas, c.x, c.w, 21, TextoQt(c.texto), cursiva, Alineacion::Centro, 34);
    return columnas;
}

Banda BandaLineaPedido(const LineaPedidoImpresa& l) {
    // The 20-high cells start 3 down in a 24-high band, which leaves a gap between lines; the
    // columns match ColumnasPedido.
    Banda b(24);
    Celda(b, 42, 251, 20, TextoQt(l.descripcion), kValorPedido, Alineacion::Izquierda, 3);
    Celda(b, 296, 81, 20, TextoQt(l.ref), kValorPedido, Alineacion::Centro, 3);
    b << Marco(QRectF(380, 3, 83, 20));
    b << TextoEn(QRectF(383, 6, 36, 14), TextoQt(l.canal1), kValorPedido, Alineacion::Centro);
    b << TextoEn(QRectF(420, 6, 36, 14), TextoQt(l.canal2), kValorPedido, Alineacion::Centro);
    Celda(b, 466, 69, 20, TextoQt(FormatoPesetas(l.tarifa)), kValorPedido, Alineacion::Centro, 3);
    Celda(b, 538, 65, 20, QString::number(l.unidades), kValorPedido, Alineacion::Centro, 3);
    // A line without a discount shows 0, not a blank.
    Celda(b, 606, 57, 20, QString::number(l.dto.value_or(0)), kValorPedido, Alineacion::Centro, 3);
    Celda(b, 666, 77, 20, TextoQt(FormatoPesetas(l.subtotal)), kValorPedido, Alineacion::Centro, 3);
    return b;
}

Banda TotalesDelPedido(Pesetas base, const TConfig& config) {
    // Base, tax and total come from the base and the configured rate. The euro amount is converted
    // from the Pesetas total cast to long double, whereas the quote's summary converts
    // totalSinRedondear.
    const TotalesPedido t = CalcularTotalesPedido(base, config.TipoImpuesto());
    const auto euros = AEuros(static_cast<long double>(t.total), config.euro);
    // The band is 112 high, plus 24 for the euro row at 112 when there is one.
    Banda totales(euros ? 136 : 112);
    const Fuente grande = Letra("MS Sans Serif", 13, true);
    // A black bar 5 high separates the totals from the lines.
    totales << Relleno(QRectF(64, 8, 683, 5), Qt::black);
    totales << Texto(549, 22, QStringLiteral("BASE IMPONIBLE:"), grande)
            << TextoDerecha(747, 22, TextoQt(FormatoPesetas(t.base)), kValorPedido);
    totales << Texto(549, 54, TextoQt(EtiquetaImpuesto(config)), grande)
            << Texto(608, 54, TextoQt(TextoTipoImpuesto(config)), kValorPedido)
            << TextoDerecha(747, 52, TextoQt(FormatoPesetas(t.impuesto)), kValorPedido);
    totales << Texto(612, 88, QStringLiteral("TOTAL:"), grande)
            << TextoDerecha(747, 88, TextoQt(FormatoPesetas(t.total)), kValorPedido);
    if (euros)
        totales << Texto(549, 112, QStringLiteral("TOTAL EUROS:"), grande)
                << TextoDerecha(747, 112, TextoQt(FormatoEuros(*euros)), kValorPedido);
    return totales;
}

} // namespace

std::optional<Informe> ImprimirPedido(plataforma::datos::Conexion& conexion, const TConfig& config,
                                      const ConsultaCatalogo& catalogo,
                                      const std::string& numeroPedido) {
    std::optional<PedidoImpreso> p;
    // When the guarded read fails, this gives no report and no warning of its own.
    if (!plataforma::ui::protegido(
            [&] { p = LeerPedidoImpreso(conexion, catalogo, numeroPedido); }))
        return std::nullopt;
    // A missing order gets a warning and no report; unlike the quote, an order with no lines still
    // prints.
    if (!p) {
        MostrarAviso(textos::kPedidoNoImprimible);
        return std::nullopt;
    }

    Informe informe;
    informe.PonerNombre(QStringLiteral("Pedido ") + TextoQt(numeroPedido));
    // A page header band whose "Página : " element is flagged to carry the page number.
    Banda paginas(22);
    Elemento pagina = Texto(616, 4, QStringLiteral("Página : "), kTitulo);
    pagina.conNumeroPagina = true;
    paginas << pagina;
    informe.PonerCabeceraPagina(std::move(paginas), true);
    // The report is assembled in this order: page header, title, column heading, lines, totals,
    // then observations.
    informe.PonerTitulo(TituloPedido(*p, config, numeroPedido));
    informe.PonerCabeceraColumnas(ColumnasPedido());
    for (const LineaPedidoImpresa& l : p->lineas) informe.Anadir(BandaLineaPedido(l));
    informe.Anadir(TotalesDelPedido(p->Base(), config));

    // The observations are always added, even when empty, and take at least 60 of height. The text
    // starts 24 down, so the caption put on the first band at 4 sits above it.
    std::vector<Banda> obs =
        BandasTexto(72, 24, p->observaciones, Letra("Comic Sans MS", 13, true), 60);
    obs.front() << Texto(64, 4, QStringLiteral("OBSERVACIONES :"), kTituloCursivo);
    AnadirTexto(informe, std::move(obs));

    // A 36-high page footer carrying a small credit line.
    Banda pie(36);
    pie << Texto(308, 18, QStringLiteral("Pedido  realizado con VORN 2.0"), kPie);
    informe.PonerPiePagina(std::move(pie));
    return informe;
}

bool ImprimirDirecto(const Informe& informe, const QString& titulo, QWidget* padre) {
    // The result is false both when nothing was printed and when the guarded call failed.
    bool impreso = false;
    plataforma::ui::protegido(
        [&] { impreso = plataforma::informe::ImprimirSinDialogo(informe, padre, titulo); });
    return impreso;
}

bool PreguntarReferencias() {
    return Preguntar(textos::kConReferencias);
}

// ------------------------------------------------------------------ preview window

TfmVistaPreliminar::TfmVistaPreliminar(const Informe& informe, QWidget* padre)
    : QDialog(padre), mInforme(informe) {
    setObjectName("fmVistaPreliminar");
    setWindowTitle(QStringLiteral("Vista Preliminar del Presupuesto"));
    // A dialog with a title bar, a system menu and maximise and close buttons, but no minimise
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* arriba = new QHBoxLayout();
    arriba->setContentsMargins(6, 4, 6, 4);
    mVista = new VistaInforme(this);
    mVista->setObjectName("qrVista");
    // The view is given the report before the page count is read, because the count comes from the
    // view.
    mVista->PonerInforme(informe);
    const int total = mVista->NumPaginas();

    arriba->addWidget(new QLabel(QStringLiteral("Página "), this));
    mPagina = new QSpinBox(this);
    mPagina->setObjectName("sePagina");
    // A count of 0 still gives a valid range of 1 to 1.
    mPagina->setRange(1, std::max(1, total));
    mPaginaFija = new QLabel(QStringLiteral("1"), this);
    mPaginaFija->setObjectName("lbPaginaFija");
    // With a single page the selector is a fixed "1".
    mPagina->setVisible(total > 1);
    mPaginaFija->setVisible(total <= 1);
    arriba->addWidget(mPagina);
    arriba->addWidget(mPaginaFija);
    arriba->addWidget(new QLabel(QStringLiteral("de "), this));
    mTotalPaginas = new QLabel(QString::number(total), this);
    mTotalPaginas->setObjectName("lbTotalPaginas");
    arriba->addWidget(mTotalPaginas);
    arriba->addSpacing(20);
    arriba->addWidget(new QLabel(QStringLiteral("Zoom :"), this));
    mZoom = new QSpinBox(this);
    mZoom->setObjectName("seZoom");
    mZoom->setRange(10, 400);
    mZoom->setSingleStep(10);
    mZoom->setValue(100);
    // Without keyboard tracking, typing digits does not zoom on each keystroke; valueChanged fires
    // on Enter, on focus loss or from the arrows.
    mZoom->setKeyboardTracking(false);
    arriba->addWidget(mZoom);
    // Adds a named button to the top row, with a hint only when one is passed.
    auto boton = [&](const char* nombre, const char* texto, const char* hint) {
        auto* b = new QPushButton(TextoQt(texto), this);
        b->setObjectName(nombre);
        if (hint) PonerHint(b, TextoQt(hint));
        arriba->addWidget(b);
        return b;
    };
    auto* normal = boton("buZoomNormal", "Zoom &Normal", nullptr);
    auto* ancho = boton("buMostrarAncho", "Mostrar &Ancho",
                        "Ajusta la página a todo el ancho de la pantalla");
    auto* hoja = boton("buMostrarHoja", "Mostrar &Hoja",
                       "Ajusta la página para que se muestre toda la hoja");
    auto* imprimir = boton("buImprimir", "&Imprimir", nullptr);
    auto* cerrar = boton("buCerrar", "&Cerrar", "Cierra la pantalla");
    // The page and zoom boxes take their value on Enter; nothing closes the preview but its button.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    arriba->addStretch();
    raiz->addLayout(arriba);
    raiz->addWidget(mVista, 1);
    // The preview's own status bar, where HintVentana writes the hints.
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // The page and zoom boxes drive the view directly. The zoom buttons go through mZoom, so the
    // box and the view stay in step.
    connect(mPagina, &QSpinBox::valueChanged, this, [this](int p) { mVista->MostrarPagina(p); });
    connect(mZoom, &QSpinBox::valueChanged, this, [this](int z) { mVista->PonerZoom(z); });
    connect(normal, &QPushButton::clicked, this, &TfmVistaPreliminar::buZoomNormalClick);
    connect(ancho, &QPushButton::clicked, this, &TfmVistaPreliminar::buMostrarAnchoClick);
    connect(hoja, &QPushButton::clicked, this, &TfmVistaPreliminar::buMostrarHojaClick);
    connect(imprimir, &QPushButton::clicked, this, &TfmVistaPreliminar::buImprimirClick);
    // Cerrar accepts the dialog, which passes through done and so restores the hint handler.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    AyudaConF1(this, 200);
    // Created last, once the bar exists. From here until done or destruction, the application's
    // hint handler writes into this bar.
    mHint = std::make_unique<HintVentana>(mBarra);
}

TfmVistaPreliminar::~TfmVistaPreliminar() {
    // Restores the handler in case the window is destroyed without done having run.
    if (mHint) mHint->Restaurar();
}

void TfmVistaPreliminar::buZoomNormalClick() {
    // setValue emits valueChanged only when the value changes, so the view is also zoomed
    // explicitly in case the box already shows 100.
    mZoom->setValue(100);
    mVista->PonerZoom(100);
}

// A fitting zoom from the view of 137 becomes 130 in the box, whose valueChanged then zooms the
// view; a result below 10 is raised to 10.
void TfmVistaPreliminar::buMostrarAnchoClick() {
    // The selector keeps the fitting zoom cut down to a multiple of 10.
    mZoom->setValue(std::max(10, mVista->ZoomAncho() / 10 * 10));
}

// Works like buMostrarAnchoClick, but with the zoom that fits the whole page.
void TfmVistaPreliminar::buMostrarHojaClick() {
    mZoom->setValue(std::max(10, mVista->ZoomHoja() / 10 * 10));
}

bool TfmVistaPreliminar::buImprimirClick() {
    // Prints the report the window keeps, through the print dialog; the result is false when
    // nothing was printed or the guarded call failed.
    bool impreso = false;
    plataforma::ui::protegido(
        [&] { impreso = plataforma::informe::ImprimirConDialogo(mInforme, this); });
    return impreso;
}

void TfmVistaPreliminar::done(int resultado) {
    // The handler is restored before QDialog::done runs, so the previous one is back as soon as
    // the preview closes.
    if (mHint) mHint->Restaurar();
    QDialog::done(resultado);
}

void Ver(const Informe& informe, QWidget* padre) {
    // A local window that is destroyed when Ver returns; its destructor restores the hint handler
    // if done did not.
    TfmVistaPreliminar vista(informe, padre);
    plataforma::ui::servicios().ejecutar(vista);
}

} // namespace presupuestos
