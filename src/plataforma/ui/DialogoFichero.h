#pragma once
// The open and save dialogs of the Qt services. SQLite's locks belong to the whole process and
// vanish when any descriptor of a table file is closed, so these dialogs never open a file to
// guess its type or icon (Qt's own provider reads files whose name is ambiguous), never start
// in a data folder (one holding "DbAppl.db": they start in the home folder instead, keeping the
// file name) and list no file of one. Qt's widget dialog is always used: a desktop dialog
// would look into files out of our hands.

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace plataforma::ui {

// True when the folder holds the programs' tables.
bool esCarpetaDeDatos(const QString& carpeta);

// The folder (and file name, when dir names a file) a dialog starts with: dir, unless it is
// empty (home) or in a data folder (home, same file name).
QString inicioDialogo(const QString& dir);

// A file dialog set up as above; guardar: a save dialog that asks before replacing a file.
std::unique_ptr<QFileDialog> crearDialogoFichero(QWidget* padre, const QString& titulo,
                                                 const QString& dir, const QString& filtro,
                                                 bool guardar);

} // namespace plataforma::ui
