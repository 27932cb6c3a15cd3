#include "plataforma/ui/CeldasValidadas.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QMetaProperty>

namespace plataforma::ui {

CeldasValidadas::CeldasValidadas(Rejilla& rejilla)
    : EntradaValidada(&rejilla.VistaCeldas()), mRejilla(rejilla) {
    setObjectName(QStringLiteral("CeldasValidadas"));
}

CeldasValidadas* CeldasValidadas::De(const QAbstractItemView& vista) {
    return vista.findChild<CeldasValidadas*>(QStringLiteral("CeldasValidadas"),
                                             Qt::FindDirectChildrenOnly);
}

QWidget* CeldasValidadas::Editor() const {
    QAbstractItemView& vista = mRejilla.VistaCeldas();
    if (!mRejilla.Editando()) return nullptr;
    return vista.indexWidget(vista.currentIndex());
}

bool CeldasValidadas::EsElEditor(const QWidget* editor) const {
    return editor != nullptr && editor == Editor();
}

// The focus went to another window (a message box, a popup) or left the program: no leave.
bool CeldasValidadas::SaleDeLaVentana() const {
    const QWidget* ventana = mRejilla.VistaCeldas().window();
    if (const QWidget* foco = QApplication::focusWidget()) return foco->window() != ventana;
    return ventana->isVisible();
}

// Qt always asks to close right after it stores: the close says how the editor was left.
bool CeldasValidadas::DejarGuardar(QWidget* editor) {
    return !EsElEditor(editor);
}

bool CeldasValidadas::DejarCerrar(QWidget* editor, Pista pista) {
    if (!EsElEditor(editor)) return true;
    if (pista == QAbstractItemDelegate::RevertModelCache) {
        // Escape: closed without storing.
        Olvidar();
        return true;
    }
    // Tab and Enter leave the cell; a close without a hint is the editor's focus going away.
    if (mComprobando || (pista == QAbstractItemDelegate::NoHint && SaleDeLaVentana())) return false;
    mPista = pista;
    Programar();
    return false;
}

bool CeldasValidadas::Salir(const QModelIndex& destino) {
    QWidget* editor = Editor();
    if (editor == nullptr || mComprobando) return editor != nullptr;
    if (destino == mRejilla.VistaCeldas().currentIndex()) return false;
    mDestino = destino;
    mPista = QAbstractItemDelegate::NoHint;
    Programar();
    return true;
}

void CeldasValidadas::Programar() {
    if (mProgramada || mComprobando) return;
    mProgramada = true;
    QMetaObject::invokeMethod(this, &CeldasValidadas::Comprobar, Qt::QueuedConnection);
}

void CeldasValidadas::Olvidar() {
    mProgramada = false;
    mPista = QAbstractItemDelegate::NoHint;
    mDestino = QPersistentModelIndex();
}

void CeldasValidadas::Comprobar() {
    if (!mProgramada) return; // Confirmar or Descartar came first
    const Pista pista = mPista;
    const QPersistentModelIndex destino = mDestino;
    Olvidar();
    QWidget* editor = Editor();
    if (editor == nullptr || !mRejilla.VistaCeldas().window()->isVisible()) return;
    Resolver(*editor, pista, destino);
}

bool CeldasValidadas::Confirmar() {
    Olvidar();
    if (mComprobando) return false;
    QWidget* editor = Editor();
    if (editor == nullptr) return true;
    if (!(mRejilla.VistaCeldas().currentIndex().flags() & Qt::ItemIsEditable)) {
        // The record stopped being edited under the editor (cancelled): nothing to store.
        Descartar();
        return true;
    }
    return Resolver(*editor, QAbstractItemDelegate::NoHint, {});
}

void CeldasValidadas::Descartar() {
    Olvidar();
    if (QWidget* editor = Editor())
        mRejilla.CerrarComoQt(*editor, QAbstractItemDelegate::RevertModelCache);
}

// Accepted: the editor closes as `pista` asks and `destino`, when given, becomes current.
// Refused: the editor keeps the typed value and takes the focus back.
bool CeldasValidadas::Resolver(QWidget& editor, Pista pista, const QPersistentModelIndex& destino) {
    const QPointer<QWidget> vivo(&editor);
    if (!Aplicar(editor)) {
        if (vivo) Enfocar(*vivo);
        return false;
    }
    if (vivo) mRejilla.CerrarComoQt(*vivo, pista);
    if (destino.isValid()) mRejilla.VistaCeldas().setCurrentIndex(destino);
    return true;
}

bool CeldasValidadas::Aplicar(QWidget& editor) {
    const QModelIndex celda = mRejilla.VistaCeldas().currentIndex();
    // A model that signals the cell changed while refusing (a table cursor cancelling its row)
    // makes Qt load the stored value into the open editor: the typed value is put back.
    const QMetaProperty valor = editor.metaObject()->userProperty();
    const QVariant tecleado = valor.isValid() ? valor.read(&editor) : QVariant();
    const QPointer<QWidget> vivo(&editor);
    mComprobando = true;
    bool aceptado = false;
    protegido([&] {
        if (mRegla) {
            aceptado = mRegla(editor, celda);
        } else {
            mRejilla.GuardarComoQt(editor);
            aceptado = true;
        }
    });
    mComprobando = false;
    if (!aceptado && vivo && valor.isValid() && valor.read(vivo) != tecleado)
        valor.write(vivo, tecleado);
    return aceptado;
}

void CeldasValidadas::Guardar(QWidget& editor) {
    mRejilla.GuardarComoQt(editor);
}

} // namespace plataforma::ui
