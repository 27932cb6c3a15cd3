#pragma once
// Banded reports: a title band on the first page, a page header (optionally from the second page
// on), a column header on every page, a flow of body bands that are never split across pages,
// and a page footer at the foot of every page. Positions are report units of 1/96 inch, the
// band's left edge being the page's left edge; a report is laid out into pages once and then
// painted on a printer, a PDF file or the preview.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace plataforma::informe {

// Report units per millimetre (96 per inch).
inline constexpr double kUnidadesPorMm = 96.0 / 25.4;

enum class Alineacion { Izquierda, Centro, Derecha };

struct Fuente {
    QString familia = QStringLiteral("Sans Serif");
    double pixeles = 11; // character height in report units
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;
};

// The report font of a screen font: its family, its height in report units (a point being
// 96/72 of a unit), bold, italic and underline.
Fuente FuenteDe(const QFont& letra);

struct Elemento {
    enum class Tipo { Texto, Marco, Relleno, Linea, Imagen };
    Tipo tipo = Tipo::Texto;
    // Texts: a width of 0 lets the text run from the left edge (or end at it, right-aligned).
    // Lines: from the top-left to the bottom-right corner.
    QRectF caja;
    QString texto;
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    QColor color = Qt::black;
    double grosor = 1;
    QImage imagen;
    bool conNumeroPagina = false; // the page number is written after the text
};

// The lines a free text prints as in a column `ancho` report units wide: each of its lines broken
// at the blanks between words (a word wider than the column, anywhere), so that every word is on
// the page; an empty line is kept. Measured with the report font, as the page draws it.
QStringList AjustarTexto(const QString& texto, const Fuente& fuente, double ancho);

// Shorthands for the common items.
Elemento Texto(double x, double y, const QString& texto, const Fuente& fuente = {});
Elemento TextoEn(const QRectF& caja, const QString& texto, const Fuente& fuente = {},
                 Alineacion alineacion = Alineacion::Izquierda);
// A text whose right edge ends at x.
Elemento TextoDerecha(double x, double y, const QString& texto, const Fuente& fuente = {});
Elemento Marco(const QRectF& caja, double grosor = 1);
Elemento Relleno(const QRectF& caja, const QColor& color);
Elemento Linea(QPointF desde, QPointF hasta, double grosor = 1);
Elemento Imagen(const QRectF& caja, const QImage& imagen);

struct Banda {
    double alto = 0;
    std::vector<Elemento> elementos;

    Banda() = default;
    explicit Banda(double altoBanda) : alto(altoBanda) {}
    Banda& operator<<(Elemento e) {
        elementos.push_back(std::move(e));
        return *this;
    }
};

// One laid-out page: every item in page coordinates.
struct Pagina {
    std::vector<Elemento> elementos;
    // The texts of the page in reading order (top to bottom, then left to right).
    QStringList Textos() const;
};

class Informe {
public:
    enum class Orientacion { Vertical, Apaisada };

    explicit Informe(Orientacion orientacion = Orientacion::Vertical);

    Orientacion orientacion() const { return mOrientacion; }
    // What the report is ("Presupuesto 202", "EJ1 - Niveles"): it names the print job and
    // the PDF file a print to a file proposes.
    void PonerNombre(QString nombre) { mNombre = std::move(nombre); }
    const QString& Nombre() const { return mNombre; }
    // A4 in report units, turned for landscape reports.
    QSizeF TamanoPagina() const;
    // Top and bottom margins in report units.
    void PonerMargenes(double arriba, double abajo);

    void PonerTitulo(Banda banda) { mTitulo = std::move(banda); }
    void PonerCabeceraPagina(Banda banda, bool desdeSegundaPagina = false);
    void PonerCabeceraColumnas(Banda banda) { mCabeceraColumnas = std::move(banda); }
    void PonerPiePagina(Banda banda) { mPie = std::move(banda); }
    void Anadir(Banda banda) { mCuerpo.push_back(std::move(banda)); }
    bool Vacio() const { return mCuerpo.empty() && !mTitulo; }

    // Lays the bands out: a body band that does not fit below what the page holds starts the
    // next page; one taller than a whole page is placed alone and cut at the page's foot.
    std::vector<Pagina> Maquetar() const;

private:
    Orientacion mOrientacion;
    QString mNombre;
    double mMargenArriba = 38;
    double mMargenAbajo = 38;
    std::optional<Banda> mTitulo;
    std::optional<Banda> mCabeceraPagina;
    bool mCabeceraDesdeSegunda = false;
    std::optional<Banda> mCabeceraColumnas;
    std::optional<Banda> mPie;
    std::vector<Banda> mCuerpo;
};

// Paints one page with the painter's coordinates in report units.
void PintarPagina(QPainter& pintor, const Pagina& pagina);
// A picture of a page at the given scale (1 = one pixel per report unit), white background.
QImage RenderizarPagina(const Informe& informe, const Pagina& pagina, double escala);
// Told the page about to be printed (from 1) and the number of pages; false stops the run.
using AvanceImpresion = std::function<bool(int pagina, int total)>;

// Prints every page on the device (a printer or a PDF writer), A4 in the report's orientation.
// Returns false when avance stopped the run: a printer's job is then aborted, and a printer
// writing to a file leaves no file behind.
bool Imprimir(const Informe& informe, QPagedPaintDevice& dispositivo,
              const AvanceImpresion& avance = {});
// Writes the report as a PDF file; throws plataforma::ErrorFichero when it cannot be written.
void GuardarPdf(const Informe& informe, const QString& ruta, const QString& titulo = {});

} // namespace plataforma::informe
