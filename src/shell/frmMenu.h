#pragma once
#include "platform/Form.h"

class QLabel;
class QStatusBar;

// The main menu. Closing it ends the program.
class frmMenu : public Form {
    Q_OBJECT
public:
    frmMenu();
    // Status bar panels 1..5.
    void setPanel(int n, const QString& texto);
    QString panel(int n) const;

    QStatusBar* StatusBar1;

protected:
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    QLabel* lEmpresa;
    QLabel* paneles_[5];
};
