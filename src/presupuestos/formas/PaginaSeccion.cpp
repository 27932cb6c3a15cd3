/*
 * Builds one section page of the quote editor and routes its actions to EdicionPresupuesto. The
 * constructor stacks three rows: the navigator with "?", the grid, and the subtotal with
 * "Ca&beceras". Every handler that may change the lines emits TotalesCambiados afterwards, so the
 * window redraws the sums. Keys typed in the grid pass through eventFilter first, so Enter stores
 * the line being edited.
 */
#include "presupuestos/formas/PaginaSeccion.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;

PaginaSeccion::PaginaSeccion(int seccion, EdicionPresupuesto& edicion, TfmPresup& ventana,
                             QWidget* padre)
    : QWidget(padre), mSeccion(seccion), mEdicion(edicion), mVentana(ventana) {
    auto* raiz = new QVBoxLayout(this);
    // CrearArriba must come first, because CrearRejilla hands the grid to the navigator made
    // there.
    raiz->addLayout(CrearArriba());
    raiz->addWidget(CrearRejilla(), 1);
    raiz->addLayout(CrearPie());
}

QLayout* PaginaSeccion::CrearArriba() {
    auto* arriba = new QHBoxLayout();
    // Every navigator button arrives at PulsadoNavegador.
    mNavegador = new Navegador([this](BotonNavegador b) { PulsadoNavegador(b); }, this);
    mNavegador->setObjectName(QStringLiteral("nvSeccion%1").arg(mSeccion));
    arriba->addWidget(mNavegador);
    arriba->addSpacing(20);
    arriba->addWidget(new QLabel(QStringLiteral("Selección de Acabados :"), this));
    auto* elementos = new QPushButton(QStringLiteral("?"), this);
    elementos->setObjectName(QStringLiteral("buElementos%1").arg(mSeccion));
    elementos->setFixedWidth(28);
    elementos->setAutoDefault(false);
    PonerHint(elementos, TextoQt(textos::kHintElementos));
    ConectarProtegido(elementos, &QPushButton::clicked, this, &PaginaSeccion::buElementosClick);
    arriba->addWidget(elementos);
    arriba->addStretch();
    return arriba;
}

QWidget* PaginaSeccion::CrearRejilla() {
    // Section 2 uses unaccented or different headings and its own widths: for example, the
    // description column is 195 px there and 160 px elsewhere, and "Canal1" is 41 px instead of 53
    // px.
    const bool cabecera = mSeccion == 2;
    using C = RejillaTabla::Columna;
    std::vector<C> columnas{
        {{"Ref", QStringLiteral("Referencia"), false}, 57, true, false},
        {{"Descripcion", cabecera ? QStringLiteral("Descripcion") : QStringLiteral("Descripción"),
          true},
         cabecera ? 195 : 160,
         false,
         false},
        {{"Canal1", cabecera ? QStringLiteral("Canal1") : QStringLiteral("Canal 1"), false},
         cabecera ? 41 : 53,
         false,
         false},
        {{"Canal2", cabecera ? QStringLiteral("Canal2") : QStringLiteral("Canal 2"), false},
         53,
         false,
         false},
        {{"Cantidad", QStringLiteral("Cantidad"), false}, 58, false, true},
        {{"Tarifa", QStringLiteral("Tarifa"), true}, 71, false, true},
        {{"DtoVenta", cabecera ? QStringLiteral("Descuento") : QStringLiteral("Dto. Venta"), false},
         58,
         true,
         false},
        {{"Subtotal", QStringLiteral("Subtotal"), true}, 72, false, true}};
    // The grid shows the editor's line table, so it must be deleted (QuitarRejilla) before that
    // editor goes.
    mRejilla = new RejillaTabla(mEdicion.Lineas(), std::move(columnas), this);
    mNavegador->PonerRejilla(mRejilla);
    mRejilla->setObjectName(QStringLiteral("grSeccion%1").arg(mSeccion));
    mRejilla->Modelo().ponerEdicionAutomatica(false);
    // Installing the filter on the grid lets Enter reach eventFilter before the grid handles it.
    mRejilla->installEventFilter(this);
    // Only a move from column 0 to another column triggers SalirReferencia; moves between rows in
    // the same column, or between other columns, do not.
    ConectarProtegido(mRejilla->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                      [this](const QModelIndex& actual, const QModelIndex& anterior) {
                          // Leaving the reference column of a line in edit gives it its discount.
                          if (anterior.isValid() && anterior.column() == 0 && actual.column() != 0)
                              mEdicion.SalirReferencia();
                      });
    return mRejilla;
}

QLayout* PaginaSeccion::CrearPie() {
    auto* pie = new QHBoxLayout();
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Subtotal :"), this));
    mSubtotal = CajaSoloLectura(this, "edSubtotal");
    mSubtotal->setObjectName(QStringLiteral("edSubtotal%1").arg(mSeccion));
    mSubtotal->setFixedWidth(150);
    mSubtotal->setAlignment(Qt::AlignRight);
    pie->addWidget(mSubtotal);
    auto* cabeceras = new QPushButton(QStringLiteral("Ca&beceras"), this);
    cabeceras->setObjectName(QStringLiteral("buCabeceras%1").arg(mSeccion));
    cabeceras->setAutoDefault(false);
    PonerHint(cabeceras, TextoQt(textos::kHintCabeceras));
    ConectarProtegido(cabeceras, &QPushButton::clicked, this, &PaginaSeccion::buCabecerasClick);
    pie->addWidget(cabeceras);
    return pie;
}

void PaginaSeccion::QuitarRejilla() {
    // mRejilla is nulled as the grid is deleted, so eventFilter's comparison can no longer match
    // the deleted object.
    delete std::exchange(mRejilla, nullptr);
}

void PaginaSeccion::MostrarSubtotal() {
    // The editor formats the text for the section; the page only shows it.
    mSubtotal->setText(TextoQt(mEdicion.TextoSubtotal(mSeccion)));
}

void PaginaSeccion::PulsadoNavegador(BotonNavegador boton) {
    switch (boton) {
    case BotonNavegador::Primero:
    case BotonNavegador::Anterior:
    case BotonNavegador::Siguiente:
    case BotonNavegador::Ultimo:
        // The four moves share one path: MovimientoDe turns the button into the editor's movement.
        mEdicion.MoverLinea(MovimientoDe(boton));
        break;
    case BotonNavegador::Anadir:
        mEdicion.InsertarLinea();
        break;
    case BotonNavegador::Borrar:
        BorrarLinea();
        // Borrar and Grabar return here because their own methods emit TotalesCambiados; falling
        // through would emit the signal twice.
        return;
    case BotonNavegador::Editar:
        mEdicion.EditarLinea();
        break;
    case BotonNavegador::Grabar:
        GrabarLinea();
        return;
    case BotonNavegador::Cancelar:
        mEdicion.CancelarLinea();
        break;
    case BotonNavegador::Refrescar:
        mEdicion.RefrescarLineas();
        break;
    }
    // A line stored on the way changes the sums.
    Q_EMIT TotalesCambiados();
}

void PaginaSeccion::GrabarLinea() {
    // Pending inputs on the window are confirmed first; if any is refused, nothing is stored and
    // no signal is sent.
    if (!plataforma::ui::ConfirmarEntradas(mVentana)) return;
    mEdicion.GrabarLinea();
    Q_EMIT TotalesCambiados();
}

void PaginaSeccion::BorrarLinea() {
    mEdicion.BorrarLinea();
    Q_EMIT TotalesCambiados();
}

void PaginaSeccion::buCabecerasClick() {
    int codigo = -1;
    {
        // The chooser lives only inside this block, so it is destroyed before the header is
        // inserted.
        TfmSelCabeceras lista(mEdicion.Lineas().conexion(), &mVentana);
        lista.PonerEditorPresupuesto(&mVentana);
        lista.PrepararEleccion();
        codigo = lista.ElegirCabecera();
    }
    // Only a positive code inserts a header; the signal below is sent either way.
    if (codigo > 0) mEdicion.InsertarCabecera(codigo);
    Q_EMIT TotalesCambiados();
}

void PaginaSeccion::buElementosClick() {
    TfmDatos explorador(mEdicion.Lineas().conexion(), &mVentana);
    const std::string eleccion = explorador.ElegirAcabado();
    // When the browser returns no finish, the method stops without touching the lines or the
    // totals.
    if (eleccion == kNingunAcabado) return;
    mEdicion.AnadirAcabado(eleccion);
    Q_EMIT TotalesCambiados();
}

bool PaginaSeccion::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (objeto == mRejilla && evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // Enter in the grid stores the line being edited.
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                // The line is stored only when the grid's pending edit is confirmed, but Enter is
                // swallowed in both cases, so the grid never sees it.
                if (mRejilla->ConfirmarEdicion())
                    plataforma::ui::protegido([this] { GrabarLinea(); });
                return true;
            }
        }
        // Every other event and object goes through the base filter unchanged.
        return QWidget::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
