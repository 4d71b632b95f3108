/*
 * List of box-opening orders, read again from option B of zubGetProdAbrirCajas each time the
 * window is activated. Nuevo opens the header window for a new order with this list disabled.
 * Modificar (button, double click or Enter in the list) puts the selected order's number into the
 * order window's Numero label and shows that window. Actualizar sends option D of
 * zubSetProdAbrirCajas with the selected order and the current user. Column widths are read on
 * Load and saved on Unload under the user's "-Abrir" section, and closing the window shows the
 * menu again.
 */
#include "delivery/frmMov_AperturasCon.h"
#include "delivery/Aperturas.h"
#include "delivery/frmMov_AperturasData.h"
#include "delivery/frmMov_AperturasNew.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmMov_AperturasCon::frmMov_AperturasCon()
{
    setObjectName(QStringLiteral("frmMov_AperturasCon"));
    setWindowTitle(QStringLiteral("Apertura de Cajas"));
    ordenes::fondo(this, 0xC0FFC0);

    auto* titulo = new QLabel(QStringLiteral("\u25CF Apertura de Cajas"), this);
    titulo->setFont(ordenes::letra("MS Sans Serif", 18));

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    const char* titulos[] = {"Numero", "Fecha", "Sale de:", "Entra en:", "Estado", "Usuario", "Notas"};
    // The tags C1 to C7 are the ini keys for the widths. Renaming a title keeps its saved width,
    // but reordering the columns would give widths to the wrong ones.
    for (int c = 0; c < 7; ++c)
        lvData->agregarColumna(QString::fromLatin1(titulos[c]), 1440, Qt::AlignLeft, QStringLiteral("C%1").arg(c + 1));
    lvData->setFixedSize(FlexGrid::twipsAPixeles(10500), FlexGrid::twipsAPixeles(4800));

    QFrame* panel = aperturas::panel(this, 0x808080);
    cNuevo = new QPushButton(QStringLiteral("Nuevo"), panel);
    cNuevo->setObjectName(QStringLiteral("cNuevo"));
    cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    cModificar = new QPushButton(QStringLiteral("Modificar"), panel);
    cModificar->setObjectName(QStringLiteral("cModificar"));
    cActualizar = new QPushButton(QStringLiteral("Actualizar"), panel);
    cActualizar->setObjectName(QStringLiteral("cActualizar"));
    cSalida = new QPushButton(QStringLiteral("Salida"), panel);
    cSalida->setObjectName(QStringLiteral("cSalida"));
    auto* botones = new QHBoxLayout(panel);
    for (QPushButton* b : {cNuevo, cModificar, cActualizar, cSalida}) {
        // No button becomes a default button, so Enter is not taken by a button and reaches
        // KeyPreview.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();

    auto* v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(lvData);
    v->addWidget(panel);
    ordenes::ventanaFija(this, true);
    // Given back by a child window, the focus returns to the list so Enter opens an order again.
    setFocusProxy(lvData);

    conectar(cNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    conectar(cModificar, &QPushButton::clicked, this, [this] { Modificar(); });
    conectar(cActualizar, &QPushButton::clicked, this, [this] { Actualizar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
    conectar(lvData, &ListView::dobleClic, this, [this] { Modificar(); });
}

void frmMov_AperturasCon::Load()
{
    // Read before the window shows; any column with no saved width gets 1440.
    aperturas::leerAnchos(lvData, QStringLiteral("-Abrir"));
}

void frmMov_AperturasCon::Activate()
{
    // Read again on each activation, so coming back from an order or a new header shows the
    // current states.
    GetAperturas();
}

void frmMov_AperturasCon::Unload(bool&)
{
    aperturas::guardarAnchos(lvData, QStringLiteral("-Abrir"));
    MostrarMenu();
}

bool frmMov_AperturasCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Enter in the list or its viewport opens the selected order; other keys and other widgets are
    // left unhandled.
    if ((destino == lvData || lvData->isAncestorOf(destino)) && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        accion([this] { Modificar(); });
        return true;
    }
    return false;
}

void frmMov_AperturasCon::GetAperturas()
{
    db::ServerCall c(QStringLiteral("zubGetProdAbrirCajas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("B"));
    db::Answer r = Ejecutar(c);
    lvData->limpiar();
    for (; !r.eof(); r.moveNext()) {
        // A Null date gives an empty cell, because toDateTime on a Null throws.
        const db::Value fecha = r[QStringLiteral("FECHA")];
        lvData->agregar({r[QStringLiteral("Numero")].str(),
                         fecha.isNull() ? QString() : Format(fecha.toDateTime(), QStringLiteral("dd-MMM-yyyy")),
                         r[QStringLiteral("SALE")].str(), r[QStringLiteral("ENTRA")].str(), r[QStringLiteral("ESTADO")].str(),
                         r[QStringLiteral("USUARIO")].str(), r[QStringLiteral("NOTAS")].str()});
    }
    // Opening and applying act on the selected order whenever the list holds any: the one chosen
    // before (found again by its number), else the first.
    lvData->elegirPrimeroSiNinguno();
}

void frmMov_AperturasCon::Nuevo()
{
    auto* w = Formulario<frmMov_AperturasNew>();
    // The header window decides on closing whether this list comes back or the new order opens.
    setEnabled(false);
    mostrar(w);
}

void frmMov_AperturasCon::Modificar()
{
    // The row count is checked first: an empty list has no selection to open.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    auto* d = Formulario<frmMov_AperturasData>();
    // The number must be set before the window is shown, because the order window's Activate reads
    // its order from Numero.
    d->Numero->setText(ListView::texto(it));
    mostrarHijo(d, this);
}

void frmMov_AperturasCon::Actualizar()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // The number is checked as a 32-bit whole number; a bad one shows a message and nothing is
    // sent.
    const auto numero = aperturas::numero(ListView::texto(it), QStringLiteral("El numero de orden"));
    if (!numero)
        return;
    db::ServerCall c(QStringLiteral("zubSetProdAbrirCajas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("D")).integer(QStringLiteral("NUMERO"), *numero).text(QStringLiteral("USUARIO"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // A non-zero ERROR in the first row shows its ERRDESC. The list is not read again here, only
    // on the next activation.
    if (r.value(0, QStringLiteral("ERROR")).toInt() != 0)
        prompts().mensaje(r.value(0, QStringLiteral("ERRDESC")).str(), QStringLiteral("ERROR"), Icono::Informacion);
}
