// Enter in every box of every dialog of the editor, and of the dialogs both programs share
// (about box, print preview and progress): it presses the dialog's accept button, or nothing where
// the dialog has none, never a browse ("...") or helper button; and no button but the accept one
// is ever a default button. The dialogs come from the sources: one without a case fails.
#include "VentanasPrograma.h"

#include "compartido/ui/TFmAcercade.h"
#include "comun/Hijo.h"
#include "comun/IntroEnDialogos.h"
#include "plataforma/informe/Informe.h"
#include "plataforma/informe/ProgresoImpresion.h"
#include "plataforma/informe/VentanaPrevia.h"
#include "vorn/editor/CicloEsquema.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace pruebas {
namespace {

class IntroEnDialogos : public CatalogoPrueba {};

// Shows a dialog and runs `comprobar` on it while it is shown.
using Abrir = std::function<void(std::function<void(QDialog&)> comprobar)>;

struct Caso {
    std::string dialogo; // its class, or "file: variable" for one a function builds
    const char* aceptar; // objectName of the button Enter presses; nullptr: none
    Abrir abrir = {};    // none: the editor's window of that class, as it first opens
};

// An opener for a dialog made whole by `crear`.
Abrir Crear(std::function<std::unique_ptr<QWidget>()> crear) {
    return [crear](std::function<void(QDialog&)> comprobar) {
        const std::unique_ptr<QWidget> v = crear();
        auto* d = qobject_cast<QDialog*>(v.get());
        ASSERT_NE(d, nullptr) << "not a dialog";
        d->show();
        Activar(*d);
        comprobar(*d);
        d->hide();
    };
}

// The dialogs are the sources' folders of the editor and of what both programs share.
const std::vector<std::string> kCarpetas = {"vorn", "compartido", "plataforma", "setup"};
// Bases that are never shown themselves: the dialogs derived from them stand for them.
const std::set<std::string> kAbstractas = {"DialogoAmplificador"};

TEST_F(IntroEnDialogos, IntroEnUnaCajaPulsaElBotonAceptarONada) {
    const VentanasPrograma ventanas(entorno, *bd);
    const plataforma::informe::Informe informe;
    QTemporaryDir dir;
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("progreso.pdf")));
    const Caso casos[] = {
        {"TFmAjusteFino", nullptr},
        {"TFmAsistente", "BtSiguiente"},
        {"TFmCable", "BtAceptar"},
        {"TFmConexOK", "BtOK"},
        {"TFmConfig", "BtAceptar"},
        {"TFmEdEsquema", "BuAceptar"},
        {"TFmElemento", "BtAceptar"},
        {"TFmEtiqueta", "BtAceptar"},
        {"TFmListaElementos", "BtAceptar"},
        {"TFmNiveles", "BtAceptar"},
        {"TFmPagina", "BtAceptar"},
        {"TFmSelEsquema", "BuAceptar"},
        {"TFmSelItem", "BtAceptar"},
        // Enter in the angle commits it and never closes the dialog.
        {"TFmSelRotacion", nullptr},
        {"TfmAmplificador", "buAceptar"},
        {"TfmAmplificador2", "buAceptar"},
        {"TfmCPasoNorFin", "btNormales"},
        {"TfmGuardarComo", "BuAceptar"},
        {"TfmNivelMinimo", "buAceptar"},
        {"TfmResElemento", "buCerrar"},
        {"TfmSelecFondos", "BuAceptar"},
        {"CicloEsquema.cpp: ventana", "BuAceptar",
         [this](std::function<void(QDialog&)> comprobar) {
             guion->manejarUnaVez(QStringLiteral("CambiosConversion"), [comprobar](QDialog& d) {
                 Activar(d);
                 comprobar(d);
                 return int(QDialog::Accepted);
             });
             vorn::MostrarCambiosConversion(nullptr, QStringLiteral("Hecho"),
                                            QStringLiteral("A -> B"));
         }},
        {"TFmAcercade", "BtAceptar",
         Crear([] { return std::make_unique<compartido::TFmAcercade>(); })},
        // The page box of the preview goes to its page; closing is its own button's.
        {"VentanaPrevia", nullptr,
         Crear([&] { return std::make_unique<plataforma::informe::VentanaPrevia>(informe); })},
        {"ProgresoImpresion", nullptr, Crear([&] {
             return std::make_unique<plataforma::informe::ProgresoImpresion>(
                 informe, impresora, QStringLiteral("Imprimiendo"));
         })},
    };

    std::set<std::string> conCaso;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dialogo);
        conCaso.insert(caso.dialogo);
        const std::string aceptar = caso.aceptar ? caso.aceptar : "";
        const Abrir abrir =
            caso.abrir ? caso.abrir : Crear([&] { return ventanas.Crear(caso.dialogo); });
        abrir([&](QDialog& d) {
            // A dialog may wait for a row or a choice before its accept button is enabled; Enter
            // then presses nothing, which says nothing of which button it would press.
            if (auto* b = pruebas::HijoSiHay<QPushButton>(d, QString::fromStdString(aceptar)))
                b->setEnabled(true);
            EXPECT_EQ(OtrosBotonesPorDefecto(d, aceptar), std::set<std::string>{});
            if (caso.aceptar) {
                EXPECT_TRUE(
                    pruebas::Hijo<QPushButton>(d, QString::fromStdString(aceptar))->isDefault());
            }
            const std::set<std::string> esperados =
                aceptar.empty() ? std::set<std::string>{} : std::set<std::string>{aceptar};
            for (const auto& [caja, pulsados] : IntroEnCadaCaja(d))
                EXPECT_EQ(pulsados, esperados) << "Enter in " << caja;
        });
    }
    std::set<std::string> fuentes =
        DialogosDeLasFuentes(std::filesystem::path(VORN_DATA).parent_path() / "src", kCarpetas);
    for (const std::string& a : kAbstractas) EXPECT_EQ(fuentes.erase(a), 1u) << a;
    EXPECT_EQ(fuentes, conCaso);
}

} // namespace
} // namespace pruebas
