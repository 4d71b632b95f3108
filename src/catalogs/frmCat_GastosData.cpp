/*
 * Edits one cost item: a description in capitals, a measuring type from a combo, a standard cost,
 * and an account number that is hidden but kept as loaded. The record id lives in the window's
 * tag. setClave puts it there, GetDatosCosto reads it to load the record with option B, and
 * Sentencia sends it back when updating. Load fills the measuring-type combo and resets its tag to
 * "0", which Validar refuses until a type is chosen. The cost box is reformatted as currency when
 * it loses focus, and Validar checks the text, the type and the cost in that order.
 */
#include "catalogs/frmCat_GastosData.h"
#include "db/Answer.h"
#include "platform/Combos.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace {
const QString kMoneda = QStringLiteral("##,##0.00");
const QString kCampoCosto = QStringLiteral("Costo");

// A typed or formatted amount; a lone point or an empty box is no number and stays as it is.
bool esNumero(const QString& t)
{
    // Digits and commas, at most one point, optional surrounding spaces: "1,234.5" and ".5" pass,
    // and so does "1,2,3", since commas may stand anywhere.
    static const QRegularExpression re(QStringLiteral("^\\s*[0-9,]*\\.?[0-9]*\\s*$"));
    return re.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

frmCat_GastosData::frmCat_GastosData()
    : CatalogoDetalle(QStringLiteral("frmCat_GastosData"), QStringLiteral("Costos de Produccion"), false, false)
{
    // Empty until setClave gives an id; a new record keeps it empty, and Sentencia does not send
    // it.
    setTag(this, QString());
    CostoProduccion = new QLineEdit(this);
    CostoProduccion->setObjectName(QStringLiteral("CostoProduccion"));
    CostoProduccion->setMaxLength(100);
    CostoProduccion->setMinimumWidth(340);
    // The description is forced to capitals as it is typed.
    InstalarFiltro(CostoProduccion, Filtro::Mayusculas);
    TipoMedicion = new IdCombo(this);
    TipoMedicion->setObjectName(QStringLiteral("TipoMedicion"));
    Costo = new QLineEdit(this);
    Costo->setObjectName(QStringLiteral("Costo"));
    LimitarLongitud(Costo, 15);
    Costo->setAlignment(Qt::AlignRight);
    Costo->setMaximumWidth(150);
    // Only decimal digits and the point are let into the cost box, which holds up to 15
    // characters.
    InstalarFiltro(Costo, Filtro::Decimal | Filtro::Punto);
    // Lets this window's eventFilter see the box losing focus, to reformat the amount.
    Costo->installEventFilter(this);
    CuentaContable = new QLineEdit(this);
    CuentaContable->setObjectName(QStringLiteral("CuentaContable"));
    CuentaContable->setMaxLength(20);

    agregarCampo(QStringLiteral("Descripcion:"), CostoProduccion);
    agregarCampo(QStringLiteral("Tipo de Medicion:"), TipoMedicion);
    agregarCampo(QStringLiteral("Costo Standard: (*) En moneda local sin impuestos"), Costo);
    QLabel* etiquetaCuenta = agregarCampo(QStringLiteral("Cuenta Contabe:"), CuentaContable);
    // Both the label and the box are hidden, but the account is still loaded and sent back
    // unchanged.
    etiquetaCuenta->hide();
    CuentaContable->hide();
    terminar();
}

void frmCat_GastosData::setClave(const QString& id)
{
    setTag(this, id);
}

void frmCat_GastosData::Load()
{
    db::ServerCall c(QStringLiteral("zubGetTiposMedicion"));
    c.add(QStringLiteral("OPcion"), QStringLiteral("A"));
    LlenarCombo(TipoMedicion, QStringLiteral("TipoMedicion"), QStringLiteral("IdTipoMedicion"), c);
    // "0" means no type is chosen yet; Validar refuses it.
    setTag(TipoMedicion, QStringLiteral("0"));
}

void frmCat_GastosData::GetDatos()
{
    GetDatosCosto();
}

void frmCat_GastosData::GetDatosCosto()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionCostos"));
    // The id is read back from the window tag that setClave filled.
    c.opcion(QStringLiteral("B")).integer(QStringLiteral("IdCostoProduccion"), tag(this).toLongLong());
    const db::Answer a = Ejecutar(c);
    CostoProduccion->setText(a.value(0, QStringLiteral("CostoProduccion")).str());
    TipoMedicion->setText(a.value(0, QStringLiteral("TipoMedicion")).str());
    // The combo shows the type's text, while its tag holds the id that Validar and Sentencia use.
    setTag(TipoMedicion, a.value(0, QStringLiteral("IdTipoMedicion")).str());
    Costo->setText(Format(a.value(0, QStringLiteral("Costo")).toDouble(), kMoneda));
    CuentaContable->setText(a.value(0, QStringLiteral("CuentaContable")).str());
    MostrarAuditoria(a, QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"));
}

bool frmCat_GastosData::eventFilter(QObject* o, QEvent* e)
{
    // A figure past the range keeps the text as typed, for the message that refuses it on saving.
    // So does one that the box's two decimals would carry past it.
    if (o == Costo && e->type() == QEvent::FocusOut && esNumero(Costo->text()) &&
        RechazoCifraCaja(Costo->text(), kCampoCosto, kMoneda, false).isEmpty())
        Costo->setText(Format(ValorNumerico(Costo->text()), kMoneda));
    // Every event then goes on to the base filter.
    return CatalogoDetalle::eventFilter(o, e);
}

bool frmCat_GastosData::Validar()
{
    if (CostoProduccion->text().trimmed().isEmpty()) {
        MensajeDetalle(QStringLiteral("Debe Proporcionar una descripcion al costo."));
        return false;
    }
    // An id is sent as a whole number when it is one, so it must fit 32 bits; a fraction goes as a decimal.
    LecturaNumero tipo = LeerNumero(tag(TipoMedicion), TipoNumero::Entero32);
    // A second reading with no integer type catches a fraction: tag "3" reads 3.0, equal to its
    // floor, so the 32-bit reading stays; tag "2.5" is not, so tipo becomes the 2.5 reading.
    const LecturaNumero fraccion = LeerNumero(tag(TipoMedicion));
    if (fraccion.valido() && fraccion.valor != std::floor(fraccion.valor))
        tipo = fraccion;
    // Zero means nothing chosen; an unreadable tag gets LeerNumero's own message naming "Tipo de
    // Medicion".
    if (!tipo.valido() || tipo.valor == 0) {
        MensajeDetalle(tipo.valido() ? QStringLiteral("Debe seleccionar un tipo de medicion.")
                                     : tipo.mensaje(QStringLiteral("Tipo de Medicion")));
        return false;
    }
    const QString rechazo = RechazoCifraCaja(Costo->text(), kCampoCosto, kMoneda, false);
    // RechazoCifraCaja's message is shown first; only a figure it accepts is checked for zero, so
    // "0.00" gets "Debe proporcionar un costo.".
    if (!rechazo.isEmpty() || ValorNumerico(Costo->text()) == 0) {
        MensajeDetalle(rechazo.isEmpty() ? QStringLiteral("Debe proporcionar un costo.") : rechazo);
        return false;
    }
    return true;
}

db::ServerCall frmCat_GastosData::Sentencia(bool nuevo) const
{
    db::ServerCall c(QStringLiteral("zubSetProduccionCostos"));
    // "A" inserts and "B" updates; only an update carries the record id.
    c.opcion(nuevo ? QStringLiteral("A") : QStringLiteral("B"));
    if (!nuevo)
        c.integer(QStringLiteral("IdCostoProduccion"), tag(this).toLongLong());
    const double tipo = ValorNumerico(tag(TipoMedicion));
    c.text(QStringLiteral("CostoProduccion"), CostoProduccion->text())
        .text(QStringLiteral("CuentaContable"), CuentaContable->text());
    // Validar has checked that both numbers are finite and the type fits 32 bits.
    if (tipo == std::floor(tipo))
        c.integer(QStringLiteral("IdTipoMedicion"), LeerNumero(tag(TipoMedicion), TipoNumero::Entero32).entero);
    else
        c.decimal(QStringLiteral("IdTipoMedicion"), tipo);
    // The cost is sent as the number read from the box text, and the current user is recorded with
    // it.
    c.decimal(QStringLiteral("Costo"), ValorNumerico(Costo->text())).text(QStringLiteral("IdUsuario"), gIdUsuario);
    return c;
}
