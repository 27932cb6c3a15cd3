// Page view of a laid-out report.
#include "plataforma/informe/VistaInforme.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace plataforma::informe {

// The sheet itself: white paper with the page painted at the view's zoom.
class HojaInforme : public QWidget {
public:
    // The view takes the sheet over as its scrolled widget in its constructor.
    explicit HojaInforme(VistaInforme& vista) : QWidget(&vista), mVista(vista) {}

protected:
    // The paper is white even with no pages. Scaling by zoom/100 draws one report unit as that
    // many pixels. The index is valid because the current page is never below 1 and pages exist
    // here.
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        pintor.fillRect(rect(), Qt::white);
        if (mVista.NumPaginas() == 0) return;
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        const double escala = mVista.Zoom() / 100.0;
        pintor.scale(escala, escala);
        PintarPagina(pintor, mVista.Paginas()[static_cast<std::size_t>(mVista.PaginaActual() - 1)]);
    }

private:
    VistaInforme& mVista;
};

VistaInforme::VistaInforme(QWidget* padre) : QScrollArea(padre), mHoja(new HojaInforme(*this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(mHoja);
    // The sheet keeps the zoomed page size instead of following the view, so scroll bars appear
    // when it is larger.
    setWidgetResizable(false);
}

void VistaInforme::PonerInforme(const Informe& informe) {
    mPaginas = informe.Maquetar();
    mTamano = informe.TamanoPagina();
    mPagina = 1;
    Ajustar();
}

void VistaInforme::MostrarPagina(int numero) {
    // max(1, …) keeps the page at 1 for an empty report. Each page change starts at the top.
    mPagina = std::clamp(numero, 1, std::max(1, NumPaginas()));
    verticalScrollBar()->setValue(0);
    mHoja->update();
}

void VistaInforme::PonerZoom(int porCiento) {
    mZoom = std::max(1, porCiento);
    Ajustar();
}

// Leaves 2 pixels of margin. A view 796 wide on a portrait A4 page (about 793.7 units) gives
// floor(100 × 794 / 793.7) = 100. With no page size, the current zoom is kept.
int VistaInforme::ZoomAncho() const {
    if (mTamano.isEmpty()) return mZoom;
    const double ancho = viewport()->width() - 2;
    return std::max(1, static_cast<int>(std::floor(100.0 * ancho / mTamano.width())));
}

// The smaller of the two ratios makes the whole page fit.
int VistaInforme::ZoomHoja() const {
    if (mTamano.isEmpty()) return mZoom;
    const double porAncho = (viewport()->width() - 2) / mTamano.width();
    const double porAlto = (viewport()->height() - 2) / mTamano.height();
    return std::max(1, static_cast<int>(std::floor(100.0 * std::min(porAncho, porAlto))));
}

// Rounds up so the last row and column of the page are not cut.
void VistaInforme::Ajustar() {
    const double escala = mZoom / 100.0;
    mHoja->resize(static_cast<int>(std::ceil(mTamano.width() * escala)),
                  static_cast<int>(std::ceil(mTamano.height() * escala)));
    mHoja->update();
}

} // namespace plataforma::informe
