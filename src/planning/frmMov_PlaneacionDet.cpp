/*
 * Shows one article's quantity to produce, loads its formula versions from the server each time
 * the window is activated, and lists the chosen version's raw materials. Each material's amount is
 * scaled from that quantity. Before showing the window, the opener puts the article and type ids
 * into the tags of two hidden labels and the captions and quantity into visible ones.
 * GetVersionesArticulo reads those tags, and GetComponentesVersion reads the Cantidad caption back
 * as a number. A double-click on a component opens the stock window. Generar stops with a message
 * when either list is empty.
 */
#include "planning/frmMov_PlaneacionDet.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_PlaneacionSaldo.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Two-decimal format with thousands separators, used for the percentages and amounts of the
// components.
const QString kDos = QStringLiteral("##,##0.00");

// Creates a framed label that shows a value and carries the given object name.
QLabel* dato(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

frmMov_PlaneacionDet::frmMov_PlaneacionDet()
{
    setObjectName(QStringLiteral("frmMov_PlaneacionDet"));
    setWindowTitle(QStringLiteral("Detalle de Produccion"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xFFC0C0);
    IdArticulo = dato(this, "IdArticulo");
    Articulo = dato(this, "Articulo");
    IdTipoArticulo = dato(this, "IdTipoArticulo");
    Tipo = dato(this, "Tipo");
    Cantidad = dato(this, "Cantidad");
    Cantidad->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The ids travel in the tags; the id labels show nothing.
    IdArticulo->hide();
    IdTipoArticulo->hide();
    Versiones = new IdCombo(this);
    Versiones->setObjectName(QStringLiteral("Versiones"));
    lvFormula = new ListView(this);
    lvFormula->setObjectName(QStringLiteral("lvFormula"));
    // The six columns must stay in the order of the header's enum, ColIdArticulo (0) through
    // ColCantidad (5).
    lvFormula->agregarColumna(QStringLiteral("IdArticulo"), 1100);
    lvFormula->agregarColumna(QStringLiteral("IdTipoArticulo"), 1100);
    lvFormula->agregarColumna(QStringLiteral("Articulo"), 2800);
    lvFormula->agregarColumna(QStringLiteral("Tipo"), 1500);
    lvFormula->agregarColumna(QStringLiteral("%"), 900, Qt::AlignRight);
    lvFormula->agregarColumna(QStringLiteral("Cantidad"), 1300, Qt::AlignRight);
    lvEmpaque = new ListView(this);
    lvEmpaque->setObjectName(QStringLiteral("lvEmpaque"));
    lvEmpaque->agregarColumna(QStringLiteral("Empaque"), 3000);
    lvEmpaque->agregarColumna(QStringLiteral("Cantidad p/e"), 1300, Qt::AlignRight);
    lvEmpaque->agregarColumna(QStringLiteral("Cantidad Total"), 1300, Qt::AlignRight);
    cGenerar = boton(this, "cGenerar", QStringLiteral("Generar"));
    cGenerar->setToolTip(QStringLiteral("Generar Orden de Produccion"));
    cSalida = boton(this, "cSalida", QStringLiteral("Salida"));

    auto* cab = new QGridLayout;
    cab->addWidget(new QLabel(QStringLiteral("Articulo:"), this), 0, 0);
    cab->addWidget(Articulo, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 0, 2);
    cab->addWidget(Tipo, 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Cantidad:"), this), 0, 4);
    cab->addWidget(Cantidad, 0, 5);
    cab->addWidget(new QLabel(QStringLiteral("Seleccione la version de la formula a utilizar:"), this), 1, 0, 1, 3);
    cab->addWidget(Versiones, 1, 3, 1, 3);
    cab->setColumnStretch(1, 1);
    auto* mp = new QGroupBox(QStringLiteral("Materia Prima segun Formula"), this);
    (new QVBoxLayout(mp))->addWidget(lvFormula);
    auto* me = new QGroupBox(QStringLiteral("Empaque segun Formula"), this);
    (new QVBoxLayout(me))->addWidget(lvEmpaque);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cGenerar);
    botones->addWidget(cSalida);
    auto* v = new QVBoxLayout(this);
    v->addLayout(cab);
    v->addWidget(mp, 3);
    v->addWidget(me, 2);
    v->addLayout(botones);
    setFixedSize(760, 560);
    centrar(this);

    // Every pick reloads the components, the version already chosen too.
    conectar(Versiones, &IdCombo::eleccion, this, [this] {
        // An index of -1, as left after the combo is cleared, means no version is chosen, so
        // nothing is loaded.
        if (Versiones->currentIndex() >= 0)
            GetComponentesVersion();
    });
    conectar(lvFormula, &ListView::dobleClic, this, [this] {
        // The stock window opens only when there is at least one component.
        if (lvFormula->count() > 0)
            mostrarHijo(Formulario<frmMov_PlaneacionSaldo>(), this);
    });
    conectar(cGenerar, &QPushButton::clicked, this, [this] { Generar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
}

void frmMov_PlaneacionDet::Activate()
{
    // Runs on every activation, including the return from the stock window, so the combo is
    // cleared and refilled from the server each time.
    GetVersionesArticulo();
    // Back from the stock window the window itself holds the focus: hand it to the components.
    if (focusWidget() == this)
        lvFormula->setFocus();
}

void frmMov_PlaneacionDet::GetVersionesArticulo()
{
    Versiones->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // The article id is sent as text, and the type id is converted from its tag to an integer.
    c.opcion(QStringLiteral("T"))
        .text(QStringLiteral("IdArticulo"), tag(IdArticulo))
        .integer(QStringLiteral("IdTipoArticulo"), qint64(ValorNumerico(tag(IdTipoArticulo))));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        Versiones->AddItem(r.value(i, QStringLiteral("Descripcion")).str() + QLatin1Char(';') +
                           r.value(i, QStringLiteral("IdTabla")).str());
}

void frmMov_PlaneacionDet::GetComponentesVersion()
{
    lvFormula->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // The chosen entry's id, read as a 64-bit integer, selects the formula version.
    c.opcion(QStringLiteral("U")).integer(QStringLiteral("IdTabla"), Versiones->idActual().toLongLong());
    const db::Answer r = Ejecutar(c);
    // The quantity is read once from the caption. For example, a quantity of 12.50 and a
    // Porcentaje of 40 give 12.50 * 40 / 100 = 5.00.
    const double cantidad = ValorNumerico(Cantidad->text());
    for (int i = 0; i < r.rowCount(); ++i) {
        const double porcentaje = r.value(i, QStringLiteral("Porcentaje")).toDouble();
        lvFormula->agregar(QStringList{r.value(i, QStringLiteral("IdArticulo")).str(),
                                       r.value(i, QStringLiteral("IdTipoArticulo")).str(),
                                       r.value(i, QStringLiteral("Articulo")).str(), r.value(i, QStringLiteral("Tipo")).str(),
                                       Format(porcentaje, kDos), Format(cantidad * porcentaje / 100.0, kDos)});
    }
}

void frmMov_PlaneacionDet::Generar()
{
    // With no components loaded, only this message is shown.
    if (lvFormula->count() == 0) {
        MensajeError(QStringLiteral("Debe generar una version de formula para continuar"));
        return;
    }
    // Reached only when components are present; an empty packaging list shows a second message.
    if (lvEmpaque->count() == 0)
        MensajeError(QStringLiteral("Debe definir empaques para generar la orden"));
}
