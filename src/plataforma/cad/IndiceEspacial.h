#pragma once
// Uniform grid over the sheet for the point searches: each record's box is listed in the
// cells it covers; records with a large or far box go to a list checked on every query.

#include "plataforma/cad/TiposCad.h"

#include <cstdint>
#include <vector>

namespace plataforma::cad {

class IndiceEspacial {
public:
    IndiceEspacial();
    void Insertar(Posicion posicion, const Caja& caja);
    // Room for the boxes of positions up to ultima, so a bulk load does not grow it step by step.
    void Reservar(Posicion ultima);
    // A bulk load: as Insertar, but the cells are filled at TerminarCarga, one cell after the
    // other (in position order within each cell, as Insertar would leave them). The index
    // answers queries only after TerminarCarga.
    void Cargar(Posicion posicion, const Caja& caja);
    void TerminarCarga();
    void Quitar(Posicion posicion);
    void Vaciar();
    // Every record whose box may meet [x0, x1] x [y0, y1]; a record may be given twice.
    template <class F>
    void Candidatos(double x0, double y0, double x1, double y1, F&& funcion) const {
        for (Posicion p : mGrandes) funcion(p);
        int cx0, cy0, cx1, cy1;
        if (!Celdas(x0, y0, x1, y1, cx0, cy0, cx1, cy1)) return;
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                for (Posicion p : mCeldas[static_cast<std::size_t>(cy * kLado + cx)]) funcion(p);
    }

private:
    static constexpr double kOrigen = -60.0; // mm
    static constexpr double kCelda = 4.0;    // mm
    static constexpr int kLado = 105;        // cells per side: -60 .. 360 mm (fits a byte)
    static constexpr int kMaxCeldas = 48;    // larger boxes go to mGrandes
    static_assert(kLado <= 256);

    // Clamped cell range of a box; false when the box misses the grid entirely.
    static bool Celdas(double x0, double y0, double x1, double y1, int& cx0, int& cy0, int& cx1,
                       int& cy1);
    static bool DentroRejilla(const Caja& caja);

    std::vector<std::vector<Posicion>> mCeldas;
    std::vector<int> mOcupadas; // cells that have held something since the last Vaciar
    std::vector<Posicion> mGrandes;
    // Where each position is listed (by position): nowhere, in mGrandes or in a cell range. A
    // few bytes each, so loading a page touches little memory for it.
    struct Listado {
        enum : std::uint8_t { Nada, Grandes, Rejilla } donde = Nada;
        std::uint8_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    };
    // Where a box goes: the cell range, or Grandes.
    static Listado Listar(const Caja& caja);
    // Lists the box under posicion (the table grows to hold it) and returns where it goes.
    Listado Apuntar(Posicion posicion, const Caja& caja);
    void AnotarOcupada(int celda);

    std::vector<Listado> mListados;
    // Bulk load: positions waiting for their cells, and the scratch of the cell sort.
    std::vector<Posicion> mPendientes;
    std::vector<std::uint32_t> mInicioCelda;
    std::vector<Posicion> mOrdenados;
};

} // namespace plataforma::cad
