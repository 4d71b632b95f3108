#pragma once
#include "platform/Form.h"
#include <QHash>

class FlexGrid;
class Toolbar;

// "Requerimiento No. n": the lines of one requisition (its number in the window's tag). Quantities are
// changed, lines deleted, added through the picker or loaded from a workbook; the server is asked before
// every change whether the requisition may still be changed.
class frmMov_ReqData : public Form {
    Q_OBJECT
public:
    frmMov_ReqData();

    enum { ColIdTabla = 1, ColIdPresentacion, ColCodigo, ColArticulo, ColPresentacion, ColCantidad };

    Toolbar* Toolbar1;
    FlexGrid* vsData;

    void GetDetalleReq();
    bool ValidaReqEditable();
    void ModificarCantidadReq();
    void EliminarArticuloReq();
    void AdicionarArticuloReq();
    void CargaArchivoReq();

protected:
    void Load() override;
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void pulsar(const QString& clave);
    qint64 requerimiento() const;
    bool cargado_ = false; // set on load, cleared by the first activation, which loads the lines
    QString cargadoDe_;    // the requisition whose lines the grid shows
    QHash<QString, QString> guardadas_; // each line's stored quantity in plain decimals, by IdTabla
};
