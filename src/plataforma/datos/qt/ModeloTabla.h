#pragma once
// Shows a Tabla in a Qt grid (QTableView) and edits through it, as a data-aware grid does: the
// grid's rows are the table's visible rows in its order (plus the pending insert while the
// table inserts), its columns the chosen fields. Selecting a row moves the table (irAFila);
// typing in a cell edits the current record through ponerCampo, so the table's events and
// field rules apply; the record is stored when the grid leaves the row or on grabarFila(), or at
// once when grabarAlEditar is set. No exception leaves setData (it is called from inside Qt's
// views): a value or store refused by the table's rules (plataforma::Abortado, after the rule's
// own message) makes it return false and leaves the table in its edit state; any other error is
// logged, given to the fallo handler (a window shows it) and returns false too.
//
// NULL shows as an empty cell (QVariant()); an empty edit writes NULL to a non-text field. A
// number field edits as text (its EditRole is a QString with "." as decimal separator), so a
// cell can be emptied and the typed text reaches the table's field rules (alPonerCampo) as typed.
// The table may be destroyed before the model (a form's members go before its child widgets);
// the model then shows nothing.

#include "plataforma/datos/Tabla.h"

#include <QAbstractTableModel>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace plataforma::datos {

class ModeloTabla : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Columna {
        std::string campo; // field name (table or calculated field)
        QString titulo;    // header; empty: the field name
        bool soloLectura = false;
    };

    // Every field of the table, titled by its name.
    explicit ModeloTabla(Tabla& tabla, QObject* parent = nullptr);
    ModeloTabla(Tabla& tabla, std::vector<Columna> columnas, QObject* parent = nullptr);
    ~ModeloTabla() override;

    Tabla& tabla() const noexcept { return mTabla; }
    void ponerColumnas(std::vector<Columna> columnas);
    const std::vector<Columna>& columnas() const noexcept { return mColumnas; }

    // Store each edited cell at once (grids where Enter stores the row). Default false.
    void ponerGrabarAlEditar(bool si) noexcept { mGrabarAlEditar = si; }
    // Whether typing starts an edit (false: the table must already be editing or inserting).
    void ponerEdicionAutomatica(bool si) noexcept { mEdicionAutomatica = si; }
    // Shows an error that setData could not let through (not called for plataforma::Abortado).
    void ponerAlFallar(std::function<void(const std::exception&)> alFallar) {
        mAlFallar = std::move(alFallar);
    }

    // Moves the table to the row shown at fila; a pending edit of another row is stored first.
    // When that store moves the row to another place of the order, the stored row stays current
    // (the rows shown at fila have moved).
    void irAFila(int fila);
    // The row of the table's current record in the grid (-1 when none).
    int filaActual() const;
    // Stores a pending edit or insert (a grid's Enter key).
    void grabarFila();

    // How many values setData has refused so far (a caller compares it around an edit).
    int rechazos() const noexcept { return mRechazos; }
    // The most characters a cell of a text column takes (0: no limit or not text).
    int maximoCaracteres(int columna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Conversions between a field value and a QVariant (NULL <-> invalid QVariant).
    static QVariant aQVariant(const Valor& v);
    static Valor deQVariant(const QVariant& v);

Q_SIGNALS:
    // The table's current row moved (to follow it in a view's selection).
    void filaActualCambiada(int fila);

private:
    void alAvisar(Tabla::Aviso aviso);
    int campoDeColumna(int columna) const;
    bool esNumerico(int campo) const; // an integer or real column of the table

    bool tablaViva() const noexcept { return !mTestigo.expired(); }

    Tabla& mTabla;
    std::weak_ptr<const void> mTestigo; // the table may be destroyed before the model
    std::vector<Columna> mColumnas;
    std::vector<int> mCampos; // field index of each column
    int mOyente = -1;
    int mFilas = 0;
    bool mGrabarAlEditar = false;
    bool mEdicionAutomatica = true;
    int mRechazos = 0;
    std::function<void(const std::exception&)> mAlFallar;
};

} // namespace plataforma::datos
