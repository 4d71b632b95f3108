#pragma once
#include "platform/Form.h"

class ListView;
class QLabel;

// "Orden de Apertura de Cajas": one box-opening order (the number in its label Numero, set by the opener)
// with its lines. Ins adds a line through frmMov_AperturasArtCon, Del deletes the selected one, Esc closes.
// Its column widths are kept per user (section "<user>-AbrirData"); the line id column stays hidden.
class frmMov_AperturasData : public Form {
    Q_OBJECT
public:
    frmMov_AperturasData();

    QLabel* Fecha;
    QLabel* SaleDe;
    QLabel* EntraEn;
    QLabel* Notas;
    QLabel* Numero;
    ListView* lvData;

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void GetDetalleApertura();
    void AgregarLinea();
    void EliminarLinea();
    void ocultarId();
};
