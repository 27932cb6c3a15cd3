// A command whose work throws, reached through Qt as a person reaches it (a click), shows the
// error, returns to Qt normally and leaves the window open with what was typed.

#include "EntornoFormas.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/TfmPedidos.h"
#include "presupuestos/TfmPresup.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <string>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtSi;
using plataforma::ui::Icono;
using plataforma::ui::ServiciosUIGuion;

class ComandosProtegidos : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
    }
};

struct CasoCierre {
    const char* ventana;
    const char* tabla; // whose updates are refused while the window is open
    std::string filas; // what is stored before
    std::function<void(QDialog&)> teclear;
    std::function<void(plataforma::datos::Conexion&)> abrir;
    std::string consulta; // what was typed, as stored
    const char* esperado;
};

// Closing stores the window's work; a store that fails keeps the window open, and closing again
// once the table takes writes stores everything.
TEST_F(ComandosProtegidos, UnCierreQueNoPuedeGrabarDejaLaVentanaAbierta) {
    const CasoCierre casos[] = {
        {"fmPresup", "Presupuestos", "INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (3)",
         [](QDialog& d) { static_cast<TfmPresup&>(d).TextoPagina(1)->setPlainText("Urgente"); },
         [](plataforma::datos::Conexion& bd) {
             TfmPresup f(bd);
             f.EditarPresupuesto(3);
         },
         "SELECT \"TextoObs\" FROM \"Presupuestos\" WHERE \"Numero\" = 3", "Urgente"},
        {"fmPedidos", "Pedidos", "INSERT INTO \"Pedidos\" (\"NumeroPedido\") VALUES ('P-1')",
         [](QDialog& d) {
             d.findChild<QPlainTextEdit*>("meObservaciones")->setPlainText("Urgente");
         },
         [](plataforma::datos::Conexion& bd) {
             TfmPedidos f(bd);
             f.EditarPedido("P-1", -1);
         },
         "SELECT \"Observaciones\" FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-1'", "Urgente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        Bd().ejecutar(c.filas);
        ui->olvidar();
        const std::string bloqueo = std::string("CREATE TRIGGER \"bloqueo\" BEFORE UPDATE ON \"") +
                                    c.tabla + "\" BEGIN SELECT RAISE(ABORT, 'bloqueada'); END";
        bool cerrada = false;
        ui->manejarUnaVez(c.ventana, [&](QDialog& d) {
            QObject::connect(&d, &QDialog::finished, [&cerrada] { cerrada = true; });
            c.teclear(d);
            auto* cerrar = d.findChild<QPushButton*>("buCerrar");
            Bd().ejecutar(bloqueo);
            cerrar->click();
            EXPECT_FALSE(cerrada);
            EXPECT_FALSE(ui->mensajes().empty());
            if (!ui->mensajes().empty()) {
                EXPECT_EQ(ui->mensajes().back().icono, Icono::Error);
            }
            Bd().ejecutar("DROP TRIGGER \"bloqueo\"");
            ui->responder(BtSi); // leave the window
            cerrar->click();
            EXPECT_TRUE(cerrada);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        c.abrir(Bd());
        EXPECT_EQ(ui->respuestasPendientes(), 0);
        EXPECT_EQ(Consulta(Bd(), c.consulta).escalar(), Valor(c.esperado));
    }
}

} // namespace
} // namespace presupuestos
