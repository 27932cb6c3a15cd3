// The schematic life cycle driven through the main window with scripted answers: New, save
// point, Undo, Close Yes/No/Cancel, Open, and the crash recovery at start-up.
#include "vorn/editor/CicloEsquema.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Fichero12.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Paginas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorn;
using plataforma::ui::BtCancelar;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
namespace fs = std::filesystem;

namespace {

constexpr char kVariableHijo[] = "VORN_CICLO_HIJO_DATOS";
constexpr char kVariableRegistroHijo[] = "VORN_CICLO_HIJO_REGISTRO";

class CicloEsquemaPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;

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
    std::string Datos() const { return mEntorno.ctx.PrefijoDatos; }

    // A main window as Iniciar leaves it, with the life cycle installed.
    std::unique_ptr<TFmPrincipal> Ventana() {
        auto w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*w, mEntorno.ctx);
        w->CrearDocumento();
        w->HabilitarMenus(true);
        return w;
    }

    void Nuevo(TFmPrincipal& w, const char* codigo) {
        pruebas::NuevoEsquema(w, mGuion, codigo, "Edificio Sol");
    }

    // A schematic with these elements, saved and closed, then opened.
    void Abrir(TFmPrincipal& w, const char* codigo, const std::vector<int>& elementos) {
        Nuevo(w, codigo);
        for (int id : elementos) Elemento(codigo, id);
        mGuion->responder(BtSi);
        w.Ejecutar(QStringLiteral("imCerrar"));
        Abrir(w);
        ASSERT_EQ(w.Esquema()->Codigo, codigo);
    }

    // New "EJ1" with element 1, then "&Guardar" answered Yes: the save point holds element 1.
    void NuevoGuardado(TFmPrincipal& w) {
        Nuevo(w, "EJ1");
        ASSERT_EQ(w.Esquema()->Codigo, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(BtSi);
        w.Ejecutar(QStringLiteral("imGuardar"));
    }
    // NuevoGuardado, element 3, then "&Cerrar" answered No.
    void NuevoGuardadoYCerradoSinConservar(TFmPrincipal& w) {
        NuevoGuardado(w);
        Elemento("EJ1", 3);
        mGuion->responder(BtNo);
        w.Ejecutar(QStringLiteral("imCerrar"));
    }

    void Abrir(TFmPrincipal& w) {
        mGuion->manejarUnaVez(QStringLiteral("FmSelEsquema"), [](QDialog& d) {
            Hijo<QTableView>(d, "Rejilla")->selectRow(0);
            Hijo<QPushButton>(d, "BuAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imAbrir"));
    }

    // An edit of the schematic: one element row.
    void Elemento(const char* codigo, int id) {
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
        const std::string columna = std::string(tabla) == "Esquemas" ? "Cod" : "Esquema";
        plataforma::datos::Consulta q(bd, "SELECT COUNT(*) FROM \"" + std::string(tabla) +
                                              "\" WHERE trim(\"" + columna + "\") = ?");
        q.param(1, plataforma::datos::Valor(std::string(codigo)));
        return int(q.escalar().comoEntero());
    }
    std::string FinCorrecto() {
        namespace reg = plataforma::registro;
        reg::Registro r(reg::Raiz::Usuarios, mEntorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        return r.leerTexto(compartido::valores::FinCorrecto);
    }
    bool Salvaguarda() const { return fs::exists(Datos() + "$$BACKUP.ZIP"); }
    bool Dibujo(const char* codigo) const { return fs::exists(Datos() + codigo + "00.DBF"); }
    // Live records of the grid and the title block in page 1's drawing file.
    int RegistrosRejilla(const char* codigo, const char* pagina = "00") const {
        plataforma::cad::Dibujo d;
        d.OpenDrawing(Datos() + codigo + pagina);
        int n = 0;
        for (const auto& r : d.Registros()) {
            const std::string& capa = d.Capas().at(std::size_t(r.capa)).nombre;
            if (!r.borrado && (capa == "GRID" || capa == "CAJA")) ++n;
        }
        return n;
    }
    // Writes to the registry fail while its lock file cannot be opened; reads still work.
    void BloquearRegistro() {
        const std::string cerrojo = mEntorno.ctx.FicheroRegistro.string() + ".lock";
        fs::remove(cerrojo);
        fs::create_directories(cerrojo + "/bloqueo");
    }
    void DesbloquearRegistro() { fs::remove_all(mEntorno.ctx.FicheroRegistro.string() + ".lock"); }
    // A folder where the save point goes: no archive can be written there.
    void ImpedirPuntoGuardado() { fs::create_directories(Datos() + "$$BACKUP.ZIP/bloqueo"); }
    // Every row the tables are asked to take into Elementos is refused.
    void RechazarElementos(bool rechazar) {
        plataforma::datos::Conexion bd(Datos());
        bd.ejecutar(rechazar ? "CREATE TRIGGER rechazo BEFORE INSERT ON \"Elementos\" BEGIN "
                               "SELECT RAISE(ABORT, 'rechazado'); END"
                             : "DROP TRIGGER rechazo");
    }
    void BorrarEsquemaDePrueba(const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        BorrarEsquema(bd, CodigoEsquema(codigo));
    }
    plataforma::ui::Mensaje UltimoMensaje() {
        return mGuion->mensajes().empty() ? plataforma::ui::Mensaje{} : mGuion->mensajes().back();
    }
    // Save points set aside.
    std::vector<fs::path> Apartados() const {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(Datos())) {
            const std::string n = e.path().filename().string();
            if (n.starts_with("$$BACKUP-") && n.ends_with(".ZIP")) r.push_back(e.path());
        }
        return r;
    }
    static bool Habilitada(TFmPrincipal& w, const char* nombre) {
        QAction* a = w.Accion(QString::fromLatin1(nombre));
        return a != nullptr && a->isEnabled();
    }

    // Start-up as the program runs it; the window is closed as soon as it shows.
    void Arrancar() {
        TFmPrincipal w(mEntorno.ctx);
        InstalarCicloEsquema(w, mEntorno.ctx);
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(BtSi);
            w.close();
        });
        w.Iniciar();
    }
};

// New through the conversion of an old data file: one splitter at (1000, 1000) tenths and
// fifths of a millimetre, or a file with a wrong header.
class ConversionNuevoPrueba : public CicloEsquemaPrueba {
protected:
    void Convertir(TFmPrincipal& w, bool cabeceraBuena) {
        std::string bytes("VORN Data File ver 1.2\x0A\x0D\x1A", 25);
        if (!cabeceraBuena) std::swap(bytes[22], bytes[23]);
        std::string r(899, '\0');
        r[0] = 7; // number
        r[4] = 9; // old splitter
        r[5] = 2; // label
        r.replace(6, 2, "R1");
        r[866] = char(0xE8); // X = 1000
        r[867] = 3;
        r[868] = char(0xE8); // Y = 1000
        r[869] = 3;
        bytes += r + std::string(899, '\0');
        Convertir(w, bytes);
    }
    void Convertir(TFmPrincipal& w, const std::string& bytes) {
        const std::string fichero = Datos() + "../viejo.esq";
        std::ofstream(fichero, std::ios::binary) << bytes;
        mGuion->responderFichero(QString::fromStdString(fichero));
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
            Hijo<QLineEdit>(d, "DEdCod")->setText(QStringLiteral("VJ"));
            Hijo<QLineEdit>(d, "DEdDescr")->setText(QStringLiteral("Convertido"));
            Hijo<QLineEdit>(d, "DEdFolio")->clear();
            Hijo<QLineEdit>(d, "DEdFolio1")->clear();
            Hijo<QPushButton>(d, "buVORN")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imNuevo"));
    }
};

TEST_F(ConversionNuevoPrueba, FicheroAntiguoPasaASerLaPaginaUnoDelEsquemaNuevo) {
    auto w = Ventana();
    Convertir(*w, true);
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_EQ(UltimoMensaje().texto, "El esquema ha sido generado correctamente");
    EXPECT_EQ(UltimoMensaje().titulo, "Terminación de Proceso");
    EXPECT_EQ(Elementos("VJ"), std::vector<int>{7});
    EXPECT_EQ(Filas("Paginas", "VJ"), 1);
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
}

// What a conversion left out is told, in the singular for one.
struct CasoOmitidos {
    int repetidos; // records whose number an earlier one took
    const char* linea;
};

class ConversionOmitidos : public ConversionNuevoPrueba,
                           public ::testing::WithParamInterface<CasoOmitidos> {};

TEST_P(ConversionOmitidos, LoQueNoSeConvierteSeCuentaEnSingularOPlural) {
    std::vector<pruebas::fichero12::Viejo> viejos = {
        {.numero = 1, .tipo = 9, .x = 1000, .y = 1000, .etiqueta = "R1"}};
    for (int i = 0; i < GetParam().repetidos; ++i)
        viejos.push_back({.numero = 1, .tipo = 9, .x = 500, .y = 500, .etiqueta = "R9"});
    auto w = Ventana();
    Convertir(*w, pruebas::fichero12::Fichero(viejos));
    EXPECT_EQ(UltimoMensaje().texto.toStdString(),
              std::string("El esquema ha sido generado correctamente") + GetParam().linea);
}

INSTANTIATE_TEST_SUITE_P(
    UnoYVarios, ConversionOmitidos,
    ::testing::Values(CasoOmitidos{1, "\nNo se ha convertido 1 elemento o cable del fichero."},
                      CasoOmitidos{2, "\nNo se han convertido 2 elementos o cables del fichero."}));

// However many changes a conversion made, its closing window fits the screen, scrolls, and
// lets the whole list be copied.
TEST_F(ConversionNuevoPrueba, CambiosEnUnaVentanaQueCabeSeDesplazaYSeCopia) {
    std::vector<pruebas::fichero12::Viejo> viejos;
    for (int i = 1; i <= 150; ++i)
        viejos.push_back({.numero = static_cast<std::uint16_t>(i),
                          .tipo = 9,
                          .x = static_cast<std::int16_t>(10 * i),
                          .etiqueta = std::string(60, 'E') + std::to_string(i)});
    auto w = Ventana();
    bool cabe = false;
    int lineas = 0;
    int desplazamiento = 0;
    bool soloLectura = false;
    mGuion->manejarUnaVez(QStringLiteral("CambiosConversion"), [&](QDialog& d) {
        QCoreApplication::processEvents();
        const QRect libre = d.screen()->availableGeometry();
        cabe = d.width() <= libre.width() && d.height() <= libre.height();
        auto* lista = d.findChild<QPlainTextEdit*>(QStringLiteral("edCambios"));
        lineas = lista->document()->blockCount();
        desplazamiento = lista->verticalScrollBar()->maximum();
        soloLectura = lista->isReadOnly();
        d.findChild<QPushButton*>(QStringLiteral("BuCopiar"))->click();
        d.findChild<QPushButton*>(QStringLiteral("BuAceptar"))->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Convertir(*w, pruebas::fichero12::Fichero(viejos));
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_TRUE(mGuion->dialogos().contains(QStringLiteral("CambiosConversion")));
    EXPECT_TRUE(cabe);
    EXPECT_EQ(lineas, 151); // the heading and one line per change
    EXPECT_GT(desplazamiento, 0);
    EXPECT_TRUE(soloLectura);
    ASSERT_EQ(mGuion->textosCopiados().size(), 1);
    EXPECT_TRUE(mGuion->textosCopiados()[0].startsWith(
        QStringLiteral("El esquema ha sido generado correctamente\nCambios hechos al convertir:")));
    EXPECT_TRUE(mGuion->textosCopiados()[0].endsWith(
        QString::fromStdString("Elemento 150 (" + std::string(60, 'E') +
                               "150): etiqueta recortada a \"" + std::string(10, 'E') + "\"")));
}

TEST_F(ConversionNuevoPrueba, CabeceraErroneaSeAvisaYElEsquemaQuedaVacio) {
    auto w = Ventana();
    Convertir(*w, false);
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_EQ(UltimoMensaje().texto, "Fichero de datos incorrecto");
    EXPECT_EQ(UltimoMensaje().titulo, "ERROR");
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_TRUE(Elementos("VJ").empty());
}

} // namespace

TEST_F(CicloEsquemaPrueba, NuevoNoEscribePuntoGuardado) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_EQ(w->windowTitle(), "VORN 2.0 - [EJ1] Edificio Sol");
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_FALSE(Habilitada(*w, "imDeshacer"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(Filas("Paginas", "EJ1"), 1);
    EXPECT_EQ(w->tsCAD()->count(), 1);
}

// The page tabs take their room under the view while a schematic is open, and give it back.
TEST_F(CicloEsquemaPrueba, LasPestanasOcupanSuSitioBajoLaVista) {
    auto w = Ventana();
    w->resize(1000, 800);
    w->show();
    Nuevo(*w, "EJ1");
    const QRect vista = w->OCXDbCAD()->geometry();
    const QRect pestanas = w->tsCAD()->geometry();
    EXPECT_GT(pestanas.height(), 0);
    EXPECT_EQ(pestanas.top(), vista.bottom() + 1);
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_EQ(w->tsCAD()->geometry().height(), 0);
}

TEST_F(CicloEsquemaPrueba, GuardarPreguntaYEscribePuntoGuardado) {
    auto w = Ventana();
    NuevoGuardado(*w);
    ASSERT_FALSE(mGuion->mensajes().empty());
    const auto& pregunta = mGuion->mensajes().back();
    EXPECT_EQ(pregunta.texto, "¿Desea Ud. guardar el esquema actual?");
    EXPECT_EQ(pregunta.titulo, "Almacenar Esquema");
    EXPECT_EQ(pregunta.botones, unsigned(BtSi | BtNo | BtCancelar));
    EXPECT_TRUE(Salvaguarda());
    EXPECT_TRUE(Habilitada(*w, "imDeshacer"));
}

// "Deshacer" goes back to the save point, which stays.
TEST_F(CicloEsquemaPrueba, DeshacerVuelveAlPuntoGuardadoYLoConserva) {
    auto w = Ventana();
    NuevoGuardado(*w);
    Elemento("EJ1", 2);
    w->Ejecutar(QStringLiteral("imDeshacer"));
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(w->windowTitle(), "VORN 2.0  - [EJ1] Edificio Sol");
    EXPECT_TRUE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "EJ1");
}

// Close without keeping: the schematic is as saved, the archive and the marker are gone.
TEST_F(CicloEsquemaPrueba, CerrarSinConservarVuelveAlPuntoGuardado) {
    auto w = Ventana();
    NuevoGuardadoYCerradoSinConservar(*w);
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    EXPECT_TRUE(Dibujo("EJ1"));
}

// Page 1's type, saved from its page dialog, is the schematic's IF flag and what the status bar
// shows once the schematic is opened again, before any page change.
TEST_F(CicloEsquemaPrueba, AbrirMuestraElTipoDeLaPrimeraPagina) {
    struct Caso {
        const char* tipo;
        const char* panel;
        bool fi;
    };
    for (const Caso& c : {Caso{"F", "SMATV", true}, Caso{"M", "MATV", false},
                          Caso{"I", "ICT", true}, Caso{"S", "SCATV", false}}) {
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        CambioPagina cambio;
        cambio.fila.Tipo = c.tipo;
        cambio.modoInicial = "P";
        cambio.tipoInicial = "M";
        GuardarPagina(*w->Esquema(), w->Esquema()->Tablas(), CodigoEsquema("EJ1"), cambio);
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imCerrar"));
        {
            plataforma::datos::Conexion bd(Datos());
            EXPECT_EQ(TipoEsquema(bd, CodigoEsquema("EJ1")), c.fi ? 2 : 1) << c.tipo;
        }
        Abrir(*w);
        ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
        EXPECT_EQ(w->Panel(0), QString::fromLatin1(c.panel)) << c.tipo;
        mGuion->responder(BtNo);
        w->Ejecutar(QStringLiteral("imCerrar"));
        plataforma::datos::Conexion bd(Datos());
        BorrarEsquema(bd, CodigoEsquema("EJ1"));
    }
}

TEST_F(CicloEsquemaPrueba, AbrirEscribeElPuntoGuardadoEnSeguida) {
    auto w = Ventana();
    NuevoGuardadoYCerradoSinConservar(*w);
    Abrir(*w);
    ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(w->windowTitle(), "VORN 2.0  - [EJ1] Edificio Sol");
    EXPECT_TRUE(Salvaguarda());
    EXPECT_TRUE(Habilitada(*w, "imDeshacer"));
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
}

// An opened schematic whose save point has gone is never deleted by a No at the close.
TEST_F(CicloEsquemaPrueba, AbiertoSinPuntoGuardadoNoSeBorraAlCerrarSinConservar) {
    auto w = Ventana();
    NuevoGuardadoYCerradoSinConservar(*w);
    Abrir(*w);
    ASSERT_EQ(w->Esquema()->Codigo, "EJ1");
    fs::remove(Datos() + "$$BACKUP.ZIP");
    Elemento("EJ1", 4);
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_EQ(mGuion->respuestasPendientes(), 0);
}

TEST_F(CicloEsquemaPrueba, CerrarConSiConservaYCancelarNoCambiaNada) {
    auto w = Ventana();
    Nuevo(*w, "EJ1");
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    Elemento("EJ1", 7);

    mGuion->responder(BtCancelar);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");
    EXPECT_EQ(FinCorrecto(), "EJ1");
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
    EXPECT_TRUE(Salvaguarda());
    EXPECT_GT(RegistrosRejilla("EJ1"), 0); // saved with grid and title block

    // The window's close request asks the same question.
    mGuion->responder(BtCancelar);
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(w->Esquema()->Codigo, "EJ1");

    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{7});
    EXPECT_EQ(RegistrosRejilla("EJ1"), 0); // stripped from the stored drawings
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
}

TEST_F(CicloEsquemaPrueba, NuevoCerradoSinGuardarDesaparece) {
    auto w = Ventana();
    Nuevo(*w, "EJ2");
    Elemento("EJ2", 1);
    // Without a save point "Deshacer" has nothing to go back to and touches nothing.
    w->Ejecutar(QStringLiteral("imDeshacer"));
    EXPECT_EQ(Elementos("EJ2"), std::vector<int>{1});
    EXPECT_EQ(w->Esquema()->Codigo, "EJ2");
    mGuion->responder(BtNo);
    w->Ejecutar(QStringLiteral("imCerrar"));
    for (const char* tabla : {"Esquemas", "Paginas", "Elementos"}) {
        EXPECT_EQ(Filas(tabla, "EJ2"), 0) << tabla;
    }
    EXPECT_FALSE(Dibujo("EJ2"));
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaPrueba, NuevoCanceladoNoDejaEsquema) {
    auto w = Ventana();
    w->Contexto().NivelTomaMin.fill(-1);
    w->Contexto().NivelTomaMax.fill(-1);
    mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
        Hijo<QPushButton>(d, "BuCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    w->Ejecutar(QStringLiteral("imNuevo"));
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(FinCorrecto(), "");
    EXPECT_TRUE(w->Mensaje().isEmpty());
    EXPECT_FALSE(Habilitada(*w, "imGuardar"));
    // The outlet window is the configured default, also when New is cancelled.
    EXPECT_EQ(w->Contexto().NivelTomaMin, (LimitesBanda{45, 45, 40, 45, 45, 45, 47, 47}));
    EXPECT_EQ(w->Contexto().NivelTomaMax, (LimitesBanda{65, 70, 70, 70, 70, 70, 77, 77}));
}

// What a process killed while a schematic is open leaves behind: the marker, the save point and
// the edits made since. The next start-up puts the schematic back as saved.
TEST_F(CicloEsquemaPrueba, ArranqueTrasCierreAnormalRestauraElPuntoGuardado) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imGuardar"));
        Elemento("EJ1", 2);
        ASSERT_EQ(FinCorrecto(), "EJ1");
    } // no close: the window goes as with a killed process
    ASSERT_TRUE(Salvaguarda());
    mGuion->olvidar();

    Arrancar();
    ASSERT_GE(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto.toStdString(), CicloEsquemaVentana::kCierreIncorrecto);
    EXPECT_EQ(Elementos("EJ1"), std::vector<int>{1});
    EXPECT_EQ(Filas("Esquemas", "EJ1"), 1);
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");
}

TEST_F(CicloEsquemaPrueba, ArranqueTrasCierreAnormalBorraElEsquemaNuncaGuardado) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ2");
        Elemento("EJ2", 1);
    }
    ASSERT_EQ(FinCorrecto(), "EJ2");
    ASSERT_FALSE(Salvaguarda());
    mGuion->olvidar();

    Arrancar();
    // Only the exit question: the never-saved schematic goes silently.
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Salir de VORN 2.0");
    EXPECT_EQ(Filas("Esquemas", "EJ2"), 0);
    EXPECT_EQ(Filas("Elementos", "EJ2"), 0);
    EXPECT_FALSE(Dibujo("EJ2"));
    EXPECT_EQ(FinCorrecto(), "");
}

// A damaged save point is never taken for the schematic: the user is told, the schematic is
// kept as it stands and the archive set aside, so that the next start is a clean one.
TEST_F(CicloEsquemaPrueba, ArranqueConPuntoGuardadoDanadoLoApartaYConservaElEsquema) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imGuardar"));
        Elemento("EJ1", 2);
    }
    fs::resize_file(Datos() + "$$BACKUP.ZIP", 40);
    mGuion->olvidar();

    Arrancar();
    ASSERT_EQ(mGuion->mensajes().size(), 3u); // abnormal end, unreadable copy, exit question
    EXPECT_EQ(mGuion->mensajes()[0].texto.toStdString(), CicloEsquemaVentana::kCierreIncorrecto);
    const auto apartados = Apartados();
    ASSERT_EQ(apartados.size(), 1u);
    EXPECT_EQ(fs::file_size(apartados[0]), 40u);
    EXPECT_EQ(mGuion->mensajes()[1].texto.toStdString(),
              MensajeSalvaguardaIlegible(CodigoEsquema("EJ1"), apartados[0]));
    EXPECT_EQ(Elementos("EJ1"), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Dibujo("EJ1"));
    EXPECT_EQ(RegistrosRejilla("EJ1"), 0); // as after a close that keeps the edits
    EXPECT_FALSE(Salvaguarda());
    EXPECT_EQ(FinCorrecto(), "");

    mGuion->olvidar();
    Arrancar();
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Salir de VORN 2.0");
    EXPECT_EQ(Apartados().size(), 1u);
}

TEST_F(CicloEsquemaPrueba, ArranqueQuitaLosRestosDeUnaEjecucionInterrumpida) {
    {
        auto w = Ventana();
        Nuevo(*w, "EJ1");
        mGuion->responder(BtSi);
        w->Ejecutar(QStringLiteral("imCerrar"));
    }
    fs::create_directory(Datos() + ".importarAb12Cd");
    fs::create_directory(Datos() + ".borrarAb12Cd");
    fs::copy_file(Datos() + "EJ100.DBF", Datos() + ".borrarAb12Cd/EJ100.DBF");
    fs::rename(Datos() + "EJ100.NDX", Datos() + ".borrarAb12Cd/EJ100.NDX");
    std::ofstream(Datos() + "$$BACKUP.ZIP.x1Y2z3") << "a medias";
    mGuion->olvidar();

    Arrancar();
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(Datos())) {
        const std::string n = e.path().filename().string();
        if (!n.starts_with("DbAppl.db") && !n.ends_with(".DB")) nombres.push_back(n);
    }
    std::sort(nombres.begin(), nombres.end());
    // The index set aside by a delete that never committed is back in its place.
    EXPECT_EQ(nombres, (std::vector<std::string>{"EJ100.DBF", "EJ100.NDX"}));
}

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

// New lands whole: until it ends nobody else sees its first page, and a step that fails
// half-way takes back the rows and the drawing already made, leaving nothing behind.
TEST_F(ConversionNuevoPrueba, FalloAMitadDeNuevoNoDejaNadaYNadieLoVeAMedias) {
    auto w = Ventana();
    auto* ciclo = w->findChild<CicloEsquemaVentana*>(QStringLiteral("CicloEsquema"));
    ASSERT_NE(ciclo, nullptr);
    int paginasVistasFuera = -1;
    ciclo->ConvertirFichero12 = [&](TEsquema& e, const std::string&) -> CicloEsquemaVentana::Aviso {
        paginasVistasFuera = Filas("Paginas", "VJ");
        e.Tablas().ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", "
                            "\"Pagina\") VALUES ('VJ', 7, 'R2', 1)");
        e.Dibujo->AddLine("", 0, 0, 100, 100);
        e.Dibujo->Guardar();
        throw plataforma::Error("La conversión se ha interrumpido.");
    };
    Convertir(*w, true);
    EXPECT_EQ(paginasVistasFuera, 0);
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    for (const char* tabla : {"Esquemas", "Paginas", "Elementos"}) {
        EXPECT_EQ(Filas(tabla, "VJ"), 0) << tabla;
    }
    EXPECT_FALSE(Dibujo("VJ"));
    EXPECT_EQ(FinCorrecto(), "");
    for (const auto& f : fs::directory_iterator(Datos())) {
        const std::string n = f.path().filename().string();
        EXPECT_FALSE(n.starts_with(".puntocontrol") || n.starts_with(".apartados")) << n;
    }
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
    EXPECT_TRUE(w->Mensaje().isEmpty());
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

TEST_F(CicloEsquemaPrueba, PrimeraPaginaHastaQueSeAcepte) {
    auto w = Ventana();
    auto& ciclo = *w->findChild<CicloEsquemaVentana*>(QStringLiteral("CicloEsquema"));
    int veces = 0;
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

// While the first page's dialog waits for the user, another program can still write.
TEST_F(CicloEsquemaPrueba, DialogoDePrimeraPaginaNoBloqueaAOtrosProgramas) {
    auto w = Ventana();
    auto& ciclo = *w->findChild<CicloEsquemaVentana*>(QStringLiteral("CicloEsquema"));
    ciclo.EditarPrimeraPagina = [&](TFmPrincipal& v) {
        Elemento("OTRO", 1);
        EscribirPrimeraPagina(v.Esquema()->Tablas(), CodigoEsquema("EJ3"), "M");
        return true;
    };
    Nuevo(*w, "EJ3");
    EXPECT_EQ(w->Esquema()->Codigo, "EJ3");
    EXPECT_EQ(Elementos("OTRO"), std::vector<int>{1});
    EXPECT_EQ(Filas("Paginas", "EJ3"), 1);
}

TEST_F(CicloEsquemaPrueba, CambiarFondosSoloParaLaSesion) {
    const QString bmp = QString::fromStdString(Datos() + "plano.bmp");
    QImage imagen(20, 14, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    ASSERT_TRUE(imagen.save(bmp, "BMP"));
    auto w = Ventana();
    Nuevo(*w, "EJ1");

    struct Caso {
        bool aceptar;
        QString escrito; // typed into the second edit
        std::string fondo, fondo1;
    };
    const Caso casos[] = {{true, QStringLiteral("escrito.bmp"), bmp.toStdString(), "escrito.bmp"},
                          // "Cancelar" changes nothing, whatever was chosen or typed.
                          {false, QStringLiteral("a medias"), bmp.toStdString(), "escrito.bmp"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aceptar);
        mGuion->manejarUnaVez(QStringLiteral("fmSelecFondos"), [&](QDialog& d) {
            auto* fondo = Hijo<QLineEdit>(d, "edFondo");
            auto* fondo1 = Hijo<QLineEdit>(d, "edFondo1");
            auto* elegir = Hijo<QPushButton>(d, "BuFondo");
            EXPECT_EQ(d.windowTitle(), "Selección de fondos del esquema");
            EXPECT_TRUE(fondo->text().isEmpty());
            EXPECT_TRUE(fondo1->text().isEmpty());
            // A file that does not exist is refused.
            mGuion->responderFichero(QString::fromStdString(Datos() + "no_existe.bmp"));
            elegir->click();
            EXPECT_TRUE(fondo->text().isEmpty());
            mGuion->responderFichero(bmp);
            elegir->click();
            EXPECT_EQ(fondo->text(), bmp);
            fondo1->setText(c.escrito);
            Hijo<QPushButton>(d, c.aceptar ? "BuAceptar" : "BuCancelar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imCambiarfondos"));
        EXPECT_EQ(w->Esquema()->Folio, c.fondo);
        EXPECT_EQ(w->Esquema()->Folio1, c.fondo1);
    }
    // The schematic's row keeps its own pictures.
    plataforma::datos::Conexion bd(Datos());
    plataforma::datos::Consulta q(bd, "SELECT \"Folio\" FROM \"Esquemas\" WHERE \"Cod\" = 'EJ1'");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoTexto(), "");
}

TEST_F(CicloEsquemaPrueba, AbrirDibujaRejillaYCajetinUnaVezEnCadaPagina) {
    auto w = Ventana();
    mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
        Hijo<QLineEdit>(d, "DEdCod")->setText(QStringLiteral("AP"));
        Hijo<QLineEdit>(d, "DEdFolio")->clear();
        Hijo<QLineEdit>(d, "DEdFolio1")->clear();
        Hijo<QRadioButton>(d, "RbApaisado")->click();
        Hijo<QPushButton>(d, "BuAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    w->Ejecutar(QStringLiteral("imNuevo"));
    ASSERT_TRUE(w->Esquema()->Apaisado);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imGuardar"));
    const int unaVez = RegistrosRejilla("AP");
    ASSERT_GT(unaVez, 0);
    mGuion->responder(BtSi);
    w->Ejecutar(QStringLiteral("imCerrar"));
    ASSERT_EQ(RegistrosRejilla("AP"), 0);

    // A second page.
    for (const char* ext : {".DBF", ".NDX"}) {
        fs::copy_file(Datos() + "AP00" + ext, Datos() + "AP01" + ext);
    }
    {
        plataforma::datos::Conexion bd(Datos());
        bd.ejecutar("UPDATE \"Esquemas\" SET \"Paginas\" = 2 WHERE \"Cod\" = 'AP'");
    }
    Abrir(*w);
    ASSERT_EQ(w->Esquema()->NumPaginas, 2);
    EXPECT_EQ(w->tsCAD()->count(), 2);
    EXPECT_EQ(RegistrosRejilla("AP", "00"), unaVez);
    EXPECT_EQ(RegistrosRejilla("AP", "01"), unaVez);
    EXPECT_FALSE(w->Accion(QStringLiteral("Mostrargrid1"))->isChecked());
}
