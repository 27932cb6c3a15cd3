#pragma once
// "Definición de Esquemas": the header of a new schematic (New) or of an existing one (the
// catalogue's "&Editar"), shown from the current row of the dialog's own Esquemas table and
// stored by the model (CrearDefinicionEsquema, GuardarDefinicionEsquema).
//
// The caller creates the dialog, puts its table on the row to define (Nuevo() appends an empty
// row, Editar() finds an existing one and puts it in edit mode), calls Definir, reads
// UsaAsistente() and FicheroConvertir() and frees the dialog. The code typed for a new schematic
// passes the one code validator before anything is stored.

#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/Configuracion.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// What the dialog defines: a new schematic, or the header of an existing one.
enum class ModoDefinicion { Nuevo, Modifica };

class TFmEdEsquema : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAyuda = 210;

    TFmEdEsquema(plataforma::datos::Conexion& bd, ContextoConfiguracion& ctx,
                 QWidget* padre = nullptr);
    ~TFmEdEsquema() override;

    // The dialog's table of schematics (ordered by Cod).
    plataforma::datos::Tabla& TablaEsquemas() { return *mTabla; }
    // New: appends an empty row (created today, one page).
    void Nuevo();
    // Edit: puts the row of the code in edit mode, the code read-only and the focus on the
    // description. False when the catalogue has no such schematic.
    bool Editar(const std::string& codigo);

    // The wizard and the old-version conversion buttons are enabled only when the caller can
    // run what they lead to; both start disabled.
    void HabilitarAsistente(bool habilitado);
    void HabilitarConversion(bool habilitado);

    // Shows the dialog modally and returns the code defined, empty when the dialog ended
    // without a definition.
    std::string Definir(ModoDefinicion modo);
    // Runs the wizard for the stored row's code; true when it finished (cancelled, it has
    // deleted the schematic). Set by the caller that enables the wizard.
    std::function<bool(const std::string& codigo)> EjecutarAsistente;
    // Runs with the code of a new schematic just before its row is stored, whichever button
    // stores it: the caller records the code for the crash recovery, so that a process killed
    // while anything afterwards waits for the user leaves nothing the next start cannot remove.
    // What it throws keeps the row from being stored.
    std::function<void(const std::string& codigo)> AntesDeGuardarNuevo;
    // Whether the dialog ended through the wizard.
    bool UsaAsistente() const noexcept { return mUsaAsistente; }
    // Whether the dialog ended through the conversion button with a file chosen; the file.
    bool FicheroConvertir(std::string& fichero) const;

protected:
    // The close box and Escape: refused until one of the buttons has run.
    void reject() override;

private:
    QLineEdit* DEdCod;
    QLineEdit* DEdDescr;
    QLineEdit* DEdAutor;
    QLineEdit* DEdRevisor;
    QLineEdit* DEdFolio;
    QLineEdit* DEdFolio1;
    QLineEdit* DEdFCreacion;
    QLineEdit* DEdFModificacion;
    QLineEdit* DBEdPag;
    QGroupBox* GbOrientacion;
    QRadioButton* RbNormal;
    QRadioButton* RbApaisado;
    QLabel* ImNormal;
    QLabel* ImApaisado;
    QPushButton* BuFolio;
    QPushButton* BuFolio1;
    QPushButton* BuAceptar;
    QPushButton* BuCancelar;
    QPushButton* BuAsistente;
    QPushButton* buVORN;
    QPushButton* BuAyuda;

    void AceptarClick();
    void CancelarClick();
    void ConvertirClick();
    void AsistenteClick();
    void ElegirFondo(QLineEdit* destino);
    void CargarRegistro();
    // What the fields define.
    DefinicionEsquema Definicion() const;
    // Validates the code field; on a refusal shows why, focuses the field and returns false.
    bool CodigoValido();
    // The background pictures against the orientation chosen; false after showing why.
    bool FondosCorrectos();
    bool ExisteCodigo(const std::string& codigo);
    // False, after saying "Ese esquema ya existe", when a schematic has the code accepted.
    bool CodigoLibre();
    // Stores the definition (one model operation); on a database error shows "Error en la base
    // de datos".
    bool Grabar();
    // Stores the definition; false, with the code forgotten, on a failure.
    bool GuardarCampos();
    void EnfocarCodigo();

    plataforma::datos::Conexion& mBd;
    ContextoConfiguracion& mCtx;
    std::unique_ptr<plataforma::datos::Tabla> mTabla;
    std::string mCodigo;
    ModoDefinicion mModo = ModoDefinicion::Nuevo;
    bool mAceptado = false;
    bool mUsaAsistente = false;
    bool mConvertir = false;
    std::string mFicheroConvertir;
    bool mApaisado = false;
};

} // namespace vorn
