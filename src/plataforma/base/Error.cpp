/*
 * Builds an Error whose what() is the message, followed by ": " and the context when there is one.
 * The raising place is kept as "file:line".
 */
#include "plataforma/base/Error.h"

namespace plataforma {

Error::Error(std::string mensajeUsuario, std::string contexto, std::source_location donde)
    : std::runtime_error(mensajeUsuario + (contexto.empty() ? "" : ": " + contexto)),
      mMensaje(std::move(mensajeUsuario)), mContexto(std::move(contexto)),
      mLugar(std::string(donde.file_name()) + ":" + std::to_string(donde.line())) {}

} // namespace plataforma
