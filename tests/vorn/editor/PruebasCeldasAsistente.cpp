// Every column of every grid of the generation wizard, in the installations that show it (an ICT
// with user access points, an ICT with four-output switches; four risers): a refused value typed
// in its cell, then a good one, left by Tab, Enter, a click on another cell, a click on another
// control and "Siguiente >", with the message box taking the activation and the window given it
// back afterwards or not. The refusal is said once in the rule's words; the cell's editor stays
// open with the typed text and the keys, and what is typed next goes there; the wizard stays on
// its page; the good value is what the generation block gets, and the block is the one the same
// answer typed straight gives. A grid the wizard shows without a rule here, a grid of the model
// the table never reaches, or a source file with watched grids outside the table fails it.
#include "EntornoPrueba.h"
#include "RegistroParametros.h"
#include "comun/Hijo.h"
#include "comun/ModalEmulado.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/CeldasValidadas.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/dialogos/TFmAsistente.h"
#include "vorn/generador/ModeloAsistente.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <set>

using namespace vorn;
using plataforma::ui::CeldasValidadas;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Clic;
using pruebas::Procesar;
using pruebas::Registro;
using pruebas::Tecla;

namespace {

constexpr char kTitulo[] = "Valor no valido";
constexpr char kPositiva[] = "La longitud debe ser positiva";
constexpr char kDigitos[] = "La longitud del cable deberá constar exclusivamente de dígitos";

// An installation the wizard is taken through: the ICT kind (its radio button's place), the
// outputs typed for every riser's taps, and the most outlets in series it takes.
struct Instalacion {
    const char* nombre;
    int ict;
    const char* salidas;
    int maxTomas;
};

const Instalacion kInstalaciones[] = {
    {"Paut", 2, "2", 5},
    {"Conmutadores4", 1, "4", 4},
};

// The rule of one grid (by its objectName without the output or riser it stands for): a refused
// value with its message, a good value and the field of the block a column's value goes to.
struct Regla {
    const char* rejilla;
    const char* malo;
    std::function<std::string(const Instalacion&)> aviso;
    const char* bueno;
    std::function<std::string(int n, int columna)> campo; // columna from 1
};

std::string Fijo(const char* texto, const Instalacion&) {
    return texto;
}

std::string Indice(int i) {
    return "[" + std::to_string(i) + "]";
}

const std::vector<Regla>& Reglas() {
    using namespace std::placeholders;
    static const std::vector<Regla> reglas = {
        {"SgBajante", "-5", std::bind(Fijo, kPositiva, _1), "7",
         [](int, int c) { return "MetrosBajante" + Indice(c); }},
        {"SgPlantas", "16", std::bind(Fijo, "El número de plantas deberá estar entre 1 y 15", _1),
         "9", [](int, int c) { return "Plantas" + Indice(c); }},
        {"SgCable", "1x", std::bind(Fijo, kDigitos, _1), "6",
         [](int, int c) { return "MetrosPlanta" + Indice(c); }},
        {"SgSalidas", "7", std::bind(Fijo, "Los derivadores deberán tener 2, 3 o 4 salidas", _1),
         "3", [](int, int c) { return "SalidasDerivador" + Indice(c); }},
        {"sgSalRepPaut", "-5", std::bind(Fijo, kPositiva, _1), "8",
         [](int n, int c) { return "MetrosPaut" + Indice(n) + Indice(c); }},
        {"SgBaj", "9",
         [](const Instalacion& i) {
             return "Solo se podrán poner un máximo de " + std::to_string(i.maxTomas) + " tomas";
         },
         "2", [](int n, int c) { return "TomasSerie" + Indice(n) + Indice(c); }},
        {"SgCableTomas", "-5", std::bind(Fijo, kPositiva, _1), "4",
         [](int, int c) { return "MetrosToma" + Indice(c); }},
        {"sgDerivRegusr", "1x", std::bind(Fijo, kDigitos, _1), "5",
         [](int, int c) {
             return (c % 2 ? "MetrosRegistroIzq" : "MetrosRegistroDch") + Indice((c + 1) / 2);
         }},
        {"SgSalidasConmutador", "5", std::bind(Fijo, "Salidas de los conmutadores entre 1 y 4", _1),
         "2", [](int, int c) { return "SalidasConmutador" + Indice(c); }},
        {"cableSalConm", "-5", std::bind(Fijo, kPositiva, _1), "9",
         [](int n, int c) { return "MetrosConmutador" + Indice(n) + Indice(c); }},
    };
    return reglas;
}

// A grid's rule and the output or riser its objectName ends with (0 when none).
std::pair<const Regla*, int> ReglaDe(const QString& nombre) {
    QString base = nombre;
    int n = 0;
    if (!base.isEmpty() && base.back().isDigit()) {
        n = base.back().digitValue();
        base.chop(1);
    }
    for (const Regla& r : Reglas())
        if (base == QLatin1String(r.rejilla)) return {&r, n};
    return {nullptr, n};
}

// The grids shown on the wizard's current page.
std::vector<QTableWidget*> RejillasVisibles(QDialog& d) {
    std::vector<QTableWidget*> r;
    QWidget* pagina = pruebas::Hijo<QStackedWidget>(d, QStringLiteral("Paginas"))->currentWidget();
    for (QTableWidget* t : pagina->findChildren<QTableWidget*>())
        if (t->isVisible() && CeldasValidadas::De(*t) != nullptr) r.push_back(t);
    return r;
}

QLineEdit* Editor(QTableWidget* t) {
    return qobject_cast<QLineEdit*>(CeldasValidadas::De(*t)->Editor());
}

// Opens the editor of a cell, as a double click does.
QLineEdit* Editar(QTableWidget* t, int columna) {
    const QModelIndex celda = t->model()->index(0, columna);
    t->scrollTo(celda);
    t->setFocus(Qt::MouseFocusReason);
    t->setCurrentIndex(celda);
    t->edit(celda);
    Procesar();
    return Editor(t);
}

void Escribir(QWidget* foco, const std::string& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(foco)) l->selectAll();
    for (const char c : texto) Tecla(foco, 0, QString(QLatin1Char(c)));
}

// What a person types into the control that has the keys: the refused text erased, the good one.
void Corregir(QWidget* foco, const std::string& malo, const std::string& bueno) {
    Tecla(foco, Qt::Key_End);
    for (std::size_t i = 0; i < malo.size(); ++i) Tecla(foco, Qt::Key_Backspace);
    for (const char c : bueno) Tecla(foco, 0, QString(QLatin1Char(c)));
}

void PulsarCelda(QTableWidget* t, int columna) {
    const QModelIndex celda = t->model()->index(0, columna);
    t->scrollTo(celda);
    QWidget* w = t->viewport();
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    pruebas::PulsarEn(w, t->visualRect(celda).center());
}

// How a cell is left; `foco` holds the keys.
struct Salida {
    const char* como;
    std::function<void(QDialog&, QTableWidget*, int columna, QWidget* foco)> salir;
};

const Salida kSalidas[] = {
    {"Tab", [](QDialog&, QTableWidget*, int, QWidget* foco) { Tecla(foco, Qt::Key_Tab); }},
    {"Intro", [](QDialog&, QTableWidget*, int, QWidget* foco) { Tecla(foco, Qt::Key_Return); }},
    {"clic en otra celda",
     [](QDialog&, QTableWidget* t, int c, QWidget*) {
         PulsarCelda(t, c + 1 < t->columnCount() ? c + 1 : c - 1);
     }},
    {"clic en otro control",
     [](QDialog& d, QTableWidget* t, int, QWidget*) {
         QWidget* pagina =
             pruebas::Hijo<QStackedWidget>(d, QStringLiteral("Paginas"))->currentWidget();
         for (QWidget* w : pagina->findChildren<QWidget*>()) {
             if (w == t || t->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
                 !(w->focusPolicy() & Qt::ClickFocus) || qobject_cast<QPushButton*>(w))
                 continue;
             w->setFocus(Qt::MouseFocusReason);
             return;
         }
         ADD_FAILURE() << "no other control to click";
     }},
    {"Siguiente >",
     [](QDialog& d, QTableWidget*, int, QWidget*) {
         Clic(pruebas::Hijo<QAbstractButton>(d, QStringLiteral("BtSiguiente")));
     }},
};

// One cell of one grid in one installation.
struct Celda {
    const Instalacion* instalacion;
    QString pagina; // objectName of the wizard's page that shows it
    QString rejilla;
    int columna; // from 0
};

// The ways a cell is left: every way for the first column of a grid, one for each other column,
// in turn (the columns of a grid share their code; the ways to leave them do not).
std::vector<const Salida*> SalidasDe(const Celda& celda) {
    std::vector<const Salida*> r;
    if (celda.columna == 0)
        for (const Salida& s : kSalidas) r.push_back(&s);
    else
        r.push_back(&kSalidas[celda.columna % std::size(kSalidas)]);
    return r;
}

// What one case saw while the wizard was up.
struct Visto {
    bool abierto = false;  // the refused value kept its editor open
    bool enfocado = false; // the window's keys went back to the editor
    bool quieto = false;   // the wizard stayed on its page
    std::string tecleado;  // the editor's text after the refusal
    std::string corregido; // its text once the good value was typed where the keys were
};

class CeldasAsistente : public ::testing::TestWithParam<std::tuple<int, const char*>> {
public:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<plataforma::datos::Conexion> mBd;

    void SetUp() override {
        mEntorno.CargarCatalogoDeMuestra();
        mBd = std::make_unique<plataforma::datos::Conexion>(mEntorno.datos());
    }

    // Takes the wizard through `instalacion`, running `enPagina` once on each page it shows, and
    // returns the block it gives (empty when it did not finish).
    Registro Recorrer(const Instalacion& instalacion, std::function<void(QDialog&)> enPagina) {
        ParametrosGeneracion parametros;
        InicializacionGenerador(parametros, "5101");
        mGuion->manejarUnaVez(QStringLiteral("TFmAsistente"), [&](QDialog& d) {
            pruebas::Activar(d);
            auto* paginas = pruebas::Hijo<QStackedWidget>(d, QStringLiteral("Paginas"));
            std::set<QWidget*> vistas;
            for (int i = 0; i < 30 && d.isVisible(); ++i) {
                QWidget* pagina = paginas->currentWidget();
                if (vistas.insert(pagina).second) {
                    Preparar(d, instalacion, pagina->objectName());
                    enPagina(d);
                }
                if (d.isVisible() && paginas->currentWidget() == pagina)
                    Clic(pruebas::Hijo<QAbstractButton>(d, QStringLiteral("BtSiguiente")));
                Procesar();
            }
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmAsistente asistente(*mBd, parametros);
        if (!asistente.Ejecutar("GEN", "5101")) return {};
        return pruebas::CamposParametros(parametros);
    }

    // The answers of the installation on the page, as a person gives them.
    static void Preparar(QDialog& d, const Instalacion& instalacion, const QString& pagina) {
        if (pagina == QLatin1String("Pg1")) {
            Clic(pruebas::Hijo<QAbstractButton>(d, QStringLiteral("RbICT")));
            const auto items =
                pruebas::Hijo<QGroupBox>(d, QStringLiteral("RgICT"))->findChildren<QRadioButton*>();
            Clic(items.at(instalacion.ict));
        } else if (pagina == QLatin1String("Pg2")) {
            pruebas::Hijo<QComboBox>(d, QStringLiteral("CBCable"))->setCurrentIndex(0);
            auto* repartidor = pruebas::Hijo<QComboBox>(d, QStringLiteral("CbRepart"));
            repartidor->setCurrentIndex(3);
            repartidor->activated(3);
            pruebas::Hijo<QSpinBox>(d, QStringLiteral("SpBajantes"))->setValue(4);
        } else if (pagina == QLatin1String("Pg4")) {
            auto* salidas = pruebas::Hijo<QTableWidget>(d, QStringLiteral("SgSalidas"));
            for (int c = 0; c < salidas->columnCount(); ++c) {
                QLineEdit* editor = Editar(salidas, c);
                ASSERT_NE(editor, nullptr);
                editor->setText(QString::fromLatin1(instalacion.salidas));
                ASSERT_TRUE(CeldasValidadas::De(*salidas)->Confirmar());
            }
        } else if (pagina == QLatin1String("Pag5")) {
            // As many splitter outputs as the list offers.
            auto* repartidor = pruebas::Hijo<QComboBox>(d, QStringLiteral("cbRepartPaut"));
            repartidor->setCurrentIndex(repartidor->count() - 1);
            repartidor->activated(repartidor->count() - 1);
        }
    }

    // Every cell of every grid the wizard shows in the installation, with a rule for each.
    std::vector<Celda> Celdas(const Instalacion& instalacion) {
        std::vector<Celda> celdas;
        Recorrer(instalacion, [&](QDialog& d) {
            const QString pagina = pruebas::Hijo<QStackedWidget>(d, QStringLiteral("Paginas"))
                                       ->currentWidget()
                                       ->objectName();
            for (QTableWidget* t : RejillasVisibles(d)) {
                EXPECT_NE(ReglaDe(t->objectName()).first, nullptr)
                    << t->objectName().toStdString() << " has no rule in the table";
                for (int c = 0; c < t->columnCount(); ++c)
                    celdas.push_back({&instalacion, pagina, t->objectName(), c});
            }
        });
        return celdas;
    }

    // The block when the good value is typed straight into the cell.
    Registro Directo(const Celda& celda, const Regla& regla) {
        return Recorrer(*celda.instalacion, [&](QDialog& d) {
            auto* t = pruebas::Hijo<QTableWidget>(d, celda.rejilla);
            if (!t->isVisible()) return;
            QLineEdit* editor = Editar(t, celda.columna);
            ASSERT_NE(editor, nullptr);
            Escribir(editor, regla.bueno);
        });
    }

    Visto Conducir(QDialog& d, const Celda& celda, const Regla& regla, const Salida& salida,
                   bool reactivada) {
        Visto v;
        auto* t = pruebas::Hijo<QTableWidget>(d, celda.rejilla);
        const QString pagina = d.windowTitle();
        QLineEdit* editor = Editar(t, celda.columna);
        EXPECT_NE(editor, nullptr);
        if (editor == nullptr) return v;
        Escribir(editor, regla.malo);
        salida.salir(d, t, celda.columna, editor);
        Procesar();
        v.abierto = Editor(t) == editor;
        v.quieto = d.isVisible() && d.windowTitle() == pagina;
        v.enfocado = d.focusWidget() == editor && (!reactivada || editor->hasFocus());
        if (!v.abierto) return v;
        v.tecleado = editor->text().toStdString();
        QWidget* foco = d.focusWidget() != nullptr ? d.focusWidget() : &d;
        Corregir(foco, regla.malo, regla.bueno);
        v.corregido = editor->text().toStdString();
        salida.salir(d, t, celda.columna, foco);
        Procesar();
        return v;
    }
};

// The cells of one page in one installation, with and without the window given back the
// activation after the message box.
TEST_P(CeldasAsistente, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    const Instalacion& instalacion = kInstalaciones[std::get<0>(GetParam())];
    const QString pagina = QString::fromLatin1(std::get<1>(GetParam()));
    for (const Celda& celda : Celdas(instalacion)) {
        const auto [regla, n] = ReglaDe(celda.rejilla);
        if (regla == nullptr || celda.pagina != pagina) continue;
        const std::string campo = regla->campo(n, celda.columna + 1);
        const Registro esperado = Directo(celda, *regla);
        ASSERT_FALSE(esperado.empty()) << "the wizard did not finish";
        ASSERT_EQ(esperado.at(campo), regla->bueno) << campo;
        for (const Salida* salida : SalidasDe(celda))
            for (const bool reactivada : {true, false}) {
                SCOPED_TRACE(celda.rejilla.toStdString() + " col. " +
                             std::to_string(celda.columna + 1) + " '" + regla->malo + "' " +
                             salida->como + (reactivada ? ", reactivada" : ", sin reactivar"));
                mGuion->olvidar();
                Visto visto;
                Registro guardado;
                {
                    pruebas::ModalEmulado modal(*mGuion, reactivada);
                    guardado = Recorrer(instalacion, [&](QDialog& d) {
                        auto* t = pruebas::Hijo<QTableWidget>(d, celda.rejilla);
                        if (t->isVisible()) visto = Conducir(d, celda, *regla, *salida, reactivada);
                    });
                }
                mGuion->alMostrarMensaje({});
                std::vector<std::pair<std::string, std::string>> avisos;
                for (const auto& m : mGuion->mensajes())
                    avisos.emplace_back(m.texto.toStdString(), m.titulo.toStdString());
                EXPECT_EQ(avisos, (std::vector<std::pair<std::string, std::string>>{
                                      {regla->aviso(instalacion), kTitulo}}));
                EXPECT_TRUE(visto.abierto) << "the refused value closed its editor";
                EXPECT_TRUE(visto.quieto) << "the refused value left the page";
                EXPECT_TRUE(visto.enfocado) << "the keys did not come back to the cell";
                EXPECT_EQ(visto.tecleado, regla->malo);
                EXPECT_EQ(visto.corregido, regla->bueno) << "the keys typed next went elsewhere";
                EXPECT_EQ(guardado, esperado);
            }
    }
}

// One case per page that shows grids, so that the pages run side by side.
INSTANTIATE_TEST_SUITE_P(Asistente, CeldasAsistente,
                         ::testing::Combine(::testing::Range(0, int(std::size(kInstalaciones))),
                                            ::testing::Values("Pg3", "Pg4", "Pag5", "Pg6", "Pg7",
                                                              "Pg8")),
                         [](const ::testing::TestParamInfo<std::tuple<int, const char*>>& i) {
                             return std::string(kInstalaciones[std::get<0>(i.param)].nombre) +
                                    std::get<1>(i.param);
                         });

// The objectName of a grid of the wizard's model.
QString NombreRejilla(const ModeloAsistente::Rejilla& r) {
    using C = ModeloAsistente::Control;
    static const std::map<C, const char*> nombres = {
        {C::SgBajante, "SgBajante"},
        {C::SgPlantas, "SgPlantas"},
        {C::SgCable, "SgCable"},
        {C::SgSalidas, "SgSalidas"},
        {C::SgCableTomas, "SgCableTomas"},
        {C::sgDerivRegusr, "sgDerivRegusr"},
        {C::SgSalidasConmutador, "SgSalidasConmutador"},
        {C::SgBaj, "SgBaj"},
        {C::sgSalRepPaut, "sgSalRepPaut"},
        {C::cableSalConm, "cableSalConm"}};
    const QString nombre = QString::fromLatin1(nombres.at(r.control));
    return r.n == 0 ? nombre : nombre + QString::number(r.n);
}

// The installations of the table reach every grid of the wizard's model.
TEST_F(CeldasAsistente, LasInstalacionesLleganATodasLasRejillas) {
    std::set<QString> vistas;
    for (const Instalacion& i : kInstalaciones)
        for (const Celda& c : Celdas(i)) vistas.insert(c.rejilla);
    for (const ModeloAsistente::Rejilla& r : ModeloAsistente::Rejillas())
        EXPECT_EQ(vistas.count(NombreRejilla(r)), 1u)
            << NombreRejilla(r).toStdString() << " is never shown";
}

// Every source file that watches a grid's cells is the wizard's, whose grids are in the table.
TEST(CeldasAsistenteFuentes, SoloElAsistenteVigilaCeldas) {
    static const std::regex celdas(R"(ConCeldasValidadas\s*<)");
    std::set<std::string> conCeldas;
    const auto raiz = std::filesystem::path(VORN_DATA).parent_path() / "src" / "vorn";
    for (const auto& f : std::filesystem::recursive_directory_iterator(raiz)) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        const std::string texto((std::istreambuf_iterator<char>(in)), {});
        if (std::regex_search(texto, celdas)) conCeldas.insert(f.path().filename().string());
    }
    EXPECT_EQ(conCeldas, std::set<std::string>{"TFmAsistente.cpp"});
}

} // namespace
