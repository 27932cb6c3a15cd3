// Enter in every box of every dialog of the quotes program: it presses the dialog's accept button
// ("&Aceptar", or the settings' "&Cerrar", which stores), or nothing where the dialog has none,
// never a browse ("...") or helper button; and no button but the accept one is ever a default
// button. The dialogs come from the sources: one without a case fails. Enter that presses the
// accept button checks the boxes first, as the button does, and a refusal keeps the window open.
#include "comun/Hijo.h"
#include "comun/IntroEnDialogos.h"
#include "plataforma/informe/Informe.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmConfiguracion.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/formas/TfmSelecPres.h"

#include <QLineEdit>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace presupuestos {
namespace {

using plataforma::datos::Conexion;
using Fabrica = std::function<std::unique_ptr<QDialog>(Conexion&)>;

struct Caso {
    std::string dialogo; // its class
    const char* aceptar; // objectName of the button Enter presses; nullptr: none
    Fabrica crear;
    // Boxes that answer Enter themselves, with what it presses then ("" none).
    std::map<std::string, std::string> propias = {};
};

template <class T>
Fabrica Crear() {
    return [](Conexion& bd) { return std::make_unique<T>(bd); };
}

Fabrica CrearConfiguracion() {
    return [](Conexion& bd) {
        return std::make_unique<TfmConfiguracion>([&bd]() -> Conexion& { return bd; });
    };
}

const std::vector<Caso>& Casos() {
    static const plataforma::informe::Informe informe;
    static const std::vector<Caso> casos = {
        {"TfmCabeceras", "buAceptar", Crear<TfmCabeceras>()},
        {"TfmSelCabeceras", "buAceptar", Crear<TfmSelCabeceras>()},
        // The settings close storing through "&Cerrar", their only way out.
        {"TfmConfiguracion", "buCerrar", CrearConfiguracion()},
        // Enter in the search box searches.
        {"TfmDatos", "buAceptar", Crear<TfmDatos>(), {{"edBusca", ""}}},
        // In the editors and the discounts Enter is the grids' key, which stores a line; their
        // "&Cerrar" asks or stores on its own.
        {"TfmDescuentos", nullptr, Crear<TfmDescuentos>()},
        {"TfmPedidos", nullptr, Crear<TfmPedidos>()},
        {"TfmPresup", nullptr, Crear<TfmPresup>()},
        {"TfmSelClientes", "buAceptar", Crear<TfmSelClientes>()},
        {"TfmSelecPres", "buEditar", Crear<TfmSelecPres>()},
        {"TfmSelecPed", "buEditar", Crear<TfmSelecPed>()},
        // The page and zoom boxes of the preview take their value; closing is its own button's.
        {"TfmVistaPreliminar", nullptr,
         [](Conexion&) { return std::make_unique<TfmVistaPreliminar>(informe); }},
    };
    return casos;
}

// Bases that are never shown themselves: the dialogs derived from them stand for them.
const std::set<std::string> kAbstractas = {"VentanaLista"};

class IntroEnDialogos : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        // Entering a quote's customer box opens the customers; none is chosen.
        ui->manejar(QStringLiteral("fmSelClientes"),
                    [](QDialog&) { return int(QDialog::Rejected); });
    }
};

TEST_F(IntroEnDialogos, IntroEnUnaCajaPulsaElBotonAceptarONada) {
    std::set<std::string> conCaso;
    for (const Caso& caso : Casos()) {
        SCOPED_TRACE(caso.dialogo);
        conCaso.insert(caso.dialogo);
        const std::string aceptar = caso.aceptar ? caso.aceptar : "";
        const std::unique_ptr<QDialog> d = caso.crear(Bd());
        d->show();
        pruebas::Activar(*d);
        // A window may wait for a row or a choice before its accept button is enabled; Enter then
        // presses nothing, which says nothing of which button it would press.
        if (auto* b = pruebas::HijoSiHay<QPushButton>(*d, QString::fromStdString(aceptar)))
            b->setEnabled(true);
        EXPECT_EQ(pruebas::OtrosBotonesPorDefecto(*d, aceptar), std::set<std::string>{});
        if (caso.aceptar) {
            EXPECT_TRUE(
                pruebas::Hijo<QPushButton>(*d, QString::fromStdString(aceptar))->isDefault());
        }
        for (const auto& [caja, pulsados] : pruebas::IntroEnCadaCaja(*d)) {
            const auto propia = caso.propias.find(caja);
            const std::string esperado = propia != caso.propias.end() ? propia->second : aceptar;
            const std::set<std::string> esperados =
                esperado.empty() ? std::set<std::string>{} : std::set<std::string>{esperado};
            EXPECT_EQ(pulsados, esperados) << "Enter in " << caja;
        }
        d->hide();
    }
    std::set<std::string> fuentes = pruebas::DialogosDeLasFuentes(
        std::filesystem::path(VORN_DATA).parent_path() / "src", {"presupuestos"});
    for (const std::string& a : kAbstractas) EXPECT_EQ(fuentes.erase(a), 1u) << a;
    EXPECT_EQ(fuentes, conCaso);
}

// The settings with a bad rate: Enter in the box says why once and keeps the window, with no file
// dialog; a good rate and Enter close it storing the rate.
TEST_F(IntroEnDialogos, IntroEnLaConfiguracionCompruebaLaTasaYCierraGuardando) {
    std::vector<std::string> mensajes;
    int abiertaTrasRechazo = -1;
    // Were the logo's file dialog to open, it would be cancelled and seen.
    for (int i = 0; i < 2; ++i) ui->responderFichero(std::nullopt);
    ui->manejarUnaVez(QStringLiteral("fmConfiguracion"), [&](QDialog& d) {
        pruebas::Activar(d);
        auto* iva = pruebas::Hijo<QLineEdit>(d, QStringLiteral("edIva"));
        iva->setFocus();
        pruebas::Escribir(iva, QStringLiteral("16,5"));
        pruebas::Tecla(iva, Qt::Key_Return);
        pruebas::Procesar();
        abiertaTrasRechazo = d.isVisible() && iva->hasFocus();
        mensajes = Textos();
        pruebas::Escribir(iva, QStringLiteral("21"));
        pruebas::Tecla(iva, Qt::Key_Return);
        pruebas::Procesar();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmConfiguracion f([this]() -> Conexion& { return Bd(); });
    plataforma::ui::servicios().ejecutar(f);
    EXPECT_EQ(mensajes, std::vector<std::string>{"El número introducido no es válido"});
    EXPECT_EQ(abiertaTrasRechazo, 1) << "the refusal closed the window or lost the box";
    EXPECT_TRUE(ui->llamadas(QStringLiteral("abrir")).empty()) << "a file dialog opened";
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(LeerConfigPresupuestos().iva, 21);
}

} // namespace
} // namespace presupuestos
