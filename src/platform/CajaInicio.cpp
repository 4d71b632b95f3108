#include "platform/CajaInicio.h"
#include <QLineEdit>

void MostrarInicio(QLineEdit* caja)
{
    if (!caja)
        return;
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja] {
        if (caja->isReadOnly() || !caja->isEnabled())
            caja->setCursorPosition(0);
    });
    if (caja->isReadOnly())
        caja->setCursorPosition(0);
}
