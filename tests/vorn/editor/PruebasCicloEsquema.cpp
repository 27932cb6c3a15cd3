// The schematic life cycle driven through the main window with scripted answers: New, save
// point, Undo, Close Yes/No/Cancel, Open, the crash recovery at start-up, the first page and the
// page backgrounds.
#include "vorn/editor/CicloEsquema.h"

#include "CicloEsquemaPrueba.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Paginas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::ui::BtCancelar;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_ciclo::CicloEsquemaPrueba;
namespace fs = std::filesystem;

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
        EXPECT_EQ(w->BarraEstado().Panel(0), QString::fromLatin1(c.panel)) << c.tipo;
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
    EXPECT_TRUE(w->BarraEstado().Mensaje().isEmpty());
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

TEST_F(CicloEsquemaPrueba, PrimeraPaginaHastaQueSeAcepte) {
    auto w = Ventana();
    auto& ciclo = *Hijo<CicloEsquemaVentana>(*w, "CicloEsquema");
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
    auto& ciclo = *Hijo<CicloEsquemaVentana>(*w, "CicloEsquema");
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
