/*
 * A fine-adjust pad of nine tool buttons: eight move the prepared target one step in a direction,
 * and the centre one accepts the dialog. Preparar must be called before any press can move
 * something, since Desplazar does nothing while mEsquema is null. The step comes from a spin box
 * and is kept in mPaso. The static helpers find the main window by walking up the parent chain
 * from a property dialog and run the pad parented to it. EjecutarDialogo reruns that property
 * dialog each time it ends with kAjusteFino.
 */
#include "vorn/editor/dialogos/TFmAjusteFino.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Bloques.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Movimientos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

TFmAjusteFino::TFmAjusteFino(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmAjusteFino"));
    setWindowTitle(QStringLiteral("Ajuste Fino"));
    auto* pad = new QGridLayout;
    struct DefBoton {
        QToolButton** boton;
        const char* nombre;
        const char* texto;
        int fila, columna, dx, dy;
    };
    // Each entry gives the grid cell and the direction in steps, with dy positive on the top row.
    // With a step of 3, SbUpLeft calls Desplazar(-3, 3).
    const DefBoton defs[] = {
        {&SbUpLeft, "SbUpLeft", "↖", 0, 0, -1, 1},
        {&SbUp, "SbUp", "↑", 0, 1, 0, 1},
        {&SbUpRight, "SbUpRight", "↗", 0, 2, 1, 1},
        {&SbLeft, "SbLeft", "←", 1, 0, -1, 0},
        {&SbOK, "SbOK", "OK", 1, 1, 0, 0},
        {&SbRight, "SbRight", "→", 1, 2, 1, 0},
        {&SBDownLeft, "SBDownLeft", "↙", 2, 0, -1, -1},
        {&SbDown, "SbDown", "↓", 2, 1, 0, -1},
        {&SbDownRight, "SbDownRight", "↘", 2, 2, 1, -1},
    };
    for (const auto& d : defs) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.nombre));
        b->setText(QString::fromUtf8(d.texto));
        b->setFixedSize(36, 36);
        pad->addWidget(b, d.fila, d.columna);
        *d.boton = b;
        // This works because the line above has just stored b in SbOK through d.boton; that
        // assignment must come before the check.
        if (b == SbOK) {
            connect(b, &QToolButton::clicked, this, &QDialog::accept);
        } else {
            // dx and dy are copied into the lambda because d refers into a local array that is
            // gone when the constructor returns. mPaso is read at press time, so a changed step
            // applies to later presses.
            const int dx = d.dx, dy = d.dy;
            connect(b, &QToolButton::clicked, this,
                    [this, dx, dy] { Desplazar(dx * mPaso, dy * mPaso); });
        }
    }
    SEPaso = new QSpinBox(this);
    SEPaso->setObjectName(QStringLiteral("SEPaso"));
    SEPaso->setRange(1, 5);
    SEPaso->setValue(1);
    // Arrows only: the step cannot be typed.
    if (auto* texto = SEPaso->findChild<QLineEdit*>()) texto->setReadOnly(true);
    // mPaso starts at 1, matching setValue(1), which ran before this connection existed and so
    // never reached the lambda.
    connect(SEPaso, &QSpinBox::valueChanged, this, [this](int v) { mPaso = v; });
    auto* paso = new QHBoxLayout;
    paso->addWidget(new QLabel(QStringLiteral("Paso"), this));
    paso->addWidget(SEPaso);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(pad);
    todo->addLayout(paso);
    // The pad's buttons answer their own keys; Enter in the step presses nothing.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
}

// Keeps non-owning pointers: esquema and puntos must outlive every press. handle is used only when
// bloque is false.
void TFmAjusteFino::Preparar(TEsquema& esquema, const TTablaPuntosConexion& puntos, bool bloque,
                             std::int32_t handle) {
    mEsquema = &esquema;
    mPuntos = &puntos;
    mBloque = bloque;
    mHandle = handle;
}

namespace {

// Returns the first TFmPrincipal found, starting with the widget itself and then each parent.
// Returns null when none is found.
TFmPrincipal* VentanaDe(QWidget* dialogo) {
    for (QWidget* w = dialogo; w != nullptr; w = w->parentWidget())
        if (auto* v = qobject_cast<TFmPrincipal*>(w)) return v;
    return nullptr;
}

} // namespace

bool TFmAjusteFino::Disponible(QWidget* dialogo) {
    return VentanaDe(dialogo) != nullptr;
}

void TFmAjusteFino::AbrirElemento(QWidget* dialogo, TEsquema& esquema, std::int32_t handle) {
    TFmPrincipal* ventana = VentanaDe(dialogo);
    if (ventana == nullptr) return;
    // The pad is a local object parented to the main window and is destroyed when its run returns.
    // It moves the element in element mode, using the main window's connection point table.
    TFmAjusteFino pad(ventana);
    pad.Preparar(esquema, ventana->TablaPuntosConexion(), false, handle);
    ui::servicios().ejecutar(pad);
}

int TFmAjusteFino::EjecutarDialogo(QDialog& dialogo, TEsquema& esquema, std::int32_t handle) {
    // A modal dialog cannot be hidden without ending its run: it ends, and is run again.
    for (;;) {
        const int r = ui::servicios().ejecutar(dialogo);
        // kAjusteFino is 2, so it cannot be confused with QDialog::Rejected (0) or Accepted (1).
        // Any other result ends the loop and is returned.
        if (r != kAjusteFino) return r;
        AbrirElemento(&dialogo, esquema, handle);
    }
}

void TFmAjusteFino::Desplazar(int dx, int dy) {
    if (mEsquema == nullptr) return;
    // The move runs inside ui::protegido with a wait cursor held for its duration.
    ui::protegido([&] {
        ui::CursorEspera espera;
        // In block mode only the NoLocalizado result is reported; in element mode an error is
        // shown when DesplazarElemento returns false.
        if (mBloque) {
            if (DesplazarBloque(*mEsquema, *mPuntos, dx, dy) ==
                ResultadoMovimientoBloque::NoLocalizado)
                ui::mostrarMensaje(QString::fromUtf8(kNoLocalizado),
                                   QString::fromUtf8(kTituloNoLocalizado), ui::Icono::Error);
        } else if (!DesplazarElemento(*mEsquema, *mPuntos, mHandle, dx, dy)) {
            ui::mostrarMensaje(QString::fromUtf8(kNoLocalizado),
                               QString::fromUtf8(kTituloNoLocalizado), ui::Icono::Error);
        }
    });
}

} // namespace vorn
