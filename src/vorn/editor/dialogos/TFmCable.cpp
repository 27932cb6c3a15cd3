/*
 * Edits one drawn cable of a schematic page: its catalogue reference and its length in metres, or
 * deletes it. Editar records the schematic and the handle, fills the reference list, reads the
 * cable's row by schematic code, current page and handle, and runs the dialog modally. The button
 * handlers reuse mEsquema and mHandle, so Editar must run before any of them. Aceptar and Mover
 * both go through Guardar, which reads the row ID again through IdCable before writing. Eliminar
 * deletes by that same ID.
 */
#include "vorn/editor/dialogos/TFmCable.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Error.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaCable.h"
#include "vorn/modelo/ListarCables.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

TFmCable::TFmCable(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmCable"));
    setWindowTitle(QStringLiteral("Punto de Cable"));
    EdLong = new QLineEdit(this);
    EdLong->setObjectName(QStringLiteral("EdLong"));
    CbCable = new QComboBox(this);
    CbCable->setObjectName(QStringLiteral("CbCable"));
    CbCable->setEditable(true);
    // The typed reference is limited to the width AnchoColumna gives for the Ref column of
    // Elementos.
    CbCable->lineEdit()->setMaxLength(AnchoColumna("Elementos", "Ref"));
    const ColumnaBotones botones = CrearColumnaBotones(*this, "Bt", kAyuda, false);
    BtAceptar = botones.aceptar;
    BtCancelar = botones.cancelar;
    BtAyuda = botones.ayuda;
    BtMover = botones.mover;
    // Mover is taken from the shared button column like the others, but kept hidden.
    BtMover->hide();
    BtEliminar = botones.eliminar;

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Longitud"), this), 0, 0);
    rejilla->addWidget(EdLong, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("m."), this), 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Ref. Cable:"), this), 1, 0);
    rejilla->addWidget(CbCable, 1, 1);
    auto* fila = new QHBoxLayout(this);
    fila->addLayout(rejilla, 1);
    fila->addLayout(botones.columna);

    // The dialog closes only when Guardar stored the row; on a refused entry or a failed save it
    // stays open with what was typed.
    connect(BtAceptar, &QPushButton::clicked, this, [this] {
        if (Guardar()) accept();
    });
    AyudaConF1(*this, kAyuda);
    // Same save as Aceptar, then 'M' is left in mAccion for Editar to return.
    connect(BtMover, &QPushButton::clicked, this, [this] {
        if (!Guardar()) return;
        mAccion = 'M';
        accept();
    });
    connect(BtEliminar, &QPushButton::clicked, this, &TFmCable::Eliminar);
    // Checked as it is typed and again when it is left.
    ui::CajaValidada::Vigilar(
        *EdLong, [this](const QString& texto) { return LongitudValida(texto); },
        ui::CajaValidada::Cuando::TambienAlEscribir);
}

bool TFmCable::LongitudValida(const QString& texto) {
    // The box itself is rewritten to "0", and the parse below reads the box, not texto, so a
    // cleared box means length 0. Traces: "" becomes "0" and is accepted; "-3" parses as -3 and is
    // refused; "abc" makes TextoAReal throw ErrorConversion and is refused.
    if (texto.trimmed().isEmpty()) EdLong->setText(QStringLiteral("0"));
    const auto rechazar = [](const char* motivo) {
        ui::mostrarMensaje(QString::fromUtf8(motivo), QString::fromUtf8(kNoValido),
                           ui::Icono::Aviso);
        return false;
    };
    double valor = 0;
    try {
        valor = compartido::TextoAReal(EdLong->text().toStdString());
    } catch (const plataforma::ErrorConversion&) {
        return rechazar("La longitud del cable deberá constar exclusivamente de dígitos");
    }
    // A negative length would add gain.
    if (valor < 0) return rechazar("La longitud debe ser positiva");
    return true;
}

// With Cancelar disabled, reject below ignores Escape and the close box, so a freshly drawn cable
// leaves only through Aceptar.
char TFmCable::EditarNuevo(std::int32_t handle, TEsquema& esquema) {
    BtCancelar->setEnabled(false);
    BtMover->setEnabled(false);
    BtEliminar->setEnabled(false);
    return Editar(handle, esquema);
}

char TFmCable::Editar(std::int32_t handle, TEsquema& esquema) {
    // Reset so that Aceptar, Cancelar and Eliminar all make Editar return ' '; only Mover changes
    // it.
    mAccion = ' ';
    mEsquema = &esquema;
    mHandle = handle;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const bool exterior = PaginaExterior(bd, codigo, esquema.PaginaActual);
    CbCable->clear();
    // On an exterior page only the exterior cables are offered; otherwise the indoor ones come
    // first, then the exterior ones.
    if (!exterior)
        for (const auto& r : ListarCables(bd, false)) CbCable->addItem(QString::fromStdString(r));
    for (const auto& r : ListarCables(bd, true)) CbCable->addItem(QString::fromStdString(r));
    const auto fila = LeerFilaCable(bd, codigo, esquema.PaginaActual, handle);
    // When the row is missing the dialog is never shown.
    if (!fila) {
        ui::mostrarMensaje(QStringLiteral("---> Ese elemento no está registrado"),
                           QString::fromUtf8(kErrorBd), ui::Icono::Error);
        return '\0';
    }
    CbCable->setEditText(QString::fromStdString(fila->Ref));
    // 'g' with 15 significant digits shows the stored value without trailing zeros, e.g. 12.5 as
    // "12.5" and 30 as "30".
    ui::CajaValidada::De(*EdLong)->Poner(QString::number(fila->Longitud, 'g', 15));
    ui::servicios().ejecutar(*this);
    return mAccion;
}

void TFmCable::reject() {
    // A new cable's dialog cannot be cancelled: Esc and the title bar's close do nothing.
    if (!BtCancelar->isEnabled()) return;
    QDialog::reject();
}

std::optional<std::int32_t> TFmCable::IdCable() {
    // The row is looked up again on each call instead of being kept from Editar.
    const auto fila = LeerFilaCable(mEsquema->Tablas(), CodigoEsquema(mEsquema->Codigo),
                                    mEsquema->PaginaActual, mHandle);
    if (fila) return fila->ID;
    ui::mostrarMensaje(QString::fromUtf8(kErrorBd), QStringLiteral("No puedo borrar ese cable"),
                       ui::Icono::Error);
    return std::nullopt;
}

bool TFmCable::Guardar() {
    if (!ui::ConfirmarEntradas(*this)) return false;
    // Set only after GuardarFilaCable returns, so a missing row or anything thrown inside
    // protegido leaves it false.
    bool guardado = false;
    ui::protegido([&] {
        // Accepted, so a number.
        const double longitud = compartido::TextoAReal(EdLong->text().toStdString());
        const auto id = IdCable();
        if (!id) return;
        GuardarFilaCable(*mEsquema, CodigoEsquema(mEsquema->Codigo), *id,
                         CbCable->currentText().toStdString(), longitud);
        guardado = true;
    });
    return guardado;
}

void TFmCable::Eliminar() {
    bool borrado = false;
    ui::protegido([&] {
        const auto id = IdCable();
        if (!id) return;
        BorrarCable(*mEsquema, mEsquema->Tablas(), CodigoEsquema(mEsquema->Codigo), *id, mHandle);
        borrado = true;
    });
    // Closes with the Rejected result; mAccion stays ' ', so Editar returns ' '.
    if (borrado) QDialog::reject();
}

} // namespace vorn
