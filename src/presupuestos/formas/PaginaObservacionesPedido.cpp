/*
 * Builds the order's observations page: a bold plain-text box under a row of three buttons, where
 * each button and a matching action on the box call the same QPlainTextEdit slot (cut, copy or
 * paste). The constructor creates the box before the buttons, because every button and action is
 * connected to meObservaciones. Poner and Texto carry the text in and out as std::string.
 */
#include "presupuestos/formas/PaginaObservacionesPedido.h"

#include "plataforma/base/TextoQt.h"
#include "presupuestos/formas/ConvenioHint.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace presupuestos {

PaginaObservacionesPedido::PaginaObservacionesPedido(QWidget* padre) : QWidget(padre) {
    auto* v = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout();
    // CrearCaja must run first: CrearEdiciones connects to meObservaciones, which is null until
    // the box exists.
    CrearCaja();
    CrearEdiciones(*botones);
    botones->addStretch();
    v->addLayout(botones);
    // Stretch 1 gives the box all the page's spare height, while the buttons keep their size.
    v->addWidget(meObservaciones, 1);
}

void PaginaObservacionesPedido::CrearCaja() {
    meObservaciones = new QPlainTextEdit(this);
    meObservaciones->setObjectName("meObservaciones");
    QFont letra(QStringLiteral("Comic Sans MS"));
    letra.setPixelSize(13);
    letra.setBold(true);
    meObservaciones->setFont(letra);
    meObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With false, Tab types a tab into the observations instead of moving the focus.
    meObservaciones->setTabChangesFocus(false);
    // The right-click menu is built from the widget's actions, which are the ones CrearEdiciones
    // adds to the box.
    meObservaciones->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PaginaObservacionesPedido::CrearEdiciones(QHBoxLayout& botones) {
    struct Edicion {
        const char* nombre;
        const char* texto;
        const char* hint;
        // A pointer to a QPlainTextEdit slot taking no arguments, so one entry serves both the
        // button's and the action's connection.
        void (QPlainTextEdit::*accion)();
        QKeySequence::StandardKey atajo;
    };
    const Edicion ediciones[] = {
        {"buCortar", "Cortar", "Cortar Ctrl+X|Envía al portapapeles el texto seleccionado",
         &QPlainTextEdit::cut, QKeySequence::Cut},
        {"buCopiar", "Copiar", "Copiar Ctrl+C|Copia en el portapapeles el texto seleccionado",
         &QPlainTextEdit::copy, QKeySequence::Copy},
        {"buPegar", "Pegar",
         "Pegar Ctrl+V|Copia el texto del portapapeles donde está situado el cursor",
         &QPlainTextEdit::paste, QKeySequence::Paste},
    };
    for (const Edicion& e : ediciones) {
        QPushButton* b = Boton(this, e.nombre, e.texto, e.hint);
        connect(b, &QPushButton::clicked, meObservaciones, e.accion);
        botones.addWidget(b);
        auto* a = new QAction(plataforma::TextoQt(e.texto), meObservaciones);
        a->setShortcut(e.atajo);
        // The shortcut fires only while the box has the focus, so Ctrl+C elsewhere in the window
        // is left alone.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, meObservaciones, e.accion);
        meObservaciones->addAction(a);
    }
}

void PaginaObservacionesPedido::Poner(const std::string& texto) {
    meObservaciones->setPlainText(plataforma::TextoQt(texto));
}

std::string PaginaObservacionesPedido::Texto() const {
    // toStdString gives the text encoded as UTF-8.
    return meObservaciones->toPlainText().toStdString();
}

} // namespace presupuestos
