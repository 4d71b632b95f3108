#include "platform/Prompts.h"
#include "platform/reportes/Documento.h"
#include "platform/Form.h"
#include "platform/DialogoArchivo.h"
#include "platform/DentroDePantalla.h"
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>
#include <unordered_map>
#include <QTranslator>
#include <QUrl>

// Qt's own step for a key the window system sends: the focus object may take it as a key, else it is
// tried as a shortcut (true where one took it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

int gDialogos = 0;

QString& tituloAplicacion()
{
    static QString t;
    return t;
}

// A box without a title of its own shows the program's; Qt would show the executable's name.
QString tituloDe(const QString& titulo)
{
    return titulo.isEmpty() && !tituloAplicacion().isEmpty() ? tituloAplicacion() : titulo;
}

// Each report fixes its own page (paper and orientation): the preview offers no page setup, and no
// orientation buttons, which the report would undo.
void sinConfigurarPagina(QPrintPreviewDialog* dlg)
{
    QStringList textos;
    for (const char* t : {"Page setup", "Portrait", "Landscape"})
        textos << QCoreApplication::translate("QPrintPreviewDialog", t);
    for (QAction* a : dlg->findChildren<QAction*>())
        if (textos.contains(a->text())) {
            a->setEnabled(false);
            a->setVisible(false);
        }
}

QWidget* padre() { return ventanaDelUsuario(); }

// Counts the program's own modal dialogs while they are open (see dialogoPropioAbierto).
struct DialogoAbierto {
    DialogoAbierto() { ++gDialogos; }
    ~DialogoAbierto() { --gDialogos; }
};

// What a dialog was shown over: the window and the control of it that had the focus; where that control
// was a cell editor, the view it edits in (the editor closes when the dialog takes the focus).
class Debajo : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> ventana;
    QPointer<QWidget> control;
    QPointer<QWidget> vista;
    int nivel = 0; // the event loop level the dialog was shown from
};

Debajo* debajoDe(QDialog* dlg)
{
    for (QObject* h : dlg->children())
        if (auto* d = dynamic_cast<Debajo*>(h))
            return d;
    return nullptr;
}

bool recibeFoco(const QWidget* c, const QWidget* ventana)
{
    return c && c->window() == ventana && c->isVisible() && c->isEnabled();
}

// A cell editor given the focus back while its window is not active yet holds it only as the window's
// pending focus: the view closing it (the commit that showed the dialog ends) sees no focus on it and
// leaves none, and the window system's activation then focuses whatever comes first. When it hides still
// holding that pending focus, the view takes it, so the next key reaches the grid at its cell.
class VistaTrasEditor : public QObject {
public:
    VistaTrasEditor(QWidget* editor, QAbstractItemView* vista) : QObject(editor), editor_(editor), vista_(vista)
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != editor_ || e->type() != QEvent::Hide || e->spontaneous())
            return false;
        QWidget* ventana = editor_->window();
        QWidget* pendiente = ventana->focusWidget();
        if (vista_ && vista_->window() == ventana && vista_->isVisible() && vista_->isEnabled() &&
            (!pendiente || pendiente == editor_ || editor_->isAncestorOf(pendiente)))
            vista_->setFocus(Qt::OtherFocusReason);
        editor_->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget* editor_;
    QPointer<QAbstractItemView> vista_;
};

// Every dialog of the process (message and input boxes, file, print and preview dialogs, whoever shows
// them): when it closes and the window it was shown over still takes the input, the focus goes back to
// the control that had it there, else to that window's first control. The window system would hand the
// window back with whatever control it last knew, none when that one closed meanwhile.
class FocoTrasDialogo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous())
            return false;
        auto* dlg = qobject_cast<QDialog*>(o);
        if (!dlg || !dlg->isWindow())
            return false;
        if (e->type() == QEvent::Show)
            recordar(dlg);
        else
            devolver(dlg);
        return false;
    }

private:
    static void recordar(QDialog* dlg)
    {
        QWidget* ventana = dlg->parentWidget() ? dlg->parentWidget()->window() : ventanaDelUsuario();
        Debajo* d = debajoDe(dlg);
        if (!d)
            d = new Debajo(dlg);
        d->ventana = ventana != dlg ? ventana : nullptr;
        d->control = nullptr;
        d->vista = nullptr;
        d->nivel = QThread::currentThread()->loopLevel();
        if (!d->ventana)
            return;
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != ventana)
            foco = ventana->focusWidget();
        if (!foco || foco->window() != ventana)
            return;
        d->control = foco;
        for (QWidget* p = foco->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (auto* v = qobject_cast<QAbstractItemView*>(p); v && v->viewport()->isAncestorOf(foco)) {
                d->vista = v;
                break;
            }
    }

    static void devolver(QDialog* dlg)
    {
        Debajo* d = debajoDe(dlg);
        QWidget* ventana = d ? d->ventana.data() : nullptr;
        if (!ventana || !ventana->isVisible() || !ventana->isEnabled() || ventana->isMinimized())
            return;
        if (auto* f = qobject_cast<Form*>(ventana); f && f->cerrando())
            return;
        // Another box still open (one that follows this one) keeps the input; so does another window the
        // user went to meanwhile.
        if (QWidget* m = QApplication::activeModalWidget(); m && m != dlg && m != ventana)
            return;
        QWidget* activa = QApplication::activeWindow();
        if (activa && activa != dlg && activa != ventana && activa->isVisible())
            return;
        // Given while the window is not active yet, the focus waits in it for the window system's
        // activation.
        if (recibeFoco(d->control, ventana)) {
            d->control->setFocus(Qt::ActiveWindowFocusReason);
            if (auto* v = qobject_cast<QAbstractItemView*>(d->vista.data()))
                new VistaTrasEditor(d->control, v);
        }
        else if (recibeFoco(d->vista, ventana))
            d->vista->setFocus(Qt::ActiveWindowFocusReason);
        else
            enfocarPrimerControl(ventana);
        // Also where no window manager hands the window back.
        if (!ventana->isActiveWindow())
            ventana->activateWindow();
    }
};

// Qt drops the window system's focus on a window while a modal window blocks it (it asks for the modal
// window's activation instead) and while a popup (a menu, a list dropping down) is open. When the modal
// window or the popup closes before the window manager acts on that, the window system keeps its focus on
// that window and reports nothing more: the program would take another window as active, or none, while the
// keys go to that one. So once a modal window or a popup is gone, and the window system (asked then) has its
// focus on a window of ours other than the program's focus window, the program is told so as the window
// system would have told it.
class FocoDelSistema : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (pendiente_)
            return false;
        if (e->type() == QEvent::WindowUnblocked) {
            if (auto* w = qobject_cast<QWindow*>(o); !w || !w->isTopLevel())
                return false;
        }
        else if (e->type() == QEvent::Hide && !e->spontaneous()) {
            if (auto* w = qobject_cast<QWidget*>(o); !w || !w->isWindow() || w->windowType() != Qt::Popup)
                return false;
        }
        else
            return false;
        pendiente_ = true;
        QMetaObject::invokeMethod(this, [this] {
            pendiente_ = false;
            revisar();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    static void revisar()
    {
        if (QGuiApplication::modalWindow() || QApplication::activePopupWidget())
            return;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return;
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (!r)
            return;
        const xcb_window_t foco = r->focus;
        free(r);
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || !w->isVisible() || xcb_window_t(w->winId()) != foco)
                continue;
            if (w == QGuiApplication::focusWindow()) {
                // Taken as the focus window during a popup, but not as the active one.
                if (QWidget* tw = QWidget::find(WId(foco)); tw && tw->isWindow() && QApplication::activeWindow() != tw)
                    QApplication::setActiveWindow(tw);
                return;
            }
            // The same event the window system sends when it gives a window the focus.
            xcb_focus_in_event_t ev{};
            ev.response_type = XCB_FOCUS_IN;
            ev.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            ev.event = foco;
            ev.mode = XCB_NOTIFY_MODE_NORMAL;
            char bytes[32] = {};
            static_assert(sizeof ev <= sizeof bytes);
            std::memcpy(bytes, &ev, sizeof ev);
            xcb_send_event(c, false, foco, XCB_EVENT_MASK_NO_EVENT, bytes);
            xcb_flush(c);
            return;
        }
    }

    bool pendiente_ = false;
};

// Keys typed right after the key that closed a dialog were sent by the window system to the dialog's
// window, which keeps getting them until the window manager hands the input back. Each one reaching a
// closed window is held, with every key after it, and handed in arrival order to the window that takes
// the input once the code that showed the dialog has gone on (the window's own focus then, whatever that
// code focused). A held key is never handed to a window a dialog blocks: that dialog gets it.
class TeclasTrasDialogo : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // A key the window system sent to a dialog's window that is gone (the dialog was destroyed once its
    // loop ended) would be dropped: it is named as sent to the window that takes the input now.
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t t = ev->response_type & 0x7f;
        if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
            return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        auto it = cerrados_.find(k->event);
        if (it == cerrados_.end() || it->second.dlg)
            return false;
        QWidget* d = nullptr;
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
            d = m;
        else if (QWidget* a = QApplication::activeWindow(); a && a->isVisible())
            d = a;
        else if (QWidget* v = it->second.ventana; v && v->isVisible() && v->isEnabled())
            d = v;
        else
            d = ventanaDelUsuario();
        if (d && d->window()->windowHandle() && d->window()->windowHandle()->handle())
            k->event = xcb_window_t(d->window()->winId());
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            if (auto* dlg = qobject_cast<QDialog*>(o); dlg && dlg->isWindow() && dlg->windowHandle())
                recordar(dlg);
            return false;
        }
        // A key held or about to be held is no shortcut yet: it is tried as one when handed on, in its turn.
        if (e->type() == QEvent::ShortcutOverride && o->isWindowType() && e->spontaneous() &&
            (!cola_.empty() || !static_cast<QWindow*>(o)->isVisible())) {
            e->accept();
            return true;
        }
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !o->isWindowType() ||
            !e->spontaneous() || e == entregando_)
            return false;
        auto* w = static_cast<QWindow*>(o);
        if (cola_.empty()) {
            QWidget* cerrado = w->isVisible() ? nullptr : widgetDe(w);
            if (!cerrado)
                return false;
            cerrado_ = cerrado;
            Debajo* d = qobject_cast<QDialog*>(cerrado) ? debajoDe(static_cast<QDialog*>(cerrado)) : nullptr;
            if (d) {
                ventana_ = d->ventana;
                nivel_ = d->nivel;
            } else {
                ventana_ = cerrado->parentWidget() ? cerrado->parentWidget()->window() : nullptr;
                nivel_ = QThread::currentThread()->loopLevel();
            }
        }
        // Keys after a held one wait behind it, wherever they were sent; a window that is shown and gets
        // them is one the window system gave the input to.
        if (w->isVisible())
            if (QWidget* viva = widgetDe(w))
                recibe_ = viva;
        cola_.emplace_back(static_cast<QKeyEvent*>(e)->clone());
        programar();
        return true;
    }

private:
    struct Cerrado {
        QPointer<QWidget> dlg;
        QPointer<QWidget> ventana;
    };

    void recordar(QDialog* dlg)
    {
        if (cerrados_.size() > 32)
            std::erase_if(cerrados_, [](const auto& c) { return !c.second.dlg; });
        QWidget* ventana = dlg->parentWidget() ? dlg->parentWidget()->window() : ventanaDelUsuario();
        cerrados_[xcb_window_t(dlg->winId())] = {dlg, ventana != dlg ? ventana : nullptr};
    }

    static QWidget* widgetDe(QWindow* w)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == w)
                return top;
        return nullptr;
    }

    void programar(int ms = 0)
    {
        if (!programado_) {
            programado_ = true;
            QTimer::singleShot(ms, this, [this] { entregar(); });
        }
    }

    // The dialog's own event loop has ended: it was destroyed, its caller's loop runs again, or the code
    // after it showed another dialog.
    bool listo() const
    {
        if (!cerrado_ || cerrado_->isVisible() || QThread::currentThread()->loopLevel() <= nivel_)
            return true;
        QWidget* m = QApplication::activeModalWidget();
        return m && m != cerrado_ && m != ventana_ && m->isVisible();
    }

    QWidget* destino() const
    {
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
            return m;
        if (QWidget* a = QApplication::activeWindow(); a && a != cerrado_ && a->isVisible() && a->isEnabled())
            return a;
        if (cerrado_ && cerrado_->isVisible())
            return cerrado_;
        if (ventana_ && ventana_->isVisible() && ventana_->isEnabled())
            return ventana_;
        // The window it was shown over closed with it: the user's window now.
        if (QWidget* u = ventanaDelUsuario(); u && u != cerrado_ && u->isVisible() && u->isEnabled())
            return u;
        if (recibe_ && recibe_->isVisible() && recibe_->isEnabled())
            return recibe_;
        return nullptr;
    }

    void entregar()
    {
        programado_ = false;
        if (!listo()) {
            programar(10);
            return;
        }
        // One at a time: a key that opens a dialog runs its loop here, and the keys still held go to it.
        while (!cola_.empty()) {
            QWidget* d = destino();
            QWindow* w = d ? d->window()->windowHandle() : nullptr;
            // No window takes the input yet (one closed and the next is still to show): held for it.
            if (!w) {
                programar(10);
                return;
            }
            std::unique_ptr<QKeyEvent> k = std::move(cola_.front());
            cola_.pop_front();
            if (k->type() == QEvent::KeyPress) {
                if (qt_sendShortcutOverrideEvent(w->focusObject(), k->timestamp(), k->key(), k->modifiers(), k->text(),
                                                 k->isAutoRepeat(), k->count()))
                    continue;
            }
            QKeyEvent* antes = entregando_;
            entregando_ = k.get();
            // Handed as the window system hands a key (spontaneous, as the clone of one).
            qApp->notify(w, k.get());
            entregando_ = antes;
        }
        cerrado_ = nullptr;
        ventana_ = nullptr;
        recibe_ = nullptr;
    }

    std::unordered_map<xcb_window_t, Cerrado> cerrados_; // the dialogs shown, by their window system's window
    std::deque<std::unique_ptr<QKeyEvent>> cola_;
    QPointer<QWidget> cerrado_;
    QPointer<QWidget> ventana_;
    QPointer<QWidget> recibe_; // the shown window keys were sent to while some were held
    int nivel_ = 0;
    bool programado_ = false;
    QKeyEvent* entregando_ = nullptr;
};

class QtPrompts : public Prompts {
public:
    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override
    {
        QMessageBox box(padre());
        // Whatever the text quotes (stored text, a server's answer), it is shown as it is, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(texto);
        box.setWindowTitle(tituloDe(titulo));
        switch (icono) {
        case Icono::Informacion: box.setIcon(QMessageBox::Information); break;
        case Icono::Pregunta: box.setIcon(QMessageBox::Question); break;
        case Icono::Exclamacion: box.setIcon(QMessageBox::Warning); break;
        case Icono::Critico: box.setIcon(QMessageBox::Critical); break;
        case Icono::Ninguno: break;
        }
        switch (botones) {
        case Botones::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Botones::OkCancelar: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Botones::SiNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Botones::SiNoCancelar: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
        }
        DialogoAbierto abierto;
        switch (box.exec()) {
        case QMessageBox::Yes: return Respuesta::Si;
        case QMessageBox::No: return Respuesta::No;
        case QMessageBox::Cancel: return Respuesta::Cancelar;
        default: return botones == Botones::Ok ? Respuesta::Ok : (botones == Botones::OkCancelar ? Respuesta::Ok : Respuesta::Cancelar);
        }
    }

    QString inputBox(const QString& prompt, const QString& titulo, const QString& propuesta) override
    {
        DialogoAbierto abierto;
        QInputDialog dlg(padre());
        dlg.setWindowTitle(tituloDe(titulo));
        dlg.setLabelText(prompt);
        dlg.setTextValue(propuesta);
        for (QLabel* l : dlg.findChildren<QLabel*>())
            l->setTextFormat(Qt::PlainText);
        // Wide enough for a line of notes and for the title, which a window manager would otherwise elide.
        // The dialog's layout sets its size from its contents, so the box carries the width.
        if (auto* caja = dlg.findChild<QLineEdit*>()) {
            const QFontMetrics fm(dlg.font());
            caja->setMinimumWidth(std::max(fm.averageCharWidth() * 50, fm.horizontalAdvance(titulo) + fm.height() * 8));
        }
        return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
    }

    QString abrirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta) override
    {
        DialogoAbierto abierto;
        return elegirArchivoParaAbrir(padre(), titulo, filtro, carpeta);
    }

    bool elegirImpresora(QPrinter& printer) override
    {
        DialogoAbierto abierto;
        QPrintDialog dlg(&printer, padre());
        return dlg.exec() == QDialog::Accepted;
    }

    void vistaPrevia(const QString& titulo, std::function<void(QPrinter*)> pintar) override
    {
        auto* dlg = new QPrintPreviewDialog(padre());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setWindowTitle(titulo);
        QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg, [pintar](QPrinter* p) { pintar(p); });
        sinConfigurarPagina(dlg);
        dlg->setWindowModality(Qt::NonModal);
        dlg->show();
    }

    void vistaReporte(const QString& titulo, std::shared_ptr<const reportes::Documento> documento) override
    {
        // The printer lives as long as the dialog; its paper and orientation are the report's.
        auto* dlg = new QPrintPreviewDialog(padre());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setWindowTitle(titulo);
        dlg->printer()->setPageLayout(documento->disposicion());
        QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg,
                         [documento](QPrinter* p) { documento->imprimir(p); });
        sinConfigurarPagina(dlg);
        dlg->setWindowModality(Qt::NonModal);
        dlg->resize(900, 1000);
        dlg->show();
    }

    bool abrirDocumento(const QString& direccion) override
    {
        QUrl url = QUrl::fromUserInput(direccion);
        return QDesktopServices::openUrl(url);
    }

    bool iniciarProceso(const QString& programa, const QStringList& argumentos) override
    {
        return QProcess::startDetached(programa, argumentos);
    }
};

QtPrompts& real()
{
    static QtPrompts r;
    // The print and preview dialogs open file dialogs of their own.
    protegerDialogosDeArchivo();
    devolverFocoTrasDialogos();
    return r;
}

Prompts* gPrompts = nullptr;

} // namespace

Prompts& prompts() { return gPrompts ? *gPrompts : real(); }
void setPrompts(Prompts* p) { gPrompts = p; }
bool dialogoPropioAbierto() { return gDialogos > 0; }

void devolverFocoTrasDialogos()
{
    static FocoTrasDialogo* f = nullptr;
    mantenerVentanasEnPantalla();
    if (f || !qApp)
        return;
    f = new FocoTrasDialogo(qApp);
    qApp->installEventFilter(f);
    qApp->installEventFilter(new FocoDelSistema(qApp));
    auto* t = new TeclasTrasDialogo(qApp);
    qApp->installEventFilter(t);
    qApp->installNativeEventFilter(t);
}
void fijarTituloAplicacion(const QString& titulo) { tituloAplicacion() = titulo; }

void MensajeError(const QString& texto)
{
    prompts().mensaje(texto, QStringLiteral("Error"), Icono::Informacion, Botones::Ok);
}

bool cargarTraduccionesQt()
{
    // Qt's own texts (standard buttons, file, print and preview dialogs) in Spanish, from the system's
    // translations; without them the program still runs, in Qt's English.
    static QTranslator qt;
    static bool cargadas = false;
    if (cargadas)
        return true;
    cargadas = qt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (cargadas)
        QCoreApplication::installTranslator(&qt);
    return cargadas;
}
