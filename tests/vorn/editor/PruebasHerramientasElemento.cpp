// The element and text tools driven through the main window, with scripted points and answers.
#include "vorn/editor/HerramientasElemento.h"

#include "VentanaEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/modelo/ConsultasEntidad.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tuple>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;

namespace {

// Fixture that opens the schematic window on "Edificio Sol". Before each test it seeds finishes
// and installs dialog handlers that accept every element and amplifier dialog.
class HerramientasElementoPrueba : public pruebas::VentanaEsquemaPrueba {
protected:
    HerramientasElementoPrueba() : VentanaEsquemaPrueba("Edificio Sol") {}
    void SetUp() override {
        VentanaEsquemaPrueba::SetUp();
        if (HasFatalFailure()) return;
        // Two active R2 finishes and one R3 finish. R202 is inserted before R201, so a later
        // expectation of R201 does not hold just because that row went in first. R3 has exactly
        // one finish, which is the case the three-way splitter test relies on.
        Consulta(Bd(), "INSERT INTO \"Acabados\" (\"Ref\", \"Activo\", \"Clase\", \"MATV\") "
                       "VALUES ('R202', 1, 'R2', 1), ('R201', 1, 'R2', 1), ('R301', 1, 'R3', 1)")
            .ejecutar();
        // Each element dialog is accepted as it opens.
        mGuion->manejar(QStringLiteral("FmElemento"), [](QDialog& d) {
            // Installed with manejar, so the handler answers every opening of FmElemento. The
            // splitter test counts three such openings.
            Hijo<QPushButton>(d, "BtAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Both amplifier dialogs get the same accepting handler. Their accept button is named
        // buAceptar, not BtAceptar as in FmElemento.
        for (const char* amplificador : {"fmAmplificador", "fmAmplificador2"})
            mGuion->manejar(QString::fromLatin1(amplificador), [](QDialog& d) {
                Hijo<QPushButton>(d, "buAceptar")->click();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
        // Clears what the script has recorded while keeping the handlers. Tests then count dialogs
        // and messages from zero, and FmElemento is still accepted.
        mGuion->olvidar();
    }

    // One row of Elementos. idocx is hex text; HexAEntero turns it into the drawing handle that
    // ClaseEntidad and LeerAtributo take.
    struct Fila {
        int id;
        std::string clase, descr, ref, idocx;
        int posX, posY;
    };
    // Reads only schematic ESQ1, in ID order, so index i is the i-th element placed. trim covers a
    // padded Esquema value.
    std::vector<Fila> Filas() {
        Consulta q(Bd(), "SELECT \"ID\", \"Clase\", \"Descr\", \"Ref\", \"IDOCX\", \"PosX\", "
                         "\"PosY\" FROM \"Elementos\" WHERE trim(\"Esquema\") = 'ESQ1' ORDER BY "
                         "\"ID\"");
        std::vector<Fila> r;
        while (q.siguiente())
            r.push_back({int(q.valor(0).comoEntero()), q.valor(1).comoTexto(),
                         q.valor(2).comoTexto(), q.valor(3).comoTexto(), q.valor(4).comoTexto(),
                         int(q.valor(5).comoEntero()), int(q.valor(6).comoEntero())});
        return r;
    }
    // Sets one column of page 1 of ESQ1. The column name is pasted into the SQL and only the value
    // is bound, so callers pass fixed column names.
    void Pagina(const char* columna, const Valor& valor) {
        Consulta q(Bd(), std::string("UPDATE \"Paginas\" SET \"") + columna +
                             "\" = ? WHERE trim(\"Esquema\") = 'ESQ1' AND \"Numero\" = 1");
        q.param(1, valor).ejecutar();
    }
    // Inserts a bare element with the fixed ID 90. The refusal cases delete every element first,
    // so that ID never collides.
    void Elemento(const char* clase, int pagina) {
        Consulta q(Bd(), "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\") "
                         "VALUES ('ESQ1', 90, ?, ?)");
        q.param(1, Valor(clase)).param(2, Valor(pagina)).ejecutar();
    }
};

TEST_F(HerramientasElementoPrueba, ElRepartidorColocaUnaFilaPorClicHastaElBotonDerecho) {
    QString aviso;
    bool cerrarHabilitado = true;
    bool botonPulsado = false;
    // The first point is fractional to test rounding. The action runs after that point is read,
    // while the tool is still active, and records the status text, the Close action and the tool
    // button. Two more points follow, then the right-button cancel.
    mPuntos->Punto(50.4, 60.6)
        .Accion([&] {
            aviso = mVentana->BarraEstado().Mensaje();
            cerrarHabilitado = mVentana->Accion(QStringLiteral("imCerrar"))->isEnabled();
            botonPulsado = mVentana->Boton(QStringLiteral("SbRepart2"))->isChecked();
        })
        .Punto(80, 60)
        .Punto(110, 60)
        .Anular();
    mVentana->Ejecutar(QStringLiteral("imRepart2"));

    EXPECT_EQ(aviso, QStringLiteral("Posicione el Repartidor. Pulse el botón derecho del ratón "
                                    "para anular"));
    EXPECT_FALSE(cerrarHabilitado);
    EXPECT_TRUE(botonPulsado);
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // IDs run 1, 2, 3 and descriptions R1, R2, R3, one per click, all of class R2.
        EXPECT_EQ(filas[i].id, i + 1);
        EXPECT_EQ(filas[i].clase, "R2");
        EXPECT_EQ(filas[i].descr, "R" + std::to_string(i + 1));
        EXPECT_EQ(filas[i].ref, "R201");
        EXPECT_EQ(ClaseEntidad(*mVentana->Esquema(), compartido::HexAEntero(filas[i].idocx)), "R2");
    }
    // 50.4 is stored as 50 and 60.6 as 61, so positions are rounded, not truncated.
    EXPECT_EQ(filas[0].posX, 50);
    EXPECT_EQ(filas[0].posY, 61);
    // Once cancelled, the tool clears its hint, re-enables Close and hands the selection back to
    // the pointer button.
    EXPECT_TRUE(mVentana->BarraEstado().Mensaje().isEmpty());
    EXPECT_TRUE(mVentana->Accion(QStringLiteral("imCerrar"))->isEnabled());
    EXPECT_FALSE(mVentana->Boton(QStringLiteral("SbRepart2"))->isChecked());
    EXPECT_TRUE(mVentana->Boton(QStringLiteral("SbPuntero"))->isChecked());
    EXPECT_FALSE(mVentana->Accion(QStringLiteral("imRepart2"))->isChecked());
    EXPECT_FALSE(mVentana->Contexto().EsquemaConectado);
    // One element dialog per placement.
    EXPECT_EQ(mGuion->dialogos().count(QStringLiteral("FmElemento")), 3);
}

// Outlets open no dialog, so Enter right after a click accepts the same point again: the
// second outlet would lie exactly on the first, out of sight. It is refused with a message and
// the tool waits for another point; so is the headend's one point on an element.
TEST_F(HerramientasElementoPrueba, UnPuntoSobreOtroElementoSeRechazaYLaHerramientaSigue) {
    // Builds the refusal text for a given occupying label, such as "T1".
    const auto ocupado = [](const char* etiqueta) {
        return QStringLiteral("El elemento ") + QString::fromLatin1(etiqueta) +
               QStringLiteral(" ya ocupa ese punto. Elija otro punto.");
    };
    // Mover then Punto at 50,60 places T1. Enter repeats that same point and is refused naming T1.
    // 80,60 then places T2, and Anular ends the tool.
    mPuntos->Mover(50, 60).Punto(50, 60).Tecla(13).Punto(80, 60).Anular();
    mVentana->Ejecutar(QStringLiteral("imToma"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, ocupado("T1"));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8("Inserción imposible"));

    // The headend's first point falls on T2 and is refused. Its second point, 110,60, is placed.
    mPuntos->Punto(80, 60).Punto(110, 60);
    mVentana->Ejecutar(QStringLiteral("imCabecera"));
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    EXPECT_EQ(mGuion->mensajes()[1].texto, ocupado("T2"));
    // Both points were read, so after a refusal the headend asked again and stopped after its
    // single placement.
    EXPECT_EQ(mPuntos->Pendientes(), 0u);

    std::vector<std::tuple<std::string, int, int>> filas;
    for (const auto& f : Filas()) filas.emplace_back(f.descr, f.posX, f.posY);
    EXPECT_EQ(filas, (std::vector<std::tuple<std::string, int, int>>{
                         {"T1", 50, 60}, {"T2", 80, 60}, {"Cabecera", 110, 60}}));
}

// With only one active R3 finish, the reference is taken without any dialog. The same reference is
// written as the REF attribute of the drawn entity.
TEST_F(HerramientasElementoPrueba, ElementoConUnaReferenciaSeGuardaSinSuDialogo) {
    mPuntos->Punto(50, 50).Anular();
    mVentana->Ejecutar(QStringLiteral("imRepart3"));
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].ref, "R301");
    EXPECT_TRUE(mGuion->dialogos().isEmpty());
    EXPECT_EQ(LeerAtributo(*mVentana->Esquema(), compartido::HexAEntero(filas[0].idocx), "REF"),
              "R301");
}

TEST_F(HerramientasElementoPrueba, CabeceraYEntradaDePaginaSeColocanUnaVez) {
    mVentana->Contexto().EsquemaConectado = true;
    // Two points are given but the headend reads one, leaving one pending. It places once and ends
    // without a cancel.
    mPuntos->Punto(100, 200).Punto(150, 200);
    mVentana->Ejecutar(QStringLiteral("imCabecera"));
    auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].descr, "Cabecera");
    EXPECT_EQ(filas[0].ref, "?");
    EXPECT_EQ(mPuntos->Pendientes(), 1u);
    // The antenna keeps its label whatever is placed before it.
    mPuntos = std::make_shared<FuenteGuion>();
    mVentana->OCXDbCAD()->PonerFuente(mPuntos);
    mPuntos->Punto(20, 20).Punto(40, 20).Anular();
    mVentana->Ejecutar(QStringLiteral("imAntena"));
    filas = Filas();
    // The headend plus two antennas. Each antenna keeps the description "Antena" instead of a
    // number.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[1].descr, "Antena");
    EXPECT_EQ(filas[2].descr, "Antena");
}

TEST_F(HerramientasElementoPrueba, HerramientasRechazadasMuestranSuMensajeYNoColocanNada) {
    struct Caso {
        const char* item;
        std::function<void()> preparar;
        const char* texto;
        const char* titulo;
    };
    // Each case prepares one conflicting element on page 1 or 2, or nothing for the two-input
    // amplifier, which is refused by page type alone.
    const Caso casos[] = {
        {"imCabecera", [&] { Elemento("CB", 2); }, "No se puede insertar otra cabecera",
         "Inserción imposible"},
        {"imCabecera", [&] { Elemento("PI", 1); },
         "No se puede insertar la cabecera con una entrada de página", "Inserción imposible"},
        {"imDePag", [&] { Elemento("CB", 1); },
         "No se puede insertar una entrada de página en la misma hoja que la cabecera.",
         "Inserción imposible"},
        {"imAmplificador3", [] {}, "No se puede introducir este elemento en una página no FI",
         "¡Error!"},
    };
    for (const auto& c : casos) {
        // Each case starts from an empty element table and a cleared script record.
        Consulta(Bd(), "DELETE FROM \"Elementos\"").ejecutar();
        mGuion->olvidar();
        c.preparar();
        const auto antes = Filas().size();
        // Set on every case. The MATV page type is what refuses imAmplificador3, in contrast with
        // the SMATV page of the next test.
        mVentana->Esquema()->TipoPagina = kTipoMATV;
        mPuntos->Punto(100, 100);
        mVentana->Ejecutar(QString::fromLatin1(c.item));
        ASSERT_EQ(mGuion->mensajes().size(), 1u) << c.item;
        EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Aviso);
        EXPECT_EQ(Filas().size(), antes) << c.item;
        EXPECT_TRUE(mVentana->Boton(QStringLiteral("SbPuntero"))->isChecked());
        // The scripted point is still unread, so the refusal comes before any point is asked for.
        EXPECT_EQ(mPuntos->Pendientes(), 1u);
        // A fresh source for the next case, so the leftover point does not reach the next tool.
        mPuntos = std::make_shared<FuenteGuion>();
        mVentana->OCXDbCAD()->PonerFuente(mPuntos);
    }
}

TEST_F(HerramientasElementoPrueba, ElAmplificadorDeDosEntradasFuncionaEnUnaPaginaDeFI) {
    // On an SMATV page the two-input amplifier is accepted and opens fmAmplificador once.
    mVentana->Esquema()->TipoPagina = kTipoSMATV;
    mPuntos->Punto(100, 100).Anular();
    mVentana->Ejecutar(QStringLiteral("imAmplificador3"));
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].clase, "A3");
    EXPECT_EQ(filas[0].descr, "A1");
    EXPECT_EQ(mGuion->dialogos(), QStringList{QStringLiteral("fmAmplificador")});
}

TEST_F(HerramientasElementoPrueba, ElAmplificadorDeDosSalidasAbreSuPropioDialogo) {
    // Two placements, each opening fmAmplificador2. The second is described A2.
    mPuntos->Punto(100, 100).Punto(140, 100).Anular();
    mVentana->Ejecutar(QStringLiteral("imAmplificador2"));
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].clase, "A2");
    EXPECT_EQ(filas[1].descr, "A2");
    EXPECT_EQ(mGuion->dialogos().count(QStringLiteral("fmAmplificador2")), 2);
}

TEST_F(HerramientasElementoPrueba, LaCajaDePasoEnPaginaExteriorAvisaYLuegoSigue) {
    // Page 1 becomes type S, mode A, exterior. For the pass-through box this gives a warning, yet
    // the element is still placed.
    Pagina("Tipo", Valor(std::string("S")));
    Pagina("Modo", Valor(std::string("A")));
    Pagina("Exterior", Valor(true));
    mPuntos->Punto(100, 100).Anular();
    mVentana->Ejecutar(QStringLiteral("imCajaPaso"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QStringLiteral("No existen tomas para uso en exterior"));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QStringLiteral("Atención"));
    ASSERT_EQ(Filas().size(), 1u);
    EXPECT_EQ(Filas()[0].clase, "C");
}

TEST_F(HerramientasElementoPrueba, LaHerramientaDeTextoColocaLaEtiquetaDelDialogo) {
    mVentana->Contexto().EsquemaConectado = true;
    // A one-time handler types the text, picks the second size option and accepts.
    mGuion->manejarUnaVez(QStringLiteral("FmEtiqueta"), [](QDialog& d) {
        Hijo<QLineEdit>(d, "EdTexto")->setText(QStringLiteral("Portal 2"));
        Hijo<QRadioButton>(d, "RgTamano2")->click();
        Hijo<QPushButton>(d, "BtAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    mPuntos->Punto(120, 150);
    mVentana->Ejecutar(QStringLiteral("imTexto"));
    const auto& registros = mVentana->Esquema()->Dibujo->Registros();
    const auto texto = std::find_if(registros.begin(), registros.end(), [](const auto& r) {
        return !r.borrado && r.texto == "Portal 2";
    });
    ASSERT_NE(texto, registros.end());
    // The second size option is stored in the text record's rad field as 3.
    EXPECT_EQ(texto->rad, 3);
    // Text is a drawing record only: no Elementos row is written, and EsquemaConectado stays as
    // set.
    EXPECT_TRUE(Filas().empty());
    EXPECT_TRUE(mVentana->Contexto().EsquemaConectado);
    EXPECT_TRUE(mVentana->Boton(QStringLiteral("SbPuntero"))->isChecked());
}

TEST_F(HerramientasElementoPrueba, UnaFilaQueNoSePuedeEscribirDejaElDibujoComoEstaba) {
    // A temporary trigger aborts every insert into Elementos, making the row write fail.
    Consulta(Bd(), "CREATE TEMP TRIGGER sin_filas BEFORE INSERT ON \"Elementos\" "
                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
        .ejecutar();
    const auto antes = mVentana->Esquema()->Dibujo->Registros().size();
    mPuntos->Punto(50, 60).Anular();
    mVentana->Ejecutar(QStringLiteral("imRepart2"));
    EXPECT_EQ(mGuion->mensajes().size(), 1u);
    // One message is shown and the drawing has as many records as before, so the entity drawn for
    // the failed row was removed.
    EXPECT_EQ(mVentana->Esquema()->Dibujo->Registros().size(), antes);
    EXPECT_TRUE(Filas().empty());
    EXPECT_TRUE(mVentana->Boton(QStringLiteral("SbPuntero"))->isChecked());
}

TEST_F(HerramientasElementoPrueba, MientrasSeEsperaUnPuntoOtroProgramaPuedeEscribir) {
    // Another writer (the quotes program) must not find the tables locked while a tool waits.
    mGuion->manejar(QStringLiteral("FmEtiqueta"), [](QDialog& d) {
        Hijo<QLineEdit>(d, "EdTexto")->setText(QStringLiteral("Portal"));
        Hijo<QPushButton>(d, "BtAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // For each tool, the action runs while the tool waits for a point and tries to take a write
    // lock on a second connection.
    for (const char* herramienta : {"imCable", "imCableR", "imRepart2", "imTexto"}) {
        // Starts non-empty, so a tool that never runs the action also fails.
        std::string fallo = "sin entrada";
        mPuntos
            ->Accion([&] {
                try {
                    plataforma::datos::Conexion otra(mEntorno.datos());
                    // With a busy timeout of 0, BEGIN IMMEDIATE fails at once if the editor holds
                    // a write transaction while waiting.
                    otra.ejecutar("PRAGMA busy_timeout = 0");
                    otra.ejecutar("BEGIN IMMEDIATE");
                    otra.ejecutar("COMMIT");
                    fallo.clear();
                } catch (const std::exception& e) {
                    fallo = e.what();
                }
            })
            .Anular();
        mVentana->Ejecutar(QString::fromLatin1(herramienta));
        EXPECT_EQ(fallo, "") << herramienta;
        // Nothing pending shows that both the action and the cancel were read.
        EXPECT_EQ(mPuntos->Pendientes(), 0u) << herramienta;
    }
}

// Every kind a tool places on an automatic page stores whether the solver chooses its
// reference: true for the kinds placed without a dialog (taps, connectors, headend), the
// dialog's check box for the others; never nothing.
TEST_F(HerramientasElementoPrueba, CadaHerramientaGuardaSiLaReferenciaEsAutomatica) {
    mVentana->Esquema()->TipoPagina = kTipoSMATV; // the two-input amplifier is allowed
    // One pass per entry of the tool table. Each pass starts from no elements and a fresh source
    // with one point and a cancel.
    for (const auto& h : HerramientasElemento::Herramientas()) {
        Consulta(Bd(), "DELETE FROM \"Elementos\"").ejecutar(); // no headend, no page input
        mPuntos = std::make_shared<FuenteGuion>(); // what a one-placement tool left unread
        mVentana->OCXDbCAD()->PonerFuente(mPuntos);
        mPuntos->Punto(100, 100).Anular();
        mVentana->Ejecutar(QString::fromLatin1(h.item));
        Consulta q(Bd(), "SELECT \"Clase\", \"AutoM\" FROM \"Elementos\"");
        QString dichos;
        // Message texts and dialog names are gathered only to explain a failed assertion.
        for (const auto& m : mGuion->mensajes()) dichos += m.texto + QLatin1Char('|');
        ASSERT_TRUE(q.siguiente()) << h.item << " " << dichos.toStdString() << " "
                                   << mGuion->dialogos().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(q.valor(0).comoTexto(), CodigoClase(h.clase)) << h.item;
        ASSERT_FALSE(q.valor(1).esNulo()) << h.item;
        // Only tools without a dialog must store true. The others store the dialog's check box, so
        // only non-null is checked for them.
        if (h.dialogo == HerramientasElemento::Dialogo::Ninguno) {
            EXPECT_TRUE(q.valor(1).comoLogico()) << h.item;
        }
        // Exactly one row per tool.
        EXPECT_FALSE(q.siguiente()) << h.item;
    }
}

TEST_F(HerramientasElementoPrueba, CadaHerramientaTieneSuManejador) {
    // Every tool item and the listed extra commands must be absent from the command bar's list of
    // commands without a handler.
    const QStringList sin = mVentana->BarraComandos().ComandosSinManejador();
    for (const auto& h : HerramientasElemento::Herramientas())
        EXPECT_FALSE(sin.contains(QString::fromLatin1(h.item))) << h.item;
    for (const char* n : {"imTexto", "SbText", "SbPuntero", "SbPaut", "SbTerminador"})
        EXPECT_FALSE(sin.contains(QString::fromLatin1(n))) << n;
}

} // namespace
