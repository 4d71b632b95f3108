/*
 * Offers four clickable labels: three print the order whose number is in the window's tag, and the
 * fourth closes the window. The event filter catches a left-button release on a label, finds its
 * position in lblPrint and passes that index through accion to Imprimir. The detail print goes
 * through ImprimirOrdenComo with type 0. The material sheets fill a per-kind document object from
 * zubGetOrdenProduccion, stamp the login's company data and show a report preview. When the window
 * unloads, the order list gets the focus back if it is open.
 */
#include "orders/frmMov_OrdenesPrint.h"
#include "orders/Comun.h"
#include "orders/ImprimirOrden.h"
#include "orders/arMov_OrdenProduccionME.h"
#include "orders/arMov_OrdenProduccionMP.h"
#include "orders/frmMov_OrdenesCon.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

void ImprimirOrdenDetalle(const QString& orden)
{
    ImprimirOrdenComo(orden, 0);
}

arMovOrdenVieja* documentoMaterialesViejo(bool materiaPrima)
{
    // The static locals make every call for the same kind return one shared object, so each print
    // refills it through dcRepo.
    if (materiaPrima) {
        static arMov_OrdenProduccionMP mp;
        return &mp;
    }
    static arMov_OrdenProduccionME me;
    return &me;
}

void ImprimirMaterialesViejo(const QString& orden, bool materiaPrima)
{
    arMovOrdenVieja* r = documentoMaterialesViejo(materiaPrima);
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // Option 02 asks for the raw-material rows and 08 for the packing-material rows.
    c.opcion(materiaPrima ? QStringLiteral("02") : QStringLiteral("08"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    r->dcRepo(gConexion, c);
    // These sheets always carry the company data of the login.
    r->NomCorp->texto = gNomCorp;
    r->LogCorp->imagen = zCommon()->ListaDeIconos.imagen(gLogoIndex);
    r->lUsuario->texto = gIdUsuario;
    prompts().vistaReporte(r->titulo, r->ejecutar());
}

frmMov_OrdenesPrint::frmMov_OrdenesPrint()
{
    setObjectName(QStringLiteral("frmMov_OrdenesPrint"));
    setWindowTitle(QStringLiteral("Imprimir Orden de Produccion"));
    ordenes::fondo(this, 0xC0FFC0);
    const struct {
        const char* texto;
        quint32 fondo;
    } opciones[] = {{"Detalle de la Orden", 0xC0FFFF},
                    {"Materia Prima", 0xC0FFFF},
                    {"Material de Empaque", 0xC0FFFF},
                    {"Regresar", 0xFFFFFF}};
    // Four labels of equal height fill the 3255 by 2760 twips window.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    for (const auto& o : opciones) {
        auto* l = new QLabel(QString::fromLatin1(o.texto), this);
        // The name is numbered before the label is appended, so it matches its index: lblPrint_0
        // through lblPrint_3.
        l->setObjectName(QStringLiteral("lblPrint_%1").arg(lblPrint.size()));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(ordenes::letra("Arial Narrow", 14.25));
        l->setCursor(Qt::PointingHandCursor);
        // At 15 twips per pixel the width is 3255/15 = 217 px, and the height is 2760/15 = 184,
        // then /4 = 46, minus 2 = 44 px. The 2 pixels make room for the layout spacing.
        l->setFixedSize(3255 / 15, 2760 / 15 / 4 - 2);
        ordenes::fondo(l, o.fondo);
        l->installEventFilter(this);
        v->addWidget(l);
        lblPrint << l;
    }
    ordenes::ventanaFija(this);
}

bool frmMov_OrdenesPrint::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        if (const int i = int(lblPrint.indexOf(qobject_cast<QLabel*>(o))); i >= 0) {
            accion([this, i] { Imprimir(i); });
            return true;
        }
    return Form::eventFilter(o, e);
}

void frmMov_OrdenesPrint::Imprimir(int indice)
{
    switch (indice) {
    case 0: ImprimirOrdenDetalle(tag(this)); break;
    case 1: ImprimirMaterialesViejo(tag(this), true); break;
    case 2: ImprimirMaterialesViejo(tag(this), false); break;
    // Index 3, and any index outside 0–2, closes the window.
    default: close();
    }
}

void frmMov_OrdenesPrint::Unload(bool&)
{
    // The order list gets the focus back; it is not enabled here.
    if (Forms::existe<frmMov_OrdenesCon>())
        Formulario<frmMov_OrdenesCon>()->activateWindow();
}
