#pragma once
// The table failures a form answers with a message of its own (a refused store): both are
// plataforma::ErrorDatos, so code that does not care catches them with the rest.

#include "plataforma/base/Error.h"

namespace plataforma::datos {

// A store would duplicate a primary key or a unique index ("Violación de clave").
class ErrorClaveDuplicada : public ErrorDatos {
    using ErrorDatos::ErrorDatos;
};
// A store leaves a required field blank ("Se requiere un valor para el campo X").
class ErrorCampoRequerido : public ErrorDatos {
    using ErrorDatos::ErrorDatos;
};

} // namespace plataforma::datos
