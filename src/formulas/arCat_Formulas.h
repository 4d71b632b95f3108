#pragma once
#include "platform/reportes/Reporte.h"

// The formula printout "FORMULA MAESTRA": one page group per formula with its components, their
// suppliers and shares, the sum of the shares and the signature boxes. Fed by zubGetFormulas option 01
// through its data control; the launcher sets the company name, the logo and the printing user.
class arCat_Formulas : public reportes::Reporte {
public:
    arCat_Formulas();

    // The data control dcRepo: connection string and statement.
    void dcRepo(const QString& conexion, const db::ServerCall& sentencia) { setFuente(conexion, sentencia); }

    reportes::Control* LogCorp;
    reportes::Control* NomCorp;
    reportes::Control* lUsuario;

protected:
    void alIniciar() override;
};
