#pragma once
#include "platform/Form.h"
#include <QVector>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Toolbar;

// "Solicitud Adicional de MP/ME": one request for additional material of a production order; saves it,
// asks for its authorisation, and authorises or denies it. Opened by the request list only.
class frmMov_SolProdAdicionalData : public Form {
    Q_OBJECT
public:
    enum Col { ColTabla = 1, ColCodigo, ColArticulo, ColTipo, ColProveedor, ColRequerida, ColDespachada, ColSolicitud };

    frmMov_SolProdAdicionalData();

    Toolbar* tbProduccion;
    QLineEdit* IdOrdenProduccion;
    QLabel* lInstru;
    FlexGrid* vsData;
    QPlainTextEdit* Observaciones;
    QLabel* Parametro; // hidden: "N", "M" or "AD"

    void pulsar(const QString& clave);
    void GetDetalleAdicional();

protected:
    void Load() override;
    void Activate() override;

private:
    qint64 solicitud() const;
    bool esAD() const;
    void CargarSolAdicional();
    bool GrabaSolAdicional();
    void SolicitarAdicional();
    void Decidir(bool autorizar);
    void normalizar(int fila);
    void colorear(int fila);
    void avisarListado();

    qint32 ordenCargada_ = 0;
    QVector<double> cargadas_; // quantity of each row as loaded, so a line lowered to 0 is sent

private:
    QString anterior_; // the cell's text before an edit
};
