// The grids of the quotes program as a user types into them: through the cell editor and the keys
// and buttons that store a row.
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDescuentos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;

using prueba::Hijo;

void Pulsar(QObject& w, const QString& nombre) {
    Hijo<QAbstractButton>(w, nombre)->click();
}

void Intro(QWidget& w) {
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w, &intro);
}

// Opens the cell editor of the current row's column and types a text into it (the editor keeps
// what its maximum length lets through); the editor stays open.
QLineEdit* AbrirYTeclear(QAbstractItemView& rejilla, int columna, const QString& texto) {
    const QModelIndex celda = rejilla.model()->index(rejilla.currentIndex().row(), columna);
    rejilla.setCurrentIndex(celda);
    rejilla.edit(celda);
    auto* editor = qobject_cast<QLineEdit*>(rejilla.indexWidget(celda));
    EXPECT_NE(editor, nullptr) << "no editor at column " << columna;
    if (!editor) return nullptr;
    editor->selectAll();
    editor->insert(texto);
    return editor;
}

// Types a text into a cell and presses Enter in its editor, as a user does.
void Teclear(QAbstractItemView& rejilla, int columna, const QString& texto) {
    if (QLineEdit* editor = AbrirYTeclear(rejilla, columna, texto)) Intro(*editor);
    QCoreApplication::processEvents();
}

class Rejillas : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        Cliente(1, "Ana");
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (7, 1)");
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Cantidad\") VALUES (7, 1, 1101, '', '', 2)");
        Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") "
                      "VALUES ('P-7', 7)");
        Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Unidades necesarias\", \"Unidades a pedir\") "
                      "VALUES ('P-7', 1101, '', '', 2, 2)");
        Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (1, 'Alfa')");
        Bd().ejecutar("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", "
                      "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (1, 1, 1101, 2, '', '')");
    }
    std::string Escalar(const std::string& sql) {
        return Consulta(Bd(), sql).escalar().comoTexto();
    }

public:
    // Runs a step inside a window of the program, opened on the rows above; the step leaves
    // the row in edit, then the window stores it (confirm) and closes.
    using Paso = std::function<void(QDialog& ventana, QAbstractItemView& rejilla)>;
    void EnPresupuesto(int pagina, const char* rejilla, const char* editar, const char* confirmar,
                       const Paso& paso) {
        TfmPresup f(Bd());
        ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
            pruebas::Pestana(*Hijo<QTabWidget>(d, "pgPresupuestos"), pagina);
            Pulsar(d, editar);
            paso(d, *Hijo<QAbstractItemView>(d, rejilla));
            Pulsar(d, confirmar);
            ui->responder(BtSi);
            d.reject();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        f.EditarPresupuesto(7);
    }
    void EnPedido(const Paso& paso) {
        TfmPedidos f(Bd());
        ui->manejarUnaVez("fmPedidos", [&](QDialog& d) {
            pruebas::Pestana(*Hijo<QTabWidget>(d, "pcPedido"), 1);
            Pulsar(d, "buEditar");
            paso(d, *Hijo<QAbstractItemView>(d, "dbgLineas"));
            Pulsar(d, "buAceptar");
            ui->responder(BtSi);
            Pulsar(d, "buCerrar");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        f.EditarPedido("P-7", 7);
    }
    void EnPlantilla(const Paso& paso) {
        TfmSelCabeceras lista(Bd());
        lista.PrepararEleccion();
        ui->manejarUnaVez("fmCabeceras", [&](QDialog& d) {
            Pulsar(d, "nvLineas1/nbEdit");
            paso(d, *Hijo<QAbstractItemView>(d, "dbgLineas1"));
            Pulsar(d, "nvLineas1/nbPost");
            static_cast<TfmCabeceras&>(d).buAceptarClick();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        lista.buEditarClick();
    }
    void EnClientes(const Paso& paso) {
        TfmSelClientes f(Bd());
        ui->manejarUnaVez("fmSelClientes", [&](QDialog& d) {
            Pulsar(d, "nvClientes/nbEdit");
            paso(d, *Hijo<QAbstractItemView>(d, "dbgClientes"));
            Pulsar(d, "nvClientes/nbPost");
            d.accept();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        f.ElegirCliente(1);
    }
    void EnDescuentos(const Paso& paso) {
        TfmDescuentos d(Bd());
        d.show();
        auto* arbol = Hijo<QTreeWidget>(d, "tvFamilias");
        const auto nodos =
            arbol->findItems(QStringLiteral("1110"), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(nodos.isEmpty());
        arbol->setCurrentItem(nodos.front());
        pruebas::Procesar();
        paso(d, *Hijo<QAbstractItemView>(d, "dbgAcabados"));
        Pulsar(d, "nvAceptar");
        d.reject();
    }
};

// A text cell takes no more than its field holds, so nothing typed is cut when stored.
TEST_F(Rejillas, UnaCeldaDeTextoAdmiteLoQueCabeEnSuCampo) {
    const QString largo = QStringLiteral("Comunidad de Propietarios Calle Mayor 14 Bloque Norte 2");
    Rejillas::EnClientes([&](QDialog&, QAbstractItemView& rejilla) {
        // Name, address, city, province, postal code, telephone, fax.
        const int anchos[] = {40, 40, 30, 20, 10, 15, 15};
        for (int columna = 6; columna >= 0; --columna) {
            if (QLineEdit* editor = AbrirYTeclear(rejilla, columna, largo)) {
                EXPECT_EQ(editor->text(), largo.left(anchos[columna])) << columna;
            }
        }
    });
    EXPECT_EQ(Escalar("SELECT \"Nombre\" FROM \"Clientes\" WHERE \"CodCli\" = 1"),
              largo.left(40).toStdString());
}

// Every heading shows whole ("Nº Presupuesto" of the order list was cut).
TEST_F(Rejillas, LosTitulosDeLasColumnasSeVenEnteros) {
    TfmSelecPed lista(Bd());
    auto* rejilla = Hijo<QTableView>(lista, "dbgPedidos");
    for (int i = 0; i < rejilla->model()->columnCount(); ++i)
        EXPECT_GE(rejilla->columnWidth(i), rejilla->horizontalHeader()->sectionSizeHint(i)) << i;
}

// A grid of a window, a column, and what typing into it must store.
struct Caso {
    const char* nombre;
    std::function<void(Rejillas&, const Rejillas::Paso&)> abrir;
    int columna;
    const char* malo; // refused by the column's rule (nullptr: the column has none)
    const char* aviso;
    const char* bueno;
    const char* consulta;
    const char* esperado;
    bool intro; // Enter in the grid stores the row
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class EnCadaRejilla : public Rejillas, public ::testing::WithParamInterface<Caso> {
protected:
    // Every warning shown (the windows' closing questions are no warnings).
    void SinAvisos() {
        for (const auto& m : ui->mensajes())
            if (m.icono != plataforma::ui::Icono::Pregunta) ADD_FAILURE() << m.texto.toStdString();
    }
};
class ConReglas : public EnCadaRejilla {};
class ConIntro : public EnCadaRejilla {};

// A refused value leaves the grid able to take the next one.
TEST_P(ConReglas, UnValorRechazadoNoImpideGuardarElSiguiente) {
    const Caso& c = GetParam();
    bool hecho = false;
    c.abrir(*this, [&](QDialog&, QAbstractItemView& rejilla) {
        Teclear(rejilla, c.columna, QString::fromUtf8(c.malo));
        EXPECT_EQ(Textos(), std::vector<std::string>{c.aviso});
        Teclear(rejilla, c.columna, QString::fromUtf8(c.bueno));
        EXPECT_EQ(rejilla.indexWidget(rejilla.currentIndex()), nullptr); // the editor closed
        hecho = true;
    });
    EXPECT_TRUE(hecho);
    EXPECT_EQ(Escalar(c.consulta), c.esperado);
}

// A refused value left by Tab keeps the cursor in its column, for the value to be typed again.
TEST_P(ConReglas, TrasUnRechazoElCursorSigueEnSuColumna) {
    const Caso& c = GetParam();
    bool hecho = false;
    c.abrir(*this, [&](QDialog&, QAbstractItemView& rejilla) {
        if (QLineEdit* editor = AbrirYTeclear(rejilla, c.columna, QString::fromUtf8(c.malo))) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(editor, &tab);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Textos(), std::vector<std::string>{c.aviso});
        EXPECT_EQ(rejilla.currentIndex().column(), c.columna);
        Teclear(rejilla, c.columna, QString::fromUtf8(c.bueno));
        hecho = true;
    });
    EXPECT_TRUE(hecho);
    EXPECT_EQ(Escalar(c.consulta), c.esperado);
}

// The window's confirm button or navigator stores the cell still being typed.
TEST_P(EnCadaRejilla, ConfirmarGuardaLaCeldaAbierta) {
    const Caso& c = GetParam();
    c.abrir(*this, [&](QDialog&, QAbstractItemView& rejilla) {
        AbrirYTeclear(rejilla, c.columna, QString::fromUtf8(c.bueno));
    });
    EXPECT_EQ(Escalar(c.consulta), c.esperado);
    SinAvisos();
}

// Enter stores the row with the cell being typed.
TEST_P(ConIntro, IntroGuardaLaCeldaAbierta) {
    const Caso& c = GetParam();
    c.abrir(*this, [&](QDialog&, QAbstractItemView& rejilla) {
        if (QLineEdit* editor = AbrirYTeclear(rejilla, c.columna, QString::fromUtf8(c.bueno)))
            Intro(*editor);
        // Whatever Qt still had queued for the editor runs before the window stores again.
        QCoreApplication::processEvents();
        EXPECT_EQ(Escalar(c.consulta), c.esperado);
    });
    SinAvisos();
}

const Caso kCasos[] = {
    {"Seccion",
     [](Rejillas& r, const Rejillas::Paso& p) {
         r.EnPresupuesto(2, "grSeccion1", "nvSeccion1/nbEdit", "nvSeccion1/nbPost", p);
     },
     4, "0", "Cantidad no válida", "3",
     "SELECT \"Cantidad\" FROM \"PresupDet\" WHERE \"Numero\" = 7", "3", true},
    {"ManoDeObra",
     [](Rejillas& r, const Rejillas::Paso& p) {
         r.EnPresupuesto(5, "grManoObra", "buAnadirManoObra", "buAceptarManoObra",
                         [&](QDialog& d, QAbstractItemView& g) {
                             Teclear(g, 0, QStringLiteral("Montaje"));
                             Teclear(g, 2, QStringLiteral("1000"));
                             p(d, g);
                         });
     },
     1, "abc", "Número de horas no válido", "8.5",
     "SELECT \"Horas\" FROM \"ManoObra\" WHERE \"Numero\" = 7", "8.5", false},
    {"Otros",
     [](Rejillas& r, const Rejillas::Paso& p) {
         r.EnPresupuesto(5, "grOtros", "buOtrosAnadir", "buOtrosAceptar",
                         [&](QDialog& d, QAbstractItemView& g) {
                             Teclear(g, 0, QStringLiteral("M1"));
                             Teclear(g, 1, QStringLiteral("Mástil"));
                             p(d, g);
                         });
     },
     4, "0", "Cantidad no válida", "4",
     "SELECT \"Cantidad\" FROM \"PresupOtros\" WHERE \"Numero\" = 7", "4", false},
    {"Plantilla", [](Rejillas& r, const Rejillas::Paso& p) { r.EnPlantilla(p); }, 4, "0",
     "Cantidad no válida", "3", "SELECT \"Cantidad\" FROM \"CabeceraDet\"", "3", true},
    {"Pedido", [](Rejillas& r, const Rejillas::Paso& p) { r.EnPedido(p); }, 4, "abc",
     "Cantidad no válida", "12", "SELECT \"Unidades necesarias\" FROM \"PediDet\"", "12", true},
    {"Descuentos", [](Rejillas& r, const Rejillas::Paso& p) { r.EnDescuentos(p); }, 3, "150",
     "Descuento no válido", "20", "SELECT \"Dto.Venta\" FROM \"Acabados\" WHERE \"Ref\" = '1101'",
     "20", false},
    {"Clientes", [](Rejillas& r, const Rejillas::Paso& p) { r.EnClientes(p); }, 5, nullptr, nullptr,
     "976123456", "SELECT \"Telefono\" FROM \"Clientes\" WHERE \"CodCli\" = 1", "976123456", true},
};

std::vector<Caso> Casos(bool (*cumple)(const Caso&)) {
    std::vector<Caso> r;
    for (const Caso& c : kCasos)
        if (cumple(c)) r.push_back(c);
    return r;
}

std::string Nombre(const ::testing::TestParamInfo<Caso>& i) {
    return i.param.nombre;
}

INSTANTIATE_TEST_SUITE_P(Rejillas, EnCadaRejilla, ::testing::ValuesIn(kCasos), Nombre);
INSTANTIATE_TEST_SUITE_P(Rejillas, ConReglas, ::testing::ValuesIn(Casos([](const Caso& c) {
                             return c.malo != nullptr;
                         })),
                         Nombre);
INSTANTIATE_TEST_SUITE_P(Rejillas, ConIntro,
                         ::testing::ValuesIn(Casos([](const Caso& c) { return c.intro; })), Nombre);

} // namespace
} // namespace presupuestos
