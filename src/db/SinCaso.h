#pragma once
#include <QStringView>
#include <cstddef>

namespace db {

// Names compared without letter case, as QString::compare(..., Qt::CaseInsensitive) compares them, with
// a plain loop for the ASCII names every call carries (parameters, procedures, options).
inline bool igualSinCaso(QStringView a, QStringView b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if ((x | y) >= 0x80)
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive) == 0;
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

// Hash and equality for maps keyed by such names, looked up with the name as sent (no lower-cased copy).
struct SinCaso {
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept
    {
        size_t h = 14695981039346656037ULL; // FNV-1a over the case-folded units
        for (QChar c : s) {
            char16_t u = c.unicode();
            if (u < 0x80) {
                if (u >= 'A' && u <= 'Z')
                    u += 'a' - 'A';
            } else {
                u = c.toCaseFolded().unicode();
            }
            h = (h ^ u) * 1099511628211ULL;
        }
        return h;
    }
    bool operator()(QStringView a, QStringView b) const noexcept { return igualSinCaso(a, b); }
};

} // namespace db
