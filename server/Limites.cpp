/*
 * Checks the parameters of a server call before its procedure runs, and shortens long quoted
 * values in whatever comes back. A table built once maps each parameter name, without regard to
 * case, to a class: a free amount, a 32-bit whole number, a shelf-life count, or a text with a
 * maximum length. ejecutarConLimites runs comprobarParametros first and turns any Rechazo into the
 * answer shape the procedure itself uses. It then runs the procedure and cuts long texts in its
 * answer, its refusals and its database errors. The other public helpers check or round derived
 * amounts, and rewrite ROUND(?,4) placeholders before a statement reaches the database.
 */
#include "server/Limites.h"
#include "db/DbError.h"
#include "platform/core/Citas.h"
#include "platform/core/Numeros.h"
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace standin {

namespace {

// What a parameter name means to the checks.
enum class Clase : quint8 { Texto, Cifra, Entero, VidaUtil };

// The rule for one parameter; the default, used for any unlisted name, is a text of
// kLargoTextoComun characters.
struct Regla {
    Clase clase = Clase::Texto;
    int largo = kLargoTextoComun; // for texts
};

using Reglas = std::unordered_map<QString, Regla, db::SinCaso, db::SinCaso>;

const Reglas& reglas()
{
    // Built once on first use; the lambda fills the number classes first and the text lengths
    // last.
    static const Reglas r = [] {
        Reglas out;
        // Quantities, amounts and ratios: any number of decimals within ±kCifraMaxima, whatever kind they come in.
        for (const char* n : {"cantidad", "cantidadp", "cantidadpk", "cantidad_o", "ncantidad", "kilosp", "kilos",
                              "cantidadku", "costo", "costos", "costokilo", "costomaximo", "costominimo", "costoku",
                              "precio", "preciomaximo", "preciominimo", "precious", "margen", "porcentaje", "merma",
                              "minimo", "factor", "tipocambio", "horascp", "horasmo", "cantidadfinal"})
            out[QString::fromLatin1(n)] = {Clase::Cifra, 0};
        // Whole numbers the procedures read: within 32 bits, also when they come as texts.
        for (const char* n : {"auto", "cstandard", "idarea", "idauditorcalidad", "idcostoproduccion", "iddocumento",
                              "iddua", "idempaque", "idexplosion", "idfamilia", "idformula", "idformulacla", "idlink",
                              "idlote", "idmasterplan", "idmedida", "idopciondoc", "idoperario", "idordenproduccion",
                              "idorigen", "idpresentacion", "idpresentacion_o", "idpresentacion_d", "idreqproduccion",
                              "idsap", "idsolicitudadicional", "idsubfamilia", "idsucursal", "idsurtido", "idtabla",
                              "idtipoarticulo", "idtipodocumento", "idtipomedicion", "idversionformula", "lineadua",
                              "numero", "origen", "premaster", "tienemermas", "tipoformula", "tipoorden", "tipo"})
            out[QString::fromLatin1(n)] = {Clase::Entero, 0};
        // The three shelf-life parts are checked against kVidaMaxima rather than the plain 32-bit
        // range.
        for (const char* n : {"vdias", "vmeses", "vanos"})
            out[QString::fromLatin1(n)] = {Clase::VidaUtil, 0};
        // Texts with a length of their own; any other text parameter takes kLargoTextoComun.
        const std::pair<const char*, int> largos[] = {
            // lots and codes
            {"numerolote", 50}, {"numero_lote", 50}, {"lote", 50}, {"lotesap", 50}, {"idarticulo", 50},
            {"idbodega", 50}, {"bodegasalida", 50}, {"bodegaentrada", 50}, {"idproveedor", 50}, {"idcliente", 50},
            {"idvendedor", 50}, {"idmodulo", 50}, {"idmenu", 50}, {"idpadre", 50}, {"idreporte", 50},
            {"idllave", 50}, {"itemcode", 50}, {"literal", 20}, {"cuentacontable", 50}, {"pin", 50},
            // users and passwords
            {"idusuario", 50}, {"usuario", 50}, {"clave", 128}, {"contrasena", 128}, {"nueva", 128},
            // descriptions, names and notes
            {"descripcion", 255}, {"formula", 200}, {"version", 200}, {"notas", 255}, {"nombrearchivo", 255},
            {"observaciones", 4000}, {"instrucciones", 4000}, {"valor", 4000}, {"valora", 4000},
            // lists of ids or codes
            {"requerimientos", 8000}, {"bodegas", 8000},
        };
        // try_emplace keeps an entry already set above, so a name listed both as a number and as a
        // text stays a number.
        for (const auto& [n, largo] : largos)
            out.try_emplace(QString::fromLatin1(n), Regla{Clase::Texto, largo});
        return out;
    }();
    return r;
}

Regla regla(QStringView parametro)
{
    const Reglas& r = reglas();
    const auto it = r.find(parametro);
    // An unknown name gets Regla{}, which is a Texto of kLargoTextoComun.
    return it == r.end() ? Regla{} : it->second;
}

// The client names its parameters with literals of its own, which keep one address for the whole run:
// their rules are found by that address without folding the name again (the text is still compared).
Regla regla(const QString& parametro)
{
    // Strings with mutable data, as any built at run time, can change or be freed, so their
    // address is no key; they and empty strings take the plain lookup, and only unchanging data
    // such as literals is cached.
    if (parametro.data_ptr().isMutable() || parametro.isEmpty())
        return regla(QStringView(parametro));
    // Per thread, so no lock is needed; keyed by the character address, with a copy of the text to
    // confirm it.
    thread_local QHash<const QChar*, std::pair<QString, Regla>> vistas;
    const auto it = vistas.constFind(parametro.constData());
    // A hit counts only when the stored text matches in size and content, so another string that
    // lands on the same address falls through to a fresh lookup, and insert then overwrites the
    // stale entry.
    if (it != vistas.cend() && it->first.size() == parametro.size() &&
        std::memcmp(it->first.constData(), parametro.constData(), size_t(parametro.size()) * sizeof(QChar)) == 0)
        return it->second;
    const Regla r = regla(QStringView(parametro));
    vistas.insert(parametro.constData(), {QString(parametro.constData(), parametro.size()), r});
    return r;
}

[[noreturn]] void rechazar(const QString& mensaje) { throw Rechazo(mensaje); }

QString rango(qint64 bajo, qint64 alto)
{
    return QStringLiteral("(de %1 a %2)").arg(bajo).arg(alto);
}

// A double as a message quotes it: its shortest digits, without an exponent below 1e21 ("100000000000", not
// "1e+11"), so a derived figure reads as the amount it is.
LecturaNumero leerCifra(double v)
{
    LecturaNumero l = LeerNumero(v);
    // Only finite values below 1e21 get the fixed text; NaN, infinities and larger values keep the
    // text LeerNumero gave. Example: 1e11 becomes "100000000000".
    if (std::isfinite(v) && std::fabs(v) < 1e21) {
        char buf[64];
        const auto fin = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
        l.texto = QString::fromLatin1(buf, fin - buf);
    }
    return l;
}

void comprobarCifra(const db::Param& p)
{
    const db::Value& v = p.value;
    // An Integer is widened to double for the test; a value past kCifraMaxima falls to the full
    // reading so the message can name it.
    if (v.isNumber()) {
        // The common case, without building the reading's text.
        const double d = v.kind() == db::Kind::Integer ? double(v.toInt()) : v.toDouble();
        if (std::isfinite(d) && std::fabs(d) <= kCifraMaxima)
            return;
    }
    LecturaNumero l;
    switch (v.kind()) {
    case db::Kind::Integer: l = LeerNumero(QString::number(v.toInt())); break; // quoted as sent, not "1e+14"
    case db::Kind::Decimal: l = leerCifra(v.toDouble()); break;
    case db::Kind::Text:
        l = LeerNumero(v.toText());
        // An empty text, or one that is not wholly a number, passes here; the procedure gives its
        // own error for it.
        if (l.vacio || !l.completo)
            return; // not a number: the procedure says so
        break;
    default: return;
    }
    // Any other reading outside the allowed range throws a Rechazo with the reading's own message
    // under the parameter's name.
    if (!l.valido())
        rechazar(l.mensaje(p.name));
}

[[noreturn]] void fueraDeRango(const db::Param& p, const QString& texto, qint64 bajo, qint64 alto)
{
    rechazar(QStringLiteral("%1: El valor \"%2\" esta fuera del rango permitido %3.")
                 .arg(p.name, citarValor(texto), rango(bajo, alto)));
}

// The whole number a parameter carries, refused past 32 bits; nullopt when it carries no number.
std::optional<qint64> comprobarEntero(const db::Param& p, qint64 bajo = kEnteroMinimo, qint64 alto = kEnteroMaximo)
{
    const db::Value& v = p.value;
    // Fast path: an Integer within kEnteroMinimo..kEnteroMaximo is returned unread. bajo and alto
    // only shape the range named in a refusal; the reading itself is always checked against 32
    // bits.
    if (v.kind() == db::Kind::Integer && v.toInt() >= kEnteroMinimo && v.toInt() <= kEnteroMaximo)
        return v.toInt();
    LecturaNumero l;
    switch (v.kind()) {
    case db::Kind::Integer: l = LeerNumero(QString::number(v.toInt()), TipoNumero::Entero32); break;
    case db::Kind::Decimal: l = LeerNumero(v.toDouble(), TipoNumero::Entero32); break;
    case db::Kind::Text:
        l = LeerNumero(v.toText(), TipoNumero::Entero32);
        if (l.vacio || !l.completo)
            return std::nullopt; // not a number: the procedure says so
        break;
    default: return std::nullopt;
    }
    // Infinities and NaN keep LeerNumero's own message; every other invalid reading is reported as
    // out of the range bajo..alto.
    if (l.estado == LecturaNumero::Estado::NoFinito)
        rechazar(l.mensaje(p.name));
    if (!l.valido())
        fueraDeRango(p, l.texto.trimmed(), bajo, alto);
    return l.entero;
}

// `mensaje` with every long text value of the call cut as citarValor cuts it (as sent, trimmed or
// upper-cased: the forms procedures quote).
QString acortarCitas(QString mensaje, const db::ServerCall& llamada)
{
    QStringList largas;
    for (const db::Param& p : llamada.params()) {
        if (p.value.kind() != db::Kind::Text || p.value.toText().size() <= kLargoCita)
            continue;
        const QString t = p.value.toText();
        for (const QString& forma : {t, t.trimmed(), t.toUpper(), t.trimmed().toUpper()})
            if (forma.size() > kLargoCita && !largas.contains(forma))
                largas << forma;
    }
    if (largas.isEmpty())
        return mensaje;
    // Longest first, so a form contained in a longer one (the trimmed text inside the untrimmed)
    // cannot cut part of the longer form before the longer form is replaced whole.
    std::sort(largas.begin(), largas.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& l : largas)
        mensaje.replace(l, citarValor(l));
    return mensaje;
}

bool hayTextosLargos(const db::ServerCall& llamada)
{
    // Lets ejecutarConLimites and textoCitado skip all shortening when no text is longer than
    // kLargoCita.
    for (const db::Param& p : llamada.params())
        if (p.value.kind() == db::Kind::Text && p.value.toText().size() > kLargoCita)
            return true;
    return false;
}

// The message columns of an answer with the long values cut.
db::Answer acortarRespuesta(const db::Answer& a, const db::ServerCall& llamada)
{
    QVector<int> columnas;
    for (int i = 0; i < a.columnCount(); ++i) {
        // Message columns are found by name without case: Error, ErrDesc or Mensaje.
        const QString n = a.columns().at(i).toLower();
        if (n == QLatin1String("error") || n == QLatin1String("errdesc") || n == QLatin1String("mensaje"))
            columnas << i;
    }
    if (columnas.isEmpty())
        return a;
    QVector<QVector<db::Value>> filas;
    bool cambio = false;
    for (int r = 0; r < a.rowCount(); ++r) {
        QVector<db::Value> fila = a.row(r);
        for (int i : columnas) {
            if (fila[i].kind() != db::Kind::Text)
                continue;
            const QString corto = acortarCitas(fila[i].toText(), llamada);
            // A changed size marks a cut; when no row changed, the original answer is returned as
            // it was.
            if (corto.size() != fila[i].toText().size()) {
                fila[i] = db::Value(corto);
                cambio = true;
            }
        }
        filas << fila;
    }
    return cambio ? db::Answer(a.columns(), filas) : a;
}

// A parameter refusal in the shape the call's own refusals have, so the window reads it as it reads those.
db::Answer respuestaDeRechazo(const db::ServerCall& llamada, const QString& texto)
{
    // The key joins the procedure and the option code, both trimmed and lower-cased, e.g.
    // "zubsetformulas|10".
    const QString clave = llamada.procedure().trimmed().toLower() + QLatin1Char('|') + llamada.opcionCode().trimmed().toLower();
    const auto fila = [&](const QString& a, const db::Value& v, const QString& b) {
        return db::Answer({a, b}, {{v, db::Value(texto)}});
    };
    if (clave == QLatin1String("zubsetformulas|10") || clave == QLatin1String("zubsetformulas|05"))
        return fila(QStringLiteral("Error"), db::Value(1), QStringLiteral("ErrDesc"));
    if (clave == QLatin1String("zubsetformulas|b") || clave == QLatin1String("zubsetformulas|c") ||
        clave == QLatin1String("zubsetprodabrircajas|d"))
        return fila(QStringLiteral("ERROR"), db::Value(1), QStringLiteral("ERRDESC"));
    // For this option the refusal goes in an Error column beside IdReqProduccion. That column
    // holds the typed number when it reads as a valid 32-bit integer and Auto is not "1",
    // otherwise 0.
    if (clave == QLatin1String("zubsetproduccionreq|01")) {
        // The typed number is answered back when it is one that fits.
        const db::Value n = llamada.optional(QStringLiteral("IdReqProduccion"));
        const LecturaNumero l = LeerNumero(n.isNull() ? QString() : n.toText(), TipoNumero::Entero32);
        const bool automatico = llamada.optional(QStringLiteral("Auto")).str().trimmed() == QLatin1String("1");
        return fila(QStringLiteral("IdReqProduccion"), db::Value(automatico || !l.valido() ? 0 : l.entero), QStringLiteral("Error"));
    }
    if (clave == QLatin1String("zubsetproduccionreq|03"))
        return fila(QStringLiteral("IdTabla"), db::Value(0), QStringLiteral("Error"));
    // Any other procedure and option gets the generic error answer.
    return db::respuestaError(texto);
}

} // namespace

int largoMaximo(const QString& parametro)
{
    const Regla r = regla(parametro);
    // Number classes answer 0, so callers see no length for them.
    return r.clase == Clase::Texto ? r.largo : 0;
}

void comprobarParametros(const db::ServerCall& llamada)
{
    for (const db::Param& p : llamada.params()) {
        // The branch order matters. The name's class wins over the value's kind, so a text under
        // an Entero or Cifra name is read as a number and never length-checked; only texts under
        // Texto names get a length check.
        const Regla r = regla(p.name);
        const db::Kind k = p.value.kind();
        if (r.clase == Clase::VidaUtil) {
            // A negative one gets the procedure's own refusal; one past 32 bits is named with the box's range.
            const auto dias = comprobarEntero(p, 0, kVidaMaxima);
            // comprobarEntero refuses only past 32 bits, so a value that fits but exceeds
            // kVidaMaxima is refused here with the range 0..kVidaMaxima.
            if (dias && *dias > kVidaMaxima)
                fueraDeRango(p, QString::number(*dias), 0, kVidaMaxima);
        } else if (r.clase == Clase::Cifra) {
            comprobarCifra(p);
        } else if (r.clase == Clase::Entero || k == db::Kind::Integer) {
            comprobarEntero(p);
        } else if (k == db::Kind::Decimal) {
            comprobarCifra(p);
        } else if (k == db::Kind::Text) {
            // Example: a 51-character @NumeroLote exceeds its limit of 50 and is refused.
            if (p.value.toText().size() > r.largo)
                rechazar(QStringLiteral("El campo %1 no puede exceder de %2 caracteres").arg(p.name).arg(r.largo));
        }
    }
}

double cifraEnRango(double valor, const QString& campo)
{
    const LecturaNumero l = leerCifra(valor);
    // Returns the value unchanged; the reading is used only for the check and the message.
    if (!l.valido())
        rechazar(l.mensaje(campo));
    return valor;
}

double cifraDerivada(double valor, const QString& campo)
{
    // Both the test and the returned value use the figure from redondo4, so a value that rounds
    // back into range is accepted.
    if (dentroDelRango(valor))
        return redondo4(valor);
    rechazar(textoFueraDeRango(valor, campo));
}

bool dentroDelRango(double valor)
{
    const double r = redondo4(valor);
    return std::isfinite(r) && std::fabs(r) <= kCifraMaxima;
}

QString textoFueraDeRango(double valor, const QString& campo)
{
    const LecturaNumero l = leerCifra(valor);
    // When the raw figure reads as valid but its rounded form does not, the message quotes the
    // rounded form, since that is what was tested.
    return (l.valido() ? leerCifra(redondo4(valor)) : l).mensaje(campo);
}

void cifraSinSubir(double valor, double previo, const QString& campo)
{
    if (dentroDelRango(valor))
        return;
    // An out-of-range figure is still accepted when its rounded magnitude is no greater than that
    // of previo, so an amount that is already too large may shrink but not grow.
    if (std::isfinite(valor) && std::isfinite(previo) && std::fabs(redondo4(valor)) <= std::fabs(redondo4(previo)))
        return;
    rechazar(textoFueraDeRango(valor, campo));
}

QString textoCifra(double valor)
{
    return leerCifra(valor).texto;
}

int ejecutarRedondeado(Bd& bd, const QString& sql, QVector<db::Value> args)
{
    // Each ROUND(?,4) outside quotes becomes a plain ? with the matching argument passed through
    // redondo4. Example: "VALUES (?, ROUND(?,4))" with {1, 2.123456} runs as "VALUES (?, ?)" with
    // the second argument rounded.
    static const QString marca = QStringLiteral("ROUND(?,4)");
    QString out;
    out.reserve(sql.size());
    int indice = 0;
    bool comillas = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        // Each quote flips the state; a doubled quote flips it twice, so escaped quotes leave the
        // state unchanged.
        if (ch == QLatin1Char('\''))
            comillas = !comillas;
        if (comillas || (ch != QLatin1Char('?') && !(ch == QLatin1Char('R') && sql.mid(i, marca.size()) == marca))) {
            out += ch;
            continue;
        }
        if (ch == QLatin1Char('?')) {
            // A numbered ?N placeholder breaks the position count, so the statement runs
            // unchanged.
            if (i + 1 < sql.size() && sql[i + 1].isDigit())
                return bd.ejecutar(sql, args); // numbered placeholders: left to SQLite
            out += ch;
            ++indice;
            continue;
        }
        // ROUND(?,4) on the next placeholder's value.
        if (indice >= args.size())
            return bd.ejecutar(sql, args);
        db::Value& v = args[indice];
        double d = 0;
        // Only Decimal values and texts that read as numbers are rounded here; integers, nulls and
        // non-numeric texts keep ROUND(?,4) and are left to the database.
        bool numero = v.kind() == db::Kind::Decimal;
        if (numero)
            d = v.toDouble();
        else if (v.kind() == db::Kind::Text)
            d = v.toText().trimmed().toDouble(&numero);
        if (numero && std::isfinite(d)) {
            v = db::Value(redondo4(d));
            out += QLatin1Char('?');
        } else {
            out += marca;
        }
        ++indice;
        // Skips the rest of the marker; the loop's ++i then moves past its last character.
        i += marca.size() - 1;
    }
    return bd.ejecutar(out, args);
}

db::Answer ejecutarConLimites(Procedimiento p, Contexto& c)
{
    try {
        comprobarParametros(c.llamada);
    } catch (const Rechazo& r) {
        // A Rechazo from the checks carries its message in the Error column; it is rethrown in the
        // procedure's own answer shape.
        throw Rechazo(respuestaDeRechazo(c.llamada, r.respuesta.value(0, QStringLiteral("Error")).str()));
    }
    if (!hayTextosLargos(c.llamada))
        return p(c);
    try {
        return acortarRespuesta(p(c), c.llamada);
    } catch (const Rechazo& r) {
        throw Rechazo(acortarRespuesta(r.respuesta, c.llamada));
    } catch (const db::DbError& e) {
        // When the error names no statement, or names the call's own text, the statement is
        // replaced by textoCitado; any other statement gets its long values cut.
        const bool llamada = e.statement().isEmpty() || e.statement() == c.llamada.texto();
        throw db::DbError(acortarCitas(e.description(), c.llamada),
                          llamada ? textoCitado(c.llamada) : acortarCitas(e.statement(), c.llamada));
    }
}

QString textoCitado(const db::ServerCall& llamada)
{
    if (!hayTextosLargos(llamada))
        return llamada.texto();
    // Builds a copy of the call with every text value cut by citarValor and all other values kept,
    // and returns that copy's text.
    db::ServerCall corta(llamada.procedure());
    for (const db::Param& p : llamada.params()) {
        if (p.value.kind() == db::Kind::Text)
            corta.add(p.name, db::Value(citarValor(p.value.toText())));
        else
            corta.add(p.name, p.value);
    }
    return corta.texto();
}

} // namespace standin
