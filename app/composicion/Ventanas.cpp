#include "composicion/Ventanas.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include <QHash>

// One include and one line per window the menu opens.
#include "catalogs/frmAdm_Parametros.h"
#include "catalogs/frmCat_AreasCon.h"
#include "catalogs/frmCat_AuditoresCalidad.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_OperariosCon.h"

namespace {

using Abrir = std::function<void(const QVariant& dato)>;

QHash<QString, Abrir> crearTabla()
{
    return {
        {QStringLiteral("PC1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_Gastos>()); }},
        {QStringLiteral("PC2"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_OperariosCon>()); }},
        {QStringLiteral("PC3"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); }},
        {QStringLiteral("PC4"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_AuditoresCalidad>()); }},
        {QStringLiteral("PC5"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmCat_AreasCon>()); }},
        {QStringLiteral("PA1"), [](const QVariant&) { abrirDesdeMenu(Formulario<frmAdm_Parametros>()); }},
        // PX0: the cost detail of the order in `dato`, read-only; the menu has asked for and checked the order.
    };
}

} // namespace

void componerVentanas()
{
    static const QHash<QString, Abrir> tabla = crearTabla();
    registrarVentanas([](const QString& codigo, const QVariant& dato) {
        auto it = tabla.constFind(codigo);
        if (it == tabla.constEnd())
            return false;
        it.value()(dato);
        return true;
    });
}
