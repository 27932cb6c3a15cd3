/*
 * Builds the standard button column of the editing dialogs: named buttons stacked top to bottom,
 * Cancel wired to reject and Help wired to its topic. MontarColumnaBotones also places the column
 * beside the tabs as the dialog's layout, and makes Move and Turn record a letter and accept.
 */
#include "vorn/editor/dialogos/ColumnaBotones.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace vorn {

QPushButton* BotonDialogo(QWidget& dialogo, std::string_view nombre, const char* texto) {
    // Parented to the dialog, so the dialog deletes the button.
    auto* b = new QPushButton(QString::fromUtf8(texto), &dialogo);
    b->setObjectName(QString::fromLatin1(nombre.data(), static_cast<qsizetype>(nombre.size())));
    return b;
}

ColumnaBotones CrearColumnaBotones(QDialog& dialogo, std::string_view prefijo, int contextoAyuda,
                                   bool conRotar) {
    const auto boton = [&](const char* nombre, const char* texto) {
        // For example, the prefix "bu" with "Aceptar" gives the object name "buAceptar".
        return BotonDialogo(dialogo, std::string(prefijo) + nombre, texto);
    };
    ColumnaBotones c{boton("Aceptar", "&Aceptar"),
                     boton("Cancelar", "&Cancelar"),
                     boton("Ayuda", "A&yuda"),
                     boton("Mover", "&Mover"),
                     conRotar ? boton("Rotar", "&Rotar") : nullptr,
                     boton("Eliminar", "&Eliminar"),
                     new QVBoxLayout};
    plataforma::ui::PonerBotonIntro(dialogo, c.aceptar);
    // The Turn button is nullptr when conRotar is false, and it is skipped here.
    for (auto* b : {c.aceptar, c.cancelar, c.ayuda, c.mover, c.rotar, c.eliminar})
        if (b != nullptr) c.columna->addWidget(b);
    c.columna->addStretch();
    // Accept, Move, Turn and Delete are left unconnected here for the caller to wire.
    QObject::connect(c.cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    QObject::connect(c.ayuda, &QPushButton::clicked, &dialogo, [contextoAyuda] {
        plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), contextoAyuda);
    });
    return c;
}

ColumnaBotones MontarColumnaBotones(QDialog& dialogo, QWidget* pestanas, int contextoAyuda,
                                    char& accion) {
    const ColumnaBotones c = CrearColumnaBotones(dialogo, "bu", contextoAyuda, true);
    // Installed as the dialog's layout; the tabs get stretch 1, so they take any extra width.
    auto* fila = new QHBoxLayout(&dialogo);
    fila->addWidget(pestanas, 1);
    fila->addLayout(c.columna);
    // accion is captured by reference, so it must live as long as the buttons can be clicked. Both
    // buttons exist here because conRotar is true.
    for (auto [b, letra] : {std::pair{c.mover, 'M'}, std::pair{c.rotar, 'R'}})
        QObject::connect(b, &QPushButton::clicked, &dialogo, [&dialogo, &accion, letra = letra] {
            accion = letra;
            dialogo.accept();
        });
    return c;
}

} // namespace vorn
