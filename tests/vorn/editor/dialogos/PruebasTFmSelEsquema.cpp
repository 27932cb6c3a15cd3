// The catalogue dialog: sort orders, opening, the empty catalogue, deletion with its question,
// copies under a new code, and the exchange archive round trip.

#include "EntornoCatalogo.h"

#include "comun/Hijo.h"
#include "vorn/editor/dialogos/FechaCatalogo.h"
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/editor/dialogos/TfmGuardarComo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace pruebas {
namespace {

using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::Icono;
using vorn::TFmSelEsquema;

class SeleccionEsquema : public CatalogoPrueba {
protected:
    // Each helper below reaches the grid through this lookup by the object name Rejilla.
    static QTableView* Rejilla(QDialog& d) { return Hijo<QTableView>(d, "Rejilla"); }
    // Codes in the grid, top to bottom.
    static std::vector<std::string> Codigos(TFmSelEsquema& d) {
        // Reads column 0 of every model row in display order, so the result follows whatever sort
        // the dialog last applied; trimming means surrounding spaces in a shown code are ignored.
        std::vector<std::string> r;
        auto* m = Rejilla(d)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.push_back(m->index(i, 0).data().toString().trimmed().toStdString());
        return r;
    }
    // Shows the dialog; `manejo` drives it.
    std::string Elegir(TFmSelEsquema& d, std::function<void()> manejo) {
        // The handler must be registered before d.Elegir() shows the dialog. It runs manejo while
        // the dialog is up, so Elegir returns whatever the clicks inside manejo leave as the
        // dialog's result.
        guion->manejarUnaVez(QStringLiteral("FmSelEsquema"), [&](QDialog&) {
            manejo();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        return d.Elegir();
    }
    void ElegirFila(TFmSelEsquema& d, const std::string& codigo) {
        // The row index comes from the current display order, so the same code can sit in a
        // different row under another sort.
        const auto c = Codigos(d);
        const auto it = std::find(c.begin(), c.end(), codigo);
        // An ASSERT in this void helper only returns from the helper, so the calling test goes on
        // after the failure is recorded.
        ASSERT_NE(it, c.end());
        Rejilla(d)->selectRow(int(it - c.begin()));
    }
};

TEST_F(SeleccionEsquema, OrdenesDeLaRejilla) {
    // Dates chosen so that their shown text ("d/M/yyyy") sorts differently from the dates.
    Esquema("B2", "Alfa", "2026-02-01", "2025-12-31");
    // Creation dates show as 1/2/2026 (B2), 31/12/2025 (A1) and 5/10/2026 (C3). Sorted as text
    // they give B2, A1, C3, but sorted as dates they give A1, B2, C3.
    Esquema("A1", "Gamma", "2025-12-31", "2026-10-05");
    Esquema("C3", "Beta", "2026-10-05", "2026-02-01");
    TFmSelEsquema d(*bd, entorno.ctx);
    struct Caso {
        int orden;
        std::vector<std::string> codigos;
        int columna;
    };
    // Each orden value is used both as the combo index and as the sort under test. The expected
    // codes follow the real dates, e.g. modification dates 2025-12-31 (B2), 2026-02-01 (C3) and
    // 2026-10-05 (A1) give B2, C3, A1, whereas their text would give C3, B2, A1. The final
    // PorCodigo case checks that the highlight moves back from column 5 to column 0.
    const Caso casos[] = {{TFmSelEsquema::PorCodigo, {"A1", "B2", "C3"}, 0},
                          {TFmSelEsquema::PorDescripcion, {"B2", "C3", "A1"}, 1},
                          {TFmSelEsquema::PorCreacion, {"A1", "B2", "C3"}, 4},
                          {TFmSelEsquema::PorModificacion, {"B2", "C3", "A1"}, 5},
                          {TFmSelEsquema::PorCodigo, {"A1", "B2", "C3"}, 0}};
    // A default QPalette carries the application colours: the sort column's header must use
    // Highlight and every other header must use Button.
    const QPalette p;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        // setCurrentIndex emits currentIndexChanged but not activated, so the dialog must re-sort
        // on an index change alone.
        Hijo<QComboBox>(d, "CbOrden")->setCurrentIndex(c.orden);
        EXPECT_EQ(Codigos(d), c.codigos);
        auto* m = Rejilla(d)->model();
        for (int col = 0; col < m->columnCount(); ++col)
            EXPECT_EQ(m->headerData(col, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                      p.color(col == c.columna ? QPalette::Highlight : QPalette::Button))
                << col;
    }
    auto* m = Rejilla(d)->model();
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Págs"));
    // After the final PorCodigo case, row 0 is A1 again, so column 4 shows its creation date
    // 2025-12-31 as 31/12/2025.
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("31/12/2025"));
    EXPECT_EQ(Hijo<QComboBox>(d, "CbOrden")->itemText(3), QStringLiteral("F. Modif."));
}

TEST_F(SeleccionEsquema, CadaColumnaMuestraSuTituloEntero) {
    // Runs on an empty catalogue, so only the headers set the required widths.
    TFmSelEsquema d(*bd, entorno.ctx);
    auto* m = Rejilla(d)->model();
    const QFontMetrics medidas = Rejilla(d)->horizontalHeader()->fontMetrics();
    for (int col = 0; col < m->columnCount(); ++col) {
        const QString titulo = m->headerData(col, Qt::Horizontal).toString();
        // The width must be strictly greater than the title's advance in the header's own font,
        // not merely equal to it.
        EXPECT_GT(Rejilla(d)->columnWidth(col), medidas.horizontalAdvance(titulo))
            << titulo.toStdString();
    }
}

TEST_F(SeleccionEsquema, AceptarDevuelveElCodigoYFechaDeHoy) {
    Esquema("A1", "Uno", "2025-01-01", "2025-01-02");
    Esquema("B2", "Dos", "2025-01-01", "2025-01-02", 1, false, true);
    TFmSelEsquema d(*bd, entorno.ctx);
    EXPECT_EQ(Elegir(d,
                     [&] {
                         ElegirFila(d, "B2");
                         Pulsar(d, "BuAceptar");
                     }),
              "B2");
    EXPECT_TRUE(d.EsquemaConectado());
    // Accepting stamps today's date on the chosen row only; A1 keeps its stored modification date.
    EXPECT_EQ(Campo("B2", "FechaModificacion"), vorn::FechaHoy());
    EXPECT_EQ(Campo("A1", "FechaModificacion").comoTexto(), "2025-01-02");

    // A second dialog checks that Cancel returns an empty code and writes no date, even with a row
    // selected.
    TFmSelEsquema otro(*bd, entorno.ctx);
    EXPECT_EQ(Elegir(otro,
                     [&] {
                         ElegirFila(otro, "A1");
                         Pulsar(otro, "BuCancelar");
                     }),
              "");
    EXPECT_EQ(Campo("A1", "FechaModificacion").comoTexto(), "2025-01-02");
}

// A date stamp that cannot be stored is shown; the dialog stays open and opens nothing.
TEST_F(SeleccionEsquema, AceptarQueNoPuedeGuardarLaFechaAvisaYNoAbre) {
    Esquema("A1", "Uno", "2025-01-01", "2025-01-02");
    // The trigger aborts every UPDATE on Esquemas, so the date stamp that Aceptar writes fails.
    bd->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON \"Esquemas\" BEGIN SELECT "
                 "RAISE(ABORT, 'falla'); END");
    TFmSelEsquema d(*bd, entorno.ctx);
    bool abierto = false;
    EXPECT_EQ(Elegir(d,
                     [&] {
                         ElegirFila(d, "A1");
                         Pulsar(d, "BuAceptar");
                         // Visibility is captured between Aceptar and Cancelar: true here means
                         // the failed stamp kept the dialog open. Cancelar then makes Elegir
                         // return "".
                         abierto = d.isVisible();
                         Pulsar(d, "BuCancelar");
                     }),
              "");
    EXPECT_TRUE(abierto);
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Error);
    EXPECT_EQ(Campo("A1", "FechaModificacion").comoTexto(), "2025-01-02");
}

TEST_F(SeleccionEsquema, DobleClicAbreYAyudaConSuContexto) {
    Esquema("A1", "Uno", "2025-01-01", "2025-01-02");
    Esquema("B2", "Dos", "2025-01-01", "2025-01-02");
    TFmSelEsquema d(*bd, entorno.ctx);
    EXPECT_EQ(Elegir(d,
                     [&] {
                         Pulsar(d, "BuAyuda");
                         // Emitting doubleClicked directly skips the mouse events, so the dialog
                         // must listen to the view's signal. Row 1 holds B2 under the default
                         // order.
                         Q_EMIT Rejilla(d)->doubleClicked(Rejilla(d)->model()->index(1, 1));
                     }),
              "B2");
    const auto ayuda = guion->llamadas(QStringLiteral("ayuda"));
    ASSERT_EQ(ayuda.size(), 1u);
    // Help must be asked for exactly once, with the number 500.
    EXPECT_EQ(ayuda[0].numero, 500);
}

TEST_F(SeleccionEsquema, CatalogoVacioAvisaYDesactivaComandos) {
    TFmSelEsquema d(*bd, entorno.ctx);
    // The warning appears while the dialog is being built, before any Elegir call.
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto,
              QStringLiteral("Recuerde, no hay esquemas creados. Si lo desea puede importar uno"));
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("No se ha encontrado ningún esquema"));
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Aviso);
    // Commands that need a selected row are disabled, while import, copy, cancel and help stay
    // usable.
    for (const char* n : {"Rejilla", "BuAceptar", "BuEditar", "BuBorrar", "BuExportar", "CbOrden"})
        EXPECT_FALSE(Hijo<QWidget>(d, n)->isEnabled()) << n;
    for (const char* n : {"BuImportar", "BuCopiar", "BuCancelar", "BuAyuda"})
        EXPECT_TRUE(Hijo<QWidget>(d, n)->isEnabled()) << n;
}

TEST_F(SeleccionEsquema, BorrarPreguntaYBorraSoloEseEsquema) {
    // AB is a prefix of ABC. ABC keeping its rows and drawing shows that deletion matches the
    // whole code.
    Esquema("AB", "Corto", "2025-01-01", "2025-01-01", 2);
    Esquema("ABC", "Largo", "2025-01-01", "2025-01-01", 1);
    TFmSelEsquema d(*bd, entorno.ctx);
    guion->olvidar();
    // Answers are used in order: No for the first Borrar question, Yes for the second.
    guion->responder(BtNo);
    guion->responder(BtSi);
    const std::string codigo = Elegir(d, [&] {
        ElegirFila(d, "AB");
        Pulsar(d, "BuBorrar"); // No
        // After No, AB still has all the rows it had before.
        EXPECT_EQ(FilasTodas("AB"), 13);
        Pulsar(d, "BuBorrar");      // Yes
        EXPECT_TRUE(d.isVisible()); // ABC is left
        EXPECT_EQ(Codigos(d), std::vector<std::string>{"ABC"});
        Pulsar(d, "BuCancelar");
    });
    EXPECT_EQ(codigo, "");
    // The two messages are the two delete questions; since deleting shows nothing else, only the
    // first is checked.
    ASSERT_EQ(guion->mensajes().size(), 2u);
    EXPECT_EQ(guion->mensajes()[0].texto,
              QStringLiteral("¿ Seguro que desea Ud. eliminar el Esquema ?"));
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("ATENCIÓN"));
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Pregunta);
    EXPECT_EQ(FilasTodas("AB"), 0);
    EXPECT_EQ(FilasTodas("ABC"), 7);
    // Both drawing files of pages 1 and 2 of AB must be removed along with its rows.
    for (int p : {1, 2})
        for (const char* ext : {".DBF", ".NDX"}) EXPECT_FALSE(fs::exists(Dibujo("AB", p, ext)));
    EXPECT_TRUE(fs::exists(Dibujo("ABC", 1, ".DBF")));
}

TEST_F(SeleccionEsquema, BorrarElUltimoCierraSinCodigo) {
    Esquema("UNO", "Solo", "2025-01-01", "2025-01-01");
    TFmSelEsquema d(*bd, entorno.ctx);
    guion->responder(BtSi);
    bool abierto = true;
    EXPECT_EQ(Elegir(d,
                     [&] {
                         Pulsar(d, "BuBorrar");
                         // Deleting the only schematic hides the dialog while still inside the
                         // handler, and Elegir then returns an empty code.
                         abierto = d.isVisible();
                     }),
              "");
    EXPECT_FALSE(abierto);
    EXPECT_EQ(entorno.filas("Esquemas"), 0);
}

TEST_F(SeleccionEsquema, BorrarCodigoDesconocidoAvisaYLimpiaLasOtrasTablas) {
    Esquema("AB", "Corto", "2025-01-01", "2025-01-01");
    // Leaves AB's rows in the other tables with no Esquemas row, which is the case Borrar has to
    // handle.
    bd->ejecutar("DELETE FROM \"Esquemas\" WHERE \"Cod\" = 'AB'");
    Esquema("XY", "Otro", "2025-01-01", "2025-01-01");
    TFmSelEsquema d(*bd, entorno.ctx);
    // Borrar is called directly by code, with no question. It warns that the schematic is missing,
    // yet still clears AB from the other tables and leaves XY alone.
    d.Borrar("AB");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto, QStringLiteral("No puedo localizar el Esquema"));
    EXPECT_EQ(FilasTodas("AB"), 0);
    EXPECT_EQ(FilasTodas("XY"), 7);
}

TEST_F(SeleccionEsquema, CopiarBajoOtroCodigo) {
    Esquema("SRC", "Fuente", "2025-03-04", "2025-05-06", 2, true, true);
    TFmSelEsquema d(*bd, entorno.ctx);
    // The name dialog's handler types DST and accepts, as a user would.
    guion->manejarUnaVez(QStringLiteral("fmGuardarComo"), [](QDialog& g) {
        auto& f = static_cast<vorn::TfmGuardarComo&>(g);
        Hijo<QLineEdit>(f, "edNombre")->setText(QStringLiteral("DST"));
        Hijo<QPushButton>(f, "BuAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Elegir(d, [&] {
        Pulsar(d, "BuCopiar");
        // The new copy appears in the grid at once, ahead of SRC in code order.
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"DST", "SRC"}));
        Pulsar(d, "BuCancelar");
    });
    EXPECT_TRUE(guion->mensajes().empty());
    // A cursor level back at 0 means the copy leaves no cursor level pushed.
    EXPECT_EQ(guion->nivelCursor(), 0);
    for (const char* t :
         {"Esquemas", "Paginas", "Elementos", "Cable", "CabElems", "Conexiones", "Resultado"})
        EXPECT_EQ(Filas(t, "DST"), Filas(t, "SRC")) << t;
    for (const char* c :
         {"Descr", "FechaCreacion", "FechaModificacion", "Apaisado", "Conectado", "Paginas"})
        EXPECT_EQ(Campo("DST", c), Campo("SRC", c)) << c;
    for (int p : {1, 2})
        for (const char* ext : {".DBF", ".NDX"}) EXPECT_TRUE(fs::exists(Dibujo("DST", p, ext)));
}

TEST_F(SeleccionEsquema, CopiaRechazadaOCanceladaNoCopiaNada) {
    Esquema("SRC", "Fuente", "2025-03-04", "2025-05-06", 2);
    Esquema("DST", "Ocupado", "2025-03-04", "2025-05-06");
    TFmSelEsquema d(*bd, entorno.ctx);
    // Rows sort by code, DST then SRC, so row 1 is SRC.
    Rejilla(d)->selectRow(1);
    ASSERT_EQ(d.CodigoActual(), "SRC");
    // Baseline total; after the four failed copies it must be unchanged.
    int filas = FilasTodas("SRC") + FilasTodas("DST");

    // A name that is no code keeps the name dialog open; then Cancel.
    bool nombreAbierto = false;
    guion->manejarUnaVez(QStringLiteral("fmGuardarComo"), [&](QDialog& g) {
        auto& f = static_cast<vorn::TfmGuardarComo&>(g);
        Hijo<QLineEdit>(f, "edNombre")->setText(QStringLiteral("A-1"));
        Hijo<QPushButton>(f, "BuAceptar")->click();
        // Checked after Aceptar and before Cancelar: the rejected name keeps the name dialog open.
        nombreAbierto = f.isVisible();
        Hijo<QPushButton>(f, "BuCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Pulsar(d, "BuCopiar");
    EXPECT_TRUE(nombreAbierto);
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_TRUE(guion->mensajes()[0].texto.startsWith(QStringLiteral("El código de esquema")));

    // An existing code.
    guion->olvidar();
    guion->manejarUnaVez(QStringLiteral("fmGuardarComo"), [](QDialog& g) {
        auto& f = static_cast<vorn::TfmGuardarComo&>(g);
        Hijo<QLineEdit>(f, "edNombre")->setText(QStringLiteral("DST"));
        Hijo<QPushButton>(f, "BuAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Pulsar(d, "BuCopiar");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto,
              QStringLiteral("Ya existe un esquema con el nombre DST. Guardelo con otro nombre"));
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("¡¡¡Error!!!"));

    // A damaged source: page 2's drawing is missing.
    guion->olvidar();
    // Without this drawing file the copy fails partway through.
    fs::remove(Dibujo("SRC", 2, ".DBF"));
    guion->manejarUnaVez(QStringLiteral("fmGuardarComo"), [](QDialog& g) {
        auto& f = static_cast<vorn::TfmGuardarComo&>(g);
        Hijo<QLineEdit>(f, "edNombre")->setText(QStringLiteral("NUEVO"));
        Hijo<QPushButton>(f, "BuAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Pulsar(d, "BuCopiar");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("¡¡Error!!"));
    // The failed copy leaves no NUEVO rows and no NUEVO drawing for page 1.
    EXPECT_EQ(FilasTodas("NUEVO"), 0);
    EXPECT_FALSE(fs::exists(Dibujo("NUEVO", 1, ".DBF")));

    // Closed without a button.
    guion->manejarUnaVez(QStringLiteral("fmGuardarComo"), [](QDialog& g) {
        // The dialog is closed with neither button, which must copy nothing and show no error.
        g.close();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Pulsar(d, "BuCopiar");
    EXPECT_EQ(FilasTodas("SRC") + FilasTodas("DST"), filas);
    // Only SRC and DST remain; no row for A-1, DST or NUEVO was added.
    EXPECT_EQ(entorno.filas("Esquemas"), 2);
    EXPECT_EQ(guion->nivelCursor(), 0);
}

TEST_F(SeleccionEsquema, EditarDesdeElCatalogo) {
    Esquema("A1", "Antes", "2025-01-01", "2025-01-01");
    TFmSelEsquema d(*bd, entorno.ctx);
    guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& g) {
        // The edit dialog receives the selected code and must not let it change.
        auto* cod = Hijo<QLineEdit>(g, "DEdCod");
        EXPECT_EQ(cod->text(), QStringLiteral("A1"));
        EXPECT_TRUE(cod->isReadOnly());
        Hijo<QLineEdit>(g, "DEdDescr")->setText(QStringLiteral("Después"));
        Pulsar(g, "BuAceptar");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Pulsar(d, "BuEditar");
    // The grid shows the new description without reopening the catalogue.
    EXPECT_EQ(Rejilla(d)->model()->index(0, 1).data().toString(), QStringLiteral("Después"));
    EXPECT_EQ(Campo("A1", "Descr").comoTexto(), "Después");
}

TEST_F(SeleccionEsquema, ExportarEImportar) {
    Esquema("EXP", "Exportado", "2025-01-01", "2025-01-01", 2);
    const std::string archivo = entorno.dir().toStdString() + "/copia";
    TFmSelEsquema d(*bd, entorno.ctx);
    // The queued name has no extension; the export adds .VRN to it.
    guion->responderFichero(QString::fromStdString(archivo));
    Pulsar(d, "BuExportar");
    ASSERT_TRUE(fs::exists(archivo + ".VRN"));
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("Exportación Terminada"));
    const auto guardar = guion->llamadas(QStringLiteral("guardar"));
    ASSERT_EQ(guardar.size(), 1u);
    EXPECT_EQ(guardar[0].titulo, QStringLiteral("VORN 2.0: Creación de archivo de exportación"));

    // The same name again: the extension added is asked about; No leaves the archive as it was.
    const auto tamano = fs::file_size(archivo + ".VRN");
    // Growing the file by 7 bytes lets the test tell, by its size alone, whether a later export
    // rewrote it.
    fs::resize_file(archivo + ".VRN", tamano + 7);
    guion->olvidar();
    guion->responderFichero(QString::fromStdString(archivo));
    guion->responder(BtNo);
    Pulsar(d, "BuExportar");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Pregunta);
    // Answering No leaves the grown archive untouched.
    EXPECT_EQ(fs::file_size(archivo + ".VRN"), tamano + 7);
    guion->responderFichero(QString::fromStdString(archivo));
    guion->responder(BtSi);
    Pulsar(d, "BuExportar");
    // Answering Yes rewrites it, back to the size of a fresh export.
    EXPECT_EQ(fs::file_size(archivo + ".VRN"), tamano);

    // Importing over the schematic itself is refused and changes nothing.
    guion->olvidar();
    guion->responderFichero(QString::fromStdString(archivo + ".VRN"));
    // The archive holds EXP, which is still in the catalogue, so the import is refused and EXP's
    // rows stay as they were.
    Pulsar(d, "BuImportar");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("Error en Importación"));
    EXPECT_EQ(FilasTodas("EXP"), 13);

    // Deleted, then brought back.
    guion->responder(BtSi);
    guion->olvidar();
    guion->responderFichero(QString::fromStdString(archivo + ".VRN"));
    Elegir(d, [&] {
        Pulsar(d, "BuBorrar");
        EXPECT_FALSE(d.isVisible());
    });
    TFmSelEsquema vacio(*bd, entorno.ctx);
    EXPECT_FALSE(Hijo<QPushButton>(vacio, "BuAceptar")->isEnabled());
    // Clears the empty-catalogue warning the new dialog showed, so the only message left is the
    // import's.
    guion->olvidar();
    Pulsar(vacio, "BuImportar");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto.toStdString(), archivo + ".VRN ha sido importado en EXP");
    // The import enables Aceptar again and selects the imported code.
    EXPECT_TRUE(Hijo<QPushButton>(vacio, "BuAceptar")->isEnabled());
    EXPECT_EQ(vacio.CodigoActual(), "EXP");
    EXPECT_EQ(Campo("EXP", "Descr").comoTexto(), "Exportado");
    EXPECT_TRUE(fs::exists(Dibujo("EXP", 2, ".DBF")));
}

TEST_F(SeleccionEsquema, ImportarArchivoIlegibleMuestraElError) {
    const std::string archivo = entorno.dir().toStdString() + "/basura.VRN";
    // The file has the .VRN name but is not a readable archive.
    std::ofstream(archivo) << "no es un zip";
    TFmSelEsquema d(*bd, entorno.ctx);
    guion->olvidar();
    // A failed import returns false, shows one message and adds no catalogue row.
    EXPECT_FALSE(d.Importar(archivo, false));
    EXPECT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(entorno.filas("Esquemas"), 0);
}

} // namespace
} // namespace pruebas
