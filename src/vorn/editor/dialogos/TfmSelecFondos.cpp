/*
 * Builds the background picker: two path boxes, one for every page and one for page 1, each with a
 * "..." button, plus "Aceptar" and "Cancelar". Each "..." button goes through Elegir, which writes
 * a path into its box only when that file exists. The boxes stay editable, so Fondo and Fondo1
 * return whatever text they hold, typed or chosen. The buttons only accept or reject, leaving the
 * caller to read the two paths.
 */
#include "vorn/editor/dialogos/TfmSelecFondos.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfmSelecFondos::TfmSelecFondos(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fmSelecFondos"));
    setWindowTitle(QStringLiteral("Selección de fondos del esquema"));
    // The dialog opens maximized.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* cabecera =
        new QLabel(QStringLiteral("Seleccione los ficheros que contienen los fondos."), this);
    edFondo = new QLineEdit(this);
    edFondo->setObjectName(QStringLiteral("edFondo"));
    edFondo1 = new QLineEdit(this);
    edFondo1->setObjectName(QStringLiteral("edFondo1"));
    BuFondo = new QPushButton(QStringLiteral("..."), this);
    BuFondo->setObjectName(QStringLiteral("BuFondo"));
    BuFondo1 = new QPushButton(QStringLiteral("..."), this);
    BuFondo1->setObjectName(QStringLiteral("BuFondo1"));
    BuAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BuAceptar->setObjectName(QStringLiteral("BuAceptar"));
    plataforma::ui::PonerBotonIntro(*this, BuAceptar);
    BuCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BuCancelar->setObjectName(QStringLiteral("BuCancelar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Fondo:"), this), 0, 0);
    rejilla->addWidget(edFondo, 0, 1);
    rejilla->addWidget(BuFondo, 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Fondo página 1:"), this), 1, 0);
    rejilla->addWidget(edFondo1, 1, 1);
    rejilla->addWidget(BuFondo1, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BuAceptar);
    botones->addWidget(BuCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(cabecera);
    principal->addLayout(rejilla);
    principal->addStretch();
    principal->addLayout(botones);

    connect(BuFondo, &QPushButton::clicked, this, [this] { Elegir(edFondo); });
    connect(BuFondo1, &QPushButton::clicked, this, [this] { Elegir(edFondo1); });
    connect(BuAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BuCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfmSelecFondos::Fondo() const {
    return edFondo->text();
}

QString TfmSelecFondos::Fondo1() const {
    return edFondo1->text();
}

// A cancelled or empty choice leaves the box as it was.
void TfmSelecFondos::Elegir(QLineEdit* destino) {
    const auto fichero = plataforma::ui::servicios().abrirFichero(
        QString(), QString(), QStringLiteral("Archivos de mapa de Bits (*.BMP *.bmp)"));
    if (!fichero || fichero->isEmpty()) return;
    QString ruta = *fichero;
    // Example: "plano" becomes "plano.BMP", and the existence check below is then made on that
    // name.
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".BMP"); // default extension
    // The file and its folder must exist.
    if (!QFileInfo(ruta).isFile()) {
        plataforma::ui::mostrarMensaje(QStringLiteral("No existe el fichero ") + ruta,
                                       plataforma::ui::tituloAplicacion(),
                                       plataforma::ui::Icono::Aviso);
        return;
    }
    destino->setText(ruta);
}

} // namespace vorn
