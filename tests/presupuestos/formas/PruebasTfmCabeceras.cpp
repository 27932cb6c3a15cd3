/*
 * Tests the template editor TfmCabeceras and the template list TfmSelCabeceras against the
 * fixture's database. Each test seeds "Cabeceras" headers and "CabeceraDet" lines, drives the
 * forms through their button handlers, and checks the stored rows, the shown texts and the dialog
 * results. Modal dialogs are scripted with ui->manejarUnaVez, and questions are answered with
 * ui->responder. Both must be queued before the click that opens the dialog or asks the question,
 * because the handler runs inside that click.
 */
#include "presupuestos/formas/TfmCabeceras.h"

#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

class Cabeceras : public prueba::EntornoFormas {
protected:
    // Stores one header and then one line per (section, ref) pair, each with quantity 1 and empty
    // channels, so a test starts from known rows.
    void Plantilla(int codigo, const char* nombre, std::vector<std::pair<int, int>> lineas = {}) {
        Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (" +
                      std::to_string(codigo) + ", '" + nombre + "')");
        for (const auto& [seccion, ref] : lineas)
            Bd().ejecutar("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", "
                          "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (" +
                          std::to_string(codigo) + ", " + std::to_string(seccion) + ", " +
                          std::to_string(ref) + ", 1, '', '')");
    }
    // Takes the FROM/WHERE tail of a query and counts its rows; for example, Filas("FROM
    // \"Cabeceras\"") gives the number of stored headers.
    int Filas(const std::string& sql) {
        return static_cast<int>(Consulta(Bd(), "SELECT COUNT(*) " + sql).escalar().comoEntero());
    }
};

TEST_F(Cabeceras, DefinirUnaCabeceraConLineasEnCadaPestana) {
    // The seeded code 1 makes the new template take code 2, which the handler checks.
    Plantilla(1, "Zeta");
    TfmSelCabeceras lista(Bd());
    lista.PrepararEleccion();
    ui->manejarUnaVez("fmCabeceras", [&](QDialog& d) {
        auto& e = static_cast<TfmCabeceras&>(d);
        EXPECT_EQ(e.CodigoCabecera, 2);
        // No line without a name.
        e.Pulsar(BotonNavegador::Anadir);
        EXPECT_EQ(Textos().back(), textos::kNombreCabecera.texto);
        // The name is stored trimmed, as 'Alfa', which the query after the dialog checks.
        e.Nombre()->setText(QStringLiteral("  Alfa  "));
        // Choice keys are passed padded with trailing spaces to ten characters.
        EXPECT_TRUE(e.AnadirEleccion("1101      "));
        // Tab index 2 shows section 4.
        pruebas::Pestana(*Hijo<QTabWidget>(e, "pcSecciones"), 2);
        EXPECT_EQ(e.SeccionVisible(), 4);
        e.Pulsar(BotonNavegador::Anadir);
        e.Lineas().ponerCampo("Ref", Valor("2350"));
        e.Lineas().ponerCampo("Canal1", Valor("23"));
        e.Lineas().ponerCampo("Canal2", Valor("45"));
        e.Lineas().ponerCampo("Cantidad", Valor("3"));
        e.Pulsar(BotonNavegador::Grabar);
        // A reference may repeat across sections, but a second copy within the same section is
        // refused with "Referencia duplicada".
        EXPECT_TRUE(e.AnadirEleccion("1101      ")); // same key on another tab: allowed
        EXPECT_FALSE(e.AnadirEleccion("1101      "));
        EXPECT_EQ(Textos().back(), "Referencia duplicada");
        e.Pulsar(BotonNavegador::Cancelar);
        e.buAceptarClick();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buDefinirClick();
    EXPECT_EQ(Filas("FROM \"Cabeceras\" WHERE \"Codigo\" = 2 AND \"Descripcion\" = 'Alfa'"), 1);
    // Section 4 holds the typed 2350 and the chosen 1101, and section 1 holds the first 1101.
    EXPECT_EQ(Filas("FROM \"CabeceraDet\" WHERE \"Codigo\" = 2 AND \"Seccion\" = 4"), 2);
    EXPECT_EQ(Filas("FROM \"CabeceraDet\" WHERE \"Codigo\" = 2 AND \"Seccion\" = 1"), 1);
    EXPECT_EQ(lista.Lista()->currentText(), "Alfa");
    EXPECT_EQ(lista.Lineas().numRegistros(), 3); // the list shows every section
    ui->manejarUnaVez("fmSelCabeceras", [](QDialog& d) {
        d.accept();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // An accepted list returns the code of the current template.
    EXPECT_EQ(lista.ElegirCabecera(), 2);
}

TEST_F(Cabeceras, CancelarUnaNuevaNoDejaNadaAunqueSuNombreExista) {
    Plantilla(1, "Mástil");
    TfmSelCabeceras lista(Bd());
    ui->manejarUnaVez("fmCabeceras", [&](QDialog& d) {
        auto& e = static_cast<TfmCabeceras&>(d);
        e.Nombre()->setText(QStringLiteral("Mástil"));
        EXPECT_TRUE(e.AnadirEleccion("1101      "));
        pruebas::Pestana(*Hijo<QTabWidget>(e, "pcSecciones"), 1);
        EXPECT_TRUE(e.AnadirEleccion("1102      "));
        // Answering no to the cancel question keeps the editor open with no result.
        ui->responder(BtNo);
        e.buCancelarClick();
        EXPECT_FALSE(e.CierreConfirmado);
        EXPECT_EQ(e.result(), 0);
        // Answering yes closes it and removes the lines it had already stored, even though the
        // typed name matches the seed.
        ui->responder(BtSi);
        e.buCancelarClick();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buDefinirClick();
    EXPECT_EQ(Filas("FROM \"Cabeceras\""), 1);
    EXPECT_EQ(Filas("FROM \"CabeceraDet\""), 0);
    EXPECT_EQ(lista.Lista()->count(), 1);
}

// Whatever stores the first line of a new template stores its header first, so a process killed
// with the editor still open (nothing of it closed) leaves a whole template, never bare lines.
TEST_F(Cabeceras, LaPrimeraLineaGrabaLaCabeceraYUnCorteNoDejaLineasSueltas) {
    // Each path stores a first line in its own way: a navigator save, a chosen reference, or a tab
    // change that stores the line being typed.
    struct Camino {
        const char* nombre;
        std::function<void(TfmCabeceras&)> grabar;
    };
    const auto teclear = [](TfmCabeceras& e) {
        e.Pulsar(BotonNavegador::Anadir);
        e.Lineas().ponerCampo("Ref", Valor("1101"));
    };
    const std::vector<Camino> caminos{
        {"navegador", [&](TfmCabeceras& e) { teclear(e), e.Pulsar(BotonNavegador::Grabar); }},
        {"eleccion", [](TfmCabeceras& e) { EXPECT_TRUE(e.AnadirEleccion("1101      ")); }},
        {"pestana",
         [&](TfmCabeceras& e) {
             teclear(e);
             pruebas::Pestana(*Hijo<QTabWidget>(e, "pcSecciones"), 2);
         }},
    };
    // The tables are emptied on every pass, so each new template takes code 1.
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        Bd().ejecutar("DELETE FROM \"CabeceraDet\"");
        Bd().ejecutar("DELETE FROM \"Cabeceras\"");
        {
            TfmCabeceras e(Bd());
            // -1 opens the editor on a new template.
            e.EditarCabecera(-1);
            ASSERT_EQ(e.CodigoCabecera, 1);
            e.Nombre()->setText(QStringLiteral("Portal"));
            c.grabar(e);
            // The editor is never closed: what is stored now is what a kill leaves.
            EXPECT_EQ(Filas("FROM \"Cabeceras\" WHERE \"Codigo\" = 1"), 1);
            EXPECT_EQ(Filas("FROM \"CabeceraDet\" WHERE \"Codigo\" = 1"), 1);
        }
        // Once the editor has been destroyed without closing, no line may point to a missing
        // header.
        EXPECT_EQ(Filas("FROM \"CabeceraDet\" d WHERE NOT EXISTS (SELECT 1 FROM \"Cabeceras\" "
                        "c WHERE c.\"Codigo\" = d.\"Codigo\")"),
                  0);
        TfmSelCabeceras lista(Bd());
        // The header stored with the first line already carries the name typed so far.
        EXPECT_EQ(lista.Lista()->currentText(), "Portal");
        TfmCabeceras otra(Bd());
        otra.EditarCabecera(-1);
        // A second new editor skips the stored code 1.
        EXPECT_EQ(otra.CodigoCabecera, 2);
    }
}

// The header stored with the first line takes the name typed so far unless another template
// has it; the name is written again, and checked, when the editor closes.
TEST_F(Cabeceras, LaCabeceraGrabadaConLaPrimeraLineaTomaSuNombreAlCerrar) {
    Plantilla(1, "Uno");
    TfmCabeceras e(Bd());
    e.EditarCabecera(-1);
    e.Nombre()->setText(QStringLiteral("Uno"));
    EXPECT_TRUE(e.AnadirEleccion("1101      "));
    // "Uno" is taken by the seed, so the early header is stored with a NULL name.
    EXPECT_EQ(Filas("FROM \"Cabeceras\" WHERE \"Codigo\" = 2 AND \"Descripcion\" IS NULL"), 1);
    e.edNombreEnter();
    e.buAceptarClick();
    // Accepting with a duplicate name shows kCabeceraExistente and leaves the editor open.
    EXPECT_EQ(Textos().back(), textos::kCabeceraExistente.texto);
    EXPECT_EQ(e.result(), 0);
    e.Nombre()->setText(QStringLiteral("Dos"));
    e.buAceptarClick();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(Filas("FROM \"Cabeceras\" WHERE \"Codigo\" = 2 AND \"Descripcion\" = 'Dos'"), 1);
    EXPECT_EQ(Filas("FROM \"Cabeceras\""), 2);
}

TEST_F(Cabeceras, NombreRepetidoDevuelveElAnteriorYSigueAbierta) {
    Plantilla(1, "Uno");
    Plantilla(2, "Dos");
    TfmCabeceras e(Bd());
    e.EditarCabecera(2);
    // An existing template is edited without a cancel button.
    EXPECT_FALSE(Hijo<QPushButton>(e, "buCancelar")->isVisibleTo(&e));
    e.edNombreEnter();
    e.Nombre()->setText(QStringLiteral("Uno"));
    e.buAceptarClick();
    EXPECT_EQ(Textos(), (std::vector<std::string>{textos::kCabeceraExistente.texto}));
    // After a refused rename, the field goes back to the stored name, so the next accept stores
    // "Dos" again.
    EXPECT_EQ(e.Nombre()->text(), "Dos");
    EXPECT_EQ(e.result(), 0);
    e.buAceptarClick();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(Filas("FROM \"Cabeceras\" WHERE \"Descripcion\" = 'Dos'"), 1);

    TfmCabeceras falta(Bd());
    // An unknown code shows kCabeceraNoEncontrada.
    falta.EditarCabecera(9);
    EXPECT_EQ(Textos().back(), textos::kCabeceraNoEncontrada.texto);
}

TEST_F(Cabeceras, PestanaFijaDeCabeceraVuelveASuSeccion) {
    Plantilla(1, "Uno", {{1, 1101}, {2, 2360}, {2, 1102}, {4, 3101}});
    TfmCabeceras e(Bd());
    // With the "cabec" fixed section, the editor opens on tab 1, which shows the two section 2
    // lines.
    e.SeccionFija = "cabec";
    e.EditarCabecera(1);
    auto* pestanas = Hijo<QTabWidget>(e, "pcSecciones");
    EXPECT_EQ(pestanas->currentIndex(), 1);
    EXPECT_EQ(e.Lineas().numRegistros(), 2);
    // Trying to leave for tab 0 is undone, and tab 1 keeps its two lines.
    pruebas::Pestana(*pestanas, 0);
    EXPECT_EQ(pestanas->currentIndex(), 1);
    EXPECT_EQ(e.Lineas().numRegistros(), 2);
    pruebas::Pestana(*pestanas, 2);
    EXPECT_EQ(e.Lineas().numRegistros(), 1);
    // Plantilla stores no description, so the editor supplies this one for reference 3101.
    EXPECT_EQ(e.Lineas().campo("Descripcion"), Valor("Derivador 2 salidas"));
}

TEST_F(Cabeceras, RenombrarMantieneLaPosicionYBorrarLaUltimaDesactiva) {
    Plantilla(1, "Beta", {{1, 1101}});
    Plantilla(2, "Gamma");
    TfmSelCabeceras lista(Bd());
    lista.PrepararEleccion();
    ASSERT_EQ(lista.Lista()->currentText(), "Beta");
    ui->manejarUnaVez("fmCabeceras", [](QDialog& d) {
        auto& e = static_cast<TfmCabeceras&>(d);
        e.Nombre()->setText(QStringLiteral("Zeta"));
        e.buAceptarClick();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // The list is ordered by name, so after the rename it reads "Gamma", "Zeta".
    lista.buEditarClick();
    // "Gamma", "Zeta": the first position now names the other template.
    ASSERT_EQ(lista.Lista()->count(), 2);
    EXPECT_EQ(lista.Lista()->itemText(1), "Zeta");
    // The current position stays at index 0, which now names Gamma, code 2.
    EXPECT_EQ(lista.Lista()->currentText(), "Gamma");
    EXPECT_EQ(lista.Cabeceras().campo("Codigo"), Valor(2));

    ui->responder(BtSi);
    // The first delete removes Gamma.
    lista.buBorrarClick();
    ui->responder(BtSi);
    // The second delete removes Zeta and its line, leaving the list empty.
    lista.buBorrarClick();
    EXPECT_EQ(Textos().back(), textos::kBorrarCabecera.texto);
    EXPECT_EQ(Filas("FROM \"CabeceraDet\""), 0);
    EXPECT_EQ(Filas("FROM \"Cabeceras\""), 0);
    // With no template left, delete and edit are disabled.
    EXPECT_FALSE(Hijo<QPushButton>(lista, "buBorrar")->isEnabled());
    EXPECT_FALSE(Hijo<QPushButton>(lista, "buEditar")->isEnabled());
    ui->manejarUnaVez("fmSelCabeceras", [](QDialog& d) {
        d.accept();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Accepting an empty list returns 0.
    EXPECT_EQ(lista.ElegirCabecera(), 0);
}

// A template delete the database refuses is shown, never thrown through the window, and leaves
// the template as it was: from the list, and from cancelling a new template, which stays open.
TEST_F(Cabeceras, UnBorradoRechazadoSeMuestraYNoCambiaNada) {
    Plantilla(1, "Uno", {{1, 1101}});
    // Adds a trigger that aborts any delete on "CabeceraDet", so each delete of a template with
    // lines fails inside the database.
    const auto rechazar = [&] {
        Bd().ejecutar("CREATE TRIGGER rechazo BEFORE DELETE ON \"CabeceraDet\" BEGIN SELECT "
                      "RAISE(ABORT, 'disco lleno'); END");
    };
    TfmSelCabeceras lista(Bd());
    rechazar();
    ui->responder(BtSi);
    // The failure appears as an error message, and the header, its line and the list entry all
    // remain.
    EXPECT_NO_THROW(lista.buBorrarClick());
    EXPECT_EQ(ui->mensajes().back().icono, plataforma::ui::Icono::Error);
    EXPECT_EQ(Filas("FROM \"Cabeceras\""), 1);
    EXPECT_EQ(Filas("FROM \"CabeceraDet\""), 1);
    EXPECT_EQ(lista.Lista()->count(), 1);
    Bd().ejecutar("DROP TRIGGER rechazo");

    ui->manejarUnaVez("fmCabeceras", [&](QDialog& d) {
        auto& e = static_cast<TfmCabeceras&>(d);
        e.Nombre()->setText(QStringLiteral("Dos"));
        EXPECT_TRUE(e.AnadirEleccion("1102      "));
        rechazar();
        ui->olvidar();
        ui->responder(BtSi);
        // Cancelling a new template while the trigger is in place shows the error and keeps the
        // editor open with its stored line.
        EXPECT_NO_THROW(e.buCancelarClick());
        EXPECT_EQ(ui->mensajes().back().icono, plataforma::ui::Icono::Error);
        EXPECT_FALSE(e.CierreConfirmado);
        EXPECT_EQ(e.result(), 0);
        EXPECT_EQ(Filas("FROM \"CabeceraDet\" WHERE \"Codigo\" = 2"), 1);
        Bd().ejecutar("DROP TRIGGER rechazo");
        ui->responder(BtSi);
        // With the trigger dropped, the cancel succeeds and removes template 2's line, leaving
        // only the seed.
        e.buCancelarClick();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buDefinirClick();
    EXPECT_EQ(Filas("FROM \"Cabeceras\""), 1);
    EXPECT_EQ(Filas("FROM \"CabeceraDet\""), 1);
}

TEST_F(Cabeceras, MantenimientoRepartoDeBotones) {
    TfmSelCabeceras lista(Bd());
    // Maintenance mode hides the accept button, relabels the cancel button "&Cerrar" and moves the
    // buttons to fixed x positions.
    lista.PrepararMantenimiento();
    EXPECT_FALSE(Hijo<QPushButton>(lista, "buAceptar")->isVisibleTo(&lista));
    EXPECT_EQ(Hijo<QPushButton>(lista, "buCancelar")->text(), "&Cerrar");
    EXPECT_EQ(Hijo<QPushButton>(lista, "buDefinir")->x(), 23);
    EXPECT_EQ(Hijo<QPushButton>(lista, "buCancelar")->x(), 329);
    ui->manejarUnaVez("fmSelCabeceras", [](QDialog& d) {
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // A rejected list returns -1, unlike the 0 returned by an accepted empty list.
    EXPECT_EQ(lista.ElegirCabecera(), -1);
}

} // namespace
} // namespace presupuestos
