/*
 * Caches each standard icon per style, keyed by its enum value; asking with a different style
 * empties the cache, so only the last style's icons are kept.
 */
#include "platform/IconosEstandar.h"
#include <QApplication>
#include <QHash>

QIcon iconoEstandar(QStyle::StandardPixmap icono, const QStyle* estilo)
{
    if (!estilo)
        estilo = QApplication::style();
    static const QStyle* de = nullptr;
    static QHash<int, QIcon> iconos;
    if (de != estilo) {
        iconos.clear();
        de = estilo;
    }
    auto it = iconos.find(int(icono));
    if (it == iconos.end())
        it = iconos.insert(int(icono), estilo->standardIcon(icono));
    return it.value();
}
