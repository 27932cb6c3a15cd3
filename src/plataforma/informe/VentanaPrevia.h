#pragma once
// The preview window of a report: the pages one at a time with their zoom, paging buttons, and
// printing through Qt's print dialog on the session's printer (ImpresoraSesion).

#include "plataforma/informe/Informe.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace plataforma::informe {

class VistaInforme;

class VentanaPrevia : public QDialog {
    Q_OBJECT
public:
    VentanaPrevia(const Informe& informe, QWidget* padre = nullptr);

    // Shows the report modally (through the user-interface services).
    static void Mostrar(const Informe& informe, QWidget* padre = nullptr);

    // Opens the print dialog; prints every page on the printer chosen there when it is
    // accepted, the choice then holding for the session. False when cancelled.
    bool Imprimir();

private:
    VistaInforme* Vista;
    QPushButton* BtPrimera;
    QPushButton* BtAnterior;
    QPushButton* BtSiguiente;
    QPushButton* BtUltima;
    QPushButton* BtZoomHoja;
    QPushButton* BtZoom100;
    QPushButton* BtZoomAncho;
    QPushButton* BtImprimir;
    QPushButton* BtCerrar;
    QLabel* LbPagina;

    void IrA(int pagina);

    Informe mInforme;
};

} // namespace plataforma::informe
