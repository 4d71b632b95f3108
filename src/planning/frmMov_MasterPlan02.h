#pragma once
#include "platform/Form.h"
#include <QDate>

class FlexGrid;
class IdCombo;
class QLabel;
class QPushButton;

// "Generacion de Ordenes - Master Plan": turns the analysed lines of one master plan (its number in the
// window's tag) into production orders, one per formula version, with one auditor, one area and one set
// of cost quantities for the whole run.
class frmMov_MasterPlan02 : public Form {
    Q_OBJECT
public:
    frmMov_MasterPlan02();

    enum { ColIdGasto = 1, ColGasto, ColMedicion, ColCantidad };
    enum { ColVersion = 1, ColTotal, ColLote, ColVence, ColNotas };

    QLabel* Label1;
    FlexGrid* vsGastos;
    QLabel* Label2;
    IdCombo* IdAuditorCalidad;
    QLabel* Label3;
    IdCombo* IdArea;
    QPushButton* cmdGenerar;
    FlexGrid* vsOrdenes; // one row per order to generate; not shown

    void GetCostos();
    void GetOrdenesPlan();
    void GenerarOrdenes();

protected:
    void Load() override;
    void Activate() override;

private:
    QString anterior_; // the cost cell's text when its edit began
    // The order of one row of vsOrdenes: its number, or 0 with the refusal in `motivo`.
    struct OrdenActual {
        qint64 version = 0;
        double cantidad = 0;
        QString lote;
        QDate vence;
        QString notas;
        qint64 numero = 0;
    };
    qint64 GeneraOrdenPlan(OrdenActual& o, const QDate& hoy, QString& motivo);
    qint64 plan() const;
};
