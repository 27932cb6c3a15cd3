// Layout and painting of banded reports.
#include "plataforma/informe/Informe.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Redondeo.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace plataforma::informe {

namespace {

// A4 in report units.
constexpr double kAnchoA4 = 210 * kUnidadesPorMm;
// A4 is 210 × 297 mm; TamanoPagina swaps the two for landscape pages.
constexpr double kAltoA4 = 297 * kUnidadesPorMm;
// Room for an unsized text (its box is only a position).
constexpr double kAnchoLibre = 4000;

QFont FuenteQt(const Fuente& f) {
    QFont q(f.familia);
    // Rounded to whole pixels, never below 1 px, so a zero or tiny size still gives a usable font.
    q.setPixelSize(std::max(1, RedondearEntero(f.pixeles)));
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayada);
    q.setStyleHint(QFont::SansSerif);
    return q;
}

// Left is also the fallback for any value that matches no case.
Qt::Alignment AlineacionQt(Alineacion a) {
    switch (a) {
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Izquierda:
        break;
    }
    return Qt::AlignLeft;
}

// The rectangle a text is drawn in: its own box, or room to its right (left, centred) or to
// its left (right-aligned) when the box has no width.
QRectF CajaTexto(const Elemento& e) {
    QRectF caja = e.caja;
    // With no height, the box is 1.4 times the font's pixels, rounded up; for example, 10 px gives
    // 14.
    if (caja.height() <= 0) caja.setHeight(std::ceil(e.fuente.pixeles * 1.4));
    if (caja.width() <= 0) {
        // For example, a right-aligned text at x = 500 gets a box from −3500 to 500, so the text
        // ends at its x. A centred one gets 2000 units on each side.
        if (e.alineacion == Alineacion::Derecha) {
            caja = QRectF(caja.left() - kAnchoLibre, caja.top(), kAnchoLibre, caja.height());
        } else if (e.alineacion == Alineacion::Centro) {
            caja = QRectF(caja.left() - kAnchoLibre / 2, caja.top(), kAnchoLibre, caja.height());
        } else {
            caja.setWidth(kAnchoLibre);
        }
    }
    return caja;
}

QPageLayout DisenoPagina(const Informe& informe) {
    // Zero margins: with setFullPage, report coordinates start at the paper's edge.
    return QPageLayout(QPageSize(QPageSize::A4),
                       informe.orientacion() == Informe::Orientacion::Apaisada
                           ? QPageLayout::Landscape
                           : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

Fuente FuenteDe(const QFont& letra) {
    Fuente f;
    f.familia = letra.family();
    // A font sized in points has no pixel size, so the points are converted at 96 pixels per 72
    // points; for example, 12 pt → 16 px.
    f.pixeles = letra.pixelSize() > 0 ? letra.pixelSize() : letra.pointSizeF() * 96.0 / 72.0;
    f.negrita = letra.bold();
    f.cursiva = letra.italic();
    f.subrayada = letra.underline();
    return f;
}

// Each '\n' paragraph is laid out on its own, and an empty one yields an empty line, so blank
// lines survive. '\r' is dropped for CRLF texts. A word wider than ancho is broken anywhere. The
// lines are measured with the same QFont that PintarPagina uses.
QStringList AjustarTexto(const QString& texto, const Fuente& fuente, double ancho) {
    QStringList lineas;
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QString parrafo : texto.split(QLatin1Char('\n'))) {
        parrafo.remove(QLatin1Char('\r'));
        if (parrafo.isEmpty()) {
            lineas << QString();
            continue;
        }
        QTextLayout maqueta(parrafo, FuenteQt(fuente));
        maqueta.setTextOption(opcion);
        maqueta.beginLayout();
        for (QTextLine linea = maqueta.createLine(); linea.isValid();
             linea = maqueta.createLine()) {
            linea.setLineWidth(ancho);
            QString t = parrafo.mid(linea.textStart(), linea.textLength());
            while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
            lineas << t;
        }
        maqueta.endLayout();
    }
    return lineas;
}

Elemento Texto(double x, double y, const QString& texto, const Fuente& fuente) {
    Elemento e;
    // A zero box is only a position; CajaTexto gives it room when painted.
    e.caja = QRectF(x, y, 0, 0);
    e.texto = texto;
    e.fuente = fuente;
    return e;
}

Elemento TextoEn(const QRectF& caja, const QString& texto, const Fuente& fuente,
                 Alineacion alineacion) {
    Elemento e;
    e.caja = caja;
    e.texto = texto;
    e.fuente = fuente;
    e.alineacion = alineacion;
    return e;
}

Elemento TextoDerecha(double x, double y, const QString& texto, const Fuente& fuente) {
    Elemento e = Texto(x, y, texto, fuente);
    e.alineacion = Alineacion::Derecha;
    return e;
}

Elemento Marco(const QRectF& caja, double grosor) {
    Elemento e;
    e.tipo = Elemento::Tipo::Marco;
    e.caja = caja;
    e.grosor = grosor;
    return e;
}

Elemento Relleno(const QRectF& caja, const QColor& color) {
    Elemento e;
    e.tipo = Elemento::Tipo::Relleno;
    e.caja = caja;
    e.color = color;
    return e;
}

Elemento Linea(QPointF desde, QPointF hasta, double grosor) {
    Elemento e;
    e.tipo = Elemento::Tipo::Linea;
    // desde becomes the top-left and hasta the bottom-right, even when the rectangle is not
    // normalised, so PintarPagina draws the line in the direction it was given.
    e.caja = QRectF(desde, hasta);
    e.grosor = grosor;
    return e;
}

Elemento Imagen(const QRectF& caja, const QImage& imagen) {
    Elemento e;
    e.tipo = Elemento::Tipo::Imagen;
    e.caja = caja;
    e.imagen = imagen;
    return e;
}

QStringList Pagina::Textos() const {
    std::vector<const Elemento*> textos;
    for (const Elemento& e : elementos) {
        if (e.tipo == Elemento::Tipo::Texto) textos.push_back(&e);
    }
    // Reading order: top first, then left. The stable sort keeps insertion order for texts at the
    // same position.
    std::stable_sort(textos.begin(), textos.end(), [](const Elemento* a, const Elemento* b) {
        if (a->caja.top() != b->caja.top()) return a->caja.top() < b->caja.top();
        return a->caja.left() < b->caja.left();
    });
    QStringList resultado;
    for (const Elemento* e : textos) resultado << e->texto;
    return resultado;
}

Informe::Informe(Orientacion orientacion) : mOrientacion(orientacion) {}

QSizeF Informe::TamanoPagina() const {
    return mOrientacion == Orientacion::Vertical ? QSizeF(kAnchoA4, kAltoA4)
                                                 : QSizeF(kAltoA4, kAnchoA4);
}

void Informe::PonerMargenes(double arriba, double abajo) {
    mMargenArriba = arriba;
    mMargenAbajo = abajo;
}

void Informe::PonerCabeceraPagina(Banda banda, bool desdeSegundaPagina) {
    mCabeceraPagina = std::move(banda);
    mCabeceraDesdeSegunda = desdeSegundaPagina;
}

std::vector<Pagina> Informe::Maquetar() const {
    std::vector<Pagina> paginas;
    const double altoPagina = TamanoPagina().height();
    // Where the footer starts. For example, with bottom margin 10 and a footer 20 high, the body
    // must end by height − 30.
    const double limite = altoPagina - mMargenAbajo - (mPie ? mPie->alto : 0);
    double y = 0;
    double inicioCuerpo = 0;

    auto colocar = [&](const Banda& banda) {
        Pagina& pagina = paginas.back();
        for (Elemento e : banda.elementos) {
            e.caja.translate(0, y);
            if (e.conNumeroPagina) {
                // paginas.size() is the current page's 1-based number at the moment the band is
                // placed.
                e.texto += QString::number(static_cast<int>(paginas.size()));
                e.conNumeroPagina = false;
            }
            pagina.elementos.push_back(std::move(e));
        }
        y += banda.alto;
    };
    auto abrirPagina = [&] {
        paginas.emplace_back();
        y = mMargenArriba;
        // The page header goes on every page, or only from the second page when desdeSegundaPagina
        // is set. The title follows on the first page, and the column header on every page.
        if (mCabeceraPagina && (!mCabeceraDesdeSegunda || paginas.size() > 1)) {
            colocar(*mCabeceraPagina);
        }
        if (paginas.size() == 1 && mTitulo) colocar(*mTitulo);
        if (mCabeceraColumnas) colocar(*mCabeceraColumnas);
        inicioCuerpo = y;
    };
    auto cerrarPagina = [&] {
        if (!mPie) return;
        // The footer is pinned at limite, wherever the body ended.
        y = limite;
        colocar(*mPie);
    };

    abrirPagina();
    for (const Banda& banda : mCuerpo) {
        // A break happens only when the page already holds body bands. A band taller than the room
        // left is still placed on a page with no body yet, and overflows instead of opening pages
        // without end.
        if (y + banda.alto > limite && y > inicioCuerpo) {
            cerrarPagina();
            abrirPagina();
        }
        colocar(banda);
    }
    cerrarPagina();
    return paginas;
}

void PintarPagina(QPainter& pintor, const Pagina& pagina) {
    for (const Elemento& e : pagina.elementos) {
        // save and restore keep one element's pen, brush and font from reaching the next.
        pintor.save();
        switch (e.tipo) {
        case Elemento::Tipo::Texto:
            pintor.setPen(e.color);
            pintor.setFont(FuenteQt(e.fuente));
            pintor.drawText(CajaTexto(e), AlineacionQt(e.alineacion) | Qt::AlignTop, e.texto);
            break;
        case Elemento::Tipo::Marco:
            pintor.setPen(QPen(e.color, e.grosor));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(e.caja);
            break;
        case Elemento::Tipo::Relleno:
            pintor.fillRect(e.caja, e.color);
            break;
        case Elemento::Tipo::Linea:
            pintor.setPen(QPen(e.color, e.grosor));
            pintor.drawLine(e.caja.topLeft(), e.caja.bottomRight());
            break;
        case Elemento::Tipo::Imagen:
            if (!e.imagen.isNull()) {
                // Kept in proportion and centred in its box.
                QSizeF tam = e.imagen.size();
                // For example, a 200 × 100 image in a 100 × 100 box becomes 100 × 50, placed 25
                // units down from the top.
                tam.scale(e.caja.size(), Qt::KeepAspectRatio);
                const QRectF destino(e.caja.center() - QPointF(tam.width() / 2, tam.height() / 2),
                                     tam);
                pintor.drawImage(destino, e.imagen);
            }
            break;
        }
        pintor.restore();
    }
}

QImage RenderizarPagina(const Informe& informe, const Pagina& pagina, double escala) {
    const QSizeF tam = informe.TamanoPagina() * escala;
    // At least 1 × 1 pixel. The fill is needed because a new RGB32 image holds undefined pixels.
    QImage imagen(std::max(1, static_cast<int>(std::ceil(tam.width()))),
                  std::max(1, static_cast<int>(std::ceil(tam.height()))), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.scale(escala, escala);
    PintarPagina(pintor, pagina);
    return imagen;
}

bool Imprimir(const Informe& informe, QPagedPaintDevice& dispositivo,
              const AvanceImpresion& avance) {
    auto* impresora = dynamic_cast<QPrinter*>(&dispositivo);
    if (impresora) impresora->setFullPage(true);
    dispositivo.setPageLayout(DisenoPagina(informe));
    const std::vector<Pagina> paginas = informe.Maquetar();
    const int total = static_cast<int>(paginas.size());
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) {
        throw ErrorFichero("No se ha podido imprimir el informe en la impresora elegida.");
    }
    // One report unit is mapped to 1/96 inch of the device; a 300 dpi device gives 3.125.
    const double escala = dispositivo.logicalDpiX() / 96.0;
    for (int i = 0; i < total; ++i) {
        // avance is called before each page with its 1-based number and the total; false cancels
        // the print.
        if (avance && !avance(i + 1, total)) {
            if (impresora) impresora->abort();
            pintor.end();
            // A file printer cannot always abort: what it wrote is only part of the report.
            if (impresora && !impresora->outputFileName().isEmpty())
                QFile::remove(impresora->outputFileName());
            return false;
        }
        // A new page is started before every page except the first.
        if (i > 0 && !dispositivo.newPage()) {
            throw ErrorFichero("No se ha podido imprimir el informe en la impresora elegida.");
        }
        pintor.save();
        pintor.scale(escala, escala);
        PintarPagina(pintor, paginas[static_cast<std::size_t>(i)]);
        pintor.restore();
    }
    // end() can still fail while the device finishes writing, and that is reported as an error
    // too.
    if (!pintor.end()) {
        throw ErrorFichero("No se ha podido imprimir el informe en la impresora elegida.");
    }
    return true;
}

void GuardarPdf(const Informe& informe, const QString& ruta, const QString& titulo) {
    QPdfWriter pdf(ruta);
    // 300 dpi, so pages are painted at 300/96 = 3.125 device pixels per unit.
    pdf.setResolution(300);
    if (!titulo.isEmpty()) pdf.setTitle(titulo);
    try {
        Imprimir(informe, pdf);
    } catch (const ErrorFichero&) {
        throw ErrorFichero("No se ha podido escribir el fichero " + ruta.toStdString() + ".",
                           ruta.toStdString());
    }
}

} // namespace plataforma::informe
