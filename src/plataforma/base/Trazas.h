#pragma once
// Logging of what is handled without reaching the user. Each layer declares one Qt logging
// category in its own Trazas.h (this one is the platform's: "vorn.plataforma"); an error that a
// layer swallows on purpose (a clean-up that may fail, a fallback) is logged under it with what
// was being done, so that a report shows what was dropped.

#include <QLoggingCategory>
#include <string_view>

Q_DECLARE_LOGGING_CATEGORY(lcPlataforma)

namespace plataforma {

// A layer's category, as Q_DECLARE_LOGGING_CATEGORY declares it.
using CategoriaTraza = const QLoggingCategory& (*)();

// Logs, as a warning under categoria, the exception being handled, preceded by accion (what was
// being done when it was raised). Call it only inside a catch block. For a plataforma::Error it
// writes the user's message, the technical context and the source place; for another exception
// its what(); never throws.
void RegistrarExcepcion(CategoriaTraza categoria, std::string_view accion) noexcept;

} // namespace plataforma
