#include "vorn/editor/dialogos/ColumnaBotones.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace vorn {

ColumnaBotones MontarColumnaBotones(QDialog& dialogo, QWidget* pestanas, int contextoAyuda,
                                    char& accion) {
    const auto boton = [&dialogo](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), &dialogo);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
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
    QObject::connect(c.ayuda, &QPushButton::clicked, &dialogo, [contextoAyuda] {
        plataforma::ui::servicios().abrirAyuda(QStringLiteral("AYUDADIBUJO.HLP"), contextoAyuda);
    });
    for (auto [b, letra] : {std::pair{c.mover, 'M'}, std::pair{c.rotar, 'R'}})
        QObject::connect(b, &QPushButton::clicked, &dialogo, [&dialogo, &accion, letra = letra] {
            accion = letra;
            dialogo.accept();
        });
    return c;
}

} // namespace vorn
