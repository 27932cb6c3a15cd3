// Every navigator of every window that has one: after "+" or "▲" the user types straight into the
// row, as the navigator's buttons take no focus; after the row is stored by ✔, the stored row is
// the current one and is what the window's accept gives back. A move pressed with a row the
// window refuses keeps that row in edit, said once. A source that builds a navigator and is
// missing from the table fails it; each navigator brings the row its window refuses.
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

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

// A value a person types in a column of a navigator's grid.
struct Celda {
    int columna;
    QString texto;
};

// A row of a navigator's table that the window refuses to store: `antes` runs behind the window,
// then the cells `mala` are typed into a new row (over the last row where the navigator adds
// none). The window says `titulo` / `texto`. Typing `buena` and then running `despues` behind the
// window make it good: it is stored as one more row matching `guardada`. `deshacer` takes the
// stored row away again once the window is closed.
struct Rechazo {
    std::string tabla;
    std::function<void()> antes;
    std::vector<Celda> mala;
    std::vector<Celda> buena;
    std::function<void()> despues;
    QString titulo;
    QString texto;
    std::string guardada;
    std::string deshacer;
};

// One navigator: its name (a Navegador's objectName; for the buttons a window builds itself, its
// store button's), its grid and buttons (paths inside the window; no "+" where it adds no rows),
// the cells typed in a new row and the cell typed over the last row, its four moves (first,
// prior, next, last) and the row its window refuses.
struct CasoNavegador {
    QString nombre;
    QString rejilla;
    QString ultimo;
    QString anadir;
    QString editar;
    QString grabar;
    std::vector<Celda> nueva;
    Celda editada;
    std::vector<QString> movimientos;
    Rechazo rechazo;
};

// A Navegador's case: its buttons are inside it.
CasoNavegador DeNavegador(const QString& nombre, const QString& rejilla, std::vector<Celda> nueva,
                          Celda editada, Rechazo rechazo) {
    return {nombre,
            rejilla,
            nombre + "/nbLast",
            nombre + "/nbInsert",
            nombre + "/nbEdit",
            nombre + "/nbPost",
            std::move(nueva),
            std::move(editada),
            {nombre + "/nbFirst", nombre + "/nbPrior", nombre + "/nbNext", nombre + "/nbLast"},
            std::move(rechazo)};
}

// A line whose reference is already in its section, refused with the window's duplicate notice;
// another reference makes it good.
Rechazo ReferenciaRepetida(const std::string& tabla) {
    return {tabla,
            {},
            {{0, "1101"}, {4, "3"}},
            {{0, "1102"}},
            {},
            QStringLiteral("¡¡ ATENCIÓN !!"),
            QStringLiteral("Referencia duplicada"),
            "\"Ref\" = 1102 AND \"Cantidad\" = 3",
            "DELETE FROM \"" + tabla + "\" WHERE \"Ref\" = 1102"};
}

using Paso = std::function<void(QDialog&)>;

// A window with navigators: the source that builds them; how the window opens, runs a step while
// it is up and is accepted, giving back what its accept returns (nullopt when it returns no row);
// and the field of the current row that the accept returns.
struct VentanaNavegadores {
    std::string fuente;
    std::string clave;
    std::function<std::optional<int>(const Paso&)> abrir;
    std::vector<CasoNavegador> navegadores;
};

// The sources that build a Navegador or name a navigator ("nvClientes", "nvLineas%1", a window's
// own "nvAceptar").
std::set<std::string> FuentesConNavegador(const std::filesystem::path& raiz) {
    static const std::regex navegador(R"(new Navegador\(|"nv[A-Z][A-Za-z0-9%]*")");
    std::set<std::string> r;
    for (const auto& f : std::filesystem::recursive_directory_iterator(raiz)) {
        const auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(f.path());
        const std::string texto((std::istreambuf_iterator<char>(in)), {});
        if (std::regex_search(texto, navegador)) r.insert(f.path().filename().string());
    }
    return r;
}

class TablaNavegadores : public Navegadores {
protected:
    int mPasos = 0; // steps walked to their end
    std::vector<VentanaNavegadores> Ventanas() {
        std::vector<VentanaNavegadores> v;
        v.push_back({"TfmSelClientes.cpp",
                     "CodCli",
                     [this](const Paso& paso) -> std::optional<int> {
                         TfmSelClientes f(Bd());
                         ui->manejarUnaVez("fmSelClientes", [&](QDialog& d) {
                             paso(d);
                             Hijo<QPushButton>(d, "buAceptar")->click();
                             return ServiciosUIGuion::kResultadoDelDialogo;
                         });
                         return f.ElegirCliente(1);
                     },
                     {DeNavegador("nvClientes", "dbgClientes", {{0, "Zoe"}, {1, "Calle Mayor 3"}},
                                  {0, "Luisa"}, CodigoTomado())}});
        VentanaNavegadores presupuesto{"PaginaSeccion.cpp",
                                       "",
                                       [this](const Paso& paso) -> std::optional<int> {
                                           TfmPresup f(Bd());
                                           ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
                                               paso(d);
                                               return QDialog::Rejected;
                                           });
                                           f.EditarPresupuesto(3);
                                           return std::nullopt;
                                       },
                                       {}};
        for (int s = 1; s <= 3; ++s)
            presupuesto.navegadores.push_back(DeNavegador(
                QStringLiteral("nvSeccion%1").arg(s), QStringLiteral("grSeccion%1").arg(s),
                {{0, "1102"}, {4, "3"}}, {4, "5"}, ReferenciaRepetida("PresupDet")));
        v.push_back(std::move(presupuesto));
        VentanaNavegadores plantilla{"TfmCabeceras.cpp",
                                     "",
                                     [this](const Paso& paso) -> std::optional<int> {
                                         TfmSelCabeceras lista(Bd());
                                         lista.PrepararMantenimiento();
                                         ui->manejarUnaVez("fmCabeceras", [&](QDialog& d) {
                                             paso(d);
                                             return QDialog::Rejected;
                                         });
                                         lista.buEditarClick();
                                         return std::nullopt;
                                     },
                                     {}};
        for (int s = 1; s <= 3; ++s)
            plantilla.navegadores.push_back(DeNavegador(
                QStringLiteral("nvLineas%1").arg(s), QStringLiteral("dbgLineas%1").arg(s),
                {{0, "1102"}, {4, "3"}}, {4, "5"}, ReferenciaRepetida("CabeceraDet")));
        v.push_back(std::move(plantilla));
        v.push_back(
            {"TfmDescuentos.cpp",
             "",
             [this](const Paso& paso) -> std::optional<int> {
                 TfmDescuentos d(Bd());
                 d.show();
                 auto* arbol = Hijo<QTreeWidget>(d, "tvFamilias");
                 const auto nodos = arbol->findItems(QStringLiteral("1110"),
                                                     Qt::MatchStartsWith | Qt::MatchRecursive);
                 if (!nodos.isEmpty()) arbol->setCurrentItem(nodos.front());
                 paso(d);
                 d.reject();
                 return std::nullopt;
             },
             {{"nvAceptar",
               "dbgAcabados",
               "nvUltimo",
               "",
               "nvEditar",
               "nvAceptar",
               {},
               {3, "12"},
               {"nvPrimero", "nvAnterior", "nvSiguiente", "nvUltimo"},
               // A discount over 100 is refused as it leaves its cell for the store.
               {"Acabados",
                {},
                {{3, "150"}},
                {{3, "37"}},
                {},
                QStringLiteral("ERROR"),
                QStringLiteral("Descuento no válido"),
                "\"Dto.Venta\" = 37",
                "UPDATE \"Acabados\" SET \"Dto.Venta\" = NULL WHERE \"Dto.Venta\" = 37"}}}});
        return v;
    }

    // A new customer whose code another user took behind the window after it opened: the store
    // meets the key in use, which the window shows in the store error's words. Once that
    // customer is gone the row stores.
    Rechazo CodigoTomado() {
        return {"Clientes",
                [this] { Cliente(2, "Luis"); },
                {{0, "Zoe"}},
                {},
                [this] { Bd().ejecutar("DELETE FROM \"Clientes\" WHERE \"Nombre\" = 'Luis'"); },
                plataforma::ui::tituloAplicacion(),
                QStringLiteral("Violación de clave: ya existe un registro con esa clave"),
                "\"CodCli\" = 2 AND \"Nombre\" = 'Zoe'",
                "DELETE FROM \"Clientes\" WHERE \"CodCli\" > 1"};
    }

    // Every value of every row of `tabla`, in storage order.
    std::string Contenido(const std::string& tabla) {
        plataforma::datos::Consulta q(Bd(), "SELECT * FROM \"" + tabla + "\" ORDER BY rowid");
        std::string r;
        while (q.siguiente()) {
            for (int i = 0; i < q.columnas(); ++i) r += q.valor(i).comoTexto() + '|';
            r += '\n';
        }
        return r;
    }
    int Cuantas(const std::string& tabla, const std::string& condicion) {
        return static_cast<int>(
            plataforma::datos::Consulta(Bd(),
                                        "SELECT COUNT(*) FROM \"" + tabla + "\" WHERE " + condicion)
                .escalar()
                .comoEntero());
    }

    // Types the cells into the current row, from one to the next by Tab, as a person does.
    static void Teclear(RejillaTabla& rejilla, const std::vector<Celda>& celdas) {
        const int fila = rejilla.currentIndex().row();
        rejilla.setFocus(Qt::OtherFocusReason);
        rejilla.setCurrentIndex(rejilla.model()->index(fila, celdas.front().columna));
        for (const Celda& c : celdas) {
            while (rejilla.currentIndex().column() < c.columna) {
                pruebas::Tecla(QApplication::focusWidget(), Qt::Key_Tab);
                Procesar();
            }
            for (const QChar letra : c.texto) pruebas::Tecla(QApplication::focusWidget(), 0, letra);
            Procesar();
        }
    }

    // The refused row made and a move pressed: the window says its notice once, keeps the row in
    // edit and stores nothing; made good, the same move stores it.
    void ProbarMovimiento(const VentanaNavegadores& v, const CasoNavegador& n,
                          const QString& movimiento) {
        SCOPED_TRACE(n.nombre.toStdString() + " " + movimiento.toStdString());
        const Rechazo& r = n.rechazo;
        v.abrir([&](QDialog& d) {
            pruebas::Activar(d);
            auto* rejilla = Hijo<RejillaTabla>(d, n.rejilla);
            Mostrar(rejilla);
            Procesar();
            if (r.antes) r.antes();
            if (!n.anadir.isEmpty()) {
                Hijo<QAbstractButton>(d, n.anadir)->click();
            } else {
                Hijo<QAbstractButton>(d, n.ultimo)->click();
                Procesar();
                Hijo<QAbstractButton>(d, n.editar)->click();
            }
            Procesar();
            const auto& tabla = rejilla->Modelo().tabla();
            const EstadoTabla estado = tabla.estado();
            ASSERT_NE(estado, EstadoTabla::Navegando);
            Teclear(*rejilla, r.mala);
            const std::string antes = Contenido(r.tabla);
            const int buenas = Cuantas(r.tabla, r.guardada);
            ui->olvidar();
            Hijo<QAbstractButton>(d, movimiento)->click();
            Procesar();
            ASSERT_EQ(ui->mensajes().size(), 1u) << ::testing::PrintToString(Textos());
            EXPECT_EQ(ui->mensajes().front().titulo.toStdString(), r.titulo.toStdString());
            EXPECT_EQ(ui->mensajes().front().texto.toStdString(), r.texto.toStdString());
            EXPECT_EQ(tabla.estado(), estado);
            EXPECT_EQ(Contenido(r.tabla), antes);

            ui->olvidar();
            Corregir(*rejilla, r.buena);
            if (r.despues) r.despues();
            Hijo<QAbstractButton>(d, movimiento)->click();
            Procesar();
            EXPECT_EQ(Textos(), std::vector<std::string>{});
            EXPECT_FALSE(tabla.enEdicion());
            EXPECT_EQ(Cuantas(r.tabla, r.guardada), buenas + 1);
            ++mPasos;
        });
        Bd().ejecutar(r.deshacer);
    }

    // Types the good cells after a refusal. A cell the grid still holds open with the refused
    // text is typed over, as a person selects that text and types again.
    static void Corregir(RejillaTabla& rejilla, const std::vector<Celda>& celdas) {
        if (celdas.empty()) return;
        auto* abierta = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (abierta == nullptr || !rejilla.isAncestorOf(abierta)) return Teclear(rejilla, celdas);
        ASSERT_EQ(celdas.size(), 1u);
        ASSERT_EQ(rejilla.currentIndex().column(), celdas.front().columna);
        pruebas::Escribir(abierta, celdas.front().texto);
        Procesar();
    }

    // After ✔: nothing pending, the grid shows the table's current row, and that row holds what
    // was typed.
    static void ComprobarActual(RejillaTabla& rejilla, const std::vector<Celda>& celdas) {
        ASSERT_FALSE(rejilla.Modelo().tabla().enEdicion());
        const int fila = rejilla.Modelo().filaActual();
        EXPECT_EQ(rejilla.currentIndex().row(), fila);
        for (const Celda& c : celdas)
            EXPECT_EQ(rejilla.model()->data(rejilla.model()->index(fila, c.columna)).toString(),
                      c.texto);
    }

    // "+" (or "▲" on the last row), the cells typed, ✔; then the window is accepted.
    void Probar(const VentanaNavegadores& v, const CasoNavegador& n, bool anadir) {
        SCOPED_TRACE(n.nombre.toStdString() + (anadir ? " +" : " ▲"));
        const std::vector<Celda> celdas = anadir ? n.nueva : std::vector<Celda>{n.editada};
        std::optional<int> clave;
        const std::optional<int> aceptado = v.abrir([&](QDialog& d) {
            pruebas::Activar(d);
            auto* rejilla = Hijo<RejillaTabla>(d, n.rejilla);
            Mostrar(rejilla);
            Procesar();
            if (anadir) {
                Hijo<QAbstractButton>(d, n.anadir)->click();
            } else {
                Hijo<QAbstractButton>(d, n.ultimo)->click();
                Procesar();
                ASSERT_GT(rejilla->Modelo().filaActual(), 0); // not the first row
                Hijo<QAbstractButton>(d, n.editar)->click();
            }
            Procesar();
            ASSERT_TRUE(rejilla->Modelo().tabla().enEdicion());
            Teclear(*rejilla, celdas);
            Hijo<QAbstractButton>(d, n.grabar)->click();
            Procesar();
            ComprobarActual(*rejilla, celdas);
            ++mPasos;
            if (!v.clave.empty())
                clave = static_cast<int>(rejilla->Modelo().tabla().campo(v.clave).comoEntero());
        });
        if (!v.clave.empty()) {
            ASSERT_TRUE(clave.has_value());
            EXPECT_EQ(aceptado, clave);
        }
    }
};

// Every source that builds a navigator is in the table, and every Navegador of its windows.
TEST_F(TablaNavegadores, CadaNavegadorEstaEnLaTabla) {
    std::set<std::string> tabla;
    for (const VentanaNavegadores& v : Ventanas()) {
        tabla.insert(v.fuente);
        std::set<QString> listados, vistos;
        for (const CasoNavegador& n : v.navegadores) listados.insert(n.nombre);
        v.abrir([&](QDialog& d) {
            for (const Navegador* n : d.findChildren<Navegador*>()) vistos.insert(n->objectName());
        });
        for (const QString& n : vistos) EXPECT_TRUE(listados.count(n)) << n.toStdString();
    }
    const std::filesystem::path src = std::filesystem::path(VORN_DATA).parent_path() / "src";
    std::set<std::string> fuentes = FuentesConNavegador(src / "presupuestos");
    fuentes.merge(FuentesConNavegador(src / "vorn"));
    EXPECT_EQ(fuentes, tabla);
}

// After "+" and ✔, and after "▲" and ✔, the stored row is the current one and is what the window's
// accept returns.
TEST_F(TablaNavegadores, LaFilaGrabadaQuedaActual) {
    Cliente(2, "Luis");
    int pasos = 0;
    for (const VentanaNavegadores& v : Ventanas())
        for (const CasoNavegador& n : v.navegadores) {
            SCOPED_TRACE(v.fuente);
            if (!n.anadir.isEmpty()) {
                Probar(v, n, true);
                ++pasos;
            }
            Probar(v, n, false);
            ++pasos;
        }
    EXPECT_EQ(mPasos, pasos);
}

// Each of the four moves, pressed with a row in edit that the window refuses to store, says the
// window's own notice once and keeps the row in edit with nothing stored; once the row is good,
// the move stores it.
TEST_F(TablaNavegadores, MoverseConUnaFilaRechazadaLaConserva) {
    int pasos = 0;
    for (const VentanaNavegadores& v : Ventanas())
        for (const CasoNavegador& n : v.navegadores) {
            SCOPED_TRACE(v.fuente);
            ASSERT_EQ(n.movimientos.size(), 4u);
            for (const QString& m : n.movimientos) {
                ProbarMovimiento(v, n, m);
                ++pasos;
            }
        }
    EXPECT_EQ(mPasos, pasos);
}

} // namespace
} // namespace presupuestos
