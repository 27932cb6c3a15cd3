#pragma once
// The headend templates: the template editor (a name and its lines on three tabs) and the
// template list, from which the user chooses a template to insert, or defines, edits and deletes
// templates. Each is created by its caller for one use and freed afterwards.

#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionCabecera.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class RejillaTabla;
class TfmPresup;
enum class BotonNavegador;

// Line sections of a template, one tab each: reception, headend and others (stored as 4).
inline constexpr std::array<int, 3> kSeccionesCabecera{1, 2, 4};

class TfmCabeceras : public QDialog {
    Q_OBJECT
public:
    explicit TfmCabeceras(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmCabeceras() override;

    // Prepares the editor for template `codigo`, or for a new one when `codigo` <= 0. The caller
    // shows it modally afterwards.
    void EditarCabecera(int codigo);

    int CodigoCabecera = 0;
    std::string SeccionFija; // "capta", "cabec" or empty: the tab the editor keeps to
    bool CierreConfirmado = false;
    QString NombreAnterior;

    plataforma::datos::Tabla& Cabeceras() { return mEdicion.Cabeceras(); }
    plataforma::datos::Tabla& Lineas() { return mEdicion.Lineas(); }
    QLineEdit* Nombre() const { return edNombre; }
    int SeccionVisible() const;

    // Handlers, as the controls call them.
    void Pulsar(BotonNavegador boton);
    void buElementosClick();
    // The browser's result ("0" for none) as a line of the visible tab; false when not stored.
    bool AnadirEleccion(const std::string& eleccion);
    void buAceptarClick();
    void buCancelarClick();
    void edNombreEnter();

protected:
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Filtrar();
    bool Cerrar();

    plataforma::datos::Conexion& mConexion;
    EdicionCabecera mEdicion;
    QLineEdit* edNombre = nullptr;
    QPushButton* buAceptar = nullptr;
    QPushButton* buCancelar = nullptr;
    QPushButton* buElementos = nullptr;
    QPushButton* buAyuda = nullptr;
    QTabWidget* pcSecciones = nullptr;
    std::array<RejillaTabla*, 3> mRejillas{};
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

class TfmSelCabeceras : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelCabeceras(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmSelCabeceras() override;

    // The quote editor that opens the list, if any: the editor opened from the list keeps to
    // the tab of the section page showing there.
    void PonerEditorPresupuesto(TfmPresup* editor) { mEditorPresupuesto = editor; }

    // Shows the list modally: the code of the current template when closed with "&Aceptar" (0
    // when there is none), else -1.
    int ElegirCabecera();
    // What callers that insert a template set before ElegirCabecera: "&Aceptar" enabled when
    // templates exist, the cancel button "&Cancelar".
    void PrepararEleccion();
    // The main window's maintenance layout: no "&Aceptar", "&Cerrar", buttons spread evenly.
    void PrepararMantenimiento();

    plataforma::datos::Tabla& Cabeceras() { return mCab; }
    plataforma::datos::Tabla& Lineas() { return mDet; }
    QComboBox* Lista() const { return cbCabeceras; }

    void cbCabecerasChange();
    void buDefinirClick();
    void buEditarClick();
    void buBorrarClick();

protected:
    void done(int resultado) override;

private:
    void Rellenar(int posicion);
    void HacerActual();
    std::string SeccionParaEditor() const;

    plataforma::datos::Conexion& mConexion;
    plataforma::datos::Tabla mCab;
    plataforma::datos::Tabla mDet;
    CatalogoTablas mCatalogo;
    TfmPresup* mEditorPresupuesto = nullptr;
    QComboBox* cbCabeceras = nullptr;
    QPushButton* buDefinir = nullptr;
    QPushButton* buBorrar = nullptr;
    QPushButton* buEditar = nullptr;
    QPushButton* buAceptar = nullptr;
    QPushButton* buCancelar = nullptr;
    QWidget* pnArriba = nullptr;
    RejillaTabla* dbgDetalle = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

} // namespace presupuestos
