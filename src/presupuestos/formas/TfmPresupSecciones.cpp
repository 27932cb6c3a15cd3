// The quote editor's three section pages: catalogue lines, finishes from the browser and
// headend templates.
#include "presupuestos/formas/TfmPresup.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

// Builds one section page for the section number seccion, which counts from 1. Each page has a
// navigator, a "?" finishes button, a grid on mEdicion->Lineas(), a subtotal box and a Cabeceras
// button. The grid and the box are kept at index seccion-1 of mRejillas and mSubtotales. Navigator
// buttons go through PulsadoNavegadorSeccion to mEdicion's line moves and edits, and every path
// ends in MostrarTotales. Headend templates chosen in TfmSelCabeceras and finishes chosen in
// TfmDatos are inserted through mEdicion, followed by a refresh of the totals. SeccionVisible maps
// tab pages 2 to 4 back to sections 1 to 3.
QWidget* TfmPresup::CrearPaginaSeccion(int seccion) {
    auto* p = new QWidget(pgPresupuestos);
    auto* raiz = new QVBoxLayout(p);
    auto* arriba = new QHBoxLayout();
    // seccion must be at least 1. For example, section 1 uses slot 0 and section 3 uses slot 2.
    const std::size_t s = static_cast<std::size_t>(seccion - 1);
    auto* navegador = new Navegador([this](BotonNavegador b) { PulsadoNavegadorSeccion(b); }, p);
    navegador->setObjectName(QStringLiteral("nvSeccion%1").arg(seccion));
    arriba->addWidget(navegador);
    arriba->addSpacing(20);
    arriba->addWidget(new QLabel(QStringLiteral("Selección de Acabados :"), p));
    auto* elementos = new QPushButton(QStringLiteral("?"), p);
    elementos->setObjectName(QStringLiteral("buElementos%1").arg(seccion));
    elementos->setFixedWidth(28);
    elementos->setAutoDefault(false);
    PonerHint(elementos, TextoQt(textos::kHintElementos));
    ConectarProtegido(elementos, &QPushButton::clicked, this, &TfmPresup::buElementosClick);
    arriba->addWidget(elementos);
    arriba->addStretch();
    raiz->addLayout(arriba);

    // Section 2 differs only in its headings and widths. For example, its Descripcion column is
    // 195 wide instead of 160, and its Canal1 column is 41 wide instead of 53.
    const bool cabecera = seccion == 2;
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
    // Every section's grid is built on the same Lineas() table.
    auto* rejilla = new RejillaTabla(mEdicion->Lineas(), std::move(columnas), p);
    // The navigator acts on this grid, while its clicks are routed to PulsadoNavegadorSeccion.
    navegador->PonerRejilla(rejilla);
    rejilla->setObjectName(QStringLiteral("grSeccion%1").arg(seccion));
    rejilla->Modelo().ponerEdicionAutomatica(false);
    rejilla->installEventFilter(this);
    ConectarProtegido(rejilla->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                      [this](const QModelIndex& actual, const QModelIndex& anterior) {
                          // Leaving the reference column of a line in edit gives it its discount.
                          if (anterior.isValid() && anterior.column() == 0 && actual.column() != 0)
                              mEdicion->SalirReferencia();
                      });
    mRejillas[s] = rejilla;
    raiz->addWidget(rejilla, 1);

    auto* pie = new QHBoxLayout();
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Subtotal :"), p));
    // The box is created under a shared name and then renamed per section. For example, section 3
    // gives edSubtotal3.
    mSubtotales[s] = CajaSoloLectura(p, "edSubtotal");
    mSubtotales[s]->setObjectName(QStringLiteral("edSubtotal%1").arg(seccion));
    mSubtotales[s]->setFixedWidth(150);
    mSubtotales[s]->setAlignment(Qt::AlignRight);
    pie->addWidget(mSubtotales[s]);
    auto* cabeceras = new QPushButton(QStringLiteral("Ca&beceras"), p);
    cabeceras->setObjectName(QStringLiteral("buCabeceras%1").arg(seccion));
    cabeceras->setAutoDefault(false);
    PonerHint(cabeceras, TextoQt(textos::kHintCabeceras));
    ConectarProtegido(cabeceras, &QPushButton::clicked, this, &TfmPresup::buCabecerasClick);
    pie->addWidget(cabeceras);
    raiz->addLayout(pie);
    return p;
}

void TfmPresup::PulsadoNavegadorSeccion(BotonNavegador boton) {
    using M = EdicionPresupuesto::Movimiento;
    switch (boton) {
    case BotonNavegador::Primero:
        mEdicion->MoverLinea(M::Primera);
        break;
    case BotonNavegador::Anterior:
        mEdicion->MoverLinea(M::Anterior);
        break;
    case BotonNavegador::Siguiente:
        mEdicion->MoverLinea(M::Siguiente);
        break;
    case BotonNavegador::Ultimo:
        mEdicion->MoverLinea(M::Ultima);
        break;
    case BotonNavegador::Anadir:
        mEdicion->InsertarLinea();
        break;
    // Borrar and Grabar return early because their helpers already call MostrarTotales, so the
    // totals are not refreshed twice.
    case BotonNavegador::Borrar:
        BorrarLineaSeccion();
        return;
    case BotonNavegador::Editar:
        mEdicion->EditarLinea();
        break;
    case BotonNavegador::Grabar:
        GrabarLineaSeccion();
        return;
    case BotonNavegador::Cancelar:
        mEdicion->CancelarLinea();
        break;
    case BotonNavegador::Refrescar:
        mEdicion->RefrescarLineas();
        break;
    }
    // A line stored on the way changes the sums.
    MostrarTotales();
}

void TfmPresup::GrabarLineaSeccion() {
    // Every entry on the form must be confirmed first. If one is refused, no line is stored and
    // the totals are left alone.
    if (!plataforma::ui::ConfirmarEntradas(*this)) return;
    mEdicion->GrabarLinea();
    MostrarTotales();
}

void TfmPresup::BorrarLineaSeccion() {
    mEdicion->BorrarLinea();
    MostrarTotales();
}

int TfmPresup::SeccionVisible() const {
    const int pagina = pgPresupuestos->currentIndex();
    // Tab pages 2, 3 and 4 are sections 1, 2 and 3, and any other page gives 0. For example, page
    // 3 gives section 2 and page 5 gives 0.
    return pagina >= 2 && pagina <= 4 ? pagina - 1 : 0;
}

void TfmPresup::buCabecerasClick() {
    // The code stays -1 unless a headend is chosen, and only a positive code is inserted.
    int codigo = -1;
    {
        TfmSelCabeceras lista(mEdicion->Lineas().conexion(), this);
        lista.PonerEditorPresupuesto(this);
        lista.PrepararEleccion();
        codigo = lista.ElegirCabecera();
    }
    if (codigo > 0) mEdicion->InsertarCabecera(codigo);
    // Totals are refreshed even when nothing was inserted.
    MostrarTotales();
}

void TfmPresup::buElementosClick() {
    TfmDatos explorador(mEdicion->Lineas().conexion(), this);
    const std::string eleccion = explorador.ElegirAcabado();
    // kNingunAcabado means nothing was chosen. The method then returns without adding anything or
    // refreshing the totals.
    if (eleccion == kNingunAcabado) return;
    // On the labour/other page, the finish goes to the Otros lines, and EstadoBotonesOtros
    // rebuilds those buttons from the edit state after the addition. On any other page, it goes to
    // the section lines.
    if (pgPresupuestos->currentIndex() == kPaginaManoObraOtros) {
        mEdicion->AnadirAcabadoOtros(eleccion);
        EstadoBotonesOtros();
    } else {
        mEdicion->AnadirAcabado(eleccion);
    }
    MostrarTotales();
}

} // namespace presupuestos
