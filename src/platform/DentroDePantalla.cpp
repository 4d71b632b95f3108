#include "platform/DentroDePantalla.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The window manager's frame of a window not mapped yet is unknown: that of another window of the
// program stands in for it.
QMargins marcoDe(QWidget* w)
{
    auto marco = [](QWidget* v) { return v && v->windowHandle() && v->isVisible() ? v->windowHandle()->frameMargins() : QMargins(); };
    if (QMargins m = marco(w); !m.isNull())
        return m;
    if (QWidget* p = w->parentWidget(); p)
        if (QMargins m = marco(p->window()); !m.isNull())
            return m;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && (t->windowType() == Qt::Window || t->windowType() == Qt::Dialog))
            if (QMargins m = marco(t); !m.isNull())
                return m;
    return {};
}

// `w` fitted into the available area of its screen, `m` being its frame; `mover`: also moved in.
void ajustar(QWidget* w, const QMargins& m, bool mover)
{
    QWidget* p = w->parentWidget();
    QScreen* pantalla = w->isVisible() && w->screen() ? w->screen() : (p && p->screen() ? p->screen() : w->screen());
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    const QSize cabe(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    if (cabe.width() <= 0 || cabe.height() <= 0)
        return;
    if (w->width() > cabe.width() || w->height() > cabe.height())
        w->resize(std::min(w->width(), cabe.width()), std::min(w->height(), cabe.height()));
    if (!mover)
        return;
    // A window's position includes its frame.
    const QPoint pos = w->pos();
    const QPoint dentro(std::max(area.left(), std::min(pos.x(), area.left() + cabe.width() - w->width())),
                        std::max(area.top(), std::min(pos.y(), area.top() + cabe.height() - w->height())));
    if (dentro != pos)
        w->move(dentro);
}

constexpr const char* kMarcoPendiente = "qxMarcoPendiente";

class DentroDePantalla : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize && t != QEvent::Paint) || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog)
            || w->isMaximized() || w->isFullScreen())
            return false;
        if (t == QEvent::Show) {
            if (e->spontaneous())
                return false;
            // Before it is mapped: a window placed by the program (or centred over its opener by Qt) is
            // moved in too; the window manager places the others.
            const QMargins m = marcoDe(w);
            ajustar(w, m, w->testAttribute(Qt::WA_Moved));
            w->setProperty(kMarcoPendiente, m.isNull() || !w->testAttribute(Qt::WA_Moved));
            return false;
        }
        // Once the window manager has framed it, the frame is known: fitted again with it.
        if (!w->property(kMarcoPendiente).toBool() || !w->windowHandle() || w->windowHandle()->frameMargins().isNull())
            return false;
        w->setProperty(kMarcoPendiente, false);
        QPointer<QWidget> v(w);
        QMetaObject::invokeMethod(
            w, [v] {
                // A window inside the area is left where the window manager put it. The platform's frame:
                // the widget's keeps the first one read, which can be the window manager's unfinished one.
                if (v && v->isVisible() && v->windowHandle() && v->screen()
                    && !v->screen()->availableGeometry().contains(v->windowHandle()->frameGeometry()))
                    ajustar(v, v->windowHandle()->frameMargins(), true);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void mantenerVentanasEnPantalla()
{
    static DentroDePantalla* f = nullptr;
    if (f || !qApp)
        return;
    f = new DentroDePantalla(qApp);
    qApp->installEventFilter(f);
}
