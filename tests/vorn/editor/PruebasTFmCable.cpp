// The cable tools and the cable dialog, through the main window with scripted points.
#include "vorn/editor/dialogos/TFmCable.h"

#include "VentanaEsquemaPrueba.h"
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
#include "vorn/modelo/ConsultasEntidad.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;

namespace {

// Clicks the named push button of the dialog; click() runs the button's slots before returning, so
// the test can check the dialog's state on the next line.
void Pulsar(QObject& dialogo, const char* boton) {
    Hijo<QPushButton>(dialogo, boton)->click();
}
// The length box that every length test writes into before pressing Accept.
QLineEdit* Longitud(QObject& dialogo) {
    return Hijo<QLineEdit>(dialogo, "EdLong");
}
// The cable references the dialog offers.
QStringList Referencias(QObject& dialogo) {
    QStringList lista;
    auto* cables = Hijo<QComboBox>(dialogo, "CbCable");
    // Kept in the combo's own order, so the expected lists also check sorting: the finishes go in
    // as C100, C200, C150 and the first test expects C100, C150, C200.
    for (int i = 0; i < cables->count(); ++i) lista << cables->itemText(i);
    return lista;
}

// Adds to the schematic window fixture the connection points of the AM and R2 classes, three CC
// cable finishes, and one placed amplifier and splitter, the two ends each drawn cable joins.
class CablePrueba : public pruebas::VentanaEsquemaPrueba {
protected:
    // Drawing handles of the two placed elements, as CrearElemento returns them.
    std::string mAmplificador, mRepartidor;

    void SetUp() override {
        VentanaEsquemaPrueba::SetUp();
        // An ASSERT that failed in the base SetUp leaves no usable window or database, so the rest
        // is skipped.
        if (HasFatalFailure()) return;
        // Tipo 1 marks an output: the refused join clicks the amplifier's point 3 and the
        // splitter's point 2, both Tipo 1. A point lies at its element's position plus (DespX,
        // DespY), so the amplifier at (100, 100) has point 3 at (100, 96) and the splitter at
        // (100, 140) has point 1 at (100, 144). Only C200 has Exterior = 1.
        Bd().ejecutar("INSERT INTO \"PuntosConexion\" (\"Num\", \"Clase\", \"Tipo\", \"DespX\", "
                      "\"DespY\") VALUES (1, 'AM', 0, 0, 4), (3, 'AM', 1, 0, -4), "
                      "(1, 'R2', 0, 0, 4), (2, 'R2', 1, 4, 0);"
                      "INSERT INTO \"Acabados\" (\"Ref\", \"Activo\", \"Clase\", \"Exterior\") "
                      "VALUES ('C100', 1, 'CC', 0), ('C200', 1, 'CC', 1), ('C150', 1, 'CC', 0)");
        // What Iniciar loads at start-up.
        CargarPuntosConexion(Bd(),
                             const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion()));
        // Placed on page 0 of ESQ1; these two elements come first, so the cable drawn next is the
        // third element and takes ID 3, as the first test checks.
        mAmplificador = CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::AM,
                                      "?", "A1", 0, 100, 100)
                            .handle;
        mRepartidor = CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2,
                                    "?", "R1", 0, 100, 140)
                          .handle;
        // Drops what the script recorded while setting up, so the message and call counts the
        // tests assert cover only the test itself.
        mGuion->olvidar();
    }

    // Both read the first column of the first row; Contar serves the COUNT queries, Texto the
    // handle and reference columns.
    int Contar(const std::string& sql) { return int(Consulta(Bd(), sql).escalar().comoEntero()); }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }
    // One cable from the amplifier's output to the splitter's input, its dialog answered.
    void DibujarUno(const char* comando, std::function<void(TFmCable&)> dialogo) {
        // Registered before the command runs because the dialog opens inside Ejecutar; the handler
        // casts the shown dialog to TFmCable and hands it to the test.
        mGuion->manejarUnaVez(QStringLiteral("FmCable"), [dialogo](QDialog& d) {
            dialogo(static_cast<TFmCable&>(d));
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // The first point is the amplifier's output at (100, 96); the second is one unit off the
        // splitter's input at (100, 144), and the stored end is 144, so the click is taken to that
        // point. The two Anular answer the later point requests so the command returns instead of
        // waiting.
        mPuntos->Punto(100, 96).Punto(101, 143).Anular().Anular();
        mVentana->Ejecutar(QString::fromLatin1(comando));
    }
};

TEST_F(CablePrueba, ElCableDibujadoTieneSusFilasEnlacesYReferenciaInterior) {
    bool soloAceptar = false;
    QStringList lista;
    DibujarUno("imCable", [&](TFmCable& f) {
        // A new cable's dialog has Cancel and Delete off, leaving Accept as the only way out.
        soloAceptar = !Hijo<QPushButton>(f, "BtCancelar")->isEnabled() &&
                      !Hijo<QPushButton>(f, "BtEliminar")->isEnabled();
        lista = Referencias(f);
        // A decimal length is taken as typed: the row gets 12.5.
        Longitud(f)->setText(QStringLiteral("12.5"));
        Pulsar(f, "BtAceptar");
    });
    EXPECT_TRUE(soloAceptar);
    EXPECT_EQ(lista, (QStringList{"C100", "C150", "C200"}));
    // Element 3 takes C100, the first finish in the list, since the test picks none, together with
    // the typed length; PosX stays 0.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CC' AND \"ID\" = 3 "
                     "AND \"Ref\" = 'C100' AND \"Longitud\" = 12.5 AND \"PosX\" = 0"),
              1);
    // The ends are the socket positions, 96 and 144, not the clicked 143.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Cable\" WHERE \"ID\" = 3 AND \"Pos1Y\" = 96 AND "
                     "\"Pos2Y\" = 144"),
              1);
    // One link row for each end of the cable.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"CabElems\" WHERE \"IDCable\" = 3"), 2);
    const auto handle = Texto("SELECT \"IDOCX\" FROM \"Elementos\" WHERE \"ID\" = 3");
    // The stored drawing handle names an entity of type 'C' in the drawing.
    EXPECT_EQ(TipoEntidad(Esquema(), compartido::HexAEntero(handle)), 'C');
    // Once the command ends, the pointer tool is pressed again and the status bar message is
    // cleared.
    EXPECT_TRUE(mVentana->Boton(QStringLiteral("SbPuntero"))->isChecked());
    EXPECT_TRUE(mVentana->BarraEstado().Mensaje().isEmpty());
}

TEST_F(CablePrueba, ElCableEnPaginaExteriorTomaLaReferenciaExterior) {
    // Every page becomes exterior; the dialog then offers only C200, the one finish with Exterior
    // = 1, and stores it without the test choosing it.
    Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'S', \"Modo\" = 'A', \"Exterior\" = 1");
    QStringList lista;
    DibujarUno("imCableR", [&](TFmCable& f) {
        lista = Referencias(f);
        Pulsar(f, "BtAceptar");
    });
    EXPECT_EQ(lista, QStringList{QStringLiteral("C200")});
    EXPECT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"), "C200");
}

// No FmCable handler is set, since the join is refused before the dialog is reached.
TEST_F(CablePrueba, LaUnionRechazadaMuestraSuMensajeYNoEscribeNada) {
    // (104, 140) is the splitter's point 2, an output like the amplifier's point 3; a single
    // Anular ends the command after the refusal.
    mPuntos->Punto(100, 96).Punto(104, 140).Anular();
    mVentana->Ejecutar(QStringLiteral("imCable"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto,
              QStringLiteral("No se pueden unir dos tomas de salida."));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QStringLiteral("¡¡¡ Atención !!!"));
    // The refusal leaves all three tables untouched.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CC'"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Cable\""), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"CabElems\""), 0);
}

TEST_F(CablePrueba, LaLongitudDebeSerUnNumeroPositivo) {
    QStringList vacio;
    DibujarUno("imCable", [&](TFmCable& f) {
        // An empty box raises no message: the press puts "0" in it and keeps the dialog open, as
        // the later presses still act on it. "-" then raises the digits message and "-3" the
        // positive one, so two messages come before "7" is stored.
        Longitud(f)->setText(QString());
        Pulsar(f, "BtAceptar");
        vacio << Longitud(f)->text();
        Longitud(f)->setText(QStringLiteral("-"));
        Pulsar(f, "BtAceptar");
        Longitud(f)->setText(QStringLiteral("-3"));
        Pulsar(f, "BtAceptar");
        Longitud(f)->setText(QStringLiteral("7"));
        Pulsar(f, "BtAceptar");
    });
    EXPECT_EQ(vacio, QStringList{QStringLiteral("0")});
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    EXPECT_EQ(mGuion->mensajes()[0].texto,
              QStringLiteral("La longitud del cable deberá constar exclusivamente de dígitos"));
    EXPECT_EQ(mGuion->mensajes()[1].texto, QStringLiteral("La longitud debe ser positiva"));
    EXPECT_EQ(mGuion->mensajes()[1].titulo, QStringLiteral("Valor no valido"));
    EXPECT_EQ(Texto("SELECT \"Longitud\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"), "7");
}

// Delivers a key press straight to the widget through sendEvent, with an optional text for a typed
// character; no release is sent.
void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &pulsada);
}

TEST_F(CablePrueba, LaLongitudSeCompruebaAlTeclearla) {
    QStringList avisos;
    DibujarUno("imCable", [&](TFmCable& f) {
        // The whole text is selected, so the first typed character replaces it: the box reads "-"
        // after the first key and "-3" after the second.
        Longitud(f)->setFocus();
        Longitud(f)->selectAll();
        for (const char* c : {"-", "3"}) {
            // Key code 0 with a text, so only the typed character matters.
            Tecla(Longitud(f), 0, QString::fromLatin1(c));
            QCoreApplication::processEvents(); // the check runs once the key is handled
            // The last message shown, or an empty string if none was: "-" draws the digits message
            // and "-3" the positive one.
            avisos << (mGuion->mensajes().empty() ? QString() : mGuion->mensajes().back().texto);
        }
        // A valid length, so Accept closes the dialog and the drawn cable is stored.
        Longitud(f)->setText(QStringLiteral("3"));
        Pulsar(f, "BtAceptar");
    });
    EXPECT_EQ(avisos,
              (QStringList{QStringLiteral("La longitud del cable deberá constar exclusivamente "
                                          "de dígitos"),
                           QStringLiteral("La longitud debe ser positiva")}));
    EXPECT_EQ(Texto("SELECT \"Longitud\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"), "3");
}

TEST_F(CablePrueba, ElDialogoDeUnCableNuevoSoloSeCierraAceptandoYF1AbreSuAyuda) {
    // Escape and the title bar's close, each tried on the dialog of an already drawn cable opened
    // as new.
    const std::pair<const char*, std::function<void(TFmCable&)>> salidas[] = {
        {"Esc", [](TFmCable& f) { Tecla(Longitud(f), Qt::Key_Escape); }},
        {"cierre", [](TFmCable& f) { f.close(); }},
    };
    // Draws and stores one cable first, so EditarNuevo below has a cable row to open.
    DibujarUno("imCable", [](TFmCable& f) { Pulsar(f, "BtAceptar"); });
    const auto handle =
        compartido::HexAEntero(Texto("SELECT \"IDOCX\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"));
    for (const auto& [nombre, salir] : salidas) {
        // Clears the previous round's messages and calls so the help check counts this round only.
        mGuion->olvidar();
        bool abierto = false;
        mGuion->manejarUnaVez(QStringLiteral("FmCable"), [&](QDialog& d) {
            auto& f = static_cast<TFmCable&>(d);
            Longitud(f)->setText(QStringLiteral("4"));
            salir(f);
            abierto = f.isVisible();
            Tecla(Longitud(f), Qt::Key_F1);
            // Accept is pressed only if the exit left the dialog open; had the exit closed it, the
            // length 4 would not be stored and the count below would fail.
            if (abierto) Pulsar(f, "BtAceptar");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // EditarNuevo opens the dialog for the stored cable the way a newly drawn cable's dialog
        // is opened.
        TFmCable dialogo(mVentana.get());
        dialogo.EditarNuevo(handle, Esquema());
        EXPECT_TRUE(abierto) << nombre;
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CC' AND "
                         "\"Longitud\" = 4"),
                  1)
            << nombre;
        // F1 sent to the length box makes exactly one help call.
        const auto ayuda = mGuion->llamadas(QStringLiteral("ayuda"));
        ASSERT_EQ(ayuda.size(), 1u) << nombre;
        EXPECT_EQ(ayuda[0].numero, TFmCable::kAyuda); // the cable's own page
        // Clears the length so the next round's count of Longitud = 4 sees only its own write.
        Bd().ejecutar("UPDATE \"Elementos\" SET \"Longitud\" = 0");
    }
}

// A store or a delete that fails is shown; the dialog stays open and the rows stay as they were.
TEST_F(CablePrueba, UnFalloAlGuardarOBorrarSeMuestraYElDialogoSigueAbierto) {
    DibujarUno("imCable", [](TFmCable& f) { Pulsar(f, "BtAceptar"); });
    const auto handle =
        compartido::HexAEntero(Texto("SELECT \"IDOCX\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"));
    // Triggers that abort every update of Elementos and every delete from Cable; each of the three
    // buttons below then fails and shows one message.
    Bd().ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON \"Elementos\" BEGIN SELECT "
                  "RAISE(ABORT, 'falla'); END; CREATE TRIGGER falla2 BEFORE DELETE ON \"Cable\" "
                  "BEGIN SELECT RAISE(ABORT, 'falla'); END");
    for (const char* boton : {"BtAceptar", "BtMover", "BtEliminar"}) {
        mGuion->olvidar();
        bool abierto = false;
        mGuion->manejarUnaVez(QStringLiteral("FmCable"), [&](QDialog& d) {
            auto& f = static_cast<TFmCable&>(d);
            Longitud(f)->setText(QStringLiteral("7"));
            Hijo<QPushButton>(f, boton)->click();
            // Recorded right after the failed press; Cancel then closes the dialog so Editar can
            // return.
            abierto = f.isVisible();
            Pulsar(f, "BtCancelar");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmCable dialogo(mVentana.get());
        // Cancel makes Editar return ' '.
        EXPECT_EQ(dialogo.Editar(handle, Esquema()), ' ') << boton;
        EXPECT_TRUE(abierto) << boton;
        EXPECT_EQ(mGuion->mensajes().size(), 1u) << boton;
        // The length 7 never reached the row, and the cable row is still there.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Longitud\" = 7"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Cable\""), 1) << boton;
    }
}

TEST_F(CablePrueba, BorrarUnCableQuitaSusFilasEnlacesYDibujo) {
    DibujarUno("imCable", [](TFmCable& f) { Pulsar(f, "BtAceptar"); });
    const auto handle =
        compartido::HexAEntero(Texto("SELECT \"IDOCX\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'"));
    mGuion->manejarUnaVez(QStringLiteral("FmCable"), [](QDialog& d) {
        Pulsar(d, "BtEliminar");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TFmCable dialogo(mVentana.get());
    // After Delete, Editar returns ' ', as it does after Cancel.
    EXPECT_EQ(dialogo.Editar(handle, Esquema()), ' ');
    // Only the amplifier and splitter rows remain.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\""), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Cable\""), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"CabElems\""), 0);
    // ' ' means the drawing no longer holds the cable's entity.
    EXPECT_EQ(TipoEntidad(Esquema(), handle), ' ');
    TFmCable otro(mVentana.get());
    // Opening the removed cable again returns '\0' and shows the not-registered message with its
    // arrow prefix.
    EXPECT_EQ(otro.Editar(handle, Esquema()), '\0');
    EXPECT_EQ(mGuion->mensajes().back().texto,
              QStringLiteral("---> Ese elemento no está registrado"));
}

} // namespace
