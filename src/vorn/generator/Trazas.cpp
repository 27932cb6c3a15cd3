/*
 * Defines the Qt logging category vorn.generador, which the generator's trace output is filed
 * under.
 */
#include "vorn/generator/Trazas.h"

Q_LOGGING_CATEGORY(lcGenerador, "vorn.generador")
