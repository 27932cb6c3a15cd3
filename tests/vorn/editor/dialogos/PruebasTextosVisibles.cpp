// Every dialog of the program shows its whole texts at the default size: captions, labels,
// buttons, read-only boxes, grid columns (no grid hides a column behind a scrollbar, and a grid
// of fixed height shows all its rows), and every heading and cell box of the printed reports.
#include "VentanasPrograma.h"
#include "comun/VentanaVisible.h"
#include "vorn/editor/InformesResultados.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace pruebas {
namespace {

using visibles::ComprobarVentana;

class TextosVisibles : public CatalogoPrueba {};

TEST_F(TextosVisibles, CadaDialogoMuestraSusTextosEnteros) {
    const VentanasPrograma ventanas(entorno, *bd);
    const std::set<std::string> clases = ClasesDeVentana();
    EXPECT_GE(clases.size(), ventanas.Casos());
    for (const std::string& clase : clases) {
        const std::unique_ptr<QWidget> v = ventanas.Crear(clase);
        if (!v) {
            ADD_FAILURE() << "window " << clase << " has no case here";
            continue;
        }
        EXPECT_EQ(v->metaObject()->className(), "vorn::" + clase);
        // Its rows are placed when it opens: LasVentanasQueSeFormanAlAbrirse looks at it.
        if (clase == "TFmNiveles") continue;
        ComprobarVentana(*v);
    }
}

// A list of the wizard chosen as a person does.
void Elegir(QComboBox* lista, int i) {
    lista->setCurrentIndex(i);
    Q_EMIT lista->activated(i);
}

// The wizard in every configuration that changes a page's layout: each installation type and
// ICT kind (but "Otras opciones", laid out as "Conmutadores 1 Salida"), no headend splitter or
// one for 1 to 4 risers, taps of 2, 3 or 4 outputs, and after the user access points no
// splitter or one of each size.
TEST_F(TextosVisibles, ElAsistenteEnCadaConfiguracion) {
    vorn::ParametrosGeneracion parametros;
    vorn::TFmAsistente a(*bd, parametros);
    const std::pair<const char*, int> tipos[] = {
        {"RbMATV", -1}, {"RbFI", -1}, {"RbICT", 0}, {"RbICT", 1}, {"RbICT", 2}};
    const std::pair<int, int> repartos[] = {{0, 1}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    auto* ict = Hijo<QGroupBox>(a, "RgICT");
    auto* salidas = Hijo<QTableWidget>(a, "SgSalidas");
    auto* paut = Hijo<QComboBox>(a, "cbRepartPaut");
    int configuraciones = 0;
    for (const auto& [tipo, item] : tipos) {
        Hijo<QRadioButton>(a, tipo)->click();
        if (item >= 0) ict->findChildren<QRadioButton*>()[item]->click();
        for (const auto& [repartidor, bajantes] : repartos) {
            Elegir(Hijo<QComboBox>(a, "CbRepart"), repartidor);
            Hijo<QSpinBox>(a, "SpBajantes")->setValue(bajantes);
            for (const char* n : {"2", "3", "4"}) {
                for (int k = 0; k < bajantes; ++k)
                    salidas->item(0, k)->setText(QString::fromLatin1(n));
                for (int p = item == 2 ? 0 : -1; p < (item == 2 ? paut->count() : 0); ++p) {
                    if (p >= 0) Elegir(paut, p);
                    std::ostringstream como;
                    como << tipo << " " << item << ", repartidor " << repartidor << ", " << bajantes
                         << " bajantes, derivadores de " << n << ", paut " << p;
                    ComprobarVentana(a, como.str());
                    ++configuraciones;
                }
            }
        }
    }
    EXPECT_GE(configuraciones, 90);
}

// The windows that take their shape when they open: the headend levels in each page type, the
// bill of materials with the longest class names and catalogue names.
TEST_F(TextosVisibles, LasVentanasQueSeFormanAlAbrirse) {
    plataforma::ui::GuionInstalado guionNiveles;
    Esquema("NIV", "Niveles", "2026-01-01", "2026-01-01");
    for (const char* tipo : {"M", "S", "F", "I"}) {
        Consulta(*bd, "UPDATE \"Paginas\" SET \"Tipo\" = ? WHERE \"Esquema\" = 'NIV'")
            .param(1, Valor(std::string(tipo)))
            .ejecutar();
        guionNiveles->manejarUnaVez(QStringLiteral("FmNiveles"), [&](QDialog& d) {
            ComprobarVentana(d, std::string("página ") + tipo);
            return int(QDialog::Rejected);
        });
        vorn::TFmNiveles niveles(*bd);
        EXPECT_TRUE(niveles.Editar("NIV")) << tipo;
    }

    entorno.CargarCatalogoDeMuestra();
    const std::pair<const char*, const char*> elementos[] = {
        {"A3", "2141"}, {"A2", "2131"}, {"BF", "?"}, {"DF", "3246"}, {"PI", "?"}, {"CC", "C100"}};
    int id = 100;
    for (const auto& [clase, ref] : elementos)
        Consulta(*bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Pagina\", \"Clase\", "
                      "\"Ref\", \"Longitud\") VALUES ('NIV', ?, 1, ?, ?, 12.5)")
            .param(1, Valor(id++))
            .param(2, Valor(std::string(clase)))
            .param(3, Valor(std::string(ref)))
            .ejecutar();
    vorn::TFmListaElementos lista(*bd);
    lista.Cargar("NIV");
    ComprobarVentana(lista, "esquema NIV");
}

// Every text of the printed results that has a box fits in it, in every mode, with every band.
TEST_F(TextosVisibles, CadaTituloDeInformeCabeEnSuCaja) {
    vorn::ResultadosEsquema esquema;
    esquema.Bandas = {0, 1, 2, 3, 4, 5, 6, 7};
    vorn::FilaResultados fila;
    fila.ID = 1;
    fila.Descr = "T9999";
    fila.Ref = "4141";
    fila.Clase = "T";
    fila.Erroneo = true;
    for (auto& a : fila.Atenuacion) a = 123.45;
    esquema.Tomas.push_back(fila);
    vorn::ResultadosElemento elemento;
    elemento.ID = 1;
    elemento.Clase = "A2";
    elemento.Descr = "A9999";
    elemento.Ref = "2131";
    elemento.BandaMin = 0;
    elemento.BandaMax = 7;
    vorn::ResultadosElemento::Fila f;
    f.Nombre = "Salida 3";
    for (auto& a : f.Atenuacion) a = -123.45;
    elemento.Filas = {f, f};
    for (auto modo : {vorn::ModoInforme::Niveles, vorn::ModoInforme::Atenuaciones}) {
        const plataforma::informe::Informe informes[] = {
            vorn::InformeResultados(esquema, "ESQ1", modo),
            vorn::InformeResultadosElemento(elemento, "ESQ1", modo, true)};
        for (const auto& informe : informes)
            for (const auto& pagina : informe.Maquetar())
                for (const auto& e : pagina.elementos) {
                    if (e.tipo != plataforma::informe::Elemento::Tipo::Texto || e.caja.width() <= 0)
                        continue;
                    // As the report paints it.
                    QFont letra(e.fuente.familia);
                    letra.setPixelSize(static_cast<int>(std::lround(e.fuente.pixeles)));
                    letra.setBold(e.fuente.negrita);
                    letra.setItalic(e.fuente.cursiva);
                    letra.setStyleHint(QFont::SansSerif);
                    EXPECT_GE(e.caja.width(), QFontMetricsF(letra).horizontalAdvance(e.texto))
                        << e.texto.toStdString();
                }
    }
}

} // namespace
} // namespace pruebas
