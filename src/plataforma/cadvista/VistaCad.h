#pragma once
// The view of the drawing control: paints the page drawing at any zoom with scroll bars,
// keeps the overview window, raises the click and move events in sheet millimetres and
// serves point input (GetPoint, GetPointFrom with a rubber band) as a nested input on the
// view. It installs itself as the drawing's point-input and view server, so code holding
// only the headless drawing (cad::Dibujo::GetPoint, ZoomCommand, GetView, Overview) reaches it.
//
// Scale: at zoom factor f the sheet is shown at 5 px/mm times s, with s = f + 1 for f >= 0
// and 1 / (1 - f) for f < 0 (f 0 = 100 %, 1 = 200 %, -1 = 50 %).
//
// While a point input waits, clicks answer it and never reach OnGrClick; EsperandoPunto()
// is true and EsperandoPuntoCambiado tells the main window to disable its commands. A second
// input asked while one waits is refused with 27. AbortarEntrada, a drawing change of the
// view, closing the drawing or destroying the view end a waiting input with 27.
//
// The painted picture is rebuilt lazily, at the next paint, after the drawing opens or closes
// or its background changes. When the drawing's change count moved (looked at when it
// regenerates, after every point input and click, and a few times a second) and the drawing
// can tell which records changed, only their part of the picture is rebuilt and only their
// boxes are repainted over the kept image.

#include "plataforma/cad/TiposCad.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/EscenaCad.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTransform>

class QTimer;

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plataforma::cad {
class Dibujo;
}

namespace plataforma::cadvista {

class VentanaGeneral;

class VistaCad : public QAbstractScrollArea,
                 public cad::EntradaPuntos,
                 private cad::ObservadorDibujo,
                 private ReceptorEntradas {
    Q_OBJECT
public:
    explicit VistaCad(QWidget* padre = nullptr);
    explicit VistaCad(cad::Dibujo* dibujo, QWidget* padre = nullptr);
    ~VistaCad() override;

    // The drawing shown (not owned; nullptr for none). The view becomes its input server
    // and observer until another drawing is set or the view is destroyed.
    void PonerDibujo(cad::Dibujo* dibujo);
    cad::Dibujo* Dibujo() const noexcept { return mDibujo; }

    // The sheet in mm: by default the drawing's (HojaDe); PonerHoja fixes another, an empty
    // rectangle goes back to the default.
    QRectF Hoja() const;
    void PonerHoja(const QRectF& hoja);

    // ---- Zoom and view ----------------------------------------------------------------------
    // 1 zoom in, -1 zoom out (the centre stays), 100 back to 100 %, 2 a window the user
    // drags (two points; cancelled, nothing changes). Other values are ignored.
    void ZoomCommand(int orden) override;
    // x0, y0, x1, y1 of the visible part of the sheet (mm), the zoom factor f, pixels per mm.
    std::array<double, 6> GetView() const override;
    // Shows the overview window (created on first use).
    void Overview() override;
    VentanaGeneral* VentanaGeneralCad();

    double FactorZoom() const noexcept { return mFactor; }
    void PonerFactorZoom(double factor); // keeps the centre; clamped
    double Zoom() const;                 // percent
    double PixelesPorMm() const;
    static double EscalaDeFactor(double factor);
    static double FactorDeEscala(double escala);
    static constexpr double kFactorMinimo = -9; // 10 %
    static constexpr double kFactorMaximo = 15; // 1600 %

    // The visible part of the sheet (mm) and centring the view on a sheet point.
    QRectF AreaVisible() const;
    void Centrar(double x, double y);
    QPointF PixelAHoja(QPointF pixel) const; // viewport pixels -> mm
    QPointF HojaAPixel(QPointF punto) const; // mm -> viewport pixels
    QTransform TransformacionVista() const;  // mm -> viewport pixels

    // Redraws from the drawing now (as the drawing's Regen does through the observer).
    void Refrescar();
    // The picture painted (rebuilt from the drawing when it changed) and a number that grows
    // each time it is rebuilt.
    const EscenaCad& Escena() const;
    std::uint64_t GeneracionEscena() const noexcept { return mGeneracionEscena; }

    // ---- Point input ----------------------------------------------------------------------
    int PedirPunto(const std::string& aviso, double& x, double& y, double baseX, double baseY,
                   int modo) override;
    int GetPoint(const QString& aviso, double& x, double& y);
    int GetPointFrom(const QString& aviso, double& x, double& y, double baseX, double baseY,
                     int modo);
    int LastKey() const noexcept { return mUltimaTecla; }
    bool EsperandoPunto() const noexcept { return mPeticion != nullptr; }
    QString Aviso() const; // prompt of the waiting input
    // Ends a waiting input with 27; nothing when none waits.
    void AbortarEntrada();

    // The source of points and keys; the mouse when none (or nullptr) is set.
    void PonerFuente(std::shared_ptr<FuenteEntradas> fuente);
    FuenteEntradas& Fuente() const;
    // What the mouse tells the view, for sources and tests: moves, buttons and keys.
    ReceptorEntradas& Receptor() { return *this; }

Q_SIGNALS:
    void OnGrClick(int boton, double x, double y);
    void OnGrMove(double x, double y);
    void OnViewChange();
    void OnRegen();
    void EsperandoPuntoCambiado(bool esperando);
    // The visible area moved (zoom, scroll or resize): the overview follows it.
    void AreaVisibleCambiada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    struct Peticion;

    void Notificar(cad::ObservadorDibujo::Aviso aviso) override;
    void MoverCursor(double x, double y) override;
    void PulsarBoton(int boton, double x, double y) override;
    void PulsarTecla(int tecla) override;

    void Terminar(int tecla, const QPointF* punto);
    void SoltarDibujo();
    void Vigilar();
    void ActualizarSiCambio();
    void AjustarBarras();
    void CambiarFactor(double factor, QPointF centro);
    void AvisarCambioVista();
    void PintarBanda(QPainter& pintor, const QTransform& t) const;
    // The pixels of the viewport that the pending boxes cover, merged into a few rectangles.
    std::vector<QRect> ZonasPendientes(const QTransform& t) const;
    QSizeF TamanoContenido() const;
    QPointF OrigenContenido() const; // viewport pixel of the sheet's top-left

    cad::Dibujo* mDibujo = nullptr;
    QRectF mHojaFija;
    double mFactor = 0;

    mutable EscenaCad mEscena;
    mutable bool mEscenaSucia = true;
    mutable std::uint64_t mCambiosEscena = 0; // the drawing's change count when built
    mutable std::uint64_t mGeneracionEscena = 0;
    // Boxes (mm) changed in the picture and not yet repainted in the kept image.
    mutable std::vector<QRectF> mZonasPendientes;
    mutable std::vector<std::int32_t> mPropietariosCambiados;
    // The picture at the current view, blitted by every paint until the view or picture moves.
    QImage mLienzo;
    QTransform mTransformacionLienzo;
    mutable bool mLienzoValido = false;
    // Looks a few times a second for changes the drawing made without a regen (a colour, an
    // attribute, the highlight): the picture is rebuilt when its change count moved.
    QTimer* mVigilante = nullptr;

    std::shared_ptr<FuenteEntradas> mFuente;
    Peticion* mPeticion = nullptr;
    int mUltimaTecla = 0;
    bool mHayCursor = false;
    QPointF mCursor; // last cursor position, mm

    QPointer<VentanaGeneral> mVentanaGeneral;
};

} // namespace plataforma::cadvista
