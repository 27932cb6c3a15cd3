/*
 * Holds two dialogs over header templates. TfmCabeceras edits one template through mEdicion: a
 * name box, Aceptar and Cancelar, and three tabs. Each tab has a navigator and a grid on the same
 * lines table, and mEdicion is told which section is visible. TfmSelCabeceras lists the templates
 * by description in a combo, shows the current one's lines read-only, and opens TfmCabeceras to
 * define or edit one. ElegirCabecera runs the list modally and returns a code. The caller sets
 * SeccionFija on the editor before EditarCabecera, and calls EditarCabecera before showing the
 * editor.
 */
#include "presupuestos/formas/TfmCabeceras.h"

#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"

#include "plataforma/base/Texto.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/MantenimientoCabeceras.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Valor;

namespace {

// These are the columns of a template's lines. The editor's three grids and the list's detail grid
// all use them, and RejillaTabla widens any column whose header needs more than the width given
// here.
std::vector<RejillaTabla::Columna> ColumnasLineas() {
    return {{{"Ref", QStringLiteral("Ref"), false}, 52, false, false},
            {{"Descripcion", QStringLiteral("Descripción"), true}, 170, false, false},
            {{"Canal1", QStringLiteral("Canal 1"), false}, 56, true, false},
            {{"Canal2", QStringLiteral("Canal 2"), false}, 52, true, false},
            {{"Cantidad", QStringLiteral("Cantidad"), false}, 64, false, false}};
}

// The template name typed: without the blanks at its ends.
std::string NombreTecleado(const QLineEdit* nombre) {
    // An all-blank name gives an empty string, which buAceptarClick treats as no name.
    return plataforma::Recortado(nombre->text().toStdString());
}

} // namespace

// ------------------------------------------------------------------ template editor

TfmCabeceras::TfmCabeceras(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mConexion(conexion),
      mEdicion(
          conexion, [this] { return edNombre->text().toStdString(); }, InterlocutorVentana()) {
    setObjectName("fmCabeceras");
    setWindowTitle(QStringLiteral("Cabeceras"));
    // No system menu: only its buttons close the editor.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(430, 297);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* fila1 = new QHBoxLayout();
    fila1->addWidget(new QLabel(QStringLiteral("Nombre de  la cabecera :"), this));
    edNombre = new QLineEdit(this);
    edNombre->setObjectName("edNombre");
    edNombre->setMaxLength(40);
    // The filter catches focus-in on the name, so the name can be remembered and put back if
    // storing fails.
    edNombre->installEventFilter(this);
    fila1->addWidget(edNombre, 1);
    buAceptar =
        Boton(this, "buAceptar", "&Aceptar", "Cierra la pantalla guardando los cambios realizados");
    buCancelar = Boton(this, "buCancelar", "&Cancelar",
                       "Cierra la pantalla ignorando los cambios efectuados");
    fila1->addWidget(buAceptar);
    fila1->addWidget(buCancelar);
    raiz->addLayout(fila1);
    auto* fila2 = new QHBoxLayout();
    fila2->addWidget(new QLabel(QStringLiteral("Elementos :"), this));
    buElementos = Boton(this, "buElementos", "?",
                        "Permite la selección de un acabado para ser incorporado a la tabla");
    QFont grande = buElementos->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    buElementos->setFont(grande);
    fila2->addWidget(buElementos);
    fila2->addStretch();
    buAyuda = Boton(this, "buAyuda", "A&yuda", nullptr);
    // Aceptar is made the dialog's Enter button; in a grid, eventFilter takes Enter before it gets
    // there.
    plataforma::ui::PonerBotonIntro(*this, buAceptar);
    fila2->addWidget(buAyuda);
    raiz->addLayout(fila2);

    pcSecciones = new QTabWidget(this);
    pcSecciones->setObjectName("pcSecciones");
    const char* pestanas[] = {"Elementos de Captación", "Elementos de Cabecera", "   Otros    "};
    // There is one tab per section. All three grids are built on mEdicion.Lineas(), and Filtrar
    // tells mEdicion which section is visible.
    for (int i = 0; i < 3; ++i) {
        auto* p = new QWidget(pcSecciones);
        auto* v = new QVBoxLayout(p);
        auto* navegador = new Navegador([this](BotonNavegador b) { Pulsar(b); }, p);
        navegador->setObjectName(QStringLiteral("nvLineas%1").arg(i + 1));
        v->addWidget(navegador);
        auto* rejilla = new RejillaTabla(mEdicion.Lineas(), ColumnasLineas(), p);
        navegador->PonerRejilla(rejilla);
        rejilla->setObjectName(QStringLiteral("dbgLineas%1").arg(i + 1));
        rejilla->Modelo().ponerEdicionAutomatica(false);
        // The dialog filters each grid's keys so that Enter there posts the line.
        rejilla->installEventFilter(this);
        mRejillas[static_cast<std::size_t>(i)] = rejilla;
        v->addWidget(rejilla, 1);
        pcSecciones->addTab(p, TextoQt(pestanas[i]));
    }
    raiz->addWidget(pcSecciones, 1);
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // A section is left only once the grids are confirmed; a fixed section keeps its page.
    plataforma::ui::CambioConfirmado::Vigilar(
        *pcSecciones,
        [this](int pestana) {
            // A template fixed to "cabec" cannot go to tab 0, and one fixed to "capta" cannot go
            // to tab 1; any other SeccionFija allows every tab. After an allowed change, Filtrar
            // shows the new section.
            return !(SeccionFija == "cabec" && pestana == 0) &&
                   !(SeccionFija == "capta" && pestana == 1);
        },
        [this](int) { Filtrar(); });
    ConectarProtegido(buAceptar, &QPushButton::clicked, this, &TfmCabeceras::buAceptarClick);
    ConectarProtegido(buCancelar, &QPushButton::clicked, this, &TfmCabeceras::buCancelarClick);
    ConectarProtegido(buElementos, &QPushButton::clicked, this, &TfmCabeceras::buElementosClick);
    connect(buAyuda, &QPushButton::clicked, this,
            [] { plataforma::ui::servicios().abrirAyuda(TextoQt(kFicheroAyuda), 3001); });
    // F1 and the Ayuda button open the same help topic.
    AyudaConF1(this, 3001);
    // The status-bar hint is restored on each close by a button and again in the destructor.
    mHint = std::make_unique<HintVentana>(mBarra);
}

TfmCabeceras::~TfmCabeceras() {
    if (mHint) mHint->Restaurar();
    for (RejillaTabla* r : mRejillas) delete r;
}

int TfmCabeceras::SeccionVisible() const {
    const int i = pcSecciones->currentIndex();
    // No tab (index -1) counts as the first tab; kSeccionesCabecera turns the tab index into the
    // section number given to mEdicion.
    return kSeccionesCabecera[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

void TfmCabeceras::EditarCabecera(int codigo) {
    {
        // Signals are blocked, so this change of tab goes past the confirmation watcher and runs
        // no Filtrar before the template is loaded. "cabec" opens on "Elementos de Cabecera"; any
        // other value opens on "Elementos de Captación".
        const QSignalBlocker bloqueo(pcSecciones);
        pcSecciones->setCurrentIndex(SeccionFija == "cabec" ? 1 : 0);
    }
    plataforma::ui::CambioConfirmado::De(*pcSecciones)->Tomar();
    // A code of zero or less starts a new template. Its code goes into CodigoCabecera at once, so
    // the list can delete it if the editor is cancelled.
    if (codigo <= 0) {
        mEdicion.Nueva();
        CodigoCabecera = mEdicion.Codigo();
        Filtrar();
        edNombre->setFocus();
        return;
    }
    CodigoCabecera = codigo;
    // The stored name is shown only when Abrir succeeds; the section is filtered in either case.
    if (mEdicion.Abrir(codigo)) edNombre->setText(TextoQt(mEdicion.NombreGuardado()));
    Filtrar();
    // An existing template cannot be cancelled: it closes only through Aceptar (see reject).
    buCancelar->hide();
}

void TfmCabeceras::Filtrar() {
    mEdicion.MostrarSeccion(SeccionVisible());
}

void TfmCabeceras::Pulsar(BotonNavegador boton) {
    switch (boton) {
    case BotonNavegador::Primero:
    case BotonNavegador::Anterior:
    case BotonNavegador::Siguiente:
    case BotonNavegador::Ultimo:
        mEdicion.MoverLinea(MovimientoDe(boton));
        break;
    case BotonNavegador::Anadir:
        // If the line cannot be added, nothing moves. Otherwise the visible tab's grid gets the
        // focus at column 0 of the current row.
        if (!mEdicion.AnadirLinea(SeccionVisible())) return;
        if (RejillaTabla* r = mRejillas[static_cast<std::size_t>(pcSecciones->currentIndex())]) {
            r->setFocus();
            r->setCurrentIndex(r->model()->index(r->Modelo().filaActual(), 0));
        }
        break;
    case BotonNavegador::Borrar:
        mEdicion.BorrarLinea(!CierreConfirmado);
        break;
    case BotonNavegador::Editar:
        mEdicion.EditarLinea();
        break;
    case BotonNavegador::Grabar:
        mEdicion.GrabarLinea();
        break;
    case BotonNavegador::Cancelar:
        mEdicion.CancelarLinea();
        break;
    case BotonNavegador::Refrescar:
        mEdicion.RefrescarLineas();
        break;
    }
}

void TfmCabeceras::buElementosClick() {
    // The explorer runs as a local modal. The finish it returns is added to the visible section,
    // and the result of adding is not checked.
    TfmDatos explorador(mConexion, this);
    AnadirEleccion(explorador.ElegirAcabado());
}

bool TfmCabeceras::AnadirEleccion(const std::string& eleccion) {
    return mEdicion.AnadirEleccion(eleccion, SeccionVisible());
}

void TfmCabeceras::edNombreEnter() {
    // Recorded on each focus-in, so that Cerrar can put the name back when storing fails.
    NombreAnterior = edNombre->text();
}

bool TfmCabeceras::Cerrar() {
    // Open cell and box editors are confirmed first; a refused value stops the close before
    // anything is stored.
    if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
    if (!mEdicion.Grabar()) {
        edNombre->setText(NombreAnterior);
        edNombre->setFocus();
        return false;
    }
    return true;
}

void TfmCabeceras::buAceptarClick() {
    // A blank name such as "   " does nothing: the dialog stays open and no message is shown.
    if (NombreTecleado(edNombre).empty()) return;
    mEdicion.DescartarInsercion();
    // CierreConfirmado stays raised while Cerrar runs and is lowered again if the close fails.
    CierreConfirmado = true;
    // RespuestaProtegida shows anything thrown and yields false, so a throw counts as a failed
    // close and the dialog stays open.
    if (!RespuestaProtegida(false, [this] { return Cerrar(); })) {
        CierreConfirmado = false;
        return;
    }
    if (mHint) mHint->Restaurar();
    QDialog::done(QDialog::Accepted);
}

void TfmCabeceras::buCancelarClick() {
    // Only a new template can be cancelled; for an existing one the click does nothing.
    if (!mEdicion.EsNueva()) return;
    mEdicion.DescartarInsercion();
    // If the user declines, the dialog stays open.
    if (!Preguntar(textos::kCancelarCabecera)) {
        CierreConfirmado = false;
        return;
    }
    // If discarding throws, the error is shown, the dialog stays open and CierreConfirmado is left
    // as it was.
    if (!plataforma::ui::protegido([this] { mEdicion.Descartar(); })) return;
    CierreConfirmado = true;
    if (mHint) mHint->Restaurar();
    QDialog::done(QDialog::Rejected);
}

void TfmCabeceras::reject() {
    // Escape is the cancel button of a new template; an existing one closes only by "&Aceptar".
    if (mEdicion.EsNueva()) plataforma::ui::protegido([this] { buCancelarClick(); });
}

bool TfmCabeceras::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // Each focus-in on the name records it before the user edits it.
        if (objeto == edNombre && evento->type() == QEvent::FocusIn) edNombreEnter();
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const bool intro = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
            for (RejillaTabla* r : mRejillas) {
                if (objeto != r || !intro) continue;
                // A refused cell value keeps its editor open and swallows the Enter, so no line is
                // posted.
                if (!r->ConfirmarEdicion()) return true;
                // Enter posts the line; a line only browsed cannot be posted.
                plataforma::ui::protegido([this] { mEdicion.GrabarLineaTeclado(); });
                // Enter on a grid never reaches the dialog, so it does not press Aceptar.
                return true;
            }
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

// ------------------------------------------------------------------ template list

TfmSelCabeceras::TfmSelCabeceras(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mConexion(conexion), mCab(conexion, "Cabeceras"),
      mDet(conexion, "CabeceraDet"), mCatalogo(conexion) {
    setObjectName("fmSelCabeceras");
    setWindowTitle(QStringLiteral("Selección de Cabeceras"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(432, 221);

    // Both tables are read-only here. The headers use the description index, so the combo lists
    // them in that order.
    mCab.ponerSoloLectura(true);
    mCab.ponerIndice("descripcion");
    mDet.ponerSoloLectura(true);
    ConDescripcion(mDet, mCatalogo);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    pnArriba = new QWidget(this);
    pnArriba->setObjectName("pnArriba");
    pnArriba->setFixedHeight(66);
    auto* etiqueta = new QLabel(QStringLiteral("Cabecera :"), pnArriba);
    etiqueta->move(8, 10);
    cbCabeceras = new QComboBox(pnArriba);
    cbCabeceras->setObjectName("cbCabeceras");
    // With ClickFocus the combo is left out of the Tab order and takes the focus only by mouse.
    cbCabeceras->setFocusPolicy(Qt::ClickFocus);
    cbCabeceras->setGeometry(76, 6, 260, 24);
    PonerHint(cbCabeceras, QStringLiteral("Permite la selección de una cabecera para que "
                                          "aparezcan sus componentes en la tabla inferior"));
    buDefinir = Boton(pnArriba, "buDefinir", "&Definir",
                      "Da paso a la pantalla de  definición de cabeceras para crear una cabecera "
                      "nueva");
    buBorrar = Boton(pnArriba, "buBorrar", "&Borrar", "Borra la cabecera seleccionada");
    buEditar = Boton(pnArriba, "buEditar", "&Editar",
                     "Da paso a la pantalla de definición de cabeceras para la modificación de "
                     "la cabecera");
    buAceptar = Boton(pnArriba, "buAceptar", "&Aceptar",
                      "La cabecera seleccionada será introducida en el presupuesto");
    buCancelar = Boton(pnArriba, "buCancelar", "&Cancelar", "Cierra la pantalla ");
    int x = 8;
    // The buttons sit in one row at 84-pixel steps: x = 8, 92, 176, 260, 344.
    for (QPushButton* b : {buDefinir, buBorrar, buEditar, buAceptar, buCancelar}) {
        b->setGeometry(x, 36, 75, 25);
        x += 84;
    }
    plataforma::ui::PonerBotonIntro(*this, buAceptar);
    // Aceptar starts disabled; PrepararEleccion and buDefinirClick enable it once the header table
    // holds a template.
    buAceptar->setEnabled(false);
    raiz->addWidget(pnArriba);

    dbgDetalle = new RejillaTabla(mDet, ColumnasLineas(), this);
    dbgDetalle->setObjectName("dbgDetalle");
    // Lines are only viewed here; they are changed in the editor.
    dbgDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(dbgDetalle, 1);
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // Only a user's choice reloads the detail, because Rellenar blocks the combo's signals while
    // it refills it.
    ConectarProtegido(cbCabeceras, &QComboBox::activated, this, [this] { cbCabecerasChange(); });
    ConectarProtegido(buDefinir, &QPushButton::clicked, this, &TfmSelCabeceras::buDefinirClick);
    ConectarProtegido(buBorrar, &QPushButton::clicked, this, &TfmSelCabeceras::buBorrarClick);
    ConectarProtegido(buEditar, &QPushButton::clicked, this, &TfmSelCabeceras::buEditarClick);
    connect(buAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(buCancelar, &QPushButton::clicked, this, &QDialog::reject);
    AyudaConF1(this, 3000);
    mHint = std::make_unique<HintVentana>(mBarra);

    // The header table must be open before Rellenar walks it; ElegirCabecera closes it again.
    mCab.abrir();
    Rellenar(0);
}

TfmSelCabeceras::~TfmSelCabeceras() {
    if (mHint) mHint->Restaurar();
    delete dbgDetalle;
}

void TfmSelCabeceras::PrepararEleccion() {
    buAceptar->setEnabled(!mCab.vacia());
    buCancelar->setText(QStringLiteral("&Cancelar"));
    buCancelar->setEnabled(true);
}

void TfmSelCabeceras::PrepararMantenimiento() {
    buAceptar->hide();
    buCancelar->setText(QStringLiteral("&Cerrar"));
    // Aceptar is hidden, and the other four buttons are moved to positions computed from the
    // dialog's width, each keeping its height.
    const auto izquierda = PosicionesBotonesMantenimiento(width());
    const std::array<QPushButton*, 4> botones{buDefinir, buBorrar, buEditar, buCancelar};
    for (std::size_t i = 0; i < botones.size(); ++i)
        botones[i]->move(izquierda[i], botones[i]->y());
}

void TfmSelCabeceras::Rellenar(int posicion) {
    // The headers are reread first, so the combo reflects templates added or deleted by the
    // editor.
    mCab.refrescar();
    const QSignalBlocker bloqueo(cbCabeceras);
    cbCabeceras->clear();
    for (mCab.primero(); !mCab.eof(); mCab.siguiente())
        cbCabeceras->addItem(TextoQt(mCab.campo("Descripcion").comoTexto()));
    const bool hay = cbCabeceras->count() > 0;
    buBorrar->setEnabled(hay);
    buEditar->setEnabled(hay);
    // The position is clamped to the list: 5 with three items selects index 2, and a negative
    // position selects 0.
    if (hay) cbCabeceras->setCurrentIndex(std::clamp(posicion, 0, cbCabeceras->count() - 1));
    HacerActual();
}

void TfmSelCabeceras::HacerActual() {
    // The combo's text is looked up by description. When it is found, the detail is filtered on
    // its Codigo; otherwise on -1.
    const bool hay = cbCabeceras->count() > 0 &&
                     mCab.localizar("Descripcion", Valor(cbCabeceras->currentText().toStdString()));
    mDet.ponerFiltroIgual({"Codigo"}, {hay ? mCab.campo("Codigo") : Valor(-1)});
    // The detail table is opened on first use only; later calls just change the filter and go to
    // its first line.
    if (!mDet.abierta()) mDet.abrir();
    mDet.primero();
}

void TfmSelCabeceras::cbCabecerasChange() {
    HacerActual();
}

std::string TfmSelCabeceras::SeccionParaEditor() const {
    // Without a quote editor there is no fixed section. The quote editor's section 1 fixes
    // "capta", its section 2 fixes "cabec", and any other section fixes none.
    if (!mEditorPresupuesto) return {};
    switch (mEditorPresupuesto->SeccionVisible()) {
    case 1:
        return "capta";
    case 2:
        return "cabec";
    default:
        return {};
    }
}

void TfmSelCabeceras::buDefinirClick() {
    int codigo = 0;
    bool aceptado = false;
    QString nombre;
    {
        TfmCabeceras editor(mConexion, this);
        editor.SeccionFija = SeccionParaEditor();
        editor.EditarCabecera(-1);
        aceptado = plataforma::ui::servicios().ejecutar(editor) == QDialog::Accepted;
        codigo = editor.CodigoCabecera;
        // The name is taken trimmed, as buAceptarClick checked it.
        nombre = TextoQt(NombreTecleado(editor.Nombre()));
    }
    if (aceptado) {
        cbCabeceras->addItem(nombre);
        cbCabeceras->setCurrentIndex(cbCabeceras->count() - 1);
        buBorrar->setEnabled(true);
        buEditar->setEnabled(true);
    } else {
        // A cancelled definition deletes, by its code, the template that EditarCabecera(-1)
        // created; errors are shown, not thrown.
        plataforma::ui::protegido([this, codigo] { BorrarCabecera(mConexion, codigo); });
    }
    // The headers are reread so that Aceptar reflects whether any exist, and the detail follows
    // the combo's current item.
    mCab.refrescar();
    buAceptar->setEnabled(!mCab.vacia());
    HacerActual();
}

void TfmSelCabeceras::buEditarClick() {
    if (cbCabeceras->count() == 0) return;
    // This puts mCab on the combo's item so the editor opens its code; the index is kept so
    // Rellenar can reselect it afterwards.
    HacerActual();
    const int posicion = cbCabeceras->currentIndex();
    {
        TfmCabeceras editor(mConexion, this);
        editor.SeccionFija = SeccionParaEditor();
        editor.EditarCabecera(static_cast<int>(mCab.campo("Codigo").comoEntero()));
        plataforma::ui::servicios().ejecutar(editor);
    }
    // The list is rebuilt because the name may have changed. The same index is selected again,
    // even if the order of the items moved.
    Rellenar(posicion);
}

void TfmSelCabeceras::buBorrarClick() {
    if (cbCabeceras->count() == 0) return;
    if (!Preguntar(textos::kBorrarCabecera)) return;
    HacerActual();
    const int codigo = static_cast<int>(mCab.campo("Codigo").comoEntero());
    // On success the list is rebuilt on its first item; on failure the error is shown and the list
    // is left as it is.
    if (plataforma::ui::protegido([this, codigo] { BorrarCabecera(mConexion, codigo); }))
        Rellenar(0);
}

int TfmSelCabeceras::ElegirCabecera() {
    // Cancelar and closing the window return -1. Aceptar returns the current item's code, or 0
    // when the combo is empty. The header table is closed in every case.
    const int resultado = plataforma::ui::servicios().ejecutar(*this);
    int elegida = -1;
    if (resultado == QDialog::Accepted) {
        HacerActual();
        elegida =
            cbCabeceras->count() == 0 ? 0 : static_cast<int>(mCab.campo("Codigo").comoEntero());
    }
    mCab.cerrar();
    return elegida;
}

void TfmSelCabeceras::done(int resultado) {
    // Every way the list ends, by button or by closing the window, restores the hint before
    // closing.
    if (mHint) mHint->Restaurar();
    QDialog::done(resultado);
}

} // namespace presupuestos
