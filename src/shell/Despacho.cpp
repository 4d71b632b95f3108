#include "shell/Despacho.h"
#include "platform/Form.h"
#include "shell/frmMenu.h"
#include <QHash>

// Windows of the other subsystems, one include per entry below.
#include "catalogs/frmAdm_Parametros.h"
#include "catalogs/frmCat_AreasCon.h"
#include "catalogs/frmCat_AuditoresCalidad.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_OperariosCon.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmRep_Formulas.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmCon_ExistenciaPlanta01.h"

namespace {

QHash<QString, AbrirOpcion> crearTabla()
{
    QHash<QString, AbrirOpcion> t;
    // Each subsystem adds its options here, e.g.
    // t.insert(QStringLiteral("PC1"), [] { abrirDesdeMenu(Formulario<frmCat_Gastos>()); });
    t.insert(QStringLiteral("PC0"), [] { abrirDesdeMenu(Formulario<frmCat_FormulasCon>()); });
    t.insert(QStringLiteral("PC1"), [] { abrirDesdeMenu(Formulario<frmCat_Gastos>()); });
    t.insert(QStringLiteral("PC2"), [] { abrirDesdeMenu(Formulario<frmCat_OperariosCon>()); });
    t.insert(QStringLiteral("PC3"), [] { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); });
    t.insert(QStringLiteral("PC4"), [] { abrirDesdeMenu(Formulario<frmCat_AuditoresCalidad>()); });
    t.insert(QStringLiteral("PC5"), [] { abrirDesdeMenu(Formulario<frmCat_AreasCon>()); });
    t.insert(QStringLiteral("PR0"), [] { abrirDesdeMenu(Formulario<frmRep_Formulas>()); });
    t.insert(QStringLiteral("PA1"), [] { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); });
    t.insert(QStringLiteral("PM0"), [] { abrirDesdeMenu(Formulario<frmMov_OrdenesCon>()); });
    t.insert(QStringLiteral("PX1"), [] { abrirDesdeMenu(Formulario<frmCon_ExistenciaPlanta01>()); });
    return t;
}

} // namespace

const AbrirOpcion* opcionDelMenu(const QString& codigo)
{
    static const QHash<QString, AbrirOpcion> tabla = crearTabla();
    auto it = tabla.constFind(codigo);
    return it == tabla.constEnd() ? nullptr : &it.value();
}

void abrirDesdeMenu(Form* w)
{
    QObject::connect(w, &Form::cerrada, [] { MostrarMenu(); });
    mostrar(w);
}

void MostrarMenu()
{
    if (!Forms::existe<frmMenu>())
        return;
    frmMenu* m = Formulario<frmMenu>();
    mostrar(m);
    habilitarYEnfocar(m);
}

bool abrirDetalleCostoOrden(qint64)
{
    return false;
}
