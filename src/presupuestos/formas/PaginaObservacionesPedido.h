#pragma once
// The page "Observaciones" of the order editor: the order's observations in a text box, with
// "Cortar", "Copiar" and "Pegar" above it and as the box's shortcuts and context menu. The window
// fills the box when an order opens, and reads its text to store and print it.

#include <QWidget>
#include <string>

class QHBoxLayout;
class QPlainTextEdit;

namespace presupuestos {

class PaginaObservacionesPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaObservacionesPedido(QWidget* padre);

    void Poner(const std::string& texto);
    std::string Texto() const;

private:
    // The constructor's steps: the box, then each edit command as a button and an action.
    void CrearCaja();
    void CrearEdiciones(QHBoxLayout& botones);

    QPlainTextEdit* meObservaciones = nullptr;
};

} // namespace presupuestos
