#pragma once
// The logging category of the schematic model ("vorn.modelo"):
// what the layer handles without reaching the user is logged under it with
// plataforma::RegistrarExcepcion.

#include "plataforma/base/Trazas.h"

Q_DECLARE_LOGGING_CATEGORY(lcModelo)
