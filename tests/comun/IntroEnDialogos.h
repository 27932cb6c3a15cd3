#pragma once
// Enter in the boxes of a dialog, as a person types it, and the dialogs of a program read from
// its sources.
//
// Which button Enter pressed is seen, and the press stopped, at the button's `pressed` signal,
// which QAbstractButton::click emits before `released` and `clicked`: the button's own work never
// runs, so every box of the dialog can be tried in turn on the same window.

#include "comun/Teclear.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pruebas {

// The boxes a person types in: line edits, spin boxes and editable combo boxes (a line edit inside
// one of these is its owner's), of the dialog itself, shown. A box disabled until the window has a
// row or a choice is among them: its parent is enabled.
inline std::vector<QWidget*> CajasDeTexto(QDialog& d) {
    std::vector<QWidget*> cajas;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->window() != &d || !w->isVisible() || !w->parentWidget()->isEnabled()) continue;
        auto* combo = qobject_cast<QComboBox*>(w);
        const bool propia = qobject_cast<QLineEdit*>(w) &&
                            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                            !qobject_cast<QComboBox*>(w->parentWidget());
        if (propia || qobject_cast<QAbstractSpinBox*>(w) || (combo && combo->isEditable()))
            cajas.push_back(w);
    }
    return cajas;
}

inline std::string NombreCaja(const QWidget& caja) {
    if (!caja.objectName().isEmpty()) return caja.objectName().toStdString();
    const QWidget* padre = caja.parentWidget();
    return (padre ? padre->objectName().toStdString() : std::string()) + "/" +
           caja.metaObject()->className();
}

// Enter in one box: the push buttons it pressed (objectName), none pressed through.
inline std::set<std::string> IntroEn(QDialog& d, QWidget& caja) {
    const bool habilitada = caja.isEnabled();
    caja.setEnabled(true);
    caja.setFocus(Qt::TabFocusReason);
    Procesar();
    std::set<std::string> pulsados;
    std::vector<QMetaObject::Connection> escuchas;
    const QList<QPushButton*> botones = d.findChildren<QPushButton*>();
    for (QPushButton* b : botones)
        escuchas.push_back(QObject::connect(b, &QAbstractButton::pressed, b, [b, &pulsados] {
            pulsados.insert(b->objectName().isEmpty() ? b->text().toStdString()
                                                      : b->objectName().toStdString());
            b->blockSignals(true); // no released, no clicked: the button's work never runs
        }));
    Tecla(&caja, Qt::Key_Return);
    Procesar();
    for (const auto& e : escuchas) QObject::disconnect(e);
    for (QPushButton* b : botones) b->blockSignals(false);
    caja.setEnabled(habilitada);
    return pulsados;
}

// Every page of every page stack, in every combination, calling `hacer` on each.
template <class F>
void RecorrerPilas(const std::vector<QStackedWidget*>& pilas, std::size_t k, F& hacer) {
    if (k == pilas.size()) {
        Procesar();
        hacer();
        return;
    }
    const int actual = pilas[k]->currentIndex();
    for (int i = 0; i < pilas[k]->count(); ++i) {
        pilas[k]->setCurrentIndex(i);
        RecorrerPilas(pilas, k + 1, hacer);
    }
    pilas[k]->setCurrentIndex(actual);
}

// What Enter presses from each box of a shown dialog, on every page it can show: box -> the
// buttons pressed (an empty set: none).
inline std::map<std::string, std::set<std::string>> IntroEnCadaCaja(QDialog& d) {
    std::map<std::string, std::set<std::string>> r;
    const QList<QStackedWidget*> lista = d.findChildren<QStackedWidget*>();
    const std::vector<QStackedWidget*> pilas(lista.begin(), lista.end());
    auto probar = [&] {
        // A button that once had the focus is where Qt leaves the default: the person has been
        // through every button before typing in the boxes.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->window() == &d && b->isVisible() && b->isEnabled())
                b->setFocus(Qt::TabFocusReason);
        for (QWidget* caja : CajasDeTexto(d)) {
            const auto pulsados = IntroEn(d, *caja);
            r[NombreCaja(*caja)].insert(pulsados.begin(), pulsados.end());
        }
    };
    RecorrerPilas(pilas, 0, probar);
    return r;
}

// The push buttons of the dialog, but `aceptar`, that Qt would make the default one: default
// now, or autoDefault (default once they have had the focus, or when the dialog is shown).
inline std::set<std::string> OtrosBotonesPorDefecto(QDialog& d, const std::string& aceptar) {
    std::set<std::string> r;
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->window() == &d && b->objectName().toStdString() != aceptar &&
            (b->isDefault() || b->autoDefault()))
            r.insert(b->objectName().isEmpty() ? b->text().toStdString()
                                               : b->objectName().toStdString());
    return r;
}

// The dialogs of the sources under `src` whose files lie in one of `carpetas`: every class derived
// from QDialog, directly or through other classes of the sources, and every QDialog a function
// builds itself ("file: variable").
inline std::set<std::string> DialogosDeLasFuentes(const std::filesystem::path& src,
                                                  const std::vector<std::string>& carpetas) {
    static const std::regex clase(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
    static const std::regex suelto(R"(\bQDialog\s+(\w+)\s*[({])");
    std::map<std::string, std::pair<std::string, std::string>> bases; // class -> base, folder
    std::set<std::string> r;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = f.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(f.path());
        std::stringstream texto;
        texto << in.rdbuf();
        const std::string t = texto.str();
        const std::string carpeta = std::filesystem::relative(f.path(), src).generic_string();
        bool dentro = false;
        for (const std::string& c : carpetas) dentro = dentro || carpeta.rfind(c + "/", 0) == 0;
        for (std::sregex_iterator m(t.begin(), t.end(), clase), fin; m != fin; ++m)
            bases[(*m)[1]] = {(*m)[2], dentro ? carpeta : ""};
        if (!dentro) continue;
        for (std::sregex_iterator m(t.begin(), t.end(), suelto), fin; m != fin; ++m)
            r.insert(f.path().filename().string() + ": " + (*m)[1].str());
    }
    std::set<std::string> dialogos = {"QDialog"};
    for (bool mas = true; mas;) {
        mas = false;
        for (const auto& [nombre, base] : bases)
            if (dialogos.count(base.first) && dialogos.insert(nombre).second) mas = true;
    }
    for (const auto& [nombre, base] : bases)
        if (dialogos.count(nombre) && !base.second.empty()) r.insert(nombre);
    return r;
}

} // namespace pruebas
