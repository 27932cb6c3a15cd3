#pragma once
// "Tipos de caja de paso": the generator's question whether a riser's pass-through boxes and
// outlets are normal or low-loss. The questions of a generation are asked one after another, one
// per riser, so each names its riser above the question ("Bajante 2"). Its answer is its tag:
// 0 while unanswered, 1 "Normales", 2 "Baja pérdida"; it cannot be closed without one.

#include <QDialog>

class QPushButton;

namespace vorn {

class TfmCPasoNorFin : public QDialog {
    Q_OBJECT
public:
    // The question for riser bajante (1 to 4).
    explicit TfmCPasoNorFin(int bajante, QWidget* padre = nullptr);

    // Shows the question modally; true for "Normales".
    bool Preguntar();
    int Tag() const noexcept { return mTag; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Responder(int tag);
    void AvisarPulsar();

    QPushButton* btNormales;
    QPushButton* btBajaP;
    int mTag = 0;
};

} // namespace vorn
