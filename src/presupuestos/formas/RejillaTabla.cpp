#include "presupuestos/formas/RejillaTabla.h"

#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/nucleo/Dinero.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace presupuestos {

namespace {

// Every cell's delegate: the editor holds at most the field's characters, and Enter stores the
// value before the key reaches the grid (Qt's own delegate stores it later, from the event
// queue, after a window has already stored the row).
class DelegadoRejilla : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        const auto* modelo = qobject_cast<const plataforma::datos::ModeloTabla*>(indice.model());
        if (auto* linea = qobject_cast<QLineEdit*>(editor); linea && modelo) {
            const int maximo = modelo->maximoCaracteres(indice.column());
            if (maximo > 0) linea->setMaxLength(maximo);
        }
        return editor;
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* editor = qobject_cast<QWidget*>(objeto);
        if (editor && evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // A refused value ends the key there: the window does not store the row.
                // Otherwise the grid and its window still see the key.
                if (auto* rejilla = qobject_cast<RejillaTabla*>(parent()))
                    return !rejilla->ConfirmarEdicion();
            }
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }
};

// A right-aligned column of numbers in the given format; other values as the model gives them.
class DelegadoNumero : public DelegadoRejilla {
public:
    DelegadoNumero(std::string (*formato)(double), QObject* padre)
        : DelegadoRejilla(padre), mFormato(formato) {}
    QString displayText(const QVariant& valor, const QLocale& locale) const override {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (!valor.isValid() || !ok || !std::isfinite(v))
            return DelegadoRejilla::displayText(valor, locale);
        return QString::fromStdString(mFormato(v));
    }
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
        DelegadoRejilla::initStyleOption(opcion, indice);
        opcion->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    std::string (*mFormato)(double);
};

// "#,##0" for a column of pesetas.
std::string TextoPesetas(double v) {
    return FormatoPesetas(RedondearPesetas(v));
}
// "#,##0.00" for a column of hours.
std::string TextoDecimales(double v) {
    return FormatoEuros(v);
}

class DelegadoCentrado : public DelegadoRejilla {
public:
    using DelegadoRejilla::DelegadoRejilla;
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
        DelegadoRejilla::initStyleOption(opcion, indice);
        opcion->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

RejillaTabla::RejillaTabla(plataforma::datos::Tabla& tabla, std::vector<Columna> columnas,
                           QWidget* padre)
    : ConCeldasValidadas(padre) {
    std::vector<plataforma::datos::ModeloTabla::Columna> cols;
    for (const Columna& c : columnas) cols.push_back(c.columna);
    mModelo = std::make_unique<plataforma::datos::ModeloTabla>(tabla, cols);
    mModelo->ponerAlFallar([](const std::exception& e) { plataforma::ui::mostrarError(e); });
    setModel(mModelo.get());
    // The table's field rules run in setData: refused, it counts one more refusal.
    Celdas().PonerRegla([this](QWidget& editor, const QModelIndex&) {
        const int rechazos = mModelo->rechazos();
        Celdas().Guardar(editor);
        return mModelo->rechazos() == rechazos;
    });
    setItemDelegate(new DelegadoRejilla(this));
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
        const Columna& c = columnas[static_cast<std::size_t>(i)];
        // Never narrower than its header needs to show its whole title.
        setColumnWidth(i, std::max(c.ancho, horizontalHeader()->sectionSizeHint(i)));
        if (c.pesetas)
            setItemDelegateForColumn(i, new DelegadoNumero(TextoPesetas, this));
        else if (c.decimales)
            setItemDelegateForColumn(i, new DelegadoNumero(TextoDecimales, this));
        else if (c.centrada)
            setItemDelegateForColumn(i, new DelegadoCentrado(this));
    }

    // The selection moves the table; the table's moves move the selection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (mSiguiendo || !actual.isValid()) return;
                // A row the table refused to leave keeps the selection.
                if (!plataforma::ui::protegido([&] { mModelo->irAFila(actual.row()); }))
                    SeguirTabla();
            });
    connect(mModelo.get(), &plataforma::datos::ModeloTabla::filaActualCambiada, this,
            &RejillaTabla::SeguirTabla);
    const int fila = mModelo->filaActual();
    if (fila >= 0) setCurrentIndex(mModelo->index(fila, 0));
}

void RejillaTabla::SeguirTabla() {
    const int fila = mModelo->filaActual();
    mSiguiendo = true;
    if (fila >= 0) {
        const int columna = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(mModelo->index(fila, columna));
    } else {
        setCurrentIndex({});
    }
    mSiguiendo = false;
}

RejillaTabla::~RejillaTabla() {
    setModel(nullptr);
}

void RejillaTabla::focusInEvent(QFocusEvent* evento) {
    QTableView::focusInEvent(evento);
    Q_EMIT entrada();
}

} // namespace presupuestos
