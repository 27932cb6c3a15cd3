/*
 * Builds the two side palettes of tool buttons and keeps their pressed state in step with the
 * command state. Buttons are created through the command bar, which calls SoltarHerramienta when a
 * tool's command returns. Every checkable button shares one QButtonGroup with the pointer.
 * SoltarHerramienta raises a finished tool's button and asks the bar to re-apply the state, and
 * AplicarEstado then presses or releases the pointer and decides whether the group is exclusive.
 */
#include "vorn/editor/Paletas.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/BarraComandos.h"
#include "vorn/editor/DefinicionMenus.h"
#include "vorn/editor/EstadoComandos.h"

#include <QButtonGroup>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace vorn {

Paletas::Paletas(QWidget* ventana, BarraComandos& comandos) : mComandos(comandos) {
    mGrupo = new QButtonGroup(ventana);
    mPnHerramientas = NuevaPaleta(ventana, "PnHerramientas", BotonesIzquierda());
    BarraComandos::PonerPista(mPnHerramientas,
                              QStringLiteral("Insertar texto|Insertar una etiqueta de texto"));
    mPnElementos = NuevaPaleta(ventana, "PnElementos", BotonesDerecha());
    // A right click on the two-output and the two-input amplifier opens that amplifier's page.
    for (const auto& [nombre, pagina] :
         {std::pair{"SbAmplificador2", "Amplificador dos salidas.htm"},
          std::pair{"SbAmplificador3", "Amplificador dos entradas.htm"}}) {
        // Looked up by name, so these buttons must already exist: the NuevaPaleta call just above
        // creates them.
        QToolButton* boton = mComandos.Boton(QString::fromLatin1(nombre));
        boton->setContextMenuPolicy(Qt::CustomContextMenu);
        // The window is the connection's context, so the help link ends with it. pagina is a
        // string literal, so capturing the pointer is enough.
        QObject::connect(boton, &QWidget::customContextMenuRequested, ventana, [pagina] {
            plataforma::ui::servicios().abrirAyuda(QString::fromUtf8(pagina), 0);
        });
    }
    mPnHerramientas->hide();
    mPnElementos->hide();
}

QWidget* Paletas::NuevaPaleta(QWidget* ventana, const char* nombre,
                              const std::vector<DefinicionBoton>& botones) {
    auto* pn = new QWidget(ventana);
    pn->setObjectName(QString::fromLatin1(nombre));
    // A fixed 29-pixel-wide column: 2-pixel margins, 1-pixel spacing, and a stretch at the bottom
    // that keeps the buttons packed at the top.
    pn->setFixedWidth(29);
    auto* col = new QVBoxLayout(pn);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(1);
    for (const auto& b : botones) {
        QToolButton* boton = mComandos.NuevoBoton(
            b, pn, [this](QToolButton* pulsado) { SoltarHerramienta(pulsado); });
        const QString n = boton->objectName();
        boton->setCheckable(true);
        // These three do not stay down.
        if (n == "SbAntena" || n == "SbConmutador4" || n == "SbCableR") {
            boton->setCheckable(false);
        } else {
            // Only grouped buttons take part in the exclusivity that AplicarEstado switches on and
            // off.
            mGrupo->addButton(boton);
        }
        // SbToma is created and kept in the bar but never shown.
        boton->setVisible(n != "SbToma");
        col->addWidget(boton);
    }
    col->addStretch(1);
    return pn;
}

void Paletas::Mostrar() {
    mPnElementos->show();
    mPnHerramientas->show();
}

void Paletas::Ocultar() {
    mPnElementos->hide();
    mPnHerramientas->hide();
}

void Paletas::SoltarHerramienta(QToolButton* boton) {
    // A palette tool has ended or was refused: its button comes up and, with the commands on,
    // the pointer goes down again.
    if (!boton->isCheckable() || boton->objectName() == QLatin1String("SbPuntero")) {
        return;
    }
    // Exclusivity is switched off first, because Qt will not uncheck the checked button of an
    // exclusive group.
    mGrupo->setExclusive(false);
    boton->setChecked(false);
    // Re-applies the command state. Through the window's EstadoAplicado connection this reaches
    // AplicarEstado below, which may press the pointer again.
    mComandos.AplicarEstado();
}

void Paletas::AplicarEstado(const EstadoComandos& e) {
    QToolButton* puntero = mComandos.Boton(QStringLiteral("SbPuntero"));
    // Switched off so that the other buttons can be unchecked and the pointer released.
    mGrupo->setExclusive(false);
    if (e.punteroPulsado) {
        puntero->setChecked(true);
        for (auto* b : mGrupo->buttons()) {
            if (b != puntero) {
                b->setChecked(false);
            }
        }
    } else {
        puntero->setChecked(false);
    }
    // The group is exclusive only while the pointer may not come up. A click on the pressed
    // pointer then cannot release it.
    mGrupo->setExclusive(!e.punteroPuedeSoltarse);
}

} // namespace vorn
