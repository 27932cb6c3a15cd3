#pragma once
// The painted picture of a drawing: what is visible, in sheet millimetres, with every colour
// resolved, grouped by pen so that a page of thousands of entities paints in a few batched
// calls. It is built from the drawing when the drawing changes and painted as often as the
// screen, the overview or a printer needs it.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <vector>

class QPainter;

namespace plataforma::cadvista {

struct CirculoEscena {
    QPointF centro;
    double radio = 0;
};

// Everything drawn with one pen.
struct GrupoTrazos {
    QRgb color = 0;
    bool discontinuo = false;
    std::vector<QLineF> lineas;
    std::vector<CirculoEscena> circulos;
    std::vector<QPolygonF> poligonos; // drawn open; a closed outline repeats its first vertex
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
};

class EscenaCad {
public:
    void Limpiar();

    // The group of a pen, created on first use.
    GrupoTrazos& Grupo(QRgb color, bool discontinuo);
    void AnadirTexto(TextoEscena texto);

    // Background raster and the map from its pixels to sheet millimetres.
    void PonerFondo(QImage imagen, const QTransform& pixelAHoja);
    void PonerColorFondo(QColor color) { mColorFondo = color; }
    QColor ColorFondo() const { return mColorFondo; }
    // Family of the texts whose style names no font.
    void PonerFuentePorDefecto(const QString& familia) { mFuentePorDefecto = familia; }

    // Paints with the given map from millimetres to device pixels; visible is the area of
    // the sheet (mm) that needs painting, used to skip what lies outside.
    void Pintar(QPainter& pintor, const QTransform& hojaADispositivo, const QRectF& visible,
                bool conColorFondo = true) const;

    // Paints the whole image (back colour first) with the same result as Pintar, writing the
    // one-pixel lines and dots straight into it; the fast road of the view and of any
    // offscreen picture. Images of other formats go through Pintar.
    void PintarEnImagen(QImage& imagen, const QTransform& hojaADispositivo) const;

    // Bounding box of what is drawn, mm (empty for an empty scene).
    QRectF Extension() const;
    std::size_t Primitivas() const;
    const std::vector<GrupoTrazos>& Grupos() const { return mGrupos; }
    const std::vector<TextoEscena>& Textos() const { return mTextos; }

private:
    void PintarTextos(QPainter& pintor, const QTransform& t, const QRectF& visible) const;

    std::vector<GrupoTrazos> mGrupos;
    // Groups of the previous build, emptied but keeping their storage: a rebuild takes them
    // again instead of allocating (and faulting in) the same memory once more.
    std::vector<GrupoTrazos> mGruposLibres;
    std::vector<TextoEscena> mTextos;
    QImage mFondo;
    QTransform mFondoAHoja;
    QColor mColorFondo = Qt::white;
    QString mFuentePorDefecto = QStringLiteral("Arial");
};

} // namespace plataforma::cadvista
