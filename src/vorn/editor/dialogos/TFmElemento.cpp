/*
 * Edits one placed element of the current schematic page. Editar finds the element's row by
 * schematic, page and handle, then adapts the fields to its class and the page's mode. It runs the
 * dialog through TFmAjusteFino::EjecutarDialogo and returns mAccion: 'M' or 'R' from move or
 * rotate, otherwise ' '. Accept, move and rotate all store through Guardar, which passes an
 * EdicionElemento to GuardarElemento; delete goes through EliminarElemento. EditarNuevo disables
 * cancel, move, rotate and delete, and Editar and reject take that disabled cancel button as the
 * mark of a new element.
 */
#include "vorn/editor/dialogos/TFmElemento.h"

#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/EliminacionElemento.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"

#include "vorn/editor/dialogos/TFmNiveles.h"

#include "plataforma/base/Texto.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/editor/dialogos/TfmResElemento.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/EdicionElemento.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace ui = plataforma::ui;

TFmElemento::TFmElemento(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FmElemento"));
    setWindowTitle(QStringLiteral("Diálogo de Elemento"));

    EdClase = new QLineEdit(this);
    EdClase->setObjectName(QStringLiteral("EdClase"));
    EdClase->setReadOnly(true);
    QPalette gris = EdClase->palette();
    // The class box is greyed with the window colour because it is read-only.
    gris.setColor(QPalette::Base, palette().color(QPalette::Window));
    EdClase->setPalette(gris);
    LbRef = new QLabel(QStringLiteral("Ref.:"), this);
    LbRef->setObjectName(QStringLiteral("LbRef"));
    cbRef = new QComboBox(this);
    cbRef->setObjectName(QStringLiteral("cbRef"));
    cbRef->setMinimumWidth(73);
    LbDescr = new QLabel(QStringLiteral("Descr.:"), this);
    LbDescr->setObjectName(QStringLiteral("LbDescr"));
    EdDescr = new QLineEdit(this);
    EdDescr->setObjectName(QStringLiteral("EdDescr"));
    // The description can be no longer than its column.
    EdDescr->setMaxLength(AnchoColumna("Elementos", "Descr"));
    CBAutomatico = new QCheckBox(QStringLiteral("Cálculo Automático"), this);
    CBAutomatico->setObjectName(QStringLiteral("CBAutomatico"));
    CBAutomatico->setChecked(true);

    const ColumnaBotones botones = CrearColumnaBotones(*this, "Bt", 220, true);
    BtAceptar = botones.aceptar;
    BtCancelar = botones.cancelar;
    BtAyuda = botones.ayuda;
    BtMover = botones.mover;
    BtRotar = botones.rotar;
    BtEliminar = botones.eliminar;
    BtResultados = BotonDialogo(*this, "BtResultados", "&Ver Valores");
    BtNiveles = BotonDialogo(*this, "BtNiveles", "Editar &Niveles");
    BtAjuste = BotonDialogo(*this, "BtAjuste", "Ajuste &Fino");
    // The element results wait for a solve; the fine adjustment needs the main window (its
    // connection points and connected flag).
    BtResultados->setEnabled(false);
    BtAjuste->setEnabled(TFmAjusteFino::Disponible(padre));
    // The dialog closes with TFmAjusteFino::kAjusteFino as its result, and only once Editar has
    // set mEsquema.
    connect(BtAjuste, &QPushButton::clicked, this, [this] {
        if (mEsquema != nullptr) done(TFmAjusteFino::kAjusteFino);
    });
    connect(BtResultados, &QPushButton::clicked, this, [this] {
        // Results for this element's ID in the current schematic.
        TfmResElemento resultados(mEsquema->Tablas(), this);
        resultados.Mostrar(mEsquema->Codigo, mId);
    });
    connect(BtNiveles, &QPushButton::clicked, this, [this] {
        TFmNiveles niveles(mEsquema->Tablas(), this);
        niveles.Editar(mEsquema->Codigo);
    });

    auto* grupo = new QGroupBox(this);
    auto* col = new QVBoxLayout(grupo);
    col->addWidget(new QLabel(QStringLiteral("Clase"), grupo));
    col->addWidget(EdClase);
    col->addWidget(LbRef);
    col->addWidget(cbRef);
    col->addWidget(LbDescr);
    col->addWidget(EdDescr);
    col->addWidget(CBAutomatico);
    col->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(grupo, 1);
    arriba->addLayout(botones.columna);
    auto* abajo = new QHBoxLayout;
    for (auto* b : {BtResultados, BtNiveles, BtAjuste}) abajo->addWidget(b);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addLayout(abajo);

    // Accept closes the dialog only when the element was stored.
    connect(BtAceptar, &QPushButton::clicked, this, [this] {
        if (Guardar()) accept();
    });
    // Each of these buttons has its own help context; the dialog's F1 context is 130.
    BtMover->setProperty("contextoAyuda", 250);
    BtRotar->setProperty("contextoAyuda", 240);
    BtEliminar->setProperty("contextoAyuda", 230);
    AyudaConF1(*this, 130);
    connect(BtMover, &QPushButton::clicked, this, [this] { Terminar('M'); });
    connect(BtRotar, &QPushButton::clicked, this, [this] { Terminar('R'); });
    connect(BtEliminar, &QPushButton::clicked, this, &TFmElemento::Eliminar);
    // Toggling the automatic calculation rebuilds the reference list. Connectors are skipped
    // because their box holds a typed page number.
    connect(CBAutomatico, &QCheckBox::clicked, this, [this] {
        if (!mConector) LlenarReferencias();
    });
}

char TFmElemento::EditarNuevo(std::int32_t handle, TEsquema& esquema) {
    BtCancelar->setEnabled(false);
    BtMover->setEnabled(false);
    BtRotar->setEnabled(false);
    BtEliminar->setEnabled(false);
    return Editar(handle, esquema);
}

char TFmElemento::Editar(std::int32_t handle, TEsquema& esquema) {
    mEsquema = &esquema;
    mHandle = handle;
    mAccion = ' ';
    // A disabled cancel button marks an element opened through EditarNuevo.
    const bool nuevo = !BtCancelar->isEnabled();
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto fila = LocalizarFila(bd, codigo, esquema.PaginaActual, handle);
    // A missing row shows an error and returns ' ' without showing the dialog.
    if (!fila) {
        ui::mostrarMensaje(QString::fromUtf8(kNoRegistrado), QString::fromUtf8(kErrorBd),
                           ui::Icono::Error);
        return ' ';
    }
    mClase = fila->Clase;
    mId = fila->ID;
    // The element's results, when the last solve gave it any.
    BtResultados->setEnabled(mClase != "CB" && HayResultados(bd, codigo, mId));
    // For PI and PO connectors the reference box becomes an editable page number.
    mConector = mClase == "PI" || mClase == "PO";
    const bool cabecera = mClase == "CB";
    const bool antena = mClase == "A";
    // CB hides reference and description; A hides only the reference. The automatic box is shown
    // for neither of them, nor for connectors.
    LbRef->setVisible(!cabecera && !antena);
    cbRef->setVisible(!cabecera && !antena);
    LbDescr->setVisible(!cabecera);
    EdDescr->setVisible(!cabecera);
    CBAutomatico->setVisible(!cabecera && !antena && !mConector);
    BtNiveles->setVisible(cabecera);
    if (mConector) {
        LbRef->setText(mClase == "PI" ? QStringLiteral("Página Origen:")
                                      : QStringLiteral("Página Destino:"));
        LbDescr->setText(QStringLiteral("Ref. Conexión:"));
        cbRef->setEditable(true);
        cbRef->lineEdit()->setMaxLength(AnchoColumna("Elementos", "Ref"));
        // The page is checked as it is typed and when the box is left.
        if (ui::CajaValidada::De(*cbRef->lineEdit()) == nullptr)
            ui::CajaValidada::Vigilar(
                *cbRef->lineEdit(), [this](const QString& texto) { return PaginaValida(texto); },
                ui::CajaValidada::Cuando::TambienAlEscribir);
    }

    const DatosPagina pagina = LeerDatosPagina(bd, codigo, esquema.PaginaActual);
    mTipo = pagina.Tipo;
    mModo = pagina.Modo;
    mExterior = pagina.Exterior;
    // TE never calculates automatically. On a page in mode A, only D2, D4 and DF keep their stored
    // choice.
    const bool automaticoLibre = mClase == "D2" || mClase == "D4" || mClase == "DF";
    if (mClase == "TE" || (mModo == "A" && !automaticoLibre)) {
        CBAutomatico->setChecked(false);
        CBAutomatico->setEnabled(false);
    } else {
        CBAutomatico->setEnabled(true);
        CBAutomatico->setChecked(fila->AutoM);
    }
    if (mConector) {
        cbRef->clear();
        // The stored page is shown unchecked; Guardar checks it again before storing.
        cbRef->setEditText(QString::fromStdString(fila->Ref));
    } else {
        LlenarReferencias();
    }
    EdDescr->setText(QString::fromStdString(fila->Descr));
    MostrarClase(QString::fromStdString(NombreClase(ClaseDeCodigo(mClase))));

    // A new non-connector element whose list has exactly one reference is stored at once without
    // showing the dialog.
    if (nuevo && !mConector && cbRef->count() == 1) {
        Guardar();
        return mAccion;
    }
    TFmAjusteFino::EjecutarDialogo(*this, esquema, handle);
    return mAccion;
}

void TFmElemento::MostrarClase(const QString& nombre) {
    // The box is wide enough for the whole name, shown from its first letter: the frame, the
    // box's own margin of 2 on each side and the name's width rounded up.
    const int marco = EdClase->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, EdClase);
    const double ancho = QFontMetricsF(EdClase->font()).horizontalAdvance(nombre);
    // For example, a name 61.3 wide with a frame of 2 gives 62 + 4 + 8 = 74.
    EdClase->setMinimumWidth(static_cast<int>(std::ceil(ancho)) + 2 * marco + 8);
    EdClase->setText(nombre);
    // The cursor is put back to the start so the name shows from its first letter.
    EdClase->setCursorPosition(0);
}

void TFmElemento::LlenarReferencias() {
    // Only the first four characters of the element's REF attribute are matched against the list.
    const std::string actual = LeerAtributo(*mEsquema, mHandle, "REF").substr(0, 4);
    cbRef->clear();
    QStringList lista;
    // In automatic mode the list holds just the current reference; otherwise it lists the
    // catalogue references for this class and page.
    if (CBAutomatico->isChecked()) {
        lista << QString::fromStdString(actual);
    } else {
        DatosPagina pagina{mTipo, mModo, mExterior};
        for (const auto& r : ReferenciasCatalogo(mEsquema->Tablas(), mClase, pagina))
            lista << QString::fromStdString(r);
    }
    lista.sort();
    cbRef->addItems(lista);
    const int i = cbRef->findText(QString::fromStdString(actual));
    // The current reference is selected when listed, otherwise the first entry, or none if the
    // list is empty. For example, "AB12" absent from a three-entry list selects index 0.
    cbRef->setCurrentIndex(i >= 0 ? i : (cbRef->count() > 0 ? 0 : -1));
}

bool TFmElemento::PaginaValida(const QString& caja, int* pagina) const {
    QString texto = QString::fromStdString(plataforma::Recortado(caja.toStdString()));
    // "?" is taken as page 0, which passes the range check below.
    if (texto == QStringLiteral("?")) texto = QStringLiteral("0");
    bool ok = !texto.isEmpty();
    // An empty text is refused, and so is any character that is not a digit.
    for (QChar c : texto) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) {
        ui::mostrarMensaje(
            QStringLiteral("El número de página deberá constar exclusivamente de dígitos"),
            QString::fromUtf8(kNoValido), ui::Icono::Aviso);
        return false;
    }
    // A number too long for toLongLong sets ok false and is reported like a page beyond
    // NumPaginas. With NumPaginas = 10, "12" is refused and "10" accepted.
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok || n > mEsquema->NumPaginas) {
        ui::mostrarMensaje(QStringLiteral("Esa página no existe"), QString::fromUtf8(kNoValido),
                           ui::Icono::Aviso);
        return false;
    }
    if (pagina != nullptr) *pagina = static_cast<int>(n);
    return true;
}

bool TFmElemento::Guardar() {
    EdicionElemento edicion;
    if (mConector) {
        // The box has been checked when it was left; a stored page read into it was not.
        if (!ui::ConfirmarEntradas(*this)) return false;
        if (!PaginaValida(cbRef->currentText(), &edicion.PaginaConector)) {
            cbRef->setFocus();
            return false;
        }
    }
    edicion.Descr = EdDescr->text().toStdString();
    edicion.Ref = cbRef->currentText().toStdString();
    edicion.Automatico = CBAutomatico->isChecked();
    bool guardado = false;
    // When ui::protegido reports failure, the dialog just stays open.
    if (!ui::protegido([&] { guardado = GuardarElemento(*mEsquema, mHandle, edicion); }))
        return false;
    // false from GuardarElemento means the element was not stored.
    if (!guardado) {
        ui::mostrarMensaje(QString::fromUtf8(kErrorBd), QString::fromUtf8(kNoRegistrado),
                           ui::Icono::Error);
        return false;
    }
    return true;
}

void TFmElemento::reject() {
    // A new element's dialog cannot be cancelled: Esc and the title bar's close do nothing.
    if (!BtCancelar->isEnabled()) return;
    QDialog::reject();
}

void TFmElemento::Terminar(char accion) {
    if (!Guardar()) return;
    // The action is recorded only after a successful store, so a failed save leaves mAccion as it
    // was.
    mAccion = accion;
    accept();
}

void TFmElemento::Eliminar() {
    const ResultadoEliminacion r = EliminarElemento(*mEsquema, mHandle);
    // SinFila leaves everything as it was. Any other result sets mEliminado, but only Eliminado
    // closes the dialog.
    if (r == ResultadoEliminacion::SinFila) return;
    mEliminado = true;
    if (r == ResultadoEliminacion::Eliminado) QDialog::reject();
}

} // namespace vorn
