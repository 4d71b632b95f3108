/*
 * Edits one operator: a read-only code, a name, a production cost item chosen from a combo, a
 * numeric PIN, and the active/inactive state from the base class. setClave writes the id into the
 * code box, which GetDatosOperario reads to load the record and Sentencia sends when updating.
 * Load fills the cost combo from zubGetProduccionCostos with option C and resets its tag to "0".
 * Validar refuses an empty name, a missing cost item, and a PIN under four characters.
 */
#include "catalogs/frmCat_OperariosData.h"
#include "db/Answer.h"
#include "platform/Combos.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QLineEdit>

frmCat_OperariosData::frmCat_OperariosData()
    : CatalogoDetalle(QStringLiteral("frmCat_OperariosData"), QStringLiteral("Operarios"), true, false)
{
    // "Auto.." stands in the box for a new record; setClave replaces it with the id when editing.
    IdOperario = new QLineEdit(QStringLiteral("Auto.."), this);
    IdOperario->setObjectName(QStringLiteral("IdOperario"));
    IdOperario->setReadOnly(true);
    // NoFocus keeps the box out of the tab order, so the code cannot be reached from the keyboard.
    IdOperario->setFocusPolicy(Qt::NoFocus);
    IdOperario->setMaximumWidth(120);
    Operario = new QLineEdit(this);
    Operario->setObjectName(QStringLiteral("Operario"));
    Operario->setMaxLength(150);
    Operario->setMinimumWidth(340);
    IdCostoProduccion = new IdCombo(this);
    IdCostoProduccion->setObjectName(QStringLiteral("IdCostoProduccion"));
    Pin = new QLineEdit(this);
    Pin->setObjectName(QStringLiteral("Pin"));
    Pin->setEchoMode(QLineEdit::Password);
    Pin->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Pin->setMaxLength(8);
    Pin->setMaximumWidth(120);
    // The integer filter, the 8-character limit and Validar's minimum of 4 keep the PIN between 4
    // and 8 characters.
    InstalarFiltro(Pin, Filtro::Enteros);

    agregarCampo(QStringLiteral("Codigo:"), IdOperario);
    agregarCampo(QStringLiteral("Nombre:"), Operario);
    agregarCampo(QStringLiteral("Costo de Producción:"), IdCostoProduccion);
    agregarCampo(QStringLiteral("Pin:"), Pin);
    terminar();
}

void frmCat_OperariosData::setClave(const QString& id)
{
    IdOperario->setText(id);
}

void frmCat_OperariosData::Load()
{
    GetCostosOperario();
}

void frmCat_OperariosData::GetCostosOperario()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionCostos"));
    c.opcion(QStringLiteral("C"));
    LlenarCombo(IdCostoProduccion, QStringLiteral("CostoProduccion"), QStringLiteral("IdCostoProduccion"), c);
    // "0" marks no cost item chosen, which Validar refuses.
    setTag(IdCostoProduccion, QStringLiteral("0"));
}

void frmCat_OperariosData::GetDatos()
{
    GetDatosOperario();
}

void frmCat_OperariosData::GetDatosOperario()
{
    db::ServerCall c(QStringLiteral("zubGetOperarios"));
    // The id is read from the code box that setClave filled.
    c.opcion(QStringLiteral("B")).integer(QStringLiteral("IdOperario"), IdOperario->text().toLongLong());
    const db::Answer a = Ejecutar(c);
    Operario->setText(a.value(0, QStringLiteral("Operario")).str());
    Pin->setText(a.value(0, QStringLiteral("Pin")).str());
    IdCostoProduccion->setText(a.value(0, QStringLiteral("CostoProduccion")).str());
    // The combo shows the cost item's text, while its tag holds the id that Validar and Sentencia
    // use.
    setTag(IdCostoProduccion, a.value(0, QStringLiteral("IdCostoProduccion")).str());
    MostrarAuditoria(a, QStringLiteral("dd-MMM-yyyy"));
    // Sets the active/inactive radio buttons from the stored state.
    MostrarEstado(a.value(0, QStringLiteral("Estado")));
}

bool frmCat_OperariosData::Validar()
{
    if (Operario->text().trimmed().isEmpty()) {
        MensajeDetalle(QStringLiteral("Debe Proporcionar un nombre al operario."));
        return false;
    }
    if (ValorNumerico(tag(IdCostoProduccion)) == 0) {
        MensajeDetalle(QStringLiteral("Debe seleccionar un costo para el operario."));
        return false;
    }
    // Counts characters, so "123" is refused and "1234" passes; this message goes through
    // MensajeError rather than MensajeDetalle.
    if (Pin->text().size() < 4) {
        MensajeError(QStringLiteral("El pin debe ser minimo de cuatro numeros"));
        return false;
    }
    return true;
}

db::ServerCall frmCat_OperariosData::Sentencia(bool nuevo) const
{
    db::ServerCall c(QStringLiteral("zubSetOperarios"));
    // "A" inserts and "B" updates; only an update carries the operator id.
    c.opcion(nuevo ? QStringLiteral("A") : QStringLiteral("B"));
    if (!nuevo)
        c.integer(QStringLiteral("IdOperario"), IdOperario->text().toLongLong());
    // The cost item's id travels as text, as the server expects it.
    c.text(QStringLiteral("Operario"), Operario->text())
        .text(QStringLiteral("IdCostoProduccion"), tag(IdCostoProduccion))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Pin"), Pin->text())
        .text(QStringLiteral("Estado"), EstadoElegido());
    return c;
}
