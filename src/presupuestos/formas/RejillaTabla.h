#pragma once
// A grid over a table cursor, as the windows of the quotes program use them: the selected row
// and the table's current record follow each other, columns have fixed widths and alignments,
// and money columns show whole pesetas as "#,##0". A text cell takes no more characters than
// its field holds. Enter in a cell editor stores its value at once, so a window's Enter handler
// that stores the row sees it; every other path that stores or leaves a row calls
// ConfirmarEdicion first. Errors raised by the table while the grid moves it are shown, never
// thrown through Qt.

#include "plataforma/datos/qt/ModeloTabla.h"

#include <QTableView>
#include <memory>
#include <set>

namespace presupuestos {

class RejillaTabla : public QTableView {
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
    // value was refused (the rule has shown why). True when no editor is open.
    bool ConfirmarEdicion();
    // Closes the open cell editor without storing its value.
    void DescartarEdicion();

Q_SIGNALS:
    // The grid got the focus (the data-aware grid's enter event).
    void entrada();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Selects the table's current row.
    void SeguirTabla();

    std::unique_ptr<plataforma::datos::ModeloTabla> mModelo;
    bool mSiguiendo = false;
    bool mRechazado = false; // the last value committed was refused
};

// ConfirmarEdicion on every grid inside `ventana`, each one even after a refusal: false when a
// value was refused.
bool ConfirmarRejillas(const QWidget& ventana);

} // namespace presupuestos
