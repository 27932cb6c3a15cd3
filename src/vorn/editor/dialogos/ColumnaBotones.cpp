#include "vorn/editor/dialogos/ColumnaBotones.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace vorn {

namespace {

void AbrirAyuda(QDialog& dialogo, QPushButton* ayuda, int contextoAyuda) {
    QObject::connect(ayuda, &QPushButton::clicked, &dialogo, [contextoAyuda] {
        plataforma::ui::servicios().abrirAyuda(QStringLiteral("AYUDADIBUJO.HLP"), contextoAyuda);
    });
}

} // namespace

QPushButton* BotonDialogo(QWidget& dialogo, const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), &dialogo);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

BotonesEdicion CrearBotonesEdicion(QDialog& dialogo, int contextoAyuda, bool conRotar) {
    BotonesEdicion c{BotonDialogo(dialogo, "BtAceptar", "&Aceptar"),
                     BotonDialogo(dialogo, "BtCancelar", "&Cancelar"),
                     BotonDialogo(dialogo, "BtAyuda", "A&yuda"),
                     BotonDialogo(dialogo, "BtMover", "&Mover"),
                     conRotar ? BotonDialogo(dialogo, "BtRotar", "&Rotar") : nullptr,
                     BotonDialogo(dialogo, "BtEliminar", "&Eliminar"),
                     new QVBoxLayout};
    c.aceptar->setDefault(true);
    for (auto* b : {c.aceptar, c.cancelar, c.ayuda, c.mover, c.rotar, c.eliminar})
        if (b != nullptr) c.columna->addWidget(b);
    c.columna->addStretch();
    QObject::connect(c.cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    AbrirAyuda(dialogo, c.ayuda, contextoAyuda);
    return c;
}

ColumnaBotones MontarColumnaBotones(QDialog& dialogo, QWidget* pestanas, int contextoAyuda,
                                    char& accion) {
    const auto boton = [&dialogo](const char* nombre, const char* texto) {
        return BotonDialogo(dialogo, nombre, texto);
    };
    const ColumnaBotones c{boton("buAceptar", "&Aceptar"), boton("buCancelar", "&Cancelar"),
                           boton("buAyuda", "A&yuda"),     boton("buMover", "&Mover"),
                           boton("buRotar", "&Rotar"),     boton("buEliminar", "&Eliminar")};
    c.aceptar->setDefault(true);
    auto* derecha = new QVBoxLayout;
    for (auto* b : {c.aceptar, c.cancelar, c.ayuda, c.mover, c.rotar, c.eliminar})
        derecha->addWidget(b);
    derecha->addStretch();
    auto* fila = new QHBoxLayout(&dialogo);
    fila->addWidget(pestanas, 1);
    fila->addLayout(derecha);

    QObject::connect(c.cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    AbrirAyuda(dialogo, c.ayuda, contextoAyuda);
    for (auto [b, letra] : {std::pair{c.mover, 'M'}, std::pair{c.rotar, 'R'}})
        QObject::connect(b, &QPushButton::clicked, &dialogo, [&dialogo, &accion, letra = letra] {
            accion = letra;
            dialogo.accept();
        });
    return c;
}

} // namespace vorn
