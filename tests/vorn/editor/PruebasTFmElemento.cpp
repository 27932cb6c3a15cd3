// The element dialog on placed elements: reference list, page connectors, deletion with cables.
#include "vorn/editor/dialogos/TFmElemento.h"

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;

namespace {

// Clicks the named push button; the click's slots run before it returns.
void Pulsar(QObject& dialogo, const char* boton) {
    Hijo<QPushButton>(dialogo, boton)->click();
}

// Builds a main window with the schematic life cycle installed, a new schematic ESQ1 and three R2
// finishes, then opens the element dialog on elements it places.
class TFmElementoPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;

    void SetUp() override {
        // Set before the window is built, since the window takes the context at construction.
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        // Gives the window the life-cycle handlers, which a bare window lacks, as the main window
        // tests show for imNuevo.
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        // R203 is inactive, so the reference list holds only R201 and R202, sorted.
        Ejecutar("INSERT INTO \"Acabados\" (\"Ref\", \"Activo\", \"Clase\", \"MATV\") VALUES "
                 "('R202', 1, 'R2', 1), ('R201', 1, 'R2', 1), ('R203', 0, 'R2', 1)");
        // Drops the messages and calls of the setup so each test counts its own.
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    void Ejecutar(const std::string& sql) { Bd().ejecutar(sql); }
    int Contar(const std::string& sql) { return int(Consulta(Bd(), sql).escalar().comoEntero()); }
    // Places the element on page 0 of ESQ1 at (x, y) with the given class and reference.
    ElementoCreado Crear(TClaseElemento clase, const char* ref, double x, double y) {
        return CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, ref, "X1", 0, x, y);
    }
    // Opens the dialog on the element, lets the test drive it, returns the action.
    char Abrir(const std::string& handle, std::function<void(TFmElemento&)> conducir) {
        // Registered before Editar because the dialog is shown during that call; the handler gives
        // the test the dialog as TFmElemento.
        mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [conducir](QDialog& d) {
            conducir(static_cast<TFmElemento&>(d));
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmElemento dialogo(mVentana.get());
        // The handle string is turned into the number Editar takes; the returned char is the
        // action the dialog ended with: ' ' for accept or cancel, and 'M' or 'R' for move or
        // rotate in the tests below.
        return dialogo.Editar(compartido::HexAEntero(handle), Esquema());
    }
};

TEST_F(TFmElementoPrueba, LaMarcaAutomaticaListaSoloLaReferenciaActual) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    // The automatic mark starts off, so the click below turns it on and the row ends with AutoM =
    // 1.
    Ejecutar("UPDATE \"Elementos\" SET \"AutoM\" = 0");
    QStringList catalogo, automatico;
    const char accion = Abrir(e.handle, [&](TFmElemento& f) {
        auto* ref = Hijo<QComboBox>(f, "cbRef");
        for (int i = 0; i < ref->count(); ++i) catalogo << ref->itemText(i);
        // Ticking the mark cuts the list down to the element's current reference, R202.
        Hijo<QCheckBox>(f, "CBAutomatico")->click();
        for (int i = 0; i < ref->count(); ++i) automatico << ref->itemText(i);
        Hijo<QLineEdit>(f, "EdDescr")->setText(QStringLiteral("R9"));
        Pulsar(f, "BtAceptar");
    });
    EXPECT_EQ(accion, ' ');
    EXPECT_EQ(catalogo, (QStringList{"R201", "R202"}));
    EXPECT_EQ(automatico, (QStringList{"R202"}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Descr\" = 'R9' AND \"Ref\" = "
                     "'R202' AND \"AutoM\" = 1"),
              1);
    // The description is also written to the drawing's DESCR attribute.
    EXPECT_EQ(LeerAtributo(Esquema(), compartido::HexAEntero(e.handle), "DESCR"), "R9");
}

// Esc and the title bar's close on the dialog, with what each leaves behind.
void Tecla(QWidget* w, int tecla) {
    // Sent with no text: only the key code reaches the widget.
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &pulsada);
}

TEST_F(TFmElementoPrueba, ElDialogoDeUnElementoNuevoSoloSeCierraAceptando) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    Ejecutar("UPDATE \"Elementos\" SET \"AutoM\" = 0");
    // Escape on the description box and close() on the dialog; neither may close a new element's
    // dialog.
    const std::pair<const char*, std::function<void(TFmElemento&)>> salidas[] = {
        {"Esc", [](TFmElemento& f) { Tecla(Hijo<QLineEdit>(f, "EdDescr"), Qt::Key_Escape); }},
        {"cierre", [](TFmElemento& f) { f.close(); }},
    };
    for (const auto& [nombre, salir] : salidas) {
        bool abierto = false;
        mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [&](QDialog& d) {
            auto& f = static_cast<TFmElemento&>(d);
            // Picks R201 before trying to leave, so the stored reference shows whether Accept ran.
            Hijo<QComboBox>(f, "cbRef")->setCurrentText(QStringLiteral("R201"));
            salir(f);
            abierto = f.isVisible();
            // Accept runs only if the dialog stayed open; had the exit closed it, REF would still
            // be R202.
            if (abierto) Pulsar(f, "BtAceptar");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        TFmElemento dialogo(mVentana.get());
        dialogo.EditarNuevo(compartido::HexAEntero(e.handle), Esquema());
        EXPECT_TRUE(abierto) << nombre;
        EXPECT_EQ(LeerAtributo(Esquema(), compartido::HexAEntero(e.handle), "REF"), "R201")
            << nombre;
        // Puts R202 back in both the row and the drawing so the next round starts from the same
        // reference.
        Ejecutar("UPDATE \"Elementos\" SET \"Ref\" = 'R202'");
        EscribirAtributo(Esquema(), compartido::HexAEntero(e.handle), "REF", "R202");
    }
}

TEST_F(TFmElementoPrueba, CadaEdicionLigadaAUnaColumnaTomaSuAncho) {
    // The connector's page box is cbRef, which has a line edit only once the dialog has opened on
    // it.
    const auto conector = Crear(TClaseElemento::PO, "1", 100, 100);
    // The connector's page box becomes editable when the dialog opens on it.
    TFmElemento elemento(mVentana.get());
    mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [](QDialog& d) {
        // Rejected at once: the dialog is opened only to set up its boxes.
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    elemento.Editar(compartido::HexAEntero(conector.handle), Esquema());
    // The cable and schematic dialogs are built but never shown, so their boxes get their limits
    // at construction.
    TFmCable cable(mVentana.get());
    TFmEdEsquema esquema(Bd(), mEntorno.ctx);
    struct Caso {
        QWidget* dialogo;
        const char *edicion, *tabla, *columna;
    };
    const Caso casos[] = {
        {&elemento, "EdDescr", "Elementos", "Descr"},
        {&elemento, "cbRef", "Elementos", "Ref"},
        {&cable, "CbCable", "Elementos", "Ref"},
        {&esquema, "DEdCod", "Esquemas", "Cod"},
        {&esquema, "DEdDescr", "Esquemas", "Descr"},
        {&esquema, "DEdAutor", "Esquemas", "Autor"},
        {&esquema, "DEdRevisor", "Esquemas", "Revisor"},
        {&esquema, "DEdFolio", "Esquemas", "Folio"},
        {&esquema, "DEdFolio1", "Esquemas", "Folio1"},
    };
    for (const auto& c : casos) {
        const QString nombre = QString::fromLatin1(c.edicion);
        // A box, or the line edit of an editable list.
        QLineEdit* e = pruebas::HijoSiHay<QLineEdit>(*c.dialogo, nombre);
        // HijoSiHay gives null when the dialog has no QLineEdit of that name; the editable combo's
        // line edit is used then.
        if (e == nullptr) e = Hijo<QComboBox>(*c.dialogo, nombre)->lineEdit();
        ASSERT_NE(e, nullptr) << c.edicion;
        // The width must be positive, so the equality below compares against a real column width.
        EXPECT_GT(AnchoColumna(c.tabla, c.columna), 0) << c.columna;
        EXPECT_EQ(e->maxLength(), AnchoColumna(c.tabla, c.columna)) << c.edicion;
    }
}

TEST_F(TFmElementoPrueba, LaEtiquetaAvisaCuandoRecortaElTextoCopiado) {
    // Thirty characters, ten more than the label text takes.
    const std::string descr = "Edificio de treinta caracteres";
    ASSERT_EQ(descr.size(), 30u);
    Ejecutar("UPDATE \"Esquemas\" SET \"Descr\" = '" + descr + "'");
    QString texto;
    mGuion->manejarUnaVez(QStringLiteral("FmEtiqueta"), [&](QDialog& d) {
        // The option that copies the schematic description into the text box.
        Hijo<QRadioButton>(d, "RgItem6")->click();
        texto = Hijo<QLineEdit>(d, "EdTexto")->text();
        Hijo<QPushButton>(d, "BtCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    TFmEtiqueta etiqueta(mVentana.get());
    etiqueta.EditarNuevo(Esquema());
    // The copy is cut to its first 20 characters, and one message that names the cut text tells
    // the user.
    EXPECT_EQ(texto, QString::fromStdString(descr.substr(0, 20)));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_TRUE(mGuion->mensajes()[0].texto.contains(texto));
}

TEST_F(TFmElementoPrueba, LaClaseSeVeEntera) {
    // An element with an empty reference, opened only to measure its class box.
    const auto e = Crear(TClaseElemento::A, "", 100, 100);
    QString texto;
    int ancho = 0, necesario = 0, cursor = -1;
    Abrir(e.handle, [&](TFmElemento& f) {
        auto* clase = Hijo<QLineEdit>(f, "EdClase");
        texto = clase->text();
        ancho = clase->width();
        // The text's pixel width plus 4 for the box's frame and margins.
        necesario = clase->fontMetrics().horizontalAdvance(texto) + 4;
        cursor = clase->cursorPosition();
        Pulsar(f, "BtCancelar");
    });
    EXPECT_EQ(texto.toStdString(), NombreClase(TClaseElemento::A));
    EXPECT_GE(ancho, necesario);
    // Cursor at 0, so the start of the name is not scrolled out of view.
    EXPECT_EQ(cursor, 0);
}

TEST_F(TFmElementoPrueba, F1AbreElTemaDelControlConElFocoODelDialogo) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    // Expected help numbers: one for the description box and one for each of the Move, Rotate and
    // Delete buttons.
    const std::pair<const char*, int> casos[] = {
        {"EdDescr", 130}, {"BtMover", 250}, {"BtRotar", 240}, {"BtEliminar", 230}};
    for (auto [control, contexto] : casos) {
        mGuion->olvidar();
        // The init-capture copies the binding, since a structured binding cannot be captured
        // directly before C++20.
        Abrir(e.handle, [&, control = control](TFmElemento& f) {
            auto* w = Hijo<QWidget>(f, QString::fromLatin1(control));
            w->setFocus();
            Tecla(w, Qt::Key_F1);
            Pulsar(f, "BtCancelar");
        });
        const auto ayuda = mGuion->llamadas(QStringLiteral("ayuda"));
        ASSERT_EQ(ayuda.size(), 1u) << control;
        EXPECT_EQ(ayuda[0].numero, contexto) << control;
    }
}

TEST_F(TFmElementoPrueba, MoverYGirarGuardanAntes) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    for (auto [boton, esperada] : {std::pair{"BtMover", 'M'}, std::pair{"BtRotar", 'R'}}) {
        const char accion = Abrir(e.handle, [&](TFmElemento& f) {
            // right(5) gives "Mover" or "Rotar", a description that shows which button stored it.
            Hijo<QLineEdit>(f, "EdDescr")->setText(QString::fromLatin1(boton).right(5));
            Hijo<QPushButton>(f, QString::fromLatin1(boton))->click();
        });
        // Move returns 'M' and Rotate 'R', and each stored the description before returning.
        EXPECT_EQ(accion, esperada);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Descr\" = '" +
                         QString::fromLatin1(boton).right(5).toStdString() + "'"),
                  1);
    }
}

TEST_F(TFmElementoPrueba, ElConectorDePaginaRechazaPaginasQueNoExisten) {
    // A page connector with reference "1".
    const auto e = Crear(TClaseElemento::PO, "1", 100, 100);
    Abrir(e.handle, [](TFmElemento& f) {
        auto* pagina = Hijo<QComboBox>(f, "cbRef");
        // The new schematic has no page 3, so "3" gets "Esa página no existe"; "2a" then fails the
        // digits check; "?" is accepted with description C7.
        pagina->setEditText(QStringLiteral("3"));
        Pulsar(f, "BtAceptar");
        pagina->setEditText(QStringLiteral("2a"));
        Pulsar(f, "BtAceptar");
        pagina->setEditText(QStringLiteral("?"));
        Hijo<QLineEdit>(f, "EdDescr")->setText(QStringLiteral("C7"));
        Pulsar(f, "BtAceptar");
    });
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QStringLiteral("Esa página no existe"));
    EXPECT_EQ(mGuion->mensajes()[1].texto,
              QStringLiteral("El número de página deberá constar exclusivamente de dígitos"));
    EXPECT_EQ(mGuion->mensajes()[1].titulo, QStringLiteral("Valor no valido"));
    // The drawing shows "?" as PAG and C7 as NUM, while the row stores the reference as '0'.
    EXPECT_EQ(LeerAtributo(Esquema(), compartido::HexAEntero(e.handle), "PAG"), "?");
    EXPECT_EQ(LeerAtributo(Esquema(), compartido::HexAEntero(e.handle), "NUM"), "C7");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Ref\" = '0'"), 1);
}

TEST_F(TFmElementoPrueba, SeAvisaDeUnElementoQueNoEstaEnLasTablas) {
    TFmElemento dialogo(mVentana.get());
    // A handle with no row: Editar returns ' ', shows one database error and opens no dialog.
    EXPECT_EQ(dialogo.Editar(0x7FFF, Esquema()), ' ');
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QStringLiteral("Ese elemento no está registrado"));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QStringLiteral("Error en la Base de Datos"));
    EXPECT_TRUE(mGuion->dialogos().isEmpty());
}

TEST_F(TFmElementoPrueba, BorrarUnElementoQuitaSusCablesYCadaFilaQueLosNombra) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    // A second R2 at (200, 100), the far end of both cables.
    const auto otro = Crear(TClaseElemento::R2, "R202", 200, 100);
    const CodigoEsquema codigo("ESQ1");
    std::vector<std::string> cables;
    for (double y : {150.0, 50.0}) {
        // Two drawn cable segments from (100, 100), one to (200, 150) and one to (200, 50); their
        // rows get IDs 3 and 4.
        const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", 100, 100, 200, y);
        CrearCable(Esquema(), Bd(), codigo, 0, "5101", 3, h, 100, 100, 200, int(y));
        cables.push_back(h);
    }
    // Cables 3 and 4 join element 1 to element 2.
    Ejecutar("INSERT INTO \"CabElems\" VALUES ('ESQ1', 1, 3, 1, 1), ('ESQ1', 2, 3, 0, 2), "
             "('ESQ1', 1, 4, 2, 1), ('ESQ1', 2, 4, 0, 2);"
             "INSERT INTO \"Conexiones\" VALUES ('ESQ1', 1, 1, 2), ('ESQ1', 2, 1, 7);"
             "INSERT INTO \"Resultado\" VALUES ('ESQ1', 1, 1, 0, 3), ('ESQ1', 3, 1, 0, 4), "
             "('ESQ1', 2, 1, 0, 5)");
    Abrir(e.handle, [](TFmElemento& f) { Pulsar(f, "BtEliminar"); });
    // group_concat of the remaining IDs is "2", read as the number 2: only the second element is
    // left.
    EXPECT_EQ(Contar("SELECT group_concat(\"ID\") FROM \"Elementos\""), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Cable\""), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"CabElems\""), 0);
    // One Conexiones row and one Resultado row survive; Resultado keeps the row for ID 2 and drops
    // those for IDs 1 and 3.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Conexiones\""), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM \"Resultado\""), 1);
    // The element and both cable segments are gone from the drawing, while the other element keeps
    // its class.
    for (const auto& h : {e.handle, cables[0], cables[1]})
        EXPECT_EQ(TipoEntidad(Esquema(), compartido::HexAEntero(h)), ' ') << h;
    EXPECT_EQ(ClaseEntidad(Esquema(), compartido::HexAEntero(otro.handle)), "R2");
}

} // namespace

TEST_F(TFmElementoPrueba, VerValoresAbreLosResultadosDelElementoSoloTrasResolver) {
    const auto e = Crear(TClaseElemento::R2, "R202", 100, 100);
    // Starts true so the check below proves the button is off.
    bool habilitado = true;
    Abrir(e.handle, [&](TFmElemento& f) {
        // With no Resultado row for the element, the results button is off.
        habilitado = Hijo<QPushButton>(f, "BtResultados")->isEnabled();
        Pulsar(f, "BtCancelar");
    });
    EXPECT_FALSE(habilitado);

    // One result row for the element: Num 2, band 1, attenuation 4.5.
    Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES ('ESQ1', " +
             std::to_string(e.id) + ", 2, 1, 4.5)");
    QString salida;
    mGuion->manejarUnaVez(QStringLiteral("TfmResElemento"), [&](QDialog& d) {
        // Cell (1, 1) of the attenuation grid, which shows 4.5 with two decimals.
        salida = pruebas::Hijo<QTableWidget>(d, "sgAtenuaciones")->item(1, 1)->text();
        // Returned as the dialog's result, which closes it at once.
        return int(QDialog::Accepted);
    });
    Abrir(e.handle, [&](TFmElemento& f) {
        habilitado = Hijo<QPushButton>(f, "BtResultados")->isEnabled();
        Pulsar(f, "BtResultados");
        Pulsar(f, "BtCancelar");
    });
    EXPECT_TRUE(habilitado);
    EXPECT_EQ(salida, "4.50");
}
