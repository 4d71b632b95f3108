/*
 * Maps each menu code, and each window name of the older tabbed menu, to a callback that makes
 * that window with Formulario and hands it to abrirDesdeMenu or abrirDesdeMenuAnterior.
 * componerVentanas sets the application title and registers one dispatcher per table with the
 * shell. Each dispatcher looks the key up, runs its callback with the datum it got and reports
 * whether the key was known. The tables are function-local statics, built on the first call and
 * kept for the program's life. Adding a window takes its include plus one line in the right table.
 */
#include "composicion/Ventanas.h"
#include "platform/Form.h"
#include "platform/Prompts.h"
#include "shell/frmMenu.h"
#include "shell/Despacho.h"
#include <QHash>

// One include and one line per window the menu opens.
#include "catalogs/frmAdm_Parametros.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "catalogs/frmCat_AreasCon.h"
#include "catalogs/frmCat_AuditoresCalidad.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_OperariosCon.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "delivery/frmMov_Surtidos.h"
#include <QLabel>
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmRep_Formulas.h"
#include "orders/frmCon_ExistenciaPlanta01.h"
#include "orders/frmMov_OrdenesCon.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "planning/frmMov_ReqCon.h"
#include "planning/frmMov_SolProdCon.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "delivery/frmMov_Monitoreo.h"
#include "planning/frmMov_Planeacion.h"
#include "lookup/frmCon_ConsultaConsumos.h"

namespace {

using Abrir = std::function<void(const QVariant& dato)>;

// Every entry here ignores its datum except PX0, which passes it on as text. Keys match exactly,
// case included. PC3 and PA1 open the same window.
QHash<QString, Abrir> crearTabla()
{
    return {
        {QStringLiteral("PC0"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_FormulasCon>()); }},
        {QStringLiteral("PC1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_Gastos>()); }},
        {QStringLiteral("PC2"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_OperariosCon>()); }},
        {QStringLiteral("PC3"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); }},
        {QStringLiteral("PC4"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_AuditoresCalidad>()); }},
        {QStringLiteral("PC5"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_AreasCon>()); }},
        {QStringLiteral("PA1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); }},
        {QStringLiteral("PR0"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmRep_Formulas>()); }},
        {QStringLiteral("PM0"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_OrdenesCon>()); }},
        {QStringLiteral("PM1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_EntregaMPMOCon>()); }},
        {QStringLiteral("PM4"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_SolProdAdicionalCon>()); }},
        {QStringLiteral("PM5"), [](const QVariant&) {
             // PM5 opens the same window as PM1, but its Parametro field is set to "AD" before the
             // window is handed over.
             auto* w = Formulario<frmMov_EntregaMPMOCon>();
             w->Parametro->setText(QStringLiteral("AD"));
             abrirDesdeMenu(w);
         }},
        {QStringLiteral("PM3"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_ReqCon>()); }},
        {QStringLiteral("PM9"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_Surtidos>()); }},
        {QStringLiteral("PM6"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_OrdenesCierre>()); }},
        {QStringLiteral("PM8"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_ExplosionesCon>()); }},
        {QStringLiteral("PM10"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_MasterPlanCon>()); }},
        {QStringLiteral("PM11"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_MasterPlanMonitor01>()); }},
        {QStringLiteral("PX1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCon_ExistenciaPlanta01>()); }},
        {QStringLiteral("PM2"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmMov_OrdenConta>()); }},
        // PX0: the cost detail of the order in `dato`, read-only; the menu has asked for and checked the order.
        {QStringLiteral("PX0"), [](const QVariant& dato) { abrirCostosConsulta(dato.toString()); }},
    };
}

// The older tabbed menu: one line per window it opens, keyed by the window's name.
QHash<QString, Abrir> crearTablaMenuAnterior()
{
    // Keys here are window class names rather than menu codes, so the key must be spelled exactly
    // as the class is.
    return {
        {QStringLiteral("frmCat_FormulasCon"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmCat_FormulasCon>()); }},
        {QStringLiteral("frmCat_OperariosCon"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmCat_OperariosCon>()); }},
        {QStringLiteral("frmCat_Fraccionamiento"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmCat_Fraccionamiento>()); }},
        {QStringLiteral("frmMov_Monitoreo"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmMov_Monitoreo>()); }},
        {QStringLiteral("frmMov_SolProdCon"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmMov_SolProdCon>()); }},
        {QStringLiteral("frmMov_Planeacion"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmMov_Planeacion>()); }},
        {QStringLiteral("frmCon_ConsultaConsumos"), [](const QVariant&) { abrirDesdeMenuAnterior(Formulario<frmCon_ConsultaConsumos>()); }},
    };
}

} // namespace

void componerVentanas()
{
    fijarTituloAplicacion(tituloAplicacion());
    // Static, so the table is built only once, on the first call. The capture-less lambda below
    // can still reach it because a static local needs no capture.
    static const QHash<QString, Abrir> tabla = crearTabla();
    registrarVentanas([](const QString& codigo, const QVariant& dato) {
        auto it = tabla.constFind(codigo);
        // An unknown code is not an error here: false tells the caller of the registered function
        // that no window matched.
        if (it == tabla.constEnd())
            return false;
        // The datum goes through unchanged; only PX0's callback reads it.
        it.value()(dato);
        return true;
    });
    // Built and registered the same way as the first table, but handed to the older menu's own
    // registration.
    static const QHash<QString, Abrir> tablaMenuAnterior = crearTablaMenuAnterior();
    registrarVentanasMenuAnterior([](const QString& ventana, const QVariant& dato) {
        auto it = tablaMenuAnterior.constFind(ventana);
        if (it == tablaMenuAnterior.constEnd())
            return false;
        it.value()(dato);
        return true;
    });
}
