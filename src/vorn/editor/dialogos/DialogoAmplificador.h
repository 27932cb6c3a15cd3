#pragma once
// What the two amplifier dialogs share: the "General" tab (class, description, the choice of the
// terrestrial and IF modules, the element's results and the fine adjustment), the tabs beside the
// button column, F1 help, the life of one edit (EditarNuevo, Editar, "&Aceptar", "&Eliminar")
// and the builders of their sliders and gain grids. A dialog collects and shows the settings;
// GuardarAmplificador stores them. Opening and leaving without "&Aceptar" writes nothing.
//
// Sliders are vertical, 0 at the bottom (by their "0" label) and the maximum at the top (shown in
// "lbMax<name>"); the setting is the slider's value, shown in "lb<name>" under it.

#include "compartido/catalogo/Catalogo.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/FilaAmplificador.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;

namespace vorn {

class TEsquema;
struct AjustesAmplificador;
struct EdicionAmplificador;

class DialogoAmplificador : public QDialog {
    Q_OBJECT
public:
    // For a set just placed: it cannot be cancelled, moved, turned or deleted from here.
    char EditarNuevo(std::int32_t handle, TEsquema& esquema);
    // Shows the dialog for the set's symbol on the open page; returns 'M' or 'R' for a move or
    // turn asked for, ' ' otherwise.
    char Editar(std::int32_t handle, TEsquema& esquema);
    // The element was deleted from the dialog.
    bool Eliminado() const { return mEliminado; }
    // The settings of the row as "&Aceptar" would store it now.
    AjustesAmplificador Ajustes() const;
    // A new set's dialog cannot be cancelled: Esc and the title bar's close do nothing.
    void reject() override;

protected:
    // nombre: the object name; ayuda: the help context of "A&yuda".
    DialogoAmplificador(QWidget* padre, const char* nombre, const char* titulo, int ayuda);
    ~DialogoAmplificador() override;

    // Fills the lists and controls from the row (page flags, row and description are set).
    virtual void Cargar(const FilaAmplificador& fila) = 0;
    // What the controls hold, for GuardarAmplificador.
    virtual EdicionAmplificador Edicion() const = 0;

    // The Amplificadores row of a module, nullptr for "?" or a reference without one. Each
    // reference is read from the catalogue once per opening: a slider's tick reads nothing.
    const compartido::catalogo::Amplificador* Modulo(const std::string& ref) const;
    // The reference selected in a list, "?" when none.
    static std::string Referencia(const QComboBox* lista);
    static void Seleccionar(QComboBox* lista, const std::string& ref);

    // A slider with its title, maximum, "0" and setting labels, in a column of its own.
    struct Deslizador {
        QWidget* columna;
        QSlider* slider;
    };
    static Deslizador NuevoDeslizador(QWidget* padre, const char* nombre, const char* titulo,
                                      int maximo);
    static void PonerMaximo(QSlider* s, int maximo);
    // The gain grid of bands desde to hasta; one row per label of filas, or one unlabelled row.
    static QTableWidget* NuevaRejilla(QWidget* padre, const char* nombre, int desde, int hasta,
                                      const QStringList& filas = {});
    static void PonerCelda(QTableWidget* t, int fila, int col, const QString& texto);
    // "Clase" wide enough for the name of any of these classes.
    void AnchoClase(std::initializer_list<TClaseElemento> clases);
    static void Ceros(QTableWidget* t);

    QTabWidget* Pestanas;
    QGridLayout* mGeneral; // the "General" tab's layout, for a dialog's own rows
    QLineEdit* EdClase;
    QLineEdit* EdDescr;
    QCheckBox* chMATV;
    QComboBox* cbRef;
    QCheckBox* chFI;
    QComboBox* cbRefFI;

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    FilaAmplificador mFila; // as read when the dialog opened
    bool mPaginaFI = false; // the page's Tipo is "F" or "I"
    bool mExterior = false;

private:
    void ConstruirGeneral();
    void Aceptar();
    void Eliminar();

    QPushButton* BtResultados;
    QPushButton* BtAjuste;
    QPushButton* buCancelar;
    QPushButton* buMover;
    QPushButton* buRotar;
    QPushButton* buEliminar;
    char mAccion = ' ';
    bool mEliminado = false;
    mutable std::map<std::string, std::optional<compartido::catalogo::Amplificador>> mModulos;
};

} // namespace vorn
