/*
 * A form titled for choosing the warehouse that receives production. It shows a two-column list of
 * warehouses, reloaded on every activation, and two buttons that both close the form. On unload,
 * frmMov_OrdenesCon is re-enabled and focused if it is open.
 */
#include "orders/frmMov_CierreProduccion.h"
#include "orders/Comun.h"
#include "orders/frmMov_OrdenesCon.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QPushButton>
#include <QVBoxLayout>

frmMov_CierreProduccion::frmMov_CierreProduccion()
{
    setObjectName(QStringLiteral("frmMov_CierreProduccion"));
    setWindowTitle(QStringLiteral("Seleccione Bodega donde Entregara Produccion"));
    ordenes::fondo(this, 0xC0FFFF);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("Codigo"), 1200);
    lvData->agregarColumna(QStringLiteral("Bodega"), 5400);
    // The minimum size is 7200 by 2400 divided by 15, i.e. 480 by 160.
    lvData->setMinimumSize(7200 / 15, 2400 / 15);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    ordenes::barraBotones(panel, QStringLiteral("Grabar"), btActualizar, btRegresar)->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(lvData, 1);
    v->addWidget(panel);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { close(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_CierreProduccion::Activate()
{
    accion([this] { CargarBodegas(); });
}

void frmMov_CierreProduccion::CargarBodegas()
{
    db::ServerCall c(QStringLiteral("zubGetBodegas"));
    c.add(QStringLiteral("OPCION"), db::Value(QStringLiteral("M")));
    const db::Answer r = Ejecutar(c);
    // The list is emptied before refilling, so each activation replaces the rows instead of
    // appending to them; each row shows IDBODEGA, then NOMBRE.
    lvData->limpiar();
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IDBODEGA")).str(), r.value(i, QStringLiteral("NOMBRE")).str()});
}

void frmMov_CierreProduccion::Unload(bool&)
{
    if (Forms::existe<frmMov_OrdenesCon>())
        habilitarYEnfocar(Formulario<frmMov_OrdenesCon>());
}
