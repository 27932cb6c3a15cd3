/*
 * Defines the lcPresupuestos logging category, named presupuestos.
 */
#include "presupuestos/nucleo/Trazas.h"

Q_LOGGING_CATEGORY(lcPresupuestos, "presupuestos")
