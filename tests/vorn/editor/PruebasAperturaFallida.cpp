// "&Abrir..." of a schematic whose page drawing cannot be read: the window is left as with
// nothing open, and what was stored stays as it was.
#include "vorn/editor/CicloEsquema.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

using namespace vorn;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh environment and window, and schematic "EJ1" stored and closed, so the
// opening under test starts from nothing open.
class AperturaFallidaPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    // Held by pointer so TearDown destroys the window while the script and environment still
    // exist.
    std::unique_ptr<TFmPrincipal> w;

    void SetUp() override {
        // The data prefix is set before the window is built from ctx.
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*w, mEntorno.ctx);
        w->CrearDocumento();
        w->HabilitarMenus(true);
        // "EJ1", stored as connected, with one element, closed keeping it.
        pruebas::NuevoEsquema(*w, mGuion, "EJ1", "Edificio Sol");
        Sql("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\") VALUES "
            "('EJ1', 1, 'R2', 1)");
        // The answer is queued before "imCerrar" so the question asked on closing gets yes.
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imCerrar"));
        // Set after the close, directly in the table, so only a successful open can make the
        // window report EsquemaConectado.
        Sql("UPDATE \"Esquemas\" SET \"Conectado\" = 1");
        ASSERT_TRUE(w->Esquema()->Codigo.empty());
        mGuion->olvidar();
    }
    void TearDown() override { w.reset(); }

    std::string Pagina1() const { return mEntorno.datos() + "EJ100.DBF"; }
    void Sql(const std::string& sql) {
        plataforma::datos::Conexion bd(mEntorno.datos());
        bd.ejecutar(sql);
    }
    // Row 0 is chosen; "EJ1" is the only schematic this fixture stores.
    void Abrir() {
        mGuion->manejarUnaVez(QStringLiteral("FmSelEsquema"), [](QDialog& d) {
            Hijo<QTableView>(d, "Rejilla")->selectRow(0);
            Hijo<QPushButton>(d, "BuAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imAbrir"));
    }
    std::string FinCorrecto() {
        namespace reg = plataforma::registro;
        reg::Registro r(reg::Raiz::Usuarios, mEntorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        return r.leerTexto(compartido::valores::FinCorrecto);
    }
    bool Habilitada(const char* nombre) {
        QAction* a = w->Accion(QString::fromLatin1(nombre));
        // A missing action counts as disabled.
        return a != nullptr && a->isEnabled();
    }
    static std::string Leer(const std::string& fichero) {
        std::ifstream f(fichero, std::ios::binary);
        // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

TEST_F(AperturaFallidaPrueba, UnDibujoIlegibleDejaLaVentanaSinEsquema) {
    // The good bytes are kept for restoring the drawing later.
    const std::string bueno = Leer(Pagina1());
    std::string basura(4096, '\0');
    // The fixed seed gives the same 4096 bytes each run.
    std::mt19937 azar(42);
    for (char& c : basura) c = static_cast<char>(azar());
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // Abrir.
    std::ofstream(Pagina1(), std::ios::binary | std::ios::trunc) << basura;

    Abrir();
    // Exactly one message, and it is an error.
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Error);
    // As with nothing open: no code, the program's own title, no view, no page tabs, nothing
    // to save or undo, no crash marker and no save point.
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(TFmPrincipal::kTitulo));
    EXPECT_TRUE(w->OCXDbCAD()->isHidden());
    EXPECT_EQ(w->tsCAD()->count(), 0);
    EXPECT_FALSE(Habilitada("imGuardar"));
    EXPECT_FALSE(Habilitada("imDeshacer"));
    EXPECT_TRUE(Habilitada("imAbrir"));
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(fs::exists(mEntorno.datos() + "$$BACKUP.ZIP"));
    EXPECT_FALSE(w->Contexto().EsquemaConectado);
    // "&Guardar" has nothing to ask about.
    w->Ejecutar(QStringLiteral("imGuardar"));
    // The count is unchanged, so "imGuardar" showed nothing.
    EXPECT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_FALSE(fs::exists(mEntorno.datos() + "$$BACKUP.ZIP"));
    // Nothing stored was touched, and with its drawing mended the schematic opens.
    EXPECT_EQ(Leer(Pagina1()), basura);
    EXPECT_EQ(mEntorno.filas("Elementos"), 1);
    // The saved bytes are restored, so the second Abrir should succeed.
    std::ofstream(Pagina1(), std::ios::binary | std::ios::trunc) << bueno;
    Abrir();
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("VORN 2.0  - [EJ1] Edificio Sol"));
    EXPECT_TRUE(w->Contexto().EsquemaConectado);
    EXPECT_EQ(FinCorrecto(), "EJ1");
}

} // namespace
