/*
 * Edits the allowed cost and price variation percentages of one presentation and lists who changed
 * them. IdPresentacion is filled before activation; Activate reads the article and its five
 * figures with option 01, then the history with option 02. Grabar checks every figure and both
 * min-max pairs, saves with option 01, and reloads only the history. Closing the window re-enables
 * gFormOrigen and brings it back to the front.
 */
#include "closing/frmCat_ArticulosVariaciones.h"
#include "closing/Cierre.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace cierre;

namespace {

bool numerico(const QLineEdit* e)
{
    // A figure counts only when it is not empty, was read whole and is valid: "12.5" passes, while
    // "12x" or "" do not.
    const LecturaNumero n = LeerNumero(e->text());
    return !n.vacio && n.completo && n.valido();
}

QLineEdit* bloqueada(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    // These fields are filled from the server and are never typed into.
    e->setReadOnly(true);
    return e;
}

} // namespace

frmCat_ArticulosVariaciones::frmCat_ArticulosVariaciones()
{
    setObjectName(QStringLiteral("frmCat_ArticulosVariaciones"));
    setWindowTitle(QStringLiteral("Variaciones Permitidas de Costo y Venta"));
    ordenes::fondo(this, 0xC0FFC0);
    IdPresentacion = bloqueada(this, "IdPresentacion");
    IdArticulo = bloqueada(this, "IdArticulo");
    Descripcion = bloqueada(this, "Descripcion");
    Presentacion = bloqueada(this, "Presentacion");
    Proveedor = bloqueada(this, "Proveedor");
    // Each percentage box takes at most six typed characters.
    CostoMaximo = caja(this, "CostoMaximo", 6);
    CostoMinimo = caja(this, "CostoMinimo", 6);
    PrecioMaximo = caja(this, "PrecioMaximo", 6);
    PrecioMinimo = caja(this, "PrecioMinimo", 6);
    Margen = caja(this, "Margen", 6);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("SKU:"), IdPresentacion);
    form->addRow(QStringLiteral("Codigo:"), IdArticulo);
    form->addRow(QStringLiteral("Articulo:"), Descripcion);
    form->addRow(QStringLiteral("Presentacion:"), Presentacion);
    form->addRow(QStringLiteral("Proveedor:"), Proveedor);
    form->addRow(QStringLiteral("Costo Maximo (%):"), CostoMaximo);
    form->addRow(QStringLiteral("Costo Minimo (%):"), CostoMinimo);
    form->addRow(QStringLiteral("Precio Maximo (%):"), PrecioMaximo);
    form->addRow(QStringLiteral("Precio Minimo (%):"), PrecioMinimo);
    form->addRow(QStringLiteral("Margen (%):"), Margen);
    for (QLineEdit* e : {CostoMaximo, CostoMinimo, PrecioMaximo, PrecioMinimo, Margen})
        SeleccionarAlEntrar(e);
    // Margen is left out, so it is not reformatted when the focus leaves it; it is only checked
    // when saving.
    for (QLineEdit* e : {CostoMaximo, CostoMinimo, PrecioMaximo, PrecioMinimo})
        alSalir(e, [e] {
            if (numerico(e)) // a figure past the range keeps the text as typed
                e->setText(Format(ValorNumerico(e->text()), kDos));
        });

    vsData = rejilla(this, "vsData", {"Usuario", "Fecha", "C. Max", "C Min.", "P. Max", "P. Min.", "Margen"});
    // rejilla hides column 1, but here that column holds the user, so it is shown again.
    vsData->setColHidden(1, false);
    vsData->setColsClave({1, 2}); // who changed the ranges, and when
    vsData->setBusquedaAlEscribir(true);
    // Columns 3 to 7 hold the five figures; column 2 is the date.
    numericas(vsData, 3, 7);
    vsData->setMinimumSize(620, 200);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(rotulo(this, QStringLiteral("Historico")));
    v->addWidget(vsData);
    v->addLayout(botones);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmCat_ArticulosVariaciones::Activate()
{
    // The figures and the history are read again on every activation.
    accion([this] { GetVariaciones(); });
}

void frmCat_ArticulosVariaciones::GetVariaciones()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionVariaciones"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("01"))
        .integer(QStringLiteral("IdPresentacion"), qint64(ValorNumerico(IdPresentacion->text())));
    const db::Answer r = Ejecutar(c);
    // The Error column is optional; when it is missing, the answer counts as a failure only if it
    // has no rows.
    const QString e = r.hasColumn(QStringLiteral("Error")) ? r.value(0, QStringLiteral("Error")).toText() : QString();
    if (r.isEmpty() || !e.isEmpty()) {
        // An empty answer is reported with the presentation as typed; a server error is shown as
        // it came.
        MensajeError(e.isEmpty() ? QStringLiteral("La presentacion %1 no existe").arg(IdPresentacion->text()) : e);
        return;
    }
    IdArticulo->setText(r.value(0, QStringLiteral("IdArticulo")).str());
    Descripcion->setText(r.value(0, QStringLiteral("Descripcion")).str());
    Presentacion->setText(r.value(0, QStringLiteral("Presentacion")).str());
    Proveedor->setText(r.value(0, QStringLiteral("Proveedor")).str());
    const std::pair<QLineEdit*, const char*> campos[] = {{CostoMaximo, "CostoMaximo"}, {CostoMinimo, "CostoMinimo"},
                                                         {PrecioMaximo, "PrecioMaximo"}, {PrecioMinimo, "PrecioMinimo"},
                                                         {Margen, "Margen"}};
    for (const auto& [caja, campo] : campos)
        caja->setText(Format(r.value(0, QString::fromLatin1(campo)).toDouble(), kDos));
    // The history loads only when the presentation was found.
    GetHistoricoVariaciones();
}

void frmCat_ArticulosVariaciones::GetHistoricoVariaciones()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionVariaciones"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("02"))
        .integer(QStringLiteral("IdPresentacion"), qint64(ValorNumerico(IdPresentacion->text())));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList f{r.value(i, QStringLiteral("IdUsuario")).str(),
                      Format(r.value(i, QStringLiteral("Fecha")).toDateTime(), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"))};
        for (const char* n : {"CostoMaximo", "CostoMinimo", "PrecioMaximo", "PrecioMinimo", "Margen"})
            f << Format(r.value(i, QString::fromLatin1(n)).toDouble(), kDos);
        filas.push_back(f);
    }
    // All rows are built before the grid is touched.
    llenar(vsData, filas);
}

void frmCat_ArticulosVariaciones::Grabar()
{
    const struct {
        QLineEdit* caja;
        const char* rotulo;
        const char* noNumerico;
    } checks[] = {{CostoMaximo, "Costo Maximo (%)", "El Costo Maximo debe ser valor numerico"},
                  {CostoMinimo, "Costo Minimo (%)", "El Costo Minimo debe ser valor numerico"},
                  {PrecioMaximo, "Precio Maximo (%)", "El Precio Maximo debe ser valor numerico"},
                  {PrecioMinimo, "Precio Minimo (%)", "El Precio Minimo debe ser valor numerico"},
                  {Margen, "Margen (%)", "El Margen debe ser valor numerico"}};
    // Fields are checked in the order listed, and the first bad one stops the save;
    // LeerCifraTecleada is consulted before the numeric read.
    for (const auto& c : checks) {
        if (!LeerCifraTecleada(c.caja->text(), QString::fromLatin1(c.rotulo)))
            return;
        if (!numerico(c.caja)) {
            MensajeError(QString::fromLatin1(c.noNumerico));
            return;
        }
    }
    const auto v = [](const QLineEdit* e) { return ValorNumerico(e->text()); };
    // Price is checked before cost, and an equal minimum and maximum are allowed. A minimum of
    // 5.00 with a maximum of 3.00 is refused, and the focus moves to the minimum.
    if (v(PrecioMinimo) > v(PrecioMaximo)) {
        MensajeError(QStringLiteral("La variacion minima en precio no puede ser mayor a la maxima"));
        PrecioMinimo->setFocus();
        return;
    }
    if (v(CostoMinimo) > v(CostoMaximo)) {
        MensajeError(QStringLiteral("La variacion minima en costo no puede ser mayor a la maxima"));
        CostoMinimo->setFocus();
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetProduccionVariaciones"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("01"))
        .integer(QStringLiteral("IdPresentacion"), qint64(ValorNumerico(IdPresentacion->text())))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .decimal(QStringLiteral("CostoMaximo"), v(CostoMaximo))
        .decimal(QStringLiteral("CostoMinimo"), v(CostoMinimo))
        .decimal(QStringLiteral("PrecioMaximo"), v(PrecioMaximo))
        .decimal(QStringLiteral("PrecioMinimo"), v(PrecioMinimo))
        .decimal(QStringLiteral("Margen"), v(Margen));
    // The Error text of the first row decides the outcome: an empty one means the figures were
    // saved.
    const QString e = Ejecutar(c).value(0, QStringLiteral("Error")).toText();
    if (!e.isEmpty()) {
        MensajeError(e);
        return;
    }
    // Only the history is reloaded; the boxes keep what was typed.
    GetHistoricoVariaciones();
}

bool frmCat_ArticulosVariaciones::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Enter moves forward and Escape moves backward through the fields; both keys are consumed, so
    // they never reach the focused widget or the base handler.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        focusPreviousChild();
        return true;
    }
    // All other keys go to the base handler.
    return Form::KeyPreview(destino, e);
}

void frmCat_ArticulosVariaciones::QueryUnload(bool&)
{
    // The window that opened this one, when set, is enabled and brought back; the close itself is
    // never vetoed.
    if (gFormOrigen) {
        gFormOrigen->setEnabled(true);
        gFormOrigen->activateWindow();
    }
}
