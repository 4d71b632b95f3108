#pragma once
#include "server/Registro.h"

// Entry points of each subsystem of the stand-in, listed in Subsistemas.cpp. A new subsystem adds its
// schema/seed file (Esquema*.cpp), its procedures file (Proc*.cpp), declares them here and adds one line there.
namespace standin {

// Shell: company settings, users and rights, menus, versions, parameters, correlatives, clock.
void esquemaShell(Bd& bd);
void semillaShell(Semilla& s);
void procedimientosShell(Registro& r);

// Production order headers.
void esquemaOrdenes(Bd& bd);
void semillaOrdenes(Semilla& s);

// Planning: master plans.
void esquemaPlanificacion(Bd& bd);
void semillaPlanificacion(Semilla& s);
void procedimientosPlanificacion(Registro& r);

} // namespace standin
