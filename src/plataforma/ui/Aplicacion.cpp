#include "plataforma/ui/Aplicacion.h"

#include "plataforma/ui/ConductorDialogosQt.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/ServiciosUIQt.h"
#include "plataforma/ui/VentanaAyuda.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace plataforma::ui {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    // Services a test installed before stay; otherwise Qt's.
    auto previos = instalar(nullptr);
    instalar(previos ? std::move(previos) : std::make_unique<ServiciosUIQt>());
    conducirDialogosConQt();
    // Qt's own dialogs (files, printer, the details of a message box) speak Spanish like the
    // rest of the interface; Qt's Spanish catalogue comes with the system's Qt translations.
    auto* traduccion = new QTranslator(this);
    if (traduccion->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(traduccion);
    } else {
        std::fprintf(stderr, "No se encuentra la traducción de Qt al español (qtbase_es.qm).\n");
    }
}

Aplicacion::~Aplicacion() {
    CerrarAyuda();
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ModalInesperado& e) {
        // A test's script is wrong; an exception cannot cross the event loop, so stop loudly.
        std::fprintf(stderr, "%s\n", e.what());
        std::abort();
    } catch (const std::exception& e) {
        mostrarError(e);
    }
    return false;
}

void MostrarPrincipal(QWidget& ventana, Presentacion como) {
    const QScreen* pantalla = ventana.screen();
    const QRect area = pantalla != nullptr ? pantalla->availableGeometry() : QRect();
    if (como == Presentacion::Maximizada) {
        if (!area.isEmpty()) ventana.setGeometry(area);
        ventana.showMaximized();
    } else {
        if (!area.isEmpty()) ventana.move(area.center() - ventana.rect().center());
        ventana.show();
    }
    ventana.activateWindow();
}

} // namespace plataforma::ui
