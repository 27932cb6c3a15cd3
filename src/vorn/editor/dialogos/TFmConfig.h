#pragma once
// "Pantalla de Configuración": vorn's defaults (cables, backgrounds, outlet level windows, grid)
// edited on a copy of the configuration record and written whole on "&Aceptar"; its
// "Actualización" page downloads the maker's catalogue by FTP and replaces the catalogue tables.

#include "vorn/modelo/Configuracion.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace plataforma::datos {
class Conexion;
}
namespace plataforma::descarga {
struct Progreso;
}

namespace vorn {

class TFmConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAyuda = 125;

    // tablas: the program's connection, whose catalogue tables an update replaces.
    TFmConfig(ContextoConfiguracion& ctx, plataforma::datos::Conexion& tablas,
              QWidget* padre = nullptr);
    ~TFmConfig() override;

    // Shows the dialog modally.
    int Configurar();
    bool Transfiriendo() const { return mTransfiriendo; }

Q_SIGNALS:
    // The catalogue tables were replaced by a downloaded update.
    void catalogoActualizado();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // The construction, step by step.
    QWidget* CrearPaginaEsquema();
    QWidget* CrearPaginaNiveles();
    QWidget* CrearPaginaActualizacion();
    QWidget* CrearPaginaGrid();
    void CrearBotones();
    void ConectarManejadores();
    // Loads the record's values into the controls.
    void FormCreate();

    void BtAceptarClick();
    void btColorClick();
    void Examinar(QLineEdit* destino);
    // The check of a picture box: false, with a message, when `ruta` names a picture that does
    // not exist and differs from the stored one (an empty text means no background).
    bool FondoValido(const QString& ruta, const std::string& guardado);
    void BitBtn1Click();
    void ftpFtpInfo(const plataforma::descarga::Progreso& p);
    void ftpFileReceived();
    // A failed download: the reason on the status line, the message by its kind.
    void ftpFtpError(bool deConexion, const QString& motivo);
    void salir();

    QTabWidget* Paginas;
    QComboBox* CbCable;
    QComboBox* CbCableExt;
    QLineEdit* EdArchivo;
    QLineEdit* EdArchivo1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QSpinBox* spRetornoMin;
    QSpinBox* spRetornoMax;
    QSpinBox* spI_VMin;
    QSpinBox* spI_VMax;
    QSpinBox* spFMMin;
    QSpinBox* spFMMax;
    QSpinBox* spFIMin;
    QSpinBox* spFIMax;
    QPushButton* BitBtn1;
    QLabel* estadoFtp;
    QProgressBar* pbFtp;
    QSpinBox* spGridx;
    QSpinBox* spGridy;
    QPushButton* btColor;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    QPushButton* BtAyuda;

    ContextoConfiguracion& mCtx;
    plataforma::datos::Conexion& mTablas;
    TConfig mConfig;
    TConfig mGuardada; // as read when the dialog opened
    QColor mColor;
    bool mTransfiriendo = false;
    std::atomic<bool> mCancelar{false};
    std::thread mHilo;
};

} // namespace vorn
