/*
 * Implements the schematic catalogue: the dialog owns a Tabla over Esquemas, shown through
 * ModeloEsquemas in a read-only, single-row grid. The table's current row and the grid's selection
 * are kept in step both ways, and the row commands act on the table's current row through
 * CodigoActual. The sort combo switches the table's index and highlights the matching column
 * title. Commands that may throw run inside ui::protegido, and after a change Refrescar rereads
 * the table and enables the commands by whether any row is left. AceptarClick stores the chosen
 * code and Conectado flag for Elegir and EsquemaConectado.
 */
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"

#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/FechaCatalogo.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/editor/dialogos/TfmGuardarComo.h"
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/CodigoEsquema.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/qt/ModeloTabla.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

using plataforma::datos::ModeloTabla;
using plataforma::datos::Valor;
namespace ui = plataforma::ui;

namespace {

// Filter shared by the import and export file dialogs; it lists both extension cases.
const QString kFiltroVrn = QStringLiteral("Archivo de exportación VORN 2.0 (*.VRN *.vrn)");

// Grid columns; the dates are shown in the short date format and centred.
enum { ColCodigo, ColDescr, ColAutor, ColPaginas, ColCreacion, ColModificacion };

// Index of Esquemas and titled column of each sort item.
struct OrdenCatalogo {
    // Text of the combo item.
    const char* elemento;
    // Index name handed to Tabla::ponerIndice.
    const char* indice;
    // Column whose title is highlighted for this order.
    int columna;
};
// The entries must stay in the order of the Orden enum, because PonerOrden indexes this array with
// the combo's index.
constexpr OrdenCatalogo kOrdenes[] = {{"Código", "", ColCodigo},
                                      {"Descripción", "iDescr", ColDescr},
                                      {"F. Creación", "iFechaCreacion", ColCreacion},
                                      {"F. Modif.", "iFechaModificacion", ColModificacion}};

// Adds date formatting and sort-column highlighting to ModeloTabla. The fields listed below must
// stay in the order of the Col enum.
class ModeloEsquemas : public ModeloTabla {
public:
    ModeloEsquemas(plataforma::datos::Tabla& tabla, QObject* padre)
        : ModeloTabla(tabla,
                      {{"Cod", QStringLiteral("Código"), true},
                       {"Descr", QStringLiteral("Descripción"), true},
                       {"Autor", QStringLiteral("Autor"), true},
                       {"Paginas", QStringLiteral("Págs"), true},
                       {"FechaCreacion", QStringLiteral("F. Creación"), true},
                       {"FechaModificacion", QStringLiteral("F. Modificación"), true}},
                      padre) {
        ponerEdicionAutomatica(false);
    }

    // Announcing a change over every column lets both the previous and the new sort column
    // repaint.
    void PonerColumnaOrden(int columna) {
        mColumnaOrden = columna;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // For the two date columns, centring is answered without asking the base model. Shown text
    // goes through FechaCorta, while invalid values pass through unchanged.
    QVariant data(const QModelIndex& i, int rol) const override {
        const bool fecha = i.column() == ColCreacion || i.column() == ColModificacion;
        if (fecha && rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        const QVariant v = ModeloTabla::data(i, rol);
        if (fecha && rol == Qt::DisplayRole && v.isValid())
            return FechaCorta(Valor(v.toString().toStdString()));
        return v;
    }

    // The sort column's title stands out in the selection colours.
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o == Qt::Horizontal && (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole)) {
            const QPalette p;
            const bool marcada = seccion == mColumnaOrden;
            if (rol == Qt::BackgroundRole)
                return p.color(marcada ? QPalette::Highlight : QPalette::Button);
            return p.color(marcada ? QPalette::HighlightedText : QPalette::ButtonText);
        }
        return ModeloTabla::headerData(seccion, o, rol);
    }

private:
    int mColumnaOrden = ColCodigo;
};

} // namespace

// The table is opened before the model is built over it.
TFmSelEsquema::TFmSelEsquema(plataforma::datos::Conexion& bd, ContextoConfiguracion& ctx,
                             QWidget* padre)
    : QDialog(padre), mBd(bd), mCtx(ctx) {
    setObjectName(QStringLiteral("FmSelEsquema"));
    setWindowTitle(QStringLiteral("Selección de Esquema"));

    mTabla = std::make_unique<plataforma::datos::Tabla>(mBd, "Esquemas");
    mTabla->abrir();

    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    mModelo = new ModeloEsquemas(*mTabla, this);
    Rejilla->setModel(mModelo);
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->verticalHeader()->hide();
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    // Description starts at 220 pixels and the others at their current width. Each column is then
    // widened, if needed, to its title's advance plus two header margins plus 8.
    for (int c = 0; c < mModelo->columnCount(); ++c) {
        // Never narrower than its header's text.
        const QString titulo = mModelo->headerData(c, Qt::Horizontal).toString();
        const int necesario = Rejilla->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) +
                              2 * Rejilla->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        Rejilla->setColumnWidth(c,
                                std::max(c == ColDescr ? 220 : Rejilla->columnWidth(c), necesario));
    }
    // Grid to table: the table moves only when the row differs. This check stops the echo from the
    // filaActualCambiada handler below.
    connect(Rejilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (actual.isValid() && actual.row() != mModelo->filaActual())
                    mModelo->irAFila(actual.row());
            });
    // Table to grid: selectRow fires currentRowChanged, which finds the rows equal and stops
    // there.
    connect(mModelo, &ModeloTabla::filaActualCambiada, this, [this](int fila) {
        if (fila >= 0 && Rejilla->currentIndex().row() != fila) Rejilla->selectRow(fila);
    });
    // Double-clicking a row opens that row.
    connect(Rejilla, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double-click first moves the table to the clicked row and then accepts. On an empty
        // catalogue AceptarClick does nothing.
        ui::protegido([this, i] {
            if (i.isValid()) mModelo->irAFila(i.row());
            AceptarClick();
        });
    });

    CbOrden = new QComboBox(this);
    CbOrden->setObjectName(QStringLiteral("CbOrden"));
    for (const auto& o : kOrdenes) CbOrden->addItem(QString::fromUtf8(o.elemento));
    // Each combo change re-sorts through PonerOrden; its exceptions are handled by ui::protegido.
    connect(CbOrden, &QComboBox::currentIndexChanged, this,
            [this](int i) { ui::protegido([this, i] { PonerOrden(i); }); });

    BuAceptar = BotonDialogo(*this, "BuAceptar", "&Aceptar");
    BuCancelar = BotonDialogo(*this, "BuCancelar", "&Cancelar");
    BuEditar = BotonDialogo(*this, "BuEditar", "&Editar");
    BuBorrar = BotonDialogo(*this, "BuBorrar", "&Borrar");
    BuImportar = BotonDialogo(*this, "BuImportar", "&Importar");
    BuExportar = BotonDialogo(*this, "BuExportar", "E&xportar");
    BuCopiar = BotonDialogo(*this, "BuCopiar", "C&opiar");
    BuAyuda = BotonDialogo(*this, "BuAyuda", "Ay&uda");
    plataforma::ui::PonerBotonIntro(*this, BuAceptar);
    // Wraps an action so its exceptions are handled by ui::protegido; Cancel and Help are
    // connected without it.
    auto protegido = [](auto accion) { return [accion] { ui::protegido(accion); }; };
    connect(BuAceptar, &QPushButton::clicked, this, protegido([this] { AceptarClick(); }));
    connect(BuCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(BuEditar, &QPushButton::clicked, this, protegido([this] { EditarClick(); }));
    connect(BuBorrar, &QPushButton::clicked, this, protegido([this] { BorrarClick(); }));
    connect(BuImportar, &QPushButton::clicked, this, protegido([this] { ImportarClick(); }));
    connect(BuExportar, &QPushButton::clicked, this, protegido([this] { ExportarClick(); }));
    connect(BuCopiar, &QPushButton::clicked, this, protegido([this] { CopiarClick(); }));
    connect(BuAyuda, &QPushButton::clicked, this,
            [] { ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), kAyuda); });
    AyudaConF1(*this, kAyuda);

    auto* orden = new QHBoxLayout;
    orden->addWidget(new QLabel(QStringLiteral("Ordenar por:"), this));
    orden->addWidget(CbOrden);
    orden->addStretch();
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(orden);
    izquierda->addWidget(Rejilla, 1);
    auto* botones = new QVBoxLayout;
    for (QPushButton* b :
         {BuAceptar, BuCancelar, BuEditar, BuBorrar, BuImportar, BuExportar, BuCopiar, BuAyuda})
        botones->addWidget(b);
    botones->addStretch();
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(izquierda, 1);
    todo->addLayout(botones);
    resize(840, 420);

    // The emptiness check follows abrir, so the notice appears before the dialog is shown.
    const bool hay = !mTabla->vacia();
    if (!hay)
        ui::mostrarMensaje(
            QStringLiteral("Recuerde, no hay esquemas creados. Si lo desea puede importar uno"),
            QStringLiteral("No se ha encontrado ningún esquema"), ui::Icono::Aviso);
    HabilitarComandos(hay);
    // The first addItem already made index 0 current, and that happened before the connect. This
    // call therefore emits nothing, so the table keeps the order abrir gave it and the highlight
    // stays on ColCodigo.
    CbOrden->setCurrentIndex(PorCodigo);
    // Selects the opening row so the grid starts with a selection.
    if (hay) Rejilla->selectRow(mModelo->filaActual());
}

TFmSelEsquema::~TFmSelEsquema() = default;

std::string TFmSelEsquema::Elegir() {
    // Cleared so that any close other than AceptarClick returns an empty code.
    mCodigo.clear();
    ui::servicios().ejecutar(*this);
    return mCodigo;
}

// Import, copy, cancel and help are not in this list, so an empty catalogue can still be filled.
void TFmSelEsquema::HabilitarComandos(bool hayEsquemas) {
    for (QWidget* w : std::initializer_list<QWidget*>{Rejilla, BuAceptar, BuEditar, BuBorrar,
                                                      BuExportar, CbOrden})
        w->setEnabled(hayEsquemas);
}

void TFmSelEsquema::PonerOrden(int orden) {
    // An index outside kOrdenes is ignored.
    if (orden < 0 || orden >= static_cast<int>(std::size(kOrdenes))) return;
    // A call from code that disagrees with the combo only moves the combo, and its signal calls
    // back here with the indexes equal. For example, PonerOrden(2) with the combo on 0 ends with
    // index "iFechaCreacion" and column ColCreacion highlighted.
    if (CbOrden->currentIndex() != orden) {
        CbOrden->setCurrentIndex(orden); // comes back here through the combo
        return;
    }
    mTabla->ponerIndice(kOrdenes[orden].indice);
    static_cast<ModeloEsquemas*>(mModelo)->PonerColumnaOrden(kOrdenes[orden].columna);
    // After the index change the current row may sit elsewhere in the grid, so it is selected
    // again.
    if (mModelo->filaActual() >= 0) Rejilla->selectRow(mModelo->filaActual());
}

std::string TFmSelEsquema::CodigoActual() const {
    if (mTabla->vacia()) return {};
    return plataforma::Recortado(mTabla->campo("Cod").comoTexto());
}

// Rereads the table, re-enables commands by whether rows remain, and reselects the current row.
void TFmSelEsquema::Refrescar() {
    mTabla->refrescar();
    HabilitarComandos(!mTabla->vacia());
    if (mModelo->filaActual() >= 0) Rejilla->selectRow(mModelo->filaActual());
}

void TFmSelEsquema::AceptarClick() {
    if (mTabla->vacia()) return;
    // MarcarAbierto gets the code as stored, before trimming; the trimmed form is what Elegir
    // returns.
    const std::string cod = mTabla->campo("Cod").comoTexto();
    MarcarAbierto(mBd, cod, Hoy());
    mConectado = mTabla->campo("Conectado").comoLogico();
    mCodigo = plataforma::Recortado(cod);
    accept();
}

// The inner block destroys the definition dialog before the grid is refreshed. Definir runs only
// when Editar returned true.
void TFmSelEsquema::EditarClick() {
    const std::string codigo = CodigoActual();
    if (codigo.empty()) return;
    {
        TFmEdEsquema definicion(mBd, mCtx, this);
        if (definicion.Editar(codigo)) definicion.Definir(ModoDefinicion::Modifica);
    }
    Refrescar();
}

void TFmSelEsquema::BorrarClick() {
    const std::string codigo = CodigoActual();
    if (codigo.empty()) return;
    ui::Mensaje m;
    m.texto = QStringLiteral("¿ Seguro que desea Ud. eliminar el Esquema ?");
    m.titulo = QStringLiteral("ATENCIÓN");
    m.icono = ui::Icono::Pregunta;
    m.botones = ui::BtSi | ui::BtNo;
    if (ui::servicios().mensaje(m) != ui::BtSi) return;
    Borrar(codigo);
    // Deleting the last schematic closes the catalogue as cancelled, with an empty code.
    if (mTabla->vacia()) {
        mCodigo.clear();
        reject();
    }
}

void TFmSelEsquema::Borrar(const std::string& codigo) {
    const auto comprobado = CodigoEsquema::Validar(codigo);
    // A text that is no code names no schematic and no drawing file.
    if (!comprobado || !BorrarEsquema(mBd, *comprobado))
        ui::mostrarMensaje(QStringLiteral("No puedo localizar el Esquema"), ui::tituloAplicacion(),
                           ui::Icono::Ninguno);
    // Refreshes after a failed delete as well as after a successful one.
    Refrescar();
}

// Suggests the data folder joined with the current code, for example code A1 gives the folder's A1
// entry; an empty catalogue gives the folder alone.
QString TFmSelEsquema::FicheroInicial() const {
    return QString::fromStdString((mBd.carpeta() / CodigoActual()).string());
}

void TFmSelEsquema::ImportarClick() {
    const auto fichero = ui::servicios().abrirFichero(
        QStringLiteral("VORN 2.0: Selección de un archivo de exportación"), FicheroInicial(),
        kFiltroVrn);
    // An absent or empty answer both mean the user cancelled.
    if (!fichero || fichero->isEmpty()) return;
    Importar(fichero->toStdString(), true);
}

void TFmSelEsquema::ExportarClick() {
    const std::string codigo = CodigoActual();
    if (codigo.empty()) return;
    auto fichero = ui::servicios().guardarFichero(
        QStringLiteral("VORN 2.0: Creación de archivo de exportación"), FicheroInicial(),
        kFiltroVrn);
    if (!fichero || fichero->isEmpty()) return;
    // For example, a typed "copia" becomes "copia.VRN", and an existing file of that name needs
    // its own confirmation.
    if (QFileInfo(*fichero).suffix().isEmpty()) {
        // The file dialog asked about the name typed, not about the one with the extension.
        *fichero += QStringLiteral(".VRN");
        if (QFileInfo::exists(*fichero)) {
            ui::Mensaje m;
            m.texto =
                QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?").arg(*fichero);
            m.titulo = QStringLiteral("Confirmar");
            m.icono = ui::Icono::Pregunta;
            m.botones = ui::BtSi | ui::BtNo;
            if (ui::servicios().mensaje(m) != ui::BtSi) return;
        }
    }
    Exportar(codigo, fichero->toStdString(), true);
}

// Positions the table on the schematic's row before exporting. The wait cursor is scoped to the
// export, so it is gone before the message.
void TFmSelEsquema::Exportar(const std::string& codigo, const std::string& archivo, bool mensajes) {
    const CodigoEsquema comprobado(codigo);
    mTabla->buscarClave({Valor(comprobado.Texto())});
    {
        ui::CursorEspera espera;
        ArchivoExportacion(mBd).Exportar(comprobado, archivo, ContrasenaExportacion(mCtx));
    }
    if (mensajes)
        ui::mostrarMensaje(QString::fromStdString(MensajeExportacion(comprobado, archivo)),
                           QString::fromUtf8(kTituloExportacion.data(), kTituloExportacion.size()),
                           ui::Icono::Informacion);
}

bool TFmSelEsquema::Importar(const std::string& archivo, bool mensajes) {
    // The waiting cursor lives only inside the try, so it ends before any message.
    std::optional<CodigoEsquema> codigo;
    try {
        ui::CursorEspera espera;
        codigo = ArchivoExportacion(mBd).Importar(archivo, ContrasenaExportacion(mCtx));
    } catch (const plataforma::Error& e) {
        // The tables and the data folder are as they were; the reader's message, if any.
        if (const auto aviso = AvisoFalloImportacion(e, LectorArchivo::Catalogo, mensajes))
            ui::mostrarMensaje(QString::fromStdString(aviso->texto),
                               aviso->titulo.empty() ? ui::tituloAplicacion()
                                                     : QString::fromStdString(aviso->titulo),
                               aviso->error ? ui::Icono::Error : ui::Icono::Ninguno);
        // A failed import returns without refreshing; the table is not touched.
        return false;
    }
    // Refreshes so the new row exists, then moves the table and the grid onto the imported code.
    Refrescar();
    mTabla->buscarClave({Valor(codigo->Texto())});
    if (mModelo->filaActual() >= 0) Rejilla->selectRow(mModelo->filaActual());
    if (mensajes)
        ui::mostrarMensaje(QString::fromStdString(MensajeImportacion(archivo, *codigo)),
                           ui::tituloAplicacion(), ui::Icono::Ninguno);
    return true;
}

// The name dialog is shown even with an empty catalogue, but the copy runs only when it was
// accepted and a code was selected.
void TFmSelEsquema::CopiarClick() {
    ui::CursorEspera espera;
    const std::string codigo = CodigoActual();
    TfmGuardarComo nombre(this);
    if (ui::servicios().ejecutar(nombre) != TfmGuardarComo::kAceptar || codigo.empty()) return;
    // The page count is read from the current row and handed to CopiarEsquema.
    const int paginas = static_cast<int>(mTabla->campo("Paginas").comoEntero());
    try {
        CopiarEsquema(mBd, CodigoEsquema(codigo), CodigoEsquema(nombre.Nombre()), paginas);
    } catch (const ErrorCopia& e) {
        ui::mostrarMensaje(QString::fromStdString(e.mensaje()), QString::fromStdString(e.Titulo()),
                           ui::Icono::Error);
        return;
    }
    Refrescar();
}

} // namespace vorn
