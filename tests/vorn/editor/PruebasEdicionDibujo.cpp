// Editing from the drawing through the main window: clicks, the selection window, the pick
// list and the block commands, with scripted points and answers.
#include "vorn/editor/EdicionDibujo.h"

#include "EdicionDibujoPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandoResolver.h"
#include "vorn/editor/ComandosPagina.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/modelo/Bloques.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_edicion::EdicionDibujoPrueba;
using pruebas_edicion::Pulsar;

namespace {

// The window's corners are stored as given. A right click at (190, 30), outside the window, drops
// the block and disables the block commands again.
TEST_F(EdicionDibujoPrueba, ClicEnVacioAbreUnaVentanaYOtroLaQuita) {
    Fila();
    Seleccionar(10, 140, 170, 160);
    EXPECT_EQ(Esquema().VentanaBloque, (std::array<double, 4>{10, 140, 170, 160}));
    EXPECT_TRUE(Habilitado("imCopiar"));
    EXPECT_TRUE(Habilitado("imCortar"));
    EXPECT_TRUE(Habilitado("imBorrar"));
    Clic(plataforma::cadvista::BotonDerecho, 190, 30);
    EXPECT_FALSE(Esquema().HayBloque);
    EXPECT_FALSE(Habilitado("imCopiar"));
    EXPECT_FALSE(Habilitado("imBorrar"));
}

// Copy puts 19 rows in "Bloque". The paste point is where the window's centre (90, 150) goes, so
// the items on y 150 land on y 250: 10 elements, 9 cables, and two links per cable, 18 in all. The
// 20 distinct R2 descriptions show the copies got new ones.
TEST_F(EdicionDibujoPrueba, BloqueDeDiezCopiadoYPegadoTomaIdsNuevosYSusEnlaces) {
    Fila();
    Seleccionar(10, 140, 170, 160);
    mVentana->Ejecutar(QStringLiteral("imCopiar"));
    EXPECT_TRUE(Habilitado("imPegar"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Bloque\""), 19);
    mPuntos->Punto(90, 250);
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 38);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 250"), 10);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\" WHERE \"Pos1Y\" = 250"), 9);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" ce JOIN \"Elementos\" e ON e.\"ID\" = "
                     "ce.\"IDElem\" WHERE e.\"PosY\" = 250"),
              18);
    EXPECT_EQ(Numero("SELECT COUNT(DISTINCT \"Descr\") FROM \"Elementos\" WHERE \"Clase\" = "
                     "'R2'"),
              20);
    EXPECT_TRUE(mVentana->BarraEstado().Mensaje().isEmpty());
    // A paste leaves the schematic marked as not connected.
    EXPECT_FALSE(mVentana->Contexto().EsquemaConectado);
    ComprobarSinHuerfanos();
}

// The second paste, at the window's centre, lands on the original: 20 elements on y 150. Borrar
// then deletes everything in the window, original and copy alike, leaving the 19 from the first
// paste.
TEST_F(EdicionDibujoPrueba, PegarEnSuSitioYBorrarDejaSoloLaOtraCopia) {
    Fila();
    Seleccionar(10, 140, 170, 160);
    mVentana->Ejecutar(QStringLiteral("imCopiar"));
    mPuntos->Punto(90, 250);
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    mPuntos->Punto(90, 150);
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 150"), 20);
    ComprobarSinHuerfanos();
    mVentana->Ejecutar(QStringLiteral("imBorrar"));
    EXPECT_FALSE(Esquema().HayBloque);
    EXPECT_FALSE(Habilitado("imBorrar"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 19);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 150"), 0);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\""), 18);
    ComprobarSinHuerfanos();
}

// The free text "Portal" sits inside the window at (100, 145).
TEST_F(EdicionDibujoPrueba, CortarPasaElBloqueAlPortapapelesYLoQuitaDeLaPagina) {
    Fila();
    Esquema().Dibujo->SetLayer("OBJECTS");
    Esquema().Dibujo->AddText("", 100, 145, "CM", 2, 0, 0, "Portal");
    Seleccionar(10, 140, 170, 160);
    mVentana->Ejecutar(QStringLiteral("imCortar"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 0);
    // A cut is a copy and a delete: the free texts go too.
    const auto& registros = Esquema().Dibujo->Registros();
    EXPECT_TRUE(std::none_of(registros.begin(), registros.end(),
                             [](const auto& r) { return !r.borrado && r.texto == "Portal"; }));
    // The clipboard keeps the block's 19 rows, so Pegar is enabled; with no window left, Copiar is
    // not.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Bloque\""), 19);
    EXPECT_TRUE(Habilitado("imPegar"));
    EXPECT_FALSE(Habilitado("imCopiar"));
}

// Cut and copy return a view zoomed past 100 % to 100 %, and the status panel says so.
TEST_F(EdicionDibujoPrueba, CortarYCopiarConZoomVuelvenAlCienPorCienEnVistaYPanel) {
    // Each pass builds a row and a window of its own, because a cut removes the previous row.
    for (const char* orden : {"imCopiar", "imCortar"}) {
        Fila();
        Seleccionar(10, 140, 170, 160);
        mVentana->Ejecutar(QStringLiteral("imZoomIn"));
        ASSERT_GT(mVentana->OCXDbCAD()->Zoom(), 100) << orden;
        // Status panel 2 shows the zoom.
        ASSERT_NE(mVentana->BarraEstado().Panel(2), QStringLiteral("100 %")) << orden;
        mVentana->Ejecutar(QString::fromLatin1(orden));
        EXPECT_EQ(mVentana->OCXDbCAD()->Zoom(), 100) << orden;
        EXPECT_EQ(mVentana->BarraEstado().Panel(2), QStringLiteral("100 %")) << orden;
    }
}

// The overview opens over the drawing, clear of the menus and the tool bar, and where the
// person left it when it opens again.
TEST_F(EdicionDibujoPrueba, LaVentanaAuxiliarSeAbreSobreElDibujoYNoSobreLosMenus) {
    // The window is shown at a known size, and events are processed so the geometries read below
    // are real.
    mVentana->setGeometry(100, 100, 900, 700);
    mVentana->show();
    QCoreApplication::processEvents();
    mVentana->Ejecutar(QStringLiteral("imOverview"));
    QWidget* auxiliar = mVentana->OCXDbCAD()->VentanaGeneralCad();
    QCoreApplication::processEvents();
    ASSERT_TRUE(auxiliar->isVisible());
    const QRect marco = auxiliar->frameGeometry();
    const QRect dibujo(mVentana->OCXDbCAD()->mapToGlobal(QPoint(0, 0)),
                       mVentana->OCXDbCAD()->size());
    const QRect menus(mVentana->menuBar()->mapToGlobal(QPoint(0, 0)), mVentana->menuBar()->size());
    EXPECT_FALSE(marco.intersects(menus));
    EXPECT_GE(marco.top(), dibujo.top());
    EXPECT_TRUE(dibujo.contains(marco.center()));
    auxiliar->hide();
    // Moved while hidden, by (-30, 40) from where it opened; the next Overview must keep that
    // position.
    auxiliar->move(marco.topLeft() + QPoint(-30, 40));
    mVentana->Ejecutar(QStringLiteral("imOverview"));
    EXPECT_EQ(auxiliar->pos(), marco.topLeft() + QPoint(-30, 40));
}

TEST_F(EdicionDibujoPrueba, MientrasPegarEsperaSuPuntoElEsquemaNoSeCierra) {
    Fila();
    Seleccionar(10, 140, 170, 160);
    mVentana->Ejecutar(QStringLiteral("imCopiar"));
    bool cerrar = true, deshacer = true;
    QString aviso;
    // The action runs when the paste asks for its point: it captures whether Cerrar and Deshacer
    // are enabled and what the status bar says meanwhile.
    mPuntos->Accion([&] {
        cerrar = Habilitado("imCerrar");
        deshacer = Habilitado("imDeshacer");
        aviso = mVentana->BarraEstado().Mensaje();
    });
    // The cancel entry answers the point request, so nothing is pasted and the count stays at 19.
    mPuntos->Anular();
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    EXPECT_FALSE(cerrar);
    EXPECT_FALSE(deshacer);
    EXPECT_EQ(aviso, QString::fromUtf8(EdicionDibujo::kPosicioneBloque));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 19);
    EXPECT_TRUE(Habilitado("imCerrar"));
}

TEST_F(EdicionDibujoPrueba, UnaSegundaCabeceraSeRechazaConSuMensaje) {
    // One CB element, selected on its own by the window around (100, 200).
    CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::CB, "", "", 0, 100,
                  200);
    Seleccionar(80, 180, 120, 220);
    mVentana->Ejecutar(QStringLiteral("imCopiar"));
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(kCabeceraPegada));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8(kTituloCabeceraPegada));
    EXPECT_EQ(mPuntos->Entradas(), 1); // only the window's corner was asked for
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 1);
}

// With no window selected, Borrar only shows an information message.
TEST_F(EdicionDibujoPrueba, BorrarSinVentanaLoDice) {
    mVentana->Ejecutar(QStringLiteral("imBorrar"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(kSinBloque));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8(kTituloSinBloque));
    EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Informacion);
}

// The element and the label overlap at (100, 100), so a right click there lists both. The handler
// keeps every line and accepts the label's.
TEST_F(EdicionDibujoPrueba, LaListaDeEleccionNombraCadaEntidadYLaElegidaAbreSuDialogo) {
    CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2, "R201", "R1", 0,
                  100, 100);
    Esquema().Dibujo->SetLayer("OBJECTS");
    Esquema().Dibujo->AddText("", 100, 100, "CM", 2, 0, 0, "Portal");
    QStringList lineas;
    mGuion->manejarUnaVez(QStringLiteral("FmSelItem"), [&](QDialog& d) {
        auto* items = pruebas::Hijo<QListWidget>(d, "LbItems");
        for (int i = 0; i < items->count(); ++i) lineas << items->item(i)->text();
        for (int i = 0; i < items->count(); ++i)
            if (items->item(i)->text().endsWith(QStringLiteral("Portal"))) items->setCurrentRow(i);
        pruebas::Hijo<QPushButton>(d, "BtAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    mGuion->manejarUnaVez(QStringLiteral("FmEtiqueta"),
                          [](QDialog&) { return int(QDialog::Rejected); });
    Clic(plataforma::cadvista::BotonDerecho, 100, 100);
    ASSERT_EQ(lineas.size(), 2);
    // Every line is at least 30 characters: the entity's name padded to 30, then its text.
    for (const QString& l : lineas) EXPECT_EQ(l.left(30).size(), 30);
    EXPECT_TRUE(lineas.contains(QStringLiteral("Etiqueta de Texto").leftJustified(30) +
                                QStringLiteral("Portal")))
        << lineas.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(mGuion->dialogos(),
              (QStringList{QStringLiteral("FmSelItem"), QStringLiteral("FmEtiqueta")}));
}

// Cancelling the list opens nothing else and leaves no block.
TEST_F(EdicionDibujoPrueba, ListaDeEleccionCanceladaNoAbreNada) {
    CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2, "R201", "R1", 0,
                  100, 100);
    Esquema().Dibujo->SetLayer("OBJECTS");
    Esquema().Dibujo->AddText("", 100, 100, "CM", 2, 0, 0, "Portal");
    mGuion->manejarUnaVez(QStringLiteral("FmSelItem"), [](QDialog& d) {
        pruebas::Hijo<QPushButton>(d, "BtCancelar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Clic(plataforma::cadvista::BotonDerecho, 100, 100);
    EXPECT_EQ(mGuion->dialogos(), QStringList{QStringLiteral("FmSelItem")});
    EXPECT_FALSE(Esquema().HayBloque);
}

// A segment from (100, 50) to (140, 50), registered as a cable with the segment's handle. The
// right click lands on its first end.
TEST_F(EdicionDibujoPrueba, ClicDerechoEnUnCableAbreElDialogoDelCable) {
    const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", 100, 50, 140, 50);
    CrearCable(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, "C100", 4, h, 100, 50, 140, 50);
    mGuion->manejarUnaVez(QStringLiteral("FmCable"),
                          [](QDialog&) { return int(QDialog::Rejected); });
    Clic(plataforma::cadvista::BotonDerecho, 100, 50);
    EXPECT_EQ(mGuion->dialogos(), QStringList{QStringLiteral("FmCable")});
}

TEST_F(EdicionDibujoPrueba, ClicIzquierdoEnLaVentanaMueveTodoElBloque) {
    Fila();
    Seleccionar(10, 140, 170, 160); // centre (90, 150)
    QString aviso;
    // The status message is captured while the move waits for its point. (90, 100) is the window
    // centre's new place.
    mPuntos->Accion([&] { aviso = mVentana->BarraEstado().Mensaje(); }).Punto(90, 100);
    Clic(plataforma::cadvista::BotonIzquierdo, 10, 150); // on the window's left side
    EXPECT_EQ(aviso, QString::fromUtf8(EdicionDibujo::kPosicioneElemento));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'R2' AND \"PosY\" = "
                     "100"),
              10);
    // The window moved with its contents by -50 in y: 140 becomes 90, and 160 becomes 110.
    EXPECT_EQ(Esquema().VentanaBloque, (std::array<double, 4>{10, 90, 170, 110}));
    EXPECT_TRUE(mVentana->BarraEstado().Mensaje().isEmpty());
    EXPECT_TRUE(Habilitado("imCerrar"));
    ComprobarSinHuerfanos();
}

// The row's first element is at (20, 150); the scripted point takes it to y 120.
TEST_F(EdicionDibujoPrueba, ClicIzquierdoEnUnElementoLoMueveConSusCables) {
    const auto fila = Fila();
    mPuntos->Punto(20, 120);
    Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
    EXPECT_EQ(
        Numero("SELECT \"PosY\" FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(fila[0].id)),
        120);
}

// A right click on the window's edge opens the pad in block mode. With a step of 3, left then
// up-right gives a net (0, +3), so the element at (20, 150) ends at (20, 153) and the window at y
// 143 to 163.
TEST_F(EdicionDibujoPrueba, AjusteFinoEnLaVentanaMueveElBloqueElPaso) {
    Fila();
    Seleccionar(10, 140, 170, 160);
    mGuion->manejarUnaVez(QStringLiteral("FmAjusteFino"), [](QDialog& d) {
        Hijo<QSpinBox>(d, "SEPaso")->setValue(3);
        Pulsar(d, "SbLeft");
        Pulsar(d, "SbUpRight");
        Pulsar(d, "SbOK");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Clic(plataforma::cadvista::BotonDerecho, 10, 150);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'R2' AND \"PosY\" = "
                     "153 AND \"PosX\" = 20"),
              1);
    EXPECT_EQ(Esquema().VentanaBloque, (std::array<double, 4>{10, 143, 170, 163}));
    EXPECT_FALSE(mVentana->Contexto().EsquemaConectado);
}

// The fourth element, at x 65, opens its dialog, and BtAjuste opens the pad outside block mode.
// One step left of 3 gives x 62. The pad returns Accepted without SbOK, and cancelling the dialog
// afterwards keeps the move.
TEST_F(EdicionDibujoPrueba, AjusteFinoDelDialogoDeElementoMueveSoloEseElemento) {
    const auto fila = Fila();
    mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [](QDialog& d) {
        Pulsar(d, "BtAjuste");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // The dialog comes back once the pad is closed.
    mGuion->manejarUnaVez(QStringLiteral("FmElemento"), [](QDialog& d) {
        Pulsar(d, "BtCancelar");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    mGuion->manejarUnaVez(QStringLiteral("FmAjusteFino"), [](QDialog& d) {
        EXPECT_FALSE(static_cast<TFmAjusteFino&>(d).ModoBloque());
        Hijo<QSpinBox>(d, "SEPaso")->setValue(3);
        Pulsar(d, "SbLeft");
        return int(QDialog::Accepted);
    });
    Clic(plataforma::cadvista::BotonDerecho, 65, 150); // the fourth splitter
    EXPECT_EQ(
        Numero("SELECT \"PosX\" FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(fila[3].id)),
        62);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'R2' AND \"PosX\" = "
                     "65"),
              0);
}

// A schematic drawn, saved, then edited (an element moved with its cables, a block deleted):
// "Deshacer" gives back the saved rows and drawing.
TEST_F(EdicionDibujoPrueba, DeshacerDevuelveLasFilasYElDibujoGuardados) {
    // The schematic is saved (the question answered Sí) and its drawing written, then rows and
    // records are snapshotted. An element is then moved and part of the row deleted, so both
    // differ before Deshacer.
    const auto fila = Fila();
    mGuion->responder(plataforma::ui::BtSi);
    mVentana->Ejecutar(QStringLiteral("imGuardar"));
    Esquema().Dibujo->Guardar();
    const auto filas = Filas();
    const auto dibujo = Registros();

    mPuntos->Punto(20, 120);
    Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
    Seleccionar(80, 140, 170, 160);
    mVentana->Ejecutar(QStringLiteral("imBorrar"));
    Esquema().Dibujo->Guardar();
    ASSERT_NE(Filas(), filas);
    ASSERT_NE(Registros(), dibujo);

    mVentana->Ejecutar(QStringLiteral("imDeshacer"));
    EXPECT_EQ(Filas(), filas);
    EXPECT_EQ(Registros(), dibujo);
    // Deshacer keeps ESQ1 open.
    EXPECT_EQ(Esquema().Codigo, "ESQ1");
}

// Closed, exported, deleted and imported: the same rows and the same drawing.
TEST_F(EdicionDibujoPrueba, ExportarEImportarDanLasMismasFilasYDibujo) {
    // Closed (answered Sí) before the snapshot, so Codigo is empty and the rows are read as
    // stored.
    Fila();
    mGuion->responder(plataforma::ui::BtSi);
    mVentana->Ejecutar(QStringLiteral("imCerrar"));
    ASSERT_TRUE(Esquema().Codigo.empty());
    const auto filas = Filas();
    const auto dibujo = Registros();
    ASSERT_FALSE(dibujo.empty());

    {
        // An export key is written to the user registry before Exportar runs. The scope closes the
        // key before the export.
        plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios,
                                         mEntorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        r.escribirTexto("ClaveExportacion", "q");
    }
    const std::string archivo = mEntorno.dir().toStdString() + "/copia.VRN";
    {
        TFmSelEsquema seleccion(Bd(), mEntorno.ctx);
        seleccion.Exportar("ESQ1", archivo, false);
    }
    // The schematic is deleted before importing, so the equal rows and records after the import
    // can only come from the file.
    BorrarEsquema(Bd(), CodigoEsquema("ESQ1"));
    ASSERT_TRUE(Filas().empty());
    {
        TFmSelEsquema seleccion(Bd(), mEntorno.ctx);
        ASSERT_TRUE(seleccion.Importar(archivo, false));
    }
    EXPECT_EQ(Filas(), filas);
    EXPECT_EQ(Registros(), dibujo);
}

} // namespace
