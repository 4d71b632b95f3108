#pragma once
#include "platform/Form.h"
#include <QDate>

class IdCombo;
class ListView;
class QDateEdit;
class QLabel;
class QPlainTextEdit;

// "Solicitud de Produccion": one production request (branch, delivery date, notes) and its lines.
// It works in the record mode of gBandera: true for a new request, false for the one whose number the
// opener has written into IdReqProduccion before showing it.
class frmMov_SolProdData : public Form {
    Q_OBJECT
public:
    frmMov_SolProdData();

    enum { ColId = 0, ColCodigo, ColArticulo, ColPresentacion, ColCantidad };

    QLabel* IdReqProduccion;
    QLabel* Fecha;
    IdCombo* IdSucursal;
    QDateEdit* FEntrega;
    QPlainTextEdit* Observaciones;
    ListView* lvData;
    QLabel* lAyuda;

    // Validates and saves the header of a new request; true when it was saved.
    bool GrabaEnc();
    void CargarSucursales();
    void GetEncabezadoSolicitud();
    void GetDetalleSolicitud();
    void AgregarArticulo();
    void EliminarArticulo();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QDate fecha_;                     // the date the date label shows
    bool encabezadoCargado_ = false;  // the header of an existing request is loaded once
};
