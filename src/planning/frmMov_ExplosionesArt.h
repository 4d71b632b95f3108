#pragma once
#include "platform/Form.h"

class FlexGrid;
class QTabWidget;
class Toolbar;

// "Detalle de Articulos": what an explosion requires (its number in the window's tag): raw material in
// kilos and packing material by presentation, and the export of the shown tab.
class frmMov_ExplosionesArt : public Form {
    Q_OBJECT
public:
    frmMov_ExplosionesArt();

    Toolbar* Toolbar1;
    QTabWidget* SSTab1;
    FlexGrid* vsData;
    FlexGrid* vsData2;

    void GetMateriaPrimaExplosion();
    void GetMaterialEmpaqueExplosion();
    // Returns the path of the workbook written, "" when the export failed (and said so).
    QString ExportarExplosionArt();

protected:
    void Activate() override;

private:
    void llenar(FlexGrid* g, const QString& opcion, const QString& columna3);
    bool empaqueCargado_ = false;
};
