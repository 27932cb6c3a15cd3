// Every dialog of the program shows its whole texts at the default size: captions, labels,
// buttons, read-only boxes, grid columns (no grid hides a column behind a scrollbar, and a grid
// of fixed height shows all its rows), and every heading and cell box of the printed reports.
#include "VentanasPrograma.h"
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

class TextosVisibles : public CatalogoPrueba {};

// The text a control shows, without its mnemonic marks.
QString Visible(QString t) {
    return t.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// The width a text needs in a font.
double Ancho(const QFont& f, const QString& texto) {
    return QFontMetricsF(f).horizontalAdvance(Visible(texto));
}

// What the window shows now that does not fit, one line each.
void TextosCortados(QWidget& v, std::set<std::string>& fallos) {
    const std::string nombre = v.metaObject()->className();
    const auto fallo = [&](const std::string& que, double hay, double hace) {
        fallos.insert(nombre + ": " + que + " (" + std::to_string(int(hay)) + " < " +
                      std::to_string(int(std::ceil(hace))) + ")");
    };
    for (const QLabel* l : v.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const int hay = l->contentsRect().width() - 2 * l->margin();
        const double hace = l->fontMetrics().horizontalAdvance(Visible(l->text()));
        if (hay < hace) fallo(l->text().toStdString(), hay, hace);
    }
    for (const QAbstractButton* b : v.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        if (b->width() < b->sizeHint().width())
            fallo(b->text().toStdString(), b->width(), b->sizeHint().width());
    }
    for (const QLineEdit* e : v.findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isReadOnly() || e->text().isEmpty()) continue;
        // The frame and the box's own margins take some 8 pixels.
        if (e->width() - 8 < Ancho(e->font(), e->text()))
            fallo(e->objectName().toStdString() + " " + e->text().toStdString(), e->width() - 8,
                  Ancho(e->font(), e->text()));
    }
    // A read-only text is broken into lines where it must be: each line fits unwrapped.
    for (const QPlainTextEdit* p : v.findChildren<QPlainTextEdit*>()) {
        if (!p->isVisible() || !p->isReadOnly()) continue;
        const int hay = p->viewport()->width() - 2 * int(p->document()->documentMargin());
        for (QTextBlock b = p->document()->begin(); b.isValid(); b = b.next())
            if (hay < p->fontMetrics().horizontalAdvance(b.text()))
                fallo(b.text().toStdString(), hay, p->fontMetrics().horizontalAdvance(b.text()));
    }
    for (const QTableView* t : v.findChildren<QTableView*>()) {
        if (!t->isVisible()) continue;
        const std::string rejilla = t->objectName().toStdString();
        // A grid with column titles shows all its columns, unless it is made to scroll to them;
        // a list whose first row holds the titles grows with its results and may scroll.
        if (!t->horizontalHeader()->isHidden() &&
            t->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            t->horizontalHeader()->length() > t->viewport()->width())
            fallo(rejilla + " oculta columnas", t->viewport()->width(),
                  t->horizontalHeader()->length());
        if (t->minimumHeight() == t->maximumHeight() && t->verticalScrollBar()->maximum() > 0)
            fallo(rejilla + " oculta filas", 0, t->verticalScrollBar()->maximum());
        const QHeaderView* cabecera = t->horizontalHeader();
        if (cabecera->isHidden() || t->model() == nullptr) continue;
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            if (t->isColumnHidden(c)) continue;
            const QString titulo = t->model()->headerData(c, Qt::Horizontal).toString();
            if (cabecera->sectionSize(c) < Ancho(cabecera->font(), titulo))
                fallo(rejilla + " columna " + titulo.toStdString(), cabecera->sectionSize(c),
                      Ancho(cabecera->font(), titulo));
            // Every cell's text, with the few pixels of margin the grid draws it with.
            for (int f = 0; f < t->model()->rowCount(); ++f) {
                const QString celda = t->model()->index(f, c).data().toString();
                const double hace = Ancho(t->font(), celda) + 6;
                if (cabecera->sectionSize(c) < hace)
                    fallo(rejilla + " celda " + celda.toStdString(), cabecera->sectionSize(c),
                          hace);
            }
        }
    }
}

// A control's name in a failure: its object name, else its class and its text.
std::string Nombre(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
    QString texto;
    if (const auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
    return std::string(w->metaObject()->className()) + " \"" + Visible(texto).toStdString() + "\"";
}

// Controls whose insides are their own: the check of overlaps stops at them.
bool Compuesto(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// No two visible controls of one parent overlap, and none reaches out of its parent; then the
// same inside every container. A tab widget's own parts are its business: only its pages are
// looked into.
void ControlesSolapados(const QWidget& padre, const std::string& ventana,
                        std::set<std::string>& fallos) {
    std::vector<const QWidget*> hijos;
    for (const QObject* o : padre.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w != nullptr && !w->isWindow() && w->isVisible() && !w->geometry().isEmpty())
            hijos.push_back(w);
    }
    const bool pestanas = qobject_cast<const QTabWidget*>(&padre) != nullptr;
    for (std::size_t i = 0; i < hijos.size() && !pestanas; ++i) {
        if (!padre.rect().contains(hijos[i]->geometry()))
            fallos.insert(ventana + ": " + Nombre(hijos[i]) + " cortado por " + Nombre(&padre));
        for (std::size_t j = i + 1; j < hijos.size(); ++j)
            if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                fallos.insert(ventana + ": " + Nombre(hijos[i]) + " pisa " + Nombre(hijos[j]));
    }
    for (const QWidget* h : hijos)
        if (!Compuesto(h) && (!pestanas || qobject_cast<const QStackedWidget*>(h)))
            ControlesSolapados(*h, ventana, fallos);
}

// Every page of every page stack (tabs, notebooks, wizard pages), in every combination.
void RecorrerPaginas(QWidget& v, const std::vector<QStackedWidget*>& pilas, std::size_t k,
                     std::set<std::string>& fallos) {
    if (k == pilas.size()) {
        QCoreApplication::processEvents();
        TextosCortados(v, fallos);
        ControlesSolapados(v, v.metaObject()->className(), fallos);
        return;
    }
    for (int i = 0; i < pilas[k]->count(); ++i) {
        pilas[k]->setCurrentIndex(i);
        RecorrerPaginas(v, pilas, k + 1, fallos);
    }
}

// The window as it stands now, every page of it; `como` names the configuration.
void ComprobarVentana(QWidget& v, const std::string& como = {}) {
    v.show();
    QCoreApplication::processEvents();
    const QList<QStackedWidget*> pilas = v.findChildren<QStackedWidget*>();
    std::set<std::string> fallos;
    RecorrerPaginas(v, {pilas.begin(), pilas.end()}, 0, fallos);
    for (const std::string& f : fallos)
        ADD_FAILURE() << f << (como.empty() ? "" : " [" + como + "]");
    v.hide();
}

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
    plataforma::ui::GuionInstalado guion;
    Esquema("NIV", "Niveles", "2026-01-01", "2026-01-01");
    for (const char* tipo : {"M", "S", "F", "I"}) {
        Consulta(*bd, "UPDATE \"Paginas\" SET \"Tipo\" = ? WHERE \"Esquema\" = 'NIV'")
            .param(1, Valor(std::string(tipo)))
            .ejecutar();
        guion->manejarUnaVez(QStringLiteral("FmNiveles"), [&](QDialog& d) {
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
