/*
 * Lets the user pick a rotation angle in whole degrees with a slider, a pie gauge, clickable angle
 * labels or a number typed into EdAng. Every slider change goes through Mostrar, which redraws the
 * gauge, rewrites EdAng and stores that text in mRecordado as the last committed angle. mEditado
 * is set only by typing and tells the buttons whether EdAng holds an uncommitted number. The
 * dialog filters events on EdAng and on the labels: focus in and out save and restore mRecordado,
 * Enter runs Confirmar, and a click on a label moves the slider. ElegirAngulo seeds the slider,
 * runs the dialog and parses EdAng's text as the result.
 */
#include "vorn/editor/dialogos/TFmSelRotacion.h"

#include "compartido/Numeros.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

IndicadorCircular::IndicadorCircular(QWidget* padre) : QWidget(padre) {
    setMinimumSize(70, 70);
}

void IndicadorCircular::setMaximum(int maximo) {
    // The floor of 1 keeps paintEvent's division by mMaximo defined: setMaximum(0) stores 1.
    mMaximo = std::max(maximo, 1);
    update();
}

void IndicadorCircular::setValue(int valor) {
    // Clamped against the current maximum, so setMaximum must come first: with the default 100,
    // setValue(270) would store 100.
    mValor = std::clamp(valor, 0, mMaximo);
    update();
}

void IndicadorCircular::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller side less 4 px keeps the outline inside the widget: a 90×70 widget gives a 66 px
    // square at (12, 2).
    const int lado = std::min(width(), height()) - 4;
    const QRectF caja((width() - lado) / 2.0, (height() - lado) / 2.0, lado, lado);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(caja);
    // The highlighted pie is painted over the base circle: mValor 90 of 360 gives a span of -1440,
    // a quarter turn.
    p.setBrush(palette().color(QPalette::Highlight));
    // From the top, clockwise, in sixteenths of a degree.
    p.drawPie(caja, 90 * 16, -static_cast<int>(360.0 * 16 * mValor / mMaximo));
}

TFmSelRotacion::TFmSelRotacion(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmSelRotacion"));
    setWindowTitle(QStringLiteral("Seleccione ángulo de rotación"));

    TbRotar = new QSlider(Qt::Horizontal, this);
    TbRotar->setObjectName(QStringLiteral("TbRotar"));
    // The range is inclusive, so the slider and the "360º" label can give 360, while Confirmar
    // wraps typed numbers to 0..359.
    TbRotar->setRange(0, 360);
    TbRotar->setTickInterval(45);
    TbRotar->setTickPosition(QSlider::TicksBelow);
    GgRotar = new IndicadorCircular(this);
    GgRotar->setObjectName(QStringLiteral("GgRotar"));
    GgRotar->setMaximum(360);
    EdAng = new QLineEdit(QStringLiteral("0"), this);
    EdAng->setObjectName(QStringLiteral("EdAng"));
    // Three characters admit numbers such as "-90" or "720", which Confirmar wraps into 0..359.
    EdAng->setMaxLength(3);
    EdAng->installEventFilter(this);
    BtAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    // Enter commits the typed angle; it never closes the dialog.
    plataforma::ui::PonerBotonIntro(*this, nullptr);

    // Around the gauge and under the track bar.
    struct DefEtiqueta {
        const char* nombre;
        const char* texto;
        int valor;
    };
    // The order matters: entries 0 to 3 go around the gauge and 4 to 7 under the slider, by index
    // in Etiquetas.
    const DefEtiqueta defs[] = {
        {"Lb0", "0º", 0},  {"Lb90", "90º", 90},  {"Lb180", "180º", 180},  {"Lb270", "270º", 270},
        {"LbR0", "0º", 0}, {"LbR90", "90º", 90}, {"LbR270", "270º", 270}, {"LbR360", "360º", 360},
    };
    for (const auto& d : defs) {
        auto* l = new QLabel(QString::fromUtf8(d.texto), this);
        l->setObjectName(QString::fromLatin1(d.nombre));
        // eventFilter reads this property back to move the slider when the label is clicked.
        l->setProperty("angulo", d.valor);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        Etiquetas.push_back(l);
    }

    // A 3×3 grid with the gauge in the centre cell and the four compass labels in the cells around
    // it.
    auto* rosa = new QGridLayout;
    rosa->addWidget(Etiquetas[0], 1, 2, Qt::AlignLeft | Qt::AlignVCenter); // 0 to the right
    rosa->addWidget(Etiquetas[1], 0, 1, Qt::AlignHCenter);                 // 90 on top
    rosa->addWidget(Etiquetas[2], 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    rosa->addWidget(Etiquetas[3], 2, 1, Qt::AlignHCenter);
    rosa->addWidget(GgRotar, 1, 1);
    auto* regla = new QHBoxLayout;
    regla->addWidget(Etiquetas[4]);
    regla->addStretch();
    regla->addWidget(Etiquetas[5]);
    regla->addStretch();
    regla->addWidget(Etiquetas[6]);
    regla->addStretch();
    regla->addWidget(Etiquetas[7]);
    auto* angulo = new QHBoxLayout;
    angulo->addStretch();
    angulo->addWidget(EdAng);
    angulo->addWidget(new QLabel(QStringLiteral("º"), this));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtAceptar);
    botones->addWidget(BtCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rosa);
    todo->addWidget(TbRotar);
    todo->addLayout(regla);
    todo->addLayout(angulo);
    todo->addLayout(botones);

    // Every slider move, including one made by setValue, rewrites EdAng and mRecordado through
    // Mostrar.
    connect(TbRotar, &QSlider::valueChanged, this, [this] { Mostrar(); });
    // textEdited is emitted only for user typing, not for setText, so mEditado marks only
    // uncommitted input.
    connect(EdAng, &QLineEdit::textEdited, this, [this] { mEditado = true; });
    // ElegirAngulo parses EdAng after accept, so the remembered text is put back first.
    connect(BtAceptar, &QPushButton::clicked, this, [this] {
        // A typed angle not committed with Enter is discarded.
        if (mEditado) EdAng->setText(mRecordado);
        mEditado = false;
        accept();
    });
    connect(BtCancelar, &QPushButton::clicked, this, [this] {
        EdAng->setText(QStringLiteral("-1"));
        mEditado = false;
        reject();
    });
}

void TFmSelRotacion::Mostrar() {
    // The gauge fills the complement: slider 90 fills 270 of 360, three quarters.
    GgRotar->setValue(360 - TbRotar->value());
    EdAng->setText(QString::number(TbRotar->value()));
    // mRecordado is what focus-out, an invalid entry and an uncommitted "&Aceptar" restore.
    mRecordado = EdAng->text();
    mEditado = false;
}

void TFmSelRotacion::Confirmar() {
    // Any std::exception from the conversion is treated as input that is not a number.
    std::int32_t n = 0;
    try {
        n = compartido::TextoAEntero(EdAng->text().toStdString());
    } catch (const std::exception& e) {
        // Not a number: the remembered angle stays.
        EdAng->setText(mRecordado);
        mEditado = false;
        ui::mostrarError(e);
        return;
    }
    while (n < 0) n += 360;
    // Traced: "-90" becomes 270, "450" becomes 90, "360" becomes 0.
    n %= 360;
    // Setting the same position emits nothing: show it anyway.
    TbRotar->setValue(n);
    Mostrar();
}

bool TFmSelRotacion::eventFilter(QObject* objeto, QEvent* evento) {
    // EdAng's events are checked first; all other objects are only checked for a label click.
    if (objeto == EdAng) {
        if (evento->type() == QEvent::FocusIn) {
            mRecordado = EdAng->text();
            mEditado = false;
        } else if (evento->type() == QEvent::FocusOut) {
            // Leaving the box discards uncommitted typing.
            EdAng->setText(mRecordado);
            mEditado = false;
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                Confirmar();
                // Returning true stops Enter here, so it reaches neither the line edit nor the
                // dialog.
                return true;
            }
        }
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        // Only the angle labels carry the filter and the property; the check keeps other objects
        // out.
        if (auto* l = qobject_cast<QLabel*>(objeto); l != nullptr && Etiquetas.contains(l)) {
            TbRotar->setValue(l->property("angulo").toInt());
            Mostrar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

int TFmSelRotacion::ElegirAngulo(int angulo) {
    // Starting at the value the slider already holds emits nothing, so Mostrar is called directly.
    TbRotar->setValue(angulo);
    Mostrar();
    // Only "&Aceptar" turns the element: Esc and the title bar's close leave it as it was.
    if (ui::servicios().ejecutar(*this) != QDialog::Accepted) return -1;
    // After accept, EdAng holds the last committed angle, 0 to 360.
    return compartido::TextoAEntero(EdAng->text().toStdString());
}

} // namespace vorn
