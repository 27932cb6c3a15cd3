/*
 * Defines the Qt logging category lcSolver under the name vorn.solver.
 */
#include "vorn/solver/Trazas.h"

Q_LOGGING_CATEGORY(lcSolver, "vorn.solver")
