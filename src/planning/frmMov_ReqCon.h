#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Requerimiento de Produccion / Fraccionamiento": the list of production requisitions. New ones are made
// in the header window, one is opened in the lines window, deleted or confirmed.
class frmMov_ReqCon : public Form {
    Q_OBJECT
public:
    frmMov_ReqCon();

    enum { ColNumero = 1, ColFecha, ColDescripcion, ColRef1, ColRef2, ColRef3, ColEstado, ColUsuario };

    Toolbar* Toolbar1;
    FlexGrid* vsData;

    // Reloads the grid (the header window calls it after a save).
    void GetReqProd();
    void AbrirRequerimiento();
    void EliminarRequerimiento();
    void ConfirmarRequerimiento();

protected:
    void Load() override;

private:
    void pulsar(const QString& clave);
};
