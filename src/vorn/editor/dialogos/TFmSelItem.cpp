/*
 * Lists the entities found at a point of a schematic and lets the user pick one. Each line is the
 * class name padded to 30 characters plus a detail that depends on the class. A fixed-pitch font
 * keeps the detail under the "Descripción" heading. Elegir returns the 1-based position chosen, or
 * 0.
 */
#include "vorn/editor/dialogos/TFmSelItem.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/ConsultasEntidad.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TFmSelItem::TFmSelItem(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmSelItem"));
    setWindowTitle(QStringLiteral("Lista de elementos"));
    auto* etiqueta = new QLabel(QStringLiteral("Seleccione el elemento deseado:"), this);
    // Uses Courier New when installed, otherwise the system's fixed font; the column alignment
    // depends on a fixed pitch.
    QFont fija(QStringLiteral("Courier New"));
    fija.setStyleHint(QFont::Monospace);
    if (!QFontDatabase::families().contains(fija.family()))
        fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* titulos = new QLabel(
        QStringLiteral("Elemento").leftJustified(30) + QStringLiteral("Descripción"), this);
    titulos->setFont(fija);
    LbItems = new QListWidget(this);
    LbItems->setObjectName(QStringLiteral("LbItems"));
    LbItems->setFont(fija);
    BtAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    plataforma::ui::PonerBotonIntro(*this, BtAceptar);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, [this] {
        // Clears the selection on cancel; Elegir returns 0 for a rejected dialog in any case.
        LbItems->setCurrentRow(-1);
        reject();
    });
    connect(LbItems, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtAceptar);
    botones->addWidget(BtCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(etiqueta);
    todo->addWidget(titulos);
    todo->addWidget(LbItems, 1);
    todo->addLayout(botones);
    resize(520, 260);
}

// The class name is truncated or padded to exactly 30 characters. The detail is chosen by Indice
// of the class: 1 takes the TEXT field; 11, 14 to 16 and 18 to 25 take the DESCR attribute; 26 and
// 27 take NUM. Every other class shows its name alone.
QString TFmSelItem::Linea(TEsquema& esquema, std::int32_t handle) {
    const TClaseElemento clase = ClaseDeCodigo(ClaseEntidad(esquema, handle));
    QString linea = QString::fromStdString(NombreClase(clase)).leftJustified(30, u' ', true);
    const int k = Indice(clase);
    if (k == 1) {
        linea += QString::fromStdString(LeerCampoEntidad(esquema, handle, "TEXT"));
    } else if (k == 11 || (k >= 14 && k <= 16) || (k >= 18 && k <= 25)) {
        linea += QString::fromStdString(LeerAtributo(esquema, handle, "DESCR"));
    } else if (k == 26 || k == 27) {
        linea += QString::fromStdString(LeerAtributo(esquema, handle, "NUM"));
    }
    return linea;
}

// Entities at (x, y) are numbered 1 to n, so list row r stands for entity r+1. The first row is
// preselected. An accepted list with no entities gives currentRow -1, so Elegir returns 0 as it
// does for a cancel.
int TFmSelItem::Elegir(TEsquema& esquema, double x, double y) {
    LbItems->clear();
    const int n = ContarEntidades(esquema, x, y);
    for (int k = 1; k <= n; ++k) LbItems->addItem(Linea(esquema, EntidadEnPunto(esquema, x, y, k)));
    if (LbItems->count() > 0) LbItems->setCurrentRow(0);
    // Closed any other way than by accepting, nothing is chosen.
    if (plataforma::ui::servicios().ejecutar(*this) != QDialog::Accepted) return 0;
    return LbItems->currentRow() + 1;
}

} // namespace vorn
