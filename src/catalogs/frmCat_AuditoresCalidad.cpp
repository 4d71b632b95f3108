/*
 * Describes the quality-auditors catalog in a DefinicionSimple that its detail window shares. The
 * list uses the plural title and the detail the singular one. The shared simple list does the
 * work, and detalle names the window it opens.
 */
#include "catalogs/frmCat_AuditoresCalidad.h"
#include "catalogs/frmCat_AuditoresCalidadData.h"

const DefinicionSimple kDefAuditores = {
    "frmCat_AuditoresCalidad",
    "frmCat_AuditoresCalidadData",
    "Auditores de Calidad",
    "Auditor de Calidad",
    "IdAuditorCalidad",
    "AuditorCalidad",
    "Auditor de Calidad",
    "Nombre:",
    "Debe Proporcionar un nombre al Auditor.",
    "zubGetProduccionAuditorC",
    "zubSetProduccionAuditorC",
};

frmCat_AuditoresCalidad::frmCat_AuditoresCalidad() : CatalogoSimpleLista(kDefAuditores) {}

CatalogoDetalle* frmCat_AuditoresCalidad::detalle()
{
    return Formulario<frmCat_AuditoresCalidadData>();
}
