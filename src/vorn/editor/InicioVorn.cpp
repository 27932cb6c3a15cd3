#include "vorn/editor/InicioVorn.h"

#include "plataforma/instancia/InstanciaUnica.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/modelo/Configuracion.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

namespace vorn {

int InicioVorn(const OpcionesInicio& opciones) {
    ContextoConfiguracion ctx;
    // The lock is held for the life of the process; the key names this installation (its
    // registry), so two installations never see each other.
    plataforma::instancia::InstanciaUnica guardia(plataforma::instancia::InstanciaUnica::claveDe(
        QStringLiteral("vorn"), QString::fromStdString(ctx.FicheroRegistro.string())));
    guardia.adquirir();

    // Thousands separator "," and decimal separator "." for the whole process.
    QLocale::setDefault(QLocale::c());
    QApplication::setQuitOnLastWindowClosed(false);

    TFmLogo logo(ctx, guardia);
    TfmNivelesCalculados nivelesCalculados;
    if (opciones.espera) {
        logo.PonerEspera(opciones.espera);
    }
    if (opciones.alCrearPrincipal) {
        logo.AlCrearPrincipal(opciones.alCrearPrincipal);
    }
    if (const QScreen* pantalla = logo.screen()) {
        logo.setGeometry(pantalla->geometry()); // where no window manager maximises
    }
    logo.showMaximized();
    // An error nobody caught on the way (an unreadable registry file) is shown, then the
    // program ends.
    plataforma::ui::protegido([&] { logo.Arrancar(); });
    if (opciones.alTerminar) {
        opciones.alTerminar(logo);
    }
    return 0;
}

} // namespace vorn
