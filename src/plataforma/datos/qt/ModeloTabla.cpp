/*
 * Adapts a Tabla to Qt's table model. The constructor registers alAvisar as the table's listener,
 * which turns the table's notices into model resets, row inserts, dataChanged and
 * filaActualCambiada. mFilas caches the row count the view last saw. data maps grid rows to table
 * rows around the pending insert row, and setData moves the table with irAFila, starts an edit if
 * allowed and writes through ponerCampo, catching every exception. mTestigo, a weak pointer taken
 * from the table, is checked before most access so that a destroyed table shows nothing.
 */
#include "plataforma/datos/qt/ModeloTabla.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Trazas.h"
#include "plataforma/datos/Conexion.h"

#include <QDate>

namespace plataforma::datos {

ModeloTabla::ModeloTabla(Tabla& tabla, QObject* parent) : ModeloTabla(tabla, {}, parent) {}

ModeloTabla::ModeloTabla(Tabla& tabla, std::vector<Columna> columnas, QObject* parent)
    : QAbstractTableModel(parent), mTabla(tabla), mTestigo(tabla.testigo()) {
    ponerColumnas(std::move(columnas));
    // The listener id is kept so the destructor can unregister it.
    mOyente = mTabla.escuchar([this](Tabla::Aviso a) { alAvisar(a); });
}

ModeloTabla::~ModeloTabla() {
    // The listener is unregistered only while the table lives: once the testigo has expired,
    // mTabla no longer names a live object.
    if (tablaViva()) mTabla.dejarDeEscuchar(mOyente);
}

void ModeloTabla::ponerColumnas(std::vector<Columna> columnas) {
    beginResetModel();
    // An empty list means every field in table order, each titled by its name.
    if (columnas.empty())
        for (int i = 0; i < mTabla.numCampos(); ++i)
            columnas.push_back({mTabla.nombreCampo(i), {}, false});
    mColumnas = std::move(columnas);
    mCampos.clear();
    for (const Columna& c : mColumnas) {
        const int i = mTabla.indiceCampo(c.campo);
        // Each column must name a field; a name the table does not know throws ErrorDatos rather
        // than showing an empty column.
        if (i < 0) throw ErrorDatos("Campo desconocido: " + c.campo, mTabla.nombreTabla());
        mCampos.push_back(i);
    }
    // The row count is the loaded records plus the pending insert row. For example, 10 loaded
    // records while inserting give 11 grid rows, and a closed table gives none.
    mFilas = mTabla.abierta() ? mTabla.numRegistrosCargados() +
                                    (mTabla.estado() == EstadoTabla::Insertando ? 1 : 0)
                              : 0;
    endResetModel();
}

int ModeloTabla::campoDeColumna(int columna) const {
    // An out-of-range column yields -1, which esNumerico and maximoCaracteres treat as not numeric
    // and unlimited.
    return columna >= 0 && static_cast<std::size_t>(columna) < mCampos.size()
               ? mCampos[static_cast<std::size_t>(columna)]
               : -1;
}

void ModeloTabla::alAvisar(Tabla::Aviso aviso) {
    const int filas = mTabla.abierta() ? mTabla.numRegistrosCargados() +
                                             (mTabla.estado() == EstadoTabla::Insertando ? 1 : 0)
                                       : 0;
    switch (aviso) {
    case Tabla::Aviso::Recargada:
        beginResetModel();
        mFilas = filas;
        endResetModel();
        Q_EMIT filaActualCambiada(filaActual());
        break;
    case Tabla::Aviso::EstadoCambiado:
        // A count grown by exactly one while inserting is the new pending row. It is announced as
        // an insert at its position, so the view keeps its state instead of resetting.
        if (filas == mFilas + 1 && mTabla.estado() == EstadoTabla::Insertando) {
            const int pos = mTabla.posicionInsercion();
            beginInsertRows({}, pos, pos);
            mFilas = filas;
            endInsertRows();
        } else if (filas != mFilas) {
            beginResetModel();
            mFilas = filas;
            endResetModel();
        } else if (mFilas > 0) {
            Q_EMIT dataChanged(index(0, 0), index(mFilas - 1, columnCount() - 1));
        }
        Q_EMIT filaActualCambiada(filaActual());
        break;
    case Tabla::Aviso::FilaCambiada: {
        const int f = filaActual();
        // Only the current row is refreshed, and only when it lies inside the rows the view
        // already knows.
        if (f >= 0 && f < mFilas) Q_EMIT dataChanged(index(f, 0), index(f, columnCount() - 1));
        break;
    }
    case Tabla::Aviso::Desplazada:
        Q_EMIT filaActualCambiada(filaActual());
        break;
    }
}

int ModeloTabla::filaActual() const {
    if (!tablaViva() || !mTabla.abierta()) return -1;
    // While the table is inserting, the pending row is current, even though posicion may name
    // another record.
    if (mTabla.estado() == EstadoTabla::Insertando) return mTabla.posicionInsercion();
    return mTabla.posicion();
}

void ModeloTabla::irAFila(int fila) {
    if (!tablaViva() || !mTabla.abierta() || fila == filaActual()) return;
    if (mTabla.enEdicion()) {
        // Leaving the row being edited or added stores it; an untouched new row is dropped, as a
        // grid does.
        const int mostrada = filaActual();
        if (mTabla.estado() == EstadoTabla::Insertando && !mTabla.modificada()) {
            mTabla.cancelar();
            // Dropping the pending row moves every row below it up by one. For example, with the
            // new row at 2, a click on grid row 5 means table row 4.
            if (fila > mostrada) --fila;
        } else {
            mTabla.grabar();
            // When the order put the stored row elsewhere, the rows shown moved with it and `fila`
            // no longer names the row that was chosen: the stored row stays current.
            if (mTabla.posicion() != mostrada) return;
        }
    }
    // At this point fila is a table row, because any pending insert row has been dropped or
    // stored.
    mTabla.irA(fila);
}

void ModeloTabla::grabarFila() {
    if (tablaViva()) mTabla.grabar();
}

int ModeloTabla::rowCount(const QModelIndex& parent) const {
    // The model is flat, so child indexes have no rows; a destroyed table shows zero rows.
    return parent.isValid() || !tablaViva() ? 0 : mFilas;
}

int ModeloTabla::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mColumnas.size());
}

QVariant ModeloTabla::aQVariant(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Nulo:
        return {};
    case Valor::Tipo::Entero:
        return QVariant(static_cast<qlonglong>(v.comoEntero()));
    case Valor::Tipo::Real:
        return QVariant(v.comoReal());
    case Valor::Tipo::Texto:
        return QVariant(QString::fromStdString(v.comoTexto()));
    }
    return {};
}

Valor ModeloTabla::deQVariant(const QVariant& v) {
    // An invalid or null variant becomes NULL.
    if (!v.isValid() || v.isNull()) return Valor();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // Valor(bool) stores this as the integer 0 or 1.
        return Valor(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Valor(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Valor(v.toDouble());
    case QMetaType::QDate: {
        const QDate f = v.toDate();
        // A QDate is stored as Valor::fecha text, the form that comoFecha reads back.
        return Valor::fecha(std::chrono::year_month_day{
            std::chrono::year(f.year()), std::chrono::month(static_cast<unsigned>(f.month())),
            std::chrono::day(static_cast<unsigned>(f.day()))});
    }
    default:
        // Every other type, including QString and unsigned 64-bit integers, is stored as text. So
        // a number typed in a numeric cell, whose EditRole is a QString, reaches ponerCampo as
        // text.
        return Valor(v.toString().toStdString());
    }
}

QVariant ModeloTabla::data(const QModelIndex& index, int role) const {
    if (!tablaViva() || !index.isValid() || index.row() >= mFilas ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int campo = campoDeColumna(index.column());
    int fila = index.row();
    Valor valor;
    // The pending insert row shows the table's current field values, not a loaded record.
    if (mTabla.estado() == EstadoTabla::Insertando && fila == mTabla.posicionInsercion()) {
        valor = mTabla.campo(campo);
    } else {
        // Rows below the pending insert are shifted by one: with the insert at 3, grid row 5 reads
        // table row 4.
        if (mTabla.estado() == EstadoTabla::Insertando && fila > mTabla.posicionInsercion()) --fila;
        valor = mTabla.valorEnFila(fila, campo);
    }
    // A number edits as its text: the cell can be emptied, and what is typed reaches the
    // table's field rules as text.
    if (role == Qt::EditRole && esNumerico(campo))
        return QString::fromStdString(valor.esNulo() ? std::string() : valor.comoTexto());
    return aQVariant(valor);
}

int ModeloTabla::maximoCaracteres(int columna) const {
    const int campo = campoDeColumna(columna);
    const auto& campos = mTabla.info().campos;
    if (!tablaViva() || campo < 0 || static_cast<std::size_t>(campo) >= campos.size()) return 0;
    const InfoCampo& c = campos[static_cast<std::size_t>(campo)];
    // Only text fields report their size as a limit; every other type returns 0.
    return c.tipo == TipoCampo::Texto ? c.tamano : 0;
}

bool ModeloTabla::esNumerico(int campo) const {
    const auto& campos = mTabla.info().campos;
    if (campo < 0 || static_cast<std::size_t>(campo) >= campos.size()) return false;
    switch (campos[static_cast<std::size_t>(campo)].tipo) {
    case TipoCampo::Entero16:
    case TipoCampo::Entero32:
    case TipoCampo::Autoincremento:
    case TipoCampo::Real:
        return true;
    default:
        return false;
    }
}

bool ModeloTabla::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!tablaViva() || !index.isValid() || role != Qt::EditRole || index.row() >= mFilas)
        return false;
    // A read-only column or table refuses before any move, so the table's current row stays where
    // it is.
    if (mColumnas[static_cast<std::size_t>(index.column())].soloLectura || mTabla.soloLectura())
        return false;
    try {
        // Moving first may store or drop another row; any refusal from that step lands in the
        // catch blocks below.
        irAFila(index.row());
        if (mTabla.estado() == EstadoTabla::Navegando) {
            if (!mEdicionAutomatica) {
                // This is counted as a refusal, so rechazos() reports it the same way as a refused
                // rule.
                ++mRechazos;
                return false;
            }
            mTabla.editar();
        }
        mTabla.ponerCampo(campoDeColumna(index.column()), deQVariant(value));
        // When grabarAlEditar is set, the store runs inside the same try, so a store that a rule
        // refuses is caught like a refused value.
        if (mGrabarAlEditar) mTabla.grabar();
        return true;
    } catch (const Abortado&) {
        // A rule refused the value and has said so; the field keeps what it had.
        qCDebug(lcPlataforma) << "valor rechazado en" << mTabla.nombreTabla().c_str();
    } catch (const std::exception& e) {
        RegistrarExcepcion(lcPlataforma, "guardar en " + mTabla.nombreTabla());
        if (mAlFallar) mAlFallar(e);
    }
    // Only the two catch blocks reach this line; the table stays in its edit state.
    ++mRechazos;
    return false;
}

QVariant ModeloTabla::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 on the vertical header.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || static_cast<std::size_t>(section) >= mColumnas.size()) return {};
    const Columna& c = mColumnas[static_cast<std::size_t>(section)];
    // A column with an empty title shows its field name.
    return c.titulo.isEmpty() ? QString::fromStdString(c.campo) : c.titulo;
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex& index) const {
    if (!tablaViva() || !index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Columna& c = mColumnas[static_cast<std::size_t>(index.column())];
    // A cell is editable only when neither the column nor the table is read-only, and either
    // typing may start an edit or one is already open.
    if (!c.soloLectura && !mTabla.soloLectura() &&
        (mEdicionAutomatica || mTabla.estado() != EstadoTabla::Navegando))
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace plataforma::datos
