#pragma once
// A grid over a table cursor, as the windows of the quotes program use them: the selected row
// and the table's current record follow each other, columns have fixed widths and alignments,
// and money columns show whole pesetas as "#,##0".

#include "platform/datos/qt/ModeloTabla.h"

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
        bool pesetas = false; // shown as "#,##0"
    };

    RejillaTabla(plataforma::datos::Tabla& tabla, std::vector<Columna> columnas,
                 QWidget* padre = nullptr);
    ~RejillaTabla() override;

    plataforma::datos::ModeloTabla& Modelo() const { return *mModelo; }

Q_SIGNALS:
    // The grid got the focus (the data-aware grid's enter event).
    void entrada();

protected:
    void focusInEvent(QFocusEvent* evento) override;

private:
    std::unique_ptr<plataforma::datos::ModeloTabla> mModelo;
    bool mSiguiendo = false;
};

} // namespace presupuestos
