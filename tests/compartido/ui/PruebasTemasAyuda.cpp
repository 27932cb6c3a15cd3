// Every help context the programs' sources use opens a page of the help folder that speaks of
// its window or command: a page of its own or an anchor, never the top of the program's general
// page. The contexts are read from the sources themselves, so a window added later joins.
#include "plataforma/ui/ServiciosUIQt.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kAyuda = QStringLiteral(VORN_DATA "/ayuda");
const QString kFuentes = QStringLiteral(VORN_DATA "/../src");

QString Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The forms a help context takes in the sources: F1 in a window, a control's own context, a
// help call, a button column, a dialog's constructor argument, the rows of menu and button
// tables, and a list window's own context.
const char* const kFormas[] = {
    R"(AyudaConF1\(\s*[^,;]+,\s*(\w+)\s*\))",
    R"((?:"contextoAyuda"|kPropiedadContexto)\s*,\s*([\w.]+)\s*\))",
    R"(PonerContextoAyuda\(\s*[^,;]+,\s*(\w+)\s*\))",
    R"(abrirAyuda\([^;]*,\s*(\w+)\s*\)\s*;)",
    R"(ColumnaBotones\(\s*\*?\w+\s*,\s*(?:"\w*"|\w+)\s*,\s*(\w+))",
    R"(DialogoAmplificador\(\s*padre\s*,[^;{]*,\s*(\d+)\s*\))",
    R"(\{\s*"(?:im|bu)\w+"\s*,[^{};]*,\s*(\d+)\s*\})",
    R"(&TfmMain::\w+\s*,\s*(\d+)\s*\})",
    R"(Montar\(\{[^;]*,\s*(\d+)\s*\}\s*\)\s*;)",
};

// The help contexts used under `carpeta`: numbers, and named constants defined in the same
// file or in its header.
std::set<int> ContextosDelCodigo(const QString& carpeta) {
    std::set<int> contextos;
    QDirIterator it(carpeta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString texto = Leer(ruta);
        const QFileInfo info(ruta);
        const QString definiciones =
            texto + Leer(info.dir().filePath(info.completeBaseName() + QStringLiteral(".h")));
        for (const char* forma : kFormas) {
            auto coincidencias = QRegularExpression(QString::fromLatin1(forma)).globalMatch(texto);
            while (coincidencias.hasNext()) {
                const QString valor = coincidencias.next().captured(1);
                bool numero = false;
                const int n = valor.toInt(&numero);
                if (numero) {
                    contextos.insert(n);
                    continue;
                }
                const auto definicion =
                    QRegularExpression(QStringLiteral(R"(\b%1\s*=\s*(\d+)\s*;)").arg(valor))
                        .match(definiciones);
                if (definicion.hasMatch()) contextos.insert(definicion.captured(1).toInt());
            }
        }
    }
    return contextos;
}

struct Programa {
    const char* carpeta;
    const char* ficheroAyuda;
    std::set<int> muestra; // contexts the reading must find, to show it reads what it should
};

class TemasAyuda : public ::testing::TestWithParam<Programa> {};

TEST_P(TemasAyuda, CadaContextoAbreUnaPaginaOAnclaPropia) {
    const Programa& p = GetParam();
    const std::set<int> contextos = ContextosDelCodigo(kFuentes + "/" + p.carpeta);
    for (int c : p.muestra) EXPECT_TRUE(contextos.count(c)) << "no se encuentra " << c;
    const QString general = QFileInfo(QString::fromLatin1(p.ficheroAyuda)).completeBaseName();
    std::map<QString, int> temas;
    for (int c : contextos) {
        if (c == 0) continue; // the contents: the general page itself
        SCOPED_TRACE(c);
        const QUrl url = plataforma::ui::paginaAyuda(kAyuda, p.ficheroAyuda, c);
        ASSERT_TRUE(url.isLocalFile());
        const QString pagina = QFileInfo(url.toLocalFile()).fileName();
        EXPECT_FALSE(url.fragment().isEmpty() &&
                     (pagina == general + ".html" || pagina == "index.html"))
            << "la página general sin ancla";
        if (!url.fragment().isEmpty()) {
            EXPECT_TRUE(Leer(url.toLocalFile()).contains("id=\"" + url.fragment() + "\""))
                << "falta el ancla " << url.toString().toStdString();
        }
        const auto [otro, nuevo] = temas.emplace(url.toString(), c);
        EXPECT_TRUE(nuevo) << "el mismo tema que " << otro->second;
    }
}

// Each line of a map names a page of the folder and, when it has one, an anchor of that page.
TEST_P(TemasAyuda, ElMapaSoloNombraPaginasYAnclasQueExisten) {
    const QString general =
        QFileInfo(QString::fromLatin1(GetParam().ficheroAyuda)).completeBaseName();
    const QStringList lineas = Leer(kAyuda + "/" + general + ".mapa").split('\n');
    int temas = 0;
    for (const QString& l : lineas) {
        const QString linea = l.trimmed();
        if (linea.isEmpty() || linea.startsWith(';')) continue;
        ++temas;
        const QString destino = linea.section(' ', 1).trimmed();
        const QString pagina = kAyuda + "/" + destino.section('#', 0, 0);
        EXPECT_TRUE(QFileInfo(pagina).isFile()) << linea.toStdString();
        const QString ancla = destino.section('#', 1);
        if (!ancla.isEmpty()) {
            EXPECT_TRUE(Leer(pagina).contains("id=\"" + ancla + "\"")) << linea.toStdString();
        }
    }
    EXPECT_GT(temas, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CadaPrograma, TemasAyuda,
    ::testing::Values(
        Programa{"vorn", "AYUDADIBUJO.HLP", {130, 200, 230, 240, 250, 300, 310, 400, 1010, 1050}},
        Programa{
            "presupuestos", "AYUDAPRESPED.HLP", {10, 100, 104, 200, 1000, 2005, 3001, 4002, 1010}}),
    [](const auto& caso) { return std::string(caso.param.carpeta); });

} // namespace
