/*
 * Defines the catalogue logging category that the header declares.
 */
#include "compartido/catalogo/Trazas.h"

Q_LOGGING_CATEGORY(lcCatalogo, "vorn.catalogo")
