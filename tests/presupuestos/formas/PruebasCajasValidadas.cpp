// Every box of the quote and order editors that is checked when it is left (every box a window
// watches with CajaValidada): a refused text, then a good one, left by Tab, by a click on another
// control, by "&Cerrar" and by printing; the refusal is said once, the focus comes back, the good
// value is what is stored and what the totals use. A watched box without a case fails the table.
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/CajaValidada.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <fstream>
#include <functional>
#include <set>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::ui::BtSi;
using plataforma::ui::CajaValidada;
using plataforma::ui::ServiciosUIGuion;

void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &soltada);
}

void Escribir(QLineEdit* caja, const std::string& texto) {
    caja->selectAll();
    for (char c : texto) Tecla(caja, 0, QString(QLatin1Char(c)));
}

// A click: the focus goes to the control, as the window system moves it, then it acts.
void Clic(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
}

void Procesar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class CajasValidadas : public prueba::EntornoFormas {
public:
    using EntornoFormas::Bd;
    using EntornoFormas::ui;

protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        std::ofstream(Logotipo()) << "BM";
    }
    // The rows every case starts from: quote 3 with a 12.5 % discount, order P-1 of 20/3/2024.
    void Sembrar() {
        for (const char* t : {"Presupuestos", "PresupDet", "Pedidos", "PediDet"})
            Bd().ejecutar(std::string("DELETE FROM \"") + t + "\"");
        ui->olvidar();
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"DtoGlobal\") VALUES (3, 12.5)");
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", \"Cantidad\", "
                      "\"Canal1\", \"Canal2\") VALUES (3, 3101, 3, 10, '', '')");
        Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"Fecha\") "
                      "VALUES ('P-1', '2024-03-20')");
        Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Unidades necesarias\", \"Unidades a pedir\") "
                      "VALUES ('P-1', 1101, '', '', 2, 2)");
    }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }
    std::string Logotipo() const { return mRegistro.path().toStdString() + "/logo.bmp"; }
};

// One watched box: a refused text with its message, a good text with what is then stored.
struct Caja {
    std::string nombre;
    std::string malo;
    std::string aviso;
    std::string bueno;
    std::string consulta; // what was stored
    std::string guardado;
    std::string resumen = {}; // the summary's global discount line once the good value is in
};

// A window that watches boxes, opened as its list opens it.
struct Ventana {
    std::string nombre; // objectName
    std::vector<Caja> cajas;
    const char* otro;        // a control a click moves the focus to
    bool preguntaAlImprimir; // printing asks whether to show the references
    // Opens the window and runs `conducir` while it is shown.
    std::function<void(CajasValidadas&, std::function<void(QDialog&)> conducir)> abrir;
};

struct Salida {
    const char* como;
    bool imprime;
    std::function<void(QDialog&, QLineEdit*, const char* otro)> salir;
};

const Salida kSalidas[] = {
    {"Tab", false, [](QDialog&, QLineEdit* caja, const char*) { Tecla(caja, Qt::Key_Tab); }},
    {"clic en otro control", false,
     [](QDialog& d, QLineEdit*, const char* otro) {
         Clic(d.findChild<QWidget*>(QString::fromLatin1(otro)));
     }},
    {"Cerrar", false,
     [](QDialog& d, QLineEdit*, const char*) {
         Clic(d.findChild<QAbstractButton*>(QStringLiteral("buCerrar")));
     }},
    {"imprimir", true,
     [](QDialog& d, QLineEdit*, const char*) {
         Clic(d.findChild<QAbstractButton*>(QStringLiteral("buImprimir")));
     }},
};

class TablaCajas : public CajasValidadas {
    // An opener of window class `Forma`: `empezar` starts its editing, which shows it; `conducir`
    // runs while it is shown.
    template <class Forma>
    static auto Abrir(const char* nombre, std::function<void(Forma&)> empezar) {
        return [nombre, empezar](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
            Forma f(p.Bd());
            p.ui->manejarUnaVez(nombre, [conducir](QDialog& d) {
                conducir(d);
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            empezar(f);
        };
    }

public:
    std::vector<Ventana> Ventanas() {
        const std::string presupuesto = "SELECT \"%\" FROM \"Presupuestos\" WHERE \"Numero\" = ";
        auto consulta = [&](const char* campo, const char* numero) {
            std::string s = presupuesto;
            s.replace(s.find('%'), 1, campo);
            return s + numero;
        };
        return {
            {"fmPresup",
             {{"edPresupuesto", "0", textos::kNumeroNoValido.texto, "21",
               "SELECT COUNT(*) FROM \"Presupuestos\" WHERE \"Numero\" = 21", "1"}},
             "cbEstado",
             true,
             Abrir<TfmPresup>("fmPresup",
                              [](TfmPresup& f) {
                                  f.PresupuestoNuevo = true;
                                  f.EditarPresupuesto(-1);
                              })},
            {"fmPresup",
             {{"edFecha", "15/3/24", textos::kFechaNoValida.texto, "15/3/2024",
               consulta("Fecha", "3"), "2024-03-15"},
              {"edDtoGlobal", "-5", textos::kDescuentoGlobalNoValido.texto, "10",
               consulta("DtoGlobal", "3"), "10", "   Dto. Global  ( 10% )"},
              {"edLogotipo", "/no/existe.bmp", textos::kLogotipoNoExiste.texto, Logotipo(),
               consulta("Logotipo", "3"), Logotipo()}},
             "cbEstado",
             true,
             Abrir<TfmPresup>("fmPresup", [](TfmPresup& f) { f.EditarPresupuesto(3); })},
            {"fmPedidos",
             {{"edNumeroPedido", "P-1", textos::kPedidoExistente.texto, "P-9",
               "SELECT COUNT(*) FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-9'", "1"}},
             "edContacto",
             false,
             Abrir<TfmPedidos>("fmPedidos",
                               [](TfmPedidos& f) {
                                   f.PedidoNuevo = true;
                                   f.EditarPedido("-1", -1);
                               })},
            {"fmPedidos",
             {{"edFecha", "15/3/24", textos::kFechaNoValida.texto, "21/3/2024",
               "SELECT \"Fecha\" FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-1'", "2024-03-21"}},
             "edContacto",
             false,
             Abrir<TfmPedidos>("fmPedidos", [](TfmPedidos& f) { f.EditarPedido("P-1", -1); })},
        };
    }
};

TEST_F(TablaCajas, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    for (const Salida& salida : kSalidas) {
        for (const Ventana& ventana : Ventanas()) {
            for (const Caja& caja : ventana.cajas) {
                SCOPED_TRACE(ventana.nombre + " " + caja.nombre + " '" + caja.malo + "' " +
                             salida.como);
                Sembrar();
                std::set<std::string> vigiladas;
                bool foco = false, abierta = false;
                QString resumen;
                ventana.abrir(*this, [&](QDialog& d) {
                    d.activateWindow();
                    for (int i = 0; i < 50 && !d.isActiveWindow(); ++i)
                        QApplication::processEvents();
                    for (CajaValidada* c : d.findChildren<CajaValidada*>())
                        vigiladas.insert(c->Caja().objectName().toStdString());
                    auto* edit = d.findChild<QLineEdit*>(QString::fromStdString(caja.nombre));
                    ASSERT_NE(edit, nullptr);
                    ASSERT_NE(CajaValidada::De(*edit), nullptr) << "not watched";
                    // No printer is chosen: the print stops after the header is stored.
                    ui->manejar("DlgImprimir", [](QDialog&) { return int(QDialog::Rejected); });
                    // Tab from a new quote's number enters the customer's name, which opens the
                    // customers; none is chosen.
                    ui->manejar("fmSelClientes", [](QDialog&) { return int(QDialog::Rejected); });
                    edit->setFocus();
                    Escribir(edit, caja.malo);
                    salida.salir(d, edit, ventana.otro);
                    Procesar();
                    foco = edit->hasFocus();
                    abierta = d.isVisible();
                    Escribir(edit, caja.bueno);
                    // Closing asks to leave; the quote's print asks about the references.
                    if (std::string(salida.como) == "Cerrar" ||
                        (salida.imprime && ventana.preguntaAlImprimir))
                        ui->responder(BtSi);
                    salida.salir(d, edit, ventana.otro);
                    Procesar();
                    if (auto* t = d.findChild<QTableWidget*>(QStringLiteral("sgResumen")))
                        resumen = t->item(7, 0)->text();
                    if (d.isVisible()) {
                        ui->responder(BtSi);
                        Clic(d.findChild<QAbstractButton*>(QStringLiteral("buCerrar")));
                    }
                });
                int avisos = 0;
                for (const auto& m : ui->mensajes())
                    if (m.texto.toStdString() == caja.aviso) ++avisos;
                EXPECT_EQ(avisos, 1) << "the refusal must be said once";
                EXPECT_TRUE(foco) << "the focus did not come back to the box";
                EXPECT_TRUE(abierta) << "the refused value closed the window";
                EXPECT_EQ(Texto(caja.consulta), caja.guardado);
                if (!caja.resumen.empty() && std::string(salida.como) != "Cerrar")
                    EXPECT_EQ(resumen.toStdString(), caja.resumen);
                EXPECT_EQ(ui->respuestasPendientes(), 0);
                // Every box the window watches has its case in the table.
                std::set<std::string> conCaso;
                for (const Ventana& v : Ventanas())
                    if (v.nombre == ventana.nombre)
                        for (const Caja& c : v.cajas) conCaso.insert(c.nombre);
                for (const std::string& v : vigiladas)
                    EXPECT_EQ(conCaso.count(v), 1u) << ventana.nombre << " watches " << v;
            }
        }
    }
}

} // namespace
} // namespace presupuestos
