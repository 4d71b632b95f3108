/*
 * Gives the shared id and text boxes this catalog's field names.
 */
#include "catalogs/frmCat_AreasData.h"
#include "catalogs/frmCat_AreasCon.h"

frmCat_AreasData::frmCat_AreasData() : CatalogoSimpleDetalle(kDefAreas), IdArea(cajaId), AreaProduccion(cajaTexto) {}
