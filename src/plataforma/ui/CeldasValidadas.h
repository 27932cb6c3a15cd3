#pragma once
// A grid whose cells have rules, under the contract of every validated input (EntradaValidada.h).
//
// Why not Qt's own path: Qt stores a cell editor's value from inside its own handling (the
// delegate's key and focus events, the view's change of current cell) and destroys the editor
// right after. A rule that opens a message box there loses the editor under the box, and the keys
// typed next go to whatever control Qt gives the focus to. So a grid built as
// ConCeldasValidadas<View>
// - takes Qt's requests to store and close an editor (commitData, closeEditor), and a click or an
//   arrow key that would move to another cell, as a leave: it queues one check and keeps the
//   editor open; Escape still closes the editor without storing;
// - a leave towards another window (a message box, another application, a popup) is not a leave;
// - runs the check outside Qt's handling, with the editor open: the rule stores the editor's value
//   in its cell. Accepted: the editor closes as the leave asked (Tab moves to the next cell, a
//   click or an arrow to the cell it named). Refused: the editor stays open with the typed text
//   and takes the focus back.
//
// Contract for the rule (Regla): it is given the open editor and its cell, never inside Qt's
// handling, so a message box is safe in it. It stores the value (Guardar) and returns true, or
// says why (ui::mostrarMensaje) and returns false without moving the focus. An exception it throws
// is shown in the standard error box and counts as a refusal. Without a rule the value is stored as
// Qt stores it.
//
// Contract for the window: as for boxes, ConfirmarEntradas first on every path that stores,
// closes storing, prints or moves to another record; Descartar on a path that cancels.

#include "plataforma/ui/EntradaValidada.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

namespace plataforma::ui {

class CeldasValidadas : public EntradaValidada {
    Q_OBJECT
public:
    using Regla = std::function<bool(QWidget& editor, const QModelIndex& celda)>;
    using Pista = QAbstractItemDelegate::EndEditHint;

    // What the watcher needs of its grid: Qt's own store and close, which the grid overrides.
    class Rejilla {
    public:
        virtual QAbstractItemView& VistaCeldas() = 0;
        virtual bool Editando() const = 0;
        virtual void GuardarComoQt(QWidget& editor) = 0;
        virtual void CerrarComoQt(QWidget& editor, Pista pista) = 0;

    protected:
        ~Rejilla() = default;
    };

    explicit CeldasValidadas(Rejilla& rejilla);
    // The watcher of a grid; nullptr when its cells are not watched.
    static CeldasValidadas* De(const QAbstractItemView& vista);

    void PonerRegla(Regla regla) { mRegla = std::move(regla); }
    // Stores the editor's value as Qt does (through the delegate and the model): for a rule.
    void Guardar(QWidget& editor);
    // Checks the open editor now; true when none is open or its value was stored (the editor is
    // then closed), false after a refusal with the focus back in the editor.
    bool Confirmar() override;
    // Closes the open editor without storing its value.
    void Descartar();
    // The editor open in the grid's current cell; nullptr when none.
    QWidget* Editor() const;

    // For the grid's overrides. True when Qt may store or close as it would: the request is not
    // about the open editor (this watcher closes it through Qt's own close), or is Escape's.
    bool DejarGuardar(QWidget* editor);
    bool DejarCerrar(QWidget* editor, Pista pista);
    // A click or a key that would make `destino` current while an editor is open: true when it is
    // taken as a leave (the grid then ignores the event).
    bool Salir(const QModelIndex& destino);

private:
    bool EsElEditor(const QWidget* editor) const;
    bool SaleDeLaVentana() const;
    void Programar();
    void Comprobar();
    void Olvidar();
    bool Resolver(QWidget& editor, Pista pista, const QPersistentModelIndex& destino);
    bool Aplicar(QWidget& editor);

    Rejilla& mRejilla;
    Regla mRegla;
    bool mProgramada = false;  // a queued check is waiting
    bool mComprobando = false; // the rule runs (its message box may take the focus)
    Pista mPista = QAbstractItemDelegate::NoHint;
    QPersistentModelIndex mDestino; // the cell a click or an arrow asked for
};

// A Qt item view whose cells are watched (see above): ConCeldasValidadas<QTableView>.
template <class Base>
class ConCeldasValidadas : public Base, private CeldasValidadas::Rejilla {
public:
    template <class... Argumentos>
    explicit ConCeldasValidadas(Argumentos&&... argumentos)
        : Base(std::forward<Argumentos>(argumentos)...), mCeldas(new CeldasValidadas(*this)) {}

    CeldasValidadas& Celdas() const { return *mCeldas; }

protected:
    void commitData(QWidget* editor) override {
        if (mCeldas->DejarGuardar(editor)) Base::commitData(editor);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override {
        if (mCeldas->DejarCerrar(editor, pista)) Base::closeEditor(editor, pista);
    }
    void mousePressEvent(QMouseEvent* evento) override {
        if (!mCeldas->Salir(this->indexAt(evento->position().toPoint())))
            Base::mousePressEvent(evento);
    }
    void mouseDoubleClickEvent(QMouseEvent* evento) override {
        if (!mCeldas->Salir(this->indexAt(evento->position().toPoint())))
            Base::mouseDoubleClickEvent(evento);
    }
    // An arrow key the open editor does not use reaches the grid, which would move the cell.
    void keyPressEvent(QKeyEvent* evento) override {
        if (mCeldas->Editor() != nullptr) {
            if (const auto accion = Movimiento(evento->key())) {
                if (mCeldas->Salir(this->moveCursor(*accion, evento->modifiers()))) return;
            }
        }
        Base::keyPressEvent(evento);
    }

private:
    static std::optional<QAbstractItemView::CursorAction> Movimiento(int tecla) {
        switch (tecla) {
        case Qt::Key_Up:
            return QAbstractItemView::MoveUp;
        case Qt::Key_Down:
            return QAbstractItemView::MoveDown;
        case Qt::Key_PageUp:
            return QAbstractItemView::MovePageUp;
        case Qt::Key_PageDown:
            return QAbstractItemView::MovePageDown;
        default:
            return std::nullopt;
        }
    }
    QAbstractItemView& VistaCeldas() override { return *this; }
    bool Editando() const override { return this->state() == QAbstractItemView::EditingState; }
    void GuardarComoQt(QWidget& editor) override { Base::commitData(&editor); }
    void CerrarComoQt(QWidget& editor, QAbstractItemDelegate::EndEditHint pista) override {
        Base::closeEditor(&editor, pista);
    }

    CeldasValidadas* mCeldas; // a child of the view
};

} // namespace plataforma::ui
