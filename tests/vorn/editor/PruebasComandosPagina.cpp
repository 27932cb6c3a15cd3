// The page commands and "Reajustar a grid", through the main window.
#include "vorn/editor/ComandosPagina.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Colocacion.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;

namespace {

// Answers to the page dialog.
void Aceptar(QDialog& pagina) {
    Hijo<QPushButton>(pagina, "BtAceptar")->click();
}
// Cancelar clicks the page dialog's "BtCancelar" button, as Aceptar above clicks "BtAceptar".
// Either can be handed to PaginaResponde or Nuevo as the whole answer to the page dialog.
void Cancelar(QDialog& pagina) {
    Hijo<QPushButton>(pagina, "BtCancelar")->click();
}

// Each test gets its own data environment and scripted UI answers. It also gets a main window with
// the schematic cycle, the element tools and the page commands installed, and a document already
// created with menus enabled.
class ComandosPaginaPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;
    // A scripted point source. Nuevo hands it to the CAD view once a schematic exists, so point
    // input comes from the test rather than the mouse.
    std::shared_ptr<FuenteGuion> mPuntos = std::make_shared<FuenteGuion>();
    // Set in SetUp from InstalarCicloEsquema. InstalarComandosPagina is given this cycle, so it
    // must be installed after it.
    CicloEsquemaVentana* mCiclo = nullptr;

    void SetUp() override {
        // The data prefix is set on the context before the window is built from that context.
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        mCiclo = &InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        InstalarHerramientasElemento(*mVentana);
        InstalarComandosPagina(*mVentana, *mCiclo);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        // Connection points used by the cable test. AM point 3 sits at offset (0, -4) and R2 point
        // 1 at (0, 4), so an AM at (101, 103) and an R2 at (98, 139) put them at (101, 99) and
        // (98, 143).
        Bd().ejecutar("INSERT INTO \"PuntosConexion\" (\"Num\", \"Clase\", \"Tipo\", \"DespX\", "
                      "\"DespY\") VALUES (1, 'AM', 0, 0, 4), (3, 'AM', 1, 0, -4), "
                      "(1, 'R2', 0, 0, 4), (2, 'R2', 1, 4, 0)");
        // TablaPuntosConexion is exposed as const, so the cast is what lets the rows just inserted
        // be loaded into the window's table.
        CargarPuntosConexion(Bd(),
                             const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion()));
    }
    // The window is dropped explicitly here, while the scripted UI and the data environment are
    // still installed.
    void TearDown() override { mVentana.reset(); }

    // A new schematic ESQ1; the page dialog of page 1 answered by primera.
    void Nuevo(std::function<void(QDialog&)> primera = {}) {
        // The handler is registered before NuevoEsquema because the page dialog for page 1 is
        // shown during New. With no primera, no handler is registered.
        if (primera) PaginaResponde(primera);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        mVentana->OCXDbCAD()->PonerFuente(mPuntos);
    }
    void PaginaResponde(std::function<void(QDialog&)> respuesta) {
        // respuesta is captured by copy because the handler runs only when the dialog appears,
        // after PaginaResponde has returned.
        mGuion->manejarUnaVez(QStringLiteral("FmPagina"), [respuesta](QDialog& d) {
            respuesta(d);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    // Reads the first column of the first row as an integer, so the sql must yield a single value
    // such as a count.
    int Contar(const std::string& sql) { return int(Consulta(Bd(), sql).escalar().comoEntero()); }
    ElementoCreado Crear(TClaseElemento clase, const char* etiqueta, double x, double y) {
        return CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", etiqueta, 0, x,
                             y);
    }
};

class ReajustarPrueba : public ComandosPaginaPrueba {
protected:
    void SetUp() override {
        ComandosPaginaPrueba::SetUp();
        // Every Reajustar test starts from ESQ1 with page 1 accepted as the dialog offers it.
        Nuevo(Aceptar);
    }
};

TEST_F(ReajustarPrueba, AjustaLosElementosDeLaPaginaConSuCableYVaciaLaBarraDeProgreso) {
    const auto a = Crear(TClaseElemento::AM, "A1", 101, 103);
    const auto r = Crear(TClaseElemento::R2, "R1", 98, 139);
    // The cable's ends are exactly the AM's point 3 (101, 99) and the R2's point 1 (98, 143) from
    // SetUp's table, which the links below name as tomas 3 and 1.
    std::string h = DibujarTramoCable(*Esquema().Dibujo, "", 101, 99, 98, 143);
    const auto id =
        CrearCable(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, "C100", 1, h, 101, 99, 98, 143);
    Consulta enlaces(Bd(), "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                           "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?1, ?3, 3, 1), "
                           "('ESQ1', ?2, ?3, 1, 2)");
    // A1 is linked through its point 3 to cable end 1, and R1 through its point 1 to cable end 2.
    enlaces.param(1, Valor(a.id)).param(2, Valor(r.id)).param(3, Valor(id)).ejecutar();
    // Set beforehand so the test can show that reajustar clears the connected flag.
    mVentana->Contexto().EsquemaConectado = true;

    mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));

    // Grid 5 x 5 from 297 down: (101, 103) to (100, 102), (98, 139) to (100, 139): half a step
    // stays.
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Elementos\" WHERE \"Descr\" = 'A1' AND \"PosX\" = "
                     "100 AND \"PosY\" = 102"),
              1);
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Elementos\" WHERE \"Descr\" = 'R1' AND \"PosX\" = "
                     "100 AND \"PosY\" = 139"),
              1);
    // The cable ends follow their elements' moves. A1 shifts by (-1, -1), so end 1 goes from (101,
    // 99) to (100, 98). R1 shifts by (+2, 0), so end 2 goes from (98, 143) to (100, 143).
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Cable\" WHERE \"Pos1X\" = 100 AND \"Pos1Y\" = 98 "
                     "AND \"Pos2X\" = 100 AND \"Pos2Y\" = 143"),
              1);
    EXPECT_FALSE(mVentana->Contexto().EsquemaConectado);
    EXPECT_EQ(mVentana->BarraEstado().Progreso()->value(), 0);
    EXPECT_TRUE(mGuion->mensajes().empty());
}

// ---- Pages -----------------------------------------------------------------------------------

class PaginasPrueba : public ComandosPaginaPrueba {
protected:
    // A new schematic whose page 1 is accepted as offered; then n - 1 pages more, each accepted.
    void ConPaginas(int n) {
        // Page 1 is accepted as offered, then each further page comes from imNuevaPag with its
        // dialog accepted. The recorded messages are forgotten at the end so later checks count
        // only the test's own.
        Nuevo(Aceptar);
        for (int k = 2; k <= n; ++k) {
            PaginaResponde(Aceptar);
            mVentana->Ejecutar(QStringLiteral("imNuevaPag"));
        }
        ASSERT_EQ(Esquema().NumPaginas, n);
        mGuion->olvidar();
    }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }
    QStringList Pestanas() {
        QStringList r;
        // Tab captions in tab order, as shown under the view.
        for (int i = 0; i < mVentana->tsCAD()->count(); ++i) r << mVentana->tsCAD()->tabText(i);
        return r;
    }
};

TEST_F(PaginasPrueba, EsquemaNuevoDefineLaPaginaUnoConElDialogo) {
    // Values read from the dialog while it is open, before the test clicks ICT and accepts.
    bool automatico = false, matv = false, nivelApagado = false, banderasApagadas = false;
    QString nivel, numero;
    Nuevo([&](QDialog& d) {
        automatico = Hijo<QRadioButton>(d, "RbAutomatico")->isChecked();
        matv = Hijo<QRadioButton>(d, "RbMATV")->isChecked();
        nivel = Hijo<QLineEdit>(d, "EdNivel")->text();
        numero = Hijo<QLineEdit>(d, "EdPagina")->text();
        // In automatic mode the level edit, its label and both flag boxes are disabled.
        nivelApagado =
            !Hijo<QLineEdit>(d, "EdNivel")->isEnabled() && !Hijo<QLabel>(d, "LbNivel")->isEnabled();
        banderasApagadas = !Hijo<QCheckBox>(d, "chCorriente")->isEnabled() &&
                           !Hijo<QCheckBox>(d, "chExterior")->isEnabled();
        Hijo<QRadioButton>(d, "RbICT")->click();
        Aceptar(d);
    });
    EXPECT_TRUE(automatico);
    EXPECT_TRUE(matv);
    EXPECT_TRUE(nivelApagado);
    EXPECT_TRUE(banderasApagadas);
    EXPECT_EQ(nivel, "75");
    EXPECT_EQ(numero, "1");
    // The stored row concatenates Numero 1, Tipo I (from ICT), Modo P (automatic), NDer 75.0 and
    // PasoC 1.
    EXPECT_EQ(Texto("SELECT \"Numero\" || \"Tipo\" || \"Modo\" || \"NDer\" || \"PasoC\" FROM "
                    "\"Paginas\""),
              "1IP75.01");
    EXPECT_EQ(mVentana->BarraEstado().Panel(0), "ICT");
    // The tabs are only checked for visibility when the window itself is shown.
    EXPECT_TRUE(mVentana->tsCAD()->isVisible() || !mVentana->isVisible());
    EXPECT_EQ(Pestanas(), QStringList{"Pág 1"});
}

TEST_F(PaginasPrueba, ReglasDelDialogoSegunModoYTipo) {
    ConPaginas(1);
    struct Paso {
        const char* boton;
        bool asistido, nivel, exteriorMarcado, corrienteMarcado;
        const char* tipo;
    };
    // Steps run in order on one dialog, so each expectation depends on the steps before it. SCATV
    // forces assisted mode and checks the outside flag. Automatic then falls back to MATV, and ICT
    // checks the mains flag. The outside box is enabled exactly when it is checked.
    const Paso pasos[] = {
        {"RbSCATV", true, true, true, false, "RbSCATV"},
        {"RbAutomatico", false, false, false, false, "RbMATV"},
        {"RbAsistido", true, true, false, false, "RbMATV"},
        {"RbICT", true, true, false, true, "RbICT"},
        {"RbSMATV", true, true, false, false, "RbSMATV"},
    };
    std::vector<std::string> fallos;
    PaginaResponde([&](QDialog& d) {
        for (const Paso& p : pasos) {
            Hijo<QRadioButton>(d, p.boton)->click();
            const bool bien =
                Hijo<QRadioButton>(d, "RbAsistido")->isChecked() == p.asistido &&
                Hijo<QLineEdit>(d, "EdNivel")->isEnabled() == p.nivel &&
                Hijo<QCheckBox>(d, "chExterior")->isChecked() == p.exteriorMarcado &&
                Hijo<QCheckBox>(d, "chExterior")->isEnabled() == p.exteriorMarcado &&
                Hijo<QCheckBox>(d, "chCorriente")->isChecked() == p.corrienteMarcado &&
                Hijo<QRadioButton>(d, p.tipo)->isChecked();
            // Failing steps are collected rather than asserted inside the handler, so one report
            // lists every button whose rules broke.
            if (!bien) fallos.push_back(p.boton);
        }
        Cancelar(d);
    });
    mVentana->Ejecutar(QStringLiteral("imEdPagina"));
    // gtest streams the message only when the check fails, that is when fallos has an entry, so
    // front() is never taken on an empty vector.
    EXPECT_TRUE(fallos.empty()) << fallos.front();
    // The dialog was cancelled, so page 1 keeps the automatic MATV it was created with.
    EXPECT_EQ(Texto("SELECT \"Tipo\" || \"Modo\" FROM \"Paginas\""), "MP"); // cancelled
}

TEST_F(PaginasPrueba, NivelQueNoEsNumeroSeRechazaConSuMensaje) {
    ConPaginas(1);
    bool abierto = false;
    PaginaResponde([&](QDialog& d) {
        Hijo<QRadioButton>(d, "RbAsistido")->click();
        auto* nivel = Hijo<QLineEdit>(d, "EdNivel");
        nivel->clear();
        nivel->insert(QStringLiteral("72.5"));
        // "x" after "72.5" leaves text that is not a number, so the first Aceptar must be refused.
        nivel->insert(QStringLiteral("x"));
        Aceptar(d);
        // Refused: the dialog stays until the level is a number.
        abierto = d.isVisible();
        nivel->setText(QStringLiteral("72.5"));
        Aceptar(d);
    });
    mVentana->Ejecutar(QStringLiteral("imEdPagina"));
    EXPECT_TRUE(abierto);
    ASSERT_FALSE(mGuion->mensajes().empty());
    EXPECT_EQ(mGuion->mensajes().front().texto, "El nivel deberá ser un valor real");
    EXPECT_EQ(mGuion->mensajes().front().titulo, "Valor no valido");
    // The accepted retry stores assisted mode and level 72.5. The type panel still shows MATV
    // since the type was not touched.
    EXPECT_EQ(Texto("SELECT \"Modo\" || \"NDer\" FROM \"Paginas\""), "A72.5");
    EXPECT_EQ(mVentana->BarraEstado().Panel(0), "MATV");
}

TEST_F(PaginasPrueba, PaginaNuevaParteDeLaAnteriorYTomaSuPestanaYDibujo) {
    ConPaginas(1);
    // Page 1 is changed straight in the table so that the new page's defaults can be traced to it.
    Bd().ejecutar("UPDATE \"Paginas\" SET \"Modo\" = 'A', \"Tipo\" = 'F', \"NDer\" = 70.4");
    bool asistido = false, smatv = false;
    QString nivel, numero;
    PaginaResponde([&](QDialog& d) {
        asistido = Hijo<QRadioButton>(d, "RbAsistido")->isChecked();
        smatv = Hijo<QRadioButton>(d, "RbSMATV")->isChecked();
        nivel = Hijo<QLineEdit>(d, "EdNivel")->text();
        numero = Hijo<QLineEdit>(d, "EdPagina")->text();
        Aceptar(d);
    });
    mVentana->Ejecutar(QStringLiteral("imNuevaPag"));
    EXPECT_TRUE(asistido);
    EXPECT_TRUE(smatv);
    // Page 1's level 70.4 is offered as "70", and accepting stores 70.0 for page 2, with F shown
    // as SMATV and mode A kept.
    EXPECT_EQ(nivel, "70");
    EXPECT_EQ(numero, "2");
    EXPECT_EQ(Pestanas(), (QStringList{"Pág 1", "Pág 2"}));
    EXPECT_EQ(mVentana->tsCAD()->currentIndex(), 1);
    EXPECT_EQ(Esquema().PaginaActual, 2);
    EXPECT_EQ(mVentana->BarraEstado().Panel(1), "Pág. 2 de 2");
    EXPECT_EQ(Texto("SELECT \"Paginas\" FROM \"Esquemas\""), "2");
    EXPECT_EQ(Texto("SELECT \"Tipo\" || \"Modo\" || \"NDer\" FROM \"Paginas\" WHERE \"Numero\" = "
                    "2"),
              "FA70.0");
    // The new page gets its own drawing file next to the schematic's.
    EXPECT_TRUE(std::filesystem::exists(Esquema().FicheroPagina(2) + ".DBF"));
}

TEST_F(PaginasPrueba, PaginaNuevaCanceladaNoAnadeNada) {
    ConPaginas(1);
    PaginaResponde(Cancelar);
    mVentana->Ejecutar(QStringLiteral("imNuevaPag"));
    EXPECT_EQ(Esquema().NumPaginas, 1);
    EXPECT_EQ(Pestanas(), QStringList{"Pág 1"});
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Paginas\""), 1);
    // A cancelled new page leaves no row, tab or drawing file behind.
    EXPECT_FALSE(std::filesystem::exists(Esquema().FicheroPagina(2) + ".DBF"));
}

TEST_F(PaginasPrueba, IrAPaginaPreguntaHastaQueElNumeroEsUnaPagina) {
    ConPaginas(3);
    // Queued answers: "abc" is not digits, "0" and "7" fall outside [1, 3], and "2" is accepted.
    for (const char* t : {"abc", "0", "7", "2"}) mGuion->responderTexto(QString::fromLatin1(t));
    mVentana->Ejecutar(QStringLiteral("imActivarPg"));
    const auto cajas = mGuion->llamadas(QStringLiteral("texto"));
    ASSERT_EQ(cajas.size(), 4u);
    EXPECT_EQ(cajas[0].titulo, "Cambiar página");
    // After the '|' comes the value offered in the box. The first offers the current page 3. A
    // non-digit entry is not carried over, but an out-of-range number is offered again in the next
    // box.
    EXPECT_EQ(cajas[0].detalle, "Introduzca el nuevo número de Página [ 1, 3 ]:|3");
    EXPECT_EQ(cajas[1].detalle.section('|', 1), "3");
    EXPECT_EQ(cajas[2].detalle.section('|', 1), "0");
    EXPECT_EQ(cajas[3].detalle.section('|', 1), "7");
    QStringList textos;
    for (const auto& m : mGuion->mensajes()) textos << m.texto + "/" + m.titulo;
    EXPECT_EQ(textos, (QStringList{"Sólo se admiten dígitos/Número de Página erronea",
                                   "Esa página no existe/Número de Página erronea",
                                   "Esa página no existe/Número de Página erronea"}));
    EXPECT_EQ(Esquema().PaginaActual, 2);
    EXPECT_EQ(mVentana->tsCAD()->currentIndex(), 1);
    EXPECT_EQ(mVentana->BarraEstado().Panel(1), "Pág. 2 de 3");
}

TEST_F(PaginasPrueba, IrAPaginaCanceladoSigueEnLaPagina) {
    ConPaginas(2);
    mGuion->responderTexto(QStringLiteral("9"));
    // nullopt answers the second box as cancelled, after "9" was refused.
    mGuion->responderTexto(std::nullopt);
    mVentana->Ejecutar(QStringLiteral("imActivarPg"));
    EXPECT_EQ(Esquema().PaginaActual, 2);
    EXPECT_EQ(mGuion->llamadas(QStringLiteral("texto")).size(), 2u);
}

TEST_F(PaginasPrueba, LaPestanaAbreSuPagina) {
    ConPaginas(3);
    // The type is changed only in the table, so the SCATV panel shows the page's type is read
    // again when its tab is selected.
    Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'S' WHERE \"Numero\" = 1");
    mVentana->tsCAD()->setCurrentIndex(0);
    EXPECT_EQ(Esquema().PaginaActual, 1);
    EXPECT_EQ(mVentana->BarraEstado().Panel(1), "Pág. 1 de 3");
    EXPECT_EQ(mVentana->BarraEstado().Panel(0), "SCATV");
}

TEST_F(PaginasPrueba, BorrarUnaPaginaRenumeraLasPestanasYMuestraLaSiguiente) {
    ConPaginas(3);
    // The element is created while the third tab is current, which places it on page 3.
    const auto en3 = [&] {
        mVentana->tsCAD()->setCurrentIndex(2);
        return Crear(TClaseElemento::R2, "R9", 50, 50);
    }();
    mVentana->tsCAD()->setCurrentIndex(1);
    mGuion->responder(plataforma::ui::BtSi);
    mVentana->Ejecutar(QStringLiteral("imBorrarPg"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "¿ Seguro que desea Ud. eliminar esta página ?");
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "ATENCIÓN");
    EXPECT_EQ(Pestanas(), (QStringList{"Pág 1", "Pág 2"}));
    EXPECT_EQ(Esquema().NumPaginas, 2);
    EXPECT_EQ(Esquema().PaginaActual, 2);
    EXPECT_EQ(mVentana->BarraEstado().Panel(1), "Pág. 2 de 2");
    // Deleting page 2 renumbers the old page 3 as 2, elements included, and page 2 becomes
    // current.
    EXPECT_EQ(Contar("SELECT \"Pagina\" FROM \"Elementos\" WHERE \"Descr\" = 'R9'"), 2);
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Paginas\""), 2);
    // The element of the old page 3 is in the drawing now shown as page 2.
    EXPECT_TRUE(Esquema().Dibujo->Seek("E" + en3.handle));
}

TEST_F(PaginasPrueba, LaUnicaPaginaNoSeBorraYNoNoEsSi) {
    ConPaginas(1);
    // With one page the delete is refused with a notice, and no question is asked.
    mVentana->Ejecutar(QStringLiteral("imBorrarPg"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto,
              "No se puede borrar la última página de un esquema.\nDeberá borrar TODO el esquema.");
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Atención");

    PaginaResponde(Aceptar);
    mVentana->Ejecutar(QStringLiteral("imNuevaPag"));
    // No at the confirmation keeps both pages and both rows.
    mGuion->responder(plataforma::ui::BtNo);
    mVentana->Ejecutar(QStringLiteral("imBorrarPg"));
    EXPECT_EQ(Esquema().NumPaginas, 2);
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Paginas\""), 2);
}

} // namespace

// F1 anywhere in the page dialog opens the page dialog's own help topic.
TEST_F(PaginasPrueba, F1EnElDialogoDePaginaAbreSuAyuda) {
    ConPaginas(1);
    PaginaResponde([](QDialog& d) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // The key goes to the level edit, not the dialog, and sendEvent delivers it before
        // Cancelar runs.
        QCoreApplication::sendEvent(Hijo<QLineEdit>(d, "EdNivel"), &f1);
        Cancelar(d);
    });
    mVentana->Ejecutar(QStringLiteral("imEdPagina"));
    const auto ayuda = mGuion->llamadas(QStringLiteral("ayuda"));
    ASSERT_EQ(ayuda.size(), 1u);
    EXPECT_EQ(ayuda[0].detalle, "AYUDADIBUJO.HLP");
    EXPECT_EQ(ayuda[0].numero, 400);
}
