#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

// "Explosion de Materiales": loads the formulas of a range of article codes, takes a quantity per line,
// shows cost per kilo and total, and exports the list or the explosion of the typed quantities.
class frmRep_Explosion : public Form {
    Q_OBJECT
public:
    frmRep_Explosion();

    enum { ColIdLink = 1, ColCodigo, ColArticulo, ColVersion, ColCantidad, ColCosto, ColTotal };

    QLineEdit* IdArticuloIni;
    QLineEdit* IdArticuloFin;
    QPushButton* cCargar;
    QPushButton* cExplotar;
    QPushButton* cExport2;
    FlexGrid* vsData;
    FlexGrid* vsExport;

    void GetFormulasRango();
    void CalculaCostoLinea(int fila);
    // The exports answer the path of the workbook written ("" when none could be written).
    QString GeneraExplosionRango();
    QString ExportaExplosion();
    QString ExportaListado();

    int idExplosion() const { return idExplosion_; }

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    QString exportar(FlexGrid* g, int col);
    int idExplosion_ = 0; // the run of the last "Exportar Explosion"
    QString anterior_;    // the quantity cell's text when its edit began
};
