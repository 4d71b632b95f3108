#include "platform/Toolbar.h"
#include <QAction>
#include <QHash>
#include <QStyle>

namespace {

// The style decodes its icon files again for every call; every window has a toolbar, so keep them.
QIcon iconoEstandar(const QStyle* estilo, QStyle::StandardPixmap icono)
{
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

} // namespace

Toolbar::Toolbar(QWidget* padre, std::initializer_list<Boton> botones, std::function<void(const QString&)> alPulsar)
    : QToolBar(padre)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Boton& b : botones) {
        QAction* a = addAction(iconoEstandar(style(), b.icono), QString::fromUtf8(b.texto));
        const QString clave = QString::fromLatin1(b.clave);
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        connect(a, &QAction::triggered, this, [alPulsar, clave] { alPulsar(clave); });
    }
}

QAction* Toolbar::boton(const QString& clave) const
{
    for (QAction* a : actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}
