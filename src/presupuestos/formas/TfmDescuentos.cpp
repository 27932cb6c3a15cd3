#include "presupuestos/formas/TfmDescuentos.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/VistaFamilias.h"
#include "presupuestos/nucleo/ArbolFamilias.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace presupuestos {

using plataforma::datos::EstadoTabla;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;
using plataforma::ui::CajaValidada;

namespace {

const Aviso kDescuentoNoValido{"Descuento no válido", "ERROR", IconoAviso::Aviso};

// A finish's discount as typed in the grid: empty, or a real from 0 to 100; none when refused.
std::optional<Valor> DescuentoAcabado(const Valor& tecleado) {
    if (tecleado.esNulo()) return tecleado;
    if (tecleado.tipo() == Valor::Tipo::Texto) {
        const std::string texto = tecleado.comoTexto();
        if (plataforma::EstaEnBlanco(texto)) return Valor();
        const auto x = plataforma::LeerReal(texto);
        if (!x || *x < 0 || *x > 100) return std::nullopt;
        return Valor(*x);
    }
    const double x = tecleado.comoReal();
    if (x < 0 || x > 100) return std::nullopt;
    return Valor(x);
}

} // namespace

TfmDescuentos::TfmDescuentos(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mAcabados(conexion, "Acabados"), mFamilias(conexion, "Familias") {
    setObjectName("fmDescuentos");
    setWindowTitle(QStringLiteral("Descuentos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(608, 360);

    // A refused discount is said in the family box's own words, and the cell keeps it.
    mAcabados.alPonerCampo = [](Tabla& t, int campo, Valor& valor) {
        if (t.indiceCampo("Dto.Venta") != campo) return;
        const auto descuento = DescuentoAcabado(valor);
        if (!descuento) {
            MostrarAviso(kDescuentoNoValido);
            throw plataforma::Abortado();
        }
        valor = *descuento;
    };
    mAcabados.abrir();
    mFamilias.abrir();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* arriba = new QHBoxLayout();
    tvFamilias = new QTreeWidget(this);
    tvFamilias->setObjectName("tvFamilias");
    tvFamilias->setHeaderHidden(true);
    tvFamilias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arriba->addWidget(tvFamilias, 1);

    auto* derecha = new QVBoxLayout();
    auto* navegador = new QHBoxLayout();
    const struct {
        const char* nombre;
        const char* hint;
        QStyle::StandardPixmap icono;
    } botones[] = {{"nvPrimero", "Primero", QStyle::SP_MediaSkipBackward},
                   {"nvAnterior", "Anterior", QStyle::SP_MediaSeekBackward},
                   {"nvSiguiente", "Siguiente", QStyle::SP_MediaSeekForward},
                   {"nvUltimo", "Último", QStyle::SP_MediaSkipForward},
                   {"nvEditar", "Editar", QStyle::SP_FileDialogDetailedView},
                   {"nvAceptar", "Aceptar", QStyle::SP_DialogApplyButton},
                   {"nvCancelar", "Cancelar", QStyle::SP_DialogCancelButton}};
    for (const auto& b : botones) {
        auto* boton = new QToolButton(this);
        boton->setObjectName(b.nombre);
        boton->setIcon(style()->standardIcon(b.icono));
        PonerHint(boton, QString::fromUtf8(b.hint));
        navegador->addWidget(boton);
        mNavegador.push_back(boton);
    }
    navegador->addStretch();
    derecha->addLayout(navegador);
    dbgAcabados = new RejillaTabla(
        mAcabados,
        {{{"Ref", QStringLiteral("Ref"), true}, 42, false, false},
         {{"Denominacion", QStringLiteral("Descripción"), true}, 133, false, false},
         {{"Tarifa", QStringLiteral("Tarifa"), true}, 57, false, true},
         {{"Dto.Venta", QStringLiteral("Dto.Venta"), false}, 52, false, false}},
        this);
    dbgAcabados->setObjectName("dbgAcabados");
    dbgAcabados->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
    derecha->addWidget(dbgAcabados, 1);
    arriba->addLayout(derecha, 2);
    raiz->addLayout(arriba, 1);

    auto* abajo = new QHBoxLayout();
    abajo->addWidget(new QLabel(QStringLiteral("Descuento"), this));
    abajo->addWidget(new QLabel(QStringLiteral("Familia"), this));
    lbFamilia = new QLabel(QString(13, QLatin1Char(' ')), this);
    lbFamilia->setObjectName("lbFamilia");
    abajo->addWidget(lbFamilia, 1);
    edFamilia = new QLineEdit(this);
    edFamilia->setObjectName("edFamilia");
    edFamilia->setFixedWidth(48);
    edFamilia->installEventFilter(this);
    CajaValidada::Vigilar(*edFamilia,
                          [this](const QString& t) { return ComprobarDescuentoFamilia(t); });
    abajo->addWidget(edFamilia);
    abajo->addWidget(new QLabel(QStringLiteral("%"), this));
    buCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    buCerrar->setObjectName("buCerrar");
    buCerrar->setAutoDefault(false);
    PonerHint(buCerrar, QStringLiteral("Cerrar"));
    abajo->addWidget(buCerrar);
    raiz->addLayout(abajo);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmDescuentos::buCerrarClick);
    // Each button first stores the discount being typed (Cancel drops it); what a button's
    // action throws is shown.
    const auto boton = [this](std::size_t k, bool confirmar, std::function<void()> accion) {
        connect(mNavegador[k], &QToolButton::clicked, this, [this, confirmar, accion] {
            if (!confirmar)
                dbgAcabados->DescartarEdicion();
            else if (!dbgAcabados->ConfirmarEdicion())
                return;
            plataforma::ui::protegido(accion);
        });
    };
    boton(0, true, [this] { mAcabados.primero(); });
    boton(1, true, [this] { mAcabados.anterior(); });
    boton(2, true, [this] { mAcabados.siguiente(); });
    boton(3, true, [this] { mAcabados.ultimo(); });
    boton(4, true, [this] {
        if (mAcabados.estado() == EstadoTabla::Navegando && !mAcabados.vacia()) mAcabados.editar();
    });
    boton(5, true, [this] {
        if (mAcabados.estado() == EstadoTabla::Editando) mAcabados.grabar();
    });
    boton(6, false, [this] {
        if (mAcabados.estado() == EstadoTabla::Editando) mAcabados.cancelar();
    });
    AyudaConF1(this, 4002);

    FormCreate();
    // Another family is shown only once the discounts typed are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(*tvFamilias,
                                              [this](const QModelIndex&) { tvFamiliasChange(); });
}

TfmDescuentos::~TfmDescuentos() {
    if (mHint) mHint->Restaurar();
    // The grid watches the tables, which go before the dialog's children do.
    delete dbgAcabados;
}

void TfmDescuentos::FormCreate() {
    mHint = std::make_unique<HintVentana>(mBarra);
    LlenarArbolFamilias(tvFamilias, mFamilias);
    tvFamilias->setCurrentItem(nullptr);
    for (QToolButton* b : mNavegador) b->setVisible(false);
    MostrarDescuentoFamilia();
}

void TfmDescuentos::MostrarDescuentoFamilia() {
    const Valor dto = mFamilias.campo("DtoVenta");
    CajaValidada::De(*edFamilia)
        ->Poner(dto.esNulo() ? QString() : QString::number(dto.comoEntero()));
}

void TfmDescuentos::MostrarNavegador() {
    const bool hay = !mAcabados.vacia();
    for (QToolButton* b : mNavegador) b->setVisible(hay);
}

void TfmDescuentos::tvFamiliasChange() {
    QTreeWidgetItem* item = tvFamilias->currentItem();
    if (!item) return;
    mFamilias.primero();
    const QString texto = item->text(0);
    const std::int32_t codigo = CodigoDeNodo(texto.toStdString());
    FiltrarFamilia(mAcabados, codigo);
    lbFamilia->setText(texto.mid(4));
    mFamilias.buscarClave({Valor(codigo)});
    MostrarDescuentoFamilia();
    MostrarNavegador();
}

void TfmDescuentos::edFamiliaEnter() {
    if (mFamilias.estado() == EstadoTabla::Navegando && !mFamilias.vacia()) mFamilias.editar();
}

bool TfmDescuentos::ComprobarDescuentoFamilia(const QString& texto) {
    if (mFamilias.vacia()) return true; // no family to store it in
    // Entering the box edits the row; a text that reached the box another way edits it now.
    if (mFamilias.estado() == EstadoTabla::Navegando) mFamilias.editar();
    const std::string t = texto.toStdString();
    Valor valor;
    if (!plataforma::EstaEnBlanco(t)) {
        const auto n = plataforma::LeerEntero(t);
        if (!n || *n < 0 || *n > 100) {
            mFamilias.cancelar();
            MostrarDescuentoFamilia();
            MostrarAviso(kDescuentoNoValido);
            return false;
        }
        valor = Valor(static_cast<long long>(*n));
    }
    mFamilias.ponerCampo("DtoVenta", valor);
    mFamilias.grabar();
    return true;
}

bool TfmDescuentos::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (objeto == edFamilia && evento->type() == QEvent::FocusIn) edFamiliaEnter();
        return QDialog::eventFilter(objeto, evento);
    });
}

void TfmDescuentos::buCerrarClick() {
    reject();
}

void TfmDescuentos::done(int resultado) {
    // The family discount typed is checked and stored first; a refused one, or what cannot be
    // stored, keeps the dialog open.
    if (!mCerrada && !plataforma::ui::ConfirmarEntradas(*this)) return;
    if (!plataforma::ui::protegido([this] { FormClose(); })) return;
    QDialog::done(resultado);
}

void TfmDescuentos::FormClose() {
    if (mCerrada) return;
    for (Tabla* t : {&mFamilias, &mAcabados}) {
        if (t->estado() == EstadoTabla::Editando) {
            try {
                t->grabar();
            } catch (const plataforma::Error& e) {
                t->cancelar();
                plataforma::ui::mostrarError(e);
            }
        }
        t->cerrar();
    }
    // Only now: a discount that could not be stored keeps the dialog open, and closing again
    // tries again.
    mCerrada = true;
    mHint->Restaurar();
}

} // namespace presupuestos
