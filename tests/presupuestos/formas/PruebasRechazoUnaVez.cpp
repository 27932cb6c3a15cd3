// A refusal as a person meets it with a real message box, which takes the activation and runs its
// own event loop (comun/ModalEmulado.h): what the window queued before the box must not open
// another window on top of it nor say the refusal a second time; with the window activated again
// after the box or not, the keys typed next go where the refused text is.
#include "comun/ModalEmulado.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmConfiguracion.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QLineEdit>
#include <QTabWidget>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

class RechazoUnaVez : public prueba::EntornoFormas, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        Cliente(1, "Ana");
        mModal = std::make_unique<pruebas::ModalEmulado>(*ui, GetParam());
    }
    int Veces(const std::string& texto) const {
        int n = 0;
        for (const auto& m : ui->mensajes()) n += m.texto.toStdString() == texto ? 1 : 0;
        return n;
    }
    std::string Escalar(const std::string& sql) {
        return Consulta(Bd(), sql).escalar().comoTexto();
    }
    // Keys typed as a person does once the box is gone: to the control that has the window's
    // focus (activated again by a click where it was not).
    static void TeclearDespues(QWidget& ventana, const QString& texto) {
        pruebas::Activar(ventana);
        auto* caja = qobject_cast<QLineEdit*>(ventana.focusWidget());
        ASSERT_NE(caja, nullptr);
        pruebas::Escribir(caja, texto);
    }
    std::unique_ptr<pruebas::ModalEmulado> mModal;
};

// A new quote's number refused and left by Tab: the Tab entered the customer's name, which opens
// the customers; the refusal comes first and takes the focus back, so no customer window opens
// and no customer is put on the quote until the number is good.
TEST_P(RechazoUnaVez, UnNumeroRechazadoNoAbreLosClientes) {
    for (const char* malo : {"abc", "70000"}) {
        SCOPED_TRACE(malo);
        ui->olvidar();
        bool enfocada = false;
        QString tecleado;
        TfmPresup f(Bd());
        f.PresupuestoNuevo = true;
        // Should the customers open, Enter there takes the first one.
        ui->manejar("fmSelClientes", [](QDialog& d) {
            d.accept();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
            pruebas::Activar(d);
            auto* numero = Hijo<QLineEdit>(d, "edPresupuesto");
            numero->setFocus();
            pruebas::Escribir(numero, QString::fromLatin1(malo));
            pruebas::Tecla(numero, Qt::Key_Tab);
            pruebas::Procesar();
            enfocada = d.focusWidget() == numero;
            TeclearDespues(d, QStringLiteral("21"));
            tecleado = numero->text();
            // Enter in the number, now good, stores it; the customers are not asked for.
            pruebas::Tecla(numero, Qt::Key_Return);
            pruebas::Procesar();
            ui->responder(BtSi);
            d.reject();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        f.EditarPresupuesto(-1);
        EXPECT_EQ(Veces(textos::kNumeroMuyGrande.texto), 1) << ::testing::PrintToString(Textos());
        EXPECT_FALSE(ui->dialogos().contains(QStringLiteral("fmSelClientes")));
        EXPECT_TRUE(enfocada);
        EXPECT_EQ(tecleado.toStdString(), "21");
        EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"Presupuestos\" WHERE \"CodCli\" IS NOT NULL"),
                  "0");
        Bd().ejecutar("DELETE FROM \"Presupuestos\"");
    }
}

// A refused date left by a click on the summary's tab is said once, and the page stays.
TEST_P(RechazoUnaVez, UnaFechaRechazadaAlCambiarDePaginaSeDiceUnaVez) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (3, 1)");
    TfmPresup f(Bd());
    int pagina = -1;
    QString tecleado;
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        pruebas::Activar(d);
        auto* fecha = Hijo<QLineEdit>(d, "edFecha");
        auto* pestanas = Hijo<QTabWidget>(d, "pgPresupuestos");
        const int antes = pestanas->currentIndex();
        fecha->setFocus();
        pruebas::Escribir(fecha, QStringLiteral("40/3/2026"));
        pruebas::Pestana(*pestanas, pestanas->count() - 1);
        pruebas::Procesar();
        pagina = pestanas->currentIndex() == antes ? 0 : 1;
        TeclearDespues(d, QStringLiteral("4/3/2026"));
        tecleado = fecha->text();
        ui->responder(BtSi);
        pruebas::Clic(Hijo<QAbstractButton>(d, "buCerrar"));
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
    EXPECT_EQ(Veces(textos::kFechaNoValida.texto), 1);
    EXPECT_EQ(pagina, 0) << "the page changed over a refused date";
    EXPECT_EQ(tecleado.toStdString(), "4/3/2026");
    EXPECT_EQ(Escalar("SELECT \"Fecha\" FROM \"Presupuestos\" WHERE \"Numero\" = 3"), "2026-03-04");
}

// A refused tax rate then Escape: the settings' close says it once, in its own words.
TEST_P(RechazoUnaVez, UnaTasaRechazadaYEscapeSeDiceUnaVez) {
    TfmConfiguracion f([this]() -> plataforma::datos::Conexion& { return Bd(); });
    QString tecleado;
    ui->manejarUnaVez("fmConfiguracion", [&](QDialog& d) {
        pruebas::Activar(d);
        auto* iva = Hijo<QLineEdit>(d, "edIva");
        iva->setFocus();
        pruebas::Escribir(iva, QStringLiteral("x"));
        pruebas::Tecla(iva, Qt::Key_Escape);
        pruebas::Procesar();
        TeclearDespues(d, QStringLiteral("21"));
        tecleado = iva->text();
        pruebas::Tecla(iva, Qt::Key_Escape);
        pruebas::Procesar();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    plataforma::ui::servicios().ejecutar(f);
    int veces = 0;
    for (const auto& m : ui->mensajes())
        veces += m.texto == QStringLiteral("El número introducido no es válido") ? 1 : 0;
    EXPECT_EQ(veces, 1) << ::testing::PrintToString(Textos());
    EXPECT_EQ(tecleado.toStdString(), "21");
    EXPECT_EQ(LeerConfigPresupuestos().iva, 21);
}

INSTANTIATE_TEST_SUITE_P(RechazoUnaVez, RechazoUnaVez, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Reactivada" : "SinReactivar");
                         });

} // namespace
} // namespace presupuestos
