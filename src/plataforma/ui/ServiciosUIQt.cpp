#include "plataforma/ui/ServiciosUIQt.h"

#include "plataforma/ui/DialogoFichero.h"
#include "plataforma/ui/VentanaAyuda.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace plataforma::ui {

namespace {

struct BotonQt {
    Boton nuestro;
    QMessageBox::StandardButton qt;
    const char* texto;
};

// In the order the buttons stand in a message box, left to right.
constexpr BotonQt kBotones[] = {
    {BtSi, QMessageBox::Yes, "Sí"},
    {BtNo, QMessageBox::No, "No"},
    {BtAceptar, QMessageBox::Ok, "Aceptar"},
    {BtCancelar, QMessageBox::Cancel, "Cancelar"},
    {BtAbortar, QMessageBox::Abort, "Anular"},
    {BtReintentar, QMessageBox::Retry, "Reintentar"},
    {BtIgnorar, QMessageBox::Ignore, "Ignorar"},
};

QMessageBox::Icon iconoQt(Icono i) {
    switch (i) {
    case Icono::Informacion:
        return QMessageBox::Information;
    case Icono::Aviso:
        return QMessageBox::Warning;
    case Icono::Error:
        return QMessageBox::Critical;
    case Icono::Pregunta:
        return QMessageBox::Question;
    case Icono::Ninguno:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget* padre() {
    return QApplication::activeWindow();
}

// Hands the activation and the keys back, once a modal window has closed, to the window and the
// control that had them before. A window manager gives back the activation; on a bare X server
// nothing does, the window stays inactive, and focus moves inside it then send no focus events: a
// validated box would not see its next leave. Activation arrives later than the request: a modal
// opened right after another one (a question, then the print dialog) finds no active window and
// hands back to the window the first one did. The keys go back to the control that had them or,
// when it is gone (a cell editor closed meanwhile), to the nearest of its parents that can take
// them (the grid, at its current cell).
class DevolverActivacion {
public:
    DevolverActivacion() : mVentana(QApplication::activeWindow()) {
        if (!mVentana) mVentana = sDevuelta;
        QWidget* foco = QApplication::focusWidget();
        if (!foco && mVentana) foco = mVentana->focusWidget();
        for (QWidget* w = foco; w != nullptr && w != mVentana; w = w->parentWidget())
            mControles.emplace_back(w);
    }
    ~DevolverActivacion() {
        if (!mVentana || !mVentana->isVisible()) return;
        sDevuelta = mVentana;
        if (!mVentana->isActiveWindow()) mVentana->activateWindow();
        for (const QPointer<QWidget>& w : mControles) {
            if (w && w->window() == mVentana && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() != Qt::NoFocus || w->focusProxy() != nullptr)) {
                if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    DevolverActivacion(const DevolverActivacion&) = delete;
    DevolverActivacion& operator=(const DevolverActivacion&) = delete;

private:
    QPointer<QWidget> mVentana;
    std::vector<QPointer<QWidget>> mControles; // the control with the keys, then its parents
    static inline QPointer<QWidget> sDevuelta;
};

} // namespace

QPoint posicionJunto(const QSize& caja, const QRect& junto, const QRect& pantalla) {
    constexpr int kHueco = 8;
    const int arriba = std::clamp(junto.top(), pantalla.top(),
                                  std::max(pantalla.top(), pantalla.bottom() + 1 - caja.height()));
    if (junto.right() + kHueco + caja.width() <= pantalla.right() + 1)
        return {junto.right() + 1 + kHueco, arriba};
    if (junto.left() - kHueco - caja.width() >= pantalla.left())
        return {junto.left() - kHueco - caja.width(), arriba};
    const int izquierda =
        std::clamp(junto.left(), pantalla.left(),
                   std::max(pantalla.left(), pantalla.right() + 1 - caja.width()));
    if (junto.bottom() + kHueco + caja.height() <= pantalla.bottom() + 1)
        return {izquierda, junto.bottom() + 1 + kHueco};
    return {izquierda, std::max(pantalla.top(), junto.top() - kHueco - caja.height())};
}

namespace {

// Moves the box beside `junto` within the available area of junto's screen.
void colocarJunto(QWidget& caja, const QWidget& junto) {
    const QScreen* pantalla = junto.screen();
    if (pantalla == nullptr) return;
    caja.move(posicionJunto(caja.frameGeometry().size(), junto.frameGeometry(),
                            pantalla->availableGeometry()));
}

} // namespace

Boton ServiciosUIQt::mensaje(const Mensaje& m) {
    const DevolverActivacion devolver;
    QMessageBox caja(padre());
    caja.setWindowTitle(m.titulo.isEmpty() ? tituloAplicacion() : m.titulo);
    caja.setText(m.texto);
    caja.setIcon(iconoQt(m.icono));
    if (!m.detalle.isEmpty()) {
        caja.setDetailedText(m.detalle);
    }
    const unsigned botones = m.botones == BtNinguno ? unsigned(BtAceptar) : m.botones;
    QPushButton* porDefecto = nullptr;
    QPushButton* escape = nullptr;
    QPushButton* primero = nullptr;
    for (const auto& b : kBotones) {
        if ((botones & b.nuestro) == 0) {
            continue;
        }
        QPushButton* boton = caja.addButton(b.qt);
        boton->setText(QString::fromUtf8(b.texto));
        if (primero == nullptr) {
            primero = boton;
        }
        if (m.defecto == b.nuestro) {
            porDefecto = boton;
        }
        if (b.nuestro == BtCancelar || (b.nuestro == BtNo && (botones & BtCancelar) == 0)) {
            escape = boton;
        }
    }
    caja.setDefaultButton(porDefecto != nullptr ? porDefecto : primero);
    if (escape != nullptr) {
        caja.setEscapeButton(escape);
    } else if (botones == BtAceptar) {
        caja.setEscapeButton(primero);
    }
    if (m.junto != nullptr) {
        // Placed before it shows, from the size it expects, and again once shown, from the
        // size it took.
        caja.adjustSize();
        colocarJunto(caja, *m.junto);
        QTimer::singleShot(0, &caja, [&caja, junto = QPointer<const QWidget>(m.junto)] {
            if (junto) colocarJunto(caja, *junto);
        });
    }
    caja.exec();
    const auto pulsado = caja.standardButton(caja.clickedButton());
    for (const auto& b : kBotones) {
        if (b.qt == pulsado) {
            return b.nuestro;
        }
    }
    return (botones & BtCancelar) != 0 ? BtCancelar : BtNinguno;
}

std::optional<QString> ServiciosUIQt::pedirTexto(const QString& titulo, const QString& etiqueta,
                                                 const QString& inicial) {
    const DevolverActivacion devolver;
    QInputDialog caja(padre());
    caja.setWindowTitle(titulo);
    caja.setLabelText(etiqueta);
    caja.setTextValue(inicial);
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caja.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return caja.textValue();
}

namespace {

// The file chosen in one of our file dialogs; none when cancelled. A name typed into a data
// folder is refused: no file there is the user's to open or replace.
std::optional<QString> elegirFichero(QWidget* padre, const QString& titulo, const QString& dir,
                                     const QString& filtro, bool guardar) {
    const DevolverActivacion devolver;
    const auto dialogo = crearDialogoFichero(padre, titulo, dir, filtro, guardar);
    if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty())
        return std::nullopt;
    const QString f = dialogo->selectedFiles().constFirst();
    if (f.isEmpty()) return std::nullopt;
    if (esCarpetaDeDatos(QFileInfo(f).absolutePath())) {
        mostrarMensaje(QStringLiteral("No se puede utilizar un archivo de la carpeta de datos "
                                      "del programa:\n") +
                           f,
                       tituloAplicacion(), Icono::Aviso);
        return std::nullopt;
    }
    return f;
}

} // namespace

std::optional<QString> ServiciosUIQt::abrirFichero(const QString& titulo, const QString& dir,
                                                   const QString& filtro) {
    return elegirFichero(padre(), titulo, dir, filtro, false);
}

std::optional<QString> ServiciosUIQt::guardarFichero(const QString& titulo, const QString& dir,
                                                     const QString& filtro) {
    return elegirFichero(padre(), titulo, dir, filtro, true);
}

std::optional<QColor> ServiciosUIQt::elegirColor(const QColor& inicial) {
    const DevolverActivacion devolver;
    QColorDialog caja(inicial, padre());
    caja.setWindowTitle(QStringLiteral("Color"));
    if (caja.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return caja.selectedColor();
}

int ServiciosUIQt::ejecutar(QDialog& dialogo) {
    const DevolverActivacion devolver;
    return dialogo.exec();
}

void ServiciosUIQt::cursorEspera(bool activo) {
    if (activo) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

void ServiciosUIQt::copiarTexto(const QString& texto) {
    QApplication::clipboard()->setText(texto);
}

void ServiciosUIQt::copiarImagen(const QImage& imagen) {
    QApplication::clipboard()->setImage(imagen);
}

bool ServiciosUIQt::iniciarPrograma(const QString& programa, bool /*maximizado*/) {
    // A detached process chooses its own window state; nothing passes on its command line.
    const QFileInfo info(programa);
    if (!info.exists() || !info.isExecutable()) {
        return false;
    }
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

bool ServiciosUIQt::abrirDocumento(const QString& ruta) {
    if (!QFileInfo::exists(ruta)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
}

bool ServiciosUIQt::abrirDireccion(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

QString temaDelMapa(const QString& dir, const QString& ficheroAyuda, int contexto) {
    QFile mapa(
        QDir(dir).filePath(QFileInfo(ficheroAyuda).completeBaseName() + QStringLiteral(".mapa")));
    if (!mapa.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!mapa.atEnd()) {
        const QString linea = QString::fromUtf8(mapa.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(u';')) continue;
        const qsizetype blanco = linea.indexOf(u' ');
        bool numero = false;
        if (blanco > 0 && linea.left(blanco).toInt(&numero) == contexto && numero)
            return linea.mid(blanco + 1).trimmed();
    }
    return {};
}

QUrl paginaAyuda(const QString& dir, const QString& ficheroAyuda, int contexto) {
    if (dir.isEmpty()) {
        return {};
    }
    const QDir carpeta(dir);
    // A topic of the map names a page of the folder itself, never a path outside it.
    const QString tema = temaDelMapa(dir, ficheroAyuda, contexto);
    const QString pagina = tema.section(u'#', 0, 0);
    if (!pagina.isEmpty() && !pagina.contains(u'/') && !pagina.contains(u'\\') &&
        QFileInfo(carpeta.filePath(pagina)).isFile()) {
        QUrl url = QUrl::fromLocalFile(carpeta.filePath(pagina));
        const QString ancla = tema.section(u'#', 1);
        if (!ancla.isEmpty()) url.setFragment(ancla);
        return url;
    }
    const QString nombre = QFileInfo(ficheroAyuda).completeBaseName();
    QStringList candidatas;
    if (contexto != 0) {
        candidatas << QStringLiteral("%1_%2.html").arg(nombre).arg(contexto);
    }
    candidatas << nombre + QStringLiteral(".html") << QStringLiteral("index.html");
    for (const QString& c : candidatas) {
        const QString ruta = carpeta.filePath(c);
        if (QFileInfo::exists(ruta)) {
            return QUrl::fromLocalFile(ruta);
        }
    }
    return {};
}

void ServiciosUIQt::abrirAyuda(const QString& ficheroAyuda, int contexto) {
    const QUrl pagina = paginaAyuda(directorioAyuda(), ficheroAyuda, contexto);
    if (!pagina.isEmpty()) {
        MostrarAyuda(pagina);
    } else {
        Mensaje m;
        m.texto = QStringLiteral("No se encuentra la ayuda en ") +
                  QDir::toNativeSeparators(directorioAyuda());
        m.titulo = tituloAplicacion();
        m.icono = Icono::Aviso;
        mensaje(m);
    }
}

} // namespace plataforma::ui
