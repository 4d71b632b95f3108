#pragma once
#include "server/Registro.h"

// Entry points of each subsystem of the stand-in, listed in Subsistemas.cpp. A new subsystem adds its
// schema/seed file (Esquema*.cpp), its procedures file (Proc*.cpp), declares them here and adds one line there.
namespace standin {

// Shell: company settings, users and rights, menus, versions, parameters, correlatives, clock.
void esquemaShell(Bd& bd);
void semillaShell(Semilla& s);
void procedimientosShell(Registro& r);

// Production catalogs: cost items, operators, auditors, areas, families, warehouses and their lists.
void esquemaCatalogos(Bd& bd);
void semillaCatalogos(Semilla& s);
void procedimientosCatalogos(Registro& r);

// Articles, suppliers, customers, presentations, lots and stock, the suite catalogs the lookup reads,
// and the read statements of every lookup type.
void esquemaArticulos(Bd& bd);
void semillaArticulos(Semilla& s);
void procedimientosConsultas(Registro& r);

// Formulas: versions, components, presentations, cost lines; the assignment and standard-cost writes.
void esquemaFormulas(Bd& bd);
void semillaFormulas(Semilla& s);
void procedimientosFormulas(Registro& r);
void procedimientosFormulasReporte(Registro& r); // the formula printout's feed

// Production order headers.
void esquemaOrdenes(Bd& bd);
void semillaOrdenes(Semilla& s);
void procedimientosOrdenes(Registro& r);

// Planning: requisitions, explosions and master plans.
void esquemaPlanificacion(Bd& bd);
void semillaPlanificacion(Semilla& s);
void procedimientosPlanificacion(Registro& r);
// A whole explosion run as the run window drives it (options 02, 03 for each presentation, 04 for each
// classified one), for the seed and the benchmark. `tipo` is the formula preference (1 or 2).
void ejecutarExplosion(Bd& bd, qint64 idExplosion, int tipo, const QString& usuario, const QDateTime& ahora);

// Attached documents: document types per owner kind and the documents of lots, articles, suppliers and
// formula versions.
void esquemaDocumentos(Bd& bd);
void semillaDocumentos(Semilla& s);
void procedimientosDocumentos(Registro& r);

// Labels: the order label list's feed (the label window reads SYSDATA and the clock directly).
void procedimientosEtiquetas(Registro& r);

// Order documents, stock in plant and supply requests (tables Surtidos and SurtidoOrdenes).
void esquemaOrdenesReportes(Bd& bd);
void semillaOrdenesReportes(Semilla& s);
void procedimientosOrdenesReportes(Registro& r);

// Order closing: produced quantities, returns, empty containers and the final closing.
void esquemaCierre(Bd& bd);
void semillaCierre(Semilla& s);
void procedimientosCierre(Registro& r);

// Material delivery: the delivery list, requirement lines, stock selection, assignment and generation
// (table Movimientos).
void esquemaEntregas(Bd& bd);
void semillaEntregas(Semilla& s);
void procedimientosEntregas(Registro& r);

// Additional material requests (tables SolicitudesAdicionales and their lines).
void esquemaAdicionales(Bd& bd);
void semillaAdicionales(Semilla& s);
void procedimientosAdicionales(Registro& r);

// Order costing: the costing of a finished order, its cost lines, final prices and the rejection.
void esquemaCosteo(Bd& bd);
void semillaCosteo(Semilla& s);
void procedimientosCosteo(Registro& r);
void esquemaFormulasAnteriores(Bd& bd); void semillaFormulasAnteriores(Semilla& s); void procedimientosFormulasAnteriores(Registro& r); // older formula windows: classifications, fractioning, packaging and measures
void esquemaConsultasAnteriores(Bd& bd); void semillaConsultasAnteriores(Semilla& s); void procedimientosConsultasAnteriores(Registro& r); // older lookup, consumption query

void esquemaSolicitudes(Bd& bd); void semillaSolicitudes(Semilla& s); void procedimientosSolicitudes(Registro& r); // production requests, planning reads, range explosion
// Older shell windows: the module name the older login enters with.
void semillaShellViejo(Semilla& s);

void esquemaErp(Bd& bd); void procedimientosErp(Registro& r); // ERP posting's answers (OrdenesErp) and the older order prints' feeds
void esquemaAperturas(Bd& bd); void semillaAperturas(Semilla& s); void procedimientosAperturas(Registro& r); // stock watch, box opening
void procedimientosPlanMaestro(Registro& r); // master plans: list, lines, analysis, generation, confirmation, supply request
void procedimientosPlanSurtido(Registro& r); // master plan supply status, auto supply, shop-floor monitor and PIN

} // namespace standin
