#pragma once
// A grid over a table cursor, as the windows of the quotes program use them: the selected row
// and the table's current record follow each other, columns have fixed widths and alignments,
// and money columns show whole pesetas as "#,##0". A text cell takes no more characters than
// its field holds. Its cells follow the contract of every validated input
// (plataforma/ui/CeldasValidadas.h): the table's field rules run outside Qt's commit, with the
// editor open, and a refused value stays in its editor with the focus. Enter in a cell editor
// stores its value at once, so a window's Enter handler that stores the row sees it; every other
// path that stores or leaves a row confirms the window's inputs first (ConfirmarEntradas). Errors
// raised by the table while the grid moves it are shown, never thrown through Qt.

#include "plataforma/datos/qt/ModeloTabla.h"
#include "plataforma/ui/CeldasValidadas.h"

#include <QTableView>
#include <memory>
#include <set>

namespace presupuestos {

class RejillaTabla : public plataforma::ui::ConCeldasValidadas<QTableView> {
    Q_OBJECT
public:
    struct Columna {
        plataforma::datos::ModeloTabla::Columna columna;
        int ancho = 60;
        bool centrada = false;
        bool pesetas = false;   // shown as "#,##0"
        bool decimales = false; // shown as "#,##0.00" (hours)
    };

    RejillaTabla(plataforma::datos::Tabla& tabla, std::vector<Columna> columnas,
                 QWidget* padre = nullptr);
    ~RejillaTabla() override;

    plataforma::datos::ModeloTabla& Modelo() const { return *mModelo; }

    // Stores the open cell editor's value into the table and closes the editor: false when the
    // value was refused (the rule has shown why; the editor keeps it, with the focus). True when
    // no editor is open.
    bool ConfirmarEdicion() { return Celdas().Confirmar(); }
    // Closes the open cell editor without storing its value.
    void DescartarEdicion() { Celdas().Descartar(); }

Q_SIGNALS:
    // The grid got the focus (the data-aware grid's enter event).
    void entrada();

protected:
    void focusInEvent(QFocusEvent* evento) override;

private:
    // Selects the table's current row.
    void SeguirTabla();

    std::unique_ptr<plataforma::datos::ModeloTabla> mModelo;
    bool mSiguiendo = false;
};

} // namespace presupuestos
