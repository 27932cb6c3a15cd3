// Every dialog of the program shows its whole texts at the default size: captions, labels,
// buttons, read-only boxes, grid columns (no grid hides a column behind a scrollbar, and a grid
// of fixed height shows all its rows), and every heading and cell box of the printed reports.
#include "VentanasPrograma.h"
#include "vorn/editor/InformesResultados.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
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
        // A grid with column titles shows all its columns; a list whose first row holds the
        // titles grows with its results and may scroll.
        if (!t->horizontalHeader()->isHidden() &&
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
        }
    }
}

// Every page of every page stack (tabs, notebooks, wizard pages), in every combination.
void RecorrerPaginas(QWidget& v, const std::vector<QStackedWidget*>& pilas, std::size_t k,
                     std::set<std::string>& fallos) {
    if (k == pilas.size()) {
        QCoreApplication::processEvents();
        TextosCortados(v, fallos);
        return;
    }
    for (int i = 0; i < pilas[k]->count(); ++i) {
        pilas[k]->setCurrentIndex(i);
        RecorrerPaginas(v, pilas, k + 1, fallos);
    }
}

void ComprobarVentana(QWidget& v) {
    v.show();
    QCoreApplication::processEvents();
    const QList<QStackedWidget*> pilas = v.findChildren<QStackedWidget*>();
    std::set<std::string> fallos;
    RecorrerPaginas(v, {pilas.begin(), pilas.end()}, 0, fallos);
    for (const std::string& f : fallos) ADD_FAILURE() << f;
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
        ComprobarVentana(*v);
    }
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
