#include "platform/Form.h"
#include "platform/DentroDePantalla.h"
#include <QPushButton>
#include <QAbstractButton>
#include "platform/CajaInicio.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/Prompts.h"
#include "platform/RetencionTeclas.h"
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <QStyleHints>
#include <unordered_map>

QString tag(const QWidget* w)
{
    return w ? w->property("tag").toString() : QString();
}

void setTag(QWidget* w, const QString& valor)
{
    if (w)
        w->setProperty("tag", valor);
}

// Watches which top-level window of the program is active and decides when a window's Activate runs.
// Qt reports every activation, also the ones caused by our own dialogs closing or by the user coming
// back from another application; the windows were written for an event that fires only when the
// active window changes from one window of the program to another. So the last window of the program
// that was active is kept: dialogs, popups and other applications never replace it, and a window that
// is hidden or closed stops being it.
namespace {
void asegurarFoco(QWidget* ventana);
void apilarCadena(QWidget* ventana, QWidget* entrada);

// A disabled window the user clicked or the window manager activated: the window that takes the input
// instead comes to the front with the focus. False when there is none.
bool traerCadena(QWidget* deshabilitada)
{
    QWidget* entrada = ventanaDeEntrada(deshabilitada);
    if (!entrada || entrada == deshabilitada->window())
        return false;
    if (entrada->isMinimized())
        entrada->showNormal();
    apilarCadena(deshabilitada, entrada);
    entrada->activateWindow();
    return true;
}

// Qt names a window's transient parent to the window system only for dialogs and tool windows, and
// deletes the property from a plain window in its own show: the window manager would not keep a child
// above its opener. So it is written here, once that show is done, and deleted when the relation ends.
// A window manager that sees a window's own relation change forgets the windows kept above that window
// (and one it maps again is a new window to it): they are named again after it, down the chain.
void pasarTransitoria(QWidget* ventana, int nivel = 0)
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* h = ventana ? ventana->windowHandle() : nullptr;
    if (!x11 || !h || !h->handle())
        return;
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(h->winId());
    QWindow* padre = h->transientParent();
    // A dialog without a parent stays as Qt named it (transient for the whole program).
    if (padre && padre->handle()) {
        const auto p = xcb_window_t(padre->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &p);
    } else if (h->type() == Qt::Window) {
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
    if (nivel < 16)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != ventana && t->isVisible() && t->windowHandle() && t->windowHandle()->transientParent() == h)
                pasarTransitoria(t, nivel + 1);
#else
    Q_UNUSED(ventana);
    Q_UNUSED(nivel);
#endif
}
} // namespace

class Activaciones : public QObject, public QAbstractNativeEventFilter {
public:
    static Activaciones& instancia()
    {
        static Activaciones* a = new Activaciones(qApp);
        return *a;
    }

    // The first show ran Activate already: the activation that the show itself brings is not a new one.
    void mostradaPorPrimeraVez(Form* f)
    {
        recienMostrada_ = f;
        ultima_ = f;
    }

    Form* ultima() const { return ultima_; }

    // Where `w` stands among the program's windows by their last activation (older first); -1 when never.
    qsizetype ordenDeActivacion(const QWidget* w) const
    {
        for (qsizetype i = 0; i < historial_.size(); ++i)
            if (historial_[i] == w)
                return i;
        return -1;
    }

    // The program's window that was active last and still takes input, `salvo` left aside.
    Form* ultimaConEntrada(const QWidget* salvo) const
    {
        for (qsizetype i = historial_.size() - 1; i >= 0; --i) {
            Form* f = historial_[i];
            if (f && f != salvo && f->isVisible() && f->isEnabled() && !f->cerrando_ && !f->reaparecida_)
                return f;
        }
        return nullptr;
    }

    // `f` is being shown: the windows disabled just before it wait for it.
    void mostrandose(Form* f)
    {
        QList<Form*> antes;
        for (const QPointer<Form>& p : std::as_const(pendientes_))
            if (p && p != f && !p->isEnabled())
                antes << p;
        pendientes_.clear();
        for (Form* p : antes)
            p->deshabilitadaPor_ = f;
        if (!f->mostrado_ && !f->opener_ && antes.size() == 1)
            f->deshabilitoAlAbrir_ = antes.front();
    }

    void olvidar(Form* f)
    {
        if (ultima_ == f)
            ultima_ = nullptr;
        if (recienMostrada_ == f)
            recienMostrada_ = nullptr;
        historial_.removeAll(f);
    }

    // A window shown now, right after a click in another window, was opened by that click: the rest of
    // that click (the second click of a double-click, its release) is not for it.
    void mostrada(QWidget* ventana)
    {
        if (!ventana || !pulsacion_.valida || pulsacion_.ventana == ventana || !ultimaEntradaRaton_)
            return;
        abiertaPorClic_ = ventana;
        ventanaDelClic_ = pulsacion_.ventana;
        clicApertura_ = pulsacion_.momento;
        lugarApertura_ = pulsacion_.lugar;
        tragarSoltar_ = false;
        // The rest of that click may land on another window (the opener, or the desktop where a menu that
        // hid itself was) and the window manager gives that one the focus, or keeps it from the new window
        // as input that came after it: once the click is over the new window is the active one.
        desdeApertura_.start();
        QTimer::singleShot(QApplication::doubleClickInterval() + 50, this, [this] { activarAbierta(); });
    }

protected:
    bool eventFilter(QObject* receptor, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            ultimaEntradaRaton_ = false;
            return teclaPulsada(receptor, static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A click from the window system is seen where it enters the window, before the control under
            // it takes the focus; an event sent to a control by code, at the control.
            if (auto* qw = qobject_cast<QWindow*>(receptor)) {
                auto* m = static_cast<QMouseEvent*>(e);
                vistoEnVentana_ = {e->type(), m->timestamp()};
                QWidget* tope = widgetDe(qw);
                return tope && raton(tope, m);
            }
            if (receptor->isWidgetType()) {
                auto* m = static_cast<QMouseEvent*>(e);
                if (vistoEnVentana_ == std::pair<QEvent::Type, quint64>(e->type(), m->timestamp()))
                    return false;
                return raton(static_cast<QWidget*>(receptor), m);
            }
            return false;
        case QEvent::Show:
            // A box or dialog shown by a click (a double-click on a menu option that hides the menu) is
            // the window that click opened, as a window of the program is.
            if (auto* d = qobject_cast<QDialog*>(receptor); d && d->isWindow() && !e->spontaneous())
                mostrada(d);
            return false;
        case QEvent::EnabledChange:
            if (auto* w = qobject_cast<QWidget*>(receptor); w && w->isWindow() && !w->isEnabled())
                dialogosSiguenHabilitados(w);
            if (auto* f = qobject_cast<Form*>(receptor); f && f->isWindow())
                habilitacion(f);
            return false;
        case QEvent::Polish:
            // A click on a tab heading gives the tab strip the focus, so keys bound to it act after a click.
            if (auto* barra = qobject_cast<QTabBar*>(receptor); barra && (barra->focusPolicy() & Qt::TabFocus))
                barra->setFocusPolicy(Qt::StrongFocus);
            return false;
        default:
            return false;
        }
    }

private:
    bool teclaPulsada(QObject* receptor, QKeyEvent* k)
    {
        if (!receptor->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(receptor);
        // A key the control did not take climbs to its parents through this filter again.
        if (k == ultimoEvento_ && ultimoReceptor_ && w != ultimoReceptor_ && w->isAncestorOf(ultimoReceptor_))
            return false;
        ultimoEvento_ = k;
        ultimoReceptor_ = w;
        auto* f = qobject_cast<Form*>(w->window());
        if (!f || !f->isEnabled())
            return false;
        if (f->KeyPreview(w, k))
            return true;
        // Enter on a focused button presses it, as Space does, in windows without an Enter rule of their own.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat() &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (auto* b = qobject_cast<QPushButton*>(w); b && b->hasFocus() && !b->autoDefault() && b->isEnabled()) {
                b->click();
                return true;
            }
        }
        return false;
    }

    bool raton(QWidget* w, QMouseEvent* m)
    {
        ultimaEntradaRaton_ = true;
        QWidget* ventana = w->window();
        // A click on a window disabled under its child: the child comes forward, the click goes no further.
        if (m->type() != QEvent::MouseButtonRelease && !ventana->isEnabled() && qobject_cast<Form*>(ventana) &&
            !QApplication::activeModalWidget() && traerCadena(ventana))
            return true;
        if (abiertaPorClic_ && ventana == abiertaPorClic_) {
            if (m->type() == QEvent::MouseButtonRelease && tragarSoltar_) {
                tragarSoltar_ = false;
                return true;
            }
            if (restoDelClic(m)) {
                tragarSoltar_ = m->type() != QEvent::MouseButtonRelease;
                QTimer::singleShot(0, this, [this] { activarAbierta(); });
                return true;
            }
            abiertaPorClic_ = nullptr;
        } else if (abiertaPorClic_ && ventana == ventanaDelClic_ && restoDelClic(m)) {
            QTimer::singleShot(0, this, [this] { activarAbierta(); });
        }
        // An event made without a time (by code) tells nothing about the user's clicks.
        if (m->type() == QEvent::MouseButtonPress && (pulsacion_.ventana != ventana || pulsacion_.momento != m->timestamp()))
            pulsacion_ = {ventana, m->timestamp(), m->timestamp() != 0, m->globalPosition()};
        return false;
    }

    // The rest of the click that opened a window (its release, the second click of a double-click) comes
    // within the double-click time and where that click was; a click elsewhere is a new one.
    bool restoDelClic(const QMouseEvent* m) const
    {
        const quint64 t = m->timestamp();
        const qreal lejos = std::max(QGuiApplication::styleHints()->mouseDoubleClickDistance(), QApplication::startDragDistance());
        return t >= clicApertura_ && t - clicApertura_ <= quint64(QApplication::doubleClickInterval()) &&
               (m->globalPosition() - lugarApertura_).manhattanLength() <= lejos;
    }

    // Qt disables a window's dialogs with it; a box or dialog on screen over a window that disables itself
    // (a step on a timer while the box is open) would then take no key or click, and its loop would never
    // end. It stays enabled unless it was disabled itself.
    static void dialogosSiguenHabilitados(QWidget* ventana)
    {
        for (QObject* o : ventana->children())
            if (auto* d = qobject_cast<QDialog*>(o); d && d->isWindow() && d->isVisible() && !d->testAttribute(Qt::WA_ForceDisabled))
                d->setEnabled(true);
    }

    // A window disabled now waits for the window shown next (in the same pass of the event loop: the
    // windows disable themselves right before they show the one they wait for); enabled, for none.
    void habilitacion(Form* f)
    {
        if (f->isEnabled()) {
            f->deshabilitadaPor_ = nullptr;
            pendientes_.removeAll(f);
            return;
        }
        if (f->deshabilitadaPor_ || pendientes_.contains(f))
            return;
        pendientes_ << f;
        if (pendientes_.size() == 1)
            QTimer::singleShot(0, this, [this] { pendientes_.clear(); });
    }

    void anotarActiva(Form* f)
    {
        historial_.removeAll(f);
        historial_ << f;
        f->reaparecida_ = false;
    }

    // `forzar`: the window system took the focus from it, though Qt still reports it active for a while.
    void activarAbierta(bool forzar = false)
    {
        QWidget* v = abiertaPorClic_;
        QWidget* modal = QApplication::activeModalWidget();
        if (v && v->isVisible() && v->isEnabled() && (forzar || !v->isActiveWindow()) && (!modal || modal == v) &&
            !QApplication::activePopupWidget()) {
            v->raise();
            v->activateWindow();
        }
    }

    // The rest of the opening click landed outside the program (on the desktop where the menu was): the
    // window manager takes the focus from the new window at once, and keys typed then would go nowhere
    // until the check after the double-click interval. The focus goes back as soon as it is lost.
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (!abiertaPorClic_ || tipo != "xcb_generic_event_t")
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((ev->response_type & 0x7f) != XCB_FOCUS_OUT)
            return false;
        const auto* fuera = static_cast<const xcb_focus_out_event_t*>(mensaje);
        if (fuera->mode != XCB_NOTIFY_MODE_NORMAL || fuera->detail == XCB_NOTIFY_DETAIL_POINTER ||
            fuera->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return false;
        QWidget* v = abiertaPorClic_;
        if (!v->windowHandle() || fuera->event != xcb_window_t(v->winId()) ||
            desdeApertura_.elapsed() > QApplication::doubleClickInterval() + 50)
            return false;
        QTimer::singleShot(0, this, [this] { activarAbierta(true); });
        return false;
    }

private:
    explicit Activaciones(QObject* parent) : QObject(parent)
    {
        VigilarLimites();
        MostrarInicioSiempre();
        mantenerVentanasEnPantalla();
        retenerTeclasEntreVentanas();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { cambio(w); });
        // Disabling a window takes the focus from its control; remember the control to give it back.
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* ahora) {
            if (!ahora)
                return;
            if (auto* f = qobject_cast<Form*>(ahora->window()); f && ahora != f)
                f->ultimoFoco_ = ahora;
        });
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    static QWidget* widgetDe(QWindow* w)
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == w)
                return t;
        return nullptr;
    }

    void cambio(QWindow* ventana)
    {
        // Leaving for another application (or a moment with no active window): nothing changes for us.
        if (!ventana)
            return;
        QWidget* tope = widgetDe(ventana);
        if (tope)
            asegurarFoco(tope);
        auto* f = qobject_cast<Form*>(tope);
        // A non-window of the program (message box, popup, preview): the last window stays on record, so
        // coming back from it is no new activation.
        if (!f)
            return;
        // A disabled window (an opener while its child is open) cannot become the program's active
        // window: the window manager activated it on a click, so its child comes forward. A hidden or
        // closing one is on its way out.
        if (!f->isEnabled() && f->isVisible() && !f->cerrando_) {
            QTimer::singleShot(0, f, [f = QPointer<Form>(f)] {
                if (f && !f->isEnabled() && f->isActiveWindow() && !QApplication::activeModalWidget())
                    traerCadena(f);
            });
            return;
        }
        if (!f->isVisible() || f->cerrando_)
            return;
        anotarActiva(f);
        // The window manager raised it with the windows it remembers as kept above it; the platform's
        // own record of who opened whom decides.
        if (!QApplication::activeModalWidget())
            apilarCadena(f, nullptr);
        if (recienMostrada_ == f) {
            recienMostrada_ = nullptr;
            ultima_ = f;
            return;
        }
        recienMostrada_ = nullptr;
        const bool otraVentana = ultima_ != f;
        ultima_ = f;
        if (otraVentana && !dialogoPropioAbierto())
            f->activar();
    }

    QPointer<Form> ultima_;
    QPointer<Form> recienMostrada_;
    QList<QPointer<Form>> historial_; // the program's windows by their last activation, oldest first
    QList<QPointer<Form>> pendientes_; // disabled in this pass, not yet knowing for which window
    const QEvent* ultimoEvento_ = nullptr;
    QPointer<QWidget> ultimoReceptor_;
    struct Pulsacion {
        QPointer<QWidget> ventana;
        quint64 momento = 0;
        bool valida = false;
        QPointF lugar;
    } pulsacion_;                    // the last mouse press, and the window it was in
    bool ultimaEntradaRaton_ = false; // the user's last input was the mouse (no key since)
    QPointer<QWidget> abiertaPorClic_;
    std::pair<QEvent::Type, quint64> vistoEnVentana_{QEvent::None, 0}; // the last mouse event seen at its window
    QPointer<QWidget> ventanaDelClic_; // the window the click that opened it was in
    quint64 clicApertura_ = 0;
    QPointF lugarApertura_;           // where that click was, on the screen
    QElapsedTimer desdeApertura_;
    bool tragarSoltar_ = false;      // a press was dropped: its release goes too
};

namespace {
// The window `ventana` was opened from and is kept above: its named opener while that one is on screen,
// else its transient parent.
QWidget* abiertaDesde(const QWidget* ventana)
{
    auto* f = qobject_cast<const Form*>(ventana);
    if (f && f->abridor() && f->abridor()->isVisible())
        return f->abridor()->window();
    return transitoriaDe(ventana);
}

// `ventana` is `raiz` or was opened down its chain.
bool enCadena(const QWidget* ventana, const QWidget* raiz)
{
    for (int paso = 0; ventana && paso < 16; ++paso, ventana = abiertaDesde(ventana))
        if (ventana == raiz)
            return true;
    return false;
}

// Every window opened down `ventana`'s chain comes above the window that opened it, and `entrada` (the
// one taking the input, when given) above them all. The window manager raises a window with the ones it
// keeps above it, but what it remembers of those relations can be older than the program's (a relation it
// read while the opener was not on screen is dropped): the program's own record decides. Branches go in
// the order they were last active, the one leading to `entrada` last.
void apilarCadena(QWidget* ventana, QWidget* entrada)
{
    if (!ventana || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QList<QWidget*> orden;
    std::function<void(QWidget*, int)> bajar = [&](QWidget* padre, int nivel) {
        if (nivel > 16)
            return;
        QList<QWidget*> hijos;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<Form*>(t);
            if (t != padre && t->isVisible() && !t->isMinimized() && !(f && f->cerrando()) && !orden.contains(t) &&
                !hijos.contains(t) && abiertaDesde(t) == padre)
                hijos << t;
        }
        auto clave = [entrada](QWidget* h) {
            return std::pair(entrada && enCadena(entrada, h), Activaciones::instancia().ordenDeActivacion(h));
        };
        std::stable_sort(hijos.begin(), hijos.end(), [&](QWidget* a, QWidget* b) { return clave(a) < clave(b); });
        for (QWidget* h : hijos) {
            orden << h;
            bajar(h, nivel + 1);
        }
    };
    bajar(ventana->window(), 0);
    for (QWidget* t : std::as_const(orden))
        if (t != entrada)
            t->raise();
    if (entrada)
        entrada->raise();
}

// Set on a read-only box whose lookup key makes it a control the user works in.
const char* const kConsulta = "qx_consulta";
} // namespace

bool tomaEntrada(const QWidget* c)
{
    if (!c || qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QTabBar*>(c))
        return false;
    bool soloLectura = false;
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        soloLectura = e->isReadOnly();
    else if (auto* p = qobject_cast<const QPlainTextEdit*>(c))
        soloLectura = p->isReadOnly();
    else if (auto* t = qobject_cast<const QTextEdit*>(c))
        soloLectura = t->isReadOnly();
    else if (auto* n = qobject_cast<const QAbstractSpinBox*>(c))
        soloLectura = n->isReadOnly();
    return !soloLectura || c->property(kConsulta).toBool();
}

void marcarConsulta(QWidget* campo)
{
    if (campo)
        campo->setProperty(kConsulta, true);
}

void enfocarPrimerControl(QWidget* ventana)
{
    if (!ventana)
        return;
    QWidget* boton = nullptr;   // else the first button (or tab strip): it takes a key
    QWidget* primero = nullptr; // else whatever takes the focus, a locked box too
    for (QWidget* c = ventana->nextInFocusChain(); c && c != ventana; c = c->nextInFocusChain()) {
        if (c->window() != ventana || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) ||
            c->focusProxy())
            continue;
        if (tomaEntrada(c)) {
            c->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (!boton && (qobject_cast<QAbstractButton*>(c) || qobject_cast<QTabBar*>(c)))
            boton = c;
        if (!primero)
            primero = c;
    }
    if (QWidget* c = boton ? boton : primero)
        c->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

// A window (or dialog) that becomes active with no control focused gives the focus to its first control.
void asegurarFoco(QWidget* ventana)
{
    QTimer::singleShot(0, ventana, [v = QPointer<QWidget>(ventana)] {
        if (!v || !v->isVisible() || !v->isActiveWindow() || v->isMinimized())
            return;
        QWidget* foco = QApplication::focusWidget();
        if (foco && foco != v && foco->window() == v)
            return;
        enfocarPrimerControl(v);
    });
}

} // namespace

namespace {

std::unordered_map<std::type_index, QPointer<Form>>& registro()
{
    static std::unordered_map<std::type_index, QPointer<Form>> r;
    return r;
}

void quitarDelRegistro(Form* f)
{
    auto& r = registro();
    for (auto it = r.begin(); it != r.end();) {
        if (it->second == f || it->second.isNull())
            it = r.erase(it);
        else
            ++it;
    }
}

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Activaciones::instancia();
}

Form::~Form()
{
    quitarDelRegistro(this);
    Activaciones::instancia().olvidar(this);
}

void Form::cargar()
{
    if (cargado_)
        return;
    cargado_ = true;
    accion([this] { Load(); });
}

void Form::activar()
{
    accion([this] { Activate(); });
}

bool Form::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    Q_UNUSED(destino);
    if (!navegacion_ || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The window's rule wins over the focused control, buttons included: Space presses a button.
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Escape:
        focusNextPrevChild(false);
        return true;
    default:
        return false;
    }
}

// A window already on screen that another window names as its opener (a single-instance window opened
// again from elsewhere) is kept above the new one from now on, not above the one it first opened from.
void Form::setOpener(QWidget* opener)
{
    if (opener_ == opener)
        return;
    opener_ = opener;
    if (isVisible())
        encimaDeAbridor();
}

void Form::setAbridor(QWidget* abridor)
{
    if (abridor_ == abridor)
        return;
    abridor_ = abridor;
    if (isVisible())
        encimaDeAbridor();
}

// Shown by a window that stays on screen: the window manager keeps this one above it, so a click on the
// opener (disabled under it or not) does not bury it. The show event comes before the window system maps
// the window, which is when the relation is passed on.
void Form::encimaDeAbridor()
{
    QWindow* propia = windowHandle();
    // The offscreen platform has no window manager to keep one window above another, and never activates
    // a window that names one it stays above.
    if (!propia || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Only the window named as its opener, or the one that disabled itself to show it: never the one that
    // happens to be active.
    QWidget* abridor = this->abridor() ? this->abridor()->window() : nullptr;
    auto* f = qobject_cast<Form*>(abridor);
    // Never above a window that is itself kept above this one: the window system would loop on the cycle.
    auto encimaDeEsta = [propia](QWindow* w) {
        for (int i = 0; w && i < 64; w = w->transientParent(), ++i)
            if (w == propia)
                return true;
        return false;
    };
    const bool queda = abridor && abridor != this && abridor->isVisible() && abridor->windowHandle() && !(f && f->cerrando_)
                       && !encimaDeEsta(abridor->windowHandle());
    propia->setTransientParent(queda ? abridor->windowHandle() : nullptr);
    // After the platform's show, which follows this event; the relation as it stands then.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            pasarTransitoria(this);
    });
}

namespace {
// Another window of the program stays on screen (one closing is on its way out).
bool otraAbierta(const Form* f)
{
    for (QWidget* t : QApplication::topLevelWidgets()) {
        auto* g = qobject_cast<Form*>(t);
        if (g && g != f && g->isVisible() && !g->cerrando())
            return true;
    }
    return false;
}

// A window that does not take input is never left above the one that does: once the window system has
// it on screen, the one taking the input comes above it. The windows kept above it name it again: the
// window manager drops a relation to a window it does not manage, and a window hidden and shown again is
// a new one for it.
void despuesDeMostrar(Form* f)
{
    QTimer::singleShot(0, f, [f = QPointer<Form>(f)] {
        if (!f || !f->isVisible())
            return;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != f && t->isVisible() && transitoriaDe(t) == f)
                pasarTransitoria(t);
        if (!f->isEnabled() && !QApplication::activeModalWidget())
            traerCadena(f);
    });
}
} // namespace

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (mostrado_) {
        if (!e->spontaneous()) {
            Activaciones::instancia().mostrandose(this);
            // Shown again (the menu when a window it opened closes): below what the user still has open.
            reaparecida_ = !abridor() && otraAbierta(this);
            setAttribute(Qt::WA_ShowWithoutActivating, reaparecida_);
            if (QWindow* h = windowHandle())
                h->setProperty("_q_showWithoutActivating", reaparecida_);
            encimaDeAbridor();
            if (reaparecida_)
                QTimer::singleShot(0, this, [this] {
                    if (reaparecida_ && isVisible() && otraAbierta(this))
                        lower();
                });
            despuesDeMostrar(this);
        }
        return;
    }
    Activaciones::instancia().mostrandose(this);
    mostrado_ = true;
    cargar();
    Activaciones::instancia().mostrada(this);
    Activaciones::instancia().mostradaPorPrimeraVez(this);
    activar();
    // A fixed border: the user cannot drag it to another size (the window system is told before it maps
    // the window).
    if ((windowFlags() & Qt::MSWindowsFixedSizeDialogHint) && minimumSize() != maximumSize())
        setFixedSize(size());
    // A window that names no control for the focus opens in the first one that takes input (the system
    // would take the first of the tab order, a button or a tab strip too).
    if (!focusWidget() && isEnabled())
        enfocarPrimerControl(this);
    // After Activate: some windows name their opener there.
    encimaDeAbridor();
    despuesDeMostrar(this);
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Hidden by the program (not minimised by the user): showing it again is a new activation.
    if (!e->spontaneous()) {
        Activaciones::instancia().olvidar(this);
        reaparecida_ = false;
    }
}

void Form::closeEvent(QCloseEvent* e)
{
    // A window disabled under a child refuses the user's close box until the child gives it back; a
    // close the program makes itself (close(), ending the program) is no spontaneous event and goes on.
    if (e->spontaneous() && !isEnabled() && !cerrando_) {
        e->ignore();
        return;
    }
    if (cerrando_) {
        e->accept();
        return;
    }
    bool cancel = false;
    // A failing closing step keeps the window open, as any failed step does.
    descargando_ = true;
    const bool sigue = accion([&] { QueryUnload(cancel); }) && !cancel && accion([&] { Unload(cancel); }) && !cancel;
    descargando_ = false;
    if (!sigue) {
        e->ignore();
        return;
    }
    e->accept();
    cerrando_ = true;
    // The windows kept above this one stay on their own (a login that closes under the menu it opened).
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != this && transitoriaDe(t) == this) {
            t->windowHandle()->setTransientParent(nullptr);
            pasarTransitoria(t);
        }
    quitarDelRegistro(this);
    Activaciones::instancia().olvidar(this);
    if (opener_)
        habilitarYEnfocar(opener_);
    emit cerrada();
}

namespace Forms {

Form* buscar(std::type_index tipo)
{
    auto& r = registro();
    auto it = r.find(tipo);
    if (it == r.end())
        return nullptr;
    if (it->second.isNull()) {
        r.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void registrar(std::type_index tipo, Form* f)
{
    registro()[tipo] = f;
}

QList<Form*> todas()
{
    QList<Form*> out;
    for (auto& [tipo, f] : registro())
        if (f)
            out << f.data();
    return out;
}

void descargarTodas()
{
    QList<QPointer<Form>> vivas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w))
            vivas << f;
    registro().clear();
    for (auto& f : vivas)
        delete f.data();
}

} // namespace Forms

QWidget* ventanaDelUsuario()
{
    if (QWidget* a = QApplication::activeWindow())
        return a;
    Form* f = Activaciones::instancia().ultima();
    return f && f->isVisible() ? f : nullptr;
}

namespace {
// A window shown again while others of the program are open stays below them; the one taking the input
// keeps the focus.
bool quedaDebajo(QWidget* w)
{
    auto* f = qobject_cast<Form*>(w);
    if (!f || !f->reaparecida() || !otraAbierta(f))
        return false;
    f->lower();
    if (QWidget* entrada = Activaciones::instancia().ultimaConEntrada(f)) {
        entrada->raise();
        entrada->activateWindow();
    }
    return true;
}
} // namespace

void mostrar(QWidget* w)
{
    if (!w)
        return;
    // Already on screen, it gets no show event: the window it stays above is named again here, and the
    // window disabled for it (its opener, by mostrarHijo) is recorded as waiting for it.
    if (auto* f = qobject_cast<Form*>(w); f && f->isVisible() && !f->cerrando_) {
        Activaciones::instancia().mostrandose(f);
        f->encimaDeAbridor();
    }
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    if (quedaDebajo(w))
        return;
    // A window disabled under another (shown again by code) does not come over the one taking the input.
    if (auto* f = qobject_cast<Form*>(w); f && !f->isEnabled() && !QApplication::activeModalWidget() && traerCadena(f))
        return;
    w->raise();
    w->activateWindow();
}

void mostrar(Form* hijo, QWidget* abridor)
{
    if (!hijo)
        return;
    hijo->setAbridor(abridor);
    mostrar(hijo);
}

QWidget* ventanaDeEntrada(const QWidget* ventana)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (!ventana)
        return nullptr;
    const QWidget* actual = ventana->window();
    // Down the chain it opened, then on to the window it was disabled for, and so on.
    for (int paso = 0; paso < 16 && actual; ++paso) {
        if (actual != ventana->window() && actual->isVisible() && actual->isEnabled())
            return const_cast<QWidget*>(actual);
        QWidget* ultima = ultimaDeCadena(actual);
        if (ultima && ultima->isEnabled())
            return ultima;
        const QWidget* siguiente = nullptr;
        for (const QWidget* w : {static_cast<const QWidget*>(ultima), actual}) {
            auto* f = qobject_cast<const Form*>(w);
            QWidget* por = f ? f->deshabilitadaPor() : nullptr;
            if (por && por->isVisible() && por->window() != actual) {
                siguiente = por->window();
                break;
            }
        }
        actual = siguiente;
    }
    return Activaciones::instancia().ultimaConEntrada(ventana->window());
}

QWidget* transitoriaDe(const QWidget* ventana)
{
    QWindow* h = ventana ? ventana->windowHandle() : nullptr;
    QWindow* padre = h ? h->transientParent() : nullptr;
    if (!padre)
        return nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == padre)
            return t;
    return nullptr;
}

QWidget* ultimaDeCadena(const QWidget* opener)
{
    if (!opener)
        return nullptr;
    const QWidget* actual = opener->window();
    QWidget* ultima = nullptr;
    // A chain is short; the bound only guards against a window named as its own opener's opener.
    for (int paso = 0; paso < 16; ++paso) {
        QWidget* siguiente = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t == actual || t == opener || !t->isVisible())
                continue;
            auto* f = qobject_cast<Form*>(t);
            const bool abierta = (f && f->abridor() && f->abridor()->window() == actual) || transitoriaDe(t) == actual;
            // Of two windows it opened, the one the user can work in.
            if (abierta && (!siguiente || (t->isEnabled() && !siguiente->isEnabled())))
                siguiente = t;
        }
        if (!siguiente)
            break;
        ultima = siguiente;
        actual = siguiente;
    }
    return ultima;
}

void mostrarHijo(Form* hijo, QWidget* opener)
{
    if (!hijo)
        return;
    hijo->setOpener(opener);
    if (opener)
        opener->setEnabled(false);
    mostrar(hijo);
}

void habilitarYEnfocar(QWidget* w)
{
    if (!w)
        return;
    auto* f = qobject_cast<Form*>(w);
    // Disabled for a window still open (not the one closing now): it stays disabled under it, and the
    // window taking the input comes forward instead.
    if (f && !f->isEnabled()) {
        auto* por = f->deshabilitadaPor();
        auto* forma = qobject_cast<Form*>(por ? por->window() : nullptr);
        if (por && por->window() != w && por->isVisible() && !(forma && (forma->cerrando() || forma->descargando()))) {
            if (f->isVisible() && !QApplication::activeModalWidget())
                traerCadena(f);
            return;
        }
    }
    w->setEnabled(true);
    if (!w->isVisible())
        return;
    QWidget* control = f ? f->ultimoFoco() : nullptr;
    // Its control gets the focus back when it is the window the user works in, now or once picked.
    if (!quedaDebajo(w)) {
        w->raise();
        apilarCadena(w, nullptr);
        w->activateWindow();
    }
    // A window that names its own focus control (a focus proxy) keeps that choice.
    if (control && !w->focusProxy() && control->window() == w && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::ActiveWindowFocusReason);
    else if (w->isActiveWindow() || !f || !f->reaparecida())
        w->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

class FiltroConsulta : public QObject {
public:
    FiltroConsulta(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F1 && !k->isAutoRepeat()) {
                accion(f_);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            accion(f_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> f_;
};

} // namespace

void alPedirConsulta(QWidget* campo, std::function<void()> consulta)
{
    if (!campo)
        return;
    marcarConsulta(campo);
    auto* filtro = new FiltroConsulta(campo, std::move(consulta));
    campo->installEventFilter(filtro);
    // Double-clicks of scrolling controls land on their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(campo))
        area->viewport()->installEventFilter(filtro);
}
