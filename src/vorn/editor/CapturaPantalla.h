#pragma once
// "Capturar": a rectangle of the drawing area, dragged on a transparent panel laid over it,
// copied to the clipboard or saved as a bitmap file ("A fichero", "Al portapapeles").

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace vorn {

class TFmPrincipal;
struct ContextoConfiguracion;

class CapturaPantalla : public QObject {
    Q_OBJECT
public:
    CapturaPantalla(TFmPrincipal& ventana, ContextoConfiguracion& ctx);

    // Opening "Capturar": the cross cursor and the panel over the drawing area.
    void imCapturarClick();
    void Afichero1Click() { mDestino = QStringLiteral("fichero"); }
    void Alportapapeles1Click() { mDestino = QStringLiteral("portapapeles"); }

    QWidget* PnTranspa() const { return mPanel; }
    const QString& Destino() const { return mDestino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PnTranspaMouseDown(QPoint punto, bool izquierdo);
    void PnTranspaMouseMove(QPoint punto);
    void PnTranspaMouseUp(QPoint punto);
    void Capturar(const QRect& enPanel);

    TFmPrincipal& mVentana;
    ContextoConfiguracion& mCtx;
    QWidget* mPanel;
    QString mDestino;
    bool mArrastrando = false;
    QPoint mInicio;
    QRect mRectangulo;
};

// Installs the capture on the main window: the "Capturar" submenu and its two items.
CapturaPantalla& InstalarCaptura(TFmPrincipal& ventana, ContextoConfiguracion& ctx);

} // namespace vorn
