#include "Rafagas.h"
#include "platform/Form.h"
#include "platform/KeyFilters.h"
#include "platform/core/Filtros.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QWindow>
#include <algorithm>
#include <typeinfo>
#include <xcb/xcb.h>

bool seleccionaAlEntrar(const QWidget* caja)
{
    // The platform's filter has no name of its own to look it up by: its class is known by its type.
    for (const QObject* h : caja->children())
        if (!h->isWidgetType() && QByteArray(typeid(*h).name()).contains("FiltroSeleccion"))
            return true;
    return false;
}

namespace {

QString visible(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

QString nombre(const QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2 (%3)")
        .arg(w->window()->metaObject()->className(), w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

QString nombreTecla(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Return: return QStringLiteral("Enter");
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Backtab: return QStringLiteral("Shift+Tab");
    case Qt::Key_Escape: return QStringLiteral("Esc");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_F1: return QStringLiteral("F1");
    default: break;
    }
    return k->text().isEmpty() ? QStringLiteral("key %1").arg(k->key()) : visible(k->text());
}

// A key that types its text, as the application's key gate tells them: printable, no Control or Meta.
bool escribe(const QKeyEvent* k)
{
    const QString t = k->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    const Qt::KeyboardModifiers m = k->modifiers();
    return !((m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)));
}

// The boxes the replay knows: plain line boxes the user may type into.
bool replicable(const QLineEdit* le)
{
    const QWidget* p = le->parentWidget();
    return le->isVisible() && le->isEnabled() && !le->isReadOnly() && le->inputMask().isEmpty() && !le->completer() &&
           !le->validator() && !qobject_cast<const QComboBox*>(p) && !qobject_cast<const QAbstractSpinBox*>(p);
}

// Where the cursor keys of a line box step one character: the text holds no surrogate pair nor combining
// mark, whose steps go by a whole grapheme.
bool pasosSimples(const QString& t)
{
    for (QChar c : t)
        if (c.isSurrogate() || c.isMark())
            return false;
    return true;
}

bool esCuadro(const QObject* o)
{
    return (qobject_cast<const QMessageBox*>(o) || qobject_cast<const QInputDialog*>(o)) &&
           static_cast<const QWidget*>(o)->isWindow();
}

} // namespace

struct OraculoRafagas::Caja {
    QPointer<QLineEdit> le;
    QString como;                 // how the replay started
    QString modelo;               // the replay's text, cursor and selection
    int cursor = 0, selIni = 0, selLen = 0;
    int permitida = 0;            // the length the user may bring the text to (LongitudPermitida)
    QString teclas;               // the keys replayed, in words
    int cambios = 0, editados = 0; // the box's textChanged and textEdited so far
    int vistos = 0;                // the textChanged the judged keys account for
    int movimientos = 0;           // its cursorPositionChanged and selectionChanged so far
    // The last key, judged once the program has handled it.
    bool pendiente = false;
    bool esperaCambio = false, esperaMovimiento = false;
    int cambiosAntes = 0, editadosAntes = 0, movimientosAntes = 0;
    QMetaObject::Connection c1, c2, c3, c4;
};

struct OraculoRafagas::TrasCuadro {
    QPointer<QWidget> dlg, ventana, control, vista;
    QString titulo;
    bool cerrado = false;         // closed during a burst: the next key is judged
    int primera = -1;             // index of that key among the key presses received
    bool activando = false;       // the window's activation picks its focus (the system's, not the window's code)
    QPointer<QWidget> nombrado;   // the last control the window's code gave the focus to after the box
    QSet<QWidget*> abiertas;      // the windows on screen when the box closed
    QMetaObject::Connection conexion;
};

OraculoRafagas::OraculoRafagas(Hallar hallar, QObject* parent) : QObject(parent), hallar_(std::move(hallar))
{
    // After the key gate, the window's key preview and the focus hand-back: this filter sees each event
    // before them, as the program delivers it.
    VigilarLimites();
    {
        // Left on a selection: to its start, or one character back from the cursor (the Windows scheme).
        QLineEdit prueba;
        prueba.setText(QStringLiteral("ab"));
        prueba.selectAll();
        QKeyEvent izquierda(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        static_cast<QObject&>(prueba).event(&izquierda);
        alBorde_ = prueba.cursorPosition() == 0;
    }
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

OraculoRafagas::~OraculoRafagas()
{
    if (qApp) {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    cerrarCaja({});
    if (cuadro_)
        disconnect(cuadro_->conexion);
}

void OraculoRafagas::empezar()
{
    enCurso_ = true;
    nativas_.clear();
    resueltas_ = 0;
    ultimoEvento_ = nullptr;
    cerrarCaja({});
    reanudar_ = nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        empezarCaja(le, QStringLiteral("had the focus"), false);
}

void OraculoRafagas::terminar()
{
    revisarTecla();
    compararFinal();
    cerrarCaja({});
    // The key after the box reached the program and no control got it.
    if (cuadro_ && cuadro_->cerrado && cuadro_->primera >= 0 && cuadro_->primera < nativas_.size() &&
        resueltas_ <= cuadro_->primera)
        juzgarTrasCuadro(nullptr, QStringLiteral("was received and reached no control"));
    if (cuadro_ && cuadro_->cerrado) {
        disconnect(cuadro_->conexion);
        cuadro_.reset();
    }
    enCurso_ = false;
    reanudar_ = nullptr;
    nativas_.clear();
    resueltas_ = 0;
}

void OraculoRafagas::empezarCaja(QLineEdit* le, const QString& como, bool seleccionTodo)
{
    cerrarCaja({});
    if (!replicable(le))
        return;
    caja_ = std::make_unique<Caja>();
    Caja& c = *caja_;
    c.le = le;
    c.modelo = le->text();
    if (seleccionTodo) {
        c.selIni = 0;
        c.selLen = int(c.modelo.size());
        c.cursor = int(c.modelo.size());
    } else {
        c.cursor = le->cursorPosition();
        if (le->hasSelectedText()) {
            c.selIni = le->selectionStart();
            c.selLen = int(le->selectedText().size());
        }
    }
    c.permitida = LongitudPermitida(le);
    c.como = QStringLiteral("%1, holding %2%3").arg(como, visible(c.modelo),
                                                    c.selLen && c.selLen == c.modelo.size() ? QStringLiteral(" all selected") : QString());
    c.c1 = connect(le, &QLineEdit::textChanged, this, [this] { ++caja_->cambios; });
    c.c2 = connect(le, &QLineEdit::textEdited, this, [this] { ++caja_->editados; });
    c.c3 = connect(le, &QLineEdit::cursorPositionChanged, this, [this] { ++caja_->movimientos; });
    c.c4 = connect(le, &QLineEdit::selectionChanged, this, [this] { ++caja_->movimientos; });
}

// The box keeps the focus but its replay ended, or it got the focus by its window's activation (whose
// selection and the window's own steps after it are the window's): its next key starts a replay anew from
// what the box holds as that key reaches it.
void OraculoRafagas::reanudarEn(QLineEdit* le, const QString& tras)
{
    reanudar_ = le;
    tras_ = tras;
}

void OraculoRafagas::cerrarCaja(const QString& motivo)
{
    if (!caja_)
        return;
    disconnect(caja_->c1);
    disconnect(caja_->c2);
    disconnect(caja_->c3);
    disconnect(caja_->c4);
    if (!motivo.isEmpty())
        ++omitidas;
    caja_.reset();
}

// The last key replayed, once the program has handled it.
void OraculoRafagas::revisarTecla()
{
    if (!caja_ || !caja_->pendiente)
        return;
    Caja& c = *caja_;
    c.pendiente = false;
    if (!c.le) {
        cerrarCaja({});
        return;
    }
    const int cambios = c.cambios - c.cambiosAntes, editados = c.editados - c.editadosAntes;
    QLineEdit* le = c.le;
    if (cambios > editados) {
        cerrarCaja(QStringLiteral("the window rewrote the box"));
        reanudarEn(le, QStringLiteral("the window rewrote it"));
        return;
    }
    if ((c.esperaCambio && editados == 0) || (c.esperaMovimiento && c.movimientos == c.movimientosAntes)) {
        cerrarCaja(QStringLiteral("a window took the key before the box"));
        reanudarEn(le, QStringLiteral("a key a window took"));
        return;
    }
    c.vistos = c.cambios;
    if (c.le->text() != c.modelo) {
        hallar_(QStringLiteral("rafaga"), QStringLiteral("%1 (focus: %2) got%3 and holds %4, not %5")
                                              .arg(nombre(c.le), c.como, c.teclas, visible(c.le->text()), visible(c.modelo)));
        cerrarCaja({});
        return;
    }
    ++juzgadas;
}

// At the end of the burst the box still holds the focus: its cursor and selection as the keys left them.
void OraculoRafagas::compararFinal()
{
    if (!caja_ || !caja_->le || !caja_->le->hasFocus())
        return;
    const Caja& c = *caja_;
    QLineEdit* le = c.le;
    const int selLen = le->hasSelectedText() ? int(le->selectedText().size()) : 0;
    const int selIni = selLen ? le->selectionStart() : 0;
    QString mal;
    if (le->text() != c.modelo)
        mal = QStringLiteral("holds %1, not %2").arg(visible(le->text()), visible(c.modelo));
    else if (selLen != c.selLen || (selLen && selIni != c.selIni))
        mal = QStringLiteral("holds %1 with %2 selected, the keys left %3 selected")
                  .arg(visible(le->text()), visible(le->selectedText()), visible(c.modelo.mid(c.selIni, c.selLen)));
    else if (!selLen && le->cursorPosition() != c.cursor)
        mal = QStringLiteral("holds %1 with the cursor at %2, the keys left it at %3")
                  .arg(visible(le->text())).arg(le->cursorPosition()).arg(c.cursor);
    if (!mal.isEmpty())
        hallar_(QStringLiteral("rafaga"), QStringLiteral("%1 (focus: %2) got%3 and %4")
                                              .arg(nombre(le), c.como, c.teclas.isEmpty() ? QStringLiteral(" no key") : c.teclas, mal));
}

// A key the program delivered to the box being replayed.
void OraculoRafagas::teclaEnCaja(QKeyEvent* k)
{
    revisarTecla();
    if (!caja_ || !caja_->le)
        return;
    QLineEdit* le = caja_->le;
    if (caja_->cambios != caja_->vistos) {
        // The window's code rewrote the box since the last key: the replay goes on from what it holds now.
        empezarCaja(le, QStringLiteral("rewritten by the window"), false);
        if (!caja_)
            return;
    }
    Caja& c = *caja_;
    const QString antes = c.modelo;
    const int cursorAntes = c.cursor, selAntes = c.selLen;
    const bool sinModificador = !(k->modifiers() & ~Qt::KeypadModifier);
    const bool retroceso = k->key() == Qt::Key_Backspace && sinModificador;
    const bool suprimir = k->key() == Qt::Key_Delete && sinModificador;
    const bool mueve = sinModificador && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
                                          k->key() == Qt::Key_Home || k->key() == Qt::Key_End);
    if (le->isReadOnly() || (!escribe(k) && !retroceso && !suprimir && !mueve) ||
        ((suprimir || mueve) && !pasosSimples(c.modelo))) {
        // A key the replay does not follow: the text it judged stands, the rest is the window's.
        cerrarCaja({});
        reanudarEn(le, nombreTecla(k));
        return;
    }
    auto quitarSeleccion = [&c] {
        c.modelo.remove(c.selIni, c.selLen);
        if (c.selLen)
            c.cursor = c.selIni;
        c.selLen = 0;
    };
    if (retroceso) {
        if (c.selLen) {
            quitarSeleccion();
        } else if (c.cursor > 0) {
            c.modelo.remove(c.cursor - 1, 1);
            --c.cursor;
        }
        c.teclas += QStringLiteral(" Backspace");
    } else if (suprimir) {
        if (c.selLen)
            quitarSeleccion();
        else if (c.cursor < c.modelo.size())
            c.modelo.remove(c.cursor, 1);
        c.teclas += QStringLiteral(" Delete");
    } else if (mueve) {
        const int largo = int(c.modelo.size());
        switch (k->key()) {
        case Qt::Key_Home: c.cursor = 0; break;
        case Qt::Key_End: c.cursor = largo; break;
        case Qt::Key_Left:
            c.cursor = c.selLen && alBorde_ ? c.selIni : std::max(0, c.cursor - 1);
            break;
        default:
            c.cursor = c.selLen && alBorde_ ? c.selIni + c.selLen : std::min(largo, c.cursor + 1);
            break;
        }
        c.selLen = 0;
        c.teclas += QLatin1Char(' ') + nombreTecla(k);
    } else {
        // The box's key filters and limit, as the application's key gate applies them to a typed key.
        QString resto = c.modelo;
        resto.remove(c.selIni, c.selLen);
        const FiltroTeclas* ft = FiltroTeclas::de(le);
        const FiltrosTecla f = ft ? ft->filtros() : FiltrosTecla(Filtro::Ninguno);
        const QString t = f != FiltrosTecla(Filtro::Ninguno) ? filtrarTexto(resto, k->text(), f) : k->text();
        const int permitida = c.permitida > 0 ? c.permitida : le->maxLength();
        const qsizetype largo = resto.size() + t.size();
        // A typed key is taken only when the text it leaves is within the limit, even in a box whose own
        // formatting left it longer.
        if (!t.isEmpty() && largo <= permitida) {
            quitarSeleccion();
            c.modelo.insert(c.cursor, t);
            c.cursor += int(t.size());
        }
        c.teclas += QLatin1Char(' ') + visible(k->text());
    }
    const int limite = LongitudLimite(le);
    if (limite <= 0 || c.modelo.size() <= limite)
        c.permitida = limite > 0 ? limite : 0;
    c.pendiente = true;
    c.esperaCambio = c.modelo != antes;
    c.esperaMovimiento = mueve && (c.cursor != cursorAntes || selAntes);
    c.cambiosAntes = c.cambios;
    c.editadosAntes = c.editados;
    c.movimientosAntes = c.movimientos;
}

// A key press from the X server, the first time the program delivers it (to its first receiver).
void OraculoRafagas::teclaRecibida(QObject* receptor, QKeyEvent* k)
{
    qsizetype j = resueltas_;
    while (j < nativas_.size() && !(nativas_[j].codigo == k->nativeScanCode() && nativas_[j].momento == k->timestamp()))
        ++j;
    if (j == nativas_.size())
        return;
    // The presses passed over reached no widget.
    if (cuadro_ && cuadro_->cerrado && cuadro_->primera >= resueltas_ && cuadro_->primera < j)
        juzgarTrasCuadro(nullptr, QStringLiteral("reached no control"));
    resueltas_ = int(j) + 1;
    juzgarVentana(static_cast<QWidget*>(receptor), k);
    if (cuadro_ && cuadro_->cerrado && cuadro_->primera == j)
        juzgarTrasCuadro(static_cast<QWidget*>(receptor), nombreTecla(k));
}

// The first key after a box closed: `receptor` got it, or none (`como` says how it was lost).
void OraculoRafagas::juzgarTrasCuadro(QWidget* receptor, const QString& como)
{
    std::unique_ptr<TrasCuadro> t = std::move(cuadro_);
    disconnect(t->conexion);
    QWidget* w = t->ventana;
    if (!w || !w->isVisible() || !w->isEnabled() || w->isMinimized())
        return;
    if (auto* f = qobject_cast<Form*>(w); f && f->cerrando())
        return;
    if (QWidget* m = QApplication::activeModalWidget(); m && m != t->dlg && m != w)
        return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != w && !t->abiertas.contains(top) && !top->inherits("QMenu"))
            return; // a window or box came up after the box closed
    if (!t->control && !t->vista)
        return;
    if (receptor) {
        if (receptor == t->control || (t->vista && (receptor == t->vista || t->vista->isAncestorOf(receptor))))
            return void(++cuadros);
        // The control the window's code focused, read-only ones included: a key it ignores there is the
        // window's own answer, not a key lost on the way.
        if (t->nombrado && receptor == t->nombrado && receptor->isVisible() && receptor->isEnabled() &&
            receptor->focusPolicy() != Qt::NoFocus)
            return void(++cuadros);
        if (receptor->window() != w && receptor->window() != t->dlg && receptor->window()->isVisible())
            return; // a window of the user's own choosing
    }
    ++cuadros;
    const QString antes = t->vista ? QStringLiteral("%1 (in %2)").arg(nombre(t->control), nombre(t->vista)) : nombre(t->control);
    if (!receptor)
        hallar_(QStringLiteral("foco"), QStringLiteral("after the box %1 closed, the next key %2; the focus was in %3")
                                            .arg(visible(t->titulo), como, antes));
    else
        hallar_(QStringLiteral("foco"), QStringLiteral("after the box %1 closed, the next key (%2) reached %3, not %4%5")
                                            .arg(visible(t->titulo), como, nombre(receptor), antes,
                                                 t->nombrado && t->nombrado != t->control
                                                     ? QStringLiteral(" nor %1").arg(nombre(t->nombrado)) : QString()));
}

// A key of the burst as the program delivers it: the window it reaches still takes the input.
void OraculoRafagas::juzgarVentana(QWidget* receptor, QKeyEvent* k)
{
    if (!receptor || QApplication::activePopupWidget())
        return;
    QWidget* w = receptor->window();
    if (w->windowType() == Qt::Popup || w->inherits("QMenu"))
        return;
    ++ventanas;
    QString como;
    auto* f = qobject_cast<Form*>(w);
    if (!w->isVisible())
        como = QStringLiteral("is hidden");
    else if (!w->isEnabled())
        como = QStringLiteral("is disabled");
    else if (f && f->cerrando())
        como = QStringLiteral("is closing");
    else if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && m != w) {
        // A window of the box's own (its parent chain goes through the box) takes the box's keys.
        bool delCuadro = false;
        for (QWidget* p = w->parentWidget(); p && !delCuadro; p = p->parentWidget())
            delCuadro = p == m;
        if (!delCuadro)
            como = QStringLiteral("is not the box %1 that is up").arg(nombre(m));
    }
    if (!como.isEmpty())
        hallar_(QStringLiteral("dejada"), QStringLiteral("the key %1 reached %2, whose window %3")
                                              .arg(nombreTecla(k), nombre(receptor), como));
}

bool OraculoRafagas::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (!enCurso_ || tipo != "xcb_generic_event_t")
        return false;
    auto* ev = static_cast<xcb_generic_event_t*>(mensaje);
    if ((ev->response_type & 0x7f) == XCB_KEY_PRESS) {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        nativas_.append({k->detail, k->time});
    }
    return false;
}

bool OraculoRafagas::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
        // Every box the program shows: what had the focus under it.
        if (!e->spontaneous() && esCuadro(o)) {
            if (cuadro_)
                disconnect(cuadro_->conexion);
            cuadro_.reset();
            auto* dlg = static_cast<QWidget*>(o);
            QWidget* w = dlg->parentWidget() ? dlg->parentWidget()->window() : QApplication::activeWindow();
            if (!w || w == dlg)
                return false;
            QWidget* foco = QApplication::focusWidget();
            if (!foco || foco->window() != w)
                foco = w->focusWidget();
            if (!foco || foco->window() != w)
                return false;
            auto t = std::make_unique<TrasCuadro>();
            t->dlg = dlg;
            t->ventana = w;
            t->control = foco;
            t->titulo = dlg->windowTitle();
            for (QWidget* p = foco->parentWidget(); p && p != w; p = p->parentWidget())
                if (auto* v = qobject_cast<QAbstractItemView*>(p); v && v->viewport()->isAncestorOf(foco)) {
                    t->vista = v;
                    break;
                }
            if (QWindow* ventana = w->windowHandle())
                t->conexion = connect(ventana, &QWindow::focusObjectChanged, this, [this](QObject* f) {
                    if (cuadro_ && cuadro_->cerrado && !cuadro_->activando && f && f->isWidgetType())
                        cuadro_->nombrado = static_cast<QWidget*>(f);
                });
            cuadro_ = std::move(t);
        }
        return false;
    case QEvent::Hide:
        if (!e->spontaneous() && cuadro_ && o == cuadro_->dlg && !cuadro_->cerrado) {
            if (!enCurso_) {
                // Closed by the run's own step, not by a key through the X server.
                disconnect(cuadro_->conexion);
                cuadro_.reset();
                return false;
            }
            cuadro_->cerrado = true;
            cuadro_->primera = resueltas_;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    cuadro_->abiertas.insert(top);
        }
        return false;
    default:
        break;
    }
    if (!enCurso_)
        return false;
    switch (e->type()) {
    case QEvent::WindowActivate:
        if (cuadro_ && cuadro_->cerrado && o == cuadro_->ventana)
            cuadro_->activando = true;
        return false;
    case QEvent::FocusIn: {
        // Windows of the window system get focus events of their own.
        if (!o->isWidgetType() || (caja_ && o == caja_->le))
            return false;
        if (cuadro_ && static_cast<QWidget*>(o)->window() == cuadro_->ventana)
            cuadro_->activando = false;
        revisarTecla();
        cerrarCaja({});
        reanudar_ = nullptr;
        auto* le = qobject_cast<QLineEdit*>(o);
        if (!le)
            return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::ActiveWindowFocusReason) {
            // A window a key opened or returned to: the box is replayed from its first key on.
            reanudarEn(le, QStringLiteral("its window's activation"));
            return false;
        }
        const bool porTab = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
        if (!porTab && r != Qt::OtherFocusReason)
            return false; // a click, a menu or the window's activation: not replayed
        const bool todo = seleccionaAlEntrar(le) || (porTab && !le->hasSelectedText());
        empezarCaja(le, r == Qt::OtherFocusReason ? QStringLiteral("given by the program") : QStringLiteral("by Tab"), todo);
        return false;
    }
    case QEvent::FocusOut:
        if (caja_ && o == caja_->le) {
            revisarTecla();
            cerrarCaja({});
        }
        if (o == reanudar_)
            reanudar_ = nullptr;
        return false;
    case QEvent::KeyPress: {
        // The window system's window gets each key first and hands it to the widget with the focus.
        if (!o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key the receiver did not take climbs to its parents through this filter again.
        const bool otraVez = k == ultimoEvento_ && k->timestamp() == ultimoMomento_ && ultimoReceptor_ &&
                             o != ultimoReceptor_ && static_cast<QWidget*>(o)->isAncestorOf(ultimoReceptor_);
        if (!otraVez) {
            ultimoEvento_ = k;
            ultimoMomento_ = k->timestamp();
            ultimoReceptor_ = static_cast<QWidget*>(o);
            if (e->spontaneous())
                teclaRecibida(o, k);
        }
        if (caja_ && o == caja_->le)
            revisarTecla();
        if (!caja_ && reanudar_ && o == reanudar_ && !otraVez) {
            QLineEdit* le = reanudar_;
            reanudar_ = nullptr;
            if (le->hasFocus())
                empezarCaja(le, QStringLiteral("again after %1").arg(tras_), false);
        }
        if (caja_ && o == caja_->le)
            teclaEnCaja(k);
        return false;
    }
    default:
        return false;
    }
}
