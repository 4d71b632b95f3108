#pragma once
#include "platform/Form.h"

class ListView;
class QPushButton;

// "Apertura de Cajas": the box-opening orders; opens a new one, opens one with its lines and applies one.
// Its column widths are kept per user (section "<user>-Abrir").
class frmMov_AperturasCon : public Form {
    Q_OBJECT
public:
    frmMov_AperturasCon();

    ListView* lvData;
    QPushButton* cNuevo;
    QPushButton* cModificar;
    QPushButton* cActualizar;
    QPushButton* cSalida;

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GetAperturas();
    void Nuevo();
    void Modificar();
    void Actualizar();
};
