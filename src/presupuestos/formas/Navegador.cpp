/*
 * Builds a row of tool buttons, one per entry of textos::kNavegador, and routes each click through
 * Pulsado. Pulsado first finishes the grid's cell editor when a grid is set, then runs the
 * window's handler under plataforma::ui::protegido. After an add or edit that left the table out
 * of browsing, it gives the grid the focus. MovimientoDe maps the first four buttons onto line
 * moves.
 */
#include "presupuestos/formas/Navegador.h"

#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace presupuestos {

// Ultimo and any other button fall through to MovimientoLinea::Ultima, so callers are to pass only
// the first four buttons.
MovimientoLinea MovimientoDe(BotonNavegador boton) {
    switch (boton) {
    case BotonNavegador::Primero:
        return MovimientoLinea::Primera;
    case BotonNavegador::Anterior:
        return MovimientoLinea::Anterior;
    case BotonNavegador::Siguiente:
        return MovimientoLinea::Siguiente;
    case BotonNavegador::Ultimo:
    default: // only the first four buttons move
        return MovimientoLinea::Ultima;
    }
}

Navegador::Navegador(std::function<void(BotonNavegador)> pulsado, QWidget* padre)
    : QWidget(padre), mPulsado(std::move(pulsado)) {
    // Indexed by the same k as textos::kNavegador, so that table may hold at most these ten
    // entries, and its order must follow BotonNavegador because k is cast to it.
    static const std::array<const char*, 10> nombres{"nbFirst",  "nbPrior",  "nbNext", "nbLast",
                                                     "nbInsert", "nbDelete", "nbEdit", "nbPost",
                                                     "nbCancel", "nbRefresh"};
    auto* fila = new QHBoxLayout(this);
    // With no margins and no spacing the 26 by 24 buttons sit edge to edge.
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (std::size_t k = 0; k < textos::kNavegador.size(); ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombres[k]));
        b->setText(QString::fromUtf8(textos::kNavegador[k].glifo));
        b->setFixedSize(26, 24);
        PonerHint(b, QString::fromUtf8(textos::kNavegador[k].hint));
        fila->addWidget(b);
        // k is captured by value, so each button reports its own position; the fifth button (k =
        // 4) reports BotonNavegador::Anadir.
        connect(b, &QToolButton::clicked, this,
                [this, k] { Pulsado(static_cast<BotonNavegador>(k)); });
    }
}

void Navegador::Pulsado(BotonNavegador boton) {
    // Cancel drops the open cell editor, while any other button stores it first and stops here
    // when ConfirmarEdicion refuses the value, so the handler never runs over a half-typed cell.
    if (mRejilla) {
        if (boton == BotonNavegador::Cancelar)
            mRejilla->DescartarEdicion();
        else if (!mRejilla->ConfirmarEdicion())
            return;
    }
    // A throw from the window's handler is caught here instead of passing through Qt's event loop.
    plataforma::ui::protegido([&] { mPulsado(boton); });
    // A row just added or opened for editing is typed into at once: the buttons take no focus,
    // so the grid takes it.
    if (mRejilla && mRejilla->isVisible() &&
        (boton == BotonNavegador::Anadir || boton == BotonNavegador::Editar) &&
        mRejilla->Modelo().tabla().estado() != plataforma::datos::EstadoTabla::Navegando)
        mRejilla->setFocus(Qt::OtherFocusReason);
}

} // namespace presupuestos
