#pragma once
// The window of computed headend levels. The instance made at start-up is never shown: each
// automatic solve makes its own. Its contents are added with the solver.

#include <QWidget>

namespace vorn {

class TfmNivelesCalculados : public QWidget {
    Q_OBJECT
public:
    explicit TfmNivelesCalculados(QWidget* padre = nullptr);
};

} // namespace vorn
