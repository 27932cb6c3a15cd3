// Every box of the quotes program that is checked when it is left (every box a window watches
// with CajaValidada): a refused text, then a good one, left by Tab, by a click on another
// control, by the button that closes storing and by printing where the window prints; the
// refusal is said once, the focus comes back, the good value is what is stored (or given back)
// and what the totals use. A watched box, or a source file that watches boxes, without a case
// fails the table; and no source hangs a check on editingFinished itself.
#include "comun/FuentesCajas.h"
#include "comun/Hijo.h"
#include "comun/ModalEmulado.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/CajaValidada.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmConfiguracion.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::ui::BtSi;
using plataforma::ui::CajaValidada;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Clic;
using pruebas::Procesar;
using pruebas::Tecla;

void Escribir(QLineEdit* caja, const std::string& texto) {
    pruebas::Escribir(caja, QString::fromStdString(texto));
}

void ElegirFamilia(QWidget& ventana, const QString& nodo) {
    auto* arbol = pruebas::Hijo<QTreeWidget>(ventana, QStringLiteral("tvFamilias"));
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->text(0) == nodo) arbol->setCurrentItem(*it);
    ASSERT_EQ(arbol->currentItem()->text(0), nodo);
}

class CajasValidadas : public prueba::EntornoFormas {
public:
    using EntornoFormas::Bd;
    using EntornoFormas::ui;
    std::string mEleccion; // what the catalogue browser gave back

protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        std::ofstream(Logotipo()) << "BM";
    }
    // The rows every case starts from: quote 3 with a 12.5 % discount, order P-1 of 20/3/2024,
    // the test settings, family 1200 with a 15 % discount.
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
        Bd().ejecutar("UPDATE " + Familias() + " SET \"DtoVenta\" = 15 WHERE \"Ref\" = 1200");
        GrabarConfigDePrueba();
        mEleccion.clear();
    }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }
    std::string Logotipo() const { return mRegistro.path().toStdString() + "/logo.bmp"; }
    std::string Familias() { return Bd().tabla("Familias").nombreCalificado(); }
};

// One watched box: a refused text with its message, a good text with what is then stored.
struct Caja {
    std::string nombre;
    std::string malo;
    std::string aviso;
    std::string bueno;
    std::function<std::string()> leido; // what was stored or given back
    std::string guardado;
    std::string resumen = {}; // the summary's global discount line once the good value is in
    // The text a refusal on leaving puts back in the box; none: the refused text stays.
    std::optional<std::string> repuesto = {};
    // What the close says of the refused text, where the close checks the box in its own words.
    std::string avisoAlCerrar = {};
};

// A window that watches boxes, opened as the program opens it.
struct Ventana {
    std::string fuente; // the source file that watches its boxes
    std::string nombre; // objectName
    std::vector<Caja> cajas;
    const char* otro;        // a control a click moves the focus to
    const char* cerrar;      // the button that closes storing (or accepting)
    bool preguntaAlCerrar;   // closing asks whether to leave
    bool preguntaAlImprimir; // printing asks whether to show the references
    // Opens the window and runs `conducir` while it is shown.
    std::function<void(CajasValidadas&, std::function<void(QDialog&)> conducir)> abrir;
};

struct Salida {
    const char* como;
    bool cierra;
    bool imprime;
    std::function<void(QDialog&, QLineEdit*, const Ventana&)> salir;
};

const Salida kSalidas[] = {
    {"Tab", false, false,
     [](QDialog&, QLineEdit* caja, const Ventana&) { Tecla(caja, Qt::Key_Tab); }},
    {"clic en otro control", false, false,
     [](QDialog& d, QLineEdit*, const Ventana& v) {
         Clic(pruebas::Hijo<QWidget>(d, QString::fromLatin1(v.otro)));
     }},
    {"cerrar", true, false,
     [](QDialog& d, QLineEdit*, const Ventana& v) {
         Clic(pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(v.cerrar)));
     }},
    {"imprimir", false, true,
     [](QDialog& d, QLineEdit*, const Ventana&) {
         Clic(pruebas::Hijo<QAbstractButton>(d, QStringLiteral("buImprimir")));
     }},
};

class TablaCajas : public CajasValidadas {
    // An opener: `empezar` creates the window and starts its work, which shows it; `conducir`
    // runs while it is shown.
    static auto Abrir(const char* nombre, std::function<void(CajasValidadas&)> empezar) {
        return [nombre, empezar](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
            p.ui->manejarUnaVez(nombre, [conducir](QDialog& d) {
                conducir(d);
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            empezar(p);
        };
    }

public:
    std::vector<Ventana> Ventanas() {
        const std::string presupuesto = "SELECT \"%\" FROM \"Presupuestos\" WHERE \"Numero\" = ";
        auto sql = [this](std::string s) { return [this, s] { return Texto(s); }; };
        auto consulta = [&](const char* campo, const char* numero) {
            std::string s = presupuesto;
            s.replace(s.find('%'), 1, campo);
            return sql(s + numero);
        };
        auto tasa = [](double TConfig::*campo) {
            return [campo] { return TextoTasa(LeerConfigPresupuestos().*campo); };
        };
        const std::string canales = "Los canales a especificar estarán comprendidos entre 2-12, "
                                    "21-69, S1-S38.";
        const std::string numeroNoValido = "El número introducido no es válido";
        return {
            {"PanelCabecera.cpp",
             "fmPresup",
             {{"edPresupuesto", "0", textos::kNumeroNoValido.texto, "21",
               sql("SELECT COUNT(*) FROM \"Presupuestos\" WHERE \"Numero\" = 21"), "1"}},
             "cbEstado",
             "buCerrar",
             true,
             true,
             Abrir("fmPresup",
                   [](CajasValidadas& p) {
                       TfmPresup f(p.Bd());
                       f.PresupuestoNuevo = true;
                       f.EditarPresupuesto(-1);
                   })},
            {"PanelCabecera.cpp",
             "fmPresup",
             {{"edFecha", "15/3/24", textos::kFechaNoValida.texto, "15/3/2024",
               consulta("Fecha", "3"), "2024-03-15"},
              {"edDtoGlobal", "-5", textos::kDescuentoGlobalNoValido.texto, "10",
               consulta("DtoGlobal", "3"), "10", "   Dto. Global  ( 10% )"},
              {"edLogotipo", "/no/existe.bmp", textos::kLogotipoNoExiste.texto, Logotipo(),
               consulta("Logotipo", "3"), Logotipo()}},
             "cbEstado",
             "buCerrar",
             true,
             true,
             Abrir("fmPresup",
                   [](CajasValidadas& p) {
                       TfmPresup f(p.Bd());
                       f.EditarPresupuesto(3);
                   })},
            {"PanelCabeceraPedido.cpp",
             "fmPedidos",
             {{"edNumeroPedido", "P-1", textos::kPedidoExistente.texto, "P-9",
               sql("SELECT COUNT(*) FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-9'"), "1"}},
             "edContacto",
             "buCerrar",
             true,
             false,
             Abrir("fmPedidos",
                   [](CajasValidadas& p) {
                       TfmPedidos f(p.Bd());
                       f.PedidoNuevo = true;
                       f.EditarPedido("-1", -1);
                   })},
            {"PanelCabeceraPedido.cpp",
             "fmPedidos",
             {{"edFecha", "15/3/24", textos::kFechaNoValida.texto, "21/3/2024",
               sql("SELECT \"Fecha\" FROM \"Pedidos\" WHERE \"NumeroPedido\" = 'P-1'"),
               "2024-03-21"}},
             "edContacto",
             "buCerrar",
             true,
             false,
             Abrir("fmPedidos",
                   [](CajasValidadas& p) {
                       TfmPedidos f(p.Bd());
                       f.EditarPedido("P-1", -1);
                   })},
            // The settings close through their own checks, which name a missing logo otherwise.
            {"TfmConfiguracion.cpp",
             "fmConfiguracion",
             {{"edIva", "16,5", numeroNoValido, "21", tasa(&TConfig::iva), "21"},
              {"edIgic", "", numeroNoValido, "7", tasa(&TConfig::igic), "7"},
              {"edFichero",
               "/no/existe.bmp",
               "El fichero no existe",
               Logotipo(),
               [] { return LeerConfigPresupuestos().logotipo; },
               Logotipo(),
               {},
               "",
               "El fichero especificado no existe"}},
             "edNombre",
             "buCerrar",
             false,
             false,
             Abrir("fmConfiguracion",
                   [](CajasValidadas& p) {
                       TfmConfiguracion f(
                           [&p]() -> plataforma::datos::Conexion& { return p.Bd(); });
                       plataforma::ui::servicios().ejecutar(f);
                   })},
            {"TfmDatos.cpp",
             "fmDatos",
             {{"edCanal1", "13", canales, "21", [this] { return mEleccion; }, "2350 21 2 "},
              {"edCanal2", "70", canales, "S5", [this] { return mEleccion; }, "2350 2  S5"}},
             "edBusca",
             "buAceptar",
             false,
             false,
             Abrir("fmDatos",
                   [](CajasValidadas& p) {
                       TfmDatos f(p.Bd());
                       ElegirFamilia(f, QStringLiteral("1210  Amplificadores de mástil"));
                       f.Acabados().localizar("Ref", plataforma::datos::Valor("2350"));
                       p.mEleccion = f.ElegirAcabado();
                   })},
            {"TfmDescuentos.cpp",
             "fmDescuentos",
             {{"edFamilia",
               "150",
               "Descuento no válido",
               "20",
               sql("SELECT \"DtoVenta\" FROM " + Familias() + " WHERE \"Ref\" = 1200"),
               "20",
               {},
               "15"}},
             "tvFamilias",
             "buCerrar",
             false,
             false,
             Abrir("fmDescuentos",
                   [](CajasValidadas& p) {
                       TfmDescuentos f(p.Bd());
                       ElegirFamilia(f, QStringLiteral("1200  Amplificadores"));
                       plataforma::ui::servicios().ejecutar(f);
                   })},
        };
    }
};

// Run with message boxes as a window system shows them (comun/ModalEmulado.h), the window
// activated again after each or not.
class TablaCajasConModal : public TablaCajas, public ::testing::WithParamInterface<bool> {};

TEST_P(TablaCajasConModal, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    const pruebas::ModalEmulado modal(*ui, GetParam());
    for (const Salida& salida : kSalidas) {
        for (const Ventana& ventana : Ventanas()) {
            for (const Caja& caja : ventana.cajas) {
                SCOPED_TRACE(ventana.nombre + " " + caja.nombre + " '" + caja.malo + "' " +
                             salida.como);
                Sembrar();
                std::set<std::string> vigiladas;
                bool foco = false, abierta = false, sinSalida = false;
                QString resumen, tras;
                ventana.abrir(*this, [&](QDialog& d) {
                    pruebas::Activar(d);
                    for (CajaValidada* c : d.findChildren<CajaValidada*>())
                        vigiladas.insert(c->Caja().objectName().toStdString());
                    auto* edit = pruebas::Hijo<QLineEdit>(d, QString::fromStdString(caja.nombre));
                    ASSERT_NE(CajaValidada::De(*edit), nullptr) << "not watched";
                    if (salida.imprime && !pruebas::HijoSiHay<QAbstractButton>(d, "buImprimir")) {
                        sinSalida = true; // the window does not print
                        if (ventana.preguntaAlCerrar) ui->responder(BtSi);
                        Clic(
                            pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(ventana.cerrar)));
                        return;
                    }
                    // No printer is chosen: the print stops after the header is stored.
                    ui->manejar("DlgImprimir", [](QDialog&) { return int(QDialog::Rejected); });
                    // Tab from a new quote's number enters the customer's name, which opens the
                    // customers; none is chosen.
                    ui->manejar("fmSelClientes", [](QDialog&) { return int(QDialog::Rejected); });
                    edit->setFocus();
                    Escribir(edit, caja.malo);
                    salida.salir(d, edit, ventana);
                    Procesar();
                    // The window's focus; the program's too where the window is active again.
                    foco = d.focusWidget() == edit && (!GetParam() || edit->hasFocus());
                    abierta = d.isVisible();
                    tras = edit->text();
                    // The person types next into the window, made active again if it was not.
                    pruebas::Activar(d);
                    if (auto* siguiente = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                        Escribir(siguiente, caja.bueno);
                    // Closing may ask to leave; the quote's print asks about the references.
                    if ((salida.cierra && ventana.preguntaAlCerrar) ||
                        (salida.imprime && ventana.preguntaAlImprimir))
                        ui->responder(BtSi);
                    salida.salir(d, edit, ventana);
                    Procesar();
                    if (auto* t = pruebas::HijoSiHay<QTableWidget>(d, QStringLiteral("sgResumen")))
                        resumen = t->item(7, 0)->text();
                    if (d.isVisible()) {
                        if (ventana.preguntaAlCerrar) ui->responder(BtSi);
                        Clic(
                            pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(ventana.cerrar)));
                    }
                });
                if (sinSalida) continue;
                const bool alCerrar = salida.cierra && !caja.avisoAlCerrar.empty();
                const std::string aviso = alCerrar ? caja.avisoAlCerrar : caja.aviso;
                int avisos = 0;
                for (const auto& m : ui->mensajes())
                    if (m.texto.toStdString() == aviso) ++avisos;
                EXPECT_EQ(avisos, 1) << "the refusal must be said once";
                EXPECT_TRUE(foco) << "the focus did not come back to the box";
                EXPECT_TRUE(abierta) << "the refused value closed the window";
                if (caja.repuesto && !alCerrar) {
                    EXPECT_EQ(tras.toStdString(), *caja.repuesto);
                }
                EXPECT_EQ(caja.leido(), caja.guardado);
                if (!caja.resumen.empty() && !salida.cierra) {
                    EXPECT_EQ(resumen.toStdString(), caja.resumen);
                }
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

INSTANTIATE_TEST_SUITE_P(TablaCajas, TablaCajasConModal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Reactivada" : "SinReactivar");
                         });

// Every source file of the program that watches boxes is in the table, with a case for each box
// it watches; and no source sees a box's leave through editingFinished itself, where a check
// that opens a message box would leave the next edit unseen.
TEST_F(TablaCajas, CadaFuenteQueVigilaCajasEstaEnLaTabla) {
    std::map<std::string, std::set<std::string>> tabla;
    for (const Ventana& v : Ventanas())
        for (const Caja& c : v.cajas) tabla[v.fuente].insert(c.nombre);
    const auto fuentes = pruebas::LeerFuentesCajas(std::filesystem::path(VORN_DATA).parent_path() /
                                                   "src" / "presupuestos");
    EXPECT_EQ(fuentes.vigiladas, tabla);
    EXPECT_EQ(fuentes.conEditingFinished, std::vector<std::string>{});
}

} // namespace
} // namespace presupuestos
