// A command whose work throws, reached through Qt as a person reaches it (a click, a typed box
// left), shows the error, returns to Qt normally and leaves the window open with what was typed.

#include "comun/Hijo.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmMain.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <string>

namespace presupuestos {
namespace {

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtSi;
using plataforma::ui::Icono;
using plataforma::ui::ServiciosUIGuion;
using Guion = std::function<void(QDialog&)>;

class ComandosProtegidos : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
    }
};

// Opens a modal window through the scripted services and runs the script in it.
void Modal(ServiciosUIGuion& ui, const char* ventana, const Guion& guion,
           const std::function<void()>& abrir) {
    ui.manejarUnaVez(ventana, [&guion](QDialog& d) {
        guion(d);
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    abrir();
}

struct CasoCierre {
    const char* ventana;
    const char* tabla;  // whose updates are refused for a while
    std::string filas;  // what is stored before
    const char* cerrar; // the button that stores and closes
    bool pregunta;      // closing asks first
    std::function<void(QDialog&)> teclear;
    std::function<void(ServiciosUIGuion&, Conexion&, const Guion&)> abrir;
    std::string consulta; // what was typed, as stored
    Valor esperado;
};

// Closing stores the window's work; a store that fails keeps the window open, and closing again
// once the table takes writes stores everything.
TEST_F(ComandosProtegidos, UnCierreQueNoPuedeGrabarDejaLaVentanaAbierta) {
    const std::string familias = Bd().tabla("Familias").nombreCalificado();
    const CasoCierre casos[] = {
        {"fmPresup", "\"Presupuestos\"", "INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (3)",
         "buCerrar", true,
         [](QDialog& d) { static_cast<TfmPresup&>(d).TextoPagina(1)->setPlainText("Urgente"); },
         [](ServiciosUIGuion& servicios, Conexion& bd, const Guion& guion) {
             TfmPresup f(bd);
             Modal(servicios, "fmPresup", guion, [&f] { f.EditarPresupuesto(3); });
         },
         "SELECT \"TextoObs\" FROM \"Presupuestos\" WHERE \"Numero\" = 3", Valor("Urgente")},
        {"fmPedidos", "\"Pedidos\"", "INSERT INTO \"Pedidos\" (\"NumeroPedido\") VALUES ('P-1')",
         "buCerrar", true,
         [](QDialog& d) {
             pruebas::Hijo<QPlainTextEdit>(d, "meObservaciones")->setPlainText("Urgente");
         },
         [](ServiciosUIGuion& servicios, Conexion& bd, const Guion& guion) {
             TfmPedidos f(bd);
             Modal(servicios, "fmPedidos", guion, [&f] { f.EditarPedido("P-1", -1); });
         },
         "SELECT \"Observaciones\" FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-1'",
         Valor("Urgente")},
        {"fmCabeceras", "\"Cabeceras\"",
         "INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (2, 'Dos')", "buAceptar",
         false, [](QDialog& d) { pruebas::Hijo<QLineEdit>(d, "edNombre")->setText("Mástil"); },
         [](ServiciosUIGuion&, Conexion& bd, const Guion& guion) {
             TfmCabeceras f(bd);
             f.EditarCabecera(2);
             guion(f);
         },
         "SELECT \"Descripcion\" FROM \"Cabeceras\" WHERE \"Codigo\" = 2", Valor("Mástil")},
        // The family discount is stored on leaving its box, and again on closing.
        {"fmDescuentos", familias.c_str(), "", "buCerrar", false,
         [](QDialog& d) {
             auto* caja = pruebas::Hijo<QLineEdit>(d, "edFamilia");
             QFocusEvent foco(QEvent::FocusIn, Qt::MouseFocusReason);
             QApplication::sendEvent(caja, &foco);
             caja->setText("20");
             Q_EMIT caja->editingFinished();
         },
         [](ServiciosUIGuion&, Conexion& bd, const Guion& guion) {
             TfmDescuentos f(bd);
             guion(f);
         },
         "SELECT \"DtoVenta\" FROM " + familias + " WHERE \"Ref\" = 1000", Valor(20)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        if (!c.filas.empty()) Bd().ejecutar(c.filas);
        ui->olvidar();
        bool cerrada = false;
        const Guion guion = [&](QDialog& d) {
            QObject::connect(&d, &QDialog::finished, [&cerrada] { cerrada = true; });
            Bd().ejecutar(std::string("CREATE TEMP TRIGGER \"bloqueo\" BEFORE UPDATE ON ") +
                          c.tabla + " BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
            c.teclear(d);
            auto* cerrar = pruebas::Hijo<QPushButton>(d, c.cerrar);
            cerrar->click();
            EXPECT_FALSE(cerrada);
            EXPECT_FALSE(ui->mensajes().empty());
            if (!ui->mensajes().empty()) {
                EXPECT_EQ(ui->mensajes().back().icono, Icono::Error);
            }
            Bd().ejecutar("DROP TRIGGER \"bloqueo\"");
            if (c.pregunta) ui->responder(BtSi); // leave the window
            cerrar->click();
            EXPECT_TRUE(cerrada);
        };
        c.abrir(*ui, Bd(), guion);
        EXPECT_EQ(ui->respuestasPendientes(), 0);
        EXPECT_EQ(Consulta(Bd(), c.consulta).escalar(), c.esperado);
    }
}

// Without a data folder in the registry no command of the main window can open its data: each
// says so and the window stays.
TEST_F(ComandosProtegidos, UnaOrdenDeLaVentanaPrincipalSinDatosLoDiceYSigue) {
    TfmMain w;
    w.show();
    std::vector<std::function<void()>> ordenes;
    for (const char* boton : {"buPresupuestos", "buPedidos", "buCabeceras"})
        ordenes.push_back([&w, boton] { pruebas::Hijo<QToolButton>(w, boton)->click(); });
    for (QAction* a : w.menuBar()->actions().front()->menu()->actions())
        if (a->text() == "&Presupuestos" || a->text() == "Pe&didos" || a->text() == "Ca&beceras")
            ordenes.push_back([a] { a->trigger(); });
    ASSERT_EQ(ordenes.size(), 6u);
    for (const auto& orden : ordenes) {
        ui->olvidar();
        orden();
        ASSERT_EQ(ui->mensajes().size(), 1u);
        EXPECT_EQ(ui->mensajes()[0].icono, Icono::Error);
        EXPECT_TRUE(ui->mensajes()[0].texto.startsWith("No está definida la carpeta de datos"));
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_TRUE(ui->dialogos().empty());
}

} // namespace
} // namespace presupuestos
