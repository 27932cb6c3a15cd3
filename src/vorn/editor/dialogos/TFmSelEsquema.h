#pragma once
// "Selección de Esquema": the catalogue of schematics, a read-only grid over the dialog's own
// Esquemas table with four sort orders, and the commands open, edit, delete, copy, import and
// export. Created by its caller for one use (Open) and freed afterwards.

#include "vorn/modelo/Configuracion.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QPushButton;
class QTableView;

namespace plataforma::datos {
class Conexion;
class ModeloTabla;
} // namespace plataforma::datos

namespace vorn {

class TFmSelEsquema : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAyuda = 500;
    // Items of "Ordenar por:".
    enum Orden { PorCodigo = 0, PorDescripcion, PorCreacion, PorModificacion };

    // Opens the table ordered by code; an empty catalogue is announced and leaves only import,
    // copy, cancel and help enabled.
    TFmSelEsquema(plataforma::datos::Conexion& bd, ContextoConfiguracion& ctx,
                  QWidget* padre = nullptr);
    ~TFmSelEsquema() override;

    // Shows the dialog modally; the code of the schematic to open, empty when cancelled. Opening
    // sets the schematic's "F. Modificación" to today.
    std::string Elegir();
    // The Conectado flag of the schematic chosen (the caller's EsquemaConectado).
    bool EsquemaConectado() const noexcept { return mConectado; }

    // Deletes a schematic: its rows in every schematic table and its page drawings, in one step.
    // A code not in the catalogue shows "No puedo localizar el Esquema"; the rows of the other
    // tables are cleaned all the same.
    void Borrar(const std::string& codigo);
    // The encrypted exchange archive of a schematic; the grid moves to it.
    void Exportar(const std::string& codigo, const std::string& archivo, bool mensajes);
    // Brings a schematic in from an exchange archive; true when it was imported. A refusal
    // changes nothing.
    bool Importar(const std::string& archivo, bool mensajes);

    void PonerOrden(int orden);
    plataforma::datos::Tabla& TablaEsquemas() { return *mTabla; }
    // The code of the selected row, trimmed ("" with an empty catalogue).
    std::string CodigoActual() const;

private:
    QTableView* Rejilla;
    QComboBox* CbOrden;
    QPushButton* BuAceptar;
    QPushButton* BuCancelar;
    QPushButton* BuEditar;
    QPushButton* BuBorrar;
    QPushButton* BuImportar;
    QPushButton* BuExportar;
    QPushButton* BuCopiar;
    QPushButton* BuAyuda;

    void AceptarClick();
    void EditarClick();
    void BorrarClick();
    void ImportarClick();
    void ExportarClick();
    void CopiarClick();
    void HabilitarComandos(bool hayEsquemas);
    void Refrescar();
    QString FicheroInicial() const;

    plataforma::datos::Conexion& mBd;
    ContextoConfiguracion& mCtx;
    std::unique_ptr<plataforma::datos::Tabla> mTabla;
    plataforma::datos::ModeloTabla* mModelo = nullptr;
    std::string mCodigo;
    bool mConectado = false;
};

} // namespace vorn
