/*
 * Defines the Qt logging category, named vorn.generador, under which the generator writes its
 * trace messages.
 */
#include "vorn/generador/Trazas.h"

Q_LOGGING_CATEGORY(lcGenerador, "vorn.generador")
