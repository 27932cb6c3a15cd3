/*
 * Builds a grid over a table cursor. A ModeloTabla owned by the grid wraps the table and its
 * columns, and per-column delegates format money and centre text. Two connections keep the view's
 * current row and the table's current record in step. mSiguiendo is set while the view moves
 * because the table moved, so that move is not sent back to the table.
 */
#include "presupuestos/RejillaTabla.h"

#include "presupuestos/Dinero.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace presupuestos {

namespace {

// "#,##0" for a column of pesetas; other values as the model gives them.
class DelegadoPesetas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A missing value, text that is not a number, infinity or NaN keeps the default text instead
    // of being shown as a money amount.
    QString displayText(const QVariant& valor, const QLocale& locale) const override {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (!valor.isValid() || !ok || !std::isfinite(v))
            return QStyledItemDelegate::displayText(valor, locale);
        return QString::fromStdString(FormatoPesetas(RedondearPesetas(v)));
    }
    // Every cell of a money column is right-aligned, whether or not its value could be formatted.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        opcion->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

class DelegadoCentrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        opcion->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

RejillaTabla::RejillaTabla(plataforma::datos::Tabla& tabla, std::vector<Columna> columnas,
                           QWidget* padre)
    : QTableView(padre) {
    std::vector<plataforma::datos::ModeloTabla::Columna> cols;
    for (const Columna& c : columnas) cols.push_back(c.columna);
    mModelo = std::make_unique<plataforma::datos::ModeloTabla>(tabla, cols);
    setModel(mModelo.get());
    verticalHeader()->setVisible(false);
    // Row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
        const Columna& c = columnas[static_cast<std::size_t>(i)];
        // Never narrower than its header's text.
        const QString titulo = mModelo->headerData(i, Qt::Horizontal).toString();
        const int necesario = horizontalHeader()->fontMetrics().horizontalAdvance(titulo) +
                              2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        // The column gets its configured width or the width its header needs, whichever is larger.
        // For example, a configured 60 against a needed 80 gives 80.
        setColumnWidth(i, std::max(c.ancho, necesario));
        // When a column is marked both as money and as centred, the money delegate wins. Delegates
        // are children of the view, so the view frees them.
        if (c.pesetas)
            setItemDelegateForColumn(i, new DelegadoPesetas(this));
        else if (c.centrada)
            setItemDelegateForColumn(i, new DelegadoCentrado(this));
    }

    // The selection moves the table; the table's moves move the selection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                // Moves made while following the table are ignored here, which prevents a feedback
                // loop between the two connections.
                if (!mSiguiendo && actual.isValid()) mModelo->irAFila(actual.row());
            });
    connect(mModelo.get(), &plataforma::datos::ModeloTabla::filaActualCambiada, this,
            [this](int fila) {
                mSiguiendo = true;
                if (fila >= 0) {
                    // The current column is kept when the row follows the table; column 0 is used
                    // when there is no current cell.
                    const int columna = currentIndex().isValid() ? currentIndex().column() : 0;
                    setCurrentIndex(mModelo->index(fila, columna));
                } else {
                    // A negative row means there is no current record, so the current cell is
                    // cleared.
                    setCurrentIndex({});
                }
                mSiguiendo = false;
            });
    // Shows the table's record as current when the grid opens, since no change signal has fired
    // yet.
    const int fila = mModelo->filaActual();
    if (fila >= 0) setCurrentIndex(mModelo->index(fila, 0));
}

RejillaTabla::~RejillaTabla() {
    // Detaches the model from the view. mModelo is freed right after this body, before the
    // QTableView base is destroyed, so the view must not still point at it.
    setModel(nullptr);
}

void RejillaTabla::focusInEvent(QFocusEvent* evento) {
    QTableView::focusInEvent(evento);
    // Emitted after the base handling, so listeners see the grid already focused.
    Q_EMIT entrada();
}

} // namespace presupuestos
