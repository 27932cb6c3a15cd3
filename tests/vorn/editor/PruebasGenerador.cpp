// New with the wizard: the definition dialog's "A&sistente" opens the wizard, the answers
// generate the schematic, which opens on page 1; cancelling the wizard leaves no schematic.

#include "comun/Hijo.h"
#include "vorn/editor/EntornoPrueba.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandoGenerador.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAsistente.h"
#include "vorn/editor/dialogos/TfmCPasoNorFin.h"
#include "vorn/generador/Generador.h"
#include "vorn/modelo/Esquema.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorn;
using plataforma::ui::ServiciosUIGuion;

namespace {

using pruebas::Hijo;

void Pulsar(QWidget& w, const char* nombre) {
    Hijo<QAbstractButton>(w, nombre)->click();
}
// The first indoor cable of the catalogue.
void ElegirCable(QWidget& w) {
    Hijo<QComboBox>(w, "CBCable")->setCurrentIndex(0);
}

constexpr char kHijoDatos[] = "VORN_NUEVO_HIJO_DATOS";
constexpr char kHijoRegistro[] = "VORN_NUEVO_HIJO_REGISTRO";
constexpr char kHijoEspera[] = "VORN_NUEVO_HIJO_ESPERA";
constexpr char kHijoModo[] = "VORN_NUEVO_HIJO_MODO";

class GeneradorPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> w;
    CicloEsquemaVentana* ciclo = nullptr;
    GeneradorVentana* generador = nullptr;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        // A child process started by the kill test works on its parent's installation.
        if (const QByteArray datos = qgetenv(kHijoDatos); !datos.isEmpty()) {
            mEntorno.ctx.PrefijoDatos = datos.toStdString();
            mEntorno.ctx.FicheroRegistro = qgetenv(kHijoRegistro).toStdString();
            qputenv("VORN_REGISTRO", qgetenv(kHijoRegistro));
        } else {
            plataforma::datos::Conexion bd(mEntorno.datos());
            const auto catalogo = std::filesystem::path(VORN_DATA) / "catalogo";
            for (const char* t : {"Acabados", "PuntosConexion"})
                compartido::catalogo::ConstruirTablaDesdeCsv(
                    bd, *compartido::tablas::DefinicionCatalogo(t),
                    catalogo / (std::string(t) + ".csv"));
        }
        w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        ciclo = &InstalarCicloEsquema(*w, mEntorno.ctx);
        generador = &InstalarGenerador(*w, mEntorno.ctx, *ciclo);
        w->CrearDocumento();
        w->HabilitarMenus(true);
    }

    // New through the wizard button; `asistente` drives the wizard.
    void Nuevo(const char* codigo, std::function<void(TFmAsistente&)> asistente) {
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [codigo](QDialog& d) {
            Hijo<QLineEdit>(d, "DEdCod")->setText(QString::fromLatin1(codigo));
            Hijo<QLineEdit>(d, "DEdFolio")->clear();
            Hijo<QLineEdit>(d, "DEdFolio1")->clear();
            EXPECT_TRUE(Hijo<QPushButton>(d, "BuAsistente")->isEnabled());
            Hijo<QPushButton>(d, "BuAsistente")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        mGuion->manejarUnaVez(QStringLiteral("TFmAsistente"), [asistente](QDialog& d) {
            asistente(static_cast<TFmAsistente&>(d));
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        mGuion->manejar(QStringLiteral("TfmCPasoNorFin"), [this](QDialog& d) {
            ++preguntas;
            const QString bajante = Hijo<QLabel>(d, "LbBajante")->text();
            bajantes.push_back(bajante);
            if (alPreguntar) alPreguntar();
            Pulsar(d, bajaPerdida.contains(bajante) ? "btBajaP" : "btNormales");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imNuevo"));
    }
    int preguntas = 0;
    QStringList bajantes;              // the riser each pass-box question named, in order
    QStringList bajaPerdida;           // the risers answered "Baja pérdida"; the others "Normales"
    std::function<void()> alPreguntar; // runs while each pass-box question waits

    // New through the conversion of an old data file holding `bytes` (none: no such file).
    void NuevoConvertido(const char* codigo, const char* bytes) {
        const std::string fichero = mEntorno.datos() + "../viejo.esq";
        if (bytes != nullptr) std::ofstream(fichero, std::ios::binary) << bytes;
        mGuion->responderFichero(QString::fromStdString(fichero));
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [codigo](QDialog& d) {
            Hijo<QLineEdit>(d, "DEdCod")->setText(QString::fromLatin1(codigo));
            Hijo<QLineEdit>(d, "DEdFolio")->clear();
            Hijo<QLineEdit>(d, "DEdFolio1")->clear();
            Hijo<QPushButton>(d, "buVORN")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imNuevo"));
    }
    // Why another program cannot write to the data folder now; empty when it can.
    std::string FalloDeOtroEscritor() {
        try {
            plataforma::datos::Conexion otra(mEntorno.datos());
            otra.ejecutar("PRAGMA busy_timeout = 0");
            otra.ejecutar("BEGIN IMMEDIATE");
            otra.ejecutar("COMMIT");
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    int Filas(const std::string& sql) {
        plataforma::datos::Conexion bd(mEntorno.datos());
        return static_cast<int>(plataforma::datos::Consulta(bd, sql).escalar().comoEntero());
    }
};

TEST_F(GeneradorPrueba, NuevoConAsistenteGeneraElEsquemaYLoAbreEnLaPrimeraPagina) {
    std::vector<QString> titulos;
    bajaPerdida = {QStringLiteral("Bajante 2")};
    Nuevo("GEN", [&](TFmAsistente& a) {
        titulos.push_back(a.windowTitle());
        Pulsar(a, "BtSiguiente");
        Pulsar(a, "RbICT");
        Pulsar(a, "BtSiguiente");
        ElegirCable(a);
        auto* repartidor = Hijo<QComboBox>(a, "CbRepart");
        repartidor->setCurrentIndex(1);
        repartidor->activated(1);
        Hijo<QSpinBox>(a, "SpBajantes")->setValue(2);
        for (int i = 0; i < 7 && a.isVisible(); ++i) {
            titulos.push_back(a.windowTitle());
            Pulsar(a, "BtSiguiente");
        }
    });
    // The pass-box question, once per riser, each naming its riser; the answers apply in riser
    // order: normal outlets on riser 1's page, low-loss ones on riser 2's.
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(bajantes, (QStringList{QStringLiteral("Bajante 1"), QStringLiteral("Bajante 2")}));
    for (int pagina : {1, 2}) {
        const std::string en =
            "SELECT COUNT(*) FROM Elementos WHERE Esquema = 'GEN' AND Pagina = " +
            std::to_string(pagina) + " AND Clase IN ";
        EXPECT_EQ(Filas(en + "('C', 'CF')") > 0, pagina == 1) << pagina;
        EXPECT_EQ(Filas(en + "('B', 'BF')") > 0, pagina == 2) << pagina;
    }
    EXPECT_EQ(titulos.front(), QStringLiteral("Generación de Esquemas. Página 1 de 10"));
    ASSERT_EQ(w->Esquema()->Codigo, "GEN");
    EXPECT_EQ(w->Esquema()->NumPaginas, 2);
    EXPECT_EQ(w->Esquema()->PaginaActual, 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Paginas WHERE Esquema = 'GEN' AND Tipo = 'I'"), 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Elementos WHERE Esquema = 'GEN' AND Clase = 'CM'"), 4);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Cable WHERE Esquema = 'GEN'") * 2,
              Filas("SELECT COUNT(*) FROM CabElems WHERE Esquema = 'GEN'"));
    EXPECT_TRUE(w->Contexto().EsquemaConectado);
    bool anunciado = false;
    for (const auto& m : mGuion->mensajes())
        anunciado |= m.texto == QString::fromUtf8(kGeneradoCorrectamente);
    EXPECT_TRUE(anunciado);
}

TEST_F(GeneradorPrueba, AsistenteCanceladoNoDejaEsquema) {
    Nuevo("GEN", [](TFmAsistente& a) {
        Pulsar(a, "BtSiguiente");
        Pulsar(a, "RbMATV");
        Pulsar(a, "BtCancelar");
    });
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Esquemas"), 0);
    EXPECT_FALSE(std::filesystem::exists(mEntorno.datos() + "GEN00.DBF"));
}

TEST_F(GeneradorPrueba, CeldaNoValidaSeAvisaYNoAvanza) {
    bool quieto = false;
    Nuevo("GEN", [&](TFmAsistente& a) {
        Pulsar(a, "BtSiguiente");
        Pulsar(a, "RbMATV");
        Pulsar(a, "BtSiguiente");
        ElegirCable(a);
        auto* repartidor = Hijo<QComboBox>(a, "CbRepart"); // shows the risers' lengths
        repartidor->setCurrentIndex(1);
        repartidor->activated(1);
        Pulsar(a, "BtSiguiente"); // page 3
        // Typed in the cell's editor, left open: the page's button checks it first.
        auto* rejilla = Hijo<QTableWidget>(a, "SgBajante");
        rejilla->setCurrentCell(0, 0);
        rejilla->edit(rejilla->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(rejilla->indexWidget(rejilla->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("x"));
        Pulsar(a, "BtSiguiente");
        EXPECT_EQ(editor->text(), QStringLiteral("x")); // the refused text stays to be mended
        quieto = a.windowTitle() == QStringLiteral("Generación de Esquemas. Página 4 de 10");
        Pulsar(a, "BtCancelar");
    });
    EXPECT_TRUE(quieto);
    int avisos = 0;
    for (const auto& m : mGuion->mensajes())
        avisos += m.texto ==
                  QStringLiteral("La longitud del cable deberá constar exclusivamente de dígitos");
    EXPECT_GE(avisos, 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Esquemas"), 0);
}

// The wizard's model asks through the form: "Cancelar" takes the choice back, "Aceptar" keeps it.
TEST_F(GeneradorPrueba, TomasDoblesSePreguntanConAceptarYCancelar) {
    mGuion->responder(plataforma::ui::BtCancelar);
    mGuion->responder(plataforma::ui::BtAceptar);
    std::vector<bool> otras;
    Nuevo("GEN", [&](TFmAsistente& a) {
        Pulsar(a, "BtSiguiente");
        Pulsar(a, "RbICT");
        const auto items = Hijo<QGroupBox>(a, "RgICT")->findChildren<QRadioButton*>();
        ASSERT_EQ(items.size(), 4);
        for (int i = 0; i < 2; ++i) {
            items[3]->click();
            otras.push_back(items[3]->isChecked() && !items[0]->isChecked());
        }
        Pulsar(a, "BtCancelar");
    });
    EXPECT_EQ(otras, (std::vector<bool>{false, true}));
    ASSERT_EQ(mGuion->mensajes().size(), 2u);
    for (const plataforma::ui::Mensaje& m : mGuion->mensajes()) {
        EXPECT_EQ(m.texto, QStringLiteral("Pulse Aceptar para seleccionar tomas dobles.\nEsta "
                                          "opción NO SE RECOMIENDA."));
        EXPECT_EQ(m.titulo, QStringLiteral("Tomas Dobles"));
        EXPECT_EQ(m.icono, plataforma::ui::Icono::Aviso);
        EXPECT_EQ(m.botones, unsigned(plataforma::ui::BtAceptar | plataforma::ui::BtCancelar));
    }
}

TEST_F(GeneradorPrueba, F1AbreLaAyudaDelAsistente) {
    Nuevo("GEN", [](TFmAsistente& a) {
        Pulsar(a, "BtSiguiente");
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(Hijo<QRadioButton>(a, "RbMATV"), &f1);
        Pulsar(a, "BtCancelar");
    });
    const auto ayuda = mGuion->llamadas(QStringLiteral("ayuda"));
    ASSERT_EQ(ayuda.size(), 1u);
    EXPECT_EQ(ayuda[0].detalle, QStringLiteral("AYUDADIBUJO.HLP"));
    EXPECT_EQ(ayuda[0].numero, 200);
}

// Every grid's headings fit their columns, four risers shown.
TEST_F(GeneradorPrueba, LasCabecerasDeLasRejillasSeVenEnteras) {
    std::vector<QString> cortadas;
    int rejillas = 0;
    Nuevo("GEN", [&](TFmAsistente& a) {
        Pulsar(a, "BtSiguiente");
        Pulsar(a, "RbICT");
        auto* repartidor = Hijo<QComboBox>(a, "CbRepart");
        repartidor->setCurrentIndex(3);
        repartidor->activated(3);
        Hijo<QSpinBox>(a, "SpBajantes")->setValue(4);
        for (QTableWidget* t : a.findChildren<QTableWidget*>()) {
            ++rejillas;
            QHeaderView* h = t->horizontalHeader();
            for (int c = 0; c < t->columnCount(); ++c)
                if (h->sectionSize(c) < h->sectionSizeHint(c))
                    cortadas.push_back(t->objectName() + QLatin1Char(' ') +
                                       t->horizontalHeaderItem(c)->text());
        }
        Pulsar(a, "BtCancelar");
    });
    EXPECT_EQ(rejillas, 19);
    EXPECT_TRUE(cortadas.empty()) << cortadas.front().toStdString();
}

// The editor links the generator with every other layer: the cable report keeps its own text.
TEST_F(GeneradorPrueba, CableNoLocalizadoSeNombraEnteroEnElPrograma) {
    InformeGeneracion informe;
    informe.NoLocalizados = {5, 12};
    plataforma::ui::mostrarAviso(AvisoGeneracion(informe));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, QStringLiteral("No localizado 5\nNo localizado 12"));
}

// The pass-box question and the wizard show their picture, drawn from the element symbols.
TEST_F(GeneradorPrueba, LaPreguntaDeCajasYElAsistenteMuestranSuDibujo) {
    plataforma::datos::Conexion bd(mEntorno.datos());
    ParametrosGeneracion p;
    InicializacionGenerador(p, "CX1");
    std::vector<std::unique_ptr<QDialog>> ventanas;
    ventanas.push_back(std::make_unique<TfmCPasoNorFin>(1));
    ventanas.push_back(std::make_unique<TFmAsistente>(bd, p));
    for (const auto& v : ventanas) {
        const std::string nombre = v->objectName().toStdString();
        const auto* imagen = Hijo<QLabel>(*v, QStringLiteral("Imagen"));
        EXPECT_TRUE(imagen->isVisibleTo(v.get())) << nombre;
        const QImage dibujo = imagen->pixmap().toImage();
        int tinta = 0;
        for (int y = 0; y < dibujo.height(); ++y)
            for (int x = 0; x < dibujo.width(); ++x) tinta += qAlpha(dibujo.pixel(x, y)) > 0;
        EXPECT_GT(tinta, 200) << nombre;
    }
}

// Neither Esc nor the close box ends the question; the box that says so opens beside it, not
// over the question's first words.
TEST_F(GeneradorPrueba, PreguntaDeCajasDePasoNoSeCierraSinRespuesta) {
    for (const bool escape : {true, false}) {
        mGuion->olvidar();
        TfmCPasoNorFin pregunta(3);
        mGuion->manejarUnaVez(QStringLiteral("TfmCPasoNorFin"), [&](QDialog& d) {
            if (escape)
                d.reject();
            else
                d.close();
            Pulsar(pregunta, "btBajaP");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        EXPECT_FALSE(pregunta.Preguntar());
        EXPECT_EQ(pregunta.Tag(), 2);
        ASSERT_EQ(mGuion->mensajes().size(), 1u) << escape;
        EXPECT_EQ(mGuion->mensajes()[0].texto, QStringLiteral("Pulse un botón para salir"));
        EXPECT_EQ(mGuion->mensajes()[0].junto, &pregunta) << escape;
    }
}

// An ICT installation of two risers: one pass-box question each.
void AsistenteICTDosBajantes(TFmAsistente& a) {
    Pulsar(a, "BtSiguiente");
    Pulsar(a, "RbICT");
    Pulsar(a, "BtSiguiente");
    ElegirCable(a);
    auto* repartidor = Hijo<QComboBox>(a, "CbRepart");
    repartidor->setCurrentIndex(1);
    repartidor->activated(1);
    Hijo<QSpinBox>(a, "SpBajantes")->setValue(2);
    for (int i = 0; i < 7 && a.isVisible(); ++i) Pulsar(a, "BtSiguiente");
}

// Every path of New that ends with a message or asks on the way: the generation (its
// pass-box questions and its closing message) and the conversion (each of its outcomes).
struct CasoEspera {
    const char* nombre;
    bool asistente;      // else the conversion
    const char* fichero; // the old data file's bytes; nullptr: no such file
    const char* aviso;   // New's last message
    int preguntas;
};

class EsperaNuevoPrueba : public GeneradorPrueba,
                          public ::testing::WithParamInterface<CasoEspera> {};

// While the user reads a message or answers a question, nothing is held: another program (the
// quotes program) can write to the data folder.
TEST_P(EsperaNuevoPrueba, OtroProgramaPuedeEscribirMientrasElUsuarioDecide) {
    const CasoEspera& caso = GetParam();
    int esperas = 0;
    std::vector<std::string> bloqueos;
    alPreguntar = [&] {
        ++esperas;
        if (std::string fallo = FalloDeOtroEscritor(); !fallo.empty()) bloqueos.push_back(fallo);
    };
    mGuion->alMostrarMensaje([&](const plataforma::ui::Mensaje&) { alPreguntar(); });
    if (caso.asistente)
        Nuevo("GEN", AsistenteICTDosBajantes);
    else
        NuevoConvertido("GEN", caso.fichero);
    ASSERT_EQ(w->Esquema()->Codigo, "GEN");
    EXPECT_EQ(preguntas, caso.preguntas);
    ASSERT_FALSE(mGuion->mensajes().empty());
    EXPECT_EQ(mGuion->mensajes().back().texto, QString::fromUtf8(caso.aviso));
    EXPECT_EQ(esperas, caso.preguntas + static_cast<int>(mGuion->mensajes().size()));
    EXPECT_TRUE(bloqueos.empty()) << bloqueos.front();
}

INSTANTIATE_TEST_SUITE_P(
    Nuevo, EsperaNuevoPrueba,
    ::testing::Values(CasoEspera{"Asistente", true, nullptr, kGeneradoCorrectamente, 2},
                      CasoEspera{"Conversion", false, "VORN Data File ver 1.2\x0A\x0D\x1A",
                                 "El esquema ha sido generado correctamente", 0},
                      CasoEspera{"ConversionIncorrecta", false,
                                 "VORN Data File ver 1.2\x0D\x0A\x1A",
                                 "Fichero de datos incorrecto", 0},
                      CasoEspera{"ConversionSinFichero", false, nullptr,
                                 "El fichero no existe o no se puede abrir", 0}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- A kill at each wait of New ------------------------------------------------------------

// Forwards to the scripted services and kills the process as its n-th wait for the user starts:
// every message, question, file or colour choice and dialog the program shows.
class ServiciosQueMueren : public plataforma::ui::ServiciosUI {
public:
    ServiciosQueMueren(plataforma::ui::ServiciosUI& guion, int espera)
        : mGuion(guion), mEspera(espera) {}
    using Boton = plataforma::ui::Boton;
    Boton mensaje(const plataforma::ui::Mensaje& m) override {
        Esperar();
        return mGuion.mensaje(m);
    }
    std::optional<QString> pedirTexto(const QString& t, const QString& e,
                                      const QString& i) override {
        Esperar();
        return mGuion.pedirTexto(t, e, i);
    }
    std::optional<QString> abrirFichero(const QString& t, const QString& d,
                                        const QString& f) override {
        Esperar();
        return mGuion.abrirFichero(t, d, f);
    }
    std::optional<QString> guardarFichero(const QString& t, const QString& d,
                                          const QString& f) override {
        Esperar();
        return mGuion.guardarFichero(t, d, f);
    }
    std::optional<QColor> elegirColor(const QColor& inicial) override {
        Esperar();
        return mGuion.elegirColor(inicial);
    }
    int ejecutar(QDialog& dialogo) override {
        Esperar();
        return mGuion.ejecutar(dialogo);
    }
    void cursorEspera(bool activo) override { mGuion.cursorEspera(activo); }
    void copiarTexto(const QString& texto) override { mGuion.copiarTexto(texto); }
    void copiarImagen(const QImage& imagen) override { mGuion.copiarImagen(imagen); }
    bool iniciarPrograma(const QString& p, bool m) override { return mGuion.iniciarPrograma(p, m); }
    bool abrirDocumento(const QString& ruta) override { return mGuion.abrirDocumento(ruta); }
    bool abrirDireccion(const QString& url) override { return mGuion.abrirDireccion(url); }
    void abrirAyuda(const QString& f, int c) override { mGuion.abrirAyuda(f, c); }

private:
    void Esperar() {
        if (++mCuenta == mEspera) ::kill(::getpid(), SIGKILL);
    }
    plataforma::ui::ServiciosUI& mGuion;
    int mEspera;
    int mCuenta = 0;
};

// Runs only as the child of the test below: New by the wizard or by the conversion, killed as
// its n-th wait for the user starts; a New that ends before it exits normally.
TEST_F(GeneradorPrueba, DISABLED_NuevoMatadoEnUnaEspera) {
    if (qgetenv(kHijoDatos).isEmpty()) GTEST_SKIP();
    auto previos = plataforma::ui::instalar(
        std::make_unique<ServiciosQueMueren>(*mGuion, qgetenv(kHijoEspera).toInt()));
    if (qgetenv(kHijoModo) == "asistente")
        Nuevo("GEN", AsistenteICTDosBajantes);
    else
        NuevoConvertido("GEN", "VORN Data File ver 1.2\x0A\x0D\x1A");
    EXPECT_EQ(w->Esquema()->Codigo, "GEN");
    plataforma::ui::instalar(std::move(previos));
}

// New killed at each of its waits, by the wizard and by the conversion, then a start: the
// half-made schematic is gone, with its marker, and nothing of it is listed any more.
TEST_F(GeneradorPrueba, NuevoMatadoEnCadaEsperaNoDejaEsquemaTrasArrancar) {
    const QString temporalHijo = QString::fromStdString(mEntorno.datos()) + "../temporal-hijo";
    ASSERT_TRUE(QDir().mkpath(temporalHijo));
    for (const char* modo : {"asistente", "conversion"}) {
        int muertes = 0;
        for (int espera = 1;; ++espera) {
            SCOPED_TRACE(std::string(modo) + ", espera " + std::to_string(espera));
            QProcess hijo;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QString::fromLatin1(kHijoDatos),
                           QString::fromStdString(mEntorno.ctx.PrefijoDatos));
            entorno.insert(QString::fromLatin1(kHijoRegistro),
                           QString::fromStdString(mEntorno.ctx.FicheroRegistro.string()));
            entorno.insert(QString::fromLatin1(kHijoEspera), QString::number(espera));
            entorno.insert(QString::fromLatin1(kHijoModo), QString::fromLatin1(modo));
            entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // A killed child cannot remove its temporary folder: it goes with this test's.
            entorno.insert(QStringLiteral("TMPDIR"), temporalHijo);
            hijo.setProcessEnvironment(entorno);
            hijo.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=GeneradorPrueba.DISABLED_NuevoMatadoEnUnaEspera"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
            ASSERT_TRUE(hijo.waitForFinished(120000));
            if (hijo.exitStatus() == QProcess::NormalExit) {
                ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardOutput().toStdString();
                break; // New ended before this wait: every wait has had its kill
            }
            ++muertes;
            // The next start, as the program runs it.
            {
                TFmPrincipal inicio(mEntorno.ctx);
                InstalarCicloEsquema(inicio, mEntorno.ctx);
                mGuion->tolerarModalesAjenos(false);
                QTimer::singleShot(0, &inicio, [&] {
                    mGuion->responder(plataforma::ui::BtSi);
                    inicio.close();
                });
                inicio.Iniciar();
            }
            EXPECT_EQ(Filas("SELECT COUNT(*) FROM Esquemas WHERE Cod = 'GEN'"), 0);
            EXPECT_EQ(Filas("SELECT COUNT(*) FROM Paginas WHERE Esquema = 'GEN'"), 0);
            EXPECT_EQ(Filas("SELECT COUNT(*) FROM Elementos WHERE Esquema = 'GEN'"), 0);
            EXPECT_FALSE(std::filesystem::exists(mEntorno.ctx.PrefijoDatos + "GEN00.DBF"));
            namespace reg = plataforma::registro;
            reg::Registro r(reg::Raiz::Usuarios, mEntorno.ctx.FicheroRegistro);
            r.abrirClave(compartido::claves::Principal, true);
            EXPECT_EQ(r.leerTexto(compartido::valores::FinCorrecto), "");
            for (const auto& m : mGuion->mensajes())
                EXPECT_NE(m.texto.toStdString(), CicloEsquemaVentana::kNoLocalizado);
            mGuion->olvidar();
        }
        // The definition, the wizard, a question per riser and the closing message; the
        // definition, the file and the closing message.
        EXPECT_EQ(muertes, std::string(modo) == "asistente" ? 5 : 3);
    }
}

} // namespace
