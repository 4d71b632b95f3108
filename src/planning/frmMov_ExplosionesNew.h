#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Explosion de Requerimientos": a new explosion, its description and the requisitions it takes
// (chosen in the check-list by a double-click on their box).
class frmMov_ExplosionesNew : public Form {
    Q_OBJECT
public:
    frmMov_ExplosionesNew();

    QLineEdit* IdExplosion;
    QPlainTextEdit* Descripcion;
    QLineEdit* Requerimientos;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();
    void ElegirRequerimientos();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
