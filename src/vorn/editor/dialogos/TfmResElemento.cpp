/*
 * Shows one element's per-band results in two read-only grids, levels and attenuations, that share
 * one layout. Cargar reads the results from the database and refuses a missing element or the
 * headend. On success it keeps the results, the code and whether band 6 exists, then fills both
 * grids. Mostrar shows kCabecera for the headend and otherwise loads and runs the dialog modally.
 * Printing builds the report from the kept results and the active tab.
 */
#include "vorn/editor/dialogos/TfmResElemento.h"

#include "plataforma/informe/VentanaPrevia.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/solver/Bandas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

namespace {

// The headers are hidden because row 0 and column 0 hold the header texts as ordinary items.
QTableWidget* Rejilla(const char* nombre, QWidget* padre) {
    auto* t = new QTableWidget(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// Cells in row 0 or column 0 are enabled but neither selectable nor editable, and are painted like
// buttons. Data cells are right-aligned.
void Poner(QTableWidget* t, int fila, int columna, const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    if (fila == 0 || columna == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(t->palette().button());
    } else {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    t->setItem(fila, columna, item);
}

} // namespace

TfmResElemento::TfmResElemento(plataforma::datos::Conexion& bd, QWidget* padre)
    : QDialog(padre), mBd(bd) {
    setObjectName(QStringLiteral("TfmResElemento"));
    setWindowTitle(QStringLiteral("Propiedades del elemento"));
    resize(503, 268);
    pgPropiedades = new QTabWidget(this);
    pgPropiedades->setObjectName(QStringLiteral("pgPropiedades"));
    sgNiveles = Rejilla("sgNiveles", pgPropiedades);
    sgAtenuaciones = Rejilla("sgAtenuaciones", pgPropiedades);
    pgPropiedades->addTab(sgNiveles, QStringLiteral("&Niveles"));
    pgPropiedades->addTab(sgAtenuaciones, QStringLiteral("&Atenuaciones"));
    buCerrar = new QPushButton(QStringLiteral("&Aceptar"), this);
    buCerrar->setObjectName(QStringLiteral("buCerrar"));
    buImprimir = new QPushButton(QStringLiteral("Im&primir"), this);
    buImprimir->setObjectName(QStringLiteral("buImprimir"));
    plataforma::ui::PonerBotonIntro(*this, buCerrar);
    sbPropiedades = new QStatusBar(this);
    sbPropiedades->setObjectName(QStringLiteral("sbPropiedades"));
    sbPropiedades->setSizeGripEnabled(false);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(buCerrar);
    derecha->addWidget(buImprimir);
    derecha->addStretch(1);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(pgPropiedades, 1);
    arriba->addLayout(derecha);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba, 1);
    capa->addWidget(sbPropiedades);

    connect(buCerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(buImprimir, &QPushButton::clicked, this, [this] { buImprimirClick(); });
}

bool TfmResElemento::Cargar(const std::string& codigo, std::int32_t id) {
    auto leidos = LeerResultadosElemento(mBd, codigo, id);
    // It returns before any state changes, so a failed load leaves the previous element's grids
    // and results in place.
    if (!leidos || leidos->EsCabecera()) return false;
    ui::CursorEspera espera;
    mCodigo = codigo;
    mResultados = std::move(*leidos);
    // mHayFI is kept for the printed report.
    mHayFI = TieneBanda(mBd, codigo, 6);

    const auto& r = mResultados;
    const int columnas = r.Columnas();
    // One header row plus one row per result row. Example: three result rows make four grid rows.
    const int filas = 1 + static_cast<int>(r.Filas.size());
    // The same loop fills both grids; only the text mode passed to TextoResultado differs.
    for (auto [t, modo] : {std::pair{sgNiveles, ModoInforme::Niveles},
                           std::pair{sgAtenuaciones, ModoInforme::Atenuaciones}}) {
        // Cells are cleared before resizing, so no text from a previously loaded element remains.
        t->clearContents();
        t->setColumnCount(columnas);
        t->setRowCount(filas);
        Poner(t, 0, 0, QStringLiteral("BANDA"));
        // Band b goes to column b - BandaMin + 1. Example: with BandaMin 2, band 2 is column 1 and
        // band 4 is column 3.
        for (int b = r.BandaMin; b <= r.BandaMax; ++b) {
            const std::string_view nombre = NombresBanda[static_cast<std::size_t>(b)];
            Poner(t, 0, b - r.BandaMin + 1,
                  QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size())));
        }
        for (int f = 0; f < static_cast<int>(r.Filas.size()); ++f) {
            const auto& fila = r.Filas[static_cast<std::size_t>(f)];
            Poner(t, f + 1, 0, QString::fromStdString(fila.Nombre));
            for (int b = r.BandaMin; b <= r.BandaMax; ++b)
                Poner(t, f + 1, b - r.BandaMin + 1,
                      QString::fromStdString(TextoResultado(r, fila, b, modo)));
        }
    }
    // The levels tab is made active each time, which is also what printing then uses by default.
    pgPropiedades->setCurrentIndex(0);
    return true;
}

void TfmResElemento::Mostrar(const std::string& codigo, std::int32_t id) {
    // This first read only decides whether to show the headend message. Cargar reads the results
    // again, and when it fails for a missing element nothing is shown.
    const auto leidos = LeerResultadosElemento(mBd, codigo, id);
    if (leidos && leidos->EsCabecera()) {
        ui::mostrarMensaje(QString::fromUtf8(kCabecera), ui::tituloAplicacion(),
                           ui::Icono::Ninguno);
        return;
    }
    if (!Cargar(codigo, id)) return;
    ui::servicios().ejecutar(*this);
}

plataforma::informe::Informe TfmResElemento::InformeImpreso() const {
    // Tab 0 prints levels; any other tab prints attenuations.
    return InformeResultadosElemento(mResultados, mCodigo,
                                     pgPropiedades->currentIndex() == 0 ? ModoInforme::Niveles
                                                                        : ModoInforme::Atenuaciones,
                                     mHayFI);
}

void TfmResElemento::buImprimirClick() {
    plataforma::informe::VentanaPrevia::Mostrar(InformeImpreso(), this);
}

} // namespace vorn
