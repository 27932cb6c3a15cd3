/*
 * Builds and runs the text-label dialog: a 20-character edit, a group of four sizes and a group of
 * ten items whose choices fill the edit from the schematic. EditarNuevo only collects the text and
 * size for the caller to place. Editar loads the entity's TEXT and RAD fields, shows Mover and
 * Eliminar, and returns mAccion. Aceptar writes through GuardarEtiqueta only for an existing
 * label. mEsquema, mHandle, mNueva and mAccion are set by EditarNuevo or Editar before the modal
 * run, and the button handlers read them.
 */
#include "vorn/editor/dialogos/TFmEtiqueta.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/FechaCatalogo.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/EdicionElemento.h"
#include "vorn/modelo/Esquema.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The id of "Texto Libre", the last of the ten items in RgItem; it is checked at start and again
// whenever the user types.
constexpr int kTextoLibre = 9;

// Turns a stored header date into the short date shown in the edit; it is used for the creation
// and modification items.
QString DesdeIso(const std::string& iso) {
    return FechaCorta(plataforma::datos::Valor(iso));
}

} // namespace

TFmEtiqueta::TFmEtiqueta(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmEtiqueta"));
    setWindowTitle(QStringLiteral("Etiqueta de texto"));

    EdTexto = new QLineEdit(this);
    EdTexto->setObjectName(QStringLiteral("EdTexto"));
    // setText cuts longer texts to 20 characters; PonerTexto compares against this same limit to
    // warn about the cut.
    EdTexto->setMaxLength(20);

    auto* grupoTamano = new QGroupBox(QStringLiteral("Tamaño"), this);
    grupoTamano->setObjectName(QStringLiteral("RgTamano"));
    auto* colTamano = new QVBoxLayout(grupoTamano);
    RgTamano = new QButtonGroup(this);
    const char* tamanos[] = {"Pequeño", "Normal", "Grande", "Enorme"};
    // Button ids 0 to 3 follow the size order, so Tamano can add 1 to give 1 to 4.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(tamanos[i]), grupoTamano);
        b->setObjectName(QStringLiteral("RgTamano%1").arg(i));
        RgTamano->addButton(b, i);
        colTamano->addWidget(b);
    }
    RgTamano->button(1)->setChecked(true);

    auto* grupoItem = new QGroupBox(QStringLiteral("Elemento"), this);
    grupoItem->setObjectName(QStringLiteral("RgItem"));
    auto* rejillaItem = new QGridLayout(grupoItem);
    RgItem = new QButtonGroup(this);
    const char* items[] = {"Nº de Página actual", "Nº de Páginas total", "Fecha Actual",
                           "Fecha Creación",      "Fecha Modificación",  "Código del Esquema",
                           "Descripción",         "Realizado por",       "Revisado por",
                           "Texto Libre"};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), grupoItem);
        b->setObjectName(QStringLiteral("RgItem%1").arg(i));
        RgItem->addButton(b, i);
        // Row is i % 5 and column is i / 5, so items 0 to 4 fill the first column and 5 to 9 the
        // second; for example, item 7 sits at row 2, column 1.
        rejillaItem->addWidget(b, i % 5, i / 5);
    }
    RgItem->button(kTextoLibre)->setChecked(true);

    const ColumnaBotones botones = CrearColumnaBotones(*this, "Bt", kAyuda, false);
    BtAceptar = botones.aceptar;
    BtCancelar = botones.cancelar;
    BtAyuda = botones.ayuda;
    BtMover = botones.mover;
    BtEliminar = botones.eliminar;
    // Both stay hidden for a new label; Editar shows them again.
    BtMover->hide();
    BtEliminar->hide();

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Texto:"), this));
    izquierda->addWidget(EdTexto);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(grupoTamano);
    grupos->addWidget(grupoItem, 1);
    izquierda->addLayout(grupos);
    auto* principal = new QHBoxLayout(this);
    principal->addLayout(izquierda, 1);
    principal->addLayout(botones.columna);

    AyudaConF1(*this, kAyuda);
    connect(BtAceptar, &QPushButton::clicked, this, &TFmEtiqueta::Aceptar);
    // Closes through reject, so nothing is saved and Editar returns 'M' for the caller to move the
    // label.
    connect(BtMover, &QPushButton::clicked, this, [this] {
        mAccion = 'M';
        reject();
    });
    // Deletes the entity and then closes with mAccion left as set by Editar, so the caller gets no
    // move request.
    connect(BtEliminar, &QPushButton::clicked, this, [this] {
        if (mEsquema != nullptr) BorrarEntidad(*mEsquema, mHandle);
        reject();
    });
    // idClicked comes only from a user click, so the setChecked calls elsewhere do not refill the
    // edit.
    connect(RgItem, &QButtonGroup::idClicked, this, &TFmEtiqueta::ElegirItem);
    // Typing (not the item's own snapshot) makes the text free again.
    connect(EdTexto, &QLineEdit::textEdited, this,
            [this] { RgItem->button(kTextoLibre)->setChecked(true); });
}

QString TFmEtiqueta::Texto() const {
    return EdTexto->text();
}

int TFmEtiqueta::Tamano() const {
    // The group is exclusive and starts with "Normal" checked, so checkedId is never -1 here.
    return RgTamano->checkedId() + 1;
}

int TFmEtiqueta::EditarNuevo(TEsquema& esquema) {
    mEsquema = &esquema;
    mNueva = true;
    // Hidden again so that a dialog earlier used by Editar does not offer Mover or Eliminar for a
    // new label.
    BtMover->hide();
    BtEliminar->hide();
    return plataforma::ui::servicios().ejecutar(*this);
}

char TFmEtiqueta::Editar(std::int32_t handle, TEsquema& esquema) {
    // Reset so that an 'M' from an earlier run does not carry over when the user only accepts or
    // cancels.
    mAccion = ' ';
    mEsquema = &esquema;
    mHandle = handle;
    mNueva = false;
    BtMover->show();
    BtEliminar->show();
    PonerTexto(QString::fromStdString(LeerCampoEntidad(esquema, handle, "TEXT")));
    // A height that does not begin with a digit 1 to 4 opens as "Normal".
    const std::string rad = LeerCampoEntidad(esquema, handle, "RAD");
    // Only the first character counts. RAD "3.5" gives '3' - '1' = 2, "Grande"; an empty RAD or
    // "0.8" gives 1, "Normal".
    const int tamano = !rad.empty() && rad[0] >= '1' && rad[0] <= '4' ? rad[0] - '1' : 1;
    RgTamano->button(tamano)->setChecked(true);
    plataforma::ui::servicios().ejecutar(*this);
    return mAccion;
}

void TFmEtiqueta::Aceptar() {
    // A new label is not written here; the caller reads Texto and Tamano after the Accepted
    // result.
    if (mNueva) {
        accept();
        return;
    }
    const std::string texto = EdTexto->text().toStdString();
    // When protegido reports a failed write, the dialog stays open with the edit unchanged.
    if (!plataforma::ui::protegido([&] { GuardarEtiqueta(*mEsquema, mHandle, texto, Tamano()); }))
        return;
    accept();
}

void TFmEtiqueta::PonerTexto(const QString& texto) {
    EdTexto->setText(texto);
    // The edit already holds the cut text, so the length check uses the given one. A 25-character
    // text keeps its first 20 characters, and the message quotes those.
    if (texto.size() <= EdTexto->maxLength()) return;
    plataforma::ui::mostrarMensaje(
        QStringLiteral("El texto tiene más de %1 caracteres y se ha recortado a \"%2\".")
            .arg(EdTexto->maxLength())
            .arg(EdTexto->text()),
        QStringLiteral("Atención"), plataforma::ui::Icono::Aviso);
}

void TFmEtiqueta::ElegirItem(int item) {
    QString texto;
    // With no schematic, and for "Texto Libre" through default, the text stays empty and the edit
    // is cleared.
    if (mEsquema != nullptr) {
        const TEsquema& e = *mEsquema;
        // The header texts are read only by the items that need them, and again on each choice. A
        // code that does not validate gives empty header texts.
        const auto cabecera = [&] {
            if (const auto codigo = CodigoEsquema::Validar(e.Codigo))
                return LeerTextosEsquema(e.Tablas(), *codigo);
            return TextosEsquema{};
        };
        switch (item) {
        case 0:
            texto = QString::number(e.PaginaActual);
            break;
        case 1:
            texto = QString::number(e.NumPaginas);
            break;
        case 2:
            // Today's date, without leading zeros.
            texto = QDate::currentDate().toString(QStringLiteral("d/M/yyyy"));
            break;
        case 3:
            texto = DesdeIso(cabecera().FechaCreacion);
            break;
        case 4:
            texto = DesdeIso(cabecera().FechaModificacion);
            break;
        case 5:
            texto = QString::fromStdString(e.Codigo);
            break;
        case 6:
            texto = QString::fromStdString(cabecera().Descr);
            break;
        case 7:
            texto = QString::fromStdString(cabecera().Autor);
            break;
        case 8:
            texto = QString::fromStdString(cabecera().Revisor);
            break;
        default:
            break;
        }
    }
    PonerTexto(texto);
    EdTexto->setFocus();
    // Puts the cursor after the last character, without selecting.
    EdTexto->end(false);
}

} // namespace vorn
