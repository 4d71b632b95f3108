#pragma once
#include "platform/Form.h"
#include <QVector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

// The older tabbed menu: five fixed tabs of option labels, each label with its right key in its tag.
// The windows it opens show the main menu, not this one, when they close. Closing it ends the program.
class frmMenuOld : public Form {
    Q_OBJECT
public:
    frmMenuOld();

    // Tab `i` (0..4) becomes the shown one.
    void SeleccionarTab(int i);
    int tabActual() const { return tabActual_; }
    // A click on the option label `k` (position in lOpcion).
    void ElegirOpcion(int k);
    // A click on the status bar at `x`, `y` twips of the bar.
    void ClicBarraEstado(int x, int y);

    QFrame* pTab[5];
    QLabel* lMenu[5];
    QFrame* pMenu[5];
    QVector<QLabel*> lOpcion; // the option labels, tab by tab
    QLabel* pLogo;
    QLabel* lEmpresa;
    QFrame* SBMain;
    QLabel* Panel[9];
    QMenu* mnMain;
    QAction* mnOpciones[2]; // 0 "Cambiar Clave", 1 "Salir del Sistema"

    // Name of the window option `k` opens ("" for none).
    QString ventanaDeOpcion(int k) const;

protected:
    void Activate() override;
    void Unload(bool& cancel) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void actualizarBarra();
    void restaurar();

    int tabActual_ = -1;
    QTimer* reloj_;
};
