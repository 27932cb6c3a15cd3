/*
 * Defines the Qt logging category lcSetup, named "setup".
 */
#include "setup/Trazas.h"

Q_LOGGING_CATEGORY(lcSetup, "setup")
