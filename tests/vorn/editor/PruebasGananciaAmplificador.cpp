// The amplifier dialogs show the gain the level solver computes for each module and setting,
// and store what they show.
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
    // A worked trace of the first case: 2101 with aten 5 and the 10 dB slope gives 40-5-10 = 25,
    // then 26, 27, 32 and 35. In the third case each terrestrial cell also loses 1.5, so 48-3-1.5
    // = 43.5 and 22-1.5 = 20.5.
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
    // Each case places a fresh AM element, so settings stored by one case cannot leak into the
    // next.
    for (const auto& c : casos) {
        const std::int32_t h = Crear(TClaseElemento::AM);
        std::vector<double> scatv, fi;
        // The handler runs when the dialog opens. It sets the controls and reads both grids before
        // Accept, so the values compared are the ones shown when the dialog saves.
        mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
            // A check box is clicked only when its module is wanted, because click() toggles it;
            // the test relies on both boxes starting unchecked on a new element.
            if (c.ref) {
                Hijo<QCheckBox>(d, "chMATV")->click();
                Elegir(Hijo<QComboBox>(d, "cbRef"), c.ref);
            }
            if (c.ref2) {
                Hijo<QCheckBox>(d, "chFI")->click();
                Elegir(Hijo<QComboBox>(d, "cbRefFI"), c.ref2);
            }
            // Every slider is set even when its module is off. The "sólo FI" case still sets
            // atenFI 6, giving 33-6 = 27 and 36-6 = 30.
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
        // Editar returns only after the handler has clicked Accept, so scatv and fi are filled by
        // the time they are compared.
        TfmAmplificador dialogo(mVentana.get());
        dialogo.Editar(h, Esquema());

        EXPECT_EQ(scatv, c.scatv) << c.nombre;
        EXPECT_EQ(fi, c.fi) << c.nombre;
        // What is stored is what was shown.
        const std::string ref = c.ref ? c.ref : "?";
        // With no IF module the stored Ref2 is "?". The exception is 2104, whose own IF part makes
        // Ref2 "2104" as well.
        const std::string ref2 = c.ref2 ? c.ref2 : (c.ref && ref == "2104" ? "2104" : "?");
        const auto fila =
            LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), Esquema().PaginaActual, h);
        ASSERT_TRUE(fila) << c.nombre;
        EXPECT_EQ(fila->Ref, ref) << c.nombre;
        EXPECT_EQ(fila->Ref2, ref2) << c.nombre;
        // Aten is expected to be stored only when a terrestrial module is chosen; otherwise it is
        // 0.
        EXPECT_EQ(fila->Aten, c.ref ? c.aten : 0) << c.nombre;
        EXPECT_EQ(fila->AtenFI, c.atenFI) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF"), ref) << c.nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), ref2) << c.nombre;
    }
}

// Marking every page as an exterior 'S' page narrows the terrestrial list to one model and makes
// the page button visible.
TEST_F(TfmAmplificadorPrueba, LaPaginaExteriorOfreceSoloElModeloInsertable) {
    // The update has no WHERE clause, so it changes every page row in the test database.
    Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'S', \"Exterior\" = 1");
    const std::int32_t h = Crear(TClaseElemento::AM);
    std::vector<double> scatv;
    QStringList lista;
    AjustesAmplificador mostrado;
    // The cast gives access to Ajustes(), which reports the insertable choices exactly as the
    // dialog holds them before Accept.
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        auto& f = static_cast<DialogoAmplificador&>(d);
        for (int i = 0; i < Hijo<QComboBox>(d, "cbRef")->count(); ++i)
            lista << Hijo<QComboBox>(d, "cbRef")->itemText(i);
        EXPECT_TRUE(Hijo<QCheckBox>(d, "chMATV")->isChecked());
        EXPECT_FALSE(Hijo<QPushButton>(d, "buPagina")->isHidden());
        Hijo<QSlider>(d, "tbAten")->setValue(2);
        // The page button has to be pressed before the insertable attenuator and equaliser boxes
        // are used; the test clicks it first for that reason.
        Hijo<QPushButton>(d, "buPagina")->click();
        Hijo<QCheckBox>(d, "chAten")->click();
        Hijo<QComboBox>(d, "cbAten")->setCurrentIndex(2);
        Hijo<QCheckBox>(d, "chEcual")->click();
        Hijo<QComboBox>(d, "cbEcual")->setCurrentIndex(0);
        // The grid cell uses a decimal comma, so the text is "2,56" rather than "2.56".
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

// Choosing the combined set 2104 must check and lock the IF box, fix its list on 2104 and give the
// IF equaliser slider a maximum of 12.
TEST_F(TfmAmplificadorPrueba, ElModuloCombinadoFijaLaEleccionDeFI) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        Hijo<QCheckBox>(d, "chMATV")->click();
        Hijo<QComboBox>(d, "cbRef")
            ->setCurrentIndex(Hijo<QComboBox>(d, "cbRef")->findText(QStringLiteral("2104")));
        // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the test
        // emits the signal itself to reach the dialog's handling.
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
    // Cancel makes Editar return a blank ' '.
    EXPECT_EQ(dialogo.Editar(h, Esquema()), ' ');
}

// When neither module box is checked, Accept still writes a row, with "?" as both references and
// as the REF2 attribute.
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
    // "?" stands for no module in both the database row and the drawing attribute.
    EXPECT_EQ(fila->Ref, "?");
    EXPECT_EQ(fila->Ref2, "?");
    EXPECT_EQ(LeerAtributo(Esquema(), h, "REF2"), "?");
}

// Move closes the dialog with 'M' and discards edits made before it.
TEST_F(TfmAmplificadorPrueba, MoverYGirarNoGuardan) {
    const std::int32_t h = Crear(TClaseElemento::AM);
    mGuion->manejarUnaVez(QStringLiteral("fmAmplificador"), [&](QDialog& d) {
        Hijo<QLineEdit>(d, "EdDescr")->setText(QStringLiteral("A99"));
        Hijo<QPushButton>(d, "buMover")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TfmAmplificador dialogo(mVentana.get());
    EXPECT_EQ(dialogo.Editar(h, Esquema()), 'M');
    // The description typed before Move is not saved; the row keeps "A1".
    EXPECT_EQ(LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h)->Descr, "A1");
}

// The two-output set uses its own dialog and has a fixed model, so cbRef is locked.
TEST_F(TfmAmplificadorPrueba, ElEquipoDeDosSalidasMuestraAmbasYGuardaCeros) {
    const std::int32_t h = Crear(TClaseElemento::A2);
    // Nonzero equaliser, pre-emphasis and IF equaliser values are written in advance, so the zeros
    // read after Accept show that the dialog overwrote them.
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
    // The three controls this set does not offer are stored as 0, whatever the row held before.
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
    // filtro is pasted into the SQL as it stands; for A2, "1" makes its list every active row of
    // its class. entrada and salida are connector numbers, and conSCATV lists the runs with and
    // without a terrestrial module.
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
    // Counts the runs. With at least two modules per class, AM counts twice (2×2) and A3 and A2
    // add at least 2 each, which gives the bound of 8 checked at the end.
    int casos = 0;
    for (const Clase& c : clases) {
        std::vector<std::string> modulos;
        // Reads the modules the dialog should offer, in Ref order, from the same catalogue table
        // the dialog reads.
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
            // ganancia holds the two IF gains of output 1 (GFI1, GFI2). ganancia2 holds those of
            // output 2 (GFI11, GFI21) and is checked only for A2.
            const std::vector<double> ganancia = {g.valor(0).comoReal(), g.valor(1).comoReal()};
            const std::vector<double> ganancia2 = {g.valor(2).comoReal(), g.valor(3).comoReal()};
            for (bool scatv : c.conSCATV) {
                ++casos;
                const std::string caso =
                    std::string(c.codigo) + " " + modulo + (scatv ? " con SCATV" : " sin SCATV");
                const std::int32_t h = Crear(c.clase);
                // A2 cannot pick its IF module in the dialog, so the row is placed with set 2131
                // and this module, and the test only checks that the list shows it.
                if (c.clase == TClaseElemento::A2) PonerFila(h, "2131", modulo.c_str());
                std::vector<double> fi, fi2;
                Editar(h, c.clase, [&](QDialog& d) {
                    auto* chMATV = Hijo<QCheckBox>(d, "chMATV");
                    auto* chFI = Hijo<QCheckBox>(d, "chFI");
                    auto* lista = Hijo<QComboBox>(d, "cbRefFI");
                    if (c.clase == TClaseElemento::A2) {
                        EXPECT_EQ(lista->currentText().toStdString(), modulo) << caso;
                    } else {
                        // Each box is clicked only if unchecked, because click() toggles and a box
                        // left on by the dialog would otherwise be turned off.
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

                // For A2 the net joins input 1 to both outputs 2 and 3; the other classes get just
                // their one output.
                const int entrada = c.clase == TClaseElemento::A2 ? Red(h, c.entrada, {2, 3})
                                                                  : Red(h, c.entrada, {c.salida});
                // antes is read at the input net and despues at the set's output connector. Their
                // difference in bands 6 and 7 must equal the module's catalogue IF gains to within
                // 1e-9.
                const auto antes = Salida(entrada, -1);
                const auto despues = Salida(fila->ID, c.salida);
                ASSERT_TRUE(antes.count(6) && antes.count(7) && despues.count(6) &&
                            despues.count(7))
                    << caso;
                EXPECT_NEAR(antes.at(6) - despues.at(6), ganancia[0], 1e-9) << caso;
                EXPECT_NEAR(antes.at(7) - despues.at(7), ganancia[1], 1e-9) << caso;
                if (c.clase == TClaseElemento::A2) {
                    // The second output of A2 is checked against GFI11 and GFI21 in the same way.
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
    // valor is the slider setting, and esperado is the first grid row after the slider moves. For
    // example, 2102 with tbAten 3 gives 22 for the return and 48-3 = 45 for each band.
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
            // Deleting the modules' catalogue rows while the dialog is open makes any reread of
            // the catalogue fail to find them, so grid values can only come from the modules read
            // at open. A "?" reference deletes nothing.
            Consulta q(Bd(), "DELETE FROM \"Amplificadores\" WHERE \"Ref\" IN (?, ?)");
            q.param(1, plataforma::datos::Valor(std::string(c.ref)))
                .param(2, plataforma::datos::Valor(std::string(c.ref2)))
                .ejecutar();
            // Moving the slider makes the grid recompute: 2121 with tbAtenFI 4 gives 33-4 = 29 and
            // 36-4 = 32, and 2133 with tbAten 5 gives 36-5 = 31.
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
    // Both terrestrial sliders must be enabled and take a value even though the grid will not
    // reflect them.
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
    // All six terrestrial cells read -1.5 although attenuator and equaliser are at 4.
    EXPECT_EQ(scatv, std::vector<double>(6, -1.5));
    const auto fila = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, h);
    EXPECT_EQ(fila->Aten, 4);
    EXPECT_EQ(fila->Ecual, 4);
    // The terrestrial path is input connector 2 to output 3. Bands 1 to 5 must each differ by -1.5
    // between input and output, as the grid showed.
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
    // Opens each of the three classes' dialogs just to inspect the class box, then cancels.
    for (TClaseElemento clase : {TClaseElemento::AM, TClaseElemento::A3, TClaseElemento::A2}) {
        const std::int32_t h = Crear(clase);
        Editar(h, clase, [&](QDialog& d) {
            auto* e = Hijo<QLineEdit>(d, "EdClase");
            EXPECT_EQ(e->text().toStdString(), NombreClase(clase));
            // The frame and the box's own margins take some 8 pixels.
            EXPECT_GE(e->width() - 8, e->fontMetrics().horizontalAdvance(e->text()))
                << e->text().toStdString();
            // Cancel closes the dialog without writing, so the three placements store nothing.
            Hijo<QPushButton>(d, "buCancelar")->click();
        });
    }
}

} // namespace
