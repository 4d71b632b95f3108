#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Formulas de Fraccionamiento": the product families; a family opens the packaging and measure of its
// fractioning formulas (frmCat_FracDet). Closing it shows the main menu.
class frmCat_FracCon : public Form {
    Q_OBJECT
public:
    frmCat_FracCon();

    enum { ColId = 1, ColFamilia, ColIdentificador };

    Toolbar* Toolbar1;
    FlexGrid* vsData;

    void pulsar(const QString& clave);
    void AbrirDetalle();

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GetFamilias();
};
