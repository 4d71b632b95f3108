/*
 * Runs the program's real event loop inside the test process while a script on a second thread
 * acts as its user. Each look at a widget and each key or click is queued to the window thread
 * through `Usuario::enviar`, and the script polls for results. A shared liveness flag lets queued
 * work and waiting calls stop once the loop has returned. `ProgramaReal` points QX_HOME at a
 * prepared temporary folder, installs a hook that records `TerminarPrograma` and quits the loop
 * instead of the process, and tears the program down after the loop. On an X server, free
 * functions send input through xdotool and read the window manager's stacking order.
 */
#include "ProgramaReal.h"
#include "QxTest.h"
#include "db/Conexion.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/Prompts.h"
#include "shell/General.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include "shell/frmMenu.h"
#include "shell/zCommon.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

void Usuario::enviar(std::function<void()> f)
{
    // The lambda holds its own copy of the shared flag, so a call still queued after this Usuario
    // is gone reads false and is skipped.
    auto vivo = vivo_;
    QMetaObject::invokeMethod(
        qApp,
        [vivo, f = std::move(f)] {
            if (vivo->load())
                f();
        },
        Qt::QueuedConnection);
}

void Usuario::hacer(std::function<void()> f) { enviar(std::move(f)); }

bool Usuario::esperar(const std::function<bool()>& cond, int ms)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Polls every 20 ms. Each check is a full `ver` round trip, so the deadline is only tested
    // between checks, and a slow window thread can run past `ms`.
    while (vivo()) {
        if (ver(cond))
            return true;
        if (std::chrono::steady_clock::now() > fin)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void Usuario::clic(std::function<QWidget*()> buscar)
{
    // `buscar` runs only when the queued action runs, so it finds the widget as it is at that
    // moment. A null result drops the action.
    hacer([buscar] {
        if (QWidget* w = buscar())
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    });
}

void Usuario::escribir(std::function<QWidget*()> buscar, const QString& texto)
{
    hacer([buscar, texto] {
        if (QWidget* w = buscar())
            QTest::keyClicks(w, texto);
    });
}

void Usuario::tecla(std::function<QWidget*()> buscar, Qt::Key k)
{
    hacer([buscar, k] {
        if (QWidget* w = buscar())
            QTest::keyClick(w, k);
    });
}

void Usuario::cerrarVentana(std::function<QWidget*()> buscar)
{
    hacer([buscar] {
        if (QWidget* w = buscar())
            cerrarConLaCruz(w);
    });
}

// Blocks until xdotool exits.
void xdotoolReal(const QStringList& args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
    // On the program's own thread, the input reaches it before the caller looks: a slow machine would
    // otherwise deliver a click after the next step (a box answered, then the click lands on the window).
    if (qApp && QThread::currentThread() == qApp->thread())
        QGuiApplication::sync();
}

void clicEnPantalla(QPoint p, int veces)
{
    // Button 1, clicked `veces` times with 90 ms between clicks. For example, `veces` = 2 gives a
    // double-click at `p`.
    xdotoolReal({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QString::number(veces), QStringLiteral("--delay"), QStringLiteral("90"),
                 QStringLiteral("1")});
}

void Usuario::clicReal(std::function<QWidget*()> buscar, int veces, std::function<QPoint(QWidget*)> donde)
{
    // The position is read on the window thread. (-1,-1) stands for no widget found, and only its
    // x is tested below.
    const QPoint p = ver([&] {
        QWidget* w = buscar();
        if (!w)
            return QPoint(-1, -1);
        return w->mapToGlobal(donde ? donde(w) : w->rect().center());
    });
    if (p.x() < 0 || !vivo())
        return;
    clicEnPantalla(p, veces);
}

void Usuario::teclearReal(const QString& texto)
{
    // 40 ms between typed keys. The text goes to whichever window has the keyboard focus.
    xdotoolReal({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

bool escritorioReal()
{
    // "xcb" is Qt's X11 platform plugin.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QRect marcoEnPantalla(const QWidget* ventana)
{
    return ventana->isWindow() && ventana->windowHandle() ? ventana->windowHandle()->frameGeometry() : ventana->frameGeometry();
}

QList<quintptr> apilado()
{
    // Read straight from the X server: it is asked after every step of the random-input run.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QList<quintptr> ids;
    if (!x11)
        return ids;
    xcb_connection_t* c = x11->connection();
    // The window manager publishes this root-window property as a list of client windows, bottom
    // of the stack first.
    static const QByteArray nombre("_NET_CLIENT_LIST_STACKING");
    xcb_intern_atom_reply_t* atomo =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(nombre.size()), nombre.constData()), nullptr);
    if (!atomo)
        return ids;
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, raiz, atomo->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    std::free(atomo);
    if (r && r->type == XCB_ATOM_WINDOW) {
        const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        // The value length is in bytes, and each window id takes 4 of them.
        for (int i = 0, n = xcb_get_property_value_length(r) / 4; i < n; ++i)
            ids << quintptr(v[i]);
    }
    std::free(r);
    return ids;
}

bool apiladaEncima(QWidget* arriba, QWidget* abajo)
{
    const QList<quintptr> ids = apilado();
    const qsizetype a = ids.indexOf(quintptr(arriba->winId()));
    const qsizetype b = ids.indexOf(quintptr(abajo->winId()));
    // Bottom first, so a higher index is higher in the stack. For example, with ids [10, 20, 30],
    // `arriba`=30 (index 2) and `abajo`=10 (index 0) give true. A window missing from the list
    // gives false.
    return a >= 0 && b >= 0 && a > b;
}

namespace {
// Null when the active modal widget is a dialog of another kind.
QMessageBox* cuadroAbierto() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
} // namespace

QString Usuario::esperarCuadro(const QString& contiene, int ms)
{
    QString texto;
    esperar(
        [&texto, contiene] {
            QMessageBox* b = cuadroAbierto();
            // An empty `contiene` is contained in any text, so the default waits for any visible
            // message box.
            if (!b || !b->isVisible() || !b->text().contains(contiene))
                return false;
            texto = b->text();
            return true;
        },
        ms);
    return texto;
}

bool Usuario::responder(QMessageBox::StandardButton boton)
{
    // A QPointer, because the box may be deleted before the queued click runs. In that case the
    // click is skipped and the wait below ends at once.
    const QPointer<QMessageBox> b = ver([] { return QPointer<QMessageBox>(cuadroAbierto()); });
    if (!b)
        return false;
    hacer([b, boton] {
        if (b)
            if (QAbstractButton* x = b->button(boton))
                QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    });
    return esperar([b] { return !b || !b->isVisible(); });
}

bool Usuario::sinCuadro()
{
    // Any modal widget counts here, not only message boxes.
    return ver([] { return QApplication::activeModalWidget() == nullptr; });
}

void cerrarConLaCruz(QWidget* w)
{
    if (!w || !w->windowHandle())
        return;
    // What the window system sends when the user clicks the close box.
    QCloseEvent e;
    // Sent to the QWindow rather than the widget, so it takes the same path as a close requested
    // by the window system. A widget that was never shown has no window handle and is left alone.
    QCoreApplication::sendEvent(w->windowHandle(), &e);
}

void ProgramaReal::prepararCarpeta(const QString& carpeta)
{
    const QDir dist(QStringLiteral(QX_SOURCE_DIR "/dist"));
    const QDir dir(carpeta);
    for (const char* f : {"mAvo.ini", "QxConfig.Ini"})
        QFile::copy(dist.filePath(QString::fromLatin1(f)), dir.filePath(QString::fromLatin1(f)));
    QFile::copy(QxTest::plantilla(), dir.filePath(QStringLiteral("PlantaDemo.db")));
    const QString sis = QFileInfo(QxTest::plantilla()).dir().filePath(QStringLiteral("Sistema_Zub.db"));
    // The system database is optional and copied only when it lies beside the template.
    if (QFile::exists(sis))
        QFile::copy(sis, dir.filePath(QStringLiteral("Sistema_Zub.db")));
}

// The previous QX_HOME is kept so the destructor can put it back. One that was empty is unset
// there rather than restored.
ProgramaReal::ProgramaReal() : homeAnterior_(qgetenv("QX_HOME"))
{
    prepararCarpeta(home_.path());
    qputenv("QX_HOME", home_.path().toLocal8Bit());
}

ProgramaReal::~ProgramaReal()
{
    if (homeAnterior_.isEmpty())
        qunsetenv("QX_HOME");
    else
        qputenv("QX_HOME", homeAnterior_);
}

void ProgramaReal::correr(const QStringList& args, const std::function<void(Usuario&)>& guion)
{
    setPrompts(nullptr); // the real message boxes
    db::setFabricaBackend({});
    terminado = -1;
    bucleTermino = false;
    bool porGuion = false;
    // `terminado` is set only here, so it stays -1 unless the program asked to end.
    setTerminarHook([this](int codigo) {
        terminado = codigo;
        QCoreApplication::exit(codigo);
    });

    Usuario usuario;
    // Start-up runs on this thread before the script thread exists, so the script's first look
    // already sees the started program.
    Main(args);
    std::thread hilo([&] {
        guion(usuario);
        // Posted last, after the script's own queued actions, so the loop quits only after they
        // have run.
        usuario.enviar([&porGuion] {
            porGuion = true;
            QCoreApplication::exit(0);
        });
    });
    QApplication::exec();
    // Releases any `ver` or `esperar` the script is still blocked in, so the join cannot hang.
    usuario.vivo_->store(false);
    hilo.join();
    // True only when the loop returned by itself, for example after the last window closed.
    bucleTermino = !porGuion && terminado < 0;

    // Closed without their closing steps, as the end of the process would.
    Forms::descargarTodas();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    descargarZCommon();
    // Runs the pending `deleteLater` deletions now, while the connections they may use still
    // exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setTerminarHook({});
    liberarInstancia();
    gCn.reset();
    gCnCentral.reset();
    db::vaciarPool();
    QApplication::setQuitOnLastWindowClosed(true);
}

QTreeWidgetItem* opcionDelMenu(const QString& codigo)
{
    ListView* l = viva<frmMenu>()->lvOpciones;
    // Items are numbered from 1, and column 1 holds the option's code. The first match wins.
    for (int i = 1; i <= l->count(); ++i)
        if (l->ListItem(i)->text(1) == codigo)
            return l->ListItem(i);
    return nullptr;
}

void clicEnOpcion(const QString& codigo)
{
    ListView* l = viva<frmMenu>()->lvOpciones;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(opcionDelMenu(codigo)).center());
}
