// Every grid column of the quotes program that has a rule, in every window that shows it: a value
// the rule refuses, then a good one, each left by Tab, Enter, a click on another cell, a click on
// another control, the button that stores the row, the button that closes the window and printing
// where the window prints; with a message box that takes the activation and runs its own loop
// (comun/ModalEmulado.h), the window activated again after it or not. The refusal is the rule's
// own text and caption, said once; the focus stays in the cell's open editor with the typed text,
// and the keys typed next land there; the good value is what is stored and shown, and nothing else
// changed. A grid of an opened window, or an editable column of it, without its place in the
// table fails the table; so does a source file that creates grids and is not in it.
#include "comun/ModalEmulado.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/CeldasValidadas.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/formas/TfmSelecPres.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::ui::Boton;
using plataforma::ui::CeldasValidadas;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

class TablaCeldas;
using Conducir = std::function<void(QDialog&)>;

// A grid of a window: how the window opens on the rows of the fixture, how its current row is put
// in edit and stored, and what must not change.
struct Rejilla {
    const char* fuente;  // the source file that creates it
    const char* ventana; // the window's objectName
    const char* nombre;  // the grid's objectName
    std::function<void(TablaCeldas&, const Conducir&)> abrir;
    std::function<void(QDialog&)> editar; // shows the grid and puts its current row in edit
    const char* guardar;                  // the button that stores the row
    const char* otro;                     // another control, for a click
    const char* cerrar;                   // the button that closes the window storing
    bool imprime;
    const char* intacto; // SQL of what no case may change, and its value
    const char* valorIntacto;
    std::set<int> libres; // editable columns without a rule
    // The window's close drops a row left in edit (a quote's line is stored by its own button).
    bool cerrarDescarta = false;
};

// A column with a rule: a refused value with the rule's message, a good one with what is stored.
struct Celda {
    std::string nombre;
    std::string rejilla;
    int columna;
    std::string malo;
    std::string aviso;
    std::string titulo;
    std::string bueno;
    std::string consulta; // SQL of the stored value
    std::string guardado;
    // The box that shows the total the value enters, and the digits it shows once stored.
    std::string cajaTotal = {};
    std::string total = {};
};

class TablaCeldas : public prueba::EntornoFormas {
public:
    using EntornoFormas::Bd;
    using EntornoFormas::ui;

protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        Cliente(1, "Ana");
        Cliente(2, "Blas");
        for (const char* sql : {
                 "INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (7, 1)",
                 "INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                 "\"Canal2\", \"Cantidad\") VALUES (7, 1, 2350, '22', '23', 2), "
                 "(7, 2, 2350, '22', '23', 2), (7, 3, 2350, '22', '23', 2)",
                 "INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", \"Horas\", "
                 "\"PtasHora\", \"Total\") VALUES (7, 1, 'Montaje', 2, 1000, 2000)",
                 "INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Canal1\", "
                 "\"Canal2\", \"Cantidad\", \"Tarifa\", \"DtoVenta\") "
                 "VALUES (7, '2350', 'Amplificador', '22', '23', 2, 1000, 0)",
                 "INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") "
                 "VALUES ('P-7', 7)",
                 "INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
                 "\"Unidades necesarias\", \"Unidades a pedir\") "
                 "VALUES ('P-7', 2350, '22', '23', 2, 2)",
                 "INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (1, 'Cab A')",
                 "INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\", "
                 "\"Canal1\", \"Canal2\") VALUES (1, 1, 2350, 2, '22', '23'), "
                 "(1, 2, 2350, 2, '22', '23'), (1, 4, 2350, 2, '22', '23')",
             })
            Bd().ejecutar(sql);
    }

    // Message boxes as a window system shows them; every question is answered yes: closing asks
    // whether to leave, printing about the references.
    void EmularModal(bool reactivar) {
        mModal = std::make_unique<pruebas::ModalEmulado>(
            *ui, reactivar, [this](const plataforma::ui::Mensaje& m) {
                if ((m.botones & (m.botones - 1)) == 0) return;
                ui->responder((m.botones & plataforma::ui::BtSi) ? plataforma::ui::BtSi
                                                                 : plataforma::ui::BtAceptar);
            });
    }
    std::unique_ptr<pruebas::ModalEmulado> mModal;

public:
    std::string Escalar(const std::string& sql) {
        return Consulta(Bd(), sql).escalar().comoTexto();
    }
    std::string Familias() { return Bd().tabla("Familias").nombreCalificado(); }
    std::string Acabados() { return Bd().tabla("Acabados").nombreCalificado(); }

    // An opener: `empezar` opens the window as the program does; `conducir` runs while it is up.
    static auto Abrir(const char* nombre, std::function<void(TablaCeldas&)> empezar) {
        return [nombre, empezar](TablaCeldas& p, const Conducir& conducir) {
            p.ui->manejarUnaVez(nombre, [conducir](QDialog& d) {
                conducir(d);
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            empezar(p);
        };
    }
};

void Pulsar(QDialog& d, const char* boton) {
    pruebas::Clic(Hijo<QAbstractButton>(d, boton));
}

// Shows a tab page of the window and presses a button that puts the row in edit.
std::function<void(QDialog&)> Editar(const char* pestanas, int pagina, const char* boton) {
    return [=](QDialog& d) {
        if (pestanas) pruebas::Pestana(*Hijo<QTabWidget>(d, pestanas), pagina);
        if (boton) Pulsar(d, boton);
        pruebas::Procesar();
    };
}

std::vector<Rejilla> Rejillas() {
    std::vector<Rejilla> r;
    const auto presupuesto = TablaCeldas::Abrir("fmPresup", [](TablaCeldas& p) {
        TfmPresup f(p.Bd());
        f.EditarPresupuesto(7);
    });
    const char* cliente = "SELECT \"CodCli\" FROM \"Presupuestos\" WHERE \"Numero\" = 7";
    for (int s = 1; s <= 3; ++s) {
        static const char* const nombres[] = {"grSeccion1", "grSeccion2", "grSeccion3"};
        static const char* const editar[] = {"nvSeccion1/nbEdit", "nvSeccion2/nbEdit",
                                             "nvSeccion3/nbEdit"};
        static const char* const guardar[] = {"nvSeccion1/nbPost", "nvSeccion2/nbPost",
                                              "nvSeccion3/nbPost"};
        static const char* const otro[] = {"edSubtotal1", "edSubtotal2", "edSubtotal3"};
        r.push_back({"PaginaSeccion.cpp",
                     "fmPresup",
                     nombres[s - 1],
                     presupuesto,
                     Editar("pgPresupuestos", 1 + s, editar[s - 1]),
                     guardar[s - 1],
                     otro[s - 1],
                     "buCerrar",
                     true,
                     cliente,
                     "1",
                     {},
                     true});
    }
    r.push_back({"PaginaManoObraOtros.cpp",
                 "fmPresup",
                 "grManoObra",
                 presupuesto,
                 Editar("pgPresupuestos", 5, "buEdManoObra"),
                 "buAceptarManoObra",
                 "edSubtotalManoObra",
                 "buCerrar",
                 true,
                 cliente,
                 "1",
                 {0, 3},
                 true});
    r.push_back({"PaginaManoObraOtros.cpp",
                 "fmPresup",
                 "grOtros",
                 presupuesto,
                 Editar("pgPresupuestos", 5, "buEdOtros"),
                 "buOtrosAceptar",
                 "edSubtotalManoObra",
                 "buCerrar",
                 true,
                 cliente,
                 "1",
                 {0, 1, 5},
                 true});
    r.push_back({"PaginaLineasPedido.cpp",
                 "fmPedidos",
                 "dbgLineas",
                 TablaCeldas::Abrir("fmPedidos",
                                    [](TablaCeldas& p) {
                                        TfmPedidos f(p.Bd());
                                        f.EditarPedido("P-7", 7);
                                    }),
                 Editar("pcPedido", 1, "buEditar"),
                 "buAceptar",
                 "edContacto",
                 "buCerrar",
                 false,
                 "SELECT \"NumeroPresupuesto\" FROM \"Pedidos\"",
                 "7",
                 {}});
    for (int s = 1; s <= 3; ++s) {
        static const char* const nombres[] = {"dbgLineas1", "dbgLineas2", "dbgLineas3"};
        static const char* const editar[] = {"nvLineas1/nbEdit", "nvLineas2/nbEdit",
                                             "nvLineas3/nbEdit"};
        static const char* const guardar[] = {"nvLineas1/nbPost", "nvLineas2/nbPost",
                                              "nvLineas3/nbPost"};
        r.push_back({"TfmCabeceras.cpp",
                     "fmCabeceras",
                     nombres[s - 1],
                     TablaCeldas::Abrir("fmCabeceras",
                                        [](TablaCeldas& p) {
                                            TfmSelCabeceras lista(p.Bd());
                                            lista.PrepararEleccion();
                                            lista.buEditarClick();
                                        }),
                     Editar("pcSecciones", s - 1, editar[s - 1]),
                     guardar[s - 1],
                     "edNombre",
                     "buAceptar",
                     false,
                     "SELECT \"Descripcion\" FROM \"Cabeceras\"",
                     "Cab A",
                     {}});
    }
    r.push_back({"TfmDescuentos.cpp",
                 "fmDescuentos",
                 "dbgAcabados",
                 TablaCeldas::Abrir("fmDescuentos",
                                    [](TablaCeldas& p) {
                                        TfmDescuentos f(p.Bd());
                                        auto* arbol = Hijo<QTreeWidget>(f, "tvFamilias");
                                        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
                                            if ((*it)->text(0).startsWith(u"1110"))
                                                arbol->setCurrentItem(*it);
                                        plataforma::ui::servicios().ejecutar(f);
                                    }),
                 Editar(nullptr, 0, nullptr),
                 "nvAceptar",
                 "tvFamilias",
                 "buCerrar",
                 false,
                 "SELECT GROUP_CONCAT(IFNULL(\"DtoVenta\", '-')) FROM \"Familias\"",
                 "-,10,-,15,-,-,5",
                 {}});
    r.push_back({"TfmSelClientes.cpp",
                 "fmSelClientes",
                 "dbgClientes",
                 TablaCeldas::Abrir("fmSelClientes",
                                    [](TablaCeldas& p) {
                                        TfmSelClientes f(p.Bd());
                                        f.ElegirCliente(1);
                                    }),
                 Editar(nullptr, 0, "nvClientes/nbEdit"),
                 "nvClientes/nbPost",
                 "buCancelar",
                 "buAceptar",
                 false,
                 "SELECT \"Nombre\" FROM \"Clientes\" WHERE \"CodCli\" = 2",
                 "Blas",
                 {0, 1, 2, 3, 4, 5, 6}});
    return r;
}

constexpr const char* kCantidad = "Cantidad no válida";
constexpr const char* kDescuento = "Descuento no válido";
constexpr const char* kCanales =
    "Los canales a especificar estarán comprendidos entre 2-12, 21-69 o S1-S38.";
constexpr const char* kCanalesTitulo = "CANALES ERRÓNEOS";

// The columns of the line grids with the line rules: reference, channels, quantity, discount.
void Lineas(std::vector<Celda>& c, const std::string& rejilla, const std::string& desde,
            const std::string& referencia, bool conDescuento, const std::string& cajaTotal = {},
            const std::string& totalCantidad = {}, const std::string& totalDescuento = {}) {
    const auto sql = [&](const char* campo) {
        return "SELECT \"" + std::string(campo) + "\" FROM " + desde;
    };
    if (!referencia.empty())
        c.push_back({"Ref", rejilla, 0, "99", referencia, "ERROR", "2345", sql("Ref"), "2345"});
    c.push_back({"Canal1", rejilla, 2, "13", kCanales, kCanalesTitulo, "21", sql("Canal1"), "21"});
    c.push_back({"Canal2", rejilla, 3, "70", kCanales, kCanalesTitulo, "24", sql("Canal2"), "24"});
    c.push_back({"Cantidad", rejilla, 4, "0", kCantidad, "ERROR", "3", sql("Cantidad"), "3",
                 cajaTotal, totalCantidad});
    if (conDescuento)
        c.push_back({"DtoVenta", rejilla, 6, "150", kDescuento, "ERROR", "20", sql("DtoVenta"),
                     "20", cajaTotal, totalDescuento});
}

std::vector<Celda> Celdas() {
    const std::string referencia = "Referencia no válida. Las referencias están comprendidas "
                                   "entre 1000 y 9999. Por favor introduzca una referencia en "
                                   "ese rango.";
    std::vector<Celda> c;
    // A line of 2 at 21,000 pesetas with its finish's 7.5 % off: 3 make 58,275; 20 % off instead,
    // 33,600.
    for (const char* s : {"1", "2", "3"})
        Lineas(c, std::string("grSeccion") + s,
               std::string("\"PresupDet\" WHERE \"Seccion\" = ") + s, referencia, true,
               std::string("edSubtotal") + s, "58275", "33600");
    // A template's third tab holds section 4.
    for (const auto& [pestana, seccion] : {std::pair{"1", "1"}, {"2", "2"}, {"3", "4"}})
        Lineas(c, std::string("dbgLineas") + pestana,
               std::string("\"CabeceraDet\" WHERE \"Seccion\" = ") + seccion, referencia, false);
    // Labour: 2 hours at 1,000 pesetas. Another line of a finish takes the finish's price and
    // discount once its reference is left: as a section's line.
    c.push_back({"Horas", "grManoObra", 1, "abc", "Número de horas no válido", "ATENCIÓN", "8.5",
                 "SELECT \"Horas\" FROM \"ManoObra\"", "8.5", "edSubtotalManoObra", "8500"});
    c.push_back({"PtasHora", "grManoObra", 2, "-5", kCantidad, "ERROR", "1200",
                 "SELECT \"PtasHora\" FROM \"ManoObra\"", "1200", "edSubtotalManoObra", "2400"});
    // Other lines: the reference is free text.
    Lineas(c, "grOtros", "\"PresupOtros\"", "", true, "edSubtotalOtros", "58275", "33600");
    const auto pedido = [](const char* campo) {
        return "SELECT \"" + std::string(campo) + "\" FROM \"PediDet\"";
    };
    c.push_back({"Ref", "dbgLineas", 0, "99999",
                 "Referencia no válida. Las referencias están comprendidas entre 1000 y 9999, "
                 "introduzca por favor una referencia en este rango",
                 "ERROR", "2345", pedido("Ref"), "2345"});
    c.push_back(
        {"Canal1", "dbgLineas", 2, "13", kCanales, kCanalesTitulo, "21", pedido("Canal1"), "21"});
    c.push_back(
        {"Canal2", "dbgLineas", 3, "70", kCanales, kCanalesTitulo, "24", pedido("Canal2"), "24"});
    c.push_back({"Necesarias", "dbgLineas", 4, "abc", kCantidad, "ERROR", "12",
                 pedido("Unidades necesarias"), "12"});
    c.push_back({"APedir", "dbgLineas", 5, "abc", kCantidad, "ERROR", "20",
                 pedido("Unidades a pedir"), "20"});
    c.push_back(
        {"DtoCompra", "dbgLineas", 6, "150", kDescuento, "ERROR", "20", pedido("DtoCompra"), "20"});
    c.push_back({"DtoVenta", "dbgAcabados", 3, "150", kDescuento, "ERROR", "5",
                 "SELECT \"Dto.Venta\" FROM \"Acabados\" WHERE \"Ref\" = '1101'", "5"});
    return c;
}

// The windows whose grids only show: each grid there must take no edit.
struct SoloLectura {
    const char* fuente;
    std::function<std::unique_ptr<QWidget>(plataforma::datos::Conexion&)> crear;
};

std::vector<SoloLectura> SoloLecturas() {
    return {
        {"VentanaLista.cpp", [](auto& bd) { return std::make_unique<TfmSelecPres>(bd); }},
        {"VentanaLista.cpp", [](auto& bd) { return std::make_unique<TfmSelecPed>(bd); }},
        {"TfmCabeceras.cpp", [](auto& bd) { return std::make_unique<TfmSelCabeceras>(bd); }},
        {"TfmDatos.cpp", [](auto& bd) { return std::make_unique<TfmDatos>(bd); }},
    };
}

// The columns of a grid that a person can edit on its current row.
std::set<int> Editables(const QAbstractItemView& rejilla) {
    std::set<int> r;
    if (rejilla.editTriggers() == QAbstractItemView::NoEditTriggers) return r;
    const QAbstractItemModel& m = *rejilla.model();
    const int fila = std::max(0, rejilla.currentIndex().row());
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.flags(m.index(fila, c)) & Qt::ItemIsEditable) r.insert(c);
    return r;
}

const Rejilla* Buscar(const std::vector<Rejilla>& rejillas, const std::string& nombre) {
    for (const Rejilla& r : rejillas)
        if (nombre == r.nombre) return &r;
    return nullptr;
}

// A click as a person makes it on a grid's cell: the focus goes to the grid, then the press.
void ClicEnCelda(QAbstractItemView& rejilla, const QModelIndex& celda) {
    rejilla.setFocus(Qt::MouseFocusReason);
    pruebas::PulsarEn(rejilla.viewport(), rejilla.visualRect(celda).center());
}

// A click on another control: a tree moves to another of its items, a button acts.
void ClicEnOtro(QDialog& d, const char* nombre) {
    auto* otro = Hijo<QWidget>(d, nombre);
    if (auto* arbol = qobject_cast<QTreeWidget*>(otro)) {
        arbol->setFocus(Qt::MouseFocusReason);
        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
            if (*it != arbol->currentItem()) {
                arbol->setCurrentItem(*it);
                return;
            }
    }
    pruebas::Clic(otro);
}

struct Salida {
    const char* como;
    bool imprime;
    std::function<void(QDialog&, QAbstractItemView&, QWidget& editor, const Rejilla&, int)> salir;
};

const std::vector<Salida>& Salidas() {
    static const std::vector<Salida> s = {
        {"Tab", false,
         [](QDialog&, QAbstractItemView&, QWidget& e, const Rejilla&, int) {
             pruebas::Tecla(&e, Qt::Key_Tab);
         }},
        {"Intro", false,
         [](QDialog&, QAbstractItemView&, QWidget& e, const Rejilla&, int) {
             pruebas::Tecla(&e, Qt::Key_Return);
         }},
        {"OtraCelda", false,
         [](QDialog&, QAbstractItemView& g, QWidget&, const Rejilla&, int columna) {
             const QModelIndex actual = g.currentIndex();
             ClicEnCelda(g, actual.sibling(actual.row(), columna == 1 ? 0 : 1));
         }},
        {"OtroControl", false,
         [](QDialog& d, QAbstractItemView&, QWidget&, const Rejilla& r, int) {
             ClicEnOtro(d, r.otro);
         }},
        {"GuardarFila", false,
         [](QDialog& d, QAbstractItemView&, QWidget&, const Rejilla& r, int) {
             Pulsar(d, r.guardar);
         }},
        {"Cerrar", false,
         [](QDialog& d, QAbstractItemView&, QWidget&, const Rejilla& r, int) {
             Pulsar(d, r.cerrar);
         }},
        {"Imprimir", true,
         [](QDialog& d, QAbstractItemView&, QWidget&, const Rejilla&, int) {
             Pulsar(d, "buImprimir");
         }},
    };
    return s;
}

// What one run saw while the window was up.
struct Visto {
    bool abierta = false;  // the window stayed open after the refusal
    bool enEditor = false; // the window's focus was the cell's open editor
    bool conFoco = true;   // and, with the window active again, the program's focus
    std::string tras;      // the editor's text after the refusal
    std::string tecleado;  // the editor's text once the keys after it were typed
    std::string mostrado;  // the cell's text once the good value was stored
    std::string total;     // the digits of the total it enters, then
};

using Parametro = std::tuple<int, int, bool>; // case, leave, activated again

class EnCadaCelda : public TablaCeldas, public ::testing::WithParamInterface<Parametro> {
protected:
    void SetUp() override {
        TablaCeldas::SetUp();
        EmularModal(std::get<2>(GetParam()));
        // No printer is chosen: the print stops there.
        ui->manejar("DlgImprimir", [](QDialog&) { return int(QDialog::Rejected); });
        ui->manejar("fmSelClientes", [](QDialog&) { return int(QDialog::Rejected); });
    }
    // Closes what is still open: the row stored, the window closed.
    static void Terminar(QDialog& d, const Rejilla& r) {
        for (int i = 0; i < 3 && d.isVisible(); ++i) {
            if (Hijo<QAbstractButton>(d, r.guardar)->isEnabled()) Pulsar(d, r.guardar);
            pruebas::Procesar();
            Pulsar(d, r.cerrar);
            pruebas::Procesar();
        }
    }
};

TEST_P(EnCadaCelda, RechazoFocoYValorBueno) {
    const auto [indice, indiceSalida, reactivar] = GetParam();
    const Celda c = Celdas()[static_cast<std::size_t>(indice)];
    const Salida& salida = Salidas()[static_cast<std::size_t>(indiceSalida)];
    const auto rejillas = Rejillas();
    const Rejilla* r = Buscar(rejillas, c.rejilla);
    ASSERT_NE(r, nullptr);
    if (salida.imprime && !r->imprime) GTEST_SKIP() << r->ventana << " does not print";
    const std::string antes = Escalar(c.consulta);
    Visto v;
    bool hecho = false;
    r->abrir(*this, [&](QDialog& d) {
        pruebas::Activar(d);
        r->editar(d);
        auto* g = Hijo<QAbstractItemView>(d, r->nombre);
        CeldasValidadas* celdas = CeldasValidadas::De(*g);
        ASSERT_NE(celdas, nullptr) << "not watched";
        ASSERT_EQ(Editables(*g).count(c.columna), 1u) << "column not editable";
        const QModelIndex celda = g->currentIndex().sibling(g->currentIndex().row(), c.columna);
        g->setCurrentIndex(celda);
        g->setFocus();
        g->edit(celda);
        auto* editor = qobject_cast<QLineEdit*>(celdas->Editor());
        ASSERT_NE(editor, nullptr);
        pruebas::Escribir(editor, QString::fromStdString(c.malo));
        salida.salir(d, *g, *editor, *r, c.columna);
        pruebas::Procesar();
        v.abierta = d.isVisible();
        if (!v.abierta) return;
        QWidget* abierto = celdas->Editor();
        v.enEditor = abierto != nullptr && d.focusWidget() == abierto;
        if (reactivar) v.conFoco = QApplication::focusWidget() == abierto;
        if (auto* e = qobject_cast<QLineEdit*>(abierto)) v.tras = e->text().toStdString();
        // The keys typed next go where the window's focus is.
        if (auto* foco = qobject_cast<QLineEdit*>(d.focusWidget()))
            pruebas::Escribir(foco, QString::fromStdString(c.bueno));
        if (auto* e = qobject_cast<QLineEdit*>(celdas->Editor()))
            v.tecleado = e->text().toStdString();
        if (QWidget* e = celdas->Editor()) salida.salir(d, *g, *e, *r, c.columna);
        pruebas::Procesar();
        if (d.isVisible()) {
            if (Hijo<QAbstractButton>(d, r->guardar)->isEnabled()) Pulsar(d, r->guardar);
            pruebas::Procesar();
            const QModelIndex mostrada =
                g->currentIndex().sibling(g->currentIndex().row(), c.columna);
            v.mostrado = mostrada.data().toString().toStdString();
            if (!c.cajaTotal.empty())
                for (const QChar ch : Hijo<QLineEdit>(d, c.cajaTotal.c_str())->text())
                    if (ch.isDigit()) v.total += ch.toLatin1();
        }
        Terminar(d, *r);
        hecho = true;
    });
    ASSERT_TRUE(v.abierta) << "the refused value closed the window";
    EXPECT_TRUE(hecho);
    int veces = 0;
    for (const auto& m : ui->mensajes()) {
        if (m.texto.toStdString() != c.aviso) continue;
        ++veces;
        EXPECT_EQ(m.titulo.toStdString(), c.titulo);
    }
    EXPECT_EQ(veces, 1) << ::testing::PrintToString(Textos());
    EXPECT_TRUE(v.enEditor) << "the window's focus is not the cell's editor";
    EXPECT_TRUE(v.conFoco) << "the focus is not the cell's editor";
    EXPECT_EQ(v.tras, c.malo);
    EXPECT_EQ(v.tecleado, c.bueno) << "the keys typed after the refusal went elsewhere";
    const bool descartada = r->cerrarDescarta && std::string(salida.como) == "Cerrar";
    EXPECT_EQ(Escalar(c.consulta), descartada ? antes : c.guardado);
    if (!v.mostrado.empty()) {
        EXPECT_DOUBLE_EQ(QString::fromStdString(v.mostrado).toDouble(),
                         QString::fromStdString(c.guardado).toDouble())
            << v.mostrado;
    }
    if (!v.mostrado.empty() && !c.total.empty()) {
        EXPECT_EQ(v.total, c.total) << "the total does not use the value";
    }
    EXPECT_EQ(Escalar(r->intacto), r->valorIntacto);
    EXPECT_FALSE(ui->dialogos().contains(QStringLiteral("fmSelClientes")));
}

std::string NombreCaso(const ::testing::TestParamInfo<Parametro>& i) {
    const auto [indice, salida, reactivar] = i.param;
    const Celda c = Celdas()[static_cast<std::size_t>(indice)];
    return c.rejilla + "_" + c.nombre + "_" + Salidas()[static_cast<std::size_t>(salida)].como +
           (reactivar ? "_Reactivada" : "_SinReactivar");
}

INSTANTIATE_TEST_SUITE_P(TablaCeldas, EnCadaCelda,
                         ::testing::Combine(::testing::Range(0, int(Celdas().size())),
                                            ::testing::Range(0, int(Salidas().size())),
                                            ::testing::Bool()),
                         NombreCaso);

// Every watched grid of every window in the table has its place in it, and so has every column
// a person can edit there: a case, or its place among the columns without a rule. The windows
// whose grids only show take no edit in any of them.
TEST_F(TablaCeldas, CadaRejillaYColumnaEditableEstaEnLaTabla) {
    const auto rejillas = Rejillas();
    std::map<std::string, std::set<int>> conCaso;
    for (const Celda& c : Celdas()) conCaso[c.rejilla].insert(c.columna);
    EmularModal(true);
    for (const Rejilla& r : rejillas) {
        SCOPED_TRACE(r.nombre);
        std::set<std::string> vistas;
        std::set<int> editables;
        r.abrir(*this, [&](QDialog& d) {
            pruebas::Activar(d);
            r.editar(d);
            for (CeldasValidadas* celdas : d.findChildren<CeldasValidadas*>())
                vistas.insert(celdas->parent()->objectName().toStdString());
            editables = Editables(*Hijo<QAbstractItemView>(d, r.nombre));
            d.reject();
        });
        for (const std::string& v : vistas)
            if (const Rejilla* e = Buscar(rejillas, v); e == nullptr || r.ventana != e->ventana)
                ADD_FAILURE() << r.ventana << " has grid " << v << " without its place";
        std::set<int> enTabla = r.libres;
        enTabla.insert(conCaso[r.nombre].begin(), conCaso[r.nombre].end());
        EXPECT_EQ(editables, enTabla);
        for (int l : r.libres) EXPECT_EQ(conCaso[r.nombre].count(l), 0u) << l;
    }
    for (const SoloLectura& s : SoloLecturas()) {
        const auto ventana = s.crear(Bd());
        for (CeldasValidadas* celdas : ventana->findChildren<CeldasValidadas*>()) {
            auto* g = qobject_cast<QAbstractItemView*>(celdas->parent());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(Editables(*g), std::set<int>{})
                << ventana->objectName().toStdString() << " " << g->objectName().toStdString();
        }
    }
}

// Every source file of the program that creates a grid is in the table.
TEST_F(TablaCeldas, CadaFuenteQueCreaRejillasEstaEnLaTabla) {
    std::set<std::string> tabla;
    for (const Rejilla& r : Rejillas()) tabla.insert(r.fuente);
    for (const SoloLectura& s : SoloLecturas()) tabla.insert(s.fuente);
    static const std::regex crea(R"(new\s+RejillaTabla\s*\(|ConCeldasValidadas\s*<)");
    std::set<std::string> fuentes;
    const auto raiz = std::filesystem::path(VORN_DATA).parent_path() / "src" / "presupuestos";
    for (const auto& f : std::filesystem::recursive_directory_iterator(raiz)) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        const std::string texto((std::istreambuf_iterator<char>(in)), {});
        if (std::regex_search(texto, crea)) fuentes.insert(f.path().filename().string());
    }
    fuentes.erase("RejillaTabla.h"); // the grid itself
    EXPECT_EQ(fuentes, tabla);
}

} // namespace
} // namespace presupuestos
