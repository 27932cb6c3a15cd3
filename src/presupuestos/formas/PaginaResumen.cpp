/*
 * Lays out the summary page: a read-only 11 by 3 table sized to show every cell without
 * scrollbars, beside a framed label for the logo. Mostrar copies the given cells into the table,
 * creating its items on the first call. CargarLogotipo loads a picture into the label.
 */
#include "presupuestos/formas/PaginaResumen.h"

#include "plataforma/base/TextoQt.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace presupuestos {

PaginaResumen::PaginaResumen(QWidget* padre) : QWidget(padre) {
    auto* raiz = new QHBoxLayout(this);
    CrearResumen();
    raiz->addWidget(sgResumen, 0, Qt::AlignTop);
    auto* marco = new QGroupBox(this);
    auto* m = new QVBoxLayout(marco);
    imLogotipo = new QLabel(marco);
    imLogotipo->setObjectName("imLogotipo");
    imLogotipo->setAlignment(Qt::AlignCenter);
    imLogotipo->setMinimumSize(160, 160);
    m->addWidget(imLogotipo);
    raiz->addWidget(marco, 1);
}

void PaginaResumen::CrearResumen() {
    sgResumen = new QTableWidget(11, 3, this);
    sgResumen->setObjectName("sgResumen");
    sgResumen->horizontalHeader()->setVisible(false);
    sgResumen->verticalHeader()->setVisible(false);
    sgResumen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgResumen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgResumen->setFocusPolicy(Qt::NoFocus);
    sgResumen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgResumen->setSelectionMode(QAbstractItemView::NoSelection);
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    sgResumen->setFont(fija);
    // This is the width of 27 zeros in the fixed font. Each column takes the larger of that width
    // and its own minimum: if the zeros measure 189 px, all three columns are 189 px wide.
    const int ancho = QFontMetrics(fija).horizontalAdvance(QString(27, QLatin1Char('0')));
    sgResumen->setColumnWidth(0, std::max(112, ancho));
    sgResumen->setColumnWidth(1, std::max(98, ancho));
    sgResumen->setColumnWidth(2, std::max(96, ancho));
    // Row 0 is 26 px high, row 6 is 25 px and the other nine are 24 px. The fixed height below
    // adds these up: 26 + 24·9 + 25 = 267, plus 4 px for the frame, giving 271.
    for (int f = 0; f < 11; ++f) sgResumen->setRowHeight(f, f == 0 ? 26 : f == 6 ? 25 : 24);
    // The table is sized exactly to its cells plus the frame, so it neither scrolls nor stretches.
    sgResumen->setFixedSize(sgResumen->columnWidth(0) + sgResumen->columnWidth(1) +
                                sgResumen->columnWidth(2) + 4,
                            26 + 24 * 9 + 25 + 4);
}

void PaginaResumen::Mostrar(const EdicionPresupuesto::Celdas& celdas) {
    for (int f = 0; f < 11; ++f)
        for (int c = 0; c < 3; ++c) {
            // celdas is indexed [row][column] and must hold 11 rows of 3 strings.
            const std::string& t = celdas[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
            auto* item = sgResumen->item(f, c);
            // Items are created only on the first call, so the shading set here lasts; later calls
            // only change the text.
            if (!item) {
                item = new QTableWidgetItem();
                // Row 0 and column 0 hold the headings and take the palette's button colour.
                if (f == 0 || c == 0) item->setBackground(palette().button());
                sgResumen->setItem(f, c, item);
            }
            item->setText(plataforma::TextoQt(t));
        }
}

void PaginaResumen::CargarLogotipo(const QString& ruta) {
    QPixmap imagen(ruta);
    if (imagen.isNull()) {
        imLogotipo->clear();
        return;
    }
    const QSize caja = imLogotipo->size();
    // The picture is only ever shrunk: a smaller one keeps its size and is centred. Shrinking
    // ignores the aspect ratio, so the picture is stretched to the label's exact size.
    if (imagen.width() > caja.width() || imagen.height() > caja.height())
        imagen = imagen.scaled(caja, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    imLogotipo->setPixmap(imagen);
}

} // namespace presupuestos
