#pragma once
// The words a printed PDF shows, line by line, for tests that read a report as a person would.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

namespace pruebas {

struct PalabraPdf {
    QString texto;
    double x, arriba, abajo;
    double Medio() const { return (arriba + abajo) / 2; }
};

// The lines of a printed PDF as its words, one space between two words and a newline after each
// line, top to bottom and left to right on every page. A line is the words whose vertical middle
// falls within the height of its first word. It reads what was printed and in which order, not
// where one font's widths make `pdftotext -layout` break a line or how many spaces it puts
// between two columns.
inline QString LineasPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    QXmlStreamReader xml(p.readAllStandardOutput());
    QList<QList<PalabraPdf>> paginas;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) paginas.append(QList<PalabraPdf>());
        if (xml.name() != QLatin1String("word") || paginas.isEmpty()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        PalabraPdf palabra{
            {}, a.value("xMin").toDouble(), a.value("yMin").toDouble(), a.value("yMax").toDouble()};
        palabra.texto = xml.readElementText();
        paginas.last().append(palabra);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QString texto;
    for (QList<PalabraPdf>& palabras : paginas) {
        std::sort(palabras.begin(), palabras.end(),
                  [](const PalabraPdf& a, const PalabraPdf& b) { return a.Medio() < b.Medio(); });
        for (qsizetype i = 0; i < palabras.size();) {
            qsizetype fin = i + 1;
            while (fin < palabras.size() && palabras[fin].Medio() <= palabras[i].abajo) ++fin;
            std::sort(palabras.begin() + i, palabras.begin() + fin,
                      [](const PalabraPdf& a, const PalabraPdf& b) { return a.x < b.x; });
            QStringList linea;
            for (; i < fin; ++i) linea.append(palabras[i].texto);
            texto += linea.join(' ') + '\n';
        }
    }
    return texto;
}

} // namespace pruebas
