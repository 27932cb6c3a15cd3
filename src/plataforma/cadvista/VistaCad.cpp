/*
 * Implements the drawing view: a picture of the drawing (EscenaCad) built from cad::Dibujo, a kept
 * viewport image (mLienzo) painted from that picture, and scroll bars sized from the sheet and the
 * zoom factor. Escena() chooses between a full rebuild and a partial update from the drawing's
 * change count, and queues the changed boxes that paintEvent then repaints into the kept image.
 * Mouse and key events are turned into sheet millimetres and sent through the ReceptorEntradas
 * methods, which either answer the single waiting Peticion or raise the click and move events.
 * PedirPunto runs a nested QEventLoop, and Terminar records the key and point and quits that loop.
 */
#include "plataforma/cadvista/VistaCad.h"

#include "plataforma/base/Redondeo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/PintorDibujo.h"
#include "plataforma/cadvista/VentanaGeneral.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace plataforma::cadvista {

// One waiting point input; it lives on the stack of PedirPunto.
struct VistaCad::Peticion {
    // Set only while the nested loop runs, so Terminar can quit it.
    QEventLoop* bucle = nullptr;
    QString aviso;
    QPointF base;
    int modo = 0;  // 0 none, 1 rubber-band line, 2 rubber-band rectangle
    QPointF punto; // the answer (starts as the caller's x, y)
    // The key the input ended with, returned by PedirPunto and kept as LastKey.
    int tecla = 0;
    // Set by the first Terminar, so later endings are ignored and the loop is never entered if the
    // source already ended the input in Comenzar.
    bool terminada = false;
};

namespace {

// One mouse source, created on first use and shared by every view that has no source set.
FuenteRaton& Raton() {
    static FuenteRaton raton;
    return raton;
}

// Qt buttons become the drawing's button codes, and any other button passes through as its Qt
// value.
int BotonDe(Qt::MouseButton boton) {
    switch (boton) {
    case Qt::LeftButton:
        return BotonIzquierdo;
    case Qt::RightButton:
        return BotonDerecho;
    case Qt::MiddleButton:
        return BotonCentral;
    default:
        return int(boton);
    }
}

} // namespace

VistaCad::VistaCad(QWidget* padre) : QAbstractScrollArea(padre) {
    setObjectName(QStringLiteral("VistaCad"));
    setFocusPolicy(Qt::StrongFocus);
    // Tracking is on so moves arrive without a button held, which the rubber band and OnGrMove
    // need.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    // Every paint covers its rectangle with either the window colour or the kept image, so Qt need
    // not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Polls every 100 ms for changes made without a regen, and runs only while the view is shown.
    mVigilante = new QTimer(this);
    mVigilante->setInterval(100);
    connect(mVigilante, &QTimer::timeout, this, &VistaCad::Vigilar);
    AjustarBarras();
}

VistaCad::VistaCad(cad::Dibujo* dibujo, QWidget* padre) : VistaCad(padre) {
    PonerDibujo(dibujo);
}

VistaCad::~VistaCad() {
    // A waiting input is ended and its source stopped while the view is still whole, before the
    // drawing is released.
    if (mPeticion) {
        Terminar(TeclaAnular, nullptr);
        Fuente().Terminar();
    }
    SoltarDibujo();
}

// ---- Drawing -------------------------------------------------------------------------------

void VistaCad::PonerDibujo(cad::Dibujo* dibujo) {
    // Setting the same drawing again changes nothing and does not cancel a waiting input.
    if (dibujo == mDibujo) return;
    // The waiting input ends before the old drawing is released.
    AbortarEntrada();
    SoltarDibujo();
    mDibujo = dibujo;
    if (mDibujo) {
        mDibujo->PonerEntrada(this);
        mDibujo->AnadirObservador(this);
    }
    // The picture is rebuilt from the new drawing at the next paint.
    mEscenaSucia = true;
    AjustarBarras();
    viewport()->update();
    Q_EMIT AreaVisibleCambiada();
}

void VistaCad::SoltarDibujo() {
    if (!mDibujo) return;
    mDibujo->QuitarObservador(this);
    mDibujo->PonerEntrada(nullptr);
    mDibujo = nullptr;
}

QRectF VistaCad::Hoja() const {
    // A fixed sheet wins, and without a drawing an A4 portrait sheet of 210 by 297 mm is shown.
    if (!mHojaFija.isEmpty()) return mHojaFija;
    return mDibujo ? HojaDe(*mDibujo) : QRectF(0, 0, 210, 297);
}

void VistaCad::PonerHoja(const QRectF& hoja) {
    // Normalised so a rectangle given with swapped corners still has a positive size.
    mHojaFija = hoja.normalized();
    AjustarBarras();
    viewport()->update();
    Q_EMIT AreaVisibleCambiada();
}

void VistaCad::Notificar(cad::ObservadorDibujo::Aviso aviso) {
    using A = cad::ObservadorDibujo::Aviso;
    if (aviso == A::Regenerado) {
        // What changed since the last picture shows now; nothing else needs redrawing.
        ActualizarSiCambio();
        Q_EMIT OnRegen();
        return;
    }
    // Every notice other than a regen forces a full rebuild at the next paint.
    mEscenaSucia = true;
    if (aviso == A::Destruido) {
        // The drawing is going away: end any point input, let go and show an empty sheet.
        AbortarEntrada();
        SoltarDibujo();
        AjustarBarras();
        viewport()->update();
        if (mVentanaGeneral) mVentanaGeneral->update();
        Q_EMIT AreaVisibleCambiada();
        return;
    }
    if (aviso == A::Cerrado) AbortarEntrada();
    // Closing and a background change can both change the sheet, so the scroll ranges and view
    // listeners are updated.
    if (aviso == A::FondoCambiado || aviso == A::Cerrado) {
        // The sheet may have changed size (a landscape page after a portrait one).
        AjustarBarras();
        AvisarCambioVista();
    }
    viewport()->update();
    if (mVentanaGeneral) mVentanaGeneral->update();
}

void VistaCad::Refrescar() {
    mEscenaSucia = true;
    viewport()->update();
    if (mVentanaGeneral) mVentanaGeneral->update();
}

const EscenaCad& VistaCad::Escena() const {
    // The partial path needs a picture that is already built and a change count that moved, for
    // example 10 built and 12 now.
    if (!mEscenaSucia && mDibujo && mDibujo->Cambios() != mCambiosEscena) {
        // When the drawing can name the records changed since the built count, it fills
        // mPropietariosCambiados with them.
        if (mDibujo->CambiosDesde(mCambiosEscena, mPropietariosCambiados)) {
            // Only what those records own is rebuilt; their boxes wait for the next paint.
            const std::vector<QRectF> zonas =
                ActualizarEscena(*mDibujo, mEscena, mPropietariosCambiados);
            // Boxes add up until a paint draws them, so several updates between paints are all
            // repainted.
            mZonasPendientes.insert(mZonasPendientes.end(), zonas.begin(), zonas.end());
            mCambiosEscena = mDibujo->Cambios();
            // The generation grows on partial updates too, so the overview repaints its own copy.
            ++mGeneracionEscena;
            // Without a valid kept image the next paint redraws everything, so marking the boxes
            // would add nothing.
            if (mLienzoValido)
                for (const QRect& zona : ZonasPendientes(TransformacionVista()))
                    viewport()->update(zona);
        } else {
            // The drawing cannot list its changes, so the full rebuild just below runs in this
            // same call.
            mEscenaSucia = true;
        }
    }
    if (mEscenaSucia) {
        if (mDibujo) {
            ConstruirEscena(*mDibujo, mEscena);
            mCambiosEscena = mDibujo->Cambios();
        } else {
            mEscena = EscenaCad();
        }
        mEscenaSucia = false;
        // A new picture makes the kept image and any queued boxes out of date.
        mLienzoValido = false;
        mZonasPendientes.clear();
        ++mGeneracionEscena;
    }
    return mEscena;
}

void VistaCad::Vigilar() {
    ActualizarSiCambio();
}

void VistaCad::ActualizarSiCambio() {
    // Nothing is done when a full rebuild is already due or the change count has not moved.
    if (!mDibujo || mEscenaSucia || mDibujo->Cambios() == mCambiosEscena) return;
    Escena(); // asks the viewport to repaint what changed
    // With no valid kept image Escena queued no boxes, so the whole viewport is asked to repaint.
    if (!mLienzoValido) viewport()->update();
    if (mVentanaGeneral) mVentanaGeneral->update();
}

std::vector<QRect> VistaCad::ZonasPendientes(const QTransform& t) const {
    // The boxes are mapped through t and clipped to the viewport, so boxes off screen give no
    // rectangles.
    return ZonasEnImagen(mZonasPendientes, t, QRect(QPoint(0, 0), viewport()->size()));
}

// ---- Geometry ------------------------------------------------------------------------------

double VistaCad::EscalaDeFactor(double factor) {
    // Worked values: f 1 gives 2, f -1 gives 0.5, and f -9 gives 0.1.
    return factor >= 0 ? factor + 1 : 1 / (1 - factor);
}

double VistaCad::FactorDeEscala(double escala) {
    // The inverse of EscalaDeFactor: a scale of 0.5 gives 1 - 2 = -1, and 2 gives 1.
    return escala >= 1 ? escala - 1 : 1 - 1 / escala;
}

double VistaCad::Zoom() const {
    return EscalaDeFactor(mFactor) * 100;
}

double VistaCad::PixelesPorMm() const {
    return kPixelesPorMm * EscalaDeFactor(mFactor);
}

QSizeF VistaCad::TamanoContenido() const {
    const QRectF hoja = Hoja();
    return hoja.size() * PixelesPorMm();
}

QPointF VistaCad::OrigenContenido() const {
    const QSizeF contenido = TamanoContenido();
    const QSize ventana = viewport()->size();
    // A sheet narrower than the viewport is centred. For example, 210 mm at 5 px/mm is 1050 px,
    // and in a 1200 px viewport it starts at x 75; a wider sheet follows the scroll bar.
    const double x = contenido.width() < ventana.width() ? (ventana.width() - contenido.width()) / 2
                                                         : -horizontalScrollBar()->value();
    const double y = contenido.height() < ventana.height()
                         ? (ventana.height() - contenido.height()) / 2
                         : -verticalScrollBar()->value();
    return {x, y};
}

QTransform VistaCad::TransformacionVista() const {
    const QRectF hoja = Hoja();
    // As Centrar's (hoja.bottom() - y) shows, millimetre y grows upward, with the sheet's largest
    // y on the top pixel row.
    return HojaADispositivo(QPointF(hoja.left(), hoja.bottom()), PixelesPorMm(), OrigenContenido());
}

QPointF VistaCad::PixelAHoja(QPointF pixel) const {
    return TransformacionVista().inverted().map(pixel);
}

QPointF VistaCad::HojaAPixel(QPointF punto) const {
    return TransformacionVista().map(punto);
}

QRectF VistaCad::AreaVisible() const {
    // The viewport is mapped back to mm and clipped to the sheet, so the margin around a small
    // sheet is not counted as visible.
    const QRectF area = TransformacionVista().inverted().mapRect(QRectF(viewport()->rect()));
    return area.intersected(Hoja());
}

std::array<double, 6> VistaCad::GetView() const {
    const QRectF a = AreaVisible();
    return {a.left(), a.top(), a.right(), a.bottom(), mFactor, PixelesPorMm()};
}

void VistaCad::AjustarBarras() {
    const QSizeF contenido = TamanoContenido();
    const QSize ventana = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the content size rounded up minus the viewport size. For example, 2100 px of
    // content in an 800 px viewport scrolls from 0 to 1300, and content that fits gives 0 to 0.
    h->setRange(0, std::max(0, int(std::ceil(contenido.width())) - ventana.width()));
    v->setRange(0, std::max(0, int(std::ceil(contenido.height())) - ventana.height()));
    h->setPageStep(std::max(1, ventana.width()));
    v->setPageStep(std::max(1, ventana.height()));
}

void VistaCad::Centrar(double x, double y) {
    const QRectF hoja = Hoja();
    const double escala = PixelesPorMm();
    const QSize ventana = viewport()->size();
    // This puts the sheet point at the viewport centre. For example, x 105 mm with the left edge
    // at 0, 5 px/mm and an 800 px viewport gives 525 - 400 = 125; the scroll bar clamps values
    // outside its range.
    horizontalScrollBar()->setValue(
        RedondearEntero((x - hoja.left()) * escala - ventana.width() / 2.0));
    verticalScrollBar()->setValue(
        RedondearEntero((hoja.bottom() - y) * escala - ventana.height() / 2.0));
    viewport()->update();
    Q_EMIT AreaVisibleCambiada();
}

void VistaCad::CambiarFactor(double factor, QPointF centro) {
    // With the limits -9 and 15, zoom stays between 10 % and 1600 %.
    factor = std::clamp(factor, kFactorMinimo, kFactorMaximo);
    mFactor = factor;
    // The ranges must match the new scale before Centrar sets values, or setValue would clamp them
    // to the old range.
    AjustarBarras();
    Centrar(centro.x(), centro.y());
    AvisarCambioVista();
}

void VistaCad::PonerFactorZoom(double factor) {
    // The sheet point at the viewport centre is taken before the factor changes, so it stays
    // centred afterwards.
    const QPointF centro =
        TransformacionVista().inverted().map(QRectF(viewport()->rect()).center());
    CambiarFactor(factor, centro);
}

void VistaCad::AvisarCambioVista() {
    viewport()->update();
    Q_EMIT AreaVisibleCambiada();
    Q_EMIT OnViewChange();
    // Listeners set on the drawing itself are called after the Qt signal.
    if (mDibujo && mDibujo->Eventos().OnViewChange) mDibujo->Eventos().OnViewChange();
}

void VistaCad::ZoomCommand(int orden) {
    switch (orden) {
    case 1:
        PonerFactorZoom(mFactor + 1);
        break;
    case -1:
        PonerFactorZoom(mFactor - 1);
        break;
    case 100:
        PonerFactorZoom(0);
        break;
    case 2: {
        double x0 = 0, y0 = 0;
        // The first corner is taken with no rubber band, and a cancel leaves the view unchanged.
        if (PedirPunto({}, x0, y0, 0, 0, 0) != TeclaAceptar) return;
        double x1 = x0, y1 = y0;
        // The second corner shows a rectangle from the first one.
        if (PedirPunto({}, x1, y1, x0, y0, 2) != TeclaAceptar) return;
        const QRectF ventana = QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized();
        const QSize util = viewport()->size();
        // Two clicks on the same spot keep the current zoom and only centre on that point.
        if (ventana.width() < 1e-6 && ventana.height() < 1e-6) {
            CambiarFactor(mFactor, ventana.center()); // a point: centre on it
            return;
        }
        // A window that is flat in one direction is fitted by its other side, because the tiny
        // side gives a scale that min discards.
        const double ancho = std::max(ventana.width(), 1e-6);
        const double alto = std::max(ventana.height(), 1e-6);
        // For example, an 800 by 600 px viewport and a 100 by 50 mm window give min(8, 12) = 8
        // px/mm, that is a scale of 1.6 and a factor of 0.6.
        const double escala = std::min(util.width() / ancho, util.height() / alto) / kPixelesPorMm;
        CambiarFactor(FactorDeEscala(escala), ventana.center());
        break;
    }
    default:
        break;
    }
}

void VistaCad::Overview() {
    VentanaGeneral* ventana = VentanaGeneralCad();
    ventana->show();
    ventana->raise();
    // Asked for by the user: it takes the keys, with or without a window manager to hand them.
    ventana->activateWindow();
}

VentanaGeneral* VistaCad::VentanaGeneralCad() {
    // Created as a child of the view on first use, so it is destroyed with the view.
    if (!mVentanaGeneral) mVentanaGeneral = new VentanaGeneral(*this, this);
    return mVentanaGeneral;
}

// ---- Painting ------------------------------------------------------------------------------

void VistaCad::paintEvent(QPaintEvent* evento) {
    QPainter pintor(viewport());
    const QRect zona = evento->rect();
    // With no drawing nothing is kept: the exposed area just gets the window colour.
    if (!mDibujo) {
        pintor.fillRect(zona, palette().window());
        return;
    }
    const EscenaCad& escena = Escena();
    const QTransform t = TransformacionVista();
    const QSize tamano = viewport()->size();
    // A full repaint is needed after a rebuild, a resize, a scroll or a zoom, since each of these
    // invalidates the image or changes the transform.
    if (!mLienzoValido || mLienzo.size() != tamano || t != mTransformacionLienzo) {
        // The image is allocated again only when its size changes, otherwise it is painted over in
        // place.
        if (mLienzo.size() != tamano) mLienzo = QImage(tamano, QImage::Format_RGB32);
        escena.PintarEnImagen(mLienzo, t);
        mTransformacionLienzo = t;
        mLienzoValido = true;
    } else if (!mZonasPendientes.empty()) {
        // The kept image gets only the changed boxes, with exactly the pixels a full paint
        // would give them.
        for (const QRect& z : ZonasPendientes(t)) escena.PintarEnImagen(mLienzo, t, z);
    }
    // After either branch the kept image holds every queued box, so the queue is emptied.
    mZonasPendientes.clear();
    // Only the exposed rectangle is copied, whatever part of the kept image was refreshed.
    pintor.drawImage(zona.topLeft(), mLienzo, zona);
    // The band is drawn only after the pointer has moved over the view at least once, since
    // mCursor is its free end.
    if (mPeticion && mPeticion->modo != 0 && mHayCursor) PintarBanda(pintor, t);
}

void VistaCad::PintarBanda(QPainter& pintor, const QTransform& t) const {
    pintor.save();
    // The band's ends are mapped by hand, so it is drawn in plain device pixels.
    pintor.setTransform(QTransform());
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setBrush(Qt::NoBrush);
    // A zero-width cosmetic pen keeps the dashes one pixel wide at any zoom.
    QPen pluma(QColor(Qt::black), 0, Qt::DashLine);
    pluma.setCosmetic(true);
    pintor.setPen(pluma);
    const QPointF a = t.map(mPeticion->base);
    const QPointF b = t.map(mCursor);
    if (mPeticion->modo == 1)
        pintor.drawLine(a, b);
    else
        pintor.drawRect(QRectF(a, b).normalized());
    pintor.restore();
}

void VistaCad::resizeEvent(QResizeEvent* evento) {
    QAbstractScrollArea::resizeEvent(evento);
    // A new size changes the scroll ranges and the centring offset, so listeners are told the view
    // moved.
    AjustarBarras();
    AvisarCambioVista();
}

void VistaCad::scrollContentsBy(int, int) {
    // The offsets are not used: OrigenContenido reads the scroll values, so the changed transform
    // makes the next paint redraw the kept image.
    viewport()->update();
    Q_EMIT AreaVisibleCambiada();
}

// ---- Mouse and keyboard --------------------------------------------------------------------

void VistaCad::mousePressEvent(QMouseEvent* evento) {
    if (!mDibujo) return;
    // A press still reaches the drawing as a click when no input waits.
    if (mPeticion && !Fuente().UsaRaton())
        return; // a scripted input is answered by its script only
    const QPointF p = PixelAHoja(evento->position());
    PulsarBoton(BotonDe(evento->button()), p.x(), p.y());
}

void VistaCad::mouseMoveEvent(QMouseEvent* evento) {
    if (!mDibujo) return;
    if (mPeticion && !Fuente().UsaRaton()) return;
    const QPointF p = PixelAHoja(evento->position());
    MoverCursor(p.x(), p.y());
}

void VistaCad::keyPressEvent(QKeyEvent* evento) {
    // Escape and Enter answer the input only when the mouse is the source; otherwise they go to
    // the base class, which handles scroll keys.
    if (mPeticion && Fuente().UsaRaton()) {
        switch (evento->key()) {
        case Qt::Key_Escape:
            PulsarTecla(TeclaAnular);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PulsarTecla(TeclaAceptar);
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(evento);
}

void VistaCad::showEvent(QShowEvent* evento) {
    QAbstractScrollArea::showEvent(evento);
    // Polling runs only while the view is shown.
    mVigilante->start();
}

void VistaCad::hideEvent(QHideEvent* evento) {
    mVigilante->stop();
    // A view that is closed or hidden by the program can give no point: the waiting input is
    // cancelled. Minimising the window (a spontaneous hide) leaves it waiting.
    if (!evento->spontaneous()) AbortarEntrada();
    QAbstractScrollArea::hideEvent(evento);
}

// ---- Receptor ------------------------------------------------------------------------------

void VistaCad::MoverCursor(double x, double y) {
    mCursor = QPointF(x, y);
    mHayCursor = true;
    // A repaint is needed only while a rubber band follows the cursor.
    if (mPeticion && mPeticion->modo != 0) viewport()->update();
    // A slot connected to OnGrMove may destroy the view, so the guard is checked before members
    // are touched again.
    QPointer<VistaCad> guarda(this);
    Q_EMIT OnGrMove(x, y);
    if (guarda && mDibujo && mDibujo->Eventos().OnGrMove) mDibujo->Eventos().OnGrMove(x, y);
}

void VistaCad::PulsarBoton(int boton, double x, double y) {
    const QPointF punto(x, y);
    if (mPeticion) {
        // Any button other than the left one cancels, but the clicked point is still stored in the
        // request.
        Terminar(boton == BotonIzquierdo ? TeclaAceptar : TeclaAnular, &punto);
        return;
    }
    if (!mDibujo) return;
    QPointer<VistaCad> guarda(this);
    Q_EMIT OnGrClick(boton, x, y);
    if (guarda && mDibujo && mDibujo->Eventos().OnGrClick)
        mDibujo->Eventos().OnGrClick(boton, x, y);
    // Changes made by the click handlers show without waiting for the timer.
    if (guarda) ActualizarSiCambio(); // what the click led to
}

void VistaCad::PulsarTecla(int tecla) {
    if (!mPeticion) return;
    if (tecla == TeclaAnular) {
        Terminar(TeclaAnular, nullptr);
    } else if (tecla == TeclaAceptar) {
        // Enter takes the cursor's point; with no cursor yet, the point the input started with.
        const QPointF punto = mHayCursor ? mCursor : mPeticion->punto;
        Terminar(TeclaAceptar, &punto);
    }
}

// ---- Point input ---------------------------------------------------------------------------

FuenteEntradas& VistaCad::Fuente() const {
    // A null mFuente falls back to the shared mouse source.
    return mFuente ? *mFuente : Raton();
}

void VistaCad::PonerFuente(std::shared_ptr<FuenteEntradas> fuente) {
    // The waiting input is cancelled before the swap; its PedirPunto holds its own reference, so
    // the old source lives until that call returns.
    AbortarEntrada();
    mFuente = std::move(fuente);
}

QString VistaCad::Aviso() const {
    return mPeticion ? mPeticion->aviso : QString();
}

void VistaCad::AbortarEntrada() {
    if (mPeticion) Terminar(TeclaAnular, nullptr);
}

void VistaCad::Terminar(int tecla, const QPointF* punto) {
    Peticion* p = mPeticion;
    // Only the first ending counts; later calls keep the first key and point.
    if (!p || p->terminada) return;
    p->terminada = true;
    p->tecla = tecla;
    if (punto) p->punto = *punto;
    // When the source ends the input inside Comenzar the loop has not started yet, and terminada
    // stops it from being entered.
    if (p->bucle) p->bucle->quit();
}

int VistaCad::GetPoint(const QString& aviso, double& x, double& y) {
    return PedirPunto(aviso.toStdString(), x, y, 0, 0, 0);
}

int VistaCad::GetPointFrom(const QString& aviso, double& x, double& y, double baseX, double baseY,
                           int modo) {
    // Any mode other than 1 or 2 becomes 1, so GetPointFrom always shows a band, while GetPoint
    // shows none.
    return PedirPunto(aviso.toStdString(), x, y, baseX, baseY, modo == 1 || modo == 2 ? modo : 1);
}

int VistaCad::PedirPunto(const std::string& aviso, double& x, double& y, double baseX, double baseY,
                         int modo) {
    // One input at a time: a second one asked while the first waits is refused.
    if (mPeticion) {
        mUltimaTecla = TeclaAnular;
        return TeclaAnular;
    }
    // This copy keeps the source alive even if PonerFuente replaces it during the wait.
    std::shared_ptr<FuenteEntradas> fuenteViva = mFuente;
    FuenteEntradas& fuente = fuenteViva ? *fuenteViva : Raton();
    // A script source may answer a hidden view, but the mouse cannot.
    if (fuente.UsaRaton() && !isVisible()) {
        mUltimaTecla = TeclaAnular; // nobody can click on a view that is not shown
        return TeclaAnular;
    }

    Peticion peticion;
    peticion.aviso = QString::fromStdString(aviso);
    peticion.base = QPointF(baseX, baseY);
    peticion.modo = (modo == 1 || modo == 2) ? modo : 0;
    peticion.punto = QPointF(x, y);
    // The request lives on this stack frame and is reached through mPeticion until it is cleared
    // below.
    mPeticion = &peticion;
    // Focus lets Escape and Enter reach keyPressEvent.
    if (fuente.UsaRaton()) setFocus(Qt::OtherFocusReason);

    QPointer<VistaCad> guarda(this);
    Q_EMIT EsperandoPuntoCambiado(true);
    // A slot of EsperandoPuntoCambiado may destroy the view or end the input, so both are checked
    // before the source starts and before the loop runs.
    if (guarda && !peticion.terminada) fuente.Comenzar(*this);
    if (guarda && !peticion.terminada) {
        QEventLoop bucle;
        peticion.bucle = &bucle;
        // The loop runs until Terminar quits it, while other events keep being handled.
        bucle.exec();
        peticion.bucle = nullptr;
    }
    // The source is stopped on every way out, even when the view is gone.
    fuente.Terminar();
    // If the view is gone, members such as mPeticion are no longer touched.
    if (!guarda) return TeclaAnular; // the view was destroyed while waiting

    mPeticion = nullptr;
    mUltimaTecla = peticion.tecla;
    // When ended without a point, x and y come back as the caller passed them, because punto
    // started with those values.
    x = peticion.punto.x();
    y = peticion.punto.y();
    viewport()->update(); // the rubber band goes
    ActualizarSiCambio();
    Q_EMIT EsperandoPuntoCambiado(false);
    return peticion.tecla;
}

} // namespace plataforma::cadvista
