#include "plataforma/base/Trazas.h"

#include "plataforma/base/Error.h"

#include <exception>

Q_LOGGING_CATEGORY(lcPlataforma, "vorn.plataforma")

namespace plataforma {

namespace {

QString Texto(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

void RegistrarExcepcion(CategoriaTraza categoria, std::string_view accion) noexcept {
    try {
        QString detalle;
        try {
            throw;
        } catch (const Error& e) {
            detalle = Texto(e.mensaje());
            if (!e.contexto().empty()) detalle += QStringLiteral(" [") + Texto(e.contexto()) + ']';
            detalle += QStringLiteral(" (") + Texto(e.lugar()) + ')';
        } catch (const std::exception& e) {
            detalle = QString::fromUtf8(e.what());
        } catch (...) {
            detalle = QStringLiteral("excepción desconocida");
        }
        qCWarning(categoria).noquote() << Texto(accion) + QStringLiteral(": ") + detalle;
    } catch (...) {
        // Logging itself failed (no memory): nothing more can be said.
    }
}

} // namespace plataforma
