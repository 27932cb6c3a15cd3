/*
 * Bridges the Familias and Acabados tables and the catalogue windows' tree. LlenarArbolFamilias
 * reads every family into a list, lets ConstruirArbolFamilias decide each node's parent, and
 * creates one tree item per node. FiltrarFamilia narrows Acabados to one family code.
 */
#include "presupuestos/formas/VistaFamilias.h"

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/ArbolFamilias.h"

#include <QTreeWidget>

namespace presupuestos {

using plataforma::datos::Valor;

void LlenarArbolFamilias(QTreeWidget* arbol, plataforma::datos::Tabla& familias) {
    std::vector<FamiliaLeida> leidas;
    for (familias.primero(); !familias.eof(); familias.siguiente())
        leidas.push_back({static_cast<std::int32_t>(familias.campo("Ref").comoEntero()),
                          familias.campo("Denominacion").comoTexto()});
    // The loop leaves the table at its end, so it is put back on its first row.
    familias.primero();
    std::vector<QTreeWidgetItem*> items;
    for (const NodoFamilia& n : ConstruirArbolFamilias(leidas)) {
        const QStringList texto{QString::fromStdString(n.texto)};
        // items keeps the same indices as the nodes, and each parent comes before its children, so
        // items[n.padre] already exists. Top-level nodes hang from the tree itself.
        items.push_back(n.padre < 0
                            ? new QTreeWidgetItem(arbol, texto)
                            : new QTreeWidgetItem(items[static_cast<std::size_t>(n.padre)], texto));
    }
}

void FiltrarFamilia(plataforma::datos::Tabla& acabados, std::int32_t codigo) {
    // The index is set before the filter, and the cursor goes to the first matching row.
    acabados.ponerIndice("family");
    acabados.ponerFiltroIgual({"Familia"}, {Valor(codigo)});
    acabados.primero();
}

} // namespace presupuestos
