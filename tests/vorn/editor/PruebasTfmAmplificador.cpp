// The amplifier dialogs show the gain the level solver computes, and store what they show.
#include "vorn/editor/dialogos/TfmAmplificador.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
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
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cmath>
#include <deque>
#include <functional>

using namespace vorn;
using compartido::catalogo::Amplificador;
using plataforma::datos::Consulta;
using plataforma::ui::ServiciosUIGuion;

namespace {

template <class W>
W* Hijo(QWidget& d, const char* nombre) {
    auto* w = d.findChild<W*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

class TfmAmplificadorPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;
    bool mConectado = false;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        // An SMATV page (IF bands) and a small amplifier catalogue.
        Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'F';"
                      "INSERT INTO \"Acabados\" (\"Ref\", \"Activo\", \"Clase\", \"FI\") VALUES "
                      "('2101', 1, 'AM', 0), ('2102', 1, 'AM', 0), ('2103', 1, 'AM', 0), "
                      "('2104', 1, 'AM', 1), ('2121', 1, 'AM', 1), ('2131', 1, 'A2', 1), "
                      "('2141', 1, 'A3', 0), ('2142', 1, 'A3', 1);"
                      "INSERT INTO \"Amplificadores\" (\"Ref\", \"GRet\", \"GSCATV\", \"GSCATV1\", "
                      "\"GModGan\", \"GFI1\", \"GFI11\", \"GFI2\", \"GFI21\", \"Aten\", \"Ecual\", "
                      "\"Preac\", \"EcualFI\", \"AnulaPreac\") VALUES "
                      "('2101', 0, 40, 0, 6, 0, 0, 0, 0, 20, 15, 10, 0, 1),"
                      "('2102', 22, 48, 0, 8, 0, 0, 0, 0, 20, 18, 12, 0, 0),"
                      "('2103', 0, 30, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0),"
                      "('2104', 20, 45, 0, 0, 40, 0, 44, 0, 20, 15, 10, 12, 0),"
                      "('2121', 0, 0, 0, 0, 35, 0, 38, 0, 15, 10, 0, 0, 0),"
                      "('2131', 18, 38, 32, 0, 36, 30, 40, 34, 12, 0, 0, 0, 0),"
                      "('2141', 0, 0, 0, 0, 0, 0, 0, 0, 10, 5, 0, 0, 0),"
                      "('2142', 0, 0, 0, 0, 32, 0, 36, 0, 12, 6, 0, 0, 0)");
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    std::int32_t Crear(TClaseElemento clase) {
        const auto e = CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", "A1", 0,
                                     100, 100, mConectado);
        return compartido::HexAEntero(e.handle);
    }
    static std::vector<double> Fila(const QTableWidget* t, int fila) {
        std::vector<double> r;
        for (int c = 0; c < t->columnCount(); ++c) r.push_back(t->item(fila, c)->text().toDouble());
        return r;
    }
    const Amplificador* Modulo(const std::string& ref) {
        mModulos.push_back(LeerModulo(Bd(), ref));
        return mModulos.back() ? &*mModulos.back() : nullptr;
    }
    std::deque<std::optional<Amplificador>> mModulos;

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

// F1 opens the dialogs' help topic, wherever the focus is.
TEST_F(TfmAmplificadorPrueba, F1AbreLaAyudaDelDialogo) {
    for (TClaseElemento clase : {TClaseElemento::AM, TClaseElemento::A2}) {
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
        EXPECT_EQ(ayudas[0].numero, 130);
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

TEST_F(TfmAmplificadorPrueba, LasRejillasMuestranLaGananciaDelCalculoEnCadaCombinacion) {
    struct Caso {
        const char* nombre;
        const char *ref, *ref2;
        int aten, ecual, preac, atenRet, atenFI;
    };
    const Caso casos[] = {
        {"sólo SCATV", "2101", nullptr, 5, 10, 0, 0, 0},
        {"SCATV con retorno y preacentuador", "2102", nullptr, 0, 0, 12, 7, 0},
        {"SCATV y FI", "2102", "2121", 3, 0, 0, 0, 4},
        {"combinado", "2104", "2104", 0, 5, 0, 0, 2},
        {"sólo FI", nullptr, "2121", 0, 0, 0, 0, 6},
    };
    for (const auto& c : casos) {
        const std::int32_t h = Crear(TClaseElemento::AM);
        std::vector<double> scatv, fi;
        AjustesAmplificador mostrado;
        mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
            auto& f = static_cast<DialogoAmplificador&>(d);
            if (c.ref) {
                Hijo<QCheckBox>(d, "chMATV")->click();
                Hijo<QComboBox>(d, "cbRef")
                    ->setCurrentIndex(
                        Hijo<QComboBox>(d, "cbRef")->findText(QString::fromLatin1(c.ref)));
                Hijo<QComboBox>(d, "cbRef")->activated(Hijo<QComboBox>(d, "cbRef")->currentIndex());
            }
            if (c.ref2 && Hijo<QCheckBox>(d, "chFI")->isEnabled()) {
                Hijo<QCheckBox>(d, "chFI")->click();
                Hijo<QComboBox>(d, "cbRefFI")
                    ->setCurrentIndex(
                        Hijo<QComboBox>(d, "cbRefFI")->findText(QString::fromLatin1(c.ref2)));
                Hijo<QComboBox>(d, "cbRefFI")
                    ->activated(Hijo<QComboBox>(d, "cbRefFI")->currentIndex());
            }
            Hijo<QSlider>(d, "tbAten")->setValue(c.aten);
            Hijo<QSlider>(d, "tbEcual")->setValue(c.ecual);
            Hijo<QSlider>(d, "tbPreac")->setValue(c.preac);
            Hijo<QSlider>(d, "tbAtenRet")->setValue(c.atenRet);
            Hijo<QSlider>(d, "tbAtenFI")->setValue(c.atenFI);
            scatv = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
            fi = Fila(Hijo<QTableWidget>(d, "sgFI"), 0);
            mostrado = f.Ajustes();
            Hijo<QPushButton>(d, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TfmAmplificador dialogo(mVentana.get());
        dialogo.Editar(h, Esquema());

        const VectorBandas g = GananciaAmplificador(mostrado, c.ref ? Modulo(c.ref) : nullptr,
                                                    c.ref2 ? Modulo(c.ref2) : nullptr);
        ASSERT_EQ(scatv.size(), 6u) << c.nombre;
        for (int b = 0; b <= 5; ++b)
            EXPECT_DOUBLE_EQ(scatv[b], std::round(g[b] * 100) / 100) << c.nombre << " banda " << b;
        EXPECT_EQ(fi[0], c.ref2 ? g[6] : 0) << c.nombre;
        EXPECT_EQ(fi[1], c.ref2 ? g[7] : 0) << c.nombre;
        // What is stored is what was shown.
        const auto fila =
            LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), Esquema().PaginaActual, h);
        ASSERT_TRUE(fila) << c.nombre;
        EXPECT_EQ(fila->Ref, mostrado.Ref) << c.nombre;
        EXPECT_EQ(fila->Ref2, mostrado.Ref2) << c.nombre;
        EXPECT_EQ(fila->Aten, mostrado.Aten) << c.nombre;
        EXPECT_EQ(fila->AtenFI, mostrado.AtenFI) << c.nombre;
        EXPECT_EQ(fila->AtenInsert, mostrado.AtenInsert) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF"), mostrado.Ref) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), mostrado.Ref2) << c.nombre;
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
    const VectorBandas g = GananciaAmplificador(mostrado, Modulo("2103"), nullptr);
    for (int b = 0; b <= 5; ++b) EXPECT_DOUBLE_EQ(scatv[b], std::round(g[b] * 100) / 100) << b;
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
    AjustesAmplificador mostrado;
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador2"), [&](QDialog& d) {
        auto& f = static_cast<DialogoAmplificador&>(d);
        EXPECT_FALSE(Hijo<QComboBox>(d, "cbRef")->isEnabled());
        Hijo<QSlider>(d, "tbAten")->setValue(4);
        salida1 = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 0);
        salida2 = Fila(Hijo<QTableWidget>(d, "sgSCATV"), 1);
        fi2 = Fila(Hijo<QTableWidget>(d, "sgFI"), 1);
        mostrado = f.Ajustes();
        Hijo<QPushButton>(d, "buAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador2 dialogo(mVentana.get());
    dialogo.Editar(h, Esquema());
    const auto* m = Modulo("2131");
    const VectorBandas g2 = GananciaAmplificador2(mostrado, m, m, 2);
    const VectorBandas g3 = GananciaAmplificador2(mostrado, m, m, 3);
    for (int b = 1; b <= 5; ++b) {
        EXPECT_DOUBLE_EQ(salida1[b - 1], g2[b]);
        EXPECT_DOUBLE_EQ(salida2[b - 1], g3[b]);
    }
    EXPECT_EQ(fi2[1], g3[7]);
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    EXPECT_EQ(fila->Aten, 4);
    EXPECT_EQ(fila->Ecual, 0);
    EXPECT_EQ(fila->Preac, 0);
    EXPECT_EQ(fila->EcualFI, 0);
    EXPECT_EQ(fila->Ref, "2131");
    EXPECT_EQ(fila->Ref2, "2131");
}

} // namespace
