#include "instalacion/Pasos.h"

namespace instalacion {

void pasoTablasPresupuestos(const Opciones&)
{
    // Filled in by the layer that owns this step.
}

} // namespace instalacion
