// The amplifier dialogs as they show: the sliders, the pages and modules they follow, the
// SCATV grid, the help and leaving without accepting.
#include "vorn/editor/dialogos/TfmAmplificador.h"

#include "TfmAmplificadorPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "comun/Hijo.h"
#include "comun/VentanaVisible.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaAmplificador.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

using namespace vorn;
using compartido::catalogo::Amplificador;
using plataforma::datos::Consulta;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_amplificador::Elegir;
using pruebas_amplificador::TfmAmplificadorPrueba;

namespace {

// A slider's handle at the top is its maximum setting, at the bottom (by the "0" label) none.
TEST_F(TfmAmplificadorPrueba, ElDeslizadorArribaEsElAjusteMaximo) {
    struct Caso {
        TClaseElemento clase;
        const char *ref, *ref2;
        std::vector<const char*> deslizadores;
    };
    const Caso casos[] = {
        {TClaseElemento::AM,
         "2102",
         "2121",
         {"Aten", "Ecual", "Preac", "AtenRet", "AtenFI", "EcualFI"}},
        {TClaseElemento::A2, "2131", "2131", {"Aten"}},
    };
    for (const Caso& c : casos) {
        const std::int32_t h = Crear(c.clase);
        PonerFila(h, c.ref, c.ref2);
        Editar(h, c.clase, [&](QDialog& d) {
            for (const char* n : c.deslizadores) {
                const std::string nombre(n);
                auto* s = Hijo<QSlider>(d, ("tb" + nombre).c_str());
                auto* ajuste = Hijo<QLabel>(d, ("lb" + nombre).c_str());
                auto* maximo = Hijo<QLabel>(d, ("lbMax" + nombre).c_str());
                // Qt draws a vertical slider's maximum at the top unless its appearance is
                // inverted.
                s->setValue(s->invertedAppearance() ? s->minimum() : s->maximum());
                EXPECT_NE(maximo->text().toStdString(), "0") << n;
                EXPECT_EQ(ajuste->text().toStdString(), maximo->text().toStdString()) << n;
                s->setValue(s->invertedAppearance() ? s->maximum() : s->minimum());
                EXPECT_EQ(ajuste->text().toStdString(), "0") << n;
            }
            auto* aten = Hijo<QSlider>(d, "tbAten");
            aten->setValue(aten->invertedAppearance() ? aten->minimum() : aten->maximum());
            Hijo<QPushButton>(d, "buAceptar")->click();
        });
        const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
        ASSERT_TRUE(fila);
        EXPECT_EQ(fila->Aten, 20 - 8 * (c.clase == TClaseElemento::A2)); // the modules' Aten
    }
}

// A slider whose module allows no setting (maximum 0) is drawn with its handle at 0, at the
// bottom, not at the top where the maximum stands.
TEST_F(TfmAmplificadorPrueba, UnDeslizadorDeMaximoCeroSeDibujaEnElCero) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    PonerFila(h, "2101", "?"); // no return channel: the return attenuator's maximum is 0
    Editar(h, TClaseElemento::AM, [&](QDialog& d) {
        for (const char* n : {"tbAtenRet"}) {
            auto* s = Hijo<QSlider>(d, n);
            ASSERT_EQ(s->maximum(), 0) << n;
            // Its tab and notebook page in view.
            for (QWidget* w = s; w->parentWidget() != nullptr; w = w->parentWidget())
                if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget()))
                    pila->setCurrentWidget(w);
            d.show();
            QCoreApplication::processEvents();
            s->clearFocus();
            // The same slider with a setting to make, at 0 and at its maximum.
            const auto igual = [s](int valor) {
                QSlider otro(s->orientation(), s->parentWidget());
                otro.setTickPosition(s->tickPosition());
                otro.setRange(0, 1);
                otro.setValue(valor);
                otro.setEnabled(s->isEnabled());
                otro.setGeometry(s->geometry());
                otro.show();
                return otro.grab().toImage();
            };
            const QImage dibujado = s->grab().toImage();
            ASSERT_FALSE(dibujado.isNull()) << n;
            EXPECT_NE(igual(0), igual(1)) << n;
            EXPECT_EQ(dibujado, igual(0)) << n;
        }
        Hijo<QPushButton>(d, "buCancelar")->click();
    });
}

// Each dialog as it opens on every kind of page, with and without its modules, shows its texts
// whole and no control over another, on both tabs and every notebook page.
TEST_F(TfmAmplificadorPrueba, CadaDialogoSeVeEnteroEnCadaPagina) {
    const std::pair<const char*, bool> paginas[] = {
        {"M", false}, {"F", false}, {"I", false}, {"S", false}, {"S", true}};
    const std::pair<TClaseElemento, const char*> clases[] = {
        {TClaseElemento::AM, "2104"}, {TClaseElemento::A3, "2141"}, {TClaseElemento::A2, "2131"}};
    for (const auto& [tipo, exterior] : paginas)
        for (const auto& [clase, ref] : clases)
            for (const bool modulo : {false, true}) {
                PonerPagina(tipo, exterior);
                const std::int32_t h = Crear(clase);
                if (modulo) PonerFila(h, ref, ref);
                Editar(h, clase, [&](QDialog& d) {
                    pruebas::visibles::ComprobarVentana(
                        d, std::string(tipo) + (exterior ? " exterior " : " ") +
                               d.objectName().toStdString() +
                               (modulo ? " " + std::string(ref) : ""));
                    Hijo<QPushButton>(d, "buCancelar")->click();
                });
            }
}

// Which controls can be used follows the modules chosen and the page, on opening and after a
// choice.
TEST_F(TfmAmplificadorPrueba, LosControlesSiguenLaPaginaYLosModulos) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        bool exterior;
        TClaseElemento clase;
        std::function<void(QDialog&)> accion; // may be empty
        std::vector<const char*> activos;
        std::vector<const char*> inactivos;
        int pestanaFI; // 1 shown, 0 hidden, -1 not checked
    };
    const auto elegir = [](const char* ref) {
        return [ref](QDialog& d) {
            Hijo<QCheckBox>(d, "chMATV")->click();
            auto* lista = Hijo<QComboBox>(d, "cbRef");
            lista->setCurrentIndex(lista->findText(QString::fromLatin1(ref)));
            lista->activated(lista->currentIndex());
        };
    };
    const std::vector<const char*> scatv = {"tbAten", "tbEcual", "tbPreac", "tbAtenRet",
                                            "chModGanancia"};
    const Caso casos[] = {
        {"nuevo en el exterior", "S", true, TClaseElemento::AM, {}, scatv, {}, 0},
        {"combinado",
         "F",
         false,
         TClaseElemento::AM,
         elegir("2104"),
         {"tbAtenFI", "tbEcualFI"},
         {"chFI", "cbRefFI"},
         1},
        {"otro tras el combinado",
         "F",
         false,
         TClaseElemento::AM,
         [&](QDialog& d) {
             elegir("2104")(d);
             elegir("2102")(d);
         },
         {"chFI"},
         {"tbAtenFI", "tbEcualFI"},
         1},
        {"dos salidas en MATV", "M", false, TClaseElemento::A2, {}, {}, {"chFI", "cbRefFI"}, 0},
        {"dos salidas en SMATV", "F", false, TClaseElemento::A2, {}, {}, {"tbAtenFI"}, 1},
    };
    for (const Caso& c : casos) {
        PonerPagina(c.tipo, c.exterior);
        const std::int32_t h = Crear(c.clase);
        Editar(h, c.clase, [&](QDialog& d) {
            if (c.accion) c.accion(d);
            for (const char* n : c.activos)
                EXPECT_TRUE(Hijo<QWidget>(d, n)->isEnabled()) << c.nombre << " " << n;
            for (const char* n : c.inactivos)
                EXPECT_FALSE(Hijo<QWidget>(d, n)->isEnabled()) << c.nombre << " " << n;
            auto* pestanas = Hijo<QTabWidget>(d, "Pestanas");
            if (pestanas && c.pestanaFI >= 0) {
                EXPECT_EQ(pestanas->isTabVisible(2), c.pestanaFI == 1) << c.nombre;
            }
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
    }
}

// Bands 0 to 5 of the sets whose terrestrial gain is fixed by the level solver: an "A3" passes
// them 1.5 dB up whatever its settings, and an IF module without a terrestrial one costs them
// 1.5 dB.
TEST_F(TfmAmplificadorPrueba, LaRejillaSCATVMuestraLoQueAplicaElCalculo) {
    struct Caso {
        const char* nombre;
        TClaseElemento clase;
        const char *ref, *ref2;
    };
    const Caso casos[] = {
        {"A3", TClaseElemento::A3, "2141", "2142"},
        {"sólo FI", TClaseElemento::AM, "?", "2121"},
    };
    for (const Caso& c : casos) {
        const std::int32_t h = Crear(c.clase);
        PonerFila(h, c.ref, c.ref2, ", \"Aten\" = 5, \"Ecual\" = 3");
        std::vector<double> scatv;
        Editar(h, c.clase, [&](QDialog& d) {
            scatv = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
        EXPECT_EQ(scatv, std::vector<double>(6, -1.5)) << c.nombre;
    }
}

// An "A2" has no IF settings of its own: "&Aceptar" stores them as 0 on every page.
TEST_F(TfmAmplificadorPrueba, ElEquipoDeDosSalidasGuardaSinAjustesFI) {
    for (const char* tipo : {"M", "F"}) {
        PonerPagina(tipo, false);
        const std::int32_t h = Crear(TClaseElemento::A2);
        PonerFila(h, "2131", "?", ", \"AtenFI\" = 5, \"EcualFI\" = 2");
        Editar(h, TClaseElemento::A2,
               [&](QDialog& d) { Hijo<QPushButton>(d, "buAceptar")->click(); });
        const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
        ASSERT_TRUE(fila);
        EXPECT_EQ(fila->AtenFI, 0) << tipo;
        EXPECT_EQ(fila->EcualFI, 0) << tipo;
    }
}

// F1 opens each dialog's own help topic, the one of its "Ayuda", wherever the focus is.
TEST_F(TfmAmplificadorPrueba, F1AbreLaAyudaDelDialogo) {
    for (auto [clase, tema] :
         {std::pair{TClaseElemento::AM, 300}, std::pair{TClaseElemento::A2, 310}}) {
        mGuion->olvidar();
        const std::int32_t h = Crear(clase);
        Editar(h, clase, [&](QDialog& d) {
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(Hijo<QLineEdit>(d, "EdDescr"), &f1);
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
        const auto ayudas = mGuion->llamadas(QStringLiteral("ayuda"));
        ASSERT_EQ(ayudas.size(), 1u) << static_cast<int>(clase);
        EXPECT_EQ(ayudas[0].detalle.toStdString(), "AYUDADIBUJO.HLP");
        EXPECT_EQ(ayudas[0].numero, tema);
    }
}

TEST_F(TfmAmplificadorPrueba, AbrirYSalirSinAceptarNoCambiaNada) {
    enum class Salida { Cancelar, Escape, Cerrar };
    struct Pagina {
        const char* tipo;
        bool exterior;
    };
    const Pagina paginas[] = {{"M", false}, {"F", false}, {"I", false}, {"S", false}, {"S", true}};
    for (const Pagina& p : paginas) {
        PonerPagina(p.tipo, p.exterior);
        for (TClaseElemento clase : {TClaseElemento::AM, TClaseElemento::A3, TClaseElemento::A2}) {
            for (Salida salida : {Salida::Cancelar, Salida::Escape, Salida::Cerrar}) {
                const std::int32_t h = Crear(clase);
                const std::string antes = Huella(h);
                const char accion = Editar(h, clase, [&](QDialog& d) {
                    if (salida == Salida::Cancelar) {
                        Hijo<QPushButton>(d, "buCancelar")->click();
                    } else if (salida == Salida::Escape) {
                        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(&d, &esc);
                    } else {
                        d.close();
                    }
                });
                const std::string caso = std::string(p.tipo) + (p.exterior ? " exterior " : " ") +
                                         std::to_string(static_cast<int>(clase)) + " salida " +
                                         std::to_string(static_cast<int>(salida));
                EXPECT_EQ(accion, ' ') << caso;
                EXPECT_EQ(Huella(h), antes) << caso;
            }
        }
    }
}

} // namespace
