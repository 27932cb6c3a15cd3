#pragma once
// The summary page of the quote editor: the grid of the quote's totals (label, pesetas, euros in
// eleven rows) and the logo as it will print. It shows what it is given: the window hands it the
// cells computed by EdicionPresupuesto and the logo's file whenever either changes.

#include "presupuestos/nucleo/EdicionPresupuesto.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace presupuestos {

class PaginaResumen : public QWidget {
    Q_OBJECT
public:
    explicit PaginaResumen(QWidget* padre);

    void Mostrar(const EdicionPresupuesto::Celdas& celdas);
    // The picture at ruta, shrunk to its frame when larger; an empty frame when it cannot be read.
    void CargarLogotipo(const QString& ruta);

private:
    void CrearResumen();

    QTableWidget* sgResumen = nullptr;
    QLabel* imLogotipo = nullptr;
};

} // namespace presupuestos
