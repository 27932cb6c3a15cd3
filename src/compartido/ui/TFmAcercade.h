#pragma once
// The About box of the programs: version page, authors, information (the licence read from
// "Licencia.txt" in the current directory) and legal notices. Each program gives the line
// that names what it does and, optionally, the maker's web address for the logo and the
// maker's labels.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace compartido {

class TFmAcercade : public QDialog {
    Q_OBJECT
public:
    // The third line of the version page of each program.
    static const QString kLineaVorn;         // "Mantenimiento y resolución de Esquemas "
    static const QString kLineaPresupuestos; // "Mantenimiento y creación de Presupuestos"

    explicit TFmAcercade(const QString& linea = kLineaVorn, const QString& direccionWeb = {},
                         QWidget* padre = nullptr);

    // Loads "Licencia.txt" from the current directory into the information page; the text
    // the page was built with stays when the file is missing or unreadable.
    void FormCreate();

    // Opens the maker's web address (logo and maker labels), when there is one.
    void ImLogoQuorlanClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString mDireccionWeb;
    QTabWidget* mPaginas = nullptr;
    QPlainTextEdit* mLicencia = nullptr;
    QLabel* mLogo = nullptr;
    QList<QLabel*> mEtiquetasFabricante;
};

} // namespace compartido
