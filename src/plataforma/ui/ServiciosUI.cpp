#include "plataforma/ui/ServiciosUI.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace plataforma::ui {

namespace {

std::unique_ptr<ServiciosUI>& actuales() {
    static std::unique_ptr<ServiciosUI> s;
    return s;
}

QString& titulo() {
    static QString t;
    return t;
}

QString& dirAyuda() {
    static QString d;
    return d;
}

} // namespace

ServiciosUI& servicios() {
    auto& s = actuales();
    if (!s) {
        // The application object installs the Qt services, a test its script: a program that
        // reaches the user before either has no way to.
        qFatal("No hay servicios de interfaz instalados.");
    }
    return *s;
}

std::unique_ptr<ServiciosUI> instalar(std::unique_ptr<ServiciosUI> nuevos) {
    auto previos = std::move(actuales());
    actuales() = std::move(nuevos);
    return previos;
}

Boton mostrarMensaje(const QString& texto, const QString& tituloCaja, Icono icono,
                     unsigned botones) {
    Mensaje m;
    m.texto = texto;
    m.titulo = tituloCaja;
    m.icono = icono;
    m.botones = botones;
    return servicios().mensaje(m);
}

Boton mostrarAviso(const Aviso& aviso, unsigned botones) {
    Icono icono = Icono::Ninguno;
    switch (aviso.icono) {
    case IconoAviso::Aviso:
        icono = Icono::Aviso;
        break;
    case IconoAviso::Error:
        icono = Icono::Error;
        break;
    case IconoAviso::Informacion:
        icono = Icono::Informacion;
        break;
    case IconoAviso::Pregunta:
        icono = Icono::Pregunta;
        break;
    case IconoAviso::Ninguno:
        break;
    }
    return mostrarMensaje(TextoQt(aviso.texto),
                          aviso.titulo.empty() ? tituloAplicacion() : TextoQt(aviso.titulo), icono,
                          botones);
}

void mostrarAvisos(const std::vector<Aviso>& avisos) {
    for (const Aviso& a : avisos) mostrarAviso(a);
}

QString tituloAplicacion() {
    if (titulo().isEmpty()) {
        // The program file's name without extension, as a freshly started program has it.
        const QString programa = QCoreApplication::applicationFilePath();
        if (!programa.isEmpty()) {
            return QFileInfo(programa).completeBaseName();
        }
        return QCoreApplication::applicationName();
    }
    return titulo();
}

void ponerTituloAplicacion(const QString& t) {
    titulo() = t;
}

QString directorioAyuda() {
    return dirAyuda();
}
void ponerDirectorioAyuda(const QString& dir) {
    dirAyuda() = dir;
}

void mostrarError(const std::exception& e) {
    if (dynamic_cast<const Abortado*>(&e) != nullptr) {
        return;
    }
    Mensaje m;
    m.titulo = tituloAplicacion();
    m.icono = Icono::Error;
    m.botones = BtAceptar;
    // The user reads a Spanish message and, on request, the technical context; where in our
    // sources the error arose goes to the standard error stream only.
    if (const auto* error = dynamic_cast<const Error*>(&e)) {
        m.texto = QString::fromStdString(error->mensaje());
        m.detalle = QString::fromStdString(error->contexto());
        std::fprintf(stderr, "%s [%s] (%s)\n", error->mensaje().c_str(), error->contexto().c_str(),
                     error->lugar().c_str());
    } else {
        // Not one of ours: its text is the library's, in English.
        m.texto = QStringLiteral("Se ha producido un error inesperado. La operación no se ha "
                                 "completado.");
        m.detalle = QString::fromLocal8Bit(e.what());
        std::fprintf(stderr, "%s\n", e.what());
    }
    servicios().mensaje(m);
}

bool protegido(const std::function<void()>& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const ModalInesperado&) {
        throw; // a test's script is wrong: never swallow it
    } catch (const std::exception& e) {
        mostrarError(e);
        return false;
    }
}

} // namespace plataforma::ui
