/*
 * Builds the navigator as one row of ten fixed-size tool buttons with no margins or spacing,
 * taking glyphs and hints from the shared text table. Each click is reported to the window's
 * callback as a button value.
 */
#include "presupuestos/Navegador.h"

#include "presupuestos/ConvenioHint.h"
#include "presupuestos/TextosPresupuesto.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace presupuestos {

Navegador::Navegador(std::function<void(BotonNavegador)> pulsado, QWidget* padre) : QWidget(padre) {
    // The loop indexes this array for every entry of textos::kNavegador, so that table must not be
    // longer than ten, and its order must match these names.
    static const std::array<const char*, 10> nombres{"nbFirst",  "nbPrior",  "nbNext", "nbLast",
                                                     "nbInsert", "nbDelete", "nbEdit", "nbPost",
                                                     "nbCancel", "nbRefresh"};
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (std::size_t k = 0; k < textos::kNavegador.size(); ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombres[k]));
        b->setText(QString::fromUtf8(textos::kNavegador[k].glifo));
        b->setFixedSize(26, 24);
        PonerHint(b, QString::fromUtf8(textos::kNavegador[k].hint));
        fila->addWidget(b);
        // The index is cast straight to BotonNavegador, so the enum must keep the text table's
        // order: entry 0 is Primero and entry 9 is Refrescar.
        connect(b, &QToolButton::clicked, this,
                [pulsado, k] { pulsado(static_cast<BotonNavegador>(k)); });
    }
}

} // namespace presupuestos
