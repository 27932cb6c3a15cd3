/*
 * Defines the lcModelo category that Trazas.h declares, under "vorn.modelo".
 */
#include "vorn/modelo/Trazas.h"

Q_LOGGING_CATEGORY(lcModelo, "vorn.modelo")
