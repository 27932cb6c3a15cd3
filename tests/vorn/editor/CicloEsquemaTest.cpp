// The schematic life cycle driven through the main window with scripted answers: New, save
// point, Undo, Close Yes/No/Cancel, Open, and the crash recovery at start-up.
#include "vorn/editor/CicloEsquema.h"

#include "EntornoPrueba.h"
#include "platform/cad/Dibujo.h"
#include "platform/datos/Consulta.h"
#include "platform/registro/Registro.h"
#include "platform/ui/ServiciosUIGuion.h"
#include "shared/ClavesRegistro.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogs/TFmEdEsquema.h"
#include "vorn/editor/dialogs/TFmSelEsquema.h"
#include "vorn/editor/dialogs/TfmSelecFondos.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorn;
using plataforma::ui::BtCancelar;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
namespace fs = std::filesystem;

namespace {

// These variables carry the parent's data prefix and registry file to the child process of the
// kill test.
constexpr char kVariableHijo[] = "VORN_CICLO_HIJO_DATOS";
constexpr char kVariableRegistroHijo[] = "VORN_CICLO_HIJO_REGISTRO";

class CicloEsquemaTest : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    // This is the scripted UI. It replays queued button answers and dialog handlers in order, and
    // it records every message shown.
    plataforma::ui::GuionInstalado mGuion;

    // Without the variable the fixture uses its own installation. With it, both the data prefix
    // and the registry point at the parent's, so the child's leftovers are what the parent later
    // inspects.
    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        // A child process started by the kill test works on its parent's installation.
        const QByteArray hijo = qgetenv(kVariableHijo);
        if (!hijo.isEmpty()) {
            mEntorno.ctx.PrefijoDatos = hijo.toStdString();
            mEntorno.ctx.FicheroRegistro = qgetenv(kVariableRegistroHijo).toStdString();
            qputenv("VORN_REGISTRO", qgetenv(kVariableRegistroHijo));
        }
    }
    // File names are appended straight to this prefix, with no separator added.
    std::string Datos() const { return mEntorno.ctx.PrefijoDatos; }

    // A main window as Iniciar leaves it, with the life cycle installed.
    std::unique_ptr<TFmPrincipal> Ventana() {
        // The steps are: build the window, install the life cycle, create the document, then
        // enable the menus. This matches the state the comment above names.
        auto w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*w, mEntorno.ctx);
        w->CrearDocumento();
        w->HabilitarMenus(true);
        return w;
    }

    void Nuevo(TFmPrincipal& w, const char* codigo) {
        // The handler runs once, on the next FmEdEsquema dialog. It clears both folio fields, so
        // the new schematic has no background pictures.
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [codigo](QDialog& d) {
            auto& f = static_cast<TFmEdEsquema&>(d);
            f.DEdCod->setText(QString::fromLatin1(codigo));
            f.DEdDescr->setText(QStringLiteral("Edificio Sol"));
            f.DEdFolio->clear();
            f.DEdFolio1->clear();
            f.BuAceptar->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imNuevo"));
    }

    void Abrir(TFmPrincipal& w) {
        // Row 0 is taken. Each test that opens a schematic has only one in the table, so the row
        // is always that schematic.
        mGuion->manejarUnaVez(QStringLiteral("FmSelEsquema"), [](QDialog& d) {
            auto& f = static_cast<TFmSelEsquema&>(d);
            f.Rejilla->selectRow(0);
            f.BuAceptar->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imAbrir"));
    }

    // An edit of the schematic: one element row.
    void Elemento(const char* codigo, int id) {
        // The row is written through a separate connection, behind the window's back, just as an
        // edit by the program would leave it.
        plataforma::datos::Conexion bd(Datos());
        plataforma::datos::Consulta q(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", "
                                          "\"Clase\", \"Pagina\") VALUES (?, ?, 'R2', 1)");
        q.param(1, plataforma::datos::Valor(std::string(codigo)))
            .param(2, plataforma::datos::Valor(id));
        q.ejecutar();
    }
    std::vector<int> Elementos(const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        plataforma::datos::Consulta q(
            bd, "SELECT \"ID\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? ORDER BY \"ID\"");
        q.param(1, plataforma::datos::Valor(std::string(codigo)));
        std::vector<int> ids;
        while (q.siguiente()) ids.push_back(int(q.valor(0).comoEntero()));
        return ids;
    }
    int Filas(const char* tabla, const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        // Esquemas is keyed by Cod, and every other table is keyed by Esquema. So Filas("Paginas",
        // "EJ1") counts the rows whose Esquema is EJ1.
        const std::string columna = std::string(tabla) == "Esquemas" ? "Cod" : "Esquema";
        plataforma::datos::Consulta q(bd, "SELECT COUNT(*) FROM \"" + std::string(tabla) +
                                              "\" WHERE trim(\"" + columna + "\") = ?");
        q.param(1, plataforma::datos::Valor(std::string(codigo)));
        return int(q.escalar().comoEntero());
    }
    std::string FinCorrecto() {
        namespace reg = plataforma::registro;
        // This reads the marker that holds the code of the open schematic. The tests expect an
        // empty text once nothing is open or the cycle has finished cleanly.
        reg::Registro r(reg::Raiz::Usuarios, mEntorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        return r.leerTexto(compartido::valores::FinCorrecto);
    }
    // This is the save point archive that the cycle writes beside the data.
    bool Salvaguarda() const { return fs::exists(Datos() + "$$BACKUP.ZIP"); }
    // Only page 00's drawing file is checked.
    bool Dibujo(const char* codigo) const { return fs::exists(Datos() + codigo + "00.DBF"); }
    // Live records of the grid and the title block in page 1's drawing file.
    int RegistrosRejilla(const char* codigo, const char* pagina = "00") const {
        plataforma::cad::Dibujo d;
        d.OpenDrawing(Datos() + codigo + pagina);
        int n = 0;
        // A record counts only if it is not deleted and its layer is GRID or CAJA. An out-of-range
        // layer index throws from at().
        for (const auto& r : d.Registros()) {
            const std::string& capa = d.Capas().at(std::size_t(r.capa)).nombre;
            if (!r.borrado && (capa == "GRID" || capa == "CAJA")) ++n;
        }
        return n;
    }
    static bool Habilitada(TFmPrincipal& w, const char* nombre) {
        // An action that is not found counts as disabled, not as a crash.
        QAction* a = w.Accion(QString::fromLatin1(nombre));
        return a != nullptr && a->isEnabled();
    }

    // Start-up as the program runs it; the window is closed as soon as it shows.
    void Arrancar() {
        TFmPrincipal w(mEntorno.ctx);
        InstalarCicloEsquema(w, mEntorno.ctx);
        // With a zero delay, the slot runs once Iniciar's event loop is running, after any
        // start-up recovery. It queues Yes for the exit question and closes the window.
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(BtSi);
            w.close();
        });
        w.Iniciar();
    }
};

} // namespace

TEST_F(CicloEsquemaTest, NuevoGuardarDeshacerCerrarSinGuardarYAbrir) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(FinCorrecto(), "EJ1");
    // Titles are compared exactly, spacing included. After New the expected title has one space
    // before the dash; after Undo and Open it has two.
    EXPECT_EQ(w->windowTitle(), "VORN 2.0 - [EJ1] Edificio Sol");
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_FALSE(Habilitada(*w, "imDeshacer"));
    EXPECT_FALSE(Salvaguarda()); // creating writes no save point
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(Filas("Paginas", "EJ1"), 1);
    EXPECT_EQ(w->tsCAD()->count(), 1);

    Elemento("EJ1", 1);
    // Yes is queued for the save question that "&Guardar" asks below.
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    ASSERT_FALSE(mGuion->mensajes().empty());
    const auto& pregunta = mGuion->mensajes().back();
    EXPECT_EQ(pregunta.texto, "¿Desea Ud. guardar el esquema actual?");
    EXPECT_EQ(pregunta.titulo, "Almacenar Esquema");
    // The buttons are compared as one bit mask.
    EXPECT_EQ(pregunta.botones, unsigned(BtSi | BtNo | BtCancelar));
    EXPECT_TRUE(Salvaguarda());
    EXPECT_TRUE(Habilitada(*w, "imDeshacer"));

    // "Deshacer" goes back to the save point, which stays.
    Elemento("EJ1", 2);
    // Undo asks nothing here, so no answer is queued. At the end, the pending-answers check proves
    // every queued answer was used.
    w->Ejecutar(QStringLiteral("imDeshacer"));
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(w->windowTitle(), "VORN 2.0  - [EJ1] Edificio Sol");
    EXPECT_TRUE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "EJ1");

    // Close without keeping: the schematic is as saved, the archive and the marker are gone.
    Elemento("EJ1", 3);
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    EXPECT_TRUE(Dibujo("EJ1"));

    // Open writes the save point at once.
    Abrir(*w);
    ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(w->windowTitle(), "VORN 2.0  - [EJ1] Edificio Sol");
    EXPECT_TRUE(Salvaguarda());
    EXPECT_TRUE(Habilitada(*w, "imDeshacer"));
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});

    // An opened schematic whose save point has gone is never deleted by a No at the close.
    fs::remove(Datos() + "$$BACKUP.ZIP");
    Elemento("EJ1", 4);
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(FinCorrecto(), "");
    // Zero pending answers means each queued Yes or No was taken by exactly one question.
    EXPECT_EQ(mGuion->respuestasPendientes(), 0);
}

TEST_F(CicloEsquemaTest, CerrarConSiConservaYCancelarNoCambiaNada) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    Elemento("EJ1", 7);

    // Cancel at the close leaves the schematic open, the marker set and the save point in place.
    mGuion->responder(BtCancelar);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_TRUE(Salvaguarda());
    EXPECT_GT(RegistrosRejilla("EJ1"), 0); // saved with grid and title block

    // The window's close request asks the same question.
    mGuion->responder(BtCancelar);
    // The close request returns false when the question is answered Cancel, so the window stays
    // open.
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");

    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    // Yes keeps element 7, which was added after the save point.
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{7});
    EXPECT_EQ(RegistrosRejilla("EJ1"), 0); // stripped from the stored drawings
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
}

TEST_F(CicloEsquemaTest, NuevoCerradoSinGuardarDesaparece) {
    auto w = Ventana();
    Nuevo(*w, "EJ2");
    Elemento("EJ2", 1);
    // Without a save point "Deshacer" has nothing to go back to and touches nothing.
    w->Ejecutar(QStringLiteral("imDeshacer"));
    EXPECT_EQ(Elementos("EJ2"), std::vector<int>{1});
    EXPECT_EQ(w->Esquema()->Codigo, "EJ2");
    // With no save point, No removes the new schematic from all three tables and deletes its
    // drawing.
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    for (const char* tabla : {"Esquemas", "Paginas", "Elementos"}) {
        EXPECT_EQ(Filas(tabla, "EJ2"), 0) << tabla;
    }
    EXPECT_FALSE(Dibujo("EJ2"));
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaTest, NuevoCanceladoNoDejaEsquema) {
    auto w = Ventana();
    mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
        static_cast<TFmEdEsquema&>(d).BuCancelar->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    w->Ejecutar(QStringLiteral("imNuevo"));
    // A cancelled New leaves no schematic, no marker and no message on the window.
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_TRUE(w->Mensaje().isEmpty());
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
}

// What a process killed while a schematic is open leaves behind: the marker, the save point and
// the edits made since. The next start-up puts the schematic back as saved.
TEST_F(CicloEsquemaTest, ArranqueTrasCierreAnormalRestauraElPuntoGuardado) {
    {
        // The window is destroyed at the end of this scope without "&Cerrar", so the marker and
        // the save point stay.
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imGuardar"));
        Elemento("EJ1", 2);
        ASSERT_EQ(FinCorrecto(), "EJ1");
    } // no close: the window goes as with a killed process
    ASSERT_TRUE(Salvaguarda());
    // Recorded messages are cleared, so index 0 below is the first message of the start-up.
    mGuion->olvidar();

    Arrancar();
    ASSERT_GE(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto.toStdString(), CicloEsquemaVentana::kCierreIncorrecto);
    // Element 2, added after the save point, is gone, and element 1 from the save point remains.
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaTest, ArranqueTrasCierreAnormalBorraElEsquemaNuncaGuardado) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ2");
        Elemento("EJ2", 1);
    }
    // The marker still names EJ2, but there is no archive. At start-up this case deletes the
    // schematic rather than restoring it.
    ASSERT_EQ(FinCorrecto(), "EJ2");
    ASSERT_FALSE(Salvaguarda());
    mGuion->olvidar();

    Arrancar();
    // Only the exit question: the never-saved schematic goes silently.
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    // The single message is the exit question answered by Arrancar.
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Salir de VORN 2.0");
    EXPECT_EQ(Filas("Esquemas", "EJ2"), 0);
    EXPECT_EQ(Filas("Elementos", "EJ2"), 0);
    EXPECT_FALSE(Dibujo("EJ2"));
    EXPECT_EQ(FinCorrecto(), "");
}

// A damaged save point is never taken for the schematic: rows and archive stay, and so does
// the marker, for the next start.
TEST_F(CicloEsquemaTest, ArranqueConPuntoGuardadoDanadoNoBorraNada) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imGuardar"));
    }
    // The archive is truncated to 40 bytes, so it can no longer be read as the save point.
    fs::resize_file(Datos() + "$$BACKUP.ZIP", 40);
    mGuion->olvidar();

    Arrancar();
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_TRUE(Salvaguarda());
    // The marker is left set, so the next start-up meets the same state again.
    EXPECT_EQ(FinCorrecto(), "EJ1");
}

// Runs only as the child of the test below: New, an edit, "&Guardar", another edit, and then the
// process is killed with the schematic open.
TEST_F(CicloEsquemaTest, DISABLED_ProcesoHijoMatadoConEsquemaAbierto) {
    // Run directly without the variable, this test only skips. The parent starts it with the
    // variable set.
    if (qgetenv(kVariableHijo).isEmpty()) GTEST_SKIP();
    auto w = Ventana();
    // The window is shown, unlike in the other tests, so the kill happens with the window live.
    w->show();
    Nuevo(*w, "EJ1");
    Elemento("EJ1", 1);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    Elemento("EJ1", 2);
    ::kill(::getpid(), SIGKILL);
}

TEST_F(CicloEsquemaTest, ProcesoMatadoConEsquemaAbiertoSeRestauraAlArrancar) {
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child gets the parent's data prefix and registry file, and an offscreen platform so it
    // needs no display.
    entorno.insert(QString::fromLatin1(kVariableHijo), QString::fromStdString(Datos()));
    entorno.insert(QString::fromLatin1(kVariableRegistroHijo),
                   QString::fromStdString(mEntorno.registro()));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(entorno);
    // The same test binary is started with a filter that selects only the disabled child test,
    // plus the flag that lets disabled tests run.
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral(
                    "--gtest_filter=CicloEsquemaTest.DISABLED_ProcesoHijoMatadoConEsquemaAbierto"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    // The wait is 120000 ms, two minutes, for the child to end.
    ASSERT_TRUE(hijo.waitForFinished(120000));
    // SIGKILL must show as a crash exit. The child's output is attached to the failure message.
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardOutput().toStdString();
    ASSERT_EQ(FinCorrecto(), "EJ1");
    ASSERT_TRUE(Salvaguarda());
    // Both edits made in the child are still in the table before the restart.
    ASSERT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));

    Arrancar();
    ASSERT_GE(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto.toStdString(), CicloEsquemaVentana::kCierreIncorrecto);
    // The restart brings back the save point, which holds only element 1.
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaTest, PrimeraPaginaHastaQueSeAcepte) {
    auto w = Ventana();
    auto& ciclo = *w->findChild<CicloEsquemaVentana*>(QStringLiteral("CicloEsquema"));
    int veces = 0;
    // The hook replaces the first-page editor and returns true only on the third call. Calls 1 and
    // 2 give false, so the warning is shown twice.
    ciclo.EditarPrimeraPagina = [&](TFmPrincipal&) { return ++veces == 3; };
    Nuevo(*w, "EJ3");
    EXPECT_EQ(veces, 3);
    int avisos = 0;
    for (const auto& m : mGuion->mensajes()) {
        avisos += m.texto == QStringLiteral("Deberá definir la primera página");
    }
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(w->Esquema()->Codigo, "EJ3");
}

TEST_F(CicloEsquemaTest, CambiarFondosSoloParaLaSesion) {
    const QString bmp = QString::fromStdString(Datos() + "plano.bmp");
    // A 20 by 14 white image is saved as the one existing BMP that the file dialog may return.
    QImage imagen(20, 14, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    ASSERT_TRUE(imagen.save(bmp, "BMP"));
    auto w = Ventana();
    Nuevo(*w, "EJ1");

    struct Caso {
        bool aceptar;
        std::string fondo, fondo1;
    };
    // With Accept, the chosen BMP and the typed name are both kept. With Cancel, the first field
    // is emptied and the second is still taken.
    const Caso casos[] = {{true, bmp.toStdString(), "escrito.bmp"},
                          // "Cancelar" empties the first edit only, and both are taken.
                          {false, "", "escrito.bmp"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aceptar);
        mGuion->manejarUnaVez(QStringLiteral("fmSelecFondos"), [&](QDialog& d) {
            auto& f = static_cast<TfmSelecFondos&>(d);
            EXPECT_EQ(f.windowTitle(), "Selección de fondos del esquema");
            // Both fields start empty each time, even after the first case accepted values.
            EXPECT_TRUE(f.edFondo->text().isEmpty());
            EXPECT_TRUE(f.edFondo1->text().isEmpty());
            // A file that does not exist is refused.
            mGuion->responderFichero(QString::fromStdString(Datos() + "no_existe.bmp"));
            f.BuFondo->click();
            EXPECT_TRUE(f.edFondo->text().isEmpty());
            mGuion->responderFichero(bmp);
            f.BuFondo->click();
            EXPECT_EQ(f.edFondo->text(), bmp);
            f.edFondo1->setText(QStringLiteral("escrito.bmp"));
            (c.aceptar ? f.BuAceptar : f.BuCancelar)->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imCambiarfondos"));
        // Only the open schematic's copy in memory changes.
        EXPECT_EQ(w->Esquema()->Folio, c.fondo);
        EXPECT_EQ(w->Esquema()->Folio1, c.fondo1);
    }
    // The schematic's row keeps its own pictures.
    plataforma::datos::Conexion bd(Datos());
    // Cod is compared untrimmed here, since EJ1 was stored without spaces.
    plataforma::datos::Consulta q(bd, "SELECT \"Folio\" FROM \"Esquemas\" WHERE \"Cod\" = 'EJ1'");
    ASSERT_TRUE(q.siguiente());
    // The row's Folio stays empty because Nuevo cleared DEdFolio when the schematic was created.
    EXPECT_EQ(q.valor(0).comoTexto(), "");
}

TEST_F(CicloEsquemaTest, AbrirDibujaRejillaYCajetinUnaVezEnCadaPagina) {
    auto w = Ventana();
    mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
        auto& f = static_cast<TFmEdEsquema&>(d);
        f.DEdCod->setText(QStringLiteral("AP"));
        f.DEdFolio->clear();
        f.DEdFolio1->clear();
        // The landscape choice is made before Accept, so the schematic is created landscape.
        f.RbApaisado->click();
        f.BuAceptar->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    w->Ejecutar(QStringLiteral("imNuevo"));
    ASSERT_TRUE(w->Esquema()->Apaisado);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    // The number of grid and title-block records one drawing pass leaves on a page, used below as
    // the count for each page.
    const int unaVez = RegistrosRejilla("AP");
    ASSERT_GT(unaVez, 0);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    // Closing with Yes strips these records from the stored drawing.
    ASSERT_EQ(RegistrosRejilla("AP"), 0);

    // A second page.
    for (const char* ext : {".DBF", ".NDX"}) {
        // The second page is a copy of page 00's DBF and NDX files, and the row's Paginas is
        // raised to 2 below.
        fs::copy_file(Datos() + "AP00" + ext, Datos() + "AP01" + ext);
    }
    {
        plataforma::datos::Conexion bd(Datos());
        bd.ejecutar("UPDATE \"Esquemas\" SET \"Paginas\" = 2 WHERE \"Cod\" = 'AP'");
    }
    Abrir(*w);
    ASSERT_EQ(w->Esquema()->NumPaginas, 2);
    EXPECT_EQ(w->tsCAD()->count(), 2);
    // Each page holds exactly one pass of grid and title block, so page 00 is not drawn twice.
    EXPECT_EQ(RegistrosRejilla("AP", "00"), unaVez);
    EXPECT_EQ(RegistrosRejilla("AP", "01"), unaVez);
    // The grid action is expected unchecked after Open.
    EXPECT_FALSE(w->Accion(QStringLiteral("Mostrargrid1"))->isChecked());
}
