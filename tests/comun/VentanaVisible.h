#pragma once
// What a person sees of a window at the default size, checked the same way by every test that
// looks at one: every text whole (captions, labels, buttons, read-only boxes, grid titles and
// cells, no grid hiding a column it cannot scroll to or, at a fixed height, a row), no two
// visible controls overlapping and none clipped by its parent, on every page of its stacks.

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
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pruebas::visibles {

// The text a control shows, without its mnemonic marks.
inline QString Visible(QString t) {
    return t.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// The width a text needs in a font.
inline double Ancho(const QFont& f, const QString& texto) {
    return QFontMetricsF(f).horizontalAdvance(Visible(texto));
}

// What the window shows now that does not fit, one line each.
inline void TextosCortados(QWidget& v, std::set<std::string>& fallos) {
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
inline std::string Nombre(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
    QString texto;
    if (const auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
    return std::string(w->metaObject()->className()) + " \"" + Visible(texto).toStdString() + "\"";
}

// Controls whose insides are their own: the check of overlaps stops at them.
inline bool Compuesto(const QWidget* w) {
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
inline void ControlesSolapados(const QWidget& padre, const std::string& ventana,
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
inline void RecorrerPaginas(QWidget& v, const std::vector<QStackedWidget*>& pilas, std::size_t k,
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
inline void ComprobarVentana(QWidget& v, const std::string& como = {}) {
    v.show();
    QCoreApplication::processEvents();
    const QList<QStackedWidget*> pilas = v.findChildren<QStackedWidget*>();
    std::set<std::string> fallos;
    RecorrerPaginas(v, {pilas.begin(), pilas.end()}, 0, fallos);
    for (const std::string& f : fallos)
        ADD_FAILURE() << f << (como.empty() ? "" : " [" + como + "]");
    v.hide();
}

} // namespace pruebas::visibles
