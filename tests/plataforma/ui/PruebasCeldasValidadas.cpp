// A grid's cells with a rule, with Qt's own message boxes, modal as the user sees them: a refused
// value, then a good one, each way of leaving the cell, with and without a window manager. The
// refused text stays in its open editor with the focus; the good value is what the grid holds.
#include "plataforma/ui/CeldasValidadas.h"

#include "ModalesQt.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/ServiciosUIQt.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

using pruebas_ui::Clic;
using pruebas_ui::Escribir;
using pruebas_ui::Esperar;
using pruebas_ui::Lector;
using pruebas_ui::MontarDosPestanas;
using pruebas_ui::MostrarActiva;
using pruebas_ui::NumeroAdmitido;
using pruebas_ui::Pulsar;
using pruebas_ui::Tecla;

using Rejilla = ConCeldasValidadas<QTableWidget>;

// A grid of two rows by two columns of whole numbers on the second tab page, with a box beside it
// and "&Aceptar", which stores the first cell after confirming the window's inputs.
class Ventana : public QDialog {
public:
    Ventana() {
        rejilla = new Rejilla(2, 2);
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 2; ++c)
                rejilla->setItem(f, c, new QTableWidgetItem(QStringLiteral("3")));
        std::tie(pestanas, otra, aceptar) = MontarDosPestanas(*this, rejilla);
        rejilla->Celdas().PonerRegla([this](QWidget& editor, const QModelIndex&) {
            if (!NumeroAdmitido(static_cast<QLineEdit&>(editor).text())) return false;
            rejilla->Celdas().Guardar(editor);
            return true;
        });
        QObject::connect(aceptar, &QPushButton::clicked, this, [this] {
            if (ConfirmarEntradas(*this)) guardado = rejilla->item(0, 0)->text();
        });
    }
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(rejilla->Celdas().Editor()); }
    QString Celda() const { return rejilla->item(0, 0)->text(); }
    QPoint CentroDe(int fila, int columna) const {
        return rejilla->visualRect(rejilla->model()->index(fila, columna)).center();
    }

    QTabWidget* pestanas;
    Rejilla* rejilla;
    QLineEdit* otra;
    QPushButton* aceptar;
    QString guardado;
};

struct Salida {
    const char* como;
    std::function<void(Ventana&)> salir;
    int fila, columna; // the cell current once the good value is in
};

TEST(CeldasValidadas, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    const Salida salidas[] = {
        {"Tab", [](Ventana& v) { Tecla(v.Editor(), Qt::Key_Tab); }, 0, 1},
        {"Intro", [](Ventana& v) { Tecla(v.Editor(), Qt::Key_Return); }, 0, 0},
        {"flecha abajo", [](Ventana& v) { Tecla(v.Editor(), Qt::Key_Down); }, 1, 0},
        {"clic en otra celda", [](Ventana& v) { Pulsar(v.rejilla->viewport(), v.CentroDe(1, 1)); },
         1, 1},
        {"clic en otra caja", [](Ventana& v) { Clic(v.otra); }, 0, 0},
        {"clic en Aceptar", [](Ventana& v) { Clic(v.aceptar); }, 0, 0},
        {"Aceptar sin foco, otra pestaña",
         [](Ventana& v) {
             v.pestanas->setCurrentIndex(0);
             v.aceptar->click();
         },
         0, 0},
    };
    for (const bool gestor : {true, false})
        for (const Salida& salida : salidas) {
            SCOPED_TRACE(std::string(salida.como) +
                         (gestor ? ", con gestor de ventanas" : ", sin gestor"));
            Ventana v;
            Lector lector(v, gestor);
            ASSERT_TRUE(MostrarActiva(v));
            v.pestanas->setCurrentIndex(1);
            v.rejilla->setFocus();
            v.rejilla->setCurrentCell(0, 0);
            v.rejilla->edit(v.rejilla->currentIndex());
            ASSERT_NE(v.Editor(), nullptr);
            Esperar([&] { return v.Editor()->hasFocus(); });

            Escribir(v.Editor(), "-5");
            salida.salir(v);
            Esperar([&] { return !lector.textos().isEmpty(); });
            EXPECT_EQ(lector.textos().join(u'|').toStdString(), "Número no válido");
            Esperar([&] { return v.Editor() && v.Editor()->hasFocus(); });
            ASSERT_NE(v.Editor(), nullptr) << "the refused value closed its editor";
            EXPECT_TRUE(v.Editor()->hasFocus()) << "the keys went elsewhere";
            EXPECT_EQ(v.Editor()->text(), QStringLiteral("-5"));
            EXPECT_EQ(v.rejilla->currentIndex(), v.rejilla->model()->index(0, 0));
            EXPECT_EQ(v.pestanas->currentIndex(), 1);
            EXPECT_EQ(v.Celda(), QStringLiteral("3"));

            // What is typed next goes to the cell, not to another control.
            Tecla(QApplication::focusWidget(), Qt::Key_Backspace);
            Tecla(QApplication::focusWidget(), Qt::Key_Backspace);
            Tecla(QApplication::focusWidget(), 0, QStringLiteral("1"));
            Tecla(QApplication::focusWidget(), 0, QStringLiteral("0"));
            EXPECT_EQ(v.otra->text(), QString());
            salida.salir(v);
            Esperar([&] { return v.Editor() == nullptr; });
            v.aceptar->click();
            EXPECT_EQ(lector.textos().size(), 1) << lector.textos().join(u'|').toStdString();
            EXPECT_EQ(v.Celda(), QStringLiteral("10"));
            EXPECT_EQ(v.guardado, QStringLiteral("10"));
            EXPECT_EQ(v.rejilla->currentIndex(),
                      v.rejilla->model()->index(salida.fila, salida.columna));
        }
    instalar(std::move(previos));
}

// Escape closes the editor without storing, and nothing is said.
TEST(CeldasValidadas, EscapeDescartaSinComprobar) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    Ventana v;
    Lector lector(v, false);
    ASSERT_TRUE(MostrarActiva(v));
    v.pestanas->setCurrentIndex(1);
    v.rejilla->setCurrentCell(0, 0);
    v.rejilla->edit(v.rejilla->currentIndex());
    Escribir(v.Editor(), "-5");
    Tecla(v.Editor(), Qt::Key_Escape);
    Esperar([&] { return v.Editor() == nullptr; });
    EXPECT_EQ(v.Editor(), nullptr);
    EXPECT_TRUE(lector.textos().isEmpty());
    EXPECT_EQ(v.Celda(), QStringLiteral("3"));
    instalar(std::move(previos));
}

// After any message box the keys go back to the control that had them, without a window manager
// too; when that control is gone meanwhile (a cell editor closed), to the grid at its cell.
TEST(CeldasValidadas, TrasUnaCajaElFocoVuelveDondeEstaba) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    Ventana v;
    Lector lector(v, false);
    ASSERT_TRUE(MostrarActiva(v));
    v.pestanas->setCurrentIndex(1);
    v.otra->setFocus();
    Esperar([&] { return v.otra->hasFocus(); });
    mostrarMensaje(QStringLiteral("Uno"), QStringLiteral("Aviso"), Icono::Aviso);
    Esperar([&] { return v.otra->hasFocus(); });
    EXPECT_TRUE(v.otra->hasFocus());

    v.rejilla->setCurrentCell(1, 1);
    v.rejilla->edit(v.rejilla->currentIndex());
    Esperar([&] { return v.Editor() && v.Editor()->hasFocus(); });
    ASSERT_TRUE(v.Editor()->hasFocus());
    QTimer::singleShot(0, &v, [&v] { v.rejilla->Celdas().Descartar(); });
    mostrarMensaje(QStringLiteral("Dos"), QStringLiteral("Aviso"), Icono::Aviso);
    Esperar([&] { return v.rejilla->hasFocus(); });
    EXPECT_EQ(v.Editor(), nullptr);
    EXPECT_TRUE(v.rejilla->hasFocus());
    EXPECT_EQ(v.rejilla->currentIndex(), v.rejilla->model()->index(1, 1));
    EXPECT_EQ(lector.textos().join(u'|').toStdString(), "Uno|Dos");
    instalar(std::move(previos));
}

// A model that signals the cell changed when it refuses a value (a table cursor cancelling its
// row): Qt then loads the cell's stored value into the open editor; the typed text stays there.
TEST(CeldasValidadas, UnModeloQueAvisaDelCambioNoBorraLoTecleado) {
    auto previos = instalar(std::make_unique<ServiciosUIQt>());
    Ventana v;
    v.rejilla->Celdas().PonerRegla([&v](QWidget& editor, const QModelIndex& celda) {
        v.rejilla->Celdas().Guardar(editor);
        bool ok = false;
        if (v.rejilla->item(celda.row(), celda.column())->text().toInt(&ok) >= 0 && ok) return true;
        v.rejilla->item(celda.row(), celda.column())->setText(QStringLiteral("3"));
        mostrarMensaje(QStringLiteral("Número no válido"), QStringLiteral("Aviso"), Icono::Aviso);
        return false;
    });
    Lector lector(v, false);
    ASSERT_TRUE(MostrarActiva(v));
    v.pestanas->setCurrentIndex(1);
    v.rejilla->setCurrentCell(0, 0);
    v.rejilla->edit(v.rejilla->currentIndex());
    Escribir(v.Editor(), "-5");
    Tecla(v.Editor(), Qt::Key_Tab);
    Esperar([&] { return !lector.textos().isEmpty() && v.Editor() && v.Editor()->hasFocus(); });
    ASSERT_NE(v.Editor(), nullptr);
    EXPECT_EQ(v.Editor()->text(), QStringLiteral("-5"));
    EXPECT_EQ(v.Celda(), QStringLiteral("3"));
    instalar(std::move(previos));
}

} // namespace
