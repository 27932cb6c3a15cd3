// "&Resolver Esquema" through the main window with scripted answers: the outlet level window,
// the headend test, the connectivity question and its confirmation box, the solve.
#include "vorn/editor/ComandoResolver.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "comun/Hijo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/editor/dialogos/TFmConexOK.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TfmNivelMinimo.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/solver/Conectividad.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;

namespace {

// Each test gets a fresh main window with only the schema cycle and the resolve command installed,
// and a new schematic EJ1 made through scripted answers. Tests queue the answers a solve will ask
// for before running imResolver, then check the recorded messages and dialogs and the stored rows.
class ResolverPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> w;
    // Both point into objects the installers hand back for the window; the fixture does not own
    // them. resolver is read by a test to compare the confirmation box across two solves.
    CicloEsquemaVentana* ciclo = nullptr;
    ResolverVentana* resolver = nullptr;

    // The context is filled with the data prefix, the default outlet limits and the sample
    // catalogue before the window is built from it. The cycle is installed before the resolver
    // because the resolver is given it.
    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        LimitesPorDefecto(mEntorno.ctx); // I-V 45..70, FM 40..70, IF 47..77, return 45..65
        mEntorno.CargarCatalogoDeMuestra();
        w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        ciclo = &InstalarCicloEsquema(*w, mEntorno.ctx);
        resolver = &InstalarResolver(*w, mEntorno.ctx, *ciclo);
        w->CrearDocumento();
        w->HabilitarMenus(true);
        pruebas::NuevoEsquema(*w, mGuion, "EJ1");
        // Clears what creating the schematic recorded, so each test counts only the messages and
        // dialogs of its own steps.
        mGuion->olvidar();
    }

    // A separate connection to the stored data for each statement, so rows go in directly rather
    // than through the window's schema object.
    void Sql(const std::string& sql) {
        plataforma::datos::Conexion bd(mEntorno.datos());
        bd.ejecutar(sql);
    }
    // Counts only the rows of schematic EJ1. The table name is pasted inside quotes, so it must be
    // one of the fixture's own table names.
    int Filas(const std::string& tabla) {
        plataforma::datos::Conexion bd(mEntorno.datos());
        return static_cast<int>(plataforma::datos::Consulta(bd, "SELECT COUNT(*) FROM \"" + tabla +
                                                                    "\" WHERE \"Esquema\" = 'EJ1'")
                                    .escalar()
                                    .comoEntero());
    }
    // A headend feeding an outlet through 10 m of cable.
    void Red() {
        // Headend 1 and outlet 2 are tied by cable 3, which is 10 long: end 1 of the cable goes to
        // element 1 and end 2 to element 2, both on port 1. The colour 5 on both is what the first
        // test expects a solve to replace.
        Sql("INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, Pagina, Longitud, Color) "
            "VALUES ('EJ1', 1, 'CB1', 'CB', '2401', 1, 0, 5), "
            "('EJ1', 2, 'T1', 'T', '4143', 1, 0, 5), ('EJ1', 3, 'K1', 'CC', '5101', 1, 10, -1);"
            "INSERT INTO CabElems (Esquema, IDElem, IDCable, Toma, PuntaCable) VALUES "
            "('EJ1', 1, 3, 1, 1), ('EJ1', 2, 3, 1, 2)");
    }
    // The outlet level window: the row of bands I-V set to (minimo, maximo) and accepted.
    void Ventana(int minimo, int maximo, bool aceptar = true) {
        // The handler runs later, inside Ejecutar, so the numbers are captured by value. Only the
        // I-V row is set; every other row keeps what the window opens with.
        mGuion->manejarUnaVez(QStringLiteral("TfmNivelMinimo"), [=](QDialog& d) {
            Hijo<QSpinBox>(d, "spI_VMin")->setValue(minimo);
            Hijo<QSpinBox>(d, "spI_VMax")->setValue(maximo);
            Hijo<QPushButton>(d, aceptar ? "buAceptar" : "BtCancelar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
    // Registered for one showing only, so a test that expects the confirmation box twice registers
    // it twice.
    void ConexOK() {
        mGuion->manejarUnaVez(QStringLiteral("TFmConexOK"), [](QDialog& d) {
            Hijo<QPushButton>(d, "BtOK")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
};

} // namespace

// A first solve on the three-element network: no connectivity question comes, but the confirmation
// box does.
TEST_F(ResolverPrueba, PrimeraResolucionSinPreguntaConCajaDeConfirmacion) {
    Red();
    Ventana(47, 68);
    ConexOK();
    mGuion->responder(BtNo); // keep the stored headend levels?
    w->Ejecutar(QStringLiteral("imResolver"));
    // Only the question whether to keep the stored headend levels: nothing is at fault.
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(ResolverVentana::kPreguntaMantener));
    EXPECT_EQ(mGuion->dialogos(), QStringList({"TfmNivelMinimo", "TFmConexOK"}));
    EXPECT_EQ(Filas("Conexiones"), 3);
    EXPECT_EQ(Filas("Resultado"), 3 * 5); // headend, cable and outlet on a MATV page
    // Band I-V was set to 47..68. Slots 1, 3, 4 and 5 take those values. Slot 0 keeps return
    // 45..65, slot 2 keeps FM 40..70, and slots 6 and 7 keep IF 47..77, which shows in the max of
    // 77.
    const LimitesBanda min{45, 47, 40, 47, 47, 47, 47, 47};
    const LimitesBanda max{65, 68, 70, 68, 68, 68, 77, 77};
    EXPECT_EQ(w->Contexto().NivelTomaMin, min);
    EXPECT_EQ(w->Contexto().NivelTomaMax, max);
    EXPECT_EQ(w->BarraEstado().Mensaje(), QString());
    // Zero means each busy cursor set during the solve was taken down again.
    EXPECT_EQ(mGuion->nivelCursor(), 0);
    // The colours of the last solve are gone; the only outlet is both the best and the worst.
    plataforma::datos::Conexion bd(mEntorno.datos());
    plataforma::datos::Consulta q(bd, "SELECT ID, Color, MaxMin FROM Elementos WHERE Color <> -1");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), 2);
    EXPECT_EQ(q.valor(1).comoEntero(), 8);
    EXPECT_EQ(q.valor(2).comoTexto(), "+");
    EXPECT_FALSE(q.siguiente());
    // The computed headend levels were stored: the outlet sits at the minimum of band V.
    EXPECT_DOUBLE_EQ(
        plataforma::datos::Consulta(bd, "SELECT B5 FROM Esquemas").escalar().comoReal(), 49.95);
}

// The question opens beside the window of the levels it asks about, which is up meanwhile.
TEST_F(ResolverPrueba, LaPreguntaDeMantenerLosNivelesVaJuntoASuVentana) {
    Red();
    Ventana(47, 68);
    ConexOK();
    QString junto;
    QString niveles;
    // The callback sees each message as it is shown. The window beside it is read while it is
    // still visible, because it is gone once the command returns.
    mGuion->alMostrarMensaje([&](const plataforma::ui::Mensaje& m) {
        if (m.junto == nullptr || !m.junto->isVisible()) return;
        junto = m.junto->objectName();
        if (qobject_cast<const TfmNivelesCalculados*>(m.junto) != nullptr)
            niveles = pruebas::Hijo<QPlainTextEdit>(*m.junto, "niveles")->toPlainText();
    });
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imResolver"));
    EXPECT_EQ(junto, "fmNivelesCalculados");
    EXPECT_TRUE(niveles.contains("Banda V: 49.95")) << niveles.toStdString();
    // No levels window is left as a child of the main window after the command.
    EXPECT_EQ(w->findChildren<TfmNivelesCalculados*>().size(), 0u);
}

// A second solve on a schematic whose graph is already stored asks first whether to remake the
// connectivity. Answering No skips both the rebuild and its confirmation box.
TEST_F(ResolverPrueba, ConElGrafoGuardadoPreguntaYNoLoRehaceSiSeContestaNo) {
    Red();
    Ventana(47, 68);
    ConexOK();
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imResolver"));
    mGuion->olvidar();
    // Results are emptied so that the 15 rows counted afterwards can only come from the second
    // solve, made from the stored graph.
    Sql("DELETE FROM Resultado");
    Ventana(47, 68);
    // Answers are used in the order the questions come: first the connectivity question, then
    // whether to keep the levels.
    mGuion->responder(BtNo);
    mGuion->responder(BtSi); // keep the levels of the first solve
    w->Ejecutar(QStringLiteral("imResolver"));
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Confirm");
    EXPECT_EQ(mGuion->mensajes()[0].texto,
              QString::fromUtf8(ResolverVentana::kPreguntaConectividad));
    EXPECT_EQ(mGuion->dialogos(), QStringList({"TfmNivelMinimo"}));
    EXPECT_EQ(Filas("Resultado"), 15);
}

// Answering Yes rebuilds the graph, and the confirmation box shown is the same object as the first
// solve's.
TEST_F(ResolverPrueba, ConElGrafoGuardadoSiLoRehaceConLaMismaCaja) {
    Red();
    Ventana(47, 68);
    ConexOK();
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imResolver"));
    TFmConexOK* primera = resolver->ConexOK();
    ASSERT_NE(primera, nullptr);
    Ventana(47, 68);
    mGuion->responder(BtSi);
    mGuion->responder(BtNo);
    ConexOK();
    w->Ejecutar(QStringLiteral("imResolver"));
    EXPECT_EQ(resolver->ConexOK(), primera);
    // Every queued answer was asked for.
    EXPECT_EQ(mGuion->respuestasPendientes(), 0);
}

// Only an outlet is stored. The solve stops with an error before writing connections or changing
// the outlet's stored colour 5.
TEST_F(ResolverPrueba, SinCabeceraAvisaYNoTocaNada) {
    Sql("INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, Pagina, Color) VALUES "
        "('EJ1', 2, 'T1', 'T', '4143', 1, 5)");
    Ventana(47, 68);
    w->Ejecutar(QStringLiteral("imResolver"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(ResolverVentana::kSinCabecera));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "ERROR");
    EXPECT_EQ(Filas("Conexiones"), 0);
    plataforma::datos::Conexion bd(mEntorno.datos());
    EXPECT_EQ(plataforma::datos::Consulta(bd, "SELECT Color FROM Elementos WHERE ID = 2")
                  .escalar()
                  .comoEntero(),
              5);
    EXPECT_EQ(mGuion->nivelCursor(), 0);
}

// Cancelling the levels window leaves the limits as they were, writes nothing and leaves the
// command enabled for another try.
TEST_F(ResolverPrueba, CancelarNoCambiaNada) {
    Red();
    const LimitesBanda antes = w->Contexto().NivelTomaMin;
    Ventana(50, 60, false);
    w->Ejecutar(QStringLiteral("imResolver"));
    EXPECT_EQ(w->Contexto().NivelTomaMin, antes);
    EXPECT_TRUE(mGuion->mensajes().empty());
    EXPECT_EQ(Filas("Conexiones"), 0);
    EXPECT_EQ(Filas("Resultado"), 0);
    EXPECT_TRUE(w->Accion(QStringLiteral("imResolver"))->isEnabled());
}

// The levels window opens with the limits the previous solve accepted, 47..68. It is cancelled so
// that nothing else runs.
TEST_F(ResolverPrueba, LaVentanaSeAbreConLosNivelesEnVigor) {
    Red();
    Ventana(47, 68);
    ConexOK();
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imResolver"));
    int minimo = 0, maximo = 0;
    mGuion->manejarUnaVez(QStringLiteral("TfmNivelMinimo"), [&](QDialog& d) {
        minimo = Hijo<QSpinBox>(d, "spI_VMin")->value();
        maximo = Hijo<QSpinBox>(d, "spI_VMax")->value();
        Hijo<QPushButton>(d, "BtCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    w->Ejecutar(QStringLiteral("imResolver"));
    EXPECT_EQ(minimo, 47);
    EXPECT_EQ(maximo, 68);
}

// Splitter R9 is stored with no cable rows, so the solve names it by its Descr and writes neither
// connections nor results.
TEST_F(ResolverPrueba, DesconectadoParaYDejaElEsquemaSinGrafo) {
    Red();
    Sql("INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, Pagina) VALUES "
        "('EJ1', 4, 'R9', 'R2', '3102', 1)");
    Ventana(47, 68);
    w->Ejecutar(QStringLiteral("imResolver"));
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "El elemento R9 esta desconectado");
    EXPECT_EQ(Filas("Conexiones"), 0);
    EXPECT_EQ(Filas("Resultado"), 0);
    EXPECT_EQ(w->BarraEstado().Mensaje(), QString());
}

// A schematic known to be linked, over two pages, as a generated building is stored: a page
// connector given another label or another page in its dialog loses its partner, and the next
// solve names the element left alone instead of solving without the page past it.
TEST_F(ResolverPrueba, UnConectorCambiadoEnSuDialogoSeNombraAlResolver) {
    // Each case edits the page-2 output connector. The first gives it another label and keeps page
    // 2; the second keeps label Bj 1 but points it at page 1.
    struct Caso {
        const char* cambio;
        const char* etiqueta;
        const char* pagina;
    };
    const Caso casos[] = {{"etiqueta", "Bj 9", "2"}, {"página", "Bj 1", "1"}};
    TEsquema& e = *w->Esquema();
    // Page 2 copies page 1's type, mode and NDer. The cable rows for element 6 go in before the
    // connector is created with ID 6 below.
    Sql("UPDATE Esquemas SET Paginas = 2 WHERE Cod = 'EJ1';"
        "INSERT INTO Paginas (Esquema, Numero, Tipo, Modo, NDer) SELECT Esquema, 2, Tipo, Modo, "
        "NDer FROM Paginas WHERE Esquema = 'EJ1' AND Numero = 1;"
        // Page 2: the riser's input connector (placed first) feeding an outlet. Page 1: the
        // headend feeding the output connector (ID 6) that leads to page 2.
        "INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, Pagina, Longitud, Color) VALUES "
        "('EJ1', 1, 'Bj 1', 'PI', '1', 2, 0, -1), ('EJ1', 2, 'CB1', 'CB', '2401', 1, 0, -1), "
        "('EJ1', 3, 'T1', 'T', '4143', 2, 0, -1), ('EJ1', 4, 'K1', 'CC', '5101', 1, 10, -1), "
        "('EJ1', 5, 'K2', 'CC', '5101', 2, 10, -1);"
        "INSERT INTO CabElems (Esquema, IDElem, IDCable, Toma, PuntaCable) VALUES "
        "('EJ1', 2, 4, 1, 1), ('EJ1', 6, 4, 1, 2), ('EJ1', 1, 5, 1, 1), ('EJ1', 3, 5, 1, 2)");
    // Keeps the schema object's page count in step with the row just updated.
    e.PonerNumPaginas(2);
    const std::int32_t conector =
        compartido::HexAEntero(CrearElemento(e, e.Tablas(), CodigoEsquema("EJ1"), 6,
                                             TClaseElemento::PO, "2", "Bj 1", 0, 150, 150)
                                   .handle);
    // The connection points are loaded after the connector exists, so they include its point.
    TTablaPuntosConexion puntos;
    CargarPuntosConexion(e.Tablas(), puntos);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cambio);
        // Each case starts from a linked schematic: the connector's label and page are set back,
        // and connectivity is checked to find nothing.
        Sql("UPDATE Elementos SET Descr = 'Bj 1', Ref = '2' WHERE ID = 6");
        ASSERT_TRUE(ComprobarConectividad(e.Tablas(), "EJ1", puntos, false).empty());
        mGuion->olvidar();
        // Set by hand so that the edit can be seen to clear it.
        w->Contexto().EsquemaConectado = true;

        mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [&c](QDialog& d) {
            Hijo<QLineEdit>(d, "EdDescr")->setText(QString::fromUtf8(c.etiqueta));
            Hijo<QComboBox>(d, "cbRef")->setEditText(QString::fromUtf8(c.pagina));
            Hijo<QPushButton>(d, "BtAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // The element window is opened directly on the connector's handle, not through a command,
        // and is answered by the handler above.
        TFmElemento(w.get()).Editar(conector, e);
        EXPECT_FALSE(w->Contexto().EsquemaConectado);

        Ventana(47, 68);
        w->Ejecutar(QStringLiteral("imResolver"));
        ASSERT_EQ(mGuion->mensajes().size(), 2u);
        EXPECT_EQ(mGuion->mensajes()[0].texto, "El elemento Bj 1 esta desconectado");
        EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8("No hay conexión"));
        EXPECT_EQ(Filas("Resultado"), 0);
    }
}

TEST(TfmNivelMinimo, FilasABandasYCajasAcotadas) {
    // The values in force are clamped into the limits. Return min 30 becomes 45 and I-V min 84
    // becomes 70, while FM 50, inside 40..70, is kept.
    const LimitesBanda limMin{45, 45, 40, 45, 45, 45, 47, 47};
    const LimitesBanda limMax{65, 70, 70, 70, 70, 70, 77, 77};
    const LimitesBanda enVigor{30, 84, 50, 84, 84, 84, 60, 60}; // outside the ranges: held
    TfmNivelMinimo f(limMin, limMax, enVigor, enVigor);
    auto caja = [&f](const char* nombre) { return Hijo<QSpinBox>(f, nombre); };
    EXPECT_EQ(caja("spRetornoMin")->value(), 45);
    EXPECT_EQ(caja("spI_VMin")->value(), 70);
    EXPECT_EQ(caja("spFMMin")->value(), 50);
    caja("spRetornoMin")->setValue(60);
    caja("spRetornoMax")->setValue(62);
    caja("spI_VMin")->setValue(47);
    caja("spI_VMax")->setValue(66);
    // Reads the four edited boxes. AplicarNiveles then spreads the rows over the slots: return
    // 60..62 goes to slot 0, I-V 47..66 to slots 1, 3, 4 and 5, and FM and IF keep the 50 and 60
    // they opened with.
    TfmNivelMinimo::Niveles n{};
    EXPECT_TRUE(f.LeerNiveles(n));
    LimitesBanda min{}, max{};
    AplicarNiveles(n, min, max);
    EXPECT_EQ(min, (LimitesBanda{60, 47, 50, 47, 47, 47, 60, 60}));
    EXPECT_EQ(max, (LimitesBanda{62, 66, 50, 66, 66, 66, 60, 60}));
}

// Closing the window leaves it accepted; the Cancel button and Escape do not. The same Niveles is
// reused in each block.
TEST(TfmNivelMinimo, CancelarYEscapeQuitanLaAceptacionPeroCerrarNo) {
    const LimitesBanda l{40, 40, 40, 40, 40, 40, 40, 40};
    const LimitesBanda h{80, 80, 80, 80, 80, 80, 80, 80};
    TfmNivelMinimo::Niveles n{};
    {
        TfmNivelMinimo f(l, h, l, h);
        f.show();
        f.close();
        EXPECT_TRUE(f.LeerNiveles(n));
    }
    {
        TfmNivelMinimo f(l, h, l, h);
        Hijo<QPushButton>(f, "BtCancelar")->click();
        EXPECT_FALSE(f.LeerNiveles(n));
    }
    {
        TfmNivelMinimo f(l, h, l, h);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &esc);
        EXPECT_FALSE(f.LeerNiveles(n));
    }
}

// Taps placed with their tools on an automatic page are left to the solver: a solve gives
// each one a reference of its class from the catalogue, by its floor.
TEST_F(ResolverPrueba, LosDerivadoresColocadosConSuHerramientaRecibenReferencia) {
    // Only this test needs the element tools. Points come from a scripted source in place of the
    // mouse, and each tool takes the points queued before it runs.
    InstalarHerramientasElemento(*w);
    auto puntos = std::make_shared<plataforma::cadvista::FuenteGuion>();
    w->OCXDbCAD()->PonerFuente(puntos);
    puntos->Punto(100, 250);
    w->Ejecutar(QStringLiteral("imCabecera")); // ID 1
    puntos->Punto(100, 200).Punto(100, 150).Anular();
    w->Ejecutar(QStringLiteral("imDeriv2")); // IDs 2 and 3
    puntos->Punto(100, 100).Anular();
    w->Ejecutar(QStringLiteral("imDeriv2f")); // ID 4
    // The headend's reference, and the riser's cables: headend to the first tap's input, each
    // tap's trunk output to the next one's input.
    Sql("UPDATE Elementos SET Ref = '2401' WHERE Clase = 'CB';"
        "INSERT INTO Elementos (Esquema, ID, Clase, Ref, Pagina, Longitud) VALUES "
        "('EJ1', 5, 'CC', '5101', 1, 10), ('EJ1', 6, 'CC', '5101', 1, 10), "
        "('EJ1', 7, 'CC', '5101', 1, 10);"
        "INSERT INTO CabElems (Esquema, IDElem, IDCable, Toma, PuntaCable) VALUES "
        "('EJ1', 1, 5, 1, 1), ('EJ1', 2, 5, 1, 2), ('EJ1', 2, 6, 3, 1), ('EJ1', 3, 6, 1, 2), "
        "('EJ1', 3, 7, 3, 1), ('EJ1', 4, 7, 1, 2)");
    Ventana(47, 68);
    ConexOK();
    mGuion->responder(BtNo); // keep the stored headend levels?
    w->Ejecutar(QStringLiteral("imResolver"));

    plataforma::datos::Conexion bd(mEntorno.datos());
    // The LEFT JOIN keeps a tap whose reference is not in the catalogue, with a null class. That
    // gives an empty class, and the check below fails with the tap's ID and reference.
    plataforma::datos::Consulta q(bd, "SELECT e.ID, e.Ref, a.Clase FROM Elementos e LEFT JOIN "
                                      "Acabados a ON a.Ref = e.Ref WHERE e.Clase IN ('D2', 'DF') "
                                      "ORDER BY e.ID");
    // A tap of the catalogue (a two-output tap at the riser's end is looked up as a final one).
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(q.siguiente());
        const std::string clase = q.valor(2).esNulo() ? std::string() : q.valor(2).comoTexto();
        EXPECT_TRUE(clase == "D2" || clase == "DF")
            << q.valor(0).comoEntero() << ": " << q.valor(1).comoTexto();
    }
    EXPECT_FALSE(q.siguiente());
}
