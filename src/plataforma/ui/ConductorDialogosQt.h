#pragma once
// The widget half of the scripted user-interface services: shows a dialog, runs the handler the
// test gave for it, and watches every window shown while the script is installed, so that a
// modal window opened behind the services' back stops the test instead of waiting for a human.

#include "plataforma/ui/ServiciosUIGuion.h"

#include <QList>

namespace plataforma::ui {

class VigiaModales;

class ConductorDialogosQt : public ConductorDialogos {
public:
    explicit ConductorDialogosQt(ServiciosUIGuion& guion);
    ~ConductorDialogosQt() override;

    int ejecutar(QDialog& dialogo) override;

private:
    friend class VigiaModales;
    ServiciosUIGuion& mGuion;
    QList<const QDialog*> mConducidos; // dialogs shown by ejecutar right now
    std::unique_ptr<VigiaModales> mVigia;
};

// Makes every scripted service created from now on drive dialogs with the class above (the
// application object calls it).
void conducirDialogosConQt();

} // namespace plataforma::ui
