#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Explosion de Requerimientos": the list of explosions. New ones are created here; the run and the
// results of the selected one are opened from the toolbar.
class frmMov_ExplosionesCon : public Form {
    Q_OBJECT
public:
    frmMov_ExplosionesCon();

    enum { ColNumero = 1, ColFecha, ColDescripcion, ColRequerimientos, ColEstado, ColUsuario };

    Toolbar* Toolbar1;
    FlexGrid* vsData;

    // Reloads the list (the new-explosion dialog calls it after a save).
    void GetDataExplosiones();
    void NuevaExplosion();
    void AbrirExplosion();
    void VerificarExplosion();

protected:
    void Load() override;

private:
    void pulsar(const QString& clave);
};
