// Editing from the drawing through the main window: clicks, the selection window, the pick
// list and the block commands, with scripted points and answers.
#include "vorn/editor/EdicionDibujo.h"

#include "VentanaEsquemaPrueba.h"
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

namespace {

void Pulsar(QDialog& dialogo, const char* boton) {
    Hijo<QAbstractButton>(dialogo, boton)->click();
}

class EdicionDibujoPrueba : public pruebas::VentanaEsquemaPrueba {
protected:
    EdicionDibujoPrueba() : VentanaEsquemaPrueba("Edificio Sol") {}
    void Instalar() override { InstalarEdicionDibujo(*mVentana); }
    void SetUp() override {
        VentanaEsquemaPrueba::SetUp();
        if (HasFatalFailure()) return;
        Consulta(Bd(), "DELETE FROM \"Bloque\"").ejecutar();
        mVentana->HabilitarMenus(false);
        mGuion->olvidar();
    }

    std::int64_t Numero(const std::string& sql) {
        return Consulta(Bd(), sql).escalar().comoEntero();
    }
    bool Habilitado(const char* accion) {
        return mVentana->Accion(QString::fromLatin1(accion))->isEnabled();
    }
    void Clic(int boton, double x, double y) {
        Q_EMIT mVentana->OCXDbCAD()->OnGrClick(boton, x, y);
    }

    // Ten splitters in a row at y = 150, each joined to the next by a cable.
    std::vector<ElementoCreado> Fila() {
        const CodigoEsquema codigo("ESQ1");
        std::vector<ElementoCreado> r;
        for (int i = 0; i < 10; ++i)
            r.push_back(CrearElemento(Esquema(), Bd(), codigo, 0, TClaseElemento::R2, "R201",
                                      "R" + std::to_string(i + 1), 0, 20 + 15 * i, 150));
        for (int i = 0; i < 9; ++i) {
            const int x1 = 24 + 15 * i, x2 = 31 + 15 * i;
            const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", x1, 150, x2, 150);
            const std::int32_t id =
                CrearCable(Esquema(), Bd(), codigo, 0, "C100", 2.5, h, x1, 150, x2, 150);
            Consulta q(Bd(), "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, 2, 1), "
                             "('ESQ1', ?, ?, 1, 2)");
            q.param(1, Valor(r[i].id)).param(2, Valor(id));
            q.param(3, Valor(r[i + 1].id)).param(4, Valor(id)).ejecutar();
        }
        return r;
    }
    void Seleccionar(double x0, double y0, double x1, double y1) {
        mPuntos->Punto(x1, y1);
        Clic(plataforma::cadvista::BotonIzquierdo, x0, y0);
        ASSERT_TRUE(Esquema().HayBloque);
    }
    void ComprobarSinHuerfanos() {
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" ce WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = ce.\"IDElem\") OR NOT EXISTS (SELECT "
                         "1 FROM \"Elementos\" e WHERE e.\"ID\" = ce.\"IDCable\")"),
                  0);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\" c WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = c.\"ID\")"),
                  0);
        Consulta q(Bd(), "SELECT \"IDOCX\" FROM \"Elementos\"");
        while (q.siguiente())
            EXPECT_TRUE(Esquema().Dibujo->Seek("E" + q.valor(0).comoTexto()))
                << q.valor(0).comoTexto();
    }

    // Every row of the schematic, table by table, each as text in a fixed order. The archives
    // have no null: an empty number reads as 0, as the program reads it.
    std::vector<std::string> Filas() {
        std::vector<std::string> tablas;
        Consulta lista(Bd(), "SELECT \"name\" FROM sqlite_master WHERE \"type\" = 'table' "
                             "ORDER BY \"name\"");
        while (lista.siguiente()) tablas.push_back(lista.valor(0).comoTexto());
        std::vector<std::string> filas;
        for (const std::string& t : tablas) {
            std::vector<std::string> columnas;
            std::vector<bool> numericas;
            Consulta info(Bd(), "SELECT \"name\", upper(\"type\") FROM pragma_table_info(?)");
            info.param(1, Valor(t));
            while (info.siguiente()) {
                columnas.push_back(info.valor(0).comoTexto());
                const std::string tipo = info.valor(1).comoTexto();
                numericas.push_back(tipo.find("CHAR") == std::string::npos &&
                                    tipo.find("TEXT") == std::string::npos &&
                                    tipo.find("MEMO") == std::string::npos);
            }
            const bool esquemas = t == "Esquemas";
            const char* clave = esquemas ? "Cod" : "Esquema";
            if (std::find(columnas.begin(), columnas.end(), clave) == columnas.end()) continue;
            std::string orden;
            for (std::size_t i = 1; i <= columnas.size(); ++i)
                orden += (i > 1 ? ", " : "") + std::to_string(i);
            Consulta q(Bd(), "SELECT * FROM \"" + t + "\" WHERE trim(\"" + clave +
                                 "\") = 'ESQ1' ORDER BY " + orden);
            while (q.siguiente()) {
                std::string f = t + ":";
                for (int i = 0; i < q.columnas(); ++i) {
                    const Valor v = q.valor(i);
                    f += " " + (v.esNulo() && numericas[std::size_t(i)] ? "0" : v.comoTexto());
                }
                filas.push_back(f);
            }
        }
        return filas;
    }
    // The live records of a page drawing as its files hold them.
    std::vector<std::string> Registros(const std::string& pagina = "00") {
        plataforma::cad::Dibujo d;
        d.OpenDrawing(mEntorno.datos() + "ESQ1" + pagina);
        std::vector<std::string> r;
        for (const auto& x : d.Registros()) {
            if (x.borrado) continue;
            std::ostringstream o;
            o << x.id << '|' << x.descr << '|' << x.texto << '|' << x.vx1 << ' ' << x.vy1 << ' '
              << x.vx2 << ' ' << x.vy2 << ' ' << x.rad << '|' << d.Capas().at(x.capa).nombre;
            r.push_back(o.str());
        }
        std::sort(r.begin(), r.end());
        return r;
    }
};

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
    EXPECT_TRUE(mVentana->Mensaje().isEmpty());
    EXPECT_FALSE(mVentana->Contexto().EsquemaConectado);
    ComprobarSinHuerfanos();
}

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
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Bloque\""), 19);
    EXPECT_TRUE(Habilitado("imPegar"));
    EXPECT_FALSE(Habilitado("imCopiar"));
}

// Cut and copy return a view zoomed past 100 % to 100 %, and the status panel says so.
TEST_F(EdicionDibujoPrueba, CortarYCopiarConZoomVuelvenAlCienPorCienEnVistaYPanel) {
    for (const char* orden : {"imCopiar", "imCortar"}) {
        Fila();
        Seleccionar(10, 140, 170, 160);
        mVentana->Ejecutar(QStringLiteral("imZoomIn"));
        ASSERT_GT(mVentana->OCXDbCAD()->Zoom(), 100) << orden;
        ASSERT_NE(mVentana->Panel(2), QStringLiteral("100 %")) << orden;
        mVentana->Ejecutar(QString::fromLatin1(orden));
        EXPECT_EQ(mVentana->OCXDbCAD()->Zoom(), 100) << orden;
        EXPECT_EQ(mVentana->Panel(2), QStringLiteral("100 %")) << orden;
    }
}

// The overview opens over the drawing, clear of the menus and the tool bar, and where the
// person left it when it opens again.
TEST_F(EdicionDibujoPrueba, LaVentanaAuxiliarSeAbreSobreElDibujoYNoSobreLosMenus) {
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
    mPuntos->Accion([&] {
        cerrar = Habilitado("imCerrar");
        deshacer = Habilitado("imDeshacer");
        aviso = mVentana->Mensaje();
    });
    mPuntos->Anular();
    mVentana->Ejecutar(QStringLiteral("imPegar"));
    EXPECT_FALSE(cerrar);
    EXPECT_FALSE(deshacer);
    EXPECT_EQ(aviso, QString::fromUtf8(EdicionDibujo::kPosicioneBloque));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\""), 19);
    EXPECT_TRUE(Habilitado("imCerrar"));
}

TEST_F(EdicionDibujoPrueba, UnaSegundaCabeceraSeRechazaConSuMensaje) {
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

TEST_F(EdicionDibujoPrueba, BorrarSinVentanaLoDice) {
    mVentana->Ejecutar(QStringLiteral("imBorrar"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QString::fromUtf8(kSinBloque));
    EXPECT_EQ(mGuion->mensajes()[0].titulo, QString::fromUtf8(kTituloSinBloque));
    EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Informacion);
}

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
    for (const QString& l : lineas) EXPECT_EQ(l.left(30).size(), 30);
    EXPECT_TRUE(lineas.contains(QStringLiteral("Etiqueta de Texto").leftJustified(30) +
                                QStringLiteral("Portal")))
        << lineas.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(mGuion->dialogos(),
              (QStringList{QStringLiteral("FmSelItem"), QStringLiteral("FmEtiqueta")}));
}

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
    mPuntos->Accion([&] { aviso = mVentana->Mensaje(); }).Punto(90, 100);
    Clic(plataforma::cadvista::BotonIzquierdo, 10, 150); // on the window's left side
    EXPECT_EQ(aviso, QString::fromUtf8(EdicionDibujo::kPosicioneElemento));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'R2' AND \"PosY\" = "
                     "100"),
              10);
    EXPECT_EQ(Esquema().VentanaBloque, (std::array<double, 4>{10, 90, 170, 110}));
    EXPECT_TRUE(mVentana->Mensaje().isEmpty());
    EXPECT_TRUE(Habilitado("imCerrar"));
    ComprobarSinHuerfanos();
}

TEST_F(EdicionDibujoPrueba, ClicIzquierdoEnUnElementoLoMueveConSusCables) {
    const auto fila = Fila();
    mPuntos->Punto(20, 120);
    Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
    EXPECT_EQ(
        Numero("SELECT \"PosY\" FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(fila[0].id)),
        120);
}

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

} // namespace

namespace {

// A schematic drawn, saved, then edited (an element moved with its cables, a block deleted):
// "Deshacer" gives back the saved rows and drawing.
TEST_F(EdicionDibujoPrueba, DeshacerDevuelveLasFilasYElDibujoGuardados) {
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
    EXPECT_EQ(Esquema().Codigo, "ESQ1");
}

// Closed, exported, deleted and imported: the same rows and the same drawing.
TEST_F(EdicionDibujoPrueba, ExportarEImportarDanLasMismasFilasYDibujo) {
    Fila();
    mGuion->responder(plataforma::ui::BtSi);
    mVentana->Ejecutar(QStringLiteral("imCerrar"));
    ASSERT_TRUE(Esquema().Codigo.empty());
    const auto filas = Filas();
    const auto dibujo = Registros();
    ASSERT_FALSE(dibujo.empty());

    {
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

namespace {

// Every change that may break a connection leaves the schematic "not connected": the next
// solve walks the elements again instead of trusting the flag of the last one. A headend
// without a cable (planted while the flag says "connected") makes that walk fail, so a path
// that forgets the flag shows "Conexiones correctas" instead of the disconnection message.
// The same edits made so that no connection changes (cancelled, closed without a step, nothing
// left to move) leave the flag as it was. Every tool of the element palette is a case of its
// own, taken from the palette itself.
enum class Cambio {
    EliminarElemento,
    EliminarAmplificador,
    EliminarAmplificadorDosSalidas,
    EliminarCable,
    BorrarBloque,
    Cortar,
    Pegar,
    MoverElemento,
    GirarElemento,
    MoverBloque,
    AjusteFinoDelBloque,
    AjusteFinoDelElemento,
    ReajustarARejilla,
    BorrarPagina,
    ColocarElemento,
    Herramienta,
    Cable,
    CableOrtogonal,
    Deshacer,
};

struct CasoDesconexion {
    std::string nombre;
    Cambio cambio;
    // The edit can also be made without changing a connection (Mantener makes it so).
    bool sinCambio = false;
    const HerramientasElemento::Herramienta* herramienta = nullptr; // Cambio::Herramienta
};

void PrintTo(const CasoDesconexion& caso, std::ostream* os) {
    *os << caso.nombre;
}

std::vector<CasoDesconexion> CasosDesconexion() {
    std::vector<CasoDesconexion> casos = {
        {"EliminarElemento", Cambio::EliminarElemento, true},
        {"EliminarAmplificador", Cambio::EliminarAmplificador},
        {"EliminarAmplificadorDosSalidas", Cambio::EliminarAmplificadorDosSalidas},
        {"EliminarCable", Cambio::EliminarCable, true},
        {"BorrarBloque", Cambio::BorrarBloque},
        {"Cortar", Cambio::Cortar},
        {"Pegar", Cambio::Pegar},
        {"MoverElemento", Cambio::MoverElemento, true},
        {"GirarElemento", Cambio::GirarElemento, true},
        {"MoverBloque", Cambio::MoverBloque, true},
        {"AjusteFinoDelBloque", Cambio::AjusteFinoDelBloque, true},
        {"AjusteFinoDelElemento", Cambio::AjusteFinoDelElemento, true},
        {"ReajustarARejilla", Cambio::ReajustarARejilla, true},
        {"BorrarPagina", Cambio::BorrarPagina},
        {"ColocarElemento", Cambio::ColocarElemento},
        {"Cable", Cambio::Cable, true},
        {"CableOrtogonal", Cambio::CableOrtogonal, true},
        {"Deshacer", Cambio::Deshacer},
    };
    for (const auto& h : HerramientasElemento::Herramientas())
        casos.push_back({h.item, Cambio::Herramienta, false, &h});
    return casos;
}

std::vector<CasoDesconexion> CasosSinCambio() {
    std::vector<CasoDesconexion> casos;
    for (const auto& c : CasosDesconexion())
        if (c.sinCambio) casos.push_back(c);
    return casos;
}

class DesconexionPrueba : public EdicionDibujoPrueba,
                          public ::testing::WithParamInterface<CasoDesconexion> {
protected:
    void SetUp() override {
        EdicionDibujoPrueba::SetUp();
        if (HasFatalFailure()) return;
        InstalarComandosPagina(*mVentana, *mCiclo);
        InstalarResolver(*mVentana, mEntorno.ctx, *mCiclo);
        Fila();
        Consulta(Bd(), "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"Ref\", \"Pagina\") VALUES ('ESQ1', 900, 'CB1', 'CB', '2401', 1)")
            .ejecutar();
        mGuion->manejar(QStringLiteral("TfmNivelMinimo"), [](QDialog& d) {
            Hijo<QPushButton>(d, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
    bool& Conectado() { return mVentana->Contexto().EsquemaConectado; }
    // A dialog the edit must open once; mSinAbrir counts those that have not opened yet.
    void UnaVez(const QString& dialogo, std::function<int(QDialog&)> manejador) {
        ++mSinAbrir;
        mGuion->manejarUnaVez(dialogo, [this, manejador](QDialog& d) {
            --mSinAbrir;
            return manejador(d);
        });
    }
    int mSinAbrir = 0;
    void Eliminar(const char* dialogo, const char* boton) {
        UnaVez(QString::fromLatin1(dialogo), [boton](QDialog& d) {
            Hijo<QPushButton>(d, boton)->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
    void Rechazar(const char* dialogo) {
        UnaVez(QString::fromLatin1(dialogo), [](QDialog&) { return int(QDialog::Rejected); });
    }
    void Amplificador(TClaseElemento clase, const char* dialogo) {
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", "A1", 0, 100, 250);
        Conectado() = true;
        Eliminar(dialogo, "buEliminar");
        Clic(plataforma::cadvista::BotonDerecho, 100, 250);
    }
    // A cable on its own, its dialog opened with a right click.
    void CableSuelto() {
        const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", 100, 50, 140, 50);
        CrearCable(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, "C100", 4, h, 100, 50, 140, 50);
        Conectado() = true;
        Clic(plataforma::cadvista::BotonDerecho, 100, 50);
    }
    // The fine-adjustment pad opened from the fourth splitter's dialog, which comes back once
    // the pad is closed; paso runs inside the pad.
    void AjusteFinoDelElemento(std::function<void(QDialog&)> paso) {
        Eliminar("FmElemento", "BtAjuste");
        Eliminar("FmElemento", "BtCancelar");
        UnaVez(QStringLiteral("FmAjusteFino"), [paso](QDialog& d) {
            paso(d);
            return int(QDialog::Accepted);
        });
        Clic(plataforma::cadvista::BotonDerecho, 65, 150);
    }
    void AjusteFinoDelBloque(bool paso) {
        Seleccionar(10, 140, 170, 160);
        UnaVez(QStringLiteral("FmAjusteFino"), [paso](QDialog& d) {
            if (paso) Pulsar(d, "SbLeft");
            Pulsar(d, "SbOK");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        Clic(plataforma::cadvista::BotonDerecho, 10, 150);
    }
    // An amplifier's output above a splitter's input, for the cable tools; the cable's points
    // are picked from the amplifier's output down to the splitter's input.
    void Cable(const char* herramienta, bool dibujar) {
        auto& puntos = const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion());
        puntos.Poner(TClaseElemento::AM, 3, {1, 0, -4});
        puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::AM, "?", "A9", 0,
                      100, 250);
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2, "?", "R99", 0,
                      100, 210);
        Conectado() = true;
        if (dibujar) {
            mPuntos->Punto(100, 246).Punto(100, 214).Anular();
            Rechazar("FmCable");
        }
        mPuntos->Anular();
        mVentana->Ejecutar(QString::fromLatin1(herramienta));
        if (dibujar) {
            ASSERT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" WHERE \"IDElem\" > 900"), 2);
        }
    }
    void Herramienta(const HerramientasElemento::Herramienta& h) {
        // The headend's tool places the schematic's one headend; every other tool works on a
        // page of the kind it accepts, without the headend.
        if (h.clase == TClaseElemento::CB)
            Consulta(Bd(), "DELETE FROM \"Elementos\" WHERE \"ID\" = 900").ejecutar();
        else
            Consulta(Bd(), "UPDATE \"Elementos\" SET \"Pagina\" = 2 WHERE \"ID\" = 900").ejecutar();
        Esquema().TipoPagina = kTipoSMATV;
        for (const char* d : {"FmElemento", "fmAmplificador", "fmAmplificador2"})
            mGuion->manejar(QString::fromLatin1(d),
                            [](QDialog&) { return int(QDialog::Rejected); });
        mPuntos->Punto(200, 250).Anular();
        mVentana->Ejecutar(QString::fromLatin1(h.item));
        ASSERT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = '" +
                         std::string(CodigoClase(h.clase)) + "' AND \"PosX\" = 200"),
                  1)
            << h.item;
    }
    void Cambiar(const CasoDesconexion& caso) {
        switch (caso.cambio) {
        case Cambio::EliminarElemento:
            Eliminar("FmElemento", "BtEliminar");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::EliminarAmplificador:
            Amplificador(TClaseElemento::AM, "fmAmplificador");
            break;
        case Cambio::EliminarAmplificadorDosSalidas:
            Amplificador(TClaseElemento::A2, "fmAmplificador2");
            break;
        case Cambio::EliminarCable:
            Eliminar("FmCable", "BtEliminar");
            CableSuelto();
            break;
        case Cambio::BorrarBloque:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imBorrar"));
            break;
        case Cambio::Cortar:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imCortar"));
            break;
        case Cambio::Pegar:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imCopiar"));
            mPuntos->Punto(90, 250);
            mVentana->Ejecutar(QStringLiteral("imPegar"));
            break;
        case Cambio::MoverElemento:
            mPuntos->Punto(20, 120);
            Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
            break;
        case Cambio::GirarElemento:
            Eliminar("FmElemento", "BtRotar");
            UnaVez(QStringLiteral("FmSelRotacion"), [](QDialog& d) {
                Hijo<QLineEdit>(d, "EdAng")->setText(QStringLiteral("90"));
                Hijo<QPushButton>(d, "BtAceptar")->click();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::MoverBloque:
            Seleccionar(10, 140, 170, 160);
            mPuntos->Punto(90, 100);
            Clic(plataforma::cadvista::BotonIzquierdo, 10, 150);
            break;
        case Cambio::AjusteFinoDelBloque:
            AjusteFinoDelBloque(true);
            break;
        case Cambio::AjusteFinoDelElemento:
            AjusteFinoDelElemento([](QDialog& d) { Pulsar(d, "SbLeft"); });
            break;
        case Cambio::ReajustarARejilla: // the splitters' row lies between two grid lines
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            break;
        case Cambio::BorrarPagina: // the last page is refused, and still the flag goes
            mVentana->Ejecutar(QStringLiteral("imBorrarPg"));
            break;
        case Cambio::ColocarElemento:
            UnaVez(QStringLiteral("FmElemento"), [](QDialog& d) {
                Pulsar(d, "BtAceptar");
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            mPuntos->Punto(100, 250).Anular();
            mVentana->Ejecutar(QStringLiteral("imRepart2"));
            break;
        case Cambio::Herramienta:
            Herramienta(*caso.herramienta);
            break;
        case Cambio::Cable:
            Cable("imCable", true);
            break;
        case Cambio::CableOrtogonal:
            Cable("imCableR", true);
            break;
        case Cambio::Deshacer:
            Conectado() = false;
            mGuion->responder(plataforma::ui::BtSi);
            mVentana->Ejecutar(QStringLiteral("imGuardar"));
            Conectado() = true;
            mVentana->Ejecutar(QStringLiteral("imDeshacer"));
            break;
        }
    }
    // The same edit made so that no connection changes.
    void Mantener(const CasoDesconexion& caso) {
        switch (caso.cambio) {
        case Cambio::EliminarElemento:
            Rechazar("FmElemento");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::EliminarCable:
            Rechazar("FmCable");
            CableSuelto();
            break;
        case Cambio::MoverElemento:
            mPuntos->Anular();
            Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
            break;
        case Cambio::GirarElemento:
            Eliminar("FmElemento", "BtRotar");
            Rechazar("FmSelRotacion");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::MoverBloque:
            Seleccionar(10, 140, 170, 160);
            mPuntos->Anular();
            Clic(plataforma::cadvista::BotonIzquierdo, 10, 150);
            break;
        case Cambio::AjusteFinoDelBloque:
            AjusteFinoDelBloque(false);
            break;
        case Cambio::AjusteFinoDelElemento:
            AjusteFinoDelElemento([](QDialog&) {});
            break;
        case Cambio::ReajustarARejilla: // the second time everything is on the grid
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            Conectado() = true;
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            break;
        case Cambio::Cable:
            Cable("imCable", false);
            break;
        case Cambio::CableOrtogonal:
            Cable("imCableR", false);
            break;
        default:
            FAIL() << caso.nombre << " has no form that keeps the connections";
        }
    }
};

TEST_P(DesconexionPrueba, ElSiguienteResolverRecorreLosElementosYLoDice) {
    Conectado() = true;
    Cambiar(GetParam());
    EXPECT_EQ(mSinAbrir, 0);
    EXPECT_FALSE(Conectado());
    mGuion->olvidar();
    mVentana->Ejecutar(QStringLiteral("imResolver"));
    ASSERT_FALSE(mGuion->mensajes().empty());
    EXPECT_EQ(mGuion->mensajes().back().texto,
              "No puede resolverse el esquema porque los elementos no están bien conectados.");
    EXPECT_FALSE(mGuion->dialogos().contains(QStringLiteral("TFmConexOK")));
}

INSTANTIATE_TEST_SUITE_P(CadaCambio, DesconexionPrueba, ::testing::ValuesIn(CasosDesconexion()),
                         [](const ::testing::TestParamInfo<CasoDesconexion>& i) {
                             return i.param.nombre;
                         });

using ConexionIntactaPrueba = DesconexionPrueba;

TEST_P(ConexionIntactaPrueba, LaEdicionQueNoTocaUnaConexionDejaElEsquemaConectado) {
    Conectado() = true;
    Mantener(GetParam());
    // The edit was reached: its dialogs opened and its points were asked for.
    EXPECT_EQ(mSinAbrir, 0);
    EXPECT_EQ(mPuntos->Pendientes(), 0u);
    EXPECT_TRUE(Conectado());
}

INSTANTIATE_TEST_SUITE_P(CadaEdicionSinCambio, ConexionIntactaPrueba,
                         ::testing::ValuesIn(CasosSinCambio()),
                         [](const ::testing::TestParamInfo<CasoDesconexion>& i) {
                             return i.param.nombre;
                         });

} // namespace
