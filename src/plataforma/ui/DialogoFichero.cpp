#include "plataforma/ui/DialogoFichero.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStyle>

namespace plataforma::ui {

namespace {

// Icons and type names from the name alone: no file is opened.
class IconosPorNombre : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType tipo) const override {
        return QApplication::style()->standardIcon(
            tipo == Folder || tipo == Drive ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Carpeta");
        const QString extension = info.suffix().toUpper();
        return extension.isEmpty() ? QStringLiteral("Archivo")
                                   : QStringLiteral("Archivo ") + extension;
    }
};

// Hides every file of a data folder; folders still show, so the user can walk past it.
class SinFicherosDeDatos : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override {
        const auto* modelo = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!modelo) return true;
        const QModelIndex i = modelo->index(fila, 0, padre);
        if (modelo->isDir(i)) return true;
        return !esCarpetaDeDatos(QFileInfo(modelo->filePath(i)).absolutePath());
    }
};

} // namespace

bool esCarpetaDeDatos(const QString& carpeta) {
    return !carpeta.isEmpty() &&
           QFileInfo(QDir(carpeta).filePath(QStringLiteral("DbAppl.db"))).isFile();
}

QString inicioDialogo(const QString& dir) {
    if (dir.isEmpty()) return QDir::homePath();
    const QFileInfo info(dir);
    const bool carpeta = info.isDir();
    const QString donde = carpeta ? info.absoluteFilePath() : info.absolutePath();
    if (!esCarpetaDeDatos(donde)) return dir;
    return carpeta ? QDir::homePath() : QDir(QDir::homePath()).filePath(info.fileName());
}

std::unique_ptr<QFileDialog> crearDialogoFichero(QWidget* padre, const QString& titulo,
                                                 const QString& dir, const QString& filtro,
                                                 bool guardar) {
    // Built on the root folder, which holds none of our files, so nothing of ours is listed
    // before the icons and the filter are in place; the dialog does not own the icons.
    auto dialogo = std::make_unique<QFileDialog>(padre, titulo, QDir::rootPath(), filtro);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    auto* iconos = new IconosPorNombre;
    QObject::connect(dialogo.get(), &QObject::destroyed, [iconos] { delete iconos; });
    dialogo->setIconProvider(iconos);
    dialogo->setProxyModel(new SinFicherosDeDatos(dialogo.get()));
    dialogo->setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo->setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QFileInfo inicio(inicioDialogo(dir));
    if (inicio.isDir()) {
        dialogo->setDirectory(inicio.absoluteFilePath());
    } else {
        dialogo->setDirectory(inicio.absolutePath());
        dialogo->selectFile(inicio.fileName());
    }
    return dialogo;
}

} // namespace plataforma::ui
