#pragma once
// Page view of a laid-out report for preview windows: one page at a time, zoomed in per cent
// (100 shows a report unit as one screen pixel), scrolled when larger than the view.

#include "plataforma/informe/Informe.h"

#include <QScrollArea>

namespace plataforma::informe {

class HojaInforme;

class VistaInforme : public QScrollArea {
    Q_OBJECT
public:
    explicit VistaInforme(QWidget* padre = nullptr);

    void PonerInforme(const Informe& informe);
    int NumPaginas() const { return static_cast<int>(mPaginas.size()); }
    const std::vector<Pagina>& Paginas() const { return mPaginas; }
    // 1-based; out-of-range numbers are brought into range.
    void MostrarPagina(int numero);
    int PaginaActual() const { return mPagina; }
    void PonerZoom(int porCiento);
    int Zoom() const { return mZoom; }
    // The zoom at which the page fills the view's width, or shows whole.
    int ZoomAncho() const;
    int ZoomHoja() const;

private:
    void Ajustar();

    std::vector<Pagina> mPaginas;
    QSizeF mTamano;
    int mPagina = 1;
    int mZoom = 100;
    HojaInforme* mHoja;
};

} // namespace plataforma::informe
