/*
 * The common body of the list windows. Montar opens the subclass's table read-only and lays out
 * the grid, six buttons in a column and a status bar. It wires each button, and a double click on
 * the grid, to the virtual commands, so each list supplies only what they do. Releer and
 * EstadoBotones keep Editar, Borrar and the preview enabled only while the table has rows. The
 * hint helper is restored in done and in the destructor.
 */
#include "presupuestos/formas/VentanaLista.h"

#include "presupuestos/formas/ComandoProtegido.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

namespace presupuestos {

using plataforma::TextoQt;

namespace {

// These positions index mBotones and must follow the order of Forma::botones.
enum PosicionBoton { kCerrar, kCrear, kEditar, kBorrar, kVistaPreliminar, kAyuda };

} // namespace

VentanaLista::VentanaLista(plataforma::datos::Conexion& conexion, const char* tabla, QWidget* padre)
    : QDialog(padre), mConexion(conexion), mTabla(conexion, tabla) {}

VentanaLista::~VentanaLista() {
    if (mHint) mHint->Restaurar();
    delete mRejilla;
}

void VentanaLista::Montar(const Forma& forma) {
    setObjectName(forma.objeto);
    setWindowTitle(TextoQt(forma.titulo));
    setWindowFlags(forma.banderas);
    resize(forma.tamano);
    mContextoAyuda = forma.contextoAyuda;
    // Read-only is set before the table is opened.
    mTabla.ponerSoloLectura(true);
    mTabla.abrir();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* fila = new QHBoxLayout();
    mRejilla = new RejillaTabla(mTabla, forma.columnas, this);
    mRejilla->setObjectName(forma.rejilla);
    mRejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    mRejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fila->addWidget(mRejilla, 1);
    auto* columna = new QVBoxLayout();
    // mBotones and forma.botones both hold six entries, so i indexes both.
    for (std::size_t i = 0; i < mBotones.size(); ++i) {
        const BotonLista& b = forma.botones[i];
        // A soloBarra button gets no hint at creation; its text goes to the status tip instead, as
        // the next line does.
        mBotones[i] = Boton(this, b.nombre, b.texto, b.soloBarra ? nullptr : b.hint);
        if (b.soloBarra) mBotones[i]->setStatusTip(TextoQt(b.hint));
        // A contexto of 0 leaves the button on the window's help topic.
        if (b.contexto != 0) PonerContextoAyuda(mBotones[i], b.contexto);
        columna->addWidget(mBotones[i]);
    }
    // Enter opens the current row, as Editar does.
    plataforma::ui::PonerBotonIntro(*this, mBotones[kEditar]);
    columna->addStretch();
    fila->addLayout(columna);
    raiz->addLayout(fila, 1);
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // Cerrar only rejects, so it is connected directly rather than through ConectarProtegido like
    // the other buttons.
    connect(mBotones[kCerrar], &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<PosicionBoton, void (VentanaLista::*)()> comandos[] = {
        {kCrear, &VentanaLista::buCrearClick},
        {kEditar, &VentanaLista::buEditarClick},
        {kBorrar, &VentanaLista::buBorrarClick},
        {kVistaPreliminar, &VentanaLista::buVistaPreliminarClick},
        {kAyuda, &VentanaLista::buAyudaClick}};
    // The member pointers resolve to the subclass's overrides when they are called.
    for (const auto& [boton, comando] : comandos)
        ConectarProtegido(mBotones[boton], &QPushButton::clicked, this, comando);
    // A double click opens the row the same way Editar does.
    ConectarProtegido(mRejilla, &QAbstractItemView::doubleClicked, this,
                      [this](const QModelIndex&) { buEditarClick(); });
    AyudaConF1(this, forma.contextoAyuda);
    mHint = std::make_unique<HintVentana>(mBarra);
}

void VentanaLista::Releer() {
    mTabla.refrescar();
    EstadoBotones();
}

void VentanaLista::EstadoBotones() {
    const bool hay = !mTabla.vacia();
    // Cerrar, Crear and Ayuda are never disabled here.
    for (const int i : {kEditar, kBorrar, kVistaPreliminar}) mBotones[i]->setEnabled(hay);
}

void VentanaLista::buAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), mContextoAyuda);
}

void VentanaLista::done(int resultado) {
    if (mHint) mHint->Restaurar();
    QDialog::done(resultado);
}

} // namespace presupuestos
