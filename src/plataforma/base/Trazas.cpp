/*
 * Defines the platform's logging category, and logs the exception being handled by rethrowing it
 * to learn its kind.
 */
#include "plataforma/base/Trazas.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"

#include <exception>

Q_LOGGING_CATEGORY(lcPlataforma, "vorn.plataforma")

namespace plataforma {

void RegistrarExcepcion(CategoriaTraza categoria, std::string_view accion) noexcept {
    try {
        QString detalle;
        try {
            // Rethrows the exception in flight so the catches below can sort it; with none in
            // flight this calls std::terminate.
            throw;
        } catch (const Error& e) {
            detalle = TextoQt(e.mensaje());
            if (!e.contexto().empty())
                detalle += QStringLiteral(" [") + TextoQt(e.contexto()) + ']';
            detalle += QStringLiteral(" (") + TextoQt(e.lugar()) + ')';
        } catch (const std::exception& e) {
            detalle = QString::fromUtf8(e.what());
        } catch (...) {
            detalle = QStringLiteral("excepción desconocida");
        }
        // noquote keeps the text unquoted in the log.
        qCWarning(categoria).noquote() << TextoQt(accion) + QStringLiteral(": ") + detalle;
    } catch (...) {
        // Logging itself failed (no memory): nothing more can be said.
    }
}

} // namespace plataforma
