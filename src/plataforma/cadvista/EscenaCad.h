#pragma once
// The painted picture of a drawing: what is visible, in sheet millimetres, with every colour
// resolved, grouped by pen so that a page of thousands of entities paints in a few batched
// calls. It is built from the drawing when the drawing changes and painted as often as the
// screen, the overview or a printer needs it.
//
// Every item carries its drawing-order key and the record that owns it, so that a change to a
// few entities rebuilds only their items (EmpezarCambio .. TerminarCambio) and repaints only
// their boxes, with exactly the pixels a picture built and painted from nothing would have:
// pens are layered by their first item in drawing order and texts keep drawing order, however
// the picture was reached.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace plataforma::cadvista {

// Drawing-order key of an item: the position of the record it comes from, then its place
// among that record's items.
inline std::uint64_t ClaveEscena(std::int32_t posicion, std::uint32_t orden) {
    return (std::uint64_t(std::uint32_t(posicion)) << 24) | std::min(orden, 0xFFFFFFu);
}
inline std::int32_t PosicionDeClave(std::uint64_t clave) {
    return std::int32_t(clave >> 24);
}

struct CirculoEscena {
    QPointF centro;
    double radio = 0;
};

// Everything drawn with one pen. Lines, circles and outlines are owned by the record their
// key names.
struct GrupoTrazos {
    QRgb color = 0;
    bool discontinuo = false;
    std::vector<QLineF> lineas;
    std::vector<CirculoEscena> circulos;
    std::vector<QPolygonF> poligonos; // drawn open; a closed outline repeats its first vertex
    // The key of each item above, side by side.
    std::vector<std::uint64_t> clavesLineas, clavesCirculos, clavesPoligonos;
    std::uint64_t primera = UINT64_MAX; // smallest key: pens are layered in this order
};

struct TextoEscena {
    QPointF punto;        // anchor, mm
    double alto = 2;      // mm, height of the capitals
    double angulo = 0;    // degrees, counter-clockwise
    double ancho = 1;     // width factor
    double fraccionX = 0; // where the anchor lies across the text: 0 left end, 1 right end
    double fraccionY = 0; // and up it: 0 baseline, 1 top of the capitals
    QRgb color = 0;
    QString fuente; // family; empty for the default sans
    QString texto;
    std::uint64_t clave = 0;      // drawing order
    std::int32_t propietario = 0; // the record whose change redraws it
    QRectF alcance;               // AlcanceTexto, set when the picture takes it
    bool quitado = false;         // taken out by a change: its place waits for its successor

    // Laid out when first painted at a scale, and kept while the scale and fonts stay.
    mutable double escalaPreparada = -1;
    mutable int generacionPreparada = -1;
    mutable int fuentePreparada = -1; // index of the font in the picture's cache
    mutable int tandaPreparada = -1;  // index of its font and colour
    mutable bool glifosPreparados = false;
    mutable bool glifosValidos = false;
    mutable QList<quint32> glifos;
    mutable QList<QPointF> posiciones; // baseline of each glyph from the anchor, pixels
};

class EscenaCad {
public:
    EscenaCad();
    ~EscenaCad();
    EscenaCad(EscenaCad&&) noexcept;
    EscenaCad& operator=(EscenaCad&&) noexcept;

    void Limpiar();

    // Items in any order of keys; a full build adds them in drawing order.
    void AnadirLinea(QRgb color, bool discontinuo, const QLineF& linea, std::uint64_t clave);
    void AnadirCirculo(QRgb color, bool discontinuo, const CirculoEscena& circulo,
                       std::uint64_t clave);
    void AnadirPoligono(QRgb color, bool discontinuo, QPolygonF poligono, std::uint64_t clave);
    void AnadirTexto(TextoEscena texto);

    // A change to part of the picture: EmpezarCambio takes out every item owned by the given
    // records (positions, sorted), the caller adds the items they own now, and TerminarCambio
    // puts pens and texts back in drawing order and returns the boxes (mm) of what went and
    // what came, one per owner that had or has something (a wide margin for texts).
    void EmpezarCambio(const std::vector<std::int32_t>& propietarios);
    std::vector<QRectF> TerminarCambio();

    // Background raster and the map from its pixels to sheet millimetres.
    void PonerFondo(QImage imagen, const QTransform& pixelAHoja);
    void PonerColorFondo(QColor color) { mColorFondo = color; }
    QColor ColorFondo() const { return mColorFondo; }
    // Family of the texts whose style names no font.
    void PonerFuentePorDefecto(const QString& familia);

    // Paints with the given map from millimetres to device pixels; visible is the area of
    // the sheet (mm) that needs painting, used to skip what lies outside.
    void Pintar(QPainter& pintor, const QTransform& hojaADispositivo, const QRectF& visible,
                bool conColorFondo = true) const;

    // Paints the whole image (back colour first) with the same result as Pintar, writing the
    // one-pixel lines and dots straight into it; the fast road of the view and of any
    // offscreen picture. Images of other formats go through Pintar.
    void PintarEnImagen(QImage& imagen, const QTransform& hojaADispositivo) const;
    // Repaints only the pixels of zona, leaving exactly what painting the whole image would.
    void PintarEnImagen(QImage& imagen, const QTransform& hojaADispositivo,
                        const QRect& zona) const;

    // Bounding box of what is drawn, mm (empty for an empty scene).
    QRectF Extension() const;
    std::size_t Primitivas() const;
    const std::vector<GrupoTrazos>& Grupos() const { return mGrupos; }
    const std::vector<TextoEscena>& Textos() const { return mTextos; } // quitado ones too

private:
    struct Cache;

    GrupoTrazos& Grupo(QRgb color, bool discontinuo, std::uint64_t clave);
    void AnotarZona(std::int32_t propietario, const QRectF& caja);
    // Lays out for the scale of t what it has not yet and puts the batches of the texts that
    // reach zonaImagen (mm) in the order of their first text.
    void OrdenarTandas(const QTransform& t, const QRectF& zonaImagen) const;
    // Texts take part when they reach zonaImagen (mm), which also fixes the layering of their
    // fonts and colours; only those that reach zonaPintura are laid out and painted.
    void PintarTextos(QPainter& pintor, const QTransform& t, const QRectF& zonaImagen,
                      const QRectF& zonaPintura, bool tandasOrdenadas) const;

    std::vector<GrupoTrazos> mGrupos;
    // Groups of the previous build, emptied but keeping their storage: a rebuild takes them
    // again instead of allocating (and faulting in) the same memory once more.
    std::vector<GrupoTrazos> mGruposLibres;
    std::vector<TextoEscena> mTextos; // in drawing order
    std::size_t mTextosQuitados = 0;
    QImage mFondo;
    QTransform mFondoAHoja;
    QColor mColorFondo = Qt::white;
    QString mFuentePorDefecto = QStringLiteral("Arial");

    // The change being made: its owners, the box of each, the texts that come back.
    bool mEnCambio = false;
    std::vector<std::int32_t> mPropietarios;
    std::vector<QRectF> mZonas;
    std::vector<TextoEscena> mTextosNuevos;
    std::vector<char> mGruposTocados;

    // Fonts and painting batches, kept from paint to paint.
    mutable std::unique_ptr<Cache> mCache;
};

// Box (mm) that holds every pixel a text may paint, whatever its font and turn.
QRectF AlcanceTexto(const TextoEscena& texto);

} // namespace plataforma::cadvista
