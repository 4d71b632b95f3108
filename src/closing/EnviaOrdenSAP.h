#pragma once
#include "closing/PasarelaErp.h"

class frmMov_OrdenContaDet;

// Posts the costed order of the costing detail (its tag) to the ERP: a goods issue for the material the
// order consumed and a goods receipt for what it produced, as the server's flags ask, recording each ERP
// document number on the server. After a complete posting the cost verification list is reloaded and the
// detail closes. Every refusal is shown with MensajeError; every stop after connecting disconnects first.
// Nothing in the program calls it. Returns true when the detail was closed after a complete posting.
bool EnviaOrdenSAP(frmMov_OrdenContaDet* detalle, erp::Pasarela& pasarela = erp::pasarela());
