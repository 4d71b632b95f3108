/*
 * Gives the shared id and text boxes this catalog's field names; there is no other behaviour.
 */
#include "catalogs/frmCat_AuditoresCalidadData.h"
#include "catalogs/frmCat_AuditoresCalidad.h"

frmCat_AuditoresCalidadData::frmCat_AuditoresCalidadData()
    : CatalogoSimpleDetalle(kDefAuditores), IdAuditorCalidad(cajaId), AuditorCalidad(cajaTexto)
{
}
