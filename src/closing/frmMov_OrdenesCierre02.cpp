/*
 * Dialog for the quantity, the kilos or units and the receiving warehouse of a return. The mode in
 * the window's tag chooses the kind: "E1MP" and "E1ME" return a delivered lot, and any other mode,
 * "EV" among them, records an empty container. Activate sets the quantity box's key filter and
 * fills the warehouse list for the mode. Leaving either box derives the other figure: the quantity
 * uses the factor in KilosDev's tag, and the kilos use the hidden Factor label. Grabar settles the
 * focused box, validates, calls zubSetOrdenProduccionCierre and has the closing window reload the
 * list that matches the mode.
 */
#include "closing/frmMov_OrdenesCierre02.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/core/Colores.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace cierre;

namespace {

// Builds the boxed, centred labels that describe the line: at least 420 pixels wide, with their
// own text and background colours given through ColorBgr and filled in by autoFillBackground.
QLabel* descriptiva(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorBgr(0xFF0000));
    p.setColor(QPalette::Window, ColorBgr(0xC0FFFF));
    l->setPalette(p);
    l->setMinimumWidth(420);
    return l;
}

// Only these two modes go through GrabaDevolucion; every other tag is saved as an empty container.
bool esDevolucion(const QString& modo)
{
    return modo == QLatin1String("E1MP") || modo == QLatin1String("E1ME");
}

} // namespace

frmMov_OrdenesCierre02::frmMov_OrdenesCierre02()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierre02"));
    setWindowTitle(QStringLiteral("Ingrese datos de producto a devolver"));
    setNavegacionEnterEsc(true);
    ordenes::fondo(this, 0xC0FFC0);
    Codigo = descriptiva(this, "Codigo");
    Articulo = descriptiva(this, "Articulo");
    Presentacion = descriptiva(this, "Presentacion");
    Lote = descriptiva(this, "Lote");
    Bodega = descriptiva(this, "Bodega");
    CantidadD = ordenes::etiquetaConBorde(this, QStringLiteral("CantidadD"));
    KilosD = ordenes::etiquetaConBorde(this, QStringLiteral("KilosD"));
    // Factor starts empty and hidden. This class only reads its text, as the divisor in
    // SalirKilos.
    Factor = rotulo(this, QString(), "Factor");
    Factor->hide();
    CantidadDev = caja(this, "CantidadDev", 14);
    KilosDev = caja(this, "KilosDev", 14);
    IdBodega = new IdCombo(this);
    IdBodega->setObjectName(QStringLiteral("IdBodega"));
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    // Leaving the boxes is not a step of "Salir".
    btRegresar->setFocusPolicy(Qt::NoFocus);

    // KilosDev always takes decimals. CantidadDev's filter set here is replaced on each activation
    // according to the mode.
    InstalarFiltro(KilosDev, Filtro::Decimal | Filtro::Punto);
    InstalarFiltro(CantidadDev, Filtro::Decimal | Filtro::Punto);
    SeleccionarAlEntrar(CantidadDev);
    SeleccionarAlEntrar(KilosDev);
    alSalir(CantidadDev, [this] { SalirCantidad(); });
    alSalir(KilosDev, [this] { SalirKilos(); });

    auto* g = new QGridLayout;
    int f = 0;
    // The dispatched quantity and kilos are labels; the two figures to return are the editable
    // boxes.
    for (auto [texto, w] : {std::pair<const char*, QWidget*>{"Cantidad Despachada:", CantidadD},
                            {"Kilos / Unidades Despachados:", KilosD},
                            {"Cantidad a Devolver:", CantidadDev},
                            {"Kilos / Unidades a Devolver:", KilosDev}}) {
        g->addWidget(rotulo(this, QString::fromLatin1(texto)), f, 0);
        g->addWidget(w, f++, 1);
    }
    // The buttons sit on their own panel with its own background, below the warehouse list.
    auto* panel = new QWidget(this);
    ordenes::fondo(panel, 0xC0C0C0);
    auto* botones = new QHBoxLayout(panel);
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : {Codigo, Articulo, Presentacion, Lote, Bodega})
        v->addWidget(w);
    v->addLayout(g);
    v->addWidget(rotulo(this, QStringLiteral("Seleccione bodega a la que ingresa")));
    v->addWidget(IdBodega);
    v->addWidget(panel);
    // Factor is added last; being hidden, it takes no room in the layout.
    v->addWidget(Factor);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesCierre02::Activate()
{
    // Empty containers take whole numbers only.
    InstalarFiltro(CantidadDev, modo() == QLatin1String("EV") ? FiltrosTecla(Filtro::Enteros) : Filtro::Decimal | Filtro::Punto);
    // "E1MP" fills the list with option "04", "E1ME" with "06" and "EV" with "09". Any other mode
    // leaves the list as it was.
    const QString opcion = modo() == QLatin1String("E1MP")   ? QStringLiteral("04")
                           : modo() == QLatin1String("E1ME") ? QStringLiteral("06")
                           : modo() == QLatin1String("EV")   ? QStringLiteral("09")
                                                             : QString();
    if (opcion.isEmpty())
        return;
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(opcion);
    LlenarCombo(IdBodega, QStringLiteral("Bodega"), QStringLiteral("IdBodega"), c);
}

void frmMov_OrdenesCierre02::SalirCantidad()
{
    // A figure past the range stays as typed, for the message that refuses it on saving.
    if (!LeerNumero(CantidadDev->text()).valido())
        return;
    // The kilos are the quantity times the factor in KilosDev's tag; for example, 3 with a factor
    // of 25 gives 75. Both boxes are then rewritten in kCuatro form, and any kilos typed before
    // are overwritten.
    const double cantidad = ValorNumerico(CantidadDev->text());
    KilosDev->setText(Format(cantidad * ValorNumerico(tag(KilosDev)), kCuatro));
    CantidadDev->setText(Format(cantidad, kCuatro));
}

void frmMov_OrdenesCierre02::SalirKilos()
{
    if (!LeerNumero(KilosDev->text()).valido())
        return;
    const double kilos = ValorNumerico(KilosDev->text());
    // A quantity already entered is kept. Only a quantity that reads as zero is derived from the
    // kilos.
    if (ValorNumerico(CantidadDev->text()) == 0) {
        // A lot without a factor gives no quantity: it stays at 0.
        const double factor = ValorNumerico(Factor->text());
        // The quotient is rounded to four decimals before formatting; for example, 10 kilos with a
        // factor of 3 give round(33333.33) / 10000 = 3.3333.
        const double cantidad = factor != 0 ? std::round(kilos / factor * 10000.0) / 10000.0 : 0.0;
        CantidadDev->setText(Format(cantidad, kCuatro));
    }
    KilosDev->setText(Format(kilos, kCuatro));
}

void frmMov_OrdenesCierre02::Grabar()
{
    // The box being left settles its figures before the save.
    if (CantidadDev->hasFocus())
        SalirCantidad();
    else if (KilosDev->hasFocus())
        SalirKilos();
    if (esDevolucion(modo()))
        GrabaDevolucion();
    else
        GrabaEnvaseVacio();
}

void frmMov_OrdenesCierre02::GrabaDevolucion()
{
    // Refusals name the boxes the user sees, also for kilos derived from the quantity.
    const auto cantidad = LeerCifraCaja(CantidadDev->text(), QStringLiteral("Cantidad a Devolver"), kCuatro);
    if (!cantidad)
        return;
    const auto kilos = LeerCifraCaja(KilosDev->text(), QStringLiteral("Kilos / Unidades a Devolver"), kCuatro);
    if (!kilos)
        return;
    // The test is written as a negation, so zero, negatives and NaN all fail it.
    if (!(*cantidad > 0)) {
        MensajeError(QStringLiteral("La cantidad a devolver debe ser mayor que cero"));
        return;
    }
    if (tag(IdBodega).isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una bodega a devolver el producto"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
    // Option "02" takes the delivery line id from Codigo's tag, the quantity and the kilos, the
    // warehouse, the current user and the mode as Tipo.
    c.opcion(QStringLiteral("02"))
        .integer(QStringLiteral("IdTabla"), qint64(ValorNumerico(tag(Codigo))))
        .decimal(QStringLiteral("CantidadP"), *cantidad)
        .decimal(QStringLiteral("CantidadPK"), *kilos)
        .text(QStringLiteral("IdBodega"), tag(IdBodega))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Tipo"), modo());
    if (!SinError(Ejecutar(c)))
        return;
    // The current row of the matching grid is read before the reload and selected again after it,
    // so the user stays on the line just returned. "E1ME" pairs vsME with GetOrdenME, and the
    // other mode pairs vsMP with GetOrdenMP.
    frmMov_OrdenesCierre* w = Formulario<frmMov_OrdenesCierre>();
    const bool empaque = modo() == QLatin1String("E1ME");
    FlexGrid* g = empaque ? w->vsME : w->vsMP;
    const int fila = g->Row();
    if (empaque)
        w->GetOrdenME();
    else
        w->GetOrdenMP();
    w->seleccionarFila(g, fila);
    close();
}

void frmMov_OrdenesCierre02::GrabaEnvaseVacio()
{
    // Only the quantity is read here. In this mode the opener disables KilosDev, and no kilos are
    // sent.
    const auto cantidad = LeerCifraCaja(CantidadDev->text(), QStringLiteral("Cantidad a Devolver"), kCuatro);
    if (!cantidad)
        return;
    if (!(*cantidad > 0)) {
        MensajeError(QStringLiteral("La cantidad debe ser mayor a cero"));
        return;
    }
    if (tag(IdBodega).isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una bodega"));
        return;
    }
    frmMov_OrdenesCierre* w = Formulario<frmMov_OrdenesCierre>();
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
    // Option "06" takes the article code shown in Codigo, the presentation id from Codigo's tag
    // through ordenes::desnudo, and the order number from the closing window's IdOrdenProduccion
    // box.
    c.opcion(QStringLiteral("06"))
        .text(QStringLiteral("IdArticulo"), Codigo->text())
        .decimal(QStringLiteral("CantidadP"), *cantidad)
        .add(QStringLiteral("IdPresentacion"), ordenes::desnudo(tag(Codigo)))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(w->IdOrdenProduccion->text())))
        .text(QStringLiteral("IdBodega"), tag(IdBodega));
    if (!SinError(Ejecutar(c)))
        return;
    // The closing window reloads its empty-container list through GetOrdenEV before this dialog
    // closes.
    w->GetOrdenEV();
    close();
}
