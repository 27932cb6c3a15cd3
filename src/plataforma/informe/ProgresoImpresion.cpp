// Progress window of a print run.
#include "plataforma/informe/ProgresoImpresion.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace plataforma::informe {

// Keeps its own copy of the report but only a reference to the printer, which must outlive the
// window. The bar starts at 0 of 1, so it shows empty until the first page.
ProgresoImpresion::ProgresoImpresion(const Informe& informe, QPrinter& impresora,
                                     const QString& titulo, QWidget* padre)
    : QDialog(padre), mInforme(informe), mImpresora(impresora) {
    setObjectName(QStringLiteral("ProgresoImpresion"));
    setWindowTitle(titulo);
    LbPagina = new QLabel(QStringLiteral("Preparando la impresión..."), this);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));
    PbPaginas = new QProgressBar(this);
    PbPaginas->setObjectName(QStringLiteral("PbPaginas"));
    PbPaginas->setRange(0, 1);
    PbPaginas->setValue(0);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtCancelar);
    botones->addStretch(1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(LbPagina);
    capa->addWidget(PbPaginas);
    capa->addLayout(botones);
    setMinimumWidth(320);
    // Cancel goes to the overridden reject, so during a run it only flags the stop.
    connect(BtCancelar, &QPushButton::clicked, this, &ProgresoImpresion::reject);
}

void ProgresoImpresion::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Once the window is up and its loop runs.
    if (!mEmpezado) QTimer::singleShot(0, this, &ProgresoImpresion::Imprimir);
}

// Before and after a run this closes the window as usual. During a run it only records the stop,
// which Avanzar returns as false. The window is then closed by done in Imprimir.
void ProgresoImpresion::reject() {
    if (!mImprimiendo) {
        QDialog::reject();
        return;
    }
    mCancelado = true;
    BtCancelar->setEnabled(false);
    LbPagina->setText(QStringLiteral("Cancelando la impresión..."));
}

// The bar counts finished pages: page 3 of 10 sets it to 2 of 10. A press handled in processEvents
// is seen by the return just below, so the run stops before this page prints.
bool ProgresoImpresion::Avanzar(int pagina, int total) {
    if (!mCancelado) {
        LbPagina->setText(QStringLiteral("Imprimiendo página %1 de %2").arg(pagina).arg(total));
        PbPaginas->setRange(0, total);
        PbPaginas->setValue(pagina - 1);
    }
    // Lets the window repaint and the user press the button.
    QApplication::processEvents();
    return !mCancelado;
}

// An exception is stored rather than let out, so done still ends the modal loop. With completo
// left false, the result is Rejected.
void ProgresoImpresion::Imprimir() {
    if (mEmpezado) return;
    mEmpezado = true;
    mImprimiendo = true;
    bool completo = false;
    try {
        completo = informe::Imprimir(
            mInforme, mImpresora, [this](int pagina, int total) { return Avanzar(pagina, total); });
    } catch (...) {
        mError = std::current_exception();
    }
    mImprimiendo = false;
    done(completo ? QDialog::Accepted : QDialog::Rejected);
}

// The stored exception is raised only after the window has closed. True needs both an accepted
// close and a run that started.
bool ImprimirConProgreso(const Informe& informe, QPrinter& impresora, const QString& titulo,
                         QWidget* padre) {
    ProgresoImpresion ventana(informe, impresora, titulo, padre);
    const int resultado = ui::servicios().ejecutar(ventana);
    if (ventana.mError) std::rethrow_exception(ventana.mError);
    return resultado == QDialog::Accepted && ventana.mEmpezado;
}

} // namespace plataforma::informe
