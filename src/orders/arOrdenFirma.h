#pragma once
#include "platform/reportes/Reporte.h"

// The signature block: a frame for the signature and the caption under it, which the type-0 document
// rewrites with the quality auditor's name.
class arOrdenFirma : public reportes::Reporte {
public:
    arOrdenFirma();
    reportes::Control* lblAutorizado;
};
