// Every navigator of every window that has one: after "+" or "▲" the user types straight into the
// row, as the navigator's buttons take no focus.
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::EstadoTabla;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

void Procesar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Brings to the front the tab pages that hold `w`.
void Mostrar(QWidget* w) {
    QWidget* hijo = w;
    for (QWidget* p = w->parentWidget(); p != nullptr; hijo = p, p = p->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(p)) {
            if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget()))
                pestanas->setCurrentWidget(hijo);
            else
                pila->setCurrentWidget(hijo);
        }
}

class Navegadores : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        Cliente(1, "Ana");
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (3, 1)");
        for (int seccion : {1, 2, 3})
            Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", "
                          "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (3, 1101, " +
                          std::to_string(seccion) + ", 1, '', '')");
        Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (1, 'Uno')");
        for (int seccion : {1, 2, 3, 4})
            Bd().ejecutar("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", "
                          "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (1, " +
                          std::to_string(seccion) + ", 1101, 1, '', '')");
    }

    // Presses "+" and "▲" of every navigator of the shown window `d`, each after the focus was
    // put elsewhere, and types a key: it lands in the grid's row.
    void ProbarNavegadores(QDialog& d) {
        d.activateWindow();
        for (int i = 0; i < 50 && !d.isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(d.isActiveWindow());
        const auto navegadores = d.findChildren<Navegador*>();
        ASSERT_FALSE(navegadores.isEmpty());
        for (Navegador* n : navegadores) {
            RejillaTabla* rejilla = n->Rejilla();
            ASSERT_NE(rejilla, nullptr);
            Mostrar(rejilla);
            Procesar();
            for (const char* boton : {"nbInsert", "nbEdit"}) {
                SCOPED_TRACE(rejilla->objectName().toStdString() + " " + boton);
                d.setFocus(Qt::MouseFocusReason);
                Procesar();
                Hijo<QToolButton>(*n, boton)->click();
                Procesar();
                ASSERT_NE(rejilla->Modelo().tabla().estado(), EstadoTabla::Navegando);
                EXPECT_EQ(QApplication::focusWidget(), rejilla);
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
                QApplication::sendEvent(QApplication::focusWidget(), &tecla);
                Procesar();
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                EXPECT_TRUE(rejilla->isAncestorOf(editor));
                EXPECT_TRUE(editor->text().endsWith(QLatin1Char('7')));
                Hijo<QToolButton>(*n, "nbCancel")->click();
                Procesar();
            }
        }
    }

    // Runs `abrir`, which shows the window `nombre`, and tries its navigators while it is up.
    void Probar(const char* nombre, const std::function<void()>& abrir) {
        SCOPED_TRACE(nombre);
        bool visto = false;
        ui->manejarUnaVez(nombre, [&](QDialog& d) {
            visto = true;
            ProbarNavegadores(d);
            return QDialog::Rejected;
        });
        abrir();
        EXPECT_TRUE(visto);
    }
};

TEST_F(Navegadores, TrasAnadirOEditarSeEscribeEnLaFila) {
    {
        TfmPresup f(Bd());
        Probar("fmPresup", [&] { f.EditarPresupuesto(3); });
    }
    {
        TfmSelClientes f(Bd());
        Probar("fmSelClientes", [&] { f.ElegirCliente(1); });
    }
    {
        TfmSelCabeceras lista(Bd());
        lista.PrepararMantenimiento();
        Probar("fmCabeceras", [&] { lista.buEditarClick(); });
    }
}

} // namespace
} // namespace presupuestos
