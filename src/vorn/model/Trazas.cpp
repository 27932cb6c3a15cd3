/*
 * Defines the Qt logging category lcModelo under the name "vorn.modelo".
 */
#include "vorn/model/Trazas.h"

Q_LOGGING_CATEGORY(lcModelo, "vorn.modelo")
