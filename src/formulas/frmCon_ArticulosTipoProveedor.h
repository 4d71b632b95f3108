#pragma once
#include "formulas/ConsultaArticulos.h"

// "Consulta de Articulos, Tipo y Proveedor": raw materials with their type, supplier and cost; Enter on one
// opens the component dialog for a new component of the formula editor's version. The column widths are
// kept per user in QxConfig.Ini, section "<user>-CAT2", key = the column's tag, value in twips.
class frmCon_ArticulosTipoProveedor : public ConsultaArticulos {
    Q_OBJECT
public:
    frmCon_ArticulosTipoProveedor();

    enum { ColTipoId = 0, ColCodigo, ColArticulo, ColTipo, ColProveedor, ColCosto, ColProveedorId };

    void BuscarArticulos();

protected:
    void Unload(bool& cancel) override;
    void Buscar() override { BuscarArticulos(); }
    void Elegir() override;
};
