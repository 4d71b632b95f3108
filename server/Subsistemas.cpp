#include "server/Subsistemas.h"

namespace standin {

// Order matters for the seeds: a subsystem may refer to rows seeded by the ones above it.
const QVector<Subsistema>& subsistemas()
{
    // A function-local static, built on the first call only (C++11 makes that initialisation
    // thread-safe); every later call returns the same vector, so callers may keep the reference.
    static const QVector<Subsistema> lista = {
        {"shell", esquemaShell, semillaShell, procedimientosShell},
        {"catalogos", esquemaCatalogos, semillaCatalogos, procedimientosCatalogos},
        {"articulos", esquemaArticulos, semillaArticulos, procedimientosConsultas},
        {"formulas", esquemaFormulas, semillaFormulas, procedimientosFormulas},
        {"formulas-reporte", nullptr, nullptr, procedimientosFormulasReporte},
        {"ordenes", esquemaOrdenes, semillaOrdenes, procedimientosOrdenes},
        {"planificacion", esquemaPlanificacion, semillaPlanificacion, procedimientosPlanificacion},
        {"documentos", esquemaDocumentos, semillaDocumentos, procedimientosDocumentos},
        {"etiquetas", nullptr, nullptr, procedimientosEtiquetas},
        {"ordenes-reportes", esquemaOrdenesReportes, semillaOrdenesReportes, procedimientosOrdenesReportes},
        {"cierre", esquemaCierre, semillaCierre, procedimientosCierre},
        {"adicionales", esquemaAdicionales, semillaAdicionales, procedimientosAdicionales},
        {"entregas", esquemaEntregas, semillaEntregas, procedimientosEntregas},
        {"costeo", esquemaCosteo, semillaCosteo, procedimientosCosteo},
        {"solicitudes", esquemaSolicitudes, semillaSolicitudes, procedimientosSolicitudes},
        {"aperturas", esquemaAperturas, semillaAperturas, procedimientosAperturas},
        {"formulas-anteriores", esquemaFormulasAnteriores, semillaFormulasAnteriores, procedimientosFormulasAnteriores},
        {"consultas-anteriores", esquemaConsultasAnteriores, semillaConsultasAnteriores, procedimientosConsultasAnteriores},
        {"shell-viejo", nullptr, semillaShellViejo, nullptr},
        {"erp", esquemaErp, nullptr, procedimientosErp},
        {"plan-maestro", nullptr, nullptr, procedimientosPlanMaestro},
        {"plan-surtido", nullptr, nullptr, procedimientosPlanSurtido},
    };
    return lista;
}

} // namespace standin
