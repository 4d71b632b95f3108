/*
 * Builds a toolbar of text-under-icon buttons from a list. Each action is tagged with its key as
 * objectName and data, so boton() can find it by key and the shared callback is told which key was
 * pressed.
 */
#include "platform/Toolbar.h"
#include "platform/IconosEstandar.h"
#include <QAction>

Toolbar::Toolbar(QWidget* padre, std::initializer_list<Boton> botones, std::function<void(const QString&)> alPulsar)
    : QToolBar(padre)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Boton& b : botones) {
        QAction* a = addAction(iconoEstandar(b.icono, style()), QString::fromUtf8(b.texto));
        const QString clave = QString::fromLatin1(b.clave);
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        // Captures the key by value, because the initializer list does not outlive the
        // constructor.
        connect(a, &QAction::triggered, this, [alPulsar, clave] { alPulsar(clave); });
    }
}

QAction* Toolbar::boton(const QString& clave) const
{
    // Returns the first action with that key, or null when there is none.
    for (QAction* a : actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}
