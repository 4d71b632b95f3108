#pragma once
#include <QString>

// The lookups' searches: a case-insensitive substring of code and name, bound to ?1.
#define BUSCA(c1, c2) "(" c1 " LIKE ?1 ESCAPE '\\' OR " c2 " LIKE ?1 ESCAPE '\\')"

namespace standin {

// Search text to a LIKE pattern: surrounding blanks dropped, '%' kept as the wildcard, '_' and '\' literal.
inline QString patronBusqueda(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace standin
