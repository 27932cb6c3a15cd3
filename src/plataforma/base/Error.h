#pragma once
// The project's small exception tree. Every error carries a Spanish message for the user
// and, apart from it, technical context (file, SQL, value name) for whoever reads a report.
// Errors are caught once at the event-loop edge and shown through plataforma::ui.

#include <source_location>
#include <stdexcept>
#include <string>

namespace plataforma {

class Error : public std::runtime_error {
public:
    explicit Error(std::string mensajeUsuario, std::string contexto = {},
                   std::source_location donde = std::source_location::current());

    // The Spanish text shown to the user.
    const std::string& mensaje() const noexcept { return mMensaje; }
    // Technical detail: the value, file or statement concerned.
    const std::string& contexto() const noexcept { return mContexto; }
    // Where it was raised in our sources ("file:line"), for logs only: never shown to a user.
    const std::string& lugar() const noexcept { return mLugar; }

private:
    std::string mMensaje;
    std::string mContexto;
    std::string mLugar;
};

// A registry value missing, of the wrong type, or the registry file unreadable or unwritable.
class ErrorRegistro : public Error {
    using Error::Error;
};
// A table, query or constraint failure in the data folder.
class ErrorDatos : public Error {
    using Error::Error;
};
// A file that cannot be read, written, or whose content is damaged or foreign.
class ErrorFichero : public Error {
    using Error::Error;
};
// A text that is not a valid number, or a number that does not fit where it goes.
class ErrorConversion : public Error {
    using Error::Error;
};

// The silent abort: the operation was abandoned after its own message; nothing more is shown.
class Abortado : public std::exception {
public:
    const char* what() const noexcept override { return "operación abandonada"; }
};

} // namespace plataforma
