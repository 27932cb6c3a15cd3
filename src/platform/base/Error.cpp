/*
 * Builds the base exception: what() gives the user message followed by the context, and the stored
 * context also gets the file and line from donde.
 */
#include "platform/base/Error.h"

namespace plataforma {

namespace {
std::string conLugar(const std::string& contexto, const std::source_location& donde) {
    std::string lugar = std::string(donde.file_name()) + ":" + std::to_string(donde.line());
    // An empty context gives only "Dibujo.cpp:42"; a context "x" gives "x (Dibujo.cpp:42)".
    return contexto.empty() ? lugar : contexto + " (" + lugar + ")";
}
} // namespace

Error::Error(std::string mensajeUsuario, std::string contexto, std::source_location donde)
    : std::runtime_error(mensajeUsuario + (contexto.empty() ? "" : ": " + contexto)),
      mMensaje(std::move(mensajeUsuario)), mContexto(conLugar(contexto, donde)) {}

} // namespace plataforma
