/*
 * A ten-page wizard over ModeloAsistente, which holds all the wizard's state. Every user action
 * calls a model method and then Mostrar. Mostrar shows the model's pending notices and copies its
 * state onto the controls with mActualizando set, so handlers that check that flag ignore the
 * signals raised by this copying. Single-row grids are bound to the model's string arrays through
 * Rejilla records and checked by the model when a cell is committed. Ejecutar runs the dialog and
 * returns the model's Finalizado. Cancelar deletes the schematic whose code was given, and close
 * events are refused until Siguiente finishes or Cancelar runs.
 */
#include "vorn/editor/dialogos/TFmAsistente.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/CeldasValidadas.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/IconosPrincipal.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/generador/CatalogoAsistente.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/ListarCables.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vorn {

using plataforma::TextoQt;

namespace ui = plataforma::ui;
using Control = ModeloAsistente::Control;

namespace {

// Default grid column width in pixels; MostrarRejillas also uses it as the smallest width a column
// gets.
constexpr int kAnchoColumna = 64;

// A page's index in the stack is its creation order. MostrarControles passes the model's Pagina
// straight to setCurrentIndex, so the order of the CrearPagina calls fixes which page each number
// shows.
QWidget* Pagina(QStackedWidget* paginas, const char* nombre) {
    auto* w = new QWidget(paginas);
    w->setObjectName(QString::fromLatin1(nombre));
    paginas->addWidget(w);
    return w;
}

// Produces a bold, centred heading label.
QLabel* Titulo(const char* texto, QWidget* padre) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The lines are broken where they must be: the box is wide enough for the longest and wraps
// none, or a word carried over would leave each line ragged.
QPlainTextEdit* Texto(const QStringList& lineas, QWidget* padre) {
    // The lines are joined with newlines into one read-only text.
    auto* t = new QPlainTextEdit(lineas.join(QLatin1Char('\n')), padre);
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    int ancho = 0;
    for (const QString& linea : lineas)
        ancho = std::max(ancho, t->fontMetrics().horizontalAdvance(linea));
    // The frame and the document margin on both sides, plus 4 pixels of slack.
    const int margenes = 2 * (t->frameWidth() + int(t->document()->documentMargin())) + 4;
    // The scroll bar's width is added so that a vertical bar, if one appears, does not cover the
    // end of the longest line.
    t->setMinimumWidth(ancho + margenes + t->verticalScrollBar()->sizeHint().width());
    return t;
}

} // namespace

// One grid: the model's cells it edits and the check run when a cell is committed.
struct TFmAsistente::Rejilla {
    // The grid's table, owned by the dialog through Qt parenting.
    QTableWidget* tabla = nullptr;
    // Points into a model array. Column c reads and writes celdas[c + 1], so column 0 is
    // celdas[1].
    std::string* celdas = nullptr; // celdas[1..cuantas]
    // Column count at creation, and the bound beyond which committed columns are not written to
    // the model.
    int cuantas = 4;
    // Selects the model's check and the column and heading rules applied in MostrarRejillas.
    Control control;
    // Index within a family of grids (1 to 4 for sgSalRepPaut, SgBaj and cableSalConm), or 0 for a
    // single grid; passed to Validar and used for ColumnasSgBaj.
    int n = 0;
};

// The model is built from the generation parameters plus the cable and terminator lists read from
// bd. bd is kept by reference so that Cancelar can delete the schematic.
TFmAsistente::TFmAsistente(plataforma::datos::Conexion& bd, ParametrosGeneracion& p, QWidget* padre)
    : QDialog(padre), mBd(bd) {
    setObjectName(QStringLiteral("TFmAsistente"));
    // Customising the hints with only the title hint gives a title bar without the system close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    mModelo = std::make_unique<ModeloAsistente>(p, ListarCables(bd, false), ListarTerminadores(bd));
    // Forwards the model's installation type text to this dialog's own MostrarTipoInstalacion
    // callback, and does nothing when that callback is not set.
    mModelo->MostrarTipoInstalacion = [this](const std::string& t) {
        if (MostrarTipoInstalacion) MostrarTipoInstalacion(TextoQt(t));
    };
    // Confirms only when the user presses Aceptar; Cancelar, or closing the notice, counts as no.
    mModelo->Confirmar = [](const plataforma::Aviso& pregunta) {
        return ui::mostrarAviso(pregunta, ui::BtAceptar | ui::BtCancelar) == ui::BtAceptar;
    };

    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // This order gives pages 0 to 9.
    CrearPaginaInicial();
    CrearPaginaTipo();
    CrearPaginaCable();
    CrearPaginaLongitudes();
    CrearPaginaPlantas();
    CrearPaginaPaut();
    CrearPaginaTomas();
    CrearPaginaTerminadores();
    CrearPaginaConmutadores();
    CrearPaginaFinal();
    // The buttons come after the pages because CrearBotones puts Paginas into the dialog's layout.
    // Mostrar then brings every control in line with the model.
    CrearBotones();
    Mostrar();
    // At least 466 x 332; no fixed minimum, so that the window grows with the rows a choice
    // shows instead of pressing them onto each other.
    resize(sizeHint().expandedTo(QSize(466, 332)));
}

// Page 0: the welcome text.
void TFmAsistente::CrearPaginaInicial() {
    QWidget* w = Pagina(Paginas, "PgInicial");
    auto* l = new QVBoxLayout(w);
    l->addWidget(Titulo("GENERACIÓN AUTOMÁTICA DE ESQUEMAS", w));
    l->addWidget(Texto({QStringLiteral("     Este asistente se utiliza para la creación "
                                       "automática de "),
                        QStringLiteral("esquemas."), QString(),
                        QStringLiteral("     Para utilizar este asistente deberá utilizar "
                                       "los botones de la "),
                        QStringLiteral("parte inferior de la pantalla, pudiendo cancelarla "
                                       "en cualquier "),
                        QStringLiteral("momento.")},
                       w));
}

// Page 1: the installation type and the ICT kind.
void TFmAsistente::CrearPaginaTipo() {
    QWidget* w = Pagina(Paginas, "Pg1");
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Seleccione el tipo de Instalación a realizar:"), w));
    RbMATV = new QRadioButton(QStringLiteral("MATV"), w);
    RbFI = new QRadioButton(QStringLiteral("SMATV"), w);
    RbICT = new QRadioButton(QStringLiteral("ICT"), w);
    RbMATV->setObjectName(QStringLiteral("RbMATV"));
    RbFI->setObjectName(QStringLiteral("RbFI"));
    RbICT->setObjectName(QStringLiteral("RbICT"));
    for (QRadioButton* r : {RbMATV, RbFI, RbICT}) {
        // The buttons do not uncheck each other on their own. MostrarControles sets each one from
        // the model's Tipo, so after any click the shown choice is the one the model kept.
        r->setAutoExclusive(false);
        l->addWidget(r);
    }
    RgICT = new QGroupBox(QStringLiteral("Tipo ICT"), w);
    RgICT->setObjectName(QStringLiteral("RgICT"));
    GrupoICT = new QButtonGroup(this);
    // Non-exclusive for the same reason: the checked button is set from the model's ItemICT.
    GrupoICT->setExclusive(false);
    auto* g = new QVBoxLayout(RgICT);
    const char* items[] = {"Conmutadores 1 Salida", "Conmutadores 4 Salidas", "Paut",
                           "Otras opciones"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(items[i]), RgICT);
        GrupoICT->addButton(r, i);
        g->addWidget(r);
    }
    l->addWidget(RgICT);
    l->addStretch();
    // Each button gives its installation constant. Mostrar runs after the protected call even if
    // the model refuses the choice, which resets the check marks.
    const std::pair<QRadioButton*, int> tipos[] = {
        {RbFI, kInstalacionSMATV}, {RbMATV, kInstalacionMATV}, {RbICT, kInstalacionICT}};
    for (const auto& [r, tipo] : tipos)
        connect(r, &QRadioButton::clicked, this, [this, tipo] {
            ui::protegido([&] { mModelo->ElegirTipo(tipo); });
            Mostrar();
        });
    // Button ids 0 to 3 follow the order of items.
    connect(GrupoICT, &QButtonGroup::idClicked, this, [this](int id) {
        ui::protegido([&] { mModelo->ElegirICT(id); });
        Mostrar();
    });
}

// Page 2: cable, headend splitter and riser count.
void TFmAsistente::CrearPaginaCable() {
    QWidget* w = Pagina(Paginas, "Pg2");
    auto* l = new QFormLayout(w);
    CBCable = new QComboBox(w);
    CBCable->setObjectName(QStringLiteral("CBCable"));
    // Editable, so a reference not in the list can be typed.
    CBCable->setEditable(true);
    for (const auto& c : mModelo->Cables) CBCable->addItem(TextoQt(c));
    CbRepart = new QComboBox(w);
    CbRepart->setObjectName(QStringLiteral("CbRepart"));
    for (const auto& r : ModeloAsistente::kRepartidores) CbRepart->addItem(TextoQt(r));
    SpBajantes = new QSpinBox(w);
    SpBajantes->setObjectName(QStringLiteral("SpBajantes"));
    auto* lbNum = new QLabel(QStringLiteral("Número de Bajantes: "), w);
    mLbNumBajantes = lbNum;
    l->addRow(QStringLiteral("Referencia del Cable a utilizar:"), CBCable);
    l->addRow(QStringLiteral("Tipo de Repartidor"), CbRepart);
    l->addRow(lbNum, SpBajantes);
    // editTextChanged also fires when Mostrar sets the text, and the mActualizando guard keeps
    // that from writing back into the model.
    connect(CBCable, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!mActualizando) mModelo->Cable = t.toStdString();
    });
    // activated fires only on a user choice, not on Mostrar's setCurrentIndex, so this handler
    // needs no guard.
    connect(CbRepart, &QComboBox::activated, this, [this](int i) {
        mModelo->ElegirRepartidor(i);
        Mostrar();
    });
    // Mostrar's setRange and setValue emit valueChanged, which is why this handler checks
    // mActualizando.
    connect(SpBajantes, &QSpinBox::valueChanged, this, [this](int v) {
        if (mActualizando) return;
        mModelo->ElegirBajantes(v);
        Mostrar();
    });
}

// Page 3: cable lengths from the headend.
void TFmAsistente::CrearPaginaLongitudes() {
    QWidget* w = Pagina(Paginas, "Pg3");
    auto* l = new QVBoxLayout(w);
    l->addWidget(Titulo("Longitudes de Cable", w));
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("De la cabecera al repartidor: "), w));
    EdCabRep = new QLineEdit(w);
    EdCabRep->setObjectName(QStringLiteral("EdCabRep"));
    fila->addWidget(EdCabRep);
    l->addLayout(fila);
    auto* lb = new QLabel(QStringLiteral("Del repartidor al Bajante:"), w);
    mLbBajante = lb;
    l->addWidget(lb);
    // A single grid with 4 columns, so n is 0.
    SgBajante = NuevaRejilla("SgBajante", mModelo->SgBajante.data(), 4, Control::SgBajante, 0);
    l->addWidget(SgBajante);
    l->addStretch();
    // The typed text is written into the model and checked there. After Mostrar, whether it was
    // accepted is returned to CajaValidada.
    ui::CajaValidada::Vigilar(*EdCabRep, [this](const QString& texto) {
        mModelo->EdCabRep = texto.toStdString();
        const bool valido = mModelo->Validar(Control::EdCabRep);
        Mostrar();
        return valido;
    });
}

// Page 4: floors, metres between floors and tap outputs.
void TFmAsistente::CrearPaginaPlantas() {
    QWidget* w = Pagina(Paginas, "Pg4");
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Nº de Plantas (Max. 15, 10 si Conmutadores y"), w));
    l->addWidget(new QLabel(QStringLiteral("derivadores de 4 salidas)"), w));
    SgPlantas = NuevaRejilla("SgPlantas", mModelo->SgPlantas.data(), 4, Control::SgPlantas, 0);
    l->addWidget(SgPlantas);
    l->addWidget(new QLabel(QStringLiteral("Metros de Cable entre Plantas:"), w));
    SgCable = NuevaRejilla("SgCable", mModelo->SgCable.data(), 4, Control::SgCable, 0);
    l->addWidget(SgCable);
    l->addWidget(new QLabel(QStringLiteral("Salidas del Derivador (2, 3 ó 4):"), w));
    SgSalidas = NuevaRejilla("SgSalidas", mModelo->SgSalidas.data(), 4, Control::SgSalidas, 0);
    l->addWidget(SgSalidas);
    l->addStretch();
}

// Page 5: the splitters after the user access points.
void TFmAsistente::CrearPaginaPaut() {
    QWidget* w = Pagina(Paginas, "Pag5");
    auto* l = new QGridLayout(w);
    l->addWidget(Titulo("Repartidores a la salida de las paut", w), 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Tipo de Repartidor"), w), 1, 0);
    cbRepartPaut = new QComboBox(w);
    cbRepartPaut->setObjectName(QStringLiteral("cbRepartPaut"));
    l->addWidget(cbRepartPaut, 1, 1);
    auto* lb = new QLabel(QStringLiteral("Metros de cable del repartidor a la primera toma:"), w);
    mLbMetrosPaut = lb;
    l->addWidget(lb, 2, 0, 1, 2);
    // Index 0 of these arrays is unused. Output j sits on layout row 2 + j, which is rows 3 to 6,
    // and row 7 takes the stretch.
    for (int j = 1; j <= 4; ++j) {
        auto* s = new QLabel(QStringLiteral("Salida%1:").arg(j), w);
        const std::string nombre = "sgSalRepPaut" + std::to_string(j);
        sgSalRepPaut[j] = NuevaRejilla(nombre.c_str(), mModelo->sgSalRepPaut[j].data(), 4,
                                       Control::sgSalRepPaut, j);
        l->addWidget(s, 2 + j, 0);
        l->addWidget(sgSalRepPaut[j], 2 + j, 1);
        // Label and grid are shown or hidden together by MostrarControles.
        mFilasPaut[j] = {s, sgSalRepPaut[j]};
    }
    l->setRowStretch(7, 1);
    connect(cbRepartPaut, &QComboBox::activated, this, [this](int i) {
        mModelo->ElegirRepartidorPaut(i);
        Mostrar();
    });
}

// Page 6: outlets in series per tap output.
void TFmAsistente::CrearPaginaTomas() {
    QWidget* w = Pagina(Paginas, "Pg6");
    auto* l = new QGridLayout(w);
    LbTomasSerie = new QLabel(w);
    LbTomasSerie->setObjectName(QStringLiteral("LbTomasSerie"));
    l->addWidget(LbTomasSerie, 0, 0, 1, 2);
    // Riser k sits on layout row k, and row 5 takes the stretch.
    for (int k = 1; k <= 4; ++k) {
        auto* b = new QLabel(QStringLiteral("Bajante %1:").arg(k), w);
        const std::string nombre = "SgBaj" + std::to_string(k);
        SgBaj[k] = NuevaRejilla(nombre.c_str(), mModelo->SgBaj[k].data(), 4, Control::SgBaj, k);
        l->addWidget(b, k, 0);
        l->addWidget(SgBaj[k], k, 1);
        mFilasBaj[k] = {b, SgBaj[k]};
    }
    l->setRowStretch(5, 1);
}

// Page 7: metres between outlets and to the user boxes, switch outputs and terminators.
void TFmAsistente::CrearPaginaTerminadores() {
    QWidget* w = Pagina(Paginas, "Pg7");
    auto* l = new QGridLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Metros de Cable entre Tomas:"), w), 0, 0, 1, 4);
    SgCableTomas =
        NuevaRejilla("SgCableTomas", mModelo->SgCableTomas.data(), 4, Control::SgCableTomas, 0);
    l->addWidget(SgCableTomas, 1, 0, 1, 4);
    auto* lbReg =
        new QLabel(QStringLiteral("Metros de cable del derivador a registro de usuario:"), w);
    l->addWidget(lbReg, 2, 0, 1, 4);
    // Eight columns: a left and a right one for each of up to four risers.
    sgDerivRegusr =
        NuevaRejilla("sgDerivRegusr", mModelo->sgDerivRegusr.data(), 8, Control::sgDerivRegusr, 0);
    // The fixed height is raised by a scroll bar's thickness, so a horizontal bar, when needed,
    // does not cover the single row. maximumHeight here is the fixed height NuevaRejilla set.
    sgDerivRegusr->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgDerivRegusr->setFixedHeight(sgDerivRegusr->maximumHeight() +
                                  style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    l->addWidget(sgDerivRegusr, 3, 0, 1, 4);
    mFilaDerivRegusr = {lbReg, sgDerivRegusr};
    auto* lbConm = new QLabel(QStringLiteral("Nº de  Salidas activas en Conmutador"), w);
    l->addWidget(lbConm, 4, 0, 1, 4);
    SgSalidasConmutador = NuevaRejilla("SgSalidasConmutador", mModelo->SgSalidasConmutador.data(),
                                       4, Control::SgSalidasConmutador, 0);
    l->addWidget(SgSalidasConmutador, 5, 0, 1, 4);
    mFilaConmutador = {lbConm, SgSalidasConmutador};
    auto* lbTerm = new QLabel(QStringLiteral("Referencia de terminadores:"), w);
    l->addWidget(lbTerm, 6, 0, 1, 4);
    // All terminator widgets go into one list, so MostrarTerminadores can show or hide them
    // together.
    mTerminadores.push_back(lbTerm);
    // Entry 0 is empty so that etiquetas[k] lines up with k from 1 to 4.
    const char* etiquetas[] = {"", "Baj. 1", "Baj.2", "Baj. 3", "Baj. 4"};
    for (int k = 1; k <= 4; ++k) {
        auto* lb = new QLabel(QString::fromUtf8(etiquetas[k]), w);
        cbRefT[k] = new QComboBox(w);
        cbRefT[k]->setObjectName(QStringLiteral("cbRefT%1").arg(k));
        auto* caja = new QVBoxLayout;
        caja->addWidget(lb);
        caja->addWidget(cbRefT[k]);
        // Riser k's label and list go in column k - 1 of row 7.
        l->addLayout(caja, 7, k - 1);
        mTerminadores.push_back(lb);
        mTerminadores.push_back(cbRefT[k]);
        // k is captured by value, so each list reports its own riser to the model.
        connect(cbRefT[k], &QComboBox::activated, this, [this, k](int i) {
            mModelo->ElegirTerminador(k, i);
            Mostrar();
        });
    }
    l->setRowStretch(8, 1);
}

// Page 8: metres from the four-output switches to the first outlet.
void TFmAsistente::CrearPaginaConmutadores() {
    QWidget* w = Pagina(Paginas, "Pg8");
    auto* l = new QGridLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Metros de cable del conmutador a la primera toma:"), w),
                 0, 0, 1, 2);
    for (int j = 1; j <= 4; ++j) {
        const std::string nombre = "cableSalConm" + std::to_string(j);
        cableSalConm[j] = NuevaRejilla(nombre.c_str(), mModelo->cableSalConm[j].data(), 4,
                                       Control::cableSalConm, j);
        l->addWidget(new QLabel(QStringLiteral("Salida%1:").arg(j), w), j, 0);
        l->addWidget(cableSalConm[j], j, 1);
    }
    l->setRowStretch(5, 1);
}

// Page 9: the closing text.
void TFmAsistente::CrearPaginaFinal() {
    QWidget* w = Pagina(Paginas, "PgFinal");
    auto* l = new QVBoxLayout(w);
    l->addWidget(Titulo("INICIAR GENERACIÓN", w));
    l->addWidget(Texto({QStringLiteral("      Pulse el botón:"),
                        QStringLiteral("         * [  Finalizar  ]  para comenzar la "
                                       "generación del esquema."),
                        QStringLiteral("         * [  <  Atrás  ]  para modificar información."),
                        QStringLiteral("         * [ Cancelar ]  para terminar y no generar "
                                       "nada.")},
                       w));
}

// The three buttons under a line, under the notebook.
void TFmAsistente::CrearBotones() {
    BtAtras = new QPushButton(QStringLiteral("< Atras"), this);
    BtAtras->setObjectName(QStringLiteral("BtAtras"));
    // Created without text; MostrarControles sets it from the model's Boton.
    BtSiguiente = new QPushButton(this);
    BtSiguiente->setObjectName(QStringLiteral("BtSiguiente"));
    plataforma::ui::PonerBotonIntro(*this, BtSiguiente);
    BtCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    // Going back runs no check of the page's entries, unlike Siguiente.
    connect(BtAtras, &QPushButton::clicked, this, [this] {
        mModelo->Atras();
        Mostrar();
    });
    connect(BtSiguiente, &QPushButton::clicked, this, [this] { Siguiente(); });
    connect(BtCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtAtras);
    botones->addWidget(BtSiguiente);
    botones->addWidget(BtCancelar);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(CrearImagen());
    arriba->addWidget(Paginas, 1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addWidget(linea);
    todo->addLayout(botones);
}

// The picture on the left: a building's riser, headend at the top, taps feeding outlets.
QLabel* TFmAsistente::CrearImagen() {
    using K = TClaseElemento;
    // Drawn in drawing units with y decreasing downwards: the top piece at y 66, and a link from
    // 63 to 52 down to the first floor.
    std::vector<PiezaImagen> piezas = {{K::CB, 0, 66, 0}};
    std::vector<QLineF> lineas = {{0, 63, 0, 52}};
    // The floors sit at y 48, 28 and 8, and the last one uses DF instead of D2. Each floor has two
    // T pieces at x -13 and 13, turned 270 and 90, linked by short lines from x ±4 to ±10.
    for (int planta = 0; planta < 3; ++planta) {
        const double y = 48 - 20 * planta;
        piezas.push_back({planta == 2 ? K::DF : K::D2, 0, y, 0});
        piezas.push_back({K::T, -13, y, 270});
        piezas.push_back({K::T, 13, y, 90});
        lineas.push_back({-4, y, -10, y});
        lineas.push_back({4, y, 10, y});
        // Links down to the next floor, except after the last. For floor 1 (y 28) it runs from 24
        // to 12, which is 4 above the next floor at 8.
        if (planta < 2) lineas.push_back({0, y - 4, 0, y - 16});
    }
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Imagen"));
    imagen->setPixmap(ImagenSimbolos(piezas, lineas, 110, 240));
    imagen->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return imagen;
}

// Defined here, where Rejilla is a complete type, so that the unique_ptrs holding it can be
// destroyed.
TFmAsistente::~TFmAsistente() = default;

QTableWidget* TFmAsistente::NuevaRejilla(const char* nombre, std::string* celdas, int cuantas,
                                         Control control, int n) {
    // One row, with cuantas columns at the start; MostrarRejillas resets the column count on every
    // update.
    auto* t = new ui::ConCeldasValidadas<QTableWidget>(1, cuantas, this);
    t->setObjectName(QString::fromLatin1(nombre));
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(kAnchoColumna);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, one row, both frame edges and 2 pixels: exactly one row shows and needs no vertical
    // scrolling.
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() +
                      t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth() + 2);
    auto r = std::make_unique<Rejilla>();
    r->tabla = t;
    r->celdas = celdas;
    r->cuantas = cuantas;
    r->control = control;
    r->n = n;
    // A raw pointer for the commit rule. It stays valid because mRejillas owns each record for the
    // dialog's life, and a growing vector moves only the unique_ptrs.
    Rejilla* rejilla = r.get();
    mRejillas.push_back(std::move(r));
    // A cell's value goes into the model, which checks the grid; a refused one is not kept.
    t->Celdas().PonerRegla([this, t, rejilla](QWidget& editor, const QModelIndex& celda) {
        const int col = celda.column();
        // Columns outside the model's bound are accepted without touching the model.
        if (col < 0 || col >= rejilla->cuantas) return true;
        auto* linea = qobject_cast<QLineEdit*>(&editor);
        // An editor that is not a line edit is let through unchanged.
        if (linea == nullptr) return true;
        // The 1-based model cell: column 0 writes celdas[1].
        std::string& valor = rejilla->celdas[col + 1];
        const std::string anterior = valor;
        valor = linea->text().toStdString();
        // Validar reads the candidate value from the model, which is why it was written in first.
        const bool aceptado = mModelo->Validar(rejilla->control, rejilla->n);
        // The model holds no refused value while its message is up: whatever shows the model
        // meanwhile would copy it into the cell, and then into the open editor over the typed text.
        if (aceptado)
            t->Celdas().Guardar(editor);
        else
            valor = anterior;
        // Runs whether the value was accepted or not, so the model's notices appear and the cells
        // show its values.
        Mostrar();
        return aceptado;
    });
    return t;
}

// The model's notices, then its state onto the controls; the controls' own signals are ignored
// meanwhile.
void TFmAsistente::Mostrar() {
    // Notices come first and outside the guarded section.
    MostrarAvisosModelo();
    // Set for the whole copy and cleared after it. Handlers that test the flag ignore the signals
    // this copying raises.
    mActualizando = true;
    MostrarControles();
    MostrarRejillas();
    MostrarTerminadores();
    mActualizando = false;
}

// The notices of the model's last actions, in the order found, each shown once.
void TFmAsistente::MostrarAvisosModelo() {
    // std::exchange hands over the list and leaves the model's empty, so the same notice is not
    // shown again on the next Mostrar.
    ui::mostrarAvisos(std::exchange(mModelo->Avisos, {}));
}

// Caption, page, buttons, choices and the rows each choice shows.
void TFmAsistente::MostrarControles() {
    const ModeloAsistente& m = *mModelo;
    setWindowTitle(TextoQt(m.Titulo));
    Paginas->setCurrentIndex(m.Pagina);
    BtAtras->setEnabled(m.AtrasHabilitado);
    BtSiguiente->setText(TextoQt(m.Boton));

    RbFI->setChecked(m.Tipo == kInstalacionSMATV);
    RbMATV->setChecked(m.Tipo == kInstalacionMATV);
    RbICT->setChecked(m.Tipo == kInstalacionICT);
    RgICT->setEnabled(m.ICTHabilitado);
    // Only the button whose id equals ItemICT is checked. A value outside 0 to 3 leaves all four
    // unchecked.
    for (int i = 0; i < 4; ++i) GrupoICT->button(i)->setChecked(i == m.ItemICT);

    // Rewritten only when different, which avoids an editTextChanged when the text already
    // matches.
    if (CBCable->currentText() != TextoQt(m.Cable)) CBCable->setEditText(TextoQt(m.Cable));
    CbRepart->setCurrentIndex(m.ItemRepartidor);
    // Range before value, so a value up to the new maximum is not clamped by the old range. For
    // example, 4 risers after a maximum of 2.
    SpBajantes->setRange(1, m.MaxBajantes);
    SpBajantes->setValue(m.Bajantes);
    SpBajantes->setEnabled(m.BajantesHabilitado);
    mLbNumBajantes->setEnabled(m.BajantesHabilitado);
    SgBajante->setVisible(m.BajantesHabilitado);
    mLbBajante->setVisible(m.BajantesHabilitado);
    // The model's value is an accepted one: shown without a check.
    if (EdCabRep->text() != TextoQt(m.EdCabRep))
        ui::CajaValidada::De(*EdCabRep)->Poner(TextoQt(m.EdCabRep));

    // The list is rebuilt from the model's items on every update, then the model's index is
    // selected.
    cbRepartPaut->clear();
    for (const auto& i : m.ItemsRepartidorPaut) cbRepartPaut->addItem(TextoQt(i));
    cbRepartPaut->setCurrentIndex(m.ItemRepartidorPaut);
    mLbMetrosPaut->setVisible(m.FilasRepartidorPaut > 0);
    // Rows 1 to FilasRepartidorPaut are shown; a value of 2 shows Salida1 and Salida2.
    for (int j = 1; j <= 4; ++j)
        for (QWidget* w : mFilasPaut[j]) w->setVisible(j <= m.FilasRepartidorPaut);

    // One row of outlets for each riser in use.
    for (int k = 1; k <= 4; ++k)
        for (QWidget* w : mFilasBaj[k]) w->setVisible(k <= m.Bajantes);
    for (QWidget* w : mFilaDerivRegusr) w->setVisible(m.DerivRegusrVisible);
    for (QWidget* w : mFilaConmutador) w->setVisible(m.SalidasConmutadorVisible);
    LbTomasSerie->setText(TextoQt(m.LbTomasSerie));
}

// Every grid: its columns, headings and cells.
void TFmAsistente::MostrarRejillas() {
    const ModeloAsistente& m = *mModelo;
    for (const auto& r : mRejillas) {
        QTableWidget* t = r->tabla;
        // One column per riser by default. sgDerivRegusr has two per riser, SgSalidasConmutador
        // always has 4, and SgBaj takes its own count kept within 1 to 4.
        int columnas = m.Bajantes;
        if (r->control == Control::sgDerivRegusr) columnas = 2 * m.Bajantes;
        if (r->control == Control::SgSalidasConmutador) columnas = 4;
        if (r->control == Control::SgBaj) columnas = std::clamp(m.ColumnasSgBaj[r->n], 1, 4);
        t->setColumnCount(columnas);
        QStringList cabeceras;
        for (int c = 1; c <= columnas; ++c) {
            // Paired headings: c = 3 gives (3 + 1) / 2 = 2 and an odd c, so "Baj. 2 izqd."; c = 4
            // gives "Baj. 2 dch.".
            if (r->control == Control::sgDerivRegusr)
                cabeceras << QStringLiteral("Baj. %1 %2")
                                 .arg((c + 1) / 2)
                                 .arg(c % 2 ? QStringLiteral("izqd.") : QStringLiteral("dch."));
            else if (r->control == Control::SgBaj)
                cabeceras << QStringLiteral("Sal. %1").arg(c);
            else if (r->control == Control::SgSalidasConmutador)
                cabeceras << QStringLiteral("Conm. %1").arg(c);
            else
                cabeceras << QStringLiteral("Baj. %1").arg(c);
        }
        t->setHorizontalHeaderLabels(cabeceras);
        // Columns are 64 wide, or as wide as their heading.
        QHeaderView* cabecera = t->horizontalHeader();
        for (int c = 0; c < columnas; ++c)
            cabecera->resizeSection(c, std::max(kAnchoColumna, cabecera->sectionSizeHint(c)));
        // Items are created the first time a column shows and then updated only when the text
        // differs. Column c shows the model's celdas[c + 1].
        for (int c = 0; c < columnas; ++c) {
            const QString texto = TextoQt(r->celdas[c + 1]);
            QTableWidgetItem* item = t->item(0, c);
            if (!item)
                t->setItem(0, c, new QTableWidgetItem(texto));
            else if (item->text() != texto)
                item->setText(texto);
        }
    }
}

// The four terminator lists.
void TFmAsistente::MostrarTerminadores() {
    const ModeloAsistente& m = *mModelo;
    // The heading, riser labels and lists share one visibility flag from the model.
    for (QWidget* w : mTerminadores) w->setVisible(m.TerminadoresVisibles);
    for (int k = 1; k <= 4; ++k) {
        const auto& lista = m.Terminadores[k];
        // Each list is refilled from the model and then given the model's index and enabled state.
        cbRefT[k]->clear();
        for (const auto& i : lista.Items) cbRefT[k]->addItem(TextoQt(i));
        cbRefT[k]->setCurrentIndex(lista.Indice);
        cbRefT[k]->setEnabled(lista.Habilitada);
    }
}

// The validated code is kept for Cancelar. The model is started with the internal cable and shown
// before the run. mTerminado is reset so that closing is refused until the wizard ends.
bool TFmAsistente::Ejecutar(const std::string& codigo, const std::string& cableInt) {
    mCodigo = CodigoEsquema::Validar(codigo);
    mModelo->Iniciar(cableInt);
    Mostrar();
    mTerminado = false;
    ui::servicios().ejecutar(*this);
    return mModelo->Finalizado;
}

void TFmAsistente::Siguiente() {
    // What is typed on the page reaches the model before the page is checked.
    if (!ui::ConfirmarEntradas(*Paginas->currentWidget())) return;
    bool fin = false;
    // fin stays false when the model's step fails inside protegido, so the dialog stays open.
    ui::protegido([&] { fin = mModelo->Siguiente(); });
    Mostrar();
    // mTerminado is set before done so that the reject and closeEvent overrides let the dialog
    // end.
    if (fin) {
        mTerminado = true;
        done(QDialog::Accepted);
    }
}

void TFmAsistente::Cancelar() {
    // Finalizado is cleared so that Ejecutar reports that nothing was generated.
    mModelo->Finalizado = false;
    // Deletes the schematic stored under the validated code, when there is one, inside
    // ui::protegido.
    if (mCodigo) ui::protegido([&] { BorrarEsquema(mBd, *mCodigo); });
    mTerminado = true;
    done(QDialog::Rejected);
}

// Any reject, such as the Escape key, goes through Cancelar and its deletion unless the wizard has
// already ended.
void TFmAsistente::reject() {
    if (!mTerminado) Cancelar();
}

void TFmAsistente::keyPressEvent(QKeyEvent* evento) {
    // F1 with no modifier opens the wizard's help. Every other key goes to QDialog, so Escape
    // still reaches reject.
    if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
        ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyuda);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFmAsistente::closeEvent(QCloseEvent* evento) {
    // Close events are ignored until Siguiente finishes or Cancelar runs.
    if (!mTerminado) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

} // namespace vorn
