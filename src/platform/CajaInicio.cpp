/*
 * Keeps every locked line edit showing the start of its text through one event filter on the whole
 * application. MostrarInicioSiempre installs it once, and the filter hooks each line edit when Qt
 * polishes it. From then on, the box is put back to its start on each text change while locked,
 * and whenever it turns read-only or disabled.
 */
#include "platform/CajaInicio.h"
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

bool bloqueada(const QLineEdit* caja) { return caja->isReadOnly() || !caja->isEnabled(); }

class Vigia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Polish && t != QEvent::ReadOnlyChange && t != QEvent::EnabledChange)
            return false;
        auto* caja = qobject_cast<QLineEdit*>(o);
        if (!caja)
            return false;
        // The property marks a box already hooked, so a box polished again does not get a second
        // textChanged connection.
        if (t == QEvent::Polish && !caja->property(kSeguida).toBool()) {
            caja->setProperty(kSeguida, true);
            QObject::connect(caja, &QLineEdit::textChanged, caja, [caja] {
                if (bloqueada(caja))
                    caja->setCursorPosition(0);
            });
        }
        // A text set before the box was polished or locked shows from its start as well.
        if (bloqueada(caja) && !caja->hasFocus())
            caja->setCursorPosition(0);
        // The event is never consumed, so the box still polishes, repaints and changes state as
        // usual.
        return false;
    }

private:
    static constexpr const char* kSeguida = "_qx_inicio";
};

} // namespace

void MostrarInicioSiempre()
{
    static QPointer<Vigia> vigia;
    if (vigia || !qApp)
        return;
    vigia = new Vigia(qApp);
    qApp->installEventFilter(vigia);
}
