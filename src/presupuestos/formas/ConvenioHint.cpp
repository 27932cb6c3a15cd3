/*
 * Sends status tips through one replaceable, process-wide handler. An application event filter,
 * installed on first use, passes each status-tip event to the handler in force, and HintVentana
 * sets its status bar's handler and later restores the one before it. A hint is split at '|' into
 * a short tooltip part and a long status part. Help contexts are stored as a widget property and
 * looked up from the focused widget upward when F1 is pressed. The remaining helpers build buttons
 * and read-only boxes in the windows' shared style.
 */
#include "presupuestos/formas/ConvenioHint.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWidget>

namespace presupuestos {

using plataforma::TextoQt;

namespace {

ManejadorHint& Actual() {
    static ManejadorHint manejador;
    return manejador;
}

// Routes every status-tip event of the application to the handler in force.
class FiltroHints : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // With no handler set, the event passes on untouched. With one, the event is consumed so
        // that nothing else shows the tip as well.
        if (evento->type() == QEvent::StatusTip && Actual()) {
            Actual()(static_cast<QStatusTipEvent*>(evento)->tip());
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }
};

void AsegurarFiltro() {
    // Installed once, as a child of qApp. Before qApp exists nothing is installed, and a later
    // call tries again.
    static QObject* filtro = nullptr;
    if (!filtro && qApp) {
        filtro = new FiltroHints(qApp);
        qApp->installEventFilter(filtro);
    }
}

} // namespace

ManejadorHint ManejadorHintAplicacion() {
    return Actual();
}

void PonerManejadorHint(ManejadorHint manejador) {
    AsegurarFiltro();
    Actual() = std::move(manejador);
}

// Example: "Guardar|Guarda los cambios" gives the tooltip "Guardar", while the status tip keeps
// the whole text for ParteLargaHint to cut.
void PonerHint(QWidget* control, const QString& hint) {
    const int barra = hint.indexOf(QLatin1Char('|'));
    control->setToolTip(barra < 0 ? hint : hint.left(barra));
    control->setStatusTip(hint);
}

QString ParteLargaHint(const QString& hint) {
    const int barra = hint.indexOf(QLatin1Char('|'));
    return barra < 0 ? hint : hint.mid(barra + 1);
}

// The previous handler is captured before it is replaced, so Restaurar can put it back.
HintVentana::HintVentana(QStatusBar* barra) : mBarra(barra), mAnterior(ManejadorHintAplicacion()) {
    PonerManejadorHint([this](const QString& hint) { MostrarHint(hint); });
}

HintVentana::~HintVentana() {
    Restaurar();
}

void HintVentana::MostrarHint(const QString& hint) {
    if (mBarra) mBarra->showMessage(ParteLargaHint(hint));
}

void HintVentana::Restaurar() {
    // Once Restaurar or Quitar has cleared mActivo, later calls do nothing, so done and the
    // destructor can both call it safely.
    if (!mActivo) return;
    mActivo = false;
    PonerManejadorHint(mAnterior);
}

// Leaves no handler at all, so the filter lets status tips through unhandled and destruction
// restores nothing.
void HintVentana::Quitar() {
    mActivo = false;
    PonerManejadorHint(nullptr);
}

namespace {

constexpr char kContextoAyuda[] = "contextoAyuda";

} // namespace

void PonerContextoAyuda(QWidget* control, int contexto) {
    control->setProperty(kContextoAyuda, contexto);
}

int ContextoAyudaEn(const QWidget* ventana, int contexto) {
    // Walks from the focused widget up to the window, excluding the window itself. The first
    // nonzero property wins, and an unset property reads as 0.
    for (const QWidget* w = ventana->focusWidget(); w != nullptr && w != ventana;
         w = w->parentWidget()) {
        const int propio = w->property(kContextoAyuda).toInt();
        if (propio != 0) return propio;
    }
    return contexto;
}

void AyudaConF1(QWidget* ventana, int contexto) {
    // WindowShortcut makes F1 work from any control in the window.
    auto* atajo = new QShortcut(QKeySequence(Qt::Key_F1), ventana);
    atajo->setObjectName(QStringLiteral("atajoAyuda"));
    atajo->setContext(Qt::WindowShortcut);
    QObject::connect(atajo, &QShortcut::activated, ventana, [ventana, contexto] {
        plataforma::ui::servicios().abrirAyuda(TextoQt(kFicheroAyuda),
                                               ContextoAyudaEn(ventana, contexto));
    });
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* hint) {
    auto* b = new QPushButton(TextoQt(texto), padre);
    b->setObjectName(TextoQt(nombre));
    // Keeps a focused button from taking over Enter from the window's default button.
    b->setAutoDefault(false);
    if (hint) PonerHint(b, TextoQt(hint));
    return b;
}

QLineEdit* CajaSoloLectura(QWidget* padre, const char* nombre, const QString& texto) {
    auto* e = new QLineEdit(texto, padre);
    e->setObjectName(TextoQt(nombre));
    e->setReadOnly(true);
    // NoFocus keeps the box out of the Tab order.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton* BotonImprimir(QWidget* padre, const char* hint) {
    QPushButton* b = Boton(padre, "buImprimir", "&Imprimir", hint);
    // If the icon theme has no print icon, the button has no icon.
    b->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    return b;
}

} // namespace presupuestos
