#pragma once
// The logging category of the quotes program ("presupuestos"):
// what the layer handles without reaching the user is logged under it with
// plataforma::RegistrarExcepcion.

#include "plataforma/base/Trazas.h"

Q_DECLARE_LOGGING_CATEGORY(lcPresupuestos)
