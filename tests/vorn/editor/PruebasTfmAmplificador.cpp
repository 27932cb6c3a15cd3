// The amplifier dialogs show the gain the level solver computes, and store what they show.
#include "vorn/editor/dialogos/TfmAmplificador.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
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

namespace {

using pruebas::Hijo;

// Chooses an entry of a list as the user does: only an enabled list that offers it.
void Elegir(QComboBox* lista, const std::string& ref) {
    const int i = lista->findText(QString::fromStdString(ref));
    EXPECT_TRUE(lista->isEnabled()) << lista->objectName().toStdString() << " " << ref;
    EXPECT_GE(i, 0) << lista->objectName().toStdString() << " " << ref;
    if (!lista->isEnabled() || i < 0) return;
    lista->setCurrentIndex(i);
    lista->activated(i);
}

class TfmAmplificadorPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        // The sample catalogue: the expected gains below are worked out from its figures.
        mEntorno.CargarCatalogoDeMuestra();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        // An SMATV page: it carries the IF bands.
        Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'F'");
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    std::int32_t Crear(TClaseElemento clase) {
        const auto e =
            CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", "A1", 0, 100, 100);
        return compartido::HexAEntero(e.handle);
    }
    static std::vector<double> Fila(const QTableWidget* t, int fila) {
        std::vector<double> r;
        for (int c = 0; c < t->columnCount(); ++c) r.push_back(t->item(fila, c)->text().toDouble());
        return r;
    }

    void PonerPagina(const char* tipo, bool exterior) {
        Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Tipo\" = ?, \"Exterior\" = ?");
        q.param(1, plataforma::datos::Valor(std::string(tipo)))
            .param(2, plataforma::datos::Valor(exterior))
            .ejecutar();
    }
    // The element's row, its symbol's attributes and the drawing's size: what an edit changes.
    std::string Huella(std::int32_t h) {
        std::string r;
        Consulta q(Bd(), "SELECT * FROM \"Elementos\" WHERE \"IDOCX\" = ?");
        q.param(1, plataforma::datos::Valor(compartido::EnteroAHex(h)));
        while (q.siguiente())
            for (int i = 0; i < q.columnas(); ++i)
                r += (q.valor(i).esNulo() ? std::string("null") : q.valor(i).comoTexto()) + "|";
        for (const char* a : {"DESCR", "REF", "REF2"}) r += LeerAtributo(Esquema(), h, a) + "|";
        return r + std::to_string(Esquema().Dibujo->NumeroRegistrosVivos());
    }
    // The modules and settings of the element's row, and its symbol's "REF" and "REF2".
    void PonerFila(std::int32_t h, const char* ref, const char* ref2, const char* ajustes = "") {
        Consulta q(Bd(), std::string("UPDATE \"Elementos\" SET \"Ref\" = ?, \"Ref2\" = ?") +
                             ajustes + " WHERE \"IDOCX\" = ?");
        q.param(1, plataforma::datos::Valor(std::string(ref)))
            .param(2, plataforma::datos::Valor(std::string(ref2)))
            .param(3, plataforma::datos::Valor(compartido::EnteroAHex(h)))
            .ejecutar();
        EscribirAtributo(Esquema(), h, "REF", ref);
        EscribirAtributo(Esquema(), h, "REF2", ref2);
    }
    // A headend feeding the set's input through 10 m of cable, and each listed output feeding
    // an outlet; then the solve. Returns the ID of the input cable.
    int Red(std::int32_t handle, int entrada, std::initializer_list<int> salidas) {
        const int id = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, handle)->ID;
        // The previous network goes; its IDs are not reused.
        for (int anterior : mRed) {
            Consulta q(Bd(), "DELETE FROM \"Elementos\" WHERE \"ID\" = ?");
            q.param(1, plataforma::datos::Valor(anterior)).ejecutar();
        }
        mRed.clear();
        Bd().ejecutar("DELETE FROM \"CabElems\"; DELETE FROM \"Resultado\"");
        int siguiente =
            int(Consulta(Bd(), "SELECT MAX(\"ID\") FROM \"Elementos\"").escalar().comoEntero()) +
            1000;
        const auto elemento = [&](const char* clase, const char* ref) {
            Consulta q(Bd(),
                       "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"Ref\", \"Pagina\", \"Longitud\", \"AutoM\") VALUES ('ESQ1', ?, ?, "
                       "?, ?, 1, 10, 0)");
            q.param(1, plataforma::datos::Valor(siguiente))
                .param(2, plataforma::datos::Valor(std::string(clase) + std::to_string(siguiente)))
                .param(3, plataforma::datos::Valor(std::string(clase)))
                .param(4, plataforma::datos::Valor(std::string(ref)))
                .ejecutar();
            mRed.push_back(siguiente);
            return siguiente++;
        };
        const auto cable = [&](int desde, int pDesde, int hasta, int pHasta) {
            const int k = elemento("CC", "5101");
            Consulta q(Bd(), "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, ?, 1), "
                             "('ESQ1', ?, ?, ?, 2)");
            q.param(1, plataforma::datos::Valor(desde))
                .param(2, plataforma::datos::Valor(k))
                .param(3, plataforma::datos::Valor(pDesde))
                .param(4, plataforma::datos::Valor(hasta))
                .param(5, plataforma::datos::Valor(k))
                .param(6, plataforma::datos::Valor(pHasta))
                .ejecutar();
            return k;
        };
        const int cb = elemento("CB", "2401");
        const int k = cable(cb, 1, id, entrada);
        for (int salida : salidas) cable(id, salida, elemento("T", "4141"), 1);
        EXPECT_TRUE(
            ComprobarConectividad(Bd(), "ESQ1", mVentana->TablaPuntosConexion(), true).empty());
        ConstruirGrafo(Bd(), "ESQ1");
        ContextoCalculo ctx;
        CalcularNiveles(Bd(), "ESQ1", 1, mVentana->TablaPuntosConexion(), ctx);
        return k;
    }
    std::vector<int> mRed;
    // The attenuation the solve stored at an output of an element, by band.
    std::map<int, double> Salida(int id, int num) {
        Consulta q(Bd(), "SELECT \"Banda\", \"Atenuacion\" FROM \"Resultado\" WHERE \"ID\" = ? "
                         "AND \"Num\" = ?");
        q.param(1, plataforma::datos::Valor(id)).param(2, plataforma::datos::Valor(num));
        std::map<int, double> r;
        while (q.siguiente()) r[int(q.valor(0).comoEntero())] = q.valor(1).comoReal();
        return r;
    }
    int Id(std::int32_t handle) {
        return LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, handle)->ID;
    }

    // Runs the dialog of the element's class on it, driven by `guion`.
    char Editar(std::int32_t h, TClaseElemento clase, std::function<void(QDialog&)> guion) {
        mGuion->manejarUnaVez(QStringLiteral("fmAmplificador") +
                                  (clase == TClaseElemento::A2 ? QStringLiteral("2") : QString()),
                              [&](QDialog& d) {
                                  guion(d);
                                  return ServiciosUIGuion::kResultadoDelDialogo;
                              });
        if (clase == TClaseElemento::A2) {
            TfmAmplificador2 dialogo(mVentana.get());
            return dialogo.Editar(h, Esquema());
        }
        TfmAmplificador dialogo(mVentana.get());
        return dialogo.Editar(h, Esquema());
    }
};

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

// The grids against the sample catalogue's figures, worked out by hand: the equaliser and
// pre-emphasis slopes of 10, 12 and 5 dB are [10, 9, 8, 3, 0], [12, 11, 9, 3, 0] and
// [5, 5, 4, 1, 0] in bands I to V, and an IF module costs the terrestrial bands 1.5 dB.
TEST_F(TfmAmplificadorPrueba, LasRejillasMuestranLaGananciaDelCalculoEnCadaCombinacion) {
    struct Caso {
        const char* nombre;
        const char *ref, *ref2;
        int aten, ecual, preac, atenRet, atenFI;
        std::vector<double> scatv, fi;
    };
    const Caso casos[] = {
        // 2101: GRet 0, GSCATV 40.
        {"sólo SCATV", "2101", nullptr, 5, 10, 0, 0, 0, {0, 25, 26, 27, 32, 35}, {0, 0}},
        // 2102: GRet 22, GSCATV 48.
        {"SCATV con retorno y preacentuador",
         "2102",
         nullptr,
         0,
         0,
         12,
         7,
         0,
         {15, 36, 37, 39, 45, 48},
         {0, 0}},
        // 2121: GFI1 33, GFI2 36.
        {"SCATV y FI",
         "2102",
         "2121",
         3,
         0,
         0,
         0,
         4,
         {20.5, 43.5, 43.5, 43.5, 43.5, 43.5},
         {29, 32}},
        // 2104: GRet 20, GSCATV 45, GFI1 40, GFI2 44; the IF module is the set itself.
        {"combinado",
         "2104",
         nullptr,
         0,
         5,
         0,
         0,
         2,
         {18.5, 38.5, 38.5, 39.5, 42.5, 43.5},
         {38, 42}},
        {"sólo FI", nullptr, "2121", 0, 0, 0, 0, 6, {-1.5, -1.5, -1.5, -1.5, -1.5, -1.5}, {27, 30}},
    };
    for (const auto& c : casos) {
        const std::int32_t h = Crear(TClaseElemento::AM);
        std::vector<double> scatv, fi;
        mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
            if (c.ref) {
                Hijo<QCheckBox>(d, "chMATV")->click();
                Elegir(Hijo<QComboBox>(d, "cbRef"), c.ref);
            }
            if (c.ref2) {
                Hijo<QCheckBox>(d, "chFI")->click();
                Elegir(Hijo<QComboBox>(d, "cbRefFI"), c.ref2);
            }
            Hijo<QSlider>(d, "tbAten")->setValue(c.aten);
            Hijo<QSlider>(d, "tbEcual")->setValue(c.ecual);
            Hijo<QSlider>(d, "tbPreac")->setValue(c.preac);
            Hijo<QSlider>(d, "tbAtenRet")->setValue(c.atenRet);
            Hijo<QSlider>(d, "tbAtenFI")->setValue(c.atenFI);
            scatv = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
            fi = Fila(Hijo<QTableWidget>(d, "sgFI"), 0);
            Hijo<QPushButton>(d, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TfmAmplificador dialogo(mVentana.get());
        dialogo.Editar(h, Esquema());

        EXPECT_EQ(scatv, c.scatv) << c.nombre;
        EXPECT_EQ(fi, c.fi) << c.nombre;
        // What is stored is what was shown.
        const std::string ref = c.ref ? c.ref : "?";
        const std::string ref2 = c.ref2 ? c.ref2 : (c.ref && ref == "2104" ? "2104" : "?");
        const auto fila =
            LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), Esquema().PaginaActual, h);
        ASSERT_TRUE(fila) << c.nombre;
        EXPECT_EQ(fila->Ref, ref) << c.nombre;
        EXPECT_EQ(fila->Ref2, ref2) << c.nombre;
        EXPECT_EQ(fila->Aten, c.ref ? c.aten : 0) << c.nombre;
        EXPECT_EQ(fila->AtenFI, c.atenFI) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF"), ref) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), ref2) << c.nombre;
    }
}

TEST_F(TfmAmplificadorPrueba, LaPaginaExteriorOfreceSoloElModeloInsertable) {
    Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'S', \"Exterior\" = 1");
    const std::int32_t h = Crear(TClaseElemento::AM);
    std::vector<double> scatv;
    QStringList lista;
    AjustesAmplificador mostrado;
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        auto& f = static_cast<DialogoAmplificador&>(d);
        for (int i = 0; i < Hijo<QComboBox>(d, "cbRef")->count(); ++i)
            lista << Hijo<QComboBox>(d, "cbRef")->itemText(i);
        EXPECT_TRUE(Hijo<QCheckBox>(d, "chMATV")->isChecked());
        EXPECT_FALSE(Hijo<QPushButton>(d, "buPagina")->isHidden());
        Hijo<QSlider>(d, "tbAten")->setValue(2);
        Hijo<QPushButton>(d, "buPagina")->click();
        Hijo<QCheckBox>(d, "chAten")->click();
        Hijo<QComboBox>(d, "cbAten")->setCurrentIndex(2);
        Hijo<QCheckBox>(d, "chEcual")->click();
        Hijo<QComboBox>(d, "cbEcual")->setCurrentIndex(0);
        EXPECT_EQ(Hijo<QLabel>(d, "lbAtenIns")->text(), QStringLiteral("9"));
        EXPECT_EQ(Hijo<QTableWidget>(d, "sgEcual")->item(0, 0)->text(), QStringLiteral("2,56"));
        scatv = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
        mostrado = f.Ajustes();
        Hijo<QPushButton>(d, "buAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador dialogo(mVentana.get());
    dialogo.Editar(h, Esquema());
    EXPECT_EQ(lista, QStringList{QStringLiteral("2103")});
    EXPECT_EQ(mostrado.AtenInsert, "2162");
    EXPECT_EQ(mostrado.EcualInsert, "2172");
    // 2103: GRet 0, GSCATV 30; less the attenuator's 2 dB (bands I to V), the insertable
    // attenuator's 9 dB and the insertable equaliser's [2.56, 1.87, 0.69, 0.33, 0.18, 0].
    EXPECT_EQ(scatv, (std::vector<double>{-11.56, 17.13, 18.31, 18.67, 18.82, 19}));
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    EXPECT_EQ(fila->AtenInsert, "2162");
    EXPECT_EQ(fila->EcualInsert, "2172");
}

TEST_F(TfmAmplificadorPrueba, ElModuloCombinadoFijaLaEleccionDeFI) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        Hijo<QCheckBox>(d, "chMATV")->click();
        Hijo<QComboBox>(d, "cbRef")
            ->setCurrentIndex(Hijo<QComboBox>(d, "cbRef")->findText(QStringLiteral("2104")));
        Hijo<QComboBox>(d, "cbRef")->activated(Hijo<QComboBox>(d, "cbRef")->currentIndex());
        EXPECT_TRUE(Hijo<QCheckBox>(d, "chFI")->isChecked());
        EXPECT_FALSE(Hijo<QCheckBox>(d, "chFI")->isEnabled());
        EXPECT_EQ(Hijo<QComboBox>(d, "cbRefFI")->currentText(), QStringLiteral("2104"));
        EXPECT_FALSE(Hijo<QComboBox>(d, "cbRefFI")->isEnabled());
        EXPECT_EQ(Hijo<QSlider>(d, "tbEcualFI")->maximum(), 12);
        Hijo<QPushButton>(d, "buCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador dialogo(mVentana.get());
    EXPECT_EQ(dialogo.Editar(h, Esquema()), ' ');
}

TEST_F(TfmAmplificadorPrueba, SinNingunaSenalNoSeGuardanModulos) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        EXPECT_FALSE(Hijo<QCheckBox>(d, "chMATV")->isChecked());
        EXPECT_FALSE(Hijo<QCheckBox>(d, "chFI")->isChecked());
        Hijo<QPushButton>(d, "buAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador dialogo(mVentana.get());
    dialogo.Editar(h, Esquema());
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->Ref, "?");
    EXPECT_EQ(fila->Ref2, "?");
    EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), "?");
}

TEST_F(TfmAmplificadorPrueba, MoverYGirarNoGuardan) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        Hijo<QLineEdit>(d, "EdDescr")->setText(QStringLiteral("A99"));
        Hijo<QPushButton>(d, "buMover")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador dialogo(mVentana.get());
    EXPECT_EQ(dialogo.Editar(h, Esquema()), 'M');
    EXPECT_EQ(LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h)->Descr, "A1");
}

TEST_F(TfmAmplificadorPrueba, ElEquipoDeDosSalidasMuestraAmbasYGuardaCeros) {
    const std::int32_t h = Crear(TClaseElemento::A2);
    Bd().ejecutar("UPDATE \"Elementos\" SET \"Ecual\" = 4, \"Preac\" = 3, \"EcualFI\" = 2");
    std::vector<double> salida1, salida2, fi2;
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador2"), [&](QDialog& d) {
        EXPECT_FALSE(Hijo<QComboBox>(d, "cbRef")->isEnabled());
        Hijo<QSlider>(d, "tbAten")->setValue(4);
        salida1 = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
        salida2 = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 1);
        fi2 = Fila(Hijo<QTableWidget>(d, "sgFI"), 1);
        Hijo<QPushButton>(d, "buAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador2 dialogo(mVentana.get());
    dialogo.Editar(h, Esquema());
    // 2131: GSCATV 38 and GSCATV1 32 less the attenuator's 4 dB; IF output 2: GFI11 24, GFI21 29.
    EXPECT_EQ(salida1, std::vector<double>(5, 34));
    EXPECT_EQ(salida2, std::vector<double>(5, 28));
    EXPECT_EQ(fi2, (std::vector<double>{24, 29}));
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    EXPECT_EQ(fila->Aten, 4);
    EXPECT_EQ(fila->Ecual, 0);
    EXPECT_EQ(fila->Preac, 0);
    EXPECT_EQ(fila->EcualFI, 0);
    EXPECT_EQ(fila->Ref, "2131");
    EXPECT_EQ(fila->Ref2, "2131");
}

// Every IF module the catalogue offers a class is chosen in its dialog, stored as shown and
// amplifies the IF bands in the solve by the module's catalogue gains. A one-output set's IF
// list follows its check box, with or without a terrestrial module; the two-output set takes
// the module it was placed with.
TEST_F(TfmAmplificadorPrueba, CadaModuloFIDelCatalogoSeEligeSeGuardaYSeResuelve) {
    struct Clase {
        TClaseElemento clase;
        const char* codigo;
        const char* filtro; // the catalogue rows its IF list offers
        int entrada, salida;
        std::vector<bool> conSCATV;
    };
    const Clase clases[] = {
        {TClaseElemento::AM, "AM", "\"FI\"", 1, 2, {false, true}},
        {TClaseElemento::A3, "A3", "\"FI\"", 1, 3, {true}},
        {TClaseElemento::A2, "A2", "1", 1, 2, {true}},
    };
    int casos = 0;
    for (const Clase& c : clases) {
        std::vector<std::string> modulos;
        Consulta q(Bd(), std::string("SELECT \"Ref\" FROM \"Acabados\" WHERE \"Activo\" AND "
                                     "\"Clase\" = ? AND ") +
                             c.filtro + " ORDER BY \"Ref\"");
        q.param(1, plataforma::datos::Valor(std::string(c.codigo)));
        while (q.siguiente()) modulos.push_back(q.valor(0).comoTexto());
        EXPECT_GE(modulos.size(), 2u) << c.codigo;
        for (const std::string& modulo : modulos) {
            Consulta g(Bd(), "SELECT \"GFI1\", \"GFI2\", \"GFI11\", \"GFI21\" FROM "
                             "\"Amplificadores\" WHERE \"Ref\" = ?");
            g.param(1, plataforma::datos::Valor(modulo));
            ASSERT_TRUE(g.siguiente()) << modulo;
            const std::vector<double> ganancia = {g.valor(0).comoReal(), g.valor(1).comoReal()};
            const std::vector<double> ganancia2 = {g.valor(2).comoReal(), g.valor(3).comoReal()};
            for (bool scatv : c.conSCATV) {
                ++casos;
                const std::string caso =
                    std::string(c.codigo) + " " + modulo + (scatv ? " con SCATV" : " sin SCATV");
                const std::int32_t h = Crear(c.clase);
                if (c.clase == TClaseElemento::A2) PonerFila(h, "2131", modulo.c_str());
                std::vector<double> fi, fi2;
                Editar(h, c.clase, [&](QDialog& d) {
                    auto* chMATV = Hijo<QCheckBox>(d, "chMATV");
                    auto* chFI = Hijo<QCheckBox>(d, "chFI");
                    auto* lista = Hijo<QComboBox>(d, "cbRefFI");
                    if (c.clase == TClaseElemento::A2) {
                        EXPECT_EQ(lista->currentText().toStdString(), modulo) << caso;
                    } else {
                        if (scatv && !chMATV->isChecked()) chMATV->click();
                        if (!chFI->isChecked()) {
                            EXPECT_TRUE(chFI->isEnabled()) << caso;
                            chFI->click();
                        }
                        Elegir(lista, modulo);
                    }
                    fi = Fila(Hijo<QTableWidget>(d, "sgFI"), 0);
                    if (c.clase == TClaseElemento::A2) fi2 = Fila(Hijo<QTableWidget>(d, "sgFI"), 1);
                    Hijo<QPushButton>(d, "buAceptar")->click();
                });
                EXPECT_EQ(fi, ganancia) << caso;
                if (c.clase == TClaseElemento::A2) {
                    EXPECT_EQ(fi2, ganancia2) << caso;
                }
                const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
                ASSERT_TRUE(fila) << caso;
                EXPECT_EQ(fila->Ref2, modulo) << caso;
                EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), modulo) << caso;

                const int entrada = c.clase == TClaseElemento::A2 ? Red(h, c.entrada, {2, 3})
                                                                  : Red(h, c.entrada, {c.salida});
                const auto antes = Salida(entrada, -1);
                const auto despues = Salida(fila->ID, c.salida);
                ASSERT_TRUE(antes.count(6) && antes.count(7) && despues.count(6) &&
                            despues.count(7))
                    << caso;
                EXPECT_NEAR(antes.at(6) - despues.at(6), ganancia[0], 1e-9) << caso;
                EXPECT_NEAR(antes.at(7) - despues.at(7), ganancia[1], 1e-9) << caso;
                if (c.clase == TClaseElemento::A2) {
                    const auto otra = Salida(fila->ID, 3);
                    ASSERT_TRUE(otra.count(6) && otra.count(7)) << caso;
                    EXPECT_NEAR(antes.at(6) - otra.at(6), ganancia2[0], 1e-9) << caso;
                    EXPECT_NEAR(antes.at(7) - otra.at(7), ganancia2[1], 1e-9) << caso;
                }
            }
        }
    }
    EXPECT_GE(casos, 8);
}

// A slider's tick recomputes from the modules read when they were chosen: the catalogue is not
// read again (here the module's row is gone by then, and the grid still shows its gain).
TEST_F(TfmAmplificadorPrueba, UnDeslizadorNoVuelveALeerElCatalogo) {
    struct Caso {
        TClaseElemento clase;
        const char *ref, *ref2, *deslizador, *rejilla;
        int valor;
        std::vector<double> esperado; // the grid's first row
    };
    const Caso casos[] = {
        // 2102: GRet 22, GSCATV 48.
        {TClaseElemento::AM, "2102", "?", "tbAten", "sgSCATV", 3, {22, 45, 45, 45, 45, 45}},
        // 2121: GFI1 33, GFI2 36.
        {TClaseElemento::AM, "?", "2121", "tbAtenFI", "sgFI", 4, {29, 32}},
        // 2133: GSCATV 36.
        {TClaseElemento::A2, "2133", "2133", "tbAten", "sgSCATV", 5, {31, 31, 31, 31, 31}},
    };
    for (const Caso& c : casos) {
        const std::int32_t h = Crear(c.clase);
        PonerFila(h, c.ref, c.ref2);
        std::vector<double> fila;
        Editar(h, c.clase, [&](QDialog& d) {
            Consulta q(Bd(), "DELETE FROM \"Amplificadores\" WHERE \"Ref\" IN (?, ?)");
            q.param(1, plataforma::datos::Valor(std::string(c.ref)))
                .param(2, plataforma::datos::Valor(std::string(c.ref2)))
                .ejecutar();
            Hijo<QSlider>(d, c.deslizador)->setValue(c.valor);
            fila = Fila(Hijo<QTableWidget>(d, c.rejilla), 0);
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
        EXPECT_EQ(fila, c.esperado) << c.ref << c.ref2;
    }
}

// The two-input set's terrestrial settings are offered and stored, but its terrestrial input
// passes bands 0 to 5 with the fixed 1.5 dB of the solver: the grid shows that, whatever the
// settings, and the solve agrees.
TEST_F(TfmAmplificadorPrueba, LosAjustesTerrestresDelA3SeGuardanSinCambiarSuPaso) {
    const std::int32_t h = Crear(TClaseElemento::A3);
    PonerFila(h, "2142", "2142");
    std::vector<double> scatv;
    Editar(h, TClaseElemento::A3, [&](QDialog& d) {
        for (const char* n : {"tbAten", "tbEcual"}) {
            EXPECT_TRUE(Hijo<QSlider>(d, n)->isEnabled()) << n;
            Hijo<QSlider>(d, n)->setValue(4);
        }
        scatv = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
        Hijo<QPushButton>(d, "buAceptar")->click();
    });
    EXPECT_EQ(scatv, std::vector<double>(6, -1.5));
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    EXPECT_EQ(fila->Aten, 4);
    EXPECT_EQ(fila->Ecual, 4);
    const int entrada = Red(h, 2, {3});
    const auto antes = Salida(entrada, -1);
    const auto despues = Salida(Id(h), 3);
    for (int b = 1; b <= 5; ++b) {
        ASSERT_TRUE(antes.count(b) && despues.count(b)) << b;
        EXPECT_NEAR(antes.at(b) - despues.at(b), -1.5, 1e-9) << b;
    }
}

// The class box shows the whole name of each class the dialogs edit.
TEST_F(TfmAmplificadorPrueba, LaClaseSeVeEntera) {
    for (TClaseElemento clase : {TClaseElemento::AM, TClaseElemento::A3, TClaseElemento::A2}) {
        const std::int32_t h = Crear(clase);
        Editar(h, clase, [&](QDialog& d) {
            auto* e = Hijo<QLineEdit>(d, "EdClase");
            EXPECT_EQ(e->text().toStdString(), NombreClase(clase));
            // The frame and the box's own margins take some 8 pixels.
            EXPECT_GE(e->width() - 8, e->fontMetrics().horizontalAdvance(e->text()))
                << e->text().toStdString();
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
    }
}

} // namespace
