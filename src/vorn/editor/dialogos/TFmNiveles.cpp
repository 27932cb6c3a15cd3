/*
 * Edits the signal levels of a schematic header's eight bands in rows placed by fixed geometry.
 * Only the bands of the first page's type are shown. Editar reads the stored levels and returns
 * false after a message when none are found. Preparar shows and places the bands' rows and sizes
 * the window to fit. BtAceptarClick parses the shown boxes onto a copy of mValores and writes it
 * with GrabarNivelesCabecera; a false result means the levels were refused. mCodigo and mValores
 * are set by Editar before the modal run.
 */
#include "vorn/editor/dialogos/TFmNiveles.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Error.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace vorn {

namespace {

namespace ui = plataforma::ui;

// Index b is shared by the title, the box EdB<b> and the entry in NivelesBanda.
constexpr const char* kTitulos[] = {"C.Retorno", "Banda I", "FM",       "Banda III",
                                    "Banda IV",  "Banda V", "FI (950)", "FI (2150)"};
// Row pitch, top margin and fixed window width; the buttons sit at kAncho - 110.
constexpr int kPaso = 32;
constexpr int kArriba = 16;
constexpr int kAncho = 330;

// The window's height by the number of rows shown.
int Alto(std::size_t filas) {
    switch (filas) {
    case 5:
        return 209;
    case 6:
        return 241;
    case 7:
        return 272;
    default:
        // Any count other than 5, 6 or 7, fewer rows as well as eight, gets the full height.
        return 306;
    }
}

} // namespace

TFmNiveles::TFmNiveles(plataforma::datos::Conexion& bd, QWidget* padre) : QDialog(padre), mBd(bd) {
    setObjectName(QStringLiteral("FmNiveles"));
    setWindowTitle(QStringLiteral("Niveles de Señal"));
    for (int b = 0; b < 8; ++b) {
        Titulos[b] = new QLabel(QString::fromUtf8(kTitulos[b]), this);
        Niveles[b] = new QLineEdit(this);
        Niveles[b]->setObjectName(QStringLiteral("EdB%1").arg(b));
        Niveles[b]->setAlignment(Qt::AlignRight);
    }
    BtAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    plataforma::ui::PonerBotonIntro(*this, BtAceptar);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtAceptar->setGeometry(kAncho - 110, kArriba, 95, 28);
    BtCancelar->setGeometry(kAncho - 110, kArriba + 36, 95, 28);
    auto* estado = new QStatusBar(this);
    estado->setSizeGripEnabled(false);
    estado->setObjectName(QStringLiteral("StatusBar1"));
    connect(BtAceptar, &QPushButton::clicked, this, &TFmNiveles::BtAceptarClick);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFmNiveles::Editar(const std::string& codigo) {
    const auto niveles = LeerNivelesCabecera(mBd, codigo);
    // An empty result means no header was found for the code; nothing is shown or kept.
    if (!niveles) {
        ui::mostrarMensaje(QStringLiteral("No se ha podido localizar el esquema"),
                           ui::tituloAplicacion(), ui::Icono::Ninguno);
        return false;
    }
    mCodigo = codigo;
    mValores = *niveles;
    for (int b = 0; b < 8; ++b)
        Niveles[b]->setText(QString::fromStdString(compartido::TextoDosDecimales(mValores[b])));
    Preparar(TipoPrimeraPagina(mBd, codigo));
    ui::servicios().ejecutar(*this);
    return true;
}

void TFmNiveles::Preparar(const std::string& tipo) {
    const auto bandas = BandasDeTipo(tipo);
    for (int b = 0; b < 8; ++b) {
        // Everything is hidden first so that bands from an earlier type do not stay visible.
        Titulos[b]->hide();
        Niveles[b]->hide();
    }
    int fila = 0;
    for (int b : bandas) {
        const int y = kArriba + fila * kPaso;
        // Row 0 is at y 16 and row 2 at 80. The label is set 4 px lower so it lines up with the 24
        // px box.
        Titulos[b]->setGeometry(16, y + 4, 90, 20);
        Niveles[b]->setGeometry(110, y, 90, 24);
        Titulos[b]->show();
        Niveles[b]->show();
        ++fila;
    }
    setFixedSize(kAncho, Alto(bandas.size()));
    // Placed after setFixedSize so the bar spans the last 20 px of the new height.
    if (auto* estado = findChild<QStatusBar*>()) estado->setGeometry(0, height() - 20, kAncho, 20);
}

// A refusal keeps the typed texts and puts the focus in the first band box to mend: a text that is
// no number (said in the standard error box), else a level its band does not take.
void TFmNiveles::BtAceptarClick() {
    NivelesBanda nuevos = mValores;
    for (int b = 0; b < 8; ++b) {
        if (Niveles[b]->isHidden()) continue; // hidden bands keep their stored value
        const std::string texto = Niveles[b]->text().toStdString();
        // A text that does not parse stops the whole save at the first bad box, with the focus
        // left there.
        if (!ui::protegido([&] { nuevos[b] = compartido::TextoAReal(texto); })) {
            ui::Enfocar(*Niveles[b]);
            return;
        }
    }
    bool grabado = false;
    // A failed write closes nothing and leaves the typed texts; a refusal instead returns false in
    // grabado.
    if (!ui::protegido([&] { grabado = GrabarNivelesCabecera(mBd, mCodigo, nuevos); })) return;
    if (!grabado) {
        ui::Mensaje m;
        m.texto = QStringLiteral("Para las banda de FI los niveles serán menores que 106 dB, para "
                                 "las demás bandas serán menores de 117 dB. ");
        m.titulo = QStringLiteral("ATENCIÓN.Niveles incorrectos.");
        m.icono = ui::Icono::Aviso;
        ui::servicios().mensaje(m);
        for (int b = 0; b < 8; ++b) {
            // The focus goes to the first shown band whose level NivelAdmitido rejects.
            if (!Niveles[b]->isHidden() && !NivelAdmitido(b, nuevos[b])) {
                ui::Enfocar(*Niveles[b]);
                break;
            }
        }
        return; // the dialog stays open with what was typed
    }
    accept();
}

} // namespace vorn
