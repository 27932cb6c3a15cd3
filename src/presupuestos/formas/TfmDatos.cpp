/*
 * Lets the user pick one finish from the catalogue and returns it as a short code. The Acabados
 * and Familias tables are opened read-only, and a family tree filters the finishes' grid. The
 * quick search can also move the grid, and so can the cursor. The Canales field of the finish
 * under the cursor decides how many channel boxes show, from none to two. That count is kept in
 * mCanal1Visible and mCanal2Visible, which both buAceptarClick and ElegirAcabado read.
 * ElegirAcabado runs the dialog modally, builds the code from the current row's Ref and the
 * visible boxes, and closes both tables whatever the result.
 */
#include "presupuestos/formas/TfmDatos.h"

#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/VistaFamilias.h"
#include "presupuestos/nucleo/ArbolFamilias.h"
#include "presupuestos/nucleo/EleccionAcabado.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::datos::OpcionesLocalizar;
using plataforma::datos::Valor;
using plataforma::ui::CajaValidada;
using plataforma::ui::Icono;

// Both tables are built over the caller's connection by table name and live as members, so they
// outlast every widget but the grid (see the destructor).
TfmDatos::TfmDatos(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mAcabados(conexion, "Acabados"), mFamilias(conexion, "Familias") {
    setObjectName("fmDatos");
    setWindowTitle(QStringLiteral("Familias de Acabados"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(503, 420);

    // The finishes and families are only browsed here: both tables are made read-only before they
    // are opened.
    mAcabados.ponerSoloLectura(true);
    mFamilias.ponerSoloLectura(true);
    mAcabados.abrir();
    mFamilias.abrir();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    tvFamilias = new QTreeWidget(this);
    tvFamilias->setObjectName("tvFamilias");
    tvFamilias->setHeaderHidden(true);
    tvFamilias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PonerHint(tvFamilias, QStringLiteral("Familias de Acabados existentes"));
    // The tree takes 4 parts of the height and the grid row takes 5, the search and button rows
    // only what they need.
    raiz->addWidget(tvFamilias, 4);

    auto* medio = new QHBoxLayout();
    // Four columns of Acabados, each entry naming its field and its column title; the grid shows
    // rows only and edits nothing.
    dbgAcabados = new RejillaTabla(
        mAcabados,
        {{{"Ref", QStringLiteral("Ref."), true}, 38, true, false},
         {{"Denominacion", QStringLiteral("Descripción"), true}, 177, false, false},
         {{"Tarifa", QStringLiteral("Tarifa"), true}, 60, false, true},
         {{"Embalaje", QStringLiteral("Unid./Emb."), true}, 57, true, false}},
        this);
    dbgAcabados->setObjectName("dbgAcabados");
    dbgAcabados->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAcabados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PonerHint(dbgAcabados, QStringLiteral("Acabados pertenecientes a la familia seleccionada en "
                                          "la zona superior"));
    medio->addWidget(dbgAcabados, 1);

    auto* canales = new QGridLayout();
    lbCanales = new QLabel(QStringLiteral("Especifique un canal :"), this);
    lbCanales->setObjectName("lbCanales");
    QFont subrayada = lbCanales->font();
    subrayada.setUnderline(true);
    lbCanales->setFont(subrayada);
    lbCanal1 = new QLabel(QStringLiteral("Canal 1"), this);
    lbCanal2 = new QLabel(QStringLiteral("Canal 2"), this);
    // Each channel box starts at "2" and takes at most three characters. The validator admits a
    // letter, digit or space first, then up to two digits or spaces: "B12" and "7" pass, "12A" is
    // refused as typed.
    auto caja = [&](const char* nombre) {
        auto* e = new QLineEdit(QStringLiteral("2"), this);
        e->setObjectName(nombre);
        e->setMaxLength(3);
        e->setFixedWidth(44);
        // A letter or digit followed by two digits.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[A-Za-z0-9 ][0-9 ]{0,2}")), e));
        return e;
    };
    edCanal1 = caja("edCanal1");
    edCanal2 = caja("edCanal2");
    // Each watcher runs ComprobarCanal on its own box when the box is left, so the normal form is
    // written back into that box.
    CajaValidada::Vigilar(*edCanal1,
                          [this](const QString& t) { return ComprobarCanal(*edCanal1, t); });
    CajaValidada::Vigilar(*edCanal2,
                          [this](const QString& t) { return ComprobarCanal(*edCanal2, t); });
    canales->addWidget(lbCanales, 0, 0, 1, 2);
    canales->addWidget(lbCanal1, 1, 0);
    canales->addWidget(edCanal1, 1, 1);
    canales->addWidget(lbCanal2, 2, 0);
    canales->addWidget(edCanal2, 2, 1);
    canales->setRowStretch(3, 1);
    medio->addLayout(canales);
    raiz->addLayout(medio, 5);

    auto* busqueda = new QHBoxLayout();
    busqueda->addWidget(new QLabel(QStringLiteral("Búsqueda rápida :"), this));
    edBusca = new QLineEdit(this);
    edBusca->setObjectName("edBusca");
    PonerHint(edBusca, QStringLiteral("Introduzca una palabra por la que desee buscar o bien la "
                                      "referencia de un acabado"));
    busqueda->addWidget(edBusca, 1);
    buBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    buBuscar->setObjectName("buBuscar");
    PonerHint(buBuscar, QStringLiteral("Realiza una búsqueda por la referencia del acabado o por  "
                                       "su descripción"));
    buSiguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
    buSiguiente->setObjectName("buSiguiente");
    buSiguiente->setVisible(false);
    busqueda->addWidget(buBuscar);
    busqueda->addWidget(buSiguiente);
    raiz->addLayout(busqueda);

    auto* botones = new QHBoxLayout();
    botones->addStretch();
    buAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    buAceptar->setObjectName("buAceptar");
    PonerHint(buAceptar, QStringLiteral("Lleva el elemento seleccionado a la pantalla anterior"));
    buCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    buCancelar->setObjectName("buCancelar");
    PonerHint(buCancelar, QStringLiteral("Cierra la pantalla sin ninguna consecuencia"));
    buAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    buAyuda->setObjectName("buAyuda");
    PonerHint(buAyuda, QStringLiteral("Ayuda"));
    for (QPushButton* b : {buAceptar, buCancelar, buAyuda}) botones->addWidget(b);
    plataforma::ui::PonerBotonIntro(*this, buAceptar);
    raiz->addLayout(botones);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // The tree's two item arguments are dropped: tvFamiliasChange reads the current item itself.
    ConectarProtegido(tvFamilias, &QTreeWidget::currentItemChanged, this,
                      [this] { tvFamiliasChange(); });
    ConectarProtegido(dbgAcabados, &RejillaTabla::entrada, this, &TfmDatos::SeleccionAcabados);
    // The boxes follow the finish under the cursor, not only the grid's entry: a finish chosen
    // by moving along the grid must not take the channels of the one entered before.
    ConectarProtegido(&dbgAcabados->Modelo(), &plataforma::datos::ModeloTabla::filaActualCambiada,
                      this, [this] { SeleccionAcabados(); });
    ConectarProtegido(buBuscar, &QPushButton::clicked, this, &TfmDatos::buBuscarClick);
    // The search box's keys go through eventFilter first, so Enter there searches rather than
    // reaching the default button.
    edBusca->installEventFilter(this);
    ConectarProtegido(buSiguiente, &QPushButton::clicked, this, &TfmDatos::buSiguienteClick);
    ConectarProtegido(buAyuda, &QPushButton::clicked, this, &TfmDatos::buAyudaClick);
    ConectarProtegido(buAceptar, &QPushButton::clicked, this, &TfmDatos::buAceptarClick);
    // Cancel rejects directly: the channel boxes are not checked and ElegirAcabado then returns no
    // choice.
    connect(buCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // F1 opens help topic 800, the same one the Help button opens.
    AyudaConF1(this, 800);

    FormCreate();
}

TfmDatos::~TfmDatos() {
    if (mHint) mHint->Restaurar();
    // The grid watches the tables, which go before the dialog's children do.
    delete dbgAcabados;
}

// Clearing the tree's current item means no family filter is applied yet. With no channels shown,
// a finish taken straight from the unfiltered grid gets no channel parts unless its Canales field
// is read first.
void TfmDatos::FormCreate() {
    mHint = std::make_unique<HintVentana>(mBarra);
    LlenarArbolFamilias(tvFamilias, mFamilias);
    tvFamilias->setCurrentItem(nullptr);
    MostrarCanales(0);
    mAcabados.primero();
}

// cuantos 0 hides the heading and both boxes, 1 shows the heading and box 1, and 2 shows
// everything. The heading's text changes only for 1 or 2, since at 0 it is hidden.
void TfmDatos::MostrarCanales(int cuantos) {
    mCanal1Visible = cuantos >= 1;
    mCanal2Visible = cuantos >= 2;
    lbCanales->setVisible(cuantos >= 1);
    lbCanal1->setVisible(mCanal1Visible);
    edCanal1->setVisible(mCanal1Visible);
    lbCanal2->setVisible(mCanal2Visible);
    edCanal2->setVisible(mCanal2Visible);
    if (cuantos == 1)
        lbCanales->setText(QStringLiteral("Especifique un canal"));
    else if (cuantos == 2)
        lbCanales->setText(QStringLiteral("Especifique los canales"));
}

// With no current item, for example just after FormCreate, nothing is filtered. Otherwise the
// family code is taken from the node's text, the finishes are filtered to it, and the channel
// boxes follow the finish the filter leaves under the cursor.
void TfmDatos::tvFamiliasChange() {
    QTreeWidgetItem* item = tvFamilias->currentItem();
    if (!item) return;
    mFamilias.primero();
    FiltrarFamilia(mAcabados, CodigoDeNodo(item->text(0).toStdString()));
    SeleccionAcabados();
}

// A null Canales, or a value outside 0 to 2 such as 3, leaves the boxes as they were for the
// previous finish.
void TfmDatos::SeleccionAcabados() {
    const Valor canales = mAcabados.campo("Canales");
    if (canales.esNulo()) return;
    const auto n = canales.comoEntero();
    if (n >= 0 && n <= 2) MostrarCanales(static_cast<int>(n));
}

// The normal form is written back even when it is refused; false tells the watcher the text is not
// accepted, after the warning is shown.
bool TfmDatos::ComprobarCanal(QLineEdit& caja, const QString& texto) {
    const CanalExplorador r = ReglaCanalExplorador(texto.toStdString());
    caja.setText(QString::fromStdString(r.texto));
    if (!r.aviso) return true;
    MostrarAviso(*r.aviso);
    return false;
}

// The family filter is dropped first, so the search runs over every finish and starts at the first
// row.
void TfmDatos::buBuscarClick() {
    const std::string texto = edBusca->text().toStdString();
    tvFamilias->collapseAll();
    mAcabados.quitarFiltro();
    mAcabados.primero();
    // The search ignores case and matches a prefix. It tries the description first and tries the
    // reference only when no description matches.
    OpcionesLocalizar parcial;
    parcial.sinMayusculas = true;
    parcial.parcial = true;
    if (!mAcabados.localizar("Denominacion", Valor(texto), parcial) &&
        !mAcabados.localizar("Ref", Valor(texto), parcial)) {
        plataforma::ui::mostrarMensaje(QStringLiteral("No se encuentra coinicidencia"),
                                       QStringLiteral("ATENCIÓN"), Icono::Informacion);
        tvFamilias->collapseAll();
        return;
    }
    // The found finish's family is looked up to rebuild its node text, code then two spaces then
    // name, and that text is compared with each tree item's. A family 12 named "Perfiles" gives
    // "12  Perfiles".
    const Valor familia = mAcabados.campo("Familia");
    if (mFamilias.buscarClave({familia})) {
        const QString nodo = QString::number(familia.comoEntero()) + QStringLiteral("  ") +
                             QString::fromStdString(mFamilias.campo("Denominacion").comoTexto());
        for (QTreeWidgetItemIterator it(tvFamilias); *it; ++it) {
            if ((*it)->text(0) == nodo) {
                // Setting the item that is already current emits no change signal, so the filter
                // and channels are refreshed by calling tvFamiliasChange directly.
                if (tvFamilias->currentItem() == *it)
                    tvFamiliasChange();
                else
                    tvFamilias->setCurrentItem(*it);
                break;
            }
        }
    }
    dbgAcabados->setFocus();
    SeleccionAcabados();
    // When the text reads as a whole number, the finish is located again by exact Ref with no
    // index, in the table as now filtered to its family.
    if (plataforma::LeerEntero(texto)) {
        mAcabados.ponerIndice("");
        mAcabados.localizar("Ref", Valor(texto));
    }
}

void TfmDatos::buAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 800);
}

void TfmDatos::buAceptarClick() {
    // The boxes shown are checked as when they are left, also when Enter accepts from inside one.
    if (mCanal1Visible && !CajaValidada::De(*edCanal1)->Confirmar()) return;
    if (mCanal2Visible && !CajaValidada::De(*edCanal2)->Confirmar()) return;
    accept();
}

std::string TfmDatos::ElegirAcabado() {
    // ejecutar runs the dialog modally and returns its result code. Everything after it runs once
    // the dialog has closed.
    const int resultado = plataforma::ui::servicios().ejecutar(*this);
    std::string eleccion = kNingunAcabado;
    if (resultado == QDialog::Accepted) {
        const std::string ref = mAcabados.campo("Ref").comoTexto();
        const std::string texto1 = edCanal1->text().toStdString();
        const std::string texto2 = edCanal2->text().toStdString();
        // A hidden box passes nullopt, so ParteCanal gives the part for "no channel" or refuses
        // it. Either missing part, or a code CodificarEleccion cannot build, ends in the "nothing
        // chosen" message and kNingunAcabado.
        const auto parte1 =
            ParteCanal(mCanal1Visible ? std::optional<std::string_view>(texto1) : std::nullopt);
        const auto parte2 =
            ParteCanal(mCanal2Visible ? std::optional<std::string_view>(texto2) : std::nullopt);
        const auto codigo =
            parte1 && parte2 ? CodificarEleccion(ref, *parte1, *parte2) : std::nullopt;
        if (codigo)
            eleccion = *codigo;
        else
            plataforma::ui::mostrarMensaje(QStringLiteral("No ha elegido ningún acabado"),
                                           QStringLiteral("ATENCIÓN"), Icono::Informacion);
    }
    // Both tables are closed whether or not a finish was chosen.
    mAcabados.cerrar();
    mFamilias.cerrar();
    return eleccion;
}

bool TfmDatos::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // Only Enter and Return in the search box are taken over and consumed, so they never
        // accept the dialog. Every other event goes on to the base filter.
        if (objeto == edBusca && evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                buBuscarClick();
                return true;
            }
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

void TfmDatos::done(int resultado) {
    // What cannot be stored keeps the dialog open.
    if (!plataforma::ui::protegido([this] { FormClose(); })) return;
    QDialog::done(resultado);
}

// The hint handler's status-bar state is put back on close; the destructor does the same if the
// dialog is freed without closing.
void TfmDatos::FormClose() {
    if (mHint) mHint->Restaurar();
}

} // namespace presupuestos
