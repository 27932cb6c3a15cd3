/*
 * Defines the Qt logging category lcCompartido, named "vorn.compartido".
 */
#include "compartido/Trazas.h"

Q_LOGGING_CATEGORY(lcCompartido, "vorn.compartido")
