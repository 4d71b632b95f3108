#include "platform/Prompts.h"
#include "platform/SistemaX.h"
#include "platform/reportes/Documento.h"
#include "platform/Form.h"
#include "platform/DialogoArchivo.h"
#include "platform/DentroDePantalla.h"
#include "platform/RetencionTeclas.h"
#include <algorithm>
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
#include <xcb/xcb.h>
#include <QTranslator>
#include <QUrl>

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
        if (recibeFoco(d->control, ventana))
            d->control->setFocus(Qt::ActiveWindowFocusReason);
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
        xcb_connection_t* c = conexionX();
        if (!c)
            return;
        QWindow* w = ventanaConFocoX(c);
        if (!w)
            return;
        const auto foco = xcb_window_t(w->winId());
        if (w == QGuiApplication::focusWindow()) {
            // Taken as the focus window during a popup, but not as the active one.
            if (QWidget* tw = QWidget::find(WId(foco)); tw && tw->isWindow() && QApplication::activeWindow() != tw)
                QApplication::setActiveWindow(tw);
            return;
        }
        avisarFocoX(c, foco);
    }

    bool pendiente_ = false;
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
    retenerTeclasEntreVentanas();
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
