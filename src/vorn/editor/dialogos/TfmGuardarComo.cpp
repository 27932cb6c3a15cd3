/*
 * Builds the save-as dialog: a code box capped at the schematic code length, plus "Aceptar" and
 * "Cancelar". "Cancelar" ends the run with kCancelar. "Aceptar" goes through AceptarClick, which
 * ends the run with kAceptar only when the trimmed text is non-empty and passes
 * CodigoEsquema::Validar; otherwise the dialog stays open with focus back in the box. Callers read
 * Nombre after the run.
 */
#include "vorn/editor/dialogos/TfmGuardarComo.h"

#include "vorn/modelo/CodigoEsquema.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

TfmGuardarComo::TfmGuardarComo(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fmGuardarComo"));
    setWindowTitle(QStringLiteral("Guardar como..."));
    edNombre = new QLineEdit(this);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    // The width of a schematic code; capitals only.
    edNombre->setMaxLength(static_cast<int>(CodigoEsquema::kLongitudMaxima));
    // textEdited fires only on user edits, not on setText, so the upper-casing does not re-trigger
    // itself. The cursor is restored because setText moves it to the end. Example: typing "b" at
    // position 1 of "AC" gives "AbC" with the cursor at 2, which becomes "ABC" with the cursor
    // still at 2.
    connect(edNombre, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edNombre->cursorPosition();
        edNombre->setText(t.toUpper());
        edNombre->setCursorPosition(pos);
    });
    BuAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BuAceptar->setObjectName(QStringLiteral("BuAceptar"));
    BuCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BuCancelar->setObjectName(QStringLiteral("BuCancelar"));
    plataforma::ui::PonerBotonIntro(*this, BuAceptar);
    connect(BuAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(BuCancelar, &QPushButton::clicked, this, [this] { done(kCancelar); });

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(
        QStringLiteral("Introduzca el nombre con el que desea guardar el esquema."), this));
    todo->addWidget(
        new QLabel(QStringLiteral("Se guardará una copia del mismo con este nombre."), this));
    todo->addWidget(edNombre);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BuAceptar);
    botones->addWidget(BuCancelar);
    todo->addLayout(botones);
}

std::string TfmGuardarComo::Nombre() const {
    return plataforma::Recortado(edNombre->text().toStdString());
}

// An empty or malformed code never reaches the copy: it would name files and rows.
void TfmGuardarComo::AceptarClick() {
    if (Nombre().empty()) {
        ui::mostrarMensaje(QStringLiteral("Deberá introducir un nombre de esquema"),
                           QStringLiteral("¡¡¡ Atención !!!"), ui::Icono::Informacion);
        edNombre->setFocus();
        return;
    }
    // When the validator rejects the code, a CodigoEsquema is built from the same text only to get
    // the message of its ErrorConversion. That message is then shown as the error.
    if (!CodigoEsquema::Validar(Nombre())) {
        try {
            CodigoEsquema comprobado(Nombre());
        } catch (const plataforma::ErrorConversion& e) {
            ui::mostrarMensaje(QString::fromStdString(e.mensaje()), QStringLiteral("Error"),
                               ui::Icono::Error);
        }
        // The whole text is selected so that the next keystroke replaces the rejected code.
        edNombre->setFocus();
        edNombre->selectAll();
        return;
    }
    done(kAceptar);
}

} // namespace vorn
