// The schematic life cycle when one of its steps fails (the registry cannot be written, the
// save point cannot be written or read back, the tables refuse the rows, the process is killed):
// the command stops and loses nothing.
#include "vorn/editor/CicloEsquema.h"

#include "CicloEsquemaPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorn;
using plataforma::ui::BtCancelar;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_ciclo::CicloEsquemaPrueba;
namespace fs = std::filesystem;

using pruebas_ciclo::kVariableHijo;
using pruebas_ciclo::kVariableRegistroHijo;

// ---- A failing step stops its command and loses nothing ----------------------------------

// Closing and keeping the edits while the registry cannot be written: the schematic stays open
// with its marker and its save point, so that a process that ends now finds it at the next start.
TEST_F(CicloEsquemaPrueba, CerrarConSiSinRegistroNoBorraElPuntoGuardado) {
    {
        auto w = Ventana();
        Abrir(*w, "EJ1", {1});
        Elemento("EJ1", 2);
        BloquearRegistro();
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imCerrar"));
        EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
        EXPECT_TRUE(Habilitada(*w, "imGuardar"));
        EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
        EXPECT_TRUE(Salvaguarda());
        EXPECT_EQ(FinCorrecto(), "EJ1");
    } // the process ends here
    DesbloquearRegistro();
    mGuion->olvidar();

    Arrancar();
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaPrueba, CerrarConSiTrasElFalloConservaLasModificaciones) {
    auto w = Ventana();
    Abrir(*w, "EJ1", {1});
    Elemento("EJ1", 2);
    BloquearRegistro();
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    DesbloquearRegistro();
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));
    EXPECT_EQ(RegistrosRejilla("EJ1"), 0);
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}

// Closing without keeping while the registry cannot be written: the schematic is back at its
// save point, and marker and save point stay so that the next start puts back the same.
TEST_F(CicloEsquemaPrueba, CerrarConNoSinRegistroConservaMarcaYPuntoGuardado) {
    {
        auto w = Ventana();
        Abrir(*w, "EJ1", {1});
        Elemento("EJ1", 2);
        BloquearRegistro();
        mGuion->responder(BtNo);
        w->Ejecutar(QStringLiteral("imCerrar"));
        EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
        EXPECT_TRUE(Salvaguarda());
        EXPECT_EQ(FinCorrecto(), "EJ1");
    }
    DesbloquearRegistro();
    mGuion->olvidar();

    Arrancar();
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaPrueba, NuevoSinRegistroNoDejaEsquemaAMedias) {
    auto w = Ventana();
    BloquearRegistro();
    Nuevo(*w, "EJ2");
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    for (const char* tabla : {"Esquemas", "Paginas"}) {
        EXPECT_EQ(Filas(tabla, "EJ2"), 0) << tabla;
    }
    EXPECT_FALSE(Dibujo("EJ2"));
    EXPECT_TRUE(w->BarraEstado().Mensaje().isEmpty());
}

TEST_F(CicloEsquemaPrueba, AbrirSinRegistroNoAbreNiDejaPuntoGuardado) {
    auto w = Ventana();
    Abrir(*w, "EJ1", {1});
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    BloquearRegistro();
    Abrir(*w);
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
}

// A save point that cannot be written: Open opens nothing, "&Guardar" changes nothing.
TEST_F(CicloEsquemaPrueba, AbrirSinPuntoGuardadoNoAbre) {
    auto w = Ventana();
    Abrir(*w, "EJ1", {1});
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    ImpedirPuntoGuardado();
    Abrir(*w);
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
}

TEST_F(CicloEsquemaPrueba, GuardarMuestraElRelojMientrasEscribeElPuntoGuardado) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    ASSERT_EQ(mGuion->maximoNivelCursor(), 0);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    EXPECT_TRUE(Salvaguarda());
    EXPECT_EQ(mGuion->maximoNivelCursor(), 1);
    EXPECT_EQ(mGuion->nivelCursor(), 0);
}

TEST_F(CicloEsquemaPrueba, GuardarSinPuntoGuardadoNoHabilitaDeshacer) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    Elemento("EJ1", 1);
    ImpedirPuntoGuardado();
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_FALSE(Habilitada(*w, "imDeshacer"));
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
}

// A save point that cannot be read back: the program's own text, and the schematic stays open
// with its edits and its marker.
TEST_F(CicloEsquemaPrueba, PuntoGuardadoIlegibleNoCierraNiDeshace) {
    for (const char* orden : {"imCerrar", "imDeshacer"}) {
        SCOPED_TRACE(orden);
        auto w = Ventana();
        Abrir(*w, "EJ1", {1});
        Elemento("EJ1", 2);
        fs::resize_file(Datos() + "$$BACKUP.ZIP", 40);
        if (std::string(orden) == "imCerrar") mGuion->responder(BtNo);
        w->Ejecutar(QString::fromLatin1(orden));
        EXPECT_EQ(UltimoMensaje().texto, "La operación realizada no se ha podido ejecutar.");
        EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
        EXPECT_TRUE(Habilitada(*w, "imGuardar"));
        EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));
        EXPECT_TRUE(Salvaguarda());
        EXPECT_EQ(FinCorrecto(), "EJ1");
        // Keeping the edits still closes it, grid and title block out of its drawings.
        mGuion->olvidar();
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imCerrar"));
        EXPECT_TRUE(w->Esquema()->Codigo.empty());
        EXPECT_EQ(RegistrosRejilla("EJ1"), 0);
        EXPECT_EQ(FinCorrecto(), "");
        BorrarEsquemaDePrueba("EJ1");
    }
}

// The restore itself fails (the tables refuse the rows): nothing changes, the schematic is open
// again as it was, and marker and save point stay.
TEST_F(CicloEsquemaPrueba, RestauracionFallidaDejaElEsquemaAbiertoComoEstaba) {
    for (const char* orden : {"imCerrar", "imDeshacer"}) {
        SCOPED_TRACE(orden);
        auto w = Ventana();
        Abrir(*w, "EJ1", {1});
        Elemento("EJ1", 2);
        RechazarElementos(true);
        if (std::string(orden) == "imCerrar") mGuion->responder(BtNo);
        w->Ejecutar(QString::fromLatin1(orden));
        RechazarElementos(false);
        EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
        EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
        EXPECT_TRUE(Habilitada(*w, "imGuardar"));
        EXPECT_EQ(w->windowTitle(), "VORN 2.0  - [EJ1] Edificio Sol");
        EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));
        EXPECT_TRUE(Salvaguarda());
        EXPECT_EQ(FinCorrecto(), "EJ1");
        // Once the tables take the rows again the save point is there to go back to.
        mGuion->responder(BtNo);
        w->Ejecutar(QStringLiteral("imCerrar"));
        EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
        EXPECT_EQ(FinCorrecto(), "");
        BorrarEsquemaDePrueba("EJ1");
    }
}

// Runs only as the child of the test below: New, an edit, "&Guardar", another edit, and then the
// process is killed with the schematic open.
TEST_F(CicloEsquemaPrueba, DISABLED_ProcesoHijoMatadoConEsquemaAbierto) {
    if (qgetenv(kVariableHijo).isEmpty()) GTEST_SKIP();
    auto w = Ventana();
    w->show();
    Nuevo(*w, "EJ1");
    Elemento("EJ1", 1);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    Elemento("EJ1", 2);
    ::kill(::getpid(), SIGKILL);
}

TEST_F(CicloEsquemaPrueba, ProcesoMatadoConEsquemaAbiertoSeRestauraAlArrancar) {
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableHijo), QString::fromStdString(Datos()));
    entorno.insert(QString::fromLatin1(kVariableRegistroHijo),
                   QString::fromStdString(mEntorno.registro()));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The killed child cannot remove its own temporary folder: it makes it under this test's,
    // which goes with the test.
    const QString temporalHijo = mEntorno.dir() + QStringLiteral("/temporal-hijo");
    ASSERT_TRUE(QDir().mkpath(temporalHijo));
    entorno.insert(QStringLiteral("TMPDIR"), temporalHijo);
    hijo.setProcessEnvironment(entorno);
    hijo.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral(
             "--gtest_filter=CicloEsquemaPrueba.DISABLED_ProcesoHijoMatadoConEsquemaAbierto"),
         QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardOutput().toStdString();
    EXPECT_FALSE(
        QDir(temporalHijo).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    ASSERT_EQ(FinCorrecto(), "EJ1");
    ASSERT_TRUE(Salvaguarda());
    ASSERT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));

    Arrancar();
    ASSERT_GE(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto.toStdString(), CicloEsquemaVentana::kCierreIncorrecto);
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}
