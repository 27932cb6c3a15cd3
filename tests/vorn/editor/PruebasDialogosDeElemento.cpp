// The property dialogs of placed elements: the dialog each tool opens for what it has just
// placed, left by Esc and by the title bar's close box; and the fine adjustment, which the
// dialog steps aside for.
#include "vorn/editor/HerramientasElemento.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "comun/Hijo.h"
#include "comun/VentanaVisible.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/editor/dialogos/TfmAmplificador.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;

namespace {

// What each dialog shows as the reference it will store, and the button that stores it.
struct Dialogo {
    // True when Esc or the close box must hide the dialog without storing anything; false when the
    // dialog has to stay up after either and wait for its accept button.
    bool cancelable;
    // Object name of the button clicked to accept the dialog when Esc or the close box has left it
    // open.
    const char* aceptar;
    // The handler calls it before sending Esc or closing, so the value compared later is what the
    // dialog showed when it opened.
    std::function<std::string(QDialog&)> referencia; // empty: nothing to compare
};

// Looks the combo box up by object name. A current index of -1 means nothing is selected, and then
// the expected reference is "?".
std::string Texto(QDialog& d, const char* lista) {
    auto* c = pruebas::Hijo<QComboBox>(d, QString::fromLatin1(lista));
    return c->currentIndex() >= 0 ? c->currentText().toStdString() : "?";
}

// Built once, on the first call, as a function-local static. The keys are dialog object names,
// which the script matches to route each dialog to its handler.
const std::map<QString, Dialogo>& Dialogos() {
    // FmEtiqueta is the only entry marked cancelable, and the only one without a reader, so no
    // reference is compared for a label.
    static const std::map<QString, Dialogo> d = {
        {QStringLiteral("FmElemento"),
         {false, "BtAceptar", [](QDialog& f) { return Texto(f, "cbRef"); }}},
        {QStringLiteral("fmAmplificador"),
         {false, "buAceptar",
          [](QDialog& f) {
              // An amplifier shows a reference only with chMATV checked; unchecked, the expected
              // stored reference is "?", whatever the combo box holds.
              return pruebas::Hijo<QCheckBox>(f, QStringLiteral("chMATV"))->isChecked()
                         ? Texto(f, "cbRef")
                         : std::string("?");
          }}},
        {QStringLiteral("fmAmplificador2"),
         {false, "buAceptar", [](QDialog& f) { return Texto(f, "cbRef"); }}},
        {QStringLiteral("FmCable"),
         {false, "BtAceptar",
          [](QDialog& f) {
              // Unlike Texto, this reads CbCable's text without a "?" fallback, so a combo box
              // with no current item gives an empty string.
              return pruebas::Hijo<QComboBox>(f, QStringLiteral("CbCable"))
                  ->currentText()
                  .toStdString();
          }}},
        {QStringLiteral("FmEtiqueta"), {true, "BtAceptar", {}}},
    };
    return d;
}

// Each test gets a main window over the sample catalogue, with a new schematic "ESQ1" open and its
// connection points loaded.
class DialogosDeElemento : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    // Scripted UI services: dialogs opened by the window are handed to the handlers registered
    // here, and the dialogs and messages shown are recorded.
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;

    // The data prefix is set before the catalogue is loaded and the window is built from the same
    // context.
    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mEntorno.CargarCatalogoDeMuestra();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        InstalarHerramientasElemento(*mVentana);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        // ASSERT ends SetUp early, so no test runs without ESQ1 open.
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        // The window exposes the table only as const; the cast lets CargarPuntosConexion fill it
        // in place.
        CargarPuntosConexion(Bd(),
                             const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion()));
        // Forgets what setup recorded, so the dialogs and messages checked in each test are only
        // its own.
        mGuion->olvidar();
    }
    // The window goes first, while the environment and script it was built over still exist.
    void TearDown() override { mVentana.reset(); }

    // Dereferences the window's current schematic without a check, so a schematic must be open.
    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    // The newest row is the one with the highest ID. trim lets the "Esquema" column match 'ESQ1'
    // even if the stored code carries surrounding spaces.
    std::string UltimaReferencia() {
        return Consulta(Bd(), "SELECT \"Ref\" FROM \"Elementos\" WHERE trim(\"Esquema\") = 'ESQ1' "
                              "ORDER BY \"ID\" DESC LIMIT 1")
            .escalar()
            .comoTexto();
    }
    std::string UltimaDescripcion() {
        return Consulta(Bd(), "SELECT \"Descr\" FROM \"Elementos\" WHERE trim(\"Esquema\") = "
                              "'ESQ1' ORDER BY \"ID\" DESC LIMIT 1")
            .escalar()
            .comoTexto();
    }
    // Counts drawing records that are not deleted, carry text and have rad above zero. The
    // text-tool cases compare this count before and after the tool runs.
    int Textos() {
        int n = 0;
        for (const auto& r : Esquema().Dibujo->Registros())
            if (!r.borrado && !r.texto.empty() && r.rad > 0) ++n;
        return n;
    }
    // The page types the document object tells apart, read from it.
    std::vector<std::string> TiposPagina() {
        std::vector<std::string> tipos;
        // Tries every letter. PonerPagina resets TipoPagina to 0 before rereading, so a letter
        // counts only if LeerTipoYModo gives it a non-zero type. The pages are left set to 'Z',
        // interior.
        for (char letra = 'A'; letra <= 'Z'; ++letra) {
            const std::string tipo(1, letra);
            PonerPagina(tipo, false);
            if (Esquema().TipoPagina != 0) tipos.push_back(tipo);
        }
        return tipos;
    }
    void PonerPagina(const std::string& tipo, bool exterior) {
        // No WHERE clause, so every row of "Paginas" takes the type and the exterior flag.
        Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Tipo\" = ?, \"Exterior\" = ?");
        q.param(1, Valor(tipo)).param(2, Valor(exterior)).ejecutar();
        // Without this reset, a letter LeerTipoYModo does not recognise could keep the previous
        // letter's type and be counted.
        Esquema().TipoPagina = 0;
        Esquema().LeerTipoYModo();
    }
};

// On every page type, a new element's, amplifier's or cable's dialog cannot be cancelled and
// stores what it shows once accepted; a new label's dialog is cancelled and nothing is placed.
TEST_F(DialogosDeElemento, EscYElCierreSoloCierranLoQueElDialogoPermite) {
    // The two ways each dialog is left, both tried for every tool on every page.
    enum class Salida { Escape, Cierre };
    // Every tool that opens a dialog for what it places: the element tools of the palette, the
    // two cable tools and the text tool.
    std::vector<std::string> herramientas;
    // Only tools whose descriptor names a dialog are included.
    for (const auto& h : HerramientasElemento::Herramientas())
        if (h.dialogo != HerramientasElemento::Dialogo::Ninguno) herramientas.push_back(h.item);
    // These tools are not in the element tool list, so they are added by item name.
    for (const char* otra : {"imCable", "imCableR", "imTexto"}) herramientas.push_back(otra);

    // Every recognised page type as an interior page, plus "S" as an exterior one. At least five
    // entries means at least four types were found.
    std::vector<std::pair<std::string, bool>> paginas;
    for (const std::string& t : TiposPagina()) paginas.push_back({t, false});
    paginas.push_back({"S", true});
    ASSERT_GE(paginas.size(), 5u);

    std::set<QString> vistos;
    // Shared with the handlers: which exit to use, the case label used in failure messages, and
    // whether any dialog appeared.
    Salida salida = Salida::Escape;
    std::string caso;
    bool visto = false;
    // Structured bindings can't be captured directly before C++20, so init-captures copy the name
    // and the entry into each handler.
    for (const auto& [nombre, dialogo] : Dialogos())
        mGuion->manejar(nombre, [&, nombre = nombre, dialogo = dialogo](QDialog& d) {
            visto = true;
            vistos.insert(nombre);
            const std::string mostrada = dialogo.referencia ? dialogo.referencia(d) : std::string();
            if (salida == Salida::Escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers the key synchronously, so the visibility checked next already
                // reflects the Esc.
                QCoreApplication::sendEvent(&d, &esc);
            } else {
                d.close();
            }
            // A cancelable dialog must now be hidden, and any other dialog must still be showing.
            EXPECT_EQ(d.isVisible(), !dialogo.cancelable) << caso;
            if (d.isVisible()) {
                // A dialog that survives must close on accept, and the newest element row must
                // hold the reference it showed on opening.
                pruebas::Hijo<QPushButton>(d, QString::fromLatin1(dialogo.aceptar))->click();
                EXPECT_FALSE(d.isVisible()) << caso;
                if (dialogo.referencia) {
                    EXPECT_EQ(UltimaReferencia(), mostrada) << caso;
                }
            }
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    int n = 0; // each case on a spot of its own
    for (const auto& [tipo, exterior] : paginas) {
        PonerPagina(tipo, exterior);
        for (const std::string& herramienta : herramientas) {
            // rfind at position 0 is a prefix test, so it matches both imCable and imCableR.
            const bool cable = herramienta.rfind("imCable", 0) == 0;
            for (Salida s : {Salida::Escape, Salida::Cierre}) {
                salida = s;
                caso = tipo + (exterior ? " exterior " : " ") + herramienta +
                       (salida == Salida::Escape ? " Esc" : " cierre");
                // A fresh point source for each case, so points left over from one case never feed
                // the next.
                auto puntos = std::make_shared<FuenteGuion>();
                mVentana->OCXDbCAD()->PonerFuente(puntos);
                // Cases fill a grid 25 wide, 15 apart in x and 45 apart in y, which leaves room
                // for a cable case's second element at y + 40. For example, n = 26 gives (35, 65).
                const double x = 20 + (n % 25) * 15;
                const double y = 20 + (n / 25) * 45;
                ++n;
                if (cable) {
                    // An amplifier's output and a splitter's input for the cable to join.
                    CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::AM,
                                  "?", "A1", 0, x, y);
                    CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2,
                                  "?", "R1", 0, x, y + 40);
                    // One point just above A1 and one just below R1, for the cable's two ends.
                    puntos->Punto(x, y - 4).Punto(x + 1, y + 43);
                } else {
                    puntos->Punto(x, y);
                }
                // Text count before the tool, compared with the count after the text tool runs.
                const int textos = Textos();
                visto = false;
                // The text tool opens its dialog before taking any point. After the label is
                // cancelled, no text is added and the queued point is still pending. continue
                // skips the cancel entries the other tools get.
                if (herramienta == "imTexto") {
                    mVentana->Ejecutar(QString::fromStdString(herramienta));
                    EXPECT_TRUE(visto) << caso;
                    EXPECT_EQ(Textos(), textos) << caso;
                    EXPECT_EQ(puntos->Pendientes(), 1u) << caso; // no point was asked for
                    mGuion->olvidar();
                    continue;
                }
                // Cancel entries queued after the points end the tool once it has placed; cable
                // tools get a second one. Pendientes counts these too.
                puntos->Anular();
                if (cable) puntos->Anular();
                mVentana->Ejecutar(QString::fromStdString(herramienta));
                // Every point was used, unless the page refused the tool with a message.
                EXPECT_TRUE(puntos->Pendientes() == 0u || !mGuion->mensajes().empty()) << caso;
                mGuion->olvidar();
            }
        }
    }
    // Every kind of dialog was met at least once.
    for (const auto& [nombre, dialogo] : Dialogos())
        EXPECT_TRUE(vistos.count(nombre)) << nombre.toStdString();
}

// The element dialog of every class that has one and an existing label's dialog (with its
// "Mover" and "Eliminar"), on every page type, show their texts whole and no control over
// another.
TEST_F(DialogosDeElemento, LosDialogosDeElementoYEtiquetaSeVenEnterosEnCadaPagina) {
    std::vector<std::pair<std::string, bool>> paginas;
    for (const std::string& t : TiposPagina()) paginas.push_back({t, false});
    paginas.push_back({"S", true});
    // Raw pointer used as the parent of the dialogs built directly below.
    TFmPrincipal* ventana = mVentana.get();
    int n = 0;
    for (const auto& [tipo, exterior] : paginas) {
        PonerPagina(tipo, exterior);
        const std::string pagina = tipo + (exterior ? " exterior" : "");
        for (const auto& h : HerramientasElemento::Herramientas()) {
            // Only classes whose tool opens the element dialog are checked here.
            if (h.dialogo != HerramientasElemento::Dialogo::Elemento) continue;
            ++n;
            // Each element gets its own reference, "X" followed by n. Its x is 20 + (n % 20) * 15;
            // for example, n = 21 gives x = 35.
            const auto e = CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, h.clase, "?",
                                         "X" + std::to_string(n), 0, 20 + (n % 20) * 15, 60);
            // One-shot handler: the window and its children are checked for visibility, then the
            // dialog is cancelled so nothing changes.
            mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [&](QDialog& d) {
                pruebas::visibles::ComprobarVentana(d, pagina + " " + h.item);
                pruebas::Hijo<QPushButton>(d, QStringLiteral("BtCancelar"))->click();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            // Handles are stored as hex text and converted to the integer Editar takes.
            TFmElemento(ventana).Editar(compartido::HexAEntero(e.handle), Esquema());
        }
        // An existing label: a text on layer OBJECTS whose handle is read back through GetHandle
        // right after AddText.
        Esquema().Dibujo->SetLayer("OBJECTS");
        Esquema().Dibujo->AddText("", 100, 200, "CM", 2, 0, 0, "Portal");
        const std::int32_t texto = compartido::HexAEntero(Esquema().Dibujo->GetHandle());
        mGuion->manejarUnaVez(QStringLiteral("FmEtiqueta"), [&](QDialog& d) {
            // The Mover button must be visible when the label already exists.
            EXPECT_TRUE(pruebas::Hijo<QPushButton>(d, QStringLiteral("BtMover"))->isVisibleTo(&d));
            pruebas::visibles::ComprobarVentana(d, pagina + " etiqueta");
            pruebas::Hijo<QPushButton>(d, QStringLiteral("BtCancelar"))->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmEtiqueta(ventana).Editar(texto, Esquema());
    }
    // More than ten element-dialog cases across all pages.
    EXPECT_GT(n, 10);
}

// "Ajuste Fino" puts the dialog out of the way while the pad is up and brings it back
// afterwards with what it held, to be accepted.
TEST_F(DialogosDeElemento, ElAjusteFinoApartaElDialogoMientrasDura) {
    struct Caso {
        TClaseElemento clase;
        const char *dialogo, *aceptar;
        // Opens the class's dialog for the handle and returns its result; ' ' is expected after an
        // accept.
        std::function<char(std::int32_t)> editar;
    };
    TFmPrincipal* ventana = mVentana.get();
    const Caso casos[] = {
        {TClaseElemento::R2, "FmElemento", "BtAceptar",
         [&](std::int32_t h) { return TFmElemento(ventana).Editar(h, Esquema()); }},
        {TClaseElemento::AM, "fmAmplificador", "buAceptar",
         [&](std::int32_t h) { return TfmAmplificador(ventana).Editar(h, Esquema()); }},
        {TClaseElemento::A2, "fmAmplificador2", "buAceptar",
         [&](std::int32_t h) { return TfmAmplificador2(ventana).Editar(h, Esquema()); }},
    };
    for (const Caso& c : casos) {
        const std::string caso = c.dialogo;
        const auto e = CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, c.clase, "?", "X1",
                                     0, 100, 100);
        QDialog* dialogo = nullptr;
        bool ocultoDurante = false;
        // First showing: the description is changed to "X9", then BtAjuste, which must be enabled,
        // is clicked.
        mGuion->manejarUnaVez(QString::fromLatin1(c.dialogo), [&](QDialog& d) {
            dialogo = &d;
            pruebas::Hijo<QLineEdit>(d, QStringLiteral("EdDescr"))->setText(QStringLiteral("X9"));
            auto* ajuste = pruebas::Hijo<QPushButton>(d, QStringLiteral("BtAjuste"));
            EXPECT_TRUE(ajuste->isEnabled()) << caso;
            ajuste->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // While the pad is up, this records whether the first dialog is hidden; SbOK then closes
        // the pad.
        mGuion->manejarUnaVez(QStringLiteral("FmAjusteFino"), [&](QDialog& pad) {
            ocultoDurante = dialogo != nullptr && !dialogo->isVisible();
            pruebas::Hijo<QAbstractButton>(pad, QStringLiteral("SbOK"))->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Second showing: it must be the same dialog object, still holding "X9". The accept button
        // stores it.
        mGuion->manejarUnaVez(QString::fromLatin1(c.dialogo), [&](QDialog& d) {
            EXPECT_EQ(&d, dialogo) << caso;
            EXPECT_EQ(pruebas::Hijo<QLineEdit>(d, QStringLiteral("EdDescr"))->text(),
                      QStringLiteral("X9"))
                << caso;
            pruebas::Hijo<QPushButton>(d, QString::fromLatin1(c.aceptar))->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        EXPECT_EQ(c.editar(compartido::HexAEntero(e.handle)), ' ') << caso;
        EXPECT_TRUE(ocultoDurante) << caso;
        // The script must have seen exactly the dialog, then the pad, then the dialog again, in
        // that order.
        EXPECT_EQ(mGuion->dialogos(),
                  (QStringList{QString::fromLatin1(c.dialogo), QStringLiteral("FmAjusteFino"),
                               QString::fromLatin1(c.dialogo)}))
            << caso;
        EXPECT_EQ(UltimaDescripcion(), "X9") << caso;
        // Clears the recorded dialogs, so the next class's exact three-entry list holds only its
        // own.
        mGuion->olvidar();
    }
}

} // namespace
