#pragma once
// The window shown while a report prints: the page in hand out of the total, a bar, and a
// button that stops the run before the next page. It runs modally through the user-interface
// services and prints as soon as it is shown, closing itself at the end.

#include "plataforma/informe/Informe.h"

#include <QDialog>

#include <exception>

class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace plataforma::informe {

class ProgresoImpresion : public QDialog {
    Q_OBJECT
public:
    ProgresoImpresion(const Informe& informe, QPrinter& impresora, const QString& titulo,
                      QWidget* padre = nullptr);

    // Prints every page, the window following them, and closes: accepted when all were
    // printed, rejected when the user stopped it. Runs once; what it raises is kept for
    // ImprimirConProgreso.
    void Imprimir();
    bool Cancelado() const { return mCancelado; }

    // The button, Escape and closing the window all stop the printing before the next page.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool Avanzar(int pagina, int total);

    QLabel* LbPagina;
    QProgressBar* PbPaginas;
    QPushButton* BtCancelar;

    Informe mInforme;
    QPrinter& mImpresora;
    bool mEmpezado = false;
    bool mImprimiendo = false;
    bool mCancelado = false;
    std::exception_ptr mError;

    friend bool ImprimirConProgreso(const Informe&, QPrinter&, const QString&, QWidget*);
};

// Prints the report on the printer with the window over padre; false when the user stopped it
// (nothing more is printed and the job is aborted). Printing errors are raised.
bool ImprimirConProgreso(const Informe& informe, QPrinter& impresora, const QString& titulo,
                         QWidget* padre = nullptr);

} // namespace plataforma::informe
