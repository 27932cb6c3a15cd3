#pragma once
// "Seleccione ángulo de rotación": the angle an element is turned to, 0 to 360 whole degrees,
// chosen with a track bar, a pie gauge that shows 360 minus the angle, clickable angle labels,
// or a number typed into EdAng and committed with Enter (a number not committed is discarded).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vorn {

// The pie gauge: a full circle is its maximum.
class IndicadorCircular : public QWidget {
    Q_OBJECT
public:
    explicit IndicadorCircular(QWidget* padre = nullptr);
    void setMaximum(int maximo);
    void setValue(int valor);
    int value() const { return mValor; }
    QSize sizeHint() const override { return {90, 90}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int mMaximo = 100;
    int mValor = 0;
};

class TFmSelRotacion : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelRotacion(QWidget* padre = nullptr);

    // Shows the dialog starting at angulo; the chosen angle 0 to 360, -1 when cancelled.
    int ElegirAngulo(int angulo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mostrar();
    void Confirmar();

    QSlider* TbRotar;
    IndicadorCircular* GgRotar;
    QLineEdit* EdAng;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    // The clickable angle labels, each with its value.
    QList<QLabel*> Etiquetas;

    QString mRecordado = QStringLiteral("0");
    bool mEditado = false;
};

} // namespace vorn
