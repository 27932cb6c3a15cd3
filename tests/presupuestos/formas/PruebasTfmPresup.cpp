/*
 * Drives the quote editor through its pages, as a user would, and checks what it shows and what it
 * stores in the test database, plus one static check on the forms' sources. Each test scripts the
 * window in a handler registered for fmPresup before EditarPresupuesto shows it, queues the answer
 * to the leave question and rejects the dialog. The stored rows are then read with Escalar. Nested
 * forms (the browser, the customer selector and the print preview) get their own one-off handlers
 * inside that script.
 */
#include "presupuestos/formas/TfmPresup.h"

#include "comun/Hijo.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/informe/VistaInforme.h"
#include "plataforma/ui/CajaValidada.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/PaginaTexto.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

class EditorDePresupuestos : public prueba::EntornoFormas {
protected:
    // Every test starts with the test configuration stored.
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
    }
    Valor Escalar(const std::string& sql) { return Consulta(Bd(), sql).escalar(); }
};

TEST_F(EditorDePresupuestos, UnPresupuestoNuevoHechoEnLaVentana) {
    TfmPresup f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        auto* paginas = Hijo<QTabWidget>(d, "pgPresupuestos");
        // No page opens before the number.
        pruebas::Pestana(*paginas, 2);
        EXPECT_EQ(paginas->currentIndex(), 0);
        EXPECT_EQ(Textos(), std::vector<std::string>{textos::kNumeroAntesDeSeguir.texto});
        auto* numero = Hijo<QLineEdit>(d, "edPresupuesto");
        numero->setText("21");
        // Commits the typed number; after it the box is read-only, so the quote's key is fixed.
        EXPECT_TRUE(plataforma::ui::ConfirmarEntradas(d));
        EXPECT_TRUE(numero->isReadOnly());

        // A finish chosen in the browser on the headend page.
        pruebas::Pestana(*paginas, 3);
        // The browser is placed on reference 2360 and accepted, which adds it to the headend
        // section, section 2, as checked after closing.
        ui->manejarUnaVez("fmDatos", [](QDialog& b) {
            auto& browser = static_cast<TfmDatos&>(b);
            browser.Acabados().localizar("Ref", Valor("2360"));
            Hijo<QPushButton>(b, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        Hijo<QPushButton>(d, "buElementos2")->click();
        // The headend subtotal uses the grouped thousands format, 9,900.
        EXPECT_EQ(Hijo<QLineEdit>(d, "edSubtotal2")->text().trimmed(), "9,900");

        // Page 6 holds the text boxes, and TextoPagina(1) is the one stored as TextoObs.
        pruebas::Pestana(*paginas, 6);
        f.TextoPagina(1)->setPlainText("Sin observaciones");
        pruebas::Pestana(*paginas, 8);
        auto* resumen = Hijo<QTableWidget>(d, "sgResumen");
        // 9,900 × 0.16 = 1,584 is added, giving 11,484.
        EXPECT_EQ(resumen->item(10, 1)->text().trimmed(), "11,484"); // 9900 + 16 %
        EXPECT_EQ(resumen->item(10, 2)->text().trimmed(), "69.02");

        ui->responder(BtSi); // leave the editor
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // PresupuestoNuevo is set before EditarPresupuesto(-1), which then opens the window on a new
    // quote without a number.
    f.PresupuestoNuevo = true;
    f.EditarPresupuesto(-1);
    EXPECT_EQ(ui->respuestasPendientes(), 0);
    // The text set on page 6 is stored as the observations of quote 21.
    EXPECT_EQ(Escalar("SELECT \"TextoObs\" FROM \"Presupuestos\" WHERE \"Numero\" = 21"),
              Valor("Sin observaciones"));
    EXPECT_EQ(Escalar("SELECT \"Seccion\" FROM \"PresupDet\" WHERE \"Ref\" = 2360"), Valor(2));
}

TEST_F(EditorDePresupuestos, UnPresupuestoExistenteCalculaSusTotalesAlCambiarDePagina) {
    // Estado 4 and a global discount of 10; the single line has no line discount (NULL).
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"Estado\", \"DtoGlobal\") "
                  "VALUES (3, 4, 10)");
    Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", \"Cantidad\", "
                  "\"DtoVenta\", \"Canal1\", \"Canal2\") VALUES (3, 3101, 3, 10, NULL, '', '')");
    TfmPresup f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        EXPECT_TRUE(Hijo<QLineEdit>(d, "edPresupuesto")->isReadOnly());
        EXPECT_EQ(Hijo<QLineEdit>(d, "edDtoGlobal")->text(), "10");
        auto* resumen = Hijo<QTableWidget>(d, "sgResumen");
        EXPECT_EQ(resumen->item(3, 1)->text(), ""); // pending until the first page change
        // The first page change computes the totals: 13,000 for the line, with row 7 showing 10 %
        // of it, 1,300, and the percentage in its label.
        pruebas::Pestana(*Hijo<QTabWidget>(d, "pgPresupuestos"), 8);
        EXPECT_EQ(resumen->item(3, 1)->text().trimmed(), "13,000"); // no discount chosen
        EXPECT_EQ(resumen->item(7, 1)->text().trimmed(), "1,300");
        EXPECT_EQ(resumen->item(7, 0)->text(), "   Dto. Global  ( 10% )");
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
    // Opening and leaving the quote does not change its state.
    EXPECT_EQ(Escalar("SELECT \"Estado\" FROM \"Presupuestos\""), Valor(4));
}

TEST_F(EditorDePresupuestos, ElClienteDeUnPresupuestoExistenteSePuedeCambiar) {
    Cliente(1, "Ana");
    Cliente(2, "Berta");
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (3, 1)");
    TfmPresup f(Bd());
    int mostrado = 0;
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        auto* nombre = Hijo<QLineEdit>(d, "edNombre");
        EXPECT_EQ(nombre->text(), "Ana");
        // Out of the tab order, but a click gives it the focus, which opens the customers.
        EXPECT_EQ(nombre->focusPolicy(), Qt::ClickFocus);
        // Records the customer the selector opens on, then moves to the next one, Berta, and
        // accepts.
        ui->manejarUnaVez("fmSelClientes", [&](QDialog& c) {
            mostrado = static_cast<TfmSelClientes&>(c).Clientes().campo("CodCli").comoEntero();
            static_cast<TfmSelClientes&>(c).Clientes().siguiente();
            c.accept();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        pruebas::Activar(d);
        // Gives the focus as a click would, only when the policy allows clicks.
        if (nombre->focusPolicy() & Qt::ClickFocus) {
            nombre->setFocus(Qt::MouseFocusReason);
            // The focus handler opens the customer selector; processing events lets it run before
            // the name is checked.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(nombre->text(), "Berta");
        // Yes answers the leave question, and the change of customer is then stored as CodCli 2.
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
    EXPECT_EQ(mostrado, 1); // the window opens on the quote's customer
    EXPECT_EQ(Escalar("SELECT \"CodCli\" FROM \"Presupuestos\""), Valor(2));
}

TEST_F(EditorDePresupuestos, UnaLineaDeOtrosSePuedeBorrar) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (3)");
    Bd().ejecutar(
        "INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Cantidad\", "
        "\"Tarifa\", \"Canal1\", \"Canal2\") VALUES (3, 'X', 'Por error', 1, 10, '', '')");
    TfmPresup f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        // Page 5 lists the other items; with its one line, delete starts enabled.
        pruebas::Pestana(*Hijo<QTabWidget>(d, "pgPresupuestos"), 5);
        auto* borrar = Hijo<QPushButton>(d, "buBorrarOtros");
        EXPECT_TRUE(borrar->isEnabled());
        Hijo<QPushButton>(d, "buEdOtros")->click(); // not while a line is being edited
        EXPECT_FALSE(borrar->isEnabled());
        Hijo<QPushButton>(d, "buOtrosCancelar")->click();
        EXPECT_TRUE(borrar->isEnabled());
        ui->responder(BtSi); // delete the line
        // Yes confirms the delete; the table is then empty, so delete turns off.
        borrar->click();
        EXPECT_FALSE(borrar->isEnabled()); // none left
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PresupOtros\""), Valor(0));
}

TEST_F(EditorDePresupuestos, CajasYRejillasMuestranYAdmitenLoQueDeben) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (3)");
    Bd().ejecutar("INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", \"Horas\", "
                  "\"PtasHora\", \"Total\") VALUES (3, 1, 'Montaje', 8.5, 1000, 8500)");
    TfmPresup f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        // A global discount such as 12.5 fits its box.
        auto* dto = Hijo<QLineEdit>(d, "edDtoGlobal");
        // The box keeps 12.5 as typed, decimal included.
        dto->setText("12.5");
        EXPECT_EQ(dto->text(), "12.5");
        // Hours show with two decimals.
        auto* manoObra = Hijo<QTableView>(d, "grManoObra");
        const QModelIndex horas = manoObra->model()->index(0, 1);
        // The delegate is asked for its display text with the C locale, so the expected strings do
        // not depend on the machine's locale.
        auto* delegado = qobject_cast<QStyledItemDelegate*>(manoObra->itemDelegateForIndex(horas));
        EXPECT_NE(delegado, nullptr);
        if (delegado) {
            EXPECT_EQ(delegado->displayText(horas.data(), QLocale::c()), "8.50");
        }
        // Pesetas show whole, with thousands grouped.
        const QModelIndex total = manoObra->model()->index(0, 3);
        auto* delegadoTotal =
            qobject_cast<QStyledItemDelegate*>(manoObra->itemDelegateForIndex(total));
        EXPECT_NE(delegadoTotal, nullptr);
        if (delegadoTotal) {
            EXPECT_EQ(delegadoTotal->displayText(total.data(), QLocale::c()), "8,500");
        }
        // Letters typed as a font size are refused with their message.
        auto* tamano = Hijo<QSpinBox>(d, "edTamObs");
        tamano->setValue(12);
        auto* editor = Hijo<QLineEdit>(*tamano); // the spin box's own line edit
        editor->selectAll();
        // Inserting letters over the selected 12 is refused with kTamanoLetra, and the value read
        // afterwards is 8, not 12.
        editor->insert("doce");
        EXPECT_EQ(Textos(), std::vector<std::string>{textos::kTamanoLetra.texto});
        EXPECT_EQ(tamano->value(), 8);
        // The paste button does not show a folder.
        auto* pegar = Hijo<QToolButton>(d, "buPegarObs");
        const QImage carpeta =
            d.style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(16).toImage();
        // The icon may be missing, but a present one must not be the style's open-folder image;
        // text or icon must be there.
        EXPECT_TRUE(pegar->icon().isNull() || pegar->icon().pixmap(16).toImage() != carpeta);
        EXPECT_FALSE(pegar->icon().isNull() && pegar->text().isEmpty());
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
}

TEST_F(EditorDePresupuestos, LosTextosSeImprimenEnLaLetraDeSusCajas) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"TextoCab\", \"TextoObs\", "
                  "\"TextoPie\") VALUES (3, 'Estimados vecinos', 'Obra en dos fases', "
                  "'Validez: un mes')");
    Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", \"Cantidad\", "
                  "\"Canal1\", \"Canal2\") VALUES (3, 3101, 3, 1, '', '')");
    TfmPresup f(Bd());
    std::vector<plataforma::informe::Pagina> paginas;
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        // Observations in Arial 12, the footer 20 points in its own face, the header untouched.
        f.Textos(1).Fuentes("Arial");
        Hijo<QSpinBox>(d, "edTamObs")->setValue(12);
        Hijo<QSpinBox>(d, "edTamPie")->setValue(20);
        ui->responder(BtSi); // with references
        ui->manejarUnaVez("fmVistaPreliminar", [&](QDialog& v) {
            // Keeps a copy of the preview's pages to check once the editor has closed.
            paginas = static_cast<TfmVistaPreliminar&>(v).Vista().Paginas();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        Hijo<QPushButton>(d, "buVistaPreliminar")->click();
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(3);
    ASSERT_FALSE(paginas.empty());

    // A text to find in the printed pages, and the face and pixel size it must be drawn with.
    struct Caso {
        const char* texto;
        QString familia;
        double pixeles;
    };
    const plataforma::informe::Fuente normal = LetraTextosPresupuesto();
    // Point sizes turn into pixels at 96 per 72: 12 pt gives 16 px, and 20 pt gives about 26.67
    // px.
    for (const Caso& c : {Caso{"Estimados vecinos", normal.familia, normal.pixeles},
                          Caso{"Obra en dos fases", "Arial", 16},
                          Caso{"Validez: un mes", normal.familia, 20 * 96.0 / 72}}) {
        const plataforma::informe::Elemento* hallado = nullptr;
        // When a text appears more than once, the last element found is checked.
        for (const auto& p : paginas)
            for (const auto& e : p.elementos)
                if (e.texto == c.texto) hallado = &e;
        ASSERT_NE(hallado, nullptr) << c.texto;
        EXPECT_EQ(hallado->fuente.familia, c.familia) << c.texto;
        EXPECT_DOUBLE_EQ(hallado->fuente.pixeles, c.pixeles) << c.texto;
        EXPECT_FALSE(hallado->fuente.negrita) << c.texto;
    }
}

// The forms apply every edit through the core's edit objects: no source of the program's forms
// opens, stores, deletes or drops a table row, or sets a field, through a table cursor.
TEST(FormasDePresupuestos, NingunaFormaEscribeConUnCursorDeTabla) {
    // Matches a member call through . or -> to one of the writing methods of a table cursor, such
    // as .grabar( or ->ponerCampo(.
    static const std::regex escribe(
        R"((\.|->)(anadir|insertar|editar|grabar|borrar|cancelar|ponerCampo)\s*\()");
    const auto raiz =
        std::filesystem::path(VORN_DATA).parent_path() / "src" / "presupuestos" / "formas";
    std::vector<std::string> escrituras;
    for (const auto& f : std::filesystem::directory_iterator(raiz)) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::string linea;
        for (int n = 1; std::getline(in, linea); ++n)
            if (std::regex_search(linea, escribe))
                escrituras.push_back(f.path().filename().string() + ":" + std::to_string(n) + ": " +
                                     linea);
    }
    EXPECT_EQ(escrituras, std::vector<std::string>{});
}

} // namespace
} // namespace presupuestos
