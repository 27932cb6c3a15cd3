// The quote editor's three text pages: their boxes, font and size, bold, italic, underline.
#include "presupuestos/formas/TfmPresup.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

namespace {

// The font size spin of a text page: any text can be typed into it, so a size that is not a
// number reaches the page's size command (which refuses it with its message) instead of being
// silently blocked; its editor's every change is reported.
class CajaTamano : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Builds three text pages, indexed 0 to 2 (Cab, Obs, Pie). Each page has a font combo, a size
    // spin, bold, italic and underline toggles, a paste button and a text box, all kept in
    // mTextos. Estilos, Tamano and Fuentes write from the controls into the box, and Cambiar reads
    // the box's format back into the controls. While Cambiar, or Tamano's reset, writes into the
    // controls, ActualizandoFormato is true, so the controls' signals do not feed back into the
    // box. CargarFuentes fills the combos and must run after the pages exist. Texto hands out a
    // page's text without its formatting.
    QLineEdit* Editor() const { return lineEdit(); }
    // Text that is not a whole number is reported as Intermediate, so the editor keeps it and
    // emits textChanged. A number goes to QSpinBox's own check against the 8 to 100 range. For
    // example, "abc" stays in the box, and "200" is judged by QSpinBox.
    QValidator::State validate(QString& texto, int& posicion) const override {
        bool numero = false;
        texto.trimmed().toInt(&numero);
        return numero ? QSpinBox::validate(texto, posicion) : QValidator::Intermediate;
    }
};

} // namespace

QWidget* TfmPresup::CrearPaginaTexto(int pagina) {
    // These arrays are indexed by pagina, so pagina must be 0, 1 or 2.
    static const std::array<const char*, 3> sufijo{"Cab", "Obs", "Pie"};
    static const std::array<const char*, 3> letra{"cbLetraCabecera", "cbLetraObs", "cbLetraPie"};
    const std::size_t i = static_cast<std::size_t>(pagina);
    const QString s = TextoQt(sufijo[i]);
    auto* p = new QWidget(pgPresupuestos);
    auto* raiz = new QVBoxLayout(p);
    auto* panel = new QHBoxLayout();
    PaginaTexto& t = mTextos[i];
    t.fuente = new QComboBox(p);
    t.fuente->setObjectName(letra[i]);
    PonerHint(t.fuente, pagina == 2
                            ? QStringLiteral("Fuente|Permite elegir el tipo de fuente a utilizar")
                            : QStringLiteral("Fuente|Permite la elección del tipo de letra"));
    t.fuente->setMinimumWidth(180);
    panel->addWidget(t.fuente);
    auto* tamano = new CajaTamano(p);
    t.tamano = tamano;
    t.tamano->setObjectName("edTam" + s);
    // The range is 8 to 100 in steps of 2. The start value of 8 is the same one that Tamano falls
    // back to.
    t.tamano->setRange(8, 100);
    t.tamano->setSingleStep(2);
    t.tamano->setValue(8);
    PonerHint(t.tamano,
              pagina == 0
                  ? QStringLiteral("Tamaño|Permite seleccionar el tamaño de letra deseado")
                  : QStringLiteral("Tamaño|Permite la elección del tamaño de letra deseado"));
    panel->addWidget(t.tamano);
    static const std::array<const char*, 3> hintNegrita{
        "Negrita Ctrl+N|Pone es texto seleccionado en negrita",
        "Negrita Ctrl+N|pone en negrita el texto seleccionado",
        "Negrita Ctrl+N|Pone en negrita el texto seleccionado"};
    // The letters n, k and s are the captions of the bold, italic and underline buttons.
    const std::array<std::pair<const char*, QString>, 3> estilos{
        {{"n", TextoQt(hintNegrita[i])},
         {"k", QStringLiteral("Cursiva o itálica Ctrl+K|Pone el texto seleccionado en cursiva")},
         {"s", QStringLiteral("Subrayado Ctrl+S|Subraya el texto seleccionado")}}};
    static const std::array<const char*, 3> prefijo{"buNeg", "buIta", "buSub"};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* b = new QToolButton(p);
        b->setObjectName(TextoQt(prefijo[k]) + s);
        b->setText(TextoQt(estilos[k].first));
        b->setCheckable(true);
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(19);
        f.setBold(k == 0);
        f.setItalic(k == 1);
        f.setUnderline(k == 2);
        b->setFont(f);
        PonerHint(b, estilos[k].second);
        t.estilos[k] = b;
        panel->addWidget(b);
        // The tags are 4 for bold, 5 for italic and 6 for underline, which are the values Estilos
        // tests.
        const int tag = static_cast<int>(k) + 4;
        ConectarProtegido(b, &QToolButton::toggled, this,
                          [this, pagina, tag](bool abajo) { Estilos(pagina, tag, abajo); });
    }
    auto* pegar = new QToolButton(p);
    pegar->setObjectName("buPegar" + s);
    // The desktop theme's paste icon; without one, the command's name.
    pegar->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    if (pegar->icon().isNull()) pegar->setText(QStringLiteral("Pegar"));
    PonerHint(pegar,
              QStringLiteral("Pegar Ctrl+V|Copia el texto del portapapeles donde está situado el "
                             "cursor"));
    panel->addWidget(pegar);
    panel->addStretch();
    raiz->addLayout(panel);

    t.caja = new QTextEdit(p);
    t.caja->setObjectName("reTex" + s);
    t.caja->setAcceptRichText(false);
    QFont letraCaja(QStringLiteral("MS Sans Serif"));
    letraCaja.setPixelSize(11);
    t.caja->setFont(letraCaja);
    t.caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    raiz->addWidget(t.caja, 1);

    // The paste button writes straight into this page's box through the box's own paste.
    connect(pegar, &QToolButton::clicked, t.caja, &QTextEdit::paste);
    // The spin's textChanged covers numbers accepted by QSpinBox's validation.
    ConectarProtegido(t.tamano, &QSpinBox::textChanged, this,
                      [this, pagina](const QString& texto) { Tamano(pagina, texto); });
    // A text that is no number never reaches the spin's value: its editor reports it. An
    // emptied box is being retyped: nothing to judge yet.
    ConectarProtegido(tamano->Editor(), &QLineEdit::textChanged, this,
                      [this, pagina](const QString& texto) {
                          // For example, "1a" reaches Tamano, which warns and resets the size to
                          // 8, while "12" is left to the spin's own signal.
                          bool numero = false;
                          texto.trimmed().toInt(&numero);
                          if (!numero && !texto.trimmed().isEmpty()) Tamano(pagina, texto);
                      });
    ConectarProtegido(t.fuente, &QComboBox::textActivated, this,
                      [this, pagina](const QString& nombre) { Fuentes(pagina, nombre); });
    // The footer follows its selection; the header and observations their typing.
    if (pagina == 2)
        ConectarProtegido(t.caja, &QTextEdit::cursorPositionChanged, this, [this] { Cambiar(2); });
    else
        ConectarProtegido(t.caja, &QTextEdit::textChanged, this,
                          [this, pagina] { Cambiar(pagina); });
    return p;
}

void TfmPresup::CargarFuentes() {
    // The families are sorted so that every combo lists them in the same order.
    QStringList nombres = QFontDatabase::families();
    nombres.sort();
    for (PaginaTexto& t : mTextos) {
        t.fuente->addItems(nombres);
        // Entry 12 is selected when there are more than 12 families. With 12 or fewer, index -1
        // leaves the combo with no selection.
        t.fuente->setCurrentIndex(nombres.size() > 12 ? 12 : -1);
    }
}

void TfmPresup::Cambiar(int pagina) {
    PaginaTexto& t = mTextos[static_cast<std::size_t>(pagina)];
    // While the flag is set, setChecked, setValue and setCurrentIndex below do not run Estilos,
    // Tamano or Fuentes back into the box.
    ActualizandoFormato = true;
    const QTextCharFormat f = t.caja->currentCharFormat();
    // Any weight of Bold or heavier counts as bold.
    t.estilos[0]->setChecked(f.fontWeight() >= QFont::Bold);
    t.estilos[1]->setChecked(f.fontItalic());
    t.estilos[2]->setChecked(f.fontUnderline());
    // The box's font is set in pixels, so pointSize() returns -1 until Tamano gives it a point
    // size. The spin then shows 8.
    t.tamano->setValue(t.caja->font().pointSize() > 0 ? t.caja->font().pointSize() : 8);
    // findText returns -1 for a family that is not listed, which clears the combo.
    t.fuente->setCurrentIndex(t.fuente->findText(t.caja->font().family()));
    ActualizandoFormato = false;
}

void TfmPresup::Estilos(int pagina, int tag, bool abajo) {
    if (ActualizandoFormato) return;
    QTextEdit* caja = mTextos[static_cast<std::size_t>(pagina)].caja;
    // The format starts empty and gets one property, so the merge changes only that property for
    // the selection or for the next typing.
    QTextCharFormat f;
    if (tag == 4) f.setFontWeight(abajo ? QFont::Bold : QFont::Normal);
    if (tag == 5) f.setFontItalic(abajo);
    if (tag == 6) f.setFontUnderline(abajo);
    caja->mergeCurrentCharFormat(f);
}

// Accepts only a positive whole number. Anything else shows the warning, resets the spin to 8 and
// uses 8. The size applies to the whole box's font, not to the selection.
void TfmPresup::Tamano(int pagina, const QString& texto) {
    if (ActualizandoFormato) return;
    PaginaTexto& t = mTextos[static_cast<std::size_t>(pagina)];
    bool ok = false;
    const int puntos = texto.trimmed().toInt(&ok);
    QFont letra = t.caja->font();
    if (!ok || puntos <= 0) {
        MostrarAviso(textos::kTamanoLetra);
        ActualizandoFormato = true;
        // The flag stops setValue's textChanged from running Tamano again.
        t.tamano->setValue(8);
        ActualizandoFormato = false;
        letra.setPointSize(8);
    } else {
        letra.setPointSize(puntos);
    }
    t.caja->setFont(letra);
}

void TfmPresup::Fuentes(int pagina, const QString& nombre) {
    if (ActualizandoFormato) return;
    QTextEdit* caja = mTextos[static_cast<std::size_t>(pagina)].caja;
    QFont letra = caja->font();
    // Like the size, the family changes the whole box's font.
    letra.setFamily(nombre);
    caja->setFont(letra);
}

std::string TfmPresup::Texto(int pagina) const {
    // Bold, italic and underline are dropped, and the text is converted to UTF-8 bytes.
    return mTextos[static_cast<std::size_t>(pagina)].caja->toPlainText().toStdString();
}

} // namespace presupuestos
