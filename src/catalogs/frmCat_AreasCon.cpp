/*
 * Describes the Production areas catalog as data for the shared one-text list and detail, and
 * names frmCat_AreasData as the window its list opens.
 */
#include "catalogs/frmCat_AreasCon.h"
#include "catalogs/frmCat_AreasData.h"

const DefinicionSimple kDefAreas = {
    "frmCat_AreasCon",
    "frmCat_AreasData",
    "Areas de Produccion",
    "Areas de Produccion",
    "IdArea",
    "AreaProduccion",
    "Area",
    "Descripcion:",
    "Debe Proporcionar una descripcion del Area.",
    "zubGetProduccionAreas",
    "zubSetProduccionAreas",
};

frmCat_AreasCon::frmCat_AreasCon() : CatalogoSimpleLista(kDefAreas) {}

CatalogoDetalle* frmCat_AreasCon::detalle()
{
    return Formulario<frmCat_AreasData>();
}
