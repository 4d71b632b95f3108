#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Solicitud de MP/ME Adicional": the requests for additional material of production orders; starts a new
// request, its modification, deletion, request for authorisation, and its authorisation or denial.
class frmMov_SolProdAdicionalCon : public Form {
    Q_OBJECT
public:
    enum Col { ColSolicitud = 1, ColOrden, ColFecha, ColEstado, ColUsuario, ColUsuarioModifica, ColFechaModifica };

    frmMov_SolProdAdicionalCon();

    Toolbar* tbProduccion;
    FlexGrid* vsData;

    // Reloads the list.
    void GetSolAdicional();
    // The toolbar button with this key.
    void pulsar(const QString& clave);

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool hayLinea() const;
    void Abrir(const QString& modo, const QString& solicitud);
    void Modificar();
    void AutorizarODenegar();
    void Eliminar();
    void Solicitar();
};
