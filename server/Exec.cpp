#include "db/DbError.h"
#include "platform/core/Citas.h"
#include "platform/core/Numeros.h"
#include "server/StandIn.h"
#include <QRegularExpression>

namespace standin {

namespace {

// The statement as a message echoes it: every quoted value (an unclosed one runs to the end) cut as
// citarValor cuts it, secrets masked.
QString sentenciaCitada(const QString& texto)
{
    const QString t = enmascararSentencia(texto);
    QString out;
    out.reserve(qMin(t.size(), qsizetype(4096)));
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != QLatin1Char('\'')) {
            out += t[i++];
            continue;
        }
        qsizetype j = i + 1;
        while (j < t.size()) {
            if (t[j] == QLatin1Char('\'') && !(j + 1 < t.size() && t[j + 1] == QLatin1Char('\'')))
                break;
            j += t[j] == QLatin1Char('\'') ? 2 : 1;
        }
        out += QLatin1Char('\'') + citarValor(t.mid(i + 1, j - i - 1));
        if (j < t.size())
            out += QLatin1Char('\'');
        i = j + 1;
    }
    return out;
}

// The value of a secret parameter as it lies in the statement text: [desde, hasta).
struct TramoSecreto {
    qsizetype desde;
    qsizetype hasta;
};

// What a masking walk throws where the text cannot be read further.
struct Corte {};

bool nombreSecreto(const QString& n)
{
    return db::ServerCall::esSecreto(n) || n.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

// Walks "Exec zubX @A='x', @B=12, @C=NULL" one token at a time. With `secretos` set it only notes
// where the values of secret parameters lie, and stops (Corte) where the text cannot be read.
class Lector {
public:
    Lector(const QString& t, qsizetype desde, std::vector<TramoSecreto>* secretos = nullptr)
        : t_(t), i_(desde), secretos_(secretos)
    {
    }

    void blancos()
    {
        while (i_ < t_.size() && t_[i_].isSpace())
            ++i_;
    }
    bool fin()
    {
        blancos();
        return i_ >= t_.size();
    }
    QChar mira()
    {
        blancos();
        return i_ < t_.size() ? t_[i_] : QChar();
    }
    bool toma(QChar c)
    {
        if (mira() != c)
            return false;
        ++i_;
        return true;
    }
    // A name: letters, digits, '_', '.', '#', '$'; brackets of [dbo].[zubX] dropped.
    QString nombre()
    {
        blancos();
        QString n;
        while (i_ < t_.size()) {
            const QChar c = t_[i_];
            if (c.isLetterOrNumber() || c == '_' || c == '.' || c == '#' || c == '$')
                n += c;
            else if (c != '[' && c != ']')
                break;
            ++i_;
        }
        return n;
    }
    db::Value valor(const QString& param)
    {
        blancos();
        abierto_ = secretos_ && nombreSecreto(param) ? i_ : -1;
        db::Value v = leerValor(param);
        if (abierto_ >= 0)
            secretos_->push_back({abierto_, i_});
        abierto_ = -1;
        return v;
    }
    [[noreturn]] void falla(const QString& motivo)
    {
        if (secretos_) {
            if (abierto_ >= 0)
                secretos_->push_back({abierto_, t_.size()});
            throw Corte{};
        }
        throw db::DbError(QStringLiteral("Sentencia no valida (%1): %2").arg(motivo, sentenciaCitada(t_)));
    }

private:
    db::Value leerValor(const QString& param)
    {
        if (i_ < t_.size() && (t_[i_] == 'N' || t_[i_] == 'n') && i_ + 1 < t_.size() && t_[i_ + 1] == '\'')
            ++i_; // N'unicode text'
        if (i_ < t_.size() && t_[i_] == '\'') {
            ++i_;
            QString s;
            for (;;) {
                if (i_ >= t_.size())
                    falla(QStringLiteral("Falta la comilla de cierre del valor de @%1").arg(param));
                const QChar c = t_[i_++];
                if (c != '\'') {
                    s += c;
                } else if (i_ < t_.size() && t_[i_] == '\'') {
                    s += c; // doubled quote
                    ++i_;
                } else {
                    break;
                }
            }
            return db::Value(s);
        }
        // Bare value: one word, up to a blank, a comma or the end.
        const int desde = i_;
        while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != ';' && !t_[i_].isSpace())
            ++i_;
        const QString bruto = t_.mid(desde, i_ - desde).trimmed();
        if (bruto.isEmpty())
            falla(QStringLiteral("Falta el valor de @%1").arg(param));
        if (bruto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            return {};
        static const QRegularExpression entero(QStringLiteral("^[+-]?\\d+$"));
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        // A number that does not fit (2^63, 1e309) or a spelled-out infinity is refused, never stored.
        const bool esEntero = entero.match(bruto).hasMatch();
        const LecturaNumero n = LeerNumero(bruto, esEntero ? TipoNumero::Entero64 : TipoNumero::Decimal);
        if (!n.valido() && (esEntero || n.completo))
            falla(n.mensaje(QLatin1Char('@') + param));
        if (esEntero)
            return db::Value(n.entero);
        if (decimal.match(bruto).hasMatch())
            return db::Value(n.valor);
        return db::Value(bruto); // a bare word: kept as text
    }

    const QString& t_;
    qsizetype i_ = 0;
    std::vector<TramoSecreto>* secretos_;
    qsizetype abierto_ = -1;
};

bool empiezaConExec(const QString& texto, int* largo)
{
    static const QRegularExpression re(QStringLiteral("^\\s*exec(ute)?\\s+[\\[A-Za-z_]"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    if (largo)
        *largo = int(m.capturedEnd() - 1);
    return true;
}

} // namespace

bool esExec(const QString& texto)
{
    return empiezaConExec(texto, nullptr);
}

namespace {

db::ServerCall leerExec(const QString& texto, std::vector<TramoSecreto>* secretos)
{
    int largo = 0;
    if (!empiezaConExec(texto, &largo)) {
        if (secretos)
            throw Corte{};
        throw db::DbError(QStringLiteral("Sentencia no valida (se esperaba Exec): %1").arg(sentenciaCitada(texto)));
    }
    Lector l(texto, largo, secretos);
    QString proc = l.nombre();
    if (proc.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        proc = proc.mid(4);
    if (proc.isEmpty())
        l.falla(QStringLiteral("falta el procedimiento"));
    db::ServerCall c(proc);
    bool primero = true;
    while (!l.fin()) {
        if (l.toma(';')) {
            if (!l.fin())
                l.falla(QStringLiteral("texto despues de ';'"));
            break;
        }
        if (!primero && !l.toma(','))
            l.falla(QStringLiteral("se esperaba una coma"));
        primero = false;
        if (!l.toma('@'))
            l.falla(QStringLiteral("se esperaba un parametro con @"));
        const QString nombre = l.nombre();
        if (nombre.isEmpty())
            l.falla(QStringLiteral("parametro sin nombre"));
        if (!l.toma('='))
            l.falla(QStringLiteral("falta '=' despues de @%1").arg(nombre));
        c.add(nombre, l.valor(nombre));
    }
    return c;
}

// Where the secret values of an Exec statement lie, as far as it can be read; `legible` false when the
// text cannot be read to its end.
std::vector<TramoSecreto> tramosSecretos(const QString& texto, bool* legible = nullptr)
{
    std::vector<TramoSecreto> tramos;
    bool entero = false;
    try {
        leerExec(texto, &tramos);
        entero = true;
    } catch (const Corte&) {
    } catch (const db::DbError&) {
    }
    if (legible)
        *legible = entero;
    return tramos;
}

// In a text that cannot be read, where the first secret's name ends ("@Clave", "Pwd =", inside a quote
// or not), so everything after it can be masked: a quote left open earlier hides which part is a value.
// -1 when no secret is named.
// In a text that was read, `tramos` are the secret values found: a secret's name that starts none of them
// sits inside another value (a quoted "@Contrasena=''X''" in @IdUsuario's value) and is treated the same way.
qsizetype finPrimerSecreto(const QString& texto, const std::vector<TramoSecreto>* tramos = nullptr)
{
    static const QRegularExpression re(QStringLiteral(R"((@\s*\[?)?([A-Za-z_][A-Za-z0-9_]*)(\]?\s*=)?)"));
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if ((m.capturedLength(1) > 0 || m.capturedLength(3) > 0) && nombreSecreto(m.captured(2))) {
            if (!tramos)
                return m.capturedEnd(2);
            qsizetype i = m.capturedEnd(2);
            while (i < texto.size() && (texto[i] == QLatin1Char(']') || texto[i] == QLatin1Char('=') || texto[i].isSpace()))
                ++i;
            bool valor = false;
            for (const TramoSecreto& t : *tramos)
                valor = valor || t.desde == i;
            if (!valor)
                return m.capturedEnd(2);
        }
    }
    return -1;
}

} // namespace

db::ServerCall parsearExec(const QString& texto) { return leerExec(texto, nullptr); }

QString enmascararSentencia(const QString& texto)
{
    bool legible = true;
    const std::vector<TramoSecreto> tramos = tramosSecretos(texto, &legible);
    const qsizetype fin = legible ? finPrimerSecreto(texto, &tramos) : finPrimerSecreto(texto);
    if (fin >= 0)
        return db::enmascararSecretos(texto.left(fin) + QStringLiteral("='***'"));
    QString out = texto;
    for (auto it = tramos.rbegin(); it != tramos.rend(); ++it)
        out.replace(it->desde, it->hasta - it->desde, QStringLiteral("'***'"));
    return db::enmascararSecretos(out);
}

QString enmascararMensaje(const QString& mensaje, const QString& sentencia)
{
    QString out = db::enmascararSecretos(mensaje, sentencia);
    bool legible = true;
    const std::vector<TramoSecreto> tramos = tramosSecretos(sentencia, &legible);
    const qsizetype fin = legible ? finPrimerSecreto(sentencia, &tramos) : finPrimerSecreto(sentencia);
    if (fin >= 0) {
        // Every word after the first secret's name may be part of its value, except the names of the call
        // itself: a procedure after Exec and a parameter's name before its "=", which the message keeps.
        static const QRegularExpression separador(QStringLiteral("[\\s'\",;=@\\[\\]()]+"));
        static const QRegularExpression nombres(
            QStringLiteral("(\\bexec(ute)?\\s+(\\[?dbo\\]?\\.)?\\[?[A-Za-z_][A-Za-z0-9_]*\\]?)|(@\\s*\\[?[A-Za-z_][A-Za-z0-9_]*\\]?\\s*=)"),
            QRegularExpression::CaseInsensitiveOption);
        QString cola = sentencia.mid(fin);
        cola.replace(nombres, QStringLiteral(" "));
        for (const QString& pieza : cola.split(separador, Qt::SkipEmptyParts))
            out = db::enmascararValor(out, pieza);
    }
    for (const TramoSecreto& t : tramos) {
        QString v = sentencia.mid(t.desde, t.hasta - t.desde).trimmed();
        if (v.startsWith(QLatin1Char('N')) || v.startsWith(QLatin1Char('n')))
            if (v.size() > 1 && v[1] == QLatin1Char('\''))
                v.remove(0, 1);
        if (v.startsWith(QLatin1Char('\'')))
            v.remove(0, 1);
        if (v.endsWith(QLatin1Char('\'')))
            v.chop(1);
        out = db::enmascararValor(out, v); // as written, '' for '
        out = db::enmascararValor(out, v.replace(QStringLiteral("''"), QStringLiteral("'")));
    }
    return out;
}

} // namespace standin
