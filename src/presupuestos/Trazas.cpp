/*
 * Defines the presupuestos logging category, lcPresupuestos.
 */
#include "presupuestos/Trazas.h"

Q_LOGGING_CATEGORY(lcPresupuestos, "presupuestos")
