// F1 and "Ayuda" in every window of the program open a help topic about that window: the topic
// (the section an anchor names, or the page) is headed with the window's caption, or the
// caption holds its heading. A window with a help button answers F1 too. Windows without help
// may ignore both. The windows are read from the sources, so a window added later joins.
#include "VentanasPrograma.h"

#include "comun/Teclear.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "plataforma/ui/ServiciosUIQt.h"
#include "vorn/editor/dialogos/TextosDialogos.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace pruebas {
namespace {

const QString kAyuda = QStringLiteral(VORN_DATA "/ayuda");

class AyudaVentanas : public CatalogoPrueba {
protected:
    plataforma::ui::GuionInstalado mGuion;
};

QString Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString Llano(QString html) {
    return html.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified().toLower();
}

// The headings of a topic: the element its anchor names and, on a page of its own (not the
// program's general page), the page's title.
QStringList Encabezados(const QUrl& tema) {
    const QString html = Leer(tema.toLocalFile());
    QStringList r;
    const QString ancla = tema.fragment();
    if (!ancla.isEmpty()) {
        const auto m = QRegularExpression(QStringLiteral(R"(<(\w+)[^>]*\bid="%1"[^>]*>(.*?)</\1>)")
                                              .arg(QRegularExpression::escape(ancla)),
                                          QRegularExpression::DotMatchesEverythingOption)
                           .match(html);
        if (m.hasMatch()) r << Llano(m.captured(2));
    }
    const bool general =
        QFileInfo(tema.toLocalFile()).fileName() == QStringLiteral("AYUDADIBUJO.html");
    if (ancla.isEmpty() || !general) {
        const auto h1 = QRegularExpression(QStringLiteral("<h1>(.*?)</h1>"),
                                           QRegularExpression::DotMatchesEverythingOption)
                            .match(html);
        if (h1.hasMatch()) r << Llano(h1.captured(1));
    }
    return r;
}

// What the help calls since `desde` opened; each must be about the window.
void ComprobarTemas(const std::vector<plataforma::ui::ServiciosUIGuion::Llamada>& llamadas,
                    std::size_t desde, const QWidget& v, const char* como) {
    const std::string clase = v.metaObject()->className();
    const QString titulo = v.windowTitle().simplified().toLower();
    for (std::size_t i = desde; i < llamadas.size(); ++i) {
        const QUrl tema =
            plataforma::ui::paginaAyuda(kAyuda, llamadas[i].detalle, llamadas[i].numero);
        ASSERT_TRUE(tema.isLocalFile()) << clase << " " << como << " " << llamadas[i].numero;
        bool nombra = false;
        const QStringList encabezados = Encabezados(tema);
        for (const QString& e : encabezados)
            nombra = nombra || (!e.isEmpty() && (e.contains(titulo) || titulo.contains(e)));
        EXPECT_TRUE(nombra) << clase << " (\"" << v.windowTitle().toStdString() << "\") " << como
                            << " opens " << tema.toString().toStdString() << ", headed \""
                            << encabezados.join(" | ").toStdString() << "\"";
    }
}

// The window's visible "Ayuda" button, if it has one.
QPushButton* BotonAyuda(QWidget& v) {
    for (QPushButton* b : v.findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Ayuda"))
            return b;
    return nullptr;
}

// F1 as a person presses it: on the control that has the keys, or the main window's shortcut.
void PulsarF1(QWidget& v) {
    for (QAction* a : v.findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::Key_F1)) {
            a->trigger();
            return;
        }
    QWidget* foco = v.focusWidget() != nullptr ? v.focusWidget() : &v;
    Tecla(foco, Qt::Key_F1);
}

TEST_F(AyudaVentanas, F1YAyudaDeCadaVentanaAbrenUnTemaSobreEsaVentana) {
    const VentanasPrograma ventanas(entorno, *bd);
    std::set<std::string> conAyuda;
    for (const std::string& clase : ClasesDeVentana()) {
        const std::unique_ptr<QWidget> v = ventanas.Crear(clase);
        if (!v) {
            ADD_FAILURE() << "window " << clase << " has no case here";
            continue;
        }
        v->show();
        Activar(*v);
        Procesar();
        const auto ayudas = [&] { return mGuion->llamadas(QStringLiteral("ayuda")); };

        const std::size_t antesF1 = ayudas().size();
        PulsarF1(*v);
        const std::size_t trasF1 = ayudas().size();
        EXPECT_LE(trasF1 - antesF1, 1u) << clase;
        ComprobarTemas(ayudas(), antesF1, *v, "F1");

        if (QPushButton* boton = BotonAyuda(*v)) {
            EXPECT_EQ(trasF1 - antesF1, 1u) << clase << ": \"Ayuda\" but no F1";
            boton->click();
            EXPECT_EQ(ayudas().size() - trasF1, 1u) << clase;
            ComprobarTemas(ayudas(), trasF1, *v, "\"Ayuda\"");
        }
        if (ayudas().size() > antesF1) conAyuda.insert(clase);
        v->hide();
    }
    // The reading finds the windows it should.
    for (const char* c : {"TFmEtiqueta", "TFmListaElementos", "TFmCable", "TfmAmplificador",
                          "TfmAmplificador2", "TFmElemento", "TFmAsistente", "TFmPrincipal"})
        EXPECT_TRUE(conAyuda.count(c)) << c;
}

} // namespace
} // namespace pruebas
