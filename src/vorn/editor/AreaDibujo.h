#pragma once
// The main window's drawing area (PnCAD): the background picture shown while no schematic is
// open, the drawing control with the drawing it shows, and the page tabs under it. It sizes the
// control to the panel and the zoom, runs the view commands (zoom, overview, refresh, grid and
// frame layers, align mark) and shows the zoom and the cursor position on the status line.
// Which schematic is open, the command routing and what a tab change opens are left to the
// window, which also tells the area the document object it shows (PonerEsquema).

#include <QObject>
#include <memory>

class QAction;
class QLabel;
class QTabBar;
class QWidget;

namespace plataforma::cad {
class Dibujo;
}
namespace plataforma::cadvista {
class VistaCad;
}

namespace vorn {

class BarraEstado;
class TEsquema;

class AreaDibujo : public QObject {
    Q_OBJECT
public:
    // Builds PnCAD and its controls as children of ventana. rejilla, cajetin and alinear are the
    // view menu's check items "Mostrar grid", "Motrar cajetín" and "Alinear a grid".
    AreaDibujo(QWidget* ventana, BarraEstado& barra, QAction* rejilla, QAction* cajetin,
               QAction* alinear);
    ~AreaDibujo() override;

    plataforma::cad::Dibujo& Dibujo() const { return *mDibujo; }
    plataforma::cadvista::VistaCad* OCXDbCAD() const { return mVista; }
    QTabBar* tsCAD() const { return mPestanas; }
    QWidget* PnCAD() const { return mPnCAD; }
    // The document object drawn here; nullptr while there is none.
    void PonerEsquema(TEsquema* esquema) { mEsquema = esquema; }

    // The drawing control and the tabs in place of the picture, and back.
    void MostrarDibujo();
    void MostrarFondo();
    // At close: neither the picture nor the tabs show.
    void OcultarAlCerrar();
    // Removes every tab without opening a page.
    void VaciarPestanas();
    // One tab per page ("Pág 1", ...), with page actual's tab current; no page is opened.
    void PonerPestanas(int paginas, int actual);
    // Makes page actual's tab current without opening it.
    void MarcarPestana(int actual);

    void imZoomInClick();
    void imZoomOutClick();
    void imZoomNormalClick();
    void imZoomZonaClick();
    void imOverviewClick();
    void imrefrescarClick();
    void Mostrargrid1Click();
    void MostrarCajetinClick();
    void AlinearClick();
    void OCXDbCADGrMove(double x, double y);
    void OCXDbCADRegen();
    void OCXDbCADViewChange();
    void PnCADResize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AlternarCapa(QAction* item, const char* capa);
    void Regenerar();

    BarraEstado& mBarra;
    QAction* mRejilla;
    QAction* mCajetin;
    QAction* mAlinear;
    TEsquema* mEsquema = nullptr;
    std::unique_ptr<plataforma::cad::Dibujo> mDibujo;
    QWidget* mPnCAD = nullptr;
    QLabel* mImFondo = nullptr;
    plataforma::cadvista::VistaCad* mVista = nullptr;
    QTabBar* mPestanas = nullptr;
};

} // namespace vorn
