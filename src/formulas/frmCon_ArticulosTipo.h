#pragma once
#include "formulas/ConsultaArticulos.h"

// "Consulta de Articuos y Tipos": finished-product articles with their types and costs, for the product
// box of the header dialog (tag "1"). The column widths are kept per user in QxConfig.Ini, section
// "<user>-CAT", key = the column's tag, value in twips.
class frmCon_ArticulosTipo : public ConsultaArticulos {
    Q_OBJECT
public:
    frmCon_ArticulosTipo();

    void BuscarArticulosTipo();

protected:
    void Unload(bool& cancel) override;
    void Buscar() override { BuscarArticulosTipo(); }
    void Elegir() override;
};
