/*
 * Builds the bill-of-materials window: two read-only four-column grids, one for elements and one
 * for cables, and a read-only total box. Cargar asks the model for a schematic's element rows and
 * cable rows. Llenar puts each set in its grid and refits the columns, and the total box gets the
 * model's text for the element rows. Mostrar loads and then runs the window modally. Each load
 * resets the row count and replaces every cell.
 */
#include "vorn/editor/dialogos/TFmListaElementos.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/ResumenEsquema.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

namespace ui = plataforma::ui;

// Each grid starts with no rows and four columns, is read-only and selects whole rows. The class
// column is 172 px, the reference column gets the given width, and the description column
// stretches.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, const QStringList& columnas,
                      int anchoRef) {
    auto* t = new QTableWidget(0, 4, padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(columnas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->setColumnWidth(0, 172);
    t->setColumnWidth(1, anchoRef);
    t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    return t;
}

// Every column fits its title and its longest text; the description takes what is left over,
// and the grid is never narrower than all of them side by side, so the window widens instead.
void AjustarColumnas(QTableWidget* t) {
    const QFontMetrics letra(t->font());
    const int margen = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    int total = 0;
    for (int c = 0; c < t->columnCount(); ++c) {
        int ancho = t->horizontalHeader()->sectionSizeHint(c);
        for (int f = 0; f < t->rowCount(); ++f)
            if (const QTableWidgetItem* i = t->item(f, c))
                ancho = std::max(ancho, letra.horizontalAdvance(i->text()) + margen + 2);
        // Columns other than the description only grow past their current width. The description
        // keeps its stretch mode, but its needed width still counts toward the total.
        if (c != 2) t->setColumnWidth(c, std::max(t->columnWidth(c), ancho));
        total += c != 2 ? t->columnWidth(c) : ancho;
    }
    // The minimum adds both frame edges and the vertical scroll bar, so the widest row fits with
    // the scroll bar shown.
    t->setMinimumWidth(total + 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width());
}

void Llenar(QTableWidget* t, const std::vector<FilaMateriales>& filas, bool longitudes) {
    t->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
        const auto& f = filas[static_cast<std::size_t>(i)];
        auto* ref = new QTableWidgetItem(QString::fromStdString(f.Ref));
        ref->setTextAlignment(Qt::AlignCenter);
        // Cable lengths have two decimals and are left-aligned; element counts have none and are
        // right-aligned. For example, 12.5 shows as "12.50" and 3 as "3".
        auto* cantidad = new QTableWidgetItem(longitudes ? QString::number(f.Cantidad, 'f', 2)
                                                         : QString::number(f.Cantidad, 'f', 0));
        cantidad->setTextAlignment(longitudes ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(f.NombreClase)));
        t->setItem(i, 1, ref);
        t->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(f.Denominacion)));
        t->setItem(i, 3, cantidad);
    }
    AjustarColumnas(t);
}

} // namespace

TFmListaElementos::TFmListaElementos(plataforma::datos::Conexion& bd, QWidget* padre)
    : QDialog(padre), mBd(bd) {
    setObjectName(QStringLiteral("FmListaElementos"));
    setWindowTitle(QStringLiteral("Lista de Elementos"));
    resize(555, 315);
    DgrElementos = Rejilla(this, "DgrElementos",
                           {QStringLiteral("Clase"), QStringLiteral("Ref."),
                            QStringLiteral("Denominacion"), QStringLiteral("Cantidad")},
                           38);
    gridCables = Rejilla(this, "gridCables",
                         {QStringLiteral("Clase"), QStringLiteral("Ref."),
                          QStringLiteral("Denominacion"), QStringLiteral("Longitud")},
                         33);
    // With no rows yet, this first fit sizes the columns to their titles only.
    for (QTableWidget* t : {DgrElementos, gridCables}) AjustarColumnas(t);
    auto* cable = new QLabel(QStringLiteral("CABLE"), this);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(16);
    f.setBold(true);
    cable->setFont(f);
    BtAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    plataforma::ui::PonerBotonIntro(*this, BtAceptar);
    BtAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BtAyuda->setObjectName(QStringLiteral("BtAyuda"));
    EdTotal = new QLineEdit(this);
    EdTotal->setObjectName(QStringLiteral("EdTotal"));
    EdTotal->setReadOnly(true);
    EdTotal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The total is right-aligned in a field of 19 characters: the box shows all of them.
    EdTotal->setMinimumWidth(EdTotal->fontMetrics().horizontalAdvance(QString(19, u'0')) +
                             2 * EdTotal->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);

    auto* izquierda = new QVBoxLayout;
    // The element grid gets three parts of the height to the cable grid's two.
    izquierda->addWidget(DgrElementos, 3);
    izquierda->addWidget(cable);
    izquierda->addWidget(gridCables, 2);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(BtAceptar);
    derecha->addWidget(BtAyuda);
    derecha->addStretch();
    derecha->addWidget(new QLabel(QStringLiteral("Total Elementos:"), this));
    derecha->addWidget(EdTotal);
    auto* capa = new QHBoxLayout(this);
    capa->addLayout(izquierda, 1);
    capa->addLayout(derecha);

    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtAyuda, &QPushButton::clicked, this,
            [] { ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyuda); });
    AyudaConF1(*this, kAyuda);
}

void TFmListaElementos::Cargar(const std::string& codigo) {
    const auto elementos = ListaElementos(mBd, codigo);
    Llenar(DgrElementos, elementos, false);
    Llenar(gridCables, ListaCables(mBd, codigo), true);
    // Only the element rows count toward this total; cables are not included.
    EdTotal->setText(QString::fromStdString(TotalElementos(elementos)));
}

void TFmListaElementos::Mostrar(const std::string& codigo) {
    Cargar(codigo);
    ui::servicios().ejecutar(*this);
}

} // namespace vorn
