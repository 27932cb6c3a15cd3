/*
 * Shows the results of one solve in two read-only grids, levels and attenuations, that share the
 * same layout. Mostrar reads the results into mResultados and keeps the schematic code. It then
 * sizes both grids, writes the headend row and one row per outlet, marks out-of-window levels in
 * red and colours the faulty outlets. Closing only hides the window, so InformeImpreso and
 * printing keep using what the last Mostrar stored. A file-level pointer set by ponerFmResolucion
 * is what fmResolucion hands out.
 */
#include "vorn/editor/TfmResolucion.h"

#include "compartido/Numeros.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/ComandoImprimir.h"
#include "vorn/solver/Bandas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

using plataforma::TextoQt;

namespace ui = plataforma::ui;

namespace {

// Not owned here: it is only ever set through ponerFmResolucion, and it stays nullptr until then.
TfmResolucion* gResolucion = nullptr;

// The 9 by 10 size is only a start, because PrepararRejillas resets both counts on every Mostrar.
// The headers are hidden because row 0 and column 0 carry the titles as fixed cells.
QTableWidget* Rejilla(const char* nombre, QWidget* padre) {
    auto* t = new QTableWidget(9, 10, padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// A cell of the title row or of the first column: grey and not selectable.
void Fija(QTableWidget* t, int fila, int columna, const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(t->palette().button());
    t->setItem(fila, columna, item);
}

// Any cell in row 0 or column 0 becomes a fixed cell. Band values from column 3 on are
// right-aligned, while the reference and error columns stay left-aligned.
void Poner(QTableWidget* t, int fila, int columna, const QString& texto) {
    if (columna == 0 || fila == 0) {
        Fija(t, fila, columna, texto);
        return;
    }
    auto* item = new QTableWidgetItem(texto);
    if (columna >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(fila, columna, item);
}

} // namespace

// Returns false for a band outside 0 to 7, for blank or non-numeric text, and for a row whose
// first cell starts with "Cab". The bounds are strict: with a window of 45 to 70, "83.46" is red,
// while "70" and "45" are not.
bool CeldaEnRojo(const QString& texto, int banda, const QString& primeraCelda,
                 const LimitesBanda& minimo, const LimitesBanda& maximo) {
    if (banda < 0 || banda > 7 || texto.trimmed().isEmpty()) return false;
    if (primeraCelda.startsWith(QStringLiteral("Cab"))) return false;
    bool ok = false;
    const double nivel = texto.trimmed().toDouble(&ok);
    if (!ok) return false;
    // The cast is safe only because the range check above already rejected negative bands.
    const auto b = static_cast<std::size_t>(banda);
    return nivel < minimo[b] || nivel > maximo[b];
}

// Qt::Window makes it a top-level window even with a parent, kept above the other windows.
TfmResolucion::TfmResolucion(QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmResolucion"));
    setWindowTitle(QStringLiteral("Resolución del esquema"));
    resize(623, 321);

    pgResolucion = new QTabWidget(this);
    pgResolucion->setObjectName(QStringLiteral("pgResolucion"));
    sgNiveles = Rejilla("sgNiveles", pgResolucion);
    sgAtenuaciones = Rejilla("sgAtenuaciones", pgResolucion);
    pgResolucion->addTab(sgNiveles, QStringLiteral("&Niveles"));
    pgResolucion->addTab(sgAtenuaciones, QStringLiteral("&Atenuaciones"));

    buImprimir = new QPushButton(QStringLiteral("Im&primir"), this);
    buImprimir->setObjectName(QStringLiteral("buImprimir"));
    buCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    buCerrar->setObjectName(QStringLiteral("buCerrar"));
    sbResolucion = new QStatusBar(this);
    sbResolucion->setObjectName(QStringLiteral("sbResolucion"));
    sbResolucion->setSizeGripEnabled(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(buImprimir);
    botones->addWidget(buCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(pgResolucion, 1);
    capa->addLayout(botones);
    capa->addWidget(sbResolucion);

    // Hiding keeps mResultados and mCodigo, so Codigo() and printing still refer to the last
    // solve.
    connect(buCerrar, &QPushButton::clicked, this, &QWidget::hide);
    connect(buImprimir, &QPushButton::clicked, this, [this] { buImprimirClick(); });
}

void TfmResolucion::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Three fixed columns plus one per band carried, and a title row plus an optional headend row plus
// one per outlet. For example, 4 bands, a headend and 10 outlets give 7 columns and 12 rows. It
// must run after mResultados has been assigned.
void TfmResolucion::PrepararRejillas() {
    const int columnas = 3 + static_cast<int>(mResultados.Bandas.size());
    const int filas =
        1 + (mResultados.Cabecera ? 1 : 0) + static_cast<int>(mResultados.Tomas.size());
    for (QTableWidget* t : {sgNiveles, sgAtenuaciones}) {
        t->clearContents();
        t->setColumnCount(columnas);
        t->setRowCount(filas);
        Fija(t, 0, 0, QStringLiteral("Elemento"));
        Fija(t, 0, 1, QStringLiteral("Referencia"));
        Fija(t, 0, 2, QStringLiteral("Erróneo"));
        for (int c = 3; c < columnas; ++c) {
            // Column c shows the band Bandas[c - 3], whose number indexes NombresBanda for the
            // title.
            const int banda = mResultados.Bandas[static_cast<std::size_t>(c - 3)];
            const std::string_view nombre = NombresBanda[static_cast<std::size_t>(banda)];
            Fija(t, 0, c, QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size())));
        }
    }
}

void TfmResolucion::Mostrar(plataforma::datos::Conexion& bd, const std::string& codigo,
                            const LimitesBanda& minimo, const LimitesBanda& maximo,
                            QProgressBar* progreso) {
    ui::CursorEspera espera;
    mCodigo = codigo;
    // Must come before PrepararRejillas, which sizes the grids from these results.
    mResultados = LeerResultadosEsquema(bd, codigo, minimo, maximo);
    PrepararRejillas();

    const auto& bandas = mResultados.Bandas;
    // Writes one row into both grids. The first three columns are the same in each; the reference
    // is blank for class "CB", and the marker appears only for a faulty row.
    auto escribir = [&](int fila, const FilaResultados& f, const QString& marca) {
        for (QTableWidget* t : {sgNiveles, sgAtenuaciones}) {
            Poner(t, fila, 0, TextoQt(f.Descr));
            Poner(t, fila, 1, f.Clase == "CB" ? QString() : TextoQt(f.Ref));
            Poner(t, fila, 2, f.Erroneo ? marca : QString());
        }
        for (std::size_t i = 0; i < bandas.size(); ++i) {
            const auto b = static_cast<std::size_t>(bandas[i]);
            const int columna = 3 + static_cast<int>(i);
            // A band with no attenuation leaves both cells of that column empty, including the
            // level cell.
            if (!f.Atenuacion[b]) continue;
            Poner(sgAtenuaciones, fila, columna,
                  TextoQt(compartido::TextoDosDecimales(*f.Atenuacion[b])));
            // The level comes from mResultados.Nivel for this row and band. The same two-decimal
            // text is both shown and tested for red, so what is red matches what is displayed.
            const QString nivel =
                TextoQt(compartido::TextoDosDecimales(mResultados.Nivel(f, bandas[i])));
            Poner(sgNiveles, fila, columna, nivel);
            // The description is passed as the first cell, so a headend whose description begins
            // with "Cab" is never drawn red.
            if (CeldaEnRojo(nivel, bandas[i], TextoQt(f.Descr), minimo, maximo))
                sgNiveles->item(fila, columna)->setForeground(QBrush(Qt::red));
        }
    };
    // Row 1 is the first one under the titles; the headend takes it when present, and the outlets
    // follow.
    int fila = 1;
    if (mResultados.Cabecera) escribir(fila++, *mResultados.Cabecera, QStringLiteral("ERROR"));
    if (progreso) {
        // A maximum of at least 1 keeps the bar valid when there are no outlets.
        progreso->setMaximum(std::max<int>(1, static_cast<int>(mResultados.Tomas.size())));
        progreso->setValue(0);
    }
    for (const auto& toma : mResultados.Tomas) {
        escribir(fila++, toma, QStringLiteral("SI"));
        if (progreso) progreso->setValue(progreso->value() + 1);
    }
    // Runs after the grids are filled, once every row exists.
    ColorearTomasErroneas(bd, codigo, mResultados);

    pgResolucion->setCurrentIndex(0);
    show();
    raise();
    // Asked for by the user, so it takes the keys, with or without a window manager to hand
    // them over.
    activateWindow();
    if (progreso) progreso->setValue(0);
}

// Tab 0 prints levels and any other tab prints attenuations, so the report follows whichever tab
// is active.
plataforma::informe::Informe TfmResolucion::InformeImpreso() const {
    return InformeResultados(mResultados, mCodigo,
                             pgResolucion->currentIndex() == 0 ? ModoInforme::Niveles
                                                               : ModoInforme::Atenuaciones);
}

void TfmResolucion::buImprimirClick() {
    ui::protegido([this] {
        // Straight to the session's printer; the print dialog only when there is none.
        if (!plataforma::informe::ImprimirSinDialogo(InformeImpreso(), this, {},
                                                     QStringLiteral("Impresión de resultados"))) {
            ui::mostrarMensaje(QString::fromUtf8(kImpresionCancelada), ui::tituloAplicacion(),
                               ui::Icono::Ninguno);
        }
    });
}

// Returns the pointer stored by ponerFmResolucion, or nullptr if none has been set.
TfmResolucion* fmResolucion() {
    return gResolucion;
}
void ponerFmResolucion(TfmResolucion* ventana) {
    gResolucion = ventana;
}

} // namespace vorn
