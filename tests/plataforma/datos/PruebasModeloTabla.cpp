#include "Entorno.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/datos/qt/ModeloTabla.h"

using namespace pruebas;

class ModeloPrueba : public EntornoDatos {
protected:
    void SetUp() override {
        EntornoDatos::SetUp();
        elemento("EJ1", 2, "T2");
        elemento("EJ1", 1, "A1");
    }
};

TEST_F(ModeloPrueba, MuestraYEditaATravesDeLaTabla) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    ModeloTabla m(t, {{"ID", "Número", true}, {"Descr", "Etiqueta"}, {"Longitud", {}}});
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Número");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Longitud");
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "A1");
    EXPECT_FALSE(m.data(m.index(0, 2)).isValid()); // NULL shows empty
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);

    // Typing moves the table and edits its record; leaving the row stores it.
    EXPECT_TRUE(m.setData(m.index(1, 1), "T2b"));
    EXPECT_EQ(t.estado(), EstadoTabla::Editando);
    EXPECT_EQ(t.posicion(), 1);
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "T2b");
    m.irAFila(0);
    EXPECT_EQ(t.estado(), EstadoTabla::Navegando);
    EXPECT_EQ(Consulta(*bd, "SELECT Descr FROM Elementos WHERE ID = 2").escalar(), Valor("T2b"));
    EXPECT_TRUE(m.setData(m.index(0, 2), 12.5));
    // A number shows as a number and edits as its text, with "." whatever the locale.
    EXPECT_EQ(m.data(m.index(0, 2)).metaType().id(), QMetaType::Double);
    EXPECT_EQ(m.data(m.index(0, 2), Qt::EditRole), QVariant(QStringLiteral("12.5")));
    EXPECT_TRUE(m.setData(m.index(0, 2), QString())); // an empty edit of a number is NULL
    m.grabarFila();
    EXPECT_TRUE(Consulta(*bd, "SELECT Longitud FROM Elementos WHERE ID = 1").escalar().esNulo());
}

TEST_F(ModeloPrueba, LaInsercionPendienteApareceComoFila) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    ModeloTabla m(t);
    int filasNuevas = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [&] { ++filasNuevas; });
    t.anadir();
    EXPECT_EQ(filasNuevas, 1);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.filaActual(), 2);
    EXPECT_TRUE(m.setData(m.index(2, 0), "EJ1"));
    EXPECT_TRUE(m.setData(m.index(2, 1), 0));
    EXPECT_EQ(m.data(m.index(2, 0)).toString(), "EJ1");
    m.grabarFila();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.data(m.index(0, 1)).toLongLong(), 0); // stored in key order
    EXPECT_EQ(m.filaActual(), 0);

    // An untouched new row is dropped when the grid leaves it.
    t.anadir();
    EXPECT_EQ(m.rowCount(), 4);
    m.irAFila(1);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(t.posicion(), 1);

    // A refused store leaves the row in edit state; setData says so without throwing.
    t.antesDeGrabar = [](Tabla&) { throw plataforma::ErrorDatos("No"); };
    m.ponerGrabarAlEditar(true);
    EXPECT_FALSE(m.setData(m.index(1, 2), "X"));
    EXPECT_EQ(t.estado(), EstadoTabla::Editando);
    t.cancelar();
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "A1");
}

// Leaving a new row stores it. Where the order keeps it in place, the row chosen becomes
// current; where the order puts it elsewhere, the rows shown have moved and the stored row stays
// current (it was the first row, the one below it in the grid, that became current).
TEST_F(ModeloPrueba, AlDejarUnaFilaNuevaLaGrabadaSigueActualSiElOrdenLaMueve) {
    const struct {
        int id;         // key of the new row, inserted before the first one (A1, T2 below it)
        int elegida;    // the grid row chosen while the new row is pending
        int idActual;   // the row current afterwards
        int filaActual; // and where the grid shows it
    } casos[] = {{9, 1, 9, 2}, {9, 2, 9, 2}, {0, 2, 2, 2}, {0, 1, 1, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", fila " << c.elegida);
        Consulta(*bd, "DELETE FROM Elementos WHERE ID IN (0, 9)").ejecutar();
        Tabla t(*bd, "Elementos");
        t.abrir();
        ModeloTabla m(t);
        t.insertar();
        ASSERT_EQ(m.filaActual(), 0);
        ASSERT_TRUE(m.setData(m.index(0, 0), "EJ1"));
        ASSERT_TRUE(m.setData(m.index(0, 1), c.id));
        m.irAFila(c.elegida);
        EXPECT_EQ(t.estado(), EstadoTabla::Navegando);
        EXPECT_EQ(t.campo("ID").comoEntero(), c.idActual);
        EXPECT_EQ(m.filaActual(), c.filaActual);
    }
    // An edit that keeps its place moves on to the row chosen.
    Tabla t(*bd, "Elementos");
    t.abrir();
    ModeloTabla m(t);
    ASSERT_TRUE(m.setData(m.index(1, 5), 40.0));
    m.irAFila(0);
    EXPECT_EQ(t.campo("ID").comoEntero(), 0);
    EXPECT_EQ(Consulta(*bd, "SELECT Longitud FROM Elementos WHERE ID = 1").escalar(), Valor(40.0));
}

TEST_F(ModeloPrueba, LaTablaPuedeDesaparecerAntesQueElModelo) {
    auto t = std::make_unique<Tabla>(*bd, "Elementos");
    t->abrir();
    ModeloTabla m(*t);
    EXPECT_EQ(m.rowCount(), 2);
    t.reset(); // as a form's member goes before its child widgets
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
    EXPECT_FALSE(m.setData(m.index(0, 0), "X"));
}

TEST_F(ModeloPrueba, AvisosDesactivadosDuranteUnRecorrido) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    ModeloTabla m(t);
    int reinicios = 0, movimientos = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    QObject::connect(&m, &ModeloTabla::filaActualCambiada, [&] { ++movimientos; });
    t.desactivarAvisos();
    t.desactivarAvisos();
    for (int id = 3; id < 50; ++id) {
        t.anadir();
        t.ponerCampo("Esquema", "EJ2");
        t.ponerCampo("ID", id);
        t.grabar();
    }
    for (t.primero(); !t.eof(); t.siguiente()) {}
    t.activarAvisos();
    EXPECT_EQ(reinicios + movimientos, 0);
    EXPECT_EQ(m.rowCount(), 2); // still the rows it was last told about
    t.activarAvisos();
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(m.rowCount(), 49);
    EXPECT_EQ(m.data(m.index(48, 1)).toLongLong(), 49);
}

// No exception leaves setData: a refusal returns false and the next value is taken.
TEST_F(ModeloPrueba, UnValorRechazadoDevuelveFalsoYElSiguienteSeGuarda) {
    Tabla t(*bd, "Elementos");
    t.alPonerCampo = [](Tabla&, int, Valor& v) {
        if (v.comoTexto() == "abortado") throw plataforma::Abortado();
        if (v.comoTexto() == "error") throw plataforma::ErrorDatos("Valor imposible", "Descr");
    };
    t.abrir();
    ModeloTabla m(t, {{"Descr", {}}});
    std::vector<std::string> mostrados;
    m.ponerAlFallar([&](const std::exception& e) { mostrados.push_back(e.what()); });
    const QModelIndex celda = m.index(0, 0);
    struct Caso {
        const char* texto;
        bool aceptado;
        int rechazos;
        std::size_t mostrados; // errors handed to the window (a rule's refusal spoke already)
    };
    for (const Caso& c :
         {Caso{"abortado", false, 1, 0}, Caso{"error", false, 2, 1}, Caso{"A2", true, 2, 1}}) {
        bool aceptado = false;
        EXPECT_NO_THROW(aceptado = m.setData(celda, QString::fromUtf8(c.texto))) << c.texto;
        EXPECT_EQ(aceptado, c.aceptado) << c.texto;
        EXPECT_EQ(m.rechazos(), c.rechazos) << c.texto;
        EXPECT_EQ(mostrados.size(), c.mostrados) << c.texto;
    }
    EXPECT_EQ(mostrados.front(), "Valor imposible: Descr");
    m.grabarFila();
    EXPECT_EQ(Consulta(*bd, "SELECT Descr FROM Elementos WHERE ID = 1").escalar(), Valor("A2"));
}

TEST_F(ModeloPrueba, CadaColumnaDeTextoDiceCuantoCabe) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    ModeloTabla m(t, {{"Descr", {}}, {"Longitud", {}}});
    EXPECT_EQ(m.maximoCaracteres(0), 10);
    EXPECT_EQ(m.maximoCaracteres(1), 0); // a number
}
