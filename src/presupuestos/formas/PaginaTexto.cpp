/*
 * Builds one text page: a toolbar with a font combo, a size spin, bold, italic and underline
 * toggles and a paste button, above a QTextEdit. The control handlers apply font, size and style
 * to the box. Cambiar, run as the box changes, copies the box's format back into the controls.
 * ActualizandoFormato is raised while Cambiar or Tamano move controls themselves, so the handlers
 * those moves trigger return without writing back to the box. The page number picks the names,
 * hints and change signal.
 */
#include "presupuestos/formas/PaginaTexto.h"

#include "plataforma/base/TextoQt.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;

namespace {

// The font size spin of a text page: any text can be typed into it, so a size that is not a
// number reaches the page's size command (which refuses it with its message) instead of being
// silently blocked; its editor's every change is reported.
class CajaTamano : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    QLineEdit* Editor() const { return lineEdit(); }
    // A numeric text goes through the spin's own range check. Any other text is Intermediate,
    // which the editor keeps without changing the value: "abc" stays typed while the value keeps
    // its last number.
    QValidator::State validate(QString& texto, int& posicion) const override {
        bool numero = false;
        texto.trimmed().toInt(&numero);
        return numero ? QSpinBox::validate(texto, posicion) : QValidator::Intermediate;
    }
};

// Indexed by the page number, so pagina must be 0, 1 or 2; each suffix ends the page's control
// names.
const std::array<const char*, 3> kSufijos{"Cab", "Obs", "Pie"};

} // namespace

PaginaTexto::PaginaTexto(int pagina, QWidget* padre)
    : QWidget(padre), mPagina(pagina),
      mSufijo(TextoQt(kSufijos[static_cast<std::size_t>(pagina)])) {
    auto* raiz = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout();
    // The controls must exist before they are added to the panel.
    CrearControles();
    panel->addWidget(mFuente);
    panel->addWidget(mTamano);
    for (QToolButton* b : mEstilos) panel->addWidget(b);
    panel->addWidget(mPegar);
    panel->addStretch();
    raiz->addLayout(panel);
    CrearCaja();
    raiz->addWidget(mCaja, 1);
    // Conectar runs last because it joins the controls to mCaja, so both must already exist.
    Conectar();
}

void PaginaTexto::CrearControles() {
    static const std::array<const char*, 3> letra{"cbLetraCabecera", "cbLetraObs", "cbLetraPie"};
    mFuente = new QComboBox(this);
    mFuente->setObjectName(letra[static_cast<std::size_t>(mPagina)]);
    PonerHint(mFuente, mPagina == 2
                           ? QStringLiteral("Fuente|Permite elegir el tipo de fuente a utilizar")
                           : QStringLiteral("Fuente|Permite la elección del tipo de letra"));
    mFuente->setMinimumWidth(180);
    mTamano = new CajaTamano(this);
    mTamano->setObjectName("edTam" + mSufijo);
    // The range is 8 to 100 in steps of 2; 8 is also the size that Cambiar and Tamano fall back
    // to.
    mTamano->setRange(8, 100);
    mTamano->setSingleStep(2);
    mTamano->setValue(8);
    PonerHint(mTamano,
              mPagina == 0
                  ? QStringLiteral("Tamaño|Permite seleccionar el tamaño de letra deseado")
                  : QStringLiteral("Tamaño|Permite la elección del tamaño de letra deseado"));
    CrearEstilos();
    mPegar = new QToolButton(this);
    mPegar->setObjectName("buPegar" + mSufijo);
    // The desktop theme's paste icon; without one, the command's name.
    mPegar->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    // Without a theme icon, the button shows the word "Pegar".
    if (mPegar->icon().isNull()) mPegar->setText(QStringLiteral("Pegar"));
    PonerHint(mPegar,
              QStringLiteral("Pegar Ctrl+V|Copia el texto del portapapeles donde está situado el "
                             "cursor"));
}

void PaginaTexto::CrearEstilos() {
    static const std::array<const char*, 3> hintNegrita{
        "Negrita Ctrl+N|Pone es texto seleccionado en negrita",
        "Negrita Ctrl+N|pone en negrita el texto seleccionado",
        "Negrita Ctrl+N|Pone en negrita el texto seleccionado"};
    const std::array<std::pair<const char*, QString>, 3> estilos{
        {{"n", TextoQt(hintNegrita[static_cast<std::size_t>(mPagina)])},
         {"k", QStringLiteral("Cursiva o itálica Ctrl+K|Pone el texto seleccionado en cursiva")},
         {"s", QStringLiteral("Subrayado Ctrl+S|Subraya el texto seleccionado")}}};
    static const std::array<const char*, 3> prefijo{"buNeg", "buIta", "buSub"};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(TextoQt(prefijo[k]) + mSufijo);
        b->setText(TextoQt(estilos[k].first));
        b->setCheckable(true);
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(19);
        f.setBold(k == 0);
        f.setItalic(k == 1);
        f.setUnderline(k == 2);
        b->setFont(f);
        PonerHint(b, estilos[k].second);
        mEstilos[k] = b;
        // The tags are 4, 5 and 6 for bold, italic and underline, which are the values Estilos
        // tests.
        const int tag = static_cast<int>(k) + 4;
        ConectarProtegido(b, &QToolButton::toggled, this,
                          [this, tag](bool abajo) { Estilos(tag, abajo); });
    }
}

void PaginaTexto::CrearCaja() {
    mCaja = new QTextEdit(this);
    mCaja->setObjectName("reTex" + mSufijo);
    // Pasted or dropped content enters as plain text only.
    mCaja->setAcceptRichText(false);
    QFont letraCaja(QStringLiteral("MS Sans Serif"));
    letraCaja.setPixelSize(11);
    mCaja->setFont(letraCaja);
    mCaja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void PaginaTexto::Conectar() {
    connect(mPegar, &QToolButton::clicked, mCaja, &QTextEdit::paste);
    ConectarProtegido(mTamano, &QSpinBox::textChanged, this, &PaginaTexto::Tamano);
    // A text that is no number never reaches the spin's value: its editor reports it. An
    // emptied box is being retyped: nothing to judge yet.
    ConectarProtegido(static_cast<CajaTamano*>(mTamano)->Editor(), &QLineEdit::textChanged, this,
                      [this](const QString& texto) {
                          bool numero = false;
                          texto.trimmed().toInt(&numero);
                          // Only a non-empty, non-numeric text is passed on: "1a" reaches Tamano,
                          // which warns and resets to 8, while an emptied box is ignored.
                          if (!numero && !texto.trimmed().isEmpty()) Tamano(texto);
                      });
    ConectarProtegido(mFuente, &QComboBox::textActivated, this, &PaginaTexto::Fuentes);
    // The footer follows its selection; the header and observations their typing.
    if (mPagina == 2)
        ConectarProtegido(mCaja, &QTextEdit::cursorPositionChanged, this, &PaginaTexto::Cambiar);
    else
        ConectarProtegido(mCaja, &QTextEdit::textChanged, this, &PaginaTexto::Cambiar);
}

void PaginaTexto::CargarFuentes(const QStringList& nombres) {
    mFuente->addItems(nombres);
    // With 20 names the thirteenth (index 12) is chosen; with 12 or fewer, index -1 leaves the
    // combo without a selection.
    mFuente->setCurrentIndex(nombres.size() > 12 ? 12 : -1);
}

void PaginaTexto::Cambiar() {
    // The flag stays up while the controls are set, so their toggled, textChanged and activated
    // signals do not reach Estilos, Tamano or Fuentes.
    ActualizandoFormato = true;
    const QTextCharFormat f = mCaja->currentCharFormat();
    // The toggles follow the character format at the cursor; any weight from Bold upwards counts
    // as bold.
    mEstilos[0]->setChecked(f.fontWeight() >= QFont::Bold);
    mEstilos[1]->setChecked(f.fontItalic());
    mEstilos[2]->setChecked(f.fontUnderline());
    // Size and family come from the box's whole font, not the cursor's format. A font with no
    // point size (pointSize() ≤ 0) shows as 8.
    mTamano->setValue(mCaja->font().pointSize() > 0 ? mCaja->font().pointSize() : 8);
    // When the family is not in the list, findText gives -1 and the combo shows no selection.
    mFuente->setCurrentIndex(mFuente->findText(mCaja->font().family()));
    ActualizandoFormato = false;
}

void PaginaTexto::Estilos(int tag, bool abajo) {
    if (ActualizandoFormato) return;
    QTextCharFormat f;
    // Only the toggled attribute is set in f, so merging leaves the cursor's other attributes as
    // they were.
    if (tag == 4) f.setFontWeight(abajo ? QFont::Bold : QFont::Normal);
    if (tag == 5) f.setFontItalic(abajo);
    if (tag == 6) f.setFontUnderline(abajo);
    mCaja->mergeCurrentCharFormat(f);
}

void PaginaTexto::Tamano(const QString& texto) {
    if (ActualizandoFormato) return;
    bool ok = false;
    const int puntos = texto.trimmed().toInt(&ok);
    QFont letra = mCaja->font();
    // For "0", "-3" or "abc" the page warns, puts the spin back to 8 with the flag raised so the
    // reset does not re-enter, and uses size 8.
    if (!ok || puntos <= 0) {
        MostrarAviso(textos::kTamanoLetra);
        ActualizandoFormato = true;
        mTamano->setValue(8);
        ActualizandoFormato = false;
        letra.setPointSize(8);
    } else {
        letra.setPointSize(puntos);
    }
    // The size applies to the whole box's font, not to the selection; Fuentes does the same with
    // the family.
    mCaja->setFont(letra);
}

void PaginaTexto::Fuentes(const QString& nombre) {
    if (ActualizandoFormato) return;
    QFont letra = mCaja->font();
    letra.setFamily(nombre);
    mCaja->setFont(letra);
}

std::string PaginaTexto::Texto() const {
    return mCaja->toPlainText().toStdString();
}

} // namespace presupuestos
