/*
 * Keeps a fixed grid of cells over the sheet, each listing the positions whose boxes cover it,
 * plus mGrandes for boxes too large or reaching outside the grid. mListados records, per position,
 * where it was put, so Quitar can undo it without the old box. Insertar fills cells at once, while
 * Cargar defers grid boxes into mPendientes until TerminarCarga fills every cell by a counting
 * sort. mOcupadas remembers touched cells so Vaciar clears only those.
 */
#include "plataforma/cad/IndiceEspacial.h"

#include <algorithm>
#include <cmath>

namespace plataforma::cad {

namespace {

void QuitarDe(std::vector<Posicion>& lista, Posicion posicion) {
    auto it = std::find(lista.begin(), lista.end(), posicion);
    if (it != lista.end()) {
        *it = lista.back();
        lista.pop_back();
    }
}

} // namespace

IndiceEspacial::IndiceEspacial() : mCeldas(static_cast<std::size_t>(kLado * kLado)) {}

bool IndiceEspacial::Celdas(double x0, double y0, double x1, double y1, int& cx0, int& cy0,
                            int& cx1, int& cy1) {
    const double limite = kOrigen + kLado * kCelda;
    // Overlap test between the box and the grid, which spans -60 to 360 mm. The negated form also
    // rejects NaN coordinates, since every comparison with NaN is false.
    if (!(x1 >= kOrigen && y1 >= kOrigen && x0 < limite && y0 < limite)) return false;
    auto celda = [](double v) {
        // floor, not truncation, so values just below a cell edge round down. E.g. x = 10 gives 70
        // / 4 = 17.5, so cell 17. Clamping keeps edge values such as 360 in cell 104.
        return std::clamp(static_cast<int>(std::floor((v - kOrigen) / kCelda)), 0, kLado - 1);
    };
    cx0 = celda(x0);
    cy0 = celda(y0);
    cx1 = celda(x1);
    cy1 = celda(y1);
    return true;
}

bool IndiceEspacial::DentroRejilla(const Caja& caja) {
    const double limite = kOrigen + kLado * kCelda;
    return caja.x0 >= kOrigen && caja.y0 >= kOrigen && caja.x1 < limite && caja.y1 < limite;
}

IndiceEspacial::Listado IndiceEspacial::Listar(const Caja& caja) {
    int cx0, cy0, cx1, cy1;
    // A box that is not wholly inside the grid, or that spans more than 48 cells, goes to Grandes.
    // E.g. a box from (0,0) to (30,20) covers cells 15..22 by 15..20, so 8 * 6 = 48 and it stays
    // in the grid. Cell indexes are at most 104, so they fit the uint8 fields.
    if (!DentroRejilla(caja) || !Celdas(caja.x0, caja.y0, caja.x1, caja.y1, cx0, cy0, cx1, cy1) ||
        (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCeldas)
        return Listado{Listado::Grandes};
    return Listado{Listado::Rejilla, static_cast<std::uint8_t>(cx0), static_cast<std::uint8_t>(cy0),
                   static_cast<std::uint8_t>(cx1), static_cast<std::uint8_t>(cy1)};
}

void IndiceEspacial::AnotarOcupada(int celda) {
    mOcupadas.push_back(celda);
    // A cell emptied by Quitar and filled again is noted a second time. Once the list outgrows the
    // number of cells it is deduplicated, which bounds its length.
    if (mOcupadas.size() > mCeldas.size()) { // cells emptied and filled again
        std::sort(mOcupadas.begin(), mOcupadas.end());
        mOcupadas.erase(std::unique(mOcupadas.begin(), mOcupadas.end()), mOcupadas.end());
    }
}

IndiceEspacial::Listado IndiceEspacial::Apuntar(Posicion posicion, const Caja& caja) {
    if (static_cast<std::size_t>(posicion) >= mListados.size())
        mListados.resize(std::max<std::size_t>(static_cast<std::size_t>(posicion) + 1,
                                               mListados.size() * 3 / 2));
    const Listado listado = Listar(caja);
    mListados[static_cast<std::size_t>(posicion)] = listado;
    return listado;
}

void IndiceEspacial::Insertar(Posicion posicion, const Caja& caja) {
    // Removing first makes a repeat Insertar of a position move it rather than list it twice. An
    // empty box or a position of 0 or below ends up unlisted.
    Quitar(posicion);
    if (caja.vacia || posicion <= 0) return;
    const Listado listado = Apuntar(posicion, caja);
    if (listado.donde == Listado::Grandes) {
        mGrandes.push_back(posicion);
        return;
    }
    for (int cy = listado.cy0; cy <= listado.cy1; ++cy)
        for (int cx = listado.cx0; cx <= listado.cx1; ++cx) {
            auto& celda = mCeldas[static_cast<std::size_t>(cy * kLado + cx)];
            if (celda.empty()) AnotarOcupada(cy * kLado + cx);
            celda.push_back(posicion);
        }
}

void IndiceEspacial::Cargar(Posicion posicion, const Caja& caja) {
    if (static_cast<std::size_t>(posicion) < mListados.size() &&
        mListados[static_cast<std::size_t>(posicion)].donde != Listado::Nada)
        Quitar(posicion);
    if (caja.vacia || posicion <= 0) return;
    const Listado listado = Apuntar(posicion, caja);
    if (listado.donde == Listado::Grandes)
        mGrandes.push_back(posicion);
    else
        mPendientes.push_back(posicion);
}

void IndiceEspacial::TerminarCarga() {
    // A counting sort by cell: count, place, then append each cell's run at once.
    mInicioCelda.assign(mCeldas.size() + 1, 0);
    auto cadaCelda = [&](Posicion p, auto&& hacer) {
        const Listado& l = mListados[static_cast<std::size_t>(p)];
        for (int cy = l.cy0; cy <= l.cy1; ++cy)
            for (int cx = l.cx0; cx <= l.cx1; ++cx)
                hacer(static_cast<std::size_t>(cy * kLado + cx));
    };
    // Counts are stored one slot up, so after the prefix sum mInicioCelda[c] is where cell c's run
    // starts. E.g. counts 2, 0, 3 for cells 0..2 give 0, 2, 2, 5.
    for (Posicion p : mPendientes) cadaCelda(p, [&](std::size_t c) { ++mInicioCelda[c + 1]; });
    for (std::size_t c = 1; c < mInicioCelda.size(); ++c) mInicioCelda[c] += mInicioCelda[c - 1];
    mOrdenados.resize(mInicioCelda.back());
    {
        std::vector<std::uint32_t>& siguiente = mInicioCelda; // advanced, then moved back
        for (Posicion p : mPendientes)
            cadaCelda(p, [&](std::size_t c) { mOrdenados[siguiente[c]++] = p; });
    }
    // Each cell's next slot is now the next cell's start.
    for (std::size_t c = mCeldas.size(); c > 0; --c) mInicioCelda[c] = mInicioCelda[c - 1];
    // After placement each entry holds the next cell's start. Shifting one slot right and zeroing
    // the first restores the starts: in the example, 2, 2, 5, 5 becomes 0, 2, 2, 5.
    mInicioCelda[0] = 0;
    for (std::size_t c = 0; c < mCeldas.size(); ++c) {
        const std::uint32_t desde = mInicioCelda[c], hasta = mInicioCelda[c + 1];
        if (desde == hasta) continue;
        auto& celda = mCeldas[c];
        if (celda.empty()) AnotarOcupada(static_cast<int>(c));
        // The run is appended after whatever Insertar had already put in the cell.
        celda.insert(celda.end(), mOrdenados.begin() + desde, mOrdenados.begin() + hasta);
    }
    mPendientes.clear();
}

void IndiceEspacial::Reservar(Posicion ultima) {
    if (ultima > 0 && static_cast<std::size_t>(ultima) >= mListados.size())
        mListados.resize(static_cast<std::size_t>(ultima) + 1);
}

void IndiceEspacial::Quitar(Posicion posicion) {
    // Positions never listed, or beyond the table, are ignored.
    if (posicion <= 0 || static_cast<std::size_t>(posicion) >= mListados.size()) return;
    Listado& listado = mListados[static_cast<std::size_t>(posicion)];
    const Listado antes = listado;
    listado = Listado{};
    if (antes.donde == Listado::Grandes) {
        QuitarDe(mGrandes, posicion);
    } else if (antes.donde == Listado::Rejilla) {
        // The stored cell range is used, so the caller need not pass the old box.
        for (int cy = antes.cy0; cy <= antes.cy1; ++cy)
            for (int cx = antes.cx0; cx <= antes.cx1; ++cx)
                QuitarDe(mCeldas[static_cast<std::size_t>(cy * kLado + cx)], posicion);
    }
}

void IndiceEspacial::Vaciar() {
    // Only cells in mOcupadas are cleared, avoiding a pass over all 11025. std::vector::clear
    // keeps each cell's capacity for the next fill.
    for (int c : mOcupadas) mCeldas[static_cast<std::size_t>(c)].clear();
    mOcupadas.clear();
    mGrandes.clear();
    mListados.clear();
    mPendientes.clear();
}

} // namespace plataforma::cad
