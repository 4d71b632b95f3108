// Random-input run: opens every window (the menu's codes, the older menu's names and the windows that
// only tests open) and sends the windows on screen random keys, typing, pastes and clicks for a fixed
// time. After every step, once the program has had its turn (a box the step answered has returned from its
// loop and the code after it has run, as it has before a user's next key), the rules every window keeps are
// checked, the stacking as the window manager shows it included (the active window takes input; no window
// that takes input lies under a disabled one that waits for it); at the end, the database's own. Any finding
// fails the run. Every other stretch of the run shows the real
// message boxes, input boxes, file, print and preview dialogs instead of scripted answers, and answers
// them by keys. Some steps are bursts of keys typed ahead through the X server, judged by the oracle in
// Rafagas.h (checks rafaga, foco and dejada).
// The suite runs it two minutes with a fixed seed on a desktop of its own; scripts/sanitizers.sh runs
// longer ones under the sanitizers.
//   QX_AZAR_SEGUNDOS  length of the run in seconds (default 60)
//   QX_AZAR_SEMILLA   seed of the random generator (default 1); the same seed replays the same choices
//   QX_AZAR_AVISOS    checks that only report what they find instead of failing the run, by name, comma
//                     separated (limite, editor, fila, lista, apilado, base, rafaga, foco, dejada); default none
//                     (kAvisos).
//   QX_AZAR_DIALOGOS  0: scripted answers all the run (default 1: every other stretch with the real dialogs)
//   QX_AZAR_TRAZA     1: every step on stderr, and the stacking (bottom first) when the stacking check finds
//                     a fault
#include "AbrirVentana.h"
#include "Rafagas.h"
#include "Apilado.h"
#include "ProgramaReal.h"
#include "QxTest.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include "shell/fLogin.h"
#include "shell/frmLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmMenuOld.h"
#include "shell/zXML.h"
#include "shell/frmCat_Conexiones.h"
#include "orders/frmMov_CierreProduccion.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "formulas/frmCat_FormulasVerNew.h"
#include "labels/frmSys_Etiquetas.h"
#include "lookup/frmConsultas.h"
#include "delivery/frmMov_AperturasCon.h"
#include "orders/frmMov_OrdenesPrint.h"
#include "planning/frmRep_Explosion.h"
#include "platform/FlexGrid.h"
#include "platform/KeyFilters.h"
#include "platform/RetencionTeclas.h"
#include "platform/SistemaX.h"
#include "platform/ListView.h"
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <memory>
#include <QItemSelectionModel>
#include <QMap>
#include <QSet>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <random>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

using Abrir = std::function<void()>;

QList<QPair<QString, Abrir>> aperturas()
{
    QList<QPair<QString, Abrir>> out;
    for (const char* codigo : {"PC0", "PC1", "PC2", "PC3", "PC4", "PC5", "PA1", "PR0", "PM0", "PM1", "PM2", "PM3", "PM4",
                               "PM5", "PM6", "PM8", "PM9", "PM10", "PM11", "PX1"})
        out.append({QString::fromLatin1(codigo), [c = QString::fromLatin1(codigo)] { abrirVentana(c); }});
    out.append({QStringLiteral("PX0"), [] { abrirVentana(QStringLiteral("PX0"), QStringLiteral("1")); }});
    for (const char* nombre : {"frmCat_FormulasCon", "frmCat_OperariosCon", "frmCat_Fraccionamiento", "frmMov_Monitoreo",
                               "frmMov_SolProdCon", "frmMov_Planeacion", "frmCon_ConsultaConsumos"})
        out.append({QString::fromLatin1(nombre), [n = QString::fromLatin1(nombre)] { abrirVentanaMenuAnterior(n); }});
    auto directa = [&out](const char* nombre, std::function<Form*()> crear) {
        out.append({QString::fromLatin1(nombre), [crear] { mostrar(crear()); }});
    };
    directa("frmMenu", [] { return Formulario<frmMenu>(); });
    directa("frmMenuOld", [] { return Formulario<frmMenuOld>(); });
    directa("fLogin", [] { return Formulario<fLogin>(); });
    directa("frmLogin", [] { return Formulario<frmLogin>(); });
    directa("frmCat_Conexiones", [] { return Formulario<frmCat_Conexiones>(); });
    directa("zXML", [] { return Formulario<zXML>(); });
    directa("frmMov_CierreProduccion", [] { return Formulario<frmMov_CierreProduccion>(); });
    directa("frmCat_FormulasTiposCon", [] { return Formulario<frmCat_FormulasTiposCon>(); });
    directa("frmCat_FormulasVerNew", [] { return Formulario<frmCat_FormulasVerNew>(); });
    directa("frmSys_Etiquetas", [] { return Formulario<frmSys_Etiquetas>(); });
    directa("frmConsultas", [] { return Formulario<frmConsultas>(); });
    directa("frmMov_AperturasCon", [] { return Formulario<frmMov_AperturasCon>(); });
    directa("frmMov_OrdenesPrint", [] { return Formulario<frmMov_OrdenesPrint>(); });
    directa("frmRep_Explosion", [] { return Formulario<frmRep_Explosion>(); });
    return out;
}

const Qt::Key kTeclas[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up,
                           Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                           Qt::Key_End, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_F1, Qt::Key_F2,
                           Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_Insert, Qt::Key_A, Qt::Key_1, Qt::Key_0,
                           Qt::Key_Minus, Qt::Key_Period, Qt::Key_Comma};
const char* const kTextos[] = {"", "1", "0", "-5", "1.5", "1,234.50", "99999999999", "abc", "PT-01", "'; DROP", "ñandú",
                               "<b>x</b>", "2025-03-05", "%_*", "3"};
// Pasted as they are; the figures are ones a key filter would change.
const char* const kPegados[] = {"7", "PEDR", "1.5e3", "-5", "+2", "2 1/2", "1e-3", "-1.5E+2", "1a0b0c9", "12,5",
                                "uno\ndos\ntres", "linea\r\n", "\n\n\n", "ñandú \t fin"};

// Checks that only report by default instead of failing the run (QX_AZAR_AVISOS): none, every check fails it.
constexpr const char* kAvisos = "";
// One step in this many, where a window has the keyboard, is a burst.
constexpr int kCadaRafaga = 25;

QString caja(const QWidget* w)
{
    return QStringLiteral("%1/%2 (%3)")
        .arg(w->window()->metaObject()->className(), w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

QString textoDe(const QWidget* w)
{
    if (auto* le = qobject_cast<const QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(w))
        return te->toPlainText();
    return {};
}

bool esCaja(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The real dialogs for what a user answers, the scripted answers for what would start other programs.
class PromptsMixtos : public Prompts {
public:
    PromptsMixtos(Prompts& real, Prompts& guion) : real_(real), guion_(guion) {}
    Respuesta mensaje(const QString& t, const QString& ti, Icono i, Botones b) override { return real_.mensaje(t, ti, i, b); }
    QString inputBox(const QString& p, const QString& t, const QString& pr) override { return real_.inputBox(p, t, pr); }
    QString abrirArchivo(const QString& t, const QString& f, const QString& c) override { return real_.abrirArchivo(t, f, c); }
    bool elegirImpresora(QPrinter& p) override { return real_.elegirImpresora(p); }
    void vistaPrevia(const QString& t, std::function<void(QPrinter*)> p) override { real_.vistaPrevia(t, std::move(p)); }
    void vistaReporte(const QString& t, std::shared_ptr<const reportes::Documento> d) override { real_.vistaReporte(t, std::move(d)); }
    bool abrirDocumento(const QString& d) override { return guion_.abrirDocumento(d); }
    bool iniciarProceso(const QString& p, const QStringList& a) override { return guion_.iniciarProceso(p, a); }

private:
    Prompts& real_;
    Prompts& guion_;
};

Prompts& promptsReales()
{
    setPrompts(nullptr);
    return prompts();
}

class Azar : public QxTest {
protected:
    std::mt19937_64 rng;
    int profundidad = 0;
    qint64 pasos = 0;
    bool fin = false;
    QSet<QString> avisos;                   // checks that only report
    QMap<QString, QStringList> hallazgos;   // check -> what it found (the first few)
    QMap<QString, int> cuantos;
    QString accionActual;
    bool enEspera = false;                  // the stacking check waits for the window manager
    QPointer<QWidget> modalAlEsperar;       // the box up when that wait began
    bool dialogosReales = false;
    bool traza = qEnvironmentVariableIntValue("QX_AZAR_TRAZA") == 1;
    QString apiladoAntes;
    QPointer<QWidget> destinoActual;        // the box the step typed or pasted into
    QString textoAntes;
    QPointer<QObject> vigiaEdiciones;       // follows the user's edits in that box, if a line box
    QStringList excesos;                    // edits of the step that left it past its limit
    bool porComprobar = false;              // the last step's checks wait for the program's turn
    QPointer<QWidget> cuadroCerrado;        // the modal box the last step closed, while its loop may still run
    int nivelDelCuadro = 0;                 // the event loop level the step ran at (the box's own loop)
    QElapsedTimer desdeCierre;
    std::unique_ptr<OraculoRafagas> oraculo; // judges the keys of the bursts
    QProcess* xdotool = nullptr;            // the burst on its way through the X server
    int teclasRafaga = 0;                   // its key presses
    int ticksTrasRafaga = 0;
    QElapsedTimer desdeRafaga;
    qint64 rafagas = 0;
    std::minstd_rand ocupado;               // the program's busy moments during a burst

    int al(int n) { return n <= 0 ? 0 : int(rng() % quint64(n)); }

    void hallar(const QString& regla, const QString& que)
    {
        const QString linea = QStringLiteral("paso %1 (%2): %3").arg(pasos).arg(accionActual, que);
        if (++cuantos[regla] <= 5) {
            hallazgos[regla] << linea;
            std::fprintf(stderr, "azar [%s]: %s\n", qPrintable(regla), qPrintable(linea));
        }
    }

    QWidget* ventanaAlAzar()
    {
        if (QWidget* menu = QApplication::activePopupWidget())
            return menu;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        QList<QWidget*> visibles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled())
                visibles << w;
        if (visibles.isEmpty())
            return nullptr;
        if (QWidget* activa = QApplication::activeWindow(); activa && al(3) > 0)
            return activa;
        return visibles[al(int(visibles.size()))];
    }

    template <class T>
    QList<QWidget*> visiblesEn(QWidget* ventana)
    {
        QList<QWidget*> out;
        for (T* h : ventana->findChildren<T*>())
            if (h->isVisible() && h->isEnabled())
                out << h;
        return out;
    }

    // Pastes as Ctrl+V does: short texts, texts with line breaks, figures a filter would change, a text
    // just past the box's limit, or 100,000 characters.
    void pegar(QWidget* destino)
    {
        QString texto;
        const int limite = LongitudLimite(destino);
        switch (al(6)) {
        case 0:
            texto = QString(100000, QLatin1Char('8'));
            break;
        case 1:
            texto = QString(std::max(1, limite - int(textoDe(destino).size()) + 1 + al(3)), QLatin1Char('W'));
            break;
        default:
            texto = QString::fromUtf8(kPegados[al(int(std::size(kPegados)))]);
            break;
        }
        accionActual = QStringLiteral("Ctrl+V of %1 characters into %2").arg(texto.size()).arg(caja(destino));
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
    }

    // Opens an editor in a grid as a user does (a click on a cell and a key) and walks out of it with
    // Tab or Shift+Tab, a few times.
    void tabEnEditor(FlexGrid* g)
    {
        if (g->Rows() <= g->FixedRows() || g->Cols() <= g->FixedCols())
            return;
        const int fila = g->FixedRows() + al(g->Rows() - g->FixedRows());
        const int col = g->FixedCols() + al(g->Cols() - g->FixedCols());
        if (g->RowHidden(fila) || g->ColHidden(col))
            return;
        accionActual = QStringLiteral("Tab in an editor of %1, cell %2,%3").arg(caja(g)).arg(fila).arg(col);
        const QModelIndex i = g->model()->index(fila - g->FixedRows(), col);
        g->scrollTo(i);
        QPointer<FlexGrid> viva(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        if (!viva)
            return;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_5);
        for (int n = 1 + al(4); n > 0 && viva && QApplication::focusWidget(); --n) {
            QTest::keyClick(QApplication::focusWidget(), al(2) ? Qt::Key_Tab : Qt::Key_Backtab,
                            al(2) ? Qt::NoModifier : Qt::ShiftModifier);
            comprobarEditores();
        }
    }

    void dobleClicEnMenu()
    {
        if (!Forms::existe<frmMenu>())
            return;
        auto* menu = Formulario<frmMenu>();
        if (!menu->isVisible())
            return;
        const auto arboles = visiblesEn<QTreeWidget>(menu);
        if (arboles.isEmpty())
            return;
        auto* t = static_cast<QTreeWidget*>(arboles[al(int(arboles.size()))]);
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if (!(*it)->isHidden())
                items << *it;
        if (items.isEmpty())
            return;
        QTreeWidgetItem* item = items[al(int(items.size()))];
        t->scrollToItem(item);
        const QPoint p = t->visualItemRect(item).center();
        accionActual = QStringLiteral("double-click on the menu's \"%1\"").arg(item->text(0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        if (t->isVisible())
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
    }

    void dobleClicEnGrid(FlexGrid* g)
    {
        if (g->Rows() <= g->FixedRows())
            return;
        const int fila = g->FixedRows() + al(g->Rows() - g->FixedRows());
        int col = g->FixedCols() + al(std::max(1, g->Cols() - g->FixedCols()));
        if (g->RowHidden(fila) || col >= g->Cols() || g->ColHidden(col))
            return;
        const QModelIndex i = g->model()->index(fila - g->FixedRows(), col);
        g->scrollTo(i);
        const QPoint p = g->visualRect(i).center();
        accionActual = QStringLiteral("double-click on %1, cell %2,%3").arg(caja(g)).arg(fila).arg(col);
        QPointer<FlexGrid> viva(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        if (viva)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        if (viva)
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, p);
    }

    // A real dialog answered as a user does, by keys: Esc, Enter, or a text typed and Enter. The file, print
    // and preview dialogs get keys only (their buttons would make folders or print).
    bool responderConTeclas(QWidget* ventana)
    {
        auto* d = qobject_cast<QDialog*>(ventana);
        if (!d)
            return false;
        const bool soloTeclas = qobject_cast<QFileDialog*>(d) || qobject_cast<QPrintDialog*>(d) ||
                                qobject_cast<QPrintPreviewDialog*>(d) || qobject_cast<QPageSetupDialog*>(d);
        if (!soloTeclas && al(2))
            return false; // the random step works in it as in any window
        QPointer<QWidget> destino = QApplication::focusWidget() && QApplication::focusWidget()->window() == d
                                        ? QApplication::focusWidget() : d;
        const bool imprime = qobject_cast<QPrintDialog*>(d) || qobject_cast<QPrintPreviewDialog*>(d) ||
                             qobject_cast<QPageSetupDialog*>(d);
        const int r = imprime ? 0 : al(4);
        if (r == 0) {
            accionActual = QStringLiteral("Esc in %1").arg(QString::fromLatin1(d->metaObject()->className()));
            QTest::keyClick(destino, Qt::Key_Escape);
        } else if (r == 1 || !qobject_cast<QLineEdit*>(destino.data())) {
            accionActual = QStringLiteral("Enter in %1").arg(QString::fromLatin1(d->metaObject()->className()));
            QTest::keyClick(destino, Qt::Key_Return);
        } else {
            const QString texto = QString::fromUtf8(kTextos[al(int(std::size(kTextos)))]);
            accionActual = QStringLiteral("\"%1\" and Enter in %2").arg(texto, QString::fromLatin1(d->metaObject()->className()));
            for (const QChar ch : texto) {
                if (!destino)
                    break;
                if (ch.unicode() < 0x80)
                    QTest::keyClick(destino, ch.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            if (destino)
                QTest::keyClick(destino, Qt::Key_Return);
        }
        return true;
    }

    // A window's close box, in any order: an opener before its children too. Not while a box or dialog
    // blocks the program: the system keeps a blocked window's close box from it (the box may be running
    // inside a step of that window).
    void cerrarAlAzar()
    {
        if (QApplication::activeModalWidget())
            return;
        QList<Form*> abiertas, abridores;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(t); f && f->isVisible() && !f->cerrando())
                abiertas << f;
        for (Form* f : abiertas)
            for (Form* g : abiertas)
                if (g != f && (g->abridor() == f || transitoriaDe(g) == f || g->deshabilitadaPor() == f)) {
                    abridores << (g->deshabilitadaPor() == f ? g : f);
                    break;
                }
        const QList<Form*>& de = !abridores.isEmpty() && al(2) ? abridores : abiertas;
        if (de.isEmpty())
            return;
        Form* f = de[al(int(de.size()))];
        accionActual = QStringLiteral("close box of %1%2").arg(QString::fromLatin1(f->metaObject()->className()),
                                                               f->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        cerrarConLaCruz(f);
    }

    // A burst: 2 to 20 keys sent through the X server in one stream, 0 to 30 ms apart, without waiting for
    // the program to handle them, as a clerk types ahead: Tab or Enter and the next digits at once into a
    // box that selects its text on entry, digits into a grid's cell and Enter or Tab out of it (and on,
    // into a box the commit may raise), F1 in a lookup field and the search text behind it, Enter on a
    // row of a grid or list (a menu's option too) and the keys for the window it opens, Enter or Esc on a
    // message or input box and the next keys; cursor keys and Delete among the characters, and Enter, Esc
    // or Tab on whatever came up, with more characters behind. The keys go to the window that has the
    // keyboard, as a user's do; the oracle (Rafagas.h) judges them.
    bool rafaga()
    {
        QWidget* activa = QApplication::activeWindow();
        QWidget* modal = QApplication::activeModalWidget();
        auto* forma = qobject_cast<Form*>(activa);
        if (!activa || !activa->isEnabled() || (forma && forma->cerrando()) || QApplication::activePopupWidget() ||
            (modal && modal != activa) || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return false;
        QStringList teclas;
        auto escribir = [&](int n, bool letras) {
            static const char* const kCifras[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "period"};
            static const char* const kLetras[] = {"a", "e", "o", "r", "s", "t", "n", "minus", "space"};
            for (int i = 0; i < n; ++i)
                teclas << QString::fromLatin1(letras && al(3) == 0 ? kLetras[al(int(std::size(kLetras)))]
                                                                   : kCifras[al(int(std::size(kCifras)) - (al(4) ? 1 : 0))]);
        };
        // Characters with now and then a cursor key or Delete among them, as a clerk mends a figure.
        auto enmendar = [&](int n, bool letras) {
            static const char* const kCursor[] = {"Left", "Right", "Home", "End", "Delete"};
            for (int i = 0; i < n; ++i) {
                if (al(4) == 0)
                    teclas << QString::fromLatin1(kCursor[al(int(std::size(kCursor)))]);
                escribir(1, letras);
            }
        };
        // Behind the key that opens a window: Enter, Esc or Tab on whatever came up, and more characters.
        auto detras = [&] {
            static const char* const kRespuestas[] = {"Return", "Escape", "Tab", "Down"};
            for (int n = al(3); n > 0; --n) {
                teclas << QString::fromLatin1(kRespuestas[al(int(std::size(kRespuestas)))]);
                enmendar(1 + al(4), al(2));
            }
        };
        QString que;
        if (modal && (qobject_cast<QMessageBox*>(modal) || qobject_cast<QInputDialog*>(modal))) {
            // The box answered, and the keys after it.
            if (qobject_cast<QInputDialog*>(modal) && al(2))
                escribir(1 + al(4), true);
            teclas << (al(3) ? QStringLiteral("Return") : QStringLiteral("Escape"));
            escribir(1 + al(4), false);
            detras();
            que = QStringLiteral("on the box \"%1\"").arg(modal->windowTitle());
        } else {
            auto* f = qobject_cast<Form*>(activa);
            const QString paso = f && f->navegacionEnterEsc() && al(2) ? QStringLiteral("Return") : QStringLiteral("Tab");
            QList<QLineEdit*> cajas;
            for (QLineEdit* le : activa->findChildren<QLineEdit*>())
                if (le->isVisible() && le->isEnabled() && !le->isReadOnly() && seleccionaAlEntrar(le))
                    cajas << le;
            QList<FlexGrid*> grids;
            for (QWidget* g : visiblesEn<FlexGrid>(activa))
                grids << static_cast<FlexGrid*>(g);
            QList<QLineEdit*> consultas;
            for (QLineEdit* le : activa->findChildren<QLineEdit*>())
                if (le->isVisible() && le->isEnabled() && le->property("qx_consulta").toBool())
                    consultas << le;
            QList<QAbstractItemView*> filas;
            for (FlexGrid* g : grids)
                if (g->Rows() > g->FixedRows())
                    filas << g;
            for (QWidget* l : visiblesEn<QTreeWidget>(activa))
                if (static_cast<QTreeWidget*>(l)->topLevelItemCount() > 0)
                    filas << static_cast<QTreeWidget*>(l);
            const int tipo = al(5);
            QWidget* antes = nullptr;
            if (tipo == 0 && !cajas.isEmpty()) {
                QLineEdit* destino = cajas[al(int(cajas.size()))];
                antes = anteriorEnTab(destino);
                if (!antes)
                    return false;
                // The control before the box, as Tab or Enter reaches it; the burst goes on into the box.
                antes->setFocus(Qt::TabFocusReason);
                teclas << paso;
                enmendar(1 + al(6), true);
                if (al(3) == 0) {
                    teclas << QStringLiteral("BackSpace");
                    escribir(1 + al(2), true);
                }
                if (al(2)) {
                    teclas << paso;
                    escribir(1 + al(4), true);
                }
                que = QStringLiteral("into %1 after %2").arg(caja(destino), caja(antes));
            } else if (tipo == 1 && !grids.isEmpty()) {
                FlexGrid* g = grids[al(int(grids.size()))];
                if (g->Rows() <= g->FixedRows() || g->Cols() <= g->FixedCols())
                    return false;
                const int fila = g->FixedRows() + al(g->Rows() - g->FixedRows());
                const int col = g->FixedCols() + al(g->Cols() - g->FixedCols());
                if (g->RowHidden(fila) || g->ColHidden(col) || !g->PermiteEdicion(fila, col))
                    return false;
                const QModelIndex i = g->model()->index(fila - g->FixedRows(), col);
                g->scrollTo(i);
                QPointer<FlexGrid> viva(g);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
                if (!viva || QApplication::activeWindow() != activa || QApplication::activeModalWidget() != modal)
                    return false;
                escribir(1 + al(6), false);
                teclas << (al(2) ? QStringLiteral("Return") : QStringLiteral("Tab"));
                if (al(2)) {
                    escribir(1 + al(3), false);
                    if (al(2)) {
                        teclas << QStringLiteral("Return");
                        escribir(1 + al(2), false);
                    }
                }
                que = QStringLiteral("into %1, cell %2,%3").arg(caja(g)).arg(fila).arg(col);
            } else if (tipo == 2 && !consultas.isEmpty()) {
                // F1 in a lookup field opens its picker: the search text is typed behind it.
                QLineEdit* campo = consultas[al(int(consultas.size()))];
                QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
                if (QApplication::activeWindow() != activa || QApplication::activeModalWidget() != modal ||
                    QApplication::focusWidget() != campo)
                    return false;
                teclas << QStringLiteral("F1");
                enmendar(1 + al(6), true);
                detras();
                que = QStringLiteral("F1 in %1").arg(caja(campo));
            } else if (tipo == 3 && !filas.isEmpty()) {
                // Enter on a row (a menu's option) opens what it opens: the keys behind it are for that.
                QAbstractItemView* v = filas[al(int(filas.size()))];
                QString donde;
                if (auto* g = qobject_cast<FlexGrid*>(v)) {
                    const int fila = g->FixedRows() + al(g->Rows() - g->FixedRows());
                    int col = g->FixedCols() < g->Cols() ? g->FixedCols() + al(g->Cols() - g->FixedCols()) : 0;
                    if (g->RowHidden(fila) || g->ColHidden(col))
                        return false;
                    const QModelIndex i = g->model()->index(fila - g->FixedRows(), col);
                    g->scrollTo(i);
                    QPointer<FlexGrid> viva(g);
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
                    if (!viva || !g->hasFocus())
                        return false;
                    donde = QStringLiteral("row %1").arg(fila);
                } else {
                    // A list is reached by keys: a click on a menu's option opens it already.
                    auto* l = static_cast<QTreeWidget*>(v);
                    QTreeWidgetItem* it = l->topLevelItem(al(l->topLevelItemCount()));
                    if (it->isHidden())
                        return false;
                    l->setFocus(Qt::TabFocusReason);
                    l->setCurrentItem(it);
                    l->scrollToItem(it);
                    if (!l->hasFocus())
                        return false;
                    donde = QStringLiteral("\"%1\"").arg(it->text(0));
                }
                if (QApplication::activeWindow() != activa || QApplication::activeModalWidget() != modal)
                    return false;
                teclas << QStringLiteral("Return");
                enmendar(al(6), al(2));
                detras();
                que = QStringLiteral("Enter on %1 of %2").arg(donde, caja(v));
            } else {
                static const char* const kOtras[] = {"Tab", "Return", "BackSpace", "Escape", "Left", "Right", "Home",
                                                     "End", "Delete", "Down"};
                for (int n = 2 + al(9); n > 0; --n) {
                    if (al(4) == 0)
                        teclas << QString::fromLatin1(kOtras[al(int(std::size(kOtras)))]);
                    else
                        escribir(1, true);
                }
                QWidget* foco = QApplication::focusWidget();
                que = QStringLiteral("into %1").arg(foco ? caja(foco) : QStringLiteral("the active window"));
            }
        }
        while (teclas.size() > 20)
            teclas.removeLast();
        // One xdotool for the whole burst: the keys 0 to 30 ms apart, many of them at once.
        QStringList args;
        for (const QString& t : teclas) {
            const int hueco = al(5) < 2 ? 0 : 1 + al(30);
            if (args.isEmpty() || hueco > 0) {
                if (hueco > 0 && !args.isEmpty())
                    args << QStringLiteral("sleep") << QString::number(hueco / 1000.0, 'f', 3);
                args << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0");
            }
            args << t;
        }
        accionActual = QStringLiteral("burst %1 %2").arg(teclas.join(QLatin1Char(' ')), que);
        ++rafagas;
        teclasRafaga = int(teclas.size());
        ticksTrasRafaga = 0;
        oraculo->empezar();
        xdotool = new QProcess;
        xdotool->start(QStringLiteral("xdotool"), args);
        desdeRafaga.start();
        return true;
    }

    // The control Tab leaves for `caja` in its window.
    static QWidget* anteriorEnTab(QWidget* caja)
    {
        QWidget* v = caja->window();
        auto toma = [v](QWidget* w) {
            return w->window() == v && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        };
        for (QWidget* p = caja->previousInFocusChain(); p && p != caja; p = p->previousInFocusChain())
            if (toma(p)) {
                for (QWidget* n = p->nextInFocusChain(); n && n != p; n = n->nextInFocusChain())
                    if (toma(n))
                        return n == caja ? p : nullptr;
                return nullptr;
            }
        return nullptr;
    }

    // While a burst is on its way: true until its keys have reached the program and the program has
    // handled them (and run what it deferred); then the oracle judges them and the checks follow.
    bool rafagaEnVuelo()
    {
        if (!xdotool)
            return false;
        if (xdotool->state() != QProcess::NotRunning) {
            // The program is busy for a moment now and then, as it is when a window loads or a statement
            // runs: the keys typed meanwhile reach it together.
            // Drawn apart from the run's choices: how many turns the keys take is the machine's.
            if (ocupado() % 2)
                QThread::msleep(5 + ocupado() % 26);
            return true;
        }
        if (oraculo->teclasRecibidas() < teclasRafaga && desdeRafaga.elapsed() < 3000)
            return true;
        // Keys held for a window the window manager has still to activate are the burst's too; past the
        // program's own limit for that wait (3 s) a key still held is judged as lost.
        if (teclasRetenidas() > 0 && desdeRafaga.elapsed() < 8000) {
            ticksTrasRafaga = 0;
            return true;
        }
        if (++ticksTrasRafaga < 5)
            return true;
        oraculo->terminar();
        xdotool->deleteLater();
        xdotool = nullptr;
        porComprobar = true;
        return true;
    }

    // The checks run once the program has had its turn after the step: a box the step answered returns
    // from its own loop only after the step, and the code after it (closing or opening windows) runs then.
    // A user cannot act before that either.
    void comprobarDespues(QWidget* modalAntes, int nivel)
    {
        porComprobar = true;
        if (modalAntes && !modalAntes->isVisible()) {
            cuadroCerrado = modalAntes;
            nivelDelCuadro = nivel;
            desdeCierre.start();
        }
    }

    // The box the last step closed has returned from its loop (and was destroyed, as the program's boxes
    // are, or its loop level was left); a box kept alive by its window is not waited for long.
    bool dentroDelCuadro()
    {
        if (cuadroCerrado && QThread::currentThread()->loopLevel() >= nivelDelCuadro && desdeCierre.elapsed() < 3000)
            return true;
        cuadroCerrado = nullptr;
        return false;
    }

    void paso(const QList<QPair<QString, Abrir>>& lista)
    {
        ++pasos;
        const QPointer<QWidget> modalAntes = QApplication::activeModalWidget();
        const int nivel = QThread::currentThread()->loopLevel();
        if (pasos % 500 == 0) {
            std::fprintf(stderr, "azar: %lld pasos\n", static_cast<long long>(pasos));
            prompts.limpiar();
        }
        // Scripted answers drawn at random for whatever the windows ask.
        prompts.respuestas = {Respuesta(al(4))};
        prompts.entradas = {al(8) ? QString::fromUtf8(kTextos[al(int(std::size(kTextos)))]) : QString(al(2) ? 300 : 5000, QLatin1Char('N'))};
        prompts.archivos = {al(2) ? QString() : QStringLiteral("/no/existe.xlsx")};
        destinoActual = nullptr;
        vigilarEdiciones(nullptr);

        QWidget* ventana = ventanaAlAzar();
        if (escritorioReal() && al(kCadaRafaga) == 0 && rafaga())
            return;
        // Windows open from the menus, which a box or an open menu keeps from the user.
        const bool bloqueado = QApplication::activeModalWidget() || QApplication::activePopupWidget();
        if (!ventana || (al(40) == 0 && !bloqueado)) {
            const auto& a = lista[al(int(lista.size()))];
            accionActual = QStringLiteral("opening ") + a.first;
            a.second();
            comprobarDespues(modalAntes, nivel);
            return;
        }
        if (QApplication::activeModalWidget() == ventana && dialogosReales && responderConTeclas(ventana)) {
            comprobarDespues(modalAntes, nivel);
            return;
        }
        QList<QWidget*> hijos{ventana};
        for (QWidget* h : ventana->findChildren<QWidget*>())
            if (h->isVisible() && h->isEnabled())
                hijos << h;
        QPointer<QWidget> w = hijos[al(int(hijos.size()))];
        accionActual = QStringLiteral("on %1").arg(caja(w));
        QPointer<QWidget> foco = QApplication::focusWidget();
        // The system gives a window that a box blocks no key (the focus may still be there as the box opens):
        // keys go to the box then, as the user's would.
        if (QWidget* modal = QApplication::activeModalWidget(); foco && modal && !QApplication::activePopupWidget() &&
                                                                 foco->window() != modal)
            foco = nullptr;
        auto apuntar = [&](QWidget* d) {
            destinoActual = d;
            textoAntes = d ? textoDe(d) : QString();
            vigilarEdiciones(d);
        };
        const int accion = al(120);
        if (accion < 30) {
            const QPoint p(al(std::max(1, w->width())), al(std::max(1, w->height())));
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
            if (w && accion < 8)
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        } else if (accion < 40) {
            if (auto* b = qobject_cast<QAbstractButton*>(w.data()))
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else if (accion < 75) {
            QPointer<QWidget> destino = foco ? foco.data() : w.data();
            const Qt::Key k = kTeclas[al(int(std::size(kTeclas)))];
            accionActual = QStringLiteral("key %1 on %2").arg(k).arg(caja(destino));
            // Only a key that can write into the box is held to its limit: a box that formats its figure
            // when Tab or Enter leaves it shows the program's text, which may be longer.
            const bool multilinea = qobject_cast<QPlainTextEdit*>(destino.data()) || qobject_cast<QTextEdit*>(destino.data());
            const bool escribe = k < Qt::Key_Escape
                                 || (multilinea && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab));
            apuntar(escribe ? destino.data() : nullptr);
            QTest::keyClick(destino, k);
        } else if (accion < 95) {
            QPointer<QWidget> destino = foco ? foco.data() : w.data();
            const QString texto = QString::fromUtf8(kTextos[al(int(std::size(kTextos)))]);
            accionActual = QStringLiteral("typing \"%1\" on %2").arg(texto, caja(destino));
            apuntar(destino);
            // Character by character, as typed; letters outside ASCII go with their text.
            for (const QChar ch : texto) {
                if (!destino)
                    break;
                if (ch.unicode() < 0x80)
                    QTest::keyClick(destino, ch.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        } else if (accion < 103) {
            // A paste into a box of the window: clicked first, as a user does.
            const auto cajas = visiblesEn<QLineEdit>(ventana) + visiblesEn<QPlainTextEdit>(ventana);
            QWidget* destino = cajas.isEmpty() ? (foco ? foco.data() : w.data()) : cajas[al(int(cajas.size()))];
            if (!cajas.isEmpty())
                QTest::mouseClick(destino, Qt::LeftButton, {}, destino->rect().center());
            if (QWidget* f = QApplication::focusWidget(); f && (foco || f->window() == ventana))
                destino = f;
            apuntar(destino);
            pegar(destino);
        } else if (accion < 106) {
            // Enter in a multi-line box, a few times.
            const auto cajas = visiblesEn<QPlainTextEdit>(ventana) + visiblesEn<QTextEdit>(ventana);
            if (!cajas.isEmpty()) {
                QPointer<QWidget> destino = cajas[al(int(cajas.size()))];
                QWidget* area = qobject_cast<QAbstractScrollArea*>(destino.data())->viewport();
                QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
                accionActual = QStringLiteral("Enter in %1").arg(caja(destino));
                apuntar(destino);
                for (int n = 1 + al(4); n > 0 && destino; --n)
                    QTest::keyClick(destino, Qt::Key_Return);
            }
        } else if (accion < 111) {
            const auto grids = visiblesEn<FlexGrid>(ventana);
            if (!grids.isEmpty())
                tabEnEditor(static_cast<FlexGrid*>(grids[al(int(grids.size()))]));
        } else if (accion < 115) {
            if (al(2)) {
                dobleClicEnMenu();
            } else {
                const auto grids = visiblesEn<FlexGrid>(ventana);
                if (!grids.isEmpty())
                    dobleClicEnGrid(static_cast<FlexGrid*>(grids[al(int(grids.size()))]));
            }
        } else if (accion < 118 && !qobject_cast<QDialog*>(ventana)) {
            cerrarAlAzar();
        } else if (auto* d = qobject_cast<QDialog*>(ventana)) {
            d->reject();
        }
        comprobarDespues(modalAntes, nivel);
    }

    // The rules every window keeps, after every step.
    void comprobar()
    {
        if (traza)
            std::fprintf(stderr, "azar: paso %lld: %s\n", static_cast<long long>(pasos), qPrintable(accionActual));
        comprobarLimite();
        comprobarEditores();
        comprobarFilas();
        comprobarApilado();
        comprobarFocoX();
    }

    // Whenever the X server has the keyboard on a window of the program on screen, Qt names a window on screen
    // its focus window: a hidden window named so would take the keys nowhere.
    void comprobarFocoX()
    {
        xcb_connection_t* c = conexionX();
        if (!c || !escritorioReal() || enEspera || QApplication::activePopupWidget())
            return;
        auto falta = [c]() -> QString {
            QWindow* enX = ventanaConFocoX(c);
            QWindow* qt = QGuiApplication::focusWindow();
            if (!enX || (qt && qt->isVisible()))
                return {};
            return QStringLiteral("the X server has the keyboard on %1, Qt names %2")
                .arg(enX->objectName(), qt ? qt->objectName() + QStringLiteral(" (hidden)") : QStringLiteral("no window"));
        };
        if (falta().isEmpty())
            return;
        // The focus change may still be on its way.
        enEspera = true;
        modalAlEsperar = QApplication::activeModalWidget();
        (void)QTest::qWaitFor([&] { return falta().isEmpty(); }, 1500);
        enEspera = false;
        if (fin)
            return;
        if (const QString f = falta(); !f.isEmpty())
            hallar(QStringLiteral("focoX"), f);
    }

    // The program's windows as the window manager stacks them, bottom first, with what the model knows.
    static QString pilaEnPalabras()
    {
        QString out;
        const QList<quintptr> pila = apilado();
        for (quintptr id : pila)
            for (QWidget* t : QApplication::topLevelWidgets()) {
                if (!t->windowHandle() || quintptr(t->winId()) != id)
                    continue;
                auto* f = qobject_cast<Form*>(t);
                auto clase = [](const QWidget* w) { return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("-"); };
                // What the window manager reads, beside what Qt keeps.
                QString enX = QStringLiteral("-");
                if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
                    xcb_connection_t* c = x11->connection();
                    auto ck = xcb_get_property(c, 0, xcb_window_t(t->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
                    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, nullptr)) {
                        if (xcb_get_property_value_length(r) == 4) {
                            const auto p = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
                            enX = QStringLiteral("0x%1").arg(p, 0, 16);
                            for (QWidget* u : QApplication::topLevelWidgets())
                                if (u->windowHandle() && xcb_window_t(u->winId()) == p)
                                    enX = clase(u);
                        }
                        free(r);
                    }
                }
                out += QStringLiteral("  %1%2%3 abridor %4 transitoria %5 (X %8) por %6 activa %7\n")
                           .arg(clase(t), t->isVisible() ? QString() : QStringLiteral(" (hidden)"),
                                t->isEnabled() ? QString() : QStringLiteral(" (disabled)"), clase(f ? f->abridor() : nullptr),
                                clase(transitoriaDe(t)), clase(f ? f->deshabilitadaPor() : nullptr))
                           .arg(QApplication::activeWindow() == t)
                           .arg(enX);
            }
        return out;
    }

    // The window taking input is the active one and lies under no window that does not take input, as
    // the window manager stacks them once it has caught up.
    void comprobarApilado()
    {
        if (!escritorioReal() || enEspera || QApplication::activePopupWidget())
            return;
        // The same fault as the step before is not waited for again.
        QString falta = faltaDeApilado();
        if (!falta.isEmpty() && falta != apiladoAntes) {
            enEspera = true;
            modalAlEsperar = QApplication::activeModalWidget();
            falta = esperarApilado(2000);
            enEspera = false;
            // Time ran out meanwhile: the run closes what is open by code, not as a user; nothing to judge.
            if (fin)
                return;
        }
        if (!falta.isEmpty() && traza && falta != apiladoAntes)
            std::fprintf(stderr, "azar: stacking, bottom first:\n%s", qPrintable(pilaEnPalabras()));
        apiladoAntes = falta;
        if (!falta.isEmpty())
            hallar(QStringLiteral("apilado"), falta);
    }

    // A change that only took part of a text away (nothing inserted).
    static bool soloQuitado(const QString& antes, const QString& texto)
    {
        qsizetype inicio = 0;
        while (inicio < texto.size() && inicio < antes.size() && texto[inicio] == antes[inicio])
            ++inicio;
        qsizetype fin = 0;
        while (fin < texto.size() - inicio && fin < antes.size() - inicio &&
               texto[texto.size() - 1 - fin] == antes[antes.size() - 1 - fin])
            ++fin;
        return inicio + fin == texto.size();
    }

    static QString pasado(const QWidget* c, qsizetype largo, int limite, qsizetype antes)
    {
        return QStringLiteral("%1 holds %2 characters, limit %3 (had %4)").arg(caja(c)).arg(largo).arg(limite).arg(antes);
    }

    // A line box tells the user's edits (keys, pastes) from the program's texts: each edit is judged by
    // itself against the text just before it, so a box that formats its figure while the step waits (it
    // lost the focus meanwhile) is not taken for typing.
    void vigilarEdiciones(QWidget* d)
    {
        delete vigiaEdiciones;
        excesos.clear();
        auto* le = qobject_cast<QLineEdit*>(d);
        if (!le)
            return;
        vigiaEdiciones = new QObject(le);
        auto previo = std::make_shared<QString>(le->text());
        QObject::connect(le, &QLineEdit::textEdited, vigiaEdiciones, [this, le, previo](const QString& t) {
            const int limite = LongitudLimite(le);
            if (limite > 0 && t.size() > limite && !soloQuitado(*previo, t))
                excesos << pasado(le, t.size(), limite, previo->size());
        });
        QObject::connect(le, &QLineEdit::textChanged, vigiaEdiciones, [previo](const QString& t) { *previo = t; });
    }

    // No box holds more than its limit by the user's hand: the box the step typed or pasted into is past
    // its limit only with the text it had (a text the program put there may be longer) or with part of it
    // removed; whatever else the step inserted must have left it within the limit.
    void comprobarLimite()
    {
        const QStringList vistos = std::exchange(excesos, {});
        delete vigiaEdiciones;
        for (const QString& e : vistos)
            hallar(QStringLiteral("limite"), e);
        QWidget* c = destinoActual;
        if (!c || !esCaja(c) || !c->isVisible() || qobject_cast<QLineEdit*>(c))
            return;
        const int limite = LongitudLimite(c);
        const QString texto = textoDe(c);
        if (limite > 0 && texto.size() > limite && !soloQuitado(textoAntes, texto))
            hallar(QStringLiteral("limite"), pasado(c, texto.size(), limite, textoAntes.size()));
    }

    // No editor is open in a cell its window refuses to edit.
    void comprobarEditores()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (FlexGrid* g : top->findChildren<FlexGrid*>()) {
                if (!g->isVisible())
                    continue;
                for (QWidget* e : g->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (!e->isVisible() || !esCaja(e))
                        continue;
                    // The cell under the editor's left edge: an editor widens to the right as text is typed.
                    const QModelIndex i = g->indexAt(QPoint(e->geometry().left() + 1, e->geometry().center().y()));
                    if (!i.isValid())
                        continue;
                    const int col = i.column(), fila = i.row() + g->FixedRows();
                    if (!g->PermiteEdicion(fila, col))
                        hallar(QStringLiteral("editor"),
                               QStringLiteral("an editor is open in %1, cell %2,%3 (\"%4\"), which the window refuses")
                                   .arg(caja(g)).arg(fila).arg(col).arg(g->TextMatrix(0, col)));
                }
            }
        }
    }

    // The highlighted row is the current one: a grid highlights only its current rows (Row to RowSel; a
    // block marked from the heading row, as an export leaves it, has no current row but rows to RowSel),
    // and its frame is on Row; a list view highlights its current item only.
    void comprobarFilas()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (FlexGrid* g : top->findChildren<FlexGrid*>()) {
                if (!g->isVisible() || !g->selectionModel())
                    continue;
                const int r = g->Row();
                const bool datos = r >= g->FixedRows() && r < g->Rows();
                const int desde = std::min(r, g->RowSel()) - g->FixedRows(), hasta = std::max(r, g->RowSel()) - g->FixedRows();
                QString mal;
                for (const QModelIndex& i : g->selectionModel()->selectedIndexes())
                    if (i.row() < desde || i.row() > hasta) {
                        mal = QStringLiteral("row %1 is highlighted, the current row is %2").arg(i.row() + g->FixedRows()).arg(r);
                        break;
                    }
                if (mal.isEmpty() && datos && g->currentIndex().isValid() && g->currentIndex().row() != r - g->FixedRows())
                    mal = QStringLiteral("the frame is on row %1, the current row is %2")
                              .arg(g->currentIndex().row() + g->FixedRows()).arg(r);
                if (!mal.isEmpty())
                    hallar(QStringLiteral("fila"), caja(g) + QStringLiteral(": ") + mal);
            }
            for (ListView* l : top->findChildren<ListView*>()) {
                if (!l->isVisible())
                    continue;
                QTreeWidgetItem* actual = l->currentItem();
                for (QTreeWidgetItem* it : l->selectedItems())
                    if (it != actual) {
                        hallar(QStringLiteral("lista"), QStringLiteral("%1: \"%2\" is highlighted, the current item is \"%3\"")
                                                            .arg(caja(l), it->text(0), actual ? actual->text(0) : QStringLiteral("none")));
                        break;
                    }
            }
        }
    }

    // The stand-in's own rules, at the end: the file is sound, every order has lines, every delivered
    // row has its movement, and every stock row is its opening balance plus its movements. The seed's
    // stock is an opening balance (the stock as it stands after the seed's own movements), so a row's
    // opening balance is what the seed holds beyond its movements; it is never negative.
    static constexpr const char* kStockMovido =
        "SELECT IdPresentacion, IdLote, IdBodega, SUM(ku) FROM ("
        " SELECT IdPresentacion, IdLote, IdBodega, CASE WHEN Tipo IN ('S1MP','S1ME','SAMP','SAME') THEN -CantidadKU"
        " ELSE CantidadKU END AS ku FROM Movimientos"
        " UNION ALL SELECT IdPresentacion, IdLote, IdBodega, CantidadKU FROM MovimientosCierre)"
        " GROUP BY IdPresentacion, IdLote, IdBodega";

    QMap<QString, double> porClave(const QString& sql)
    {
        QMap<QString, double> m;
        const db::Answer a = servidor().query(sql);
        for (int i = 0; i < a.rowCount(); ++i)
            m[QStringLiteral("%1/%2/%3").arg(a.value(i, 0).str(), a.value(i, 1).str(), a.value(i, 2).str().toUpper())] +=
                a.value(i, 3).toDouble();
        return m;
    }

    // Stock less movements, per stock key.
    QMap<QString, double> stockSinMovimientos()
    {
        QMap<QString, double> m = porClave(QStringLiteral("SELECT IdPresentacion, IdLote, IdBodega, CantidadKU FROM Existencias"));
        const QMap<QString, double> movido = porClave(QString::fromLatin1(kStockMovido));
        for (auto it = movido.begin(); it != movido.end(); ++it)
            m[it.key()] -= it.value();
        return m;
    }

    QMap<QString, double> apertura; // opening balance per stock key

    // The run starts on a fresh copy of the seed: its stock beyond its movements is the opening balance.
    void fotoInicial()
    {
        accionActual = QStringLiteral("start of the run");
        apertura = stockSinMovimientos();
        for (auto it = apertura.begin(); it != apertura.end(); ++it)
            if (it.value() < -0.001)
                hallar(QStringLiteral("base"), QStringLiteral("seed stock %1 opens at %2 KU").arg(it.key()).arg(it.value()));
    }

    void comprobarBase()
    {
        accionActual = QStringLiteral("end of the run");
        const db::Answer ic = servidor().query(QStringLiteral("PRAGMA integrity_check"));
        if (ic.rowCount() != 1 || ic.value(0, 0).str() != QLatin1String("ok"))
            hallar(QStringLiteral("base"), QStringLiteral("integrity_check: ") + (ic.rowCount() ? ic.value(0, 0).str() : QString()));
        const db::Answer sinLineas = servidor().query(QStringLiteral(
            "SELECT IDORDENPRODUCCION FROM PRODUCCIONORDENENC e WHERE NOT EXISTS (SELECT 1 FROM OrdenPresentaciones p"
            " WHERE p.IdOrdenProduccion=e.IDORDENPRODUCCION)"));
        for (int i = 0; i < sinLineas.rowCount(); ++i)
            hallar(QStringLiteral("base"), QStringLiteral("order %1 has no lines").arg(sinLineas.value(i, 0).str()));
        const db::Answer sinMov = servidor().query(QStringLiteral(
            "SELECT IdTabla, IdOrdenProduccion FROM Entregas g WHERE Estado='E' AND NOT EXISTS"
            " (SELECT 1 FROM Movimientos m WHERE m.IdEntrega=g.IdTabla)"));
        for (int i = 0; i < sinMov.rowCount(); ++i)
            hallar(QStringLiteral("base"), QStringLiteral("delivered row %1 of order %2 has no movement")
                                               .arg(sinMov.value(i, 0).str(), sinMov.value(i, 1).str()));
        const QMap<QString, double> ahora = stockSinMovimientos();
        QSet<QString> claves;
        for (const QString& k : ahora.keys() + apertura.keys())
            claves << k;
        for (const QString& k : claves)
            if (std::abs(ahora.value(k) - apertura.value(k)) > 0.001)
                hallar(QStringLiteral("base"), QStringLiteral("stock %1 is %2 KU off its opening balance plus its movements")
                                                   .arg(k).arg(ahora.value(k) - apertura.value(k)));
    }
};

TEST_F(Azar, EveryWindowTakesRandomKeysAndClicks)
{
    const int segundos = qEnvironmentVariableIsSet("QX_AZAR_SEGUNDOS") ? qEnvironmentVariableIntValue("QX_AZAR_SEGUNDOS") : 60;
    const quint64 semilla = qEnvironmentVariableIsSet("QX_AZAR_SEMILLA") ? qgetenv("QX_AZAR_SEMILLA").toULongLong() : 1;
    const QString listaAvisos = qEnvironmentVariableIsSet("QX_AZAR_AVISOS") ? qEnvironmentVariable("QX_AZAR_AVISOS")
                                                                             : QString::fromLatin1(kAvisos);
    for (const QString& a : listaAvisos.split(QLatin1Char(','), Qt::SkipEmptyParts))
        avisos << a.trimmed();
    rng.seed(semilla);
    ocupado.seed(static_cast<std::minstd_rand::result_type>(semilla));
    std::fprintf(stderr, "azar: %d s, semilla %llu, %s\n", segundos, static_cast<unsigned long long>(semilla),
                 qPrintable(QGuiApplication::platformName()));
    fotoInicial();
    // Every other stretch with the real dialogs, unless QX_AZAR_DIALOGOS=0.
    const bool conReales = qEnvironmentVariable("QX_AZAR_DIALOGOS") != QLatin1String("0");
    PromptsMixtos mixtos(promptsReales(), prompts);
    setPrompts(&prompts);
    const auto lista = aperturas();
    // Every window opens once before the random part.
    int seleccionan = 0;
    for (const auto& a : lista) {
        a.second();
        QApplication::processEvents();
        for (QWidget* t : QApplication::topLevelWidgets())
            for (QLineEdit* le : t->findChildren<QLineEdit*>())
                seleccionan += seleccionaAlEntrar(le);
    }
    // The bursts aim at the boxes that select their text on entry: the oracle must know them.
    if (seleccionan == 0)
        hallar(QStringLiteral("rafaga"), QStringLiteral("no box selects its text on entry, as far as the oracle tells"));
    oraculo = std::make_unique<OraculoRafagas>([this](const QString& r, const QString& q) { hallar(r, q); });
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    // Each step schedules the next one on a timer of its own before it acts: a step that opens a modal
    // loop or a menu leaves the next steps running inside that loop (a timer is never re-entered).
    std::function<void()> tick;
    auto programar = [&] { QTimer::singleShot(2, &bucle, [&] { tick(); }); };
    tick = [&] {
        // A burst's keys are handled by the program before anything else happens.
        if (xdotool) {
            programar();
            rafagaEnVuelo();
            return;
        }
        if (reloj.elapsed() >= qint64(segundos) * 1000) {
            // The closing answers from the script, first button first: a real box or a scripted "No" to a
            // window's closing question would keep it open, and the run would close it again for ever.
            if (!fin) {
                setPrompts(&prompts);
                prompts.respuestas.clear();
            }
            fin = true;
            // Closes menus and what is modal until every nested loop has returned, then the run ends.
            if (QWidget* p = QApplication::activePopupWidget()) {
                p->close();
                programar();
                return;
            }
            if (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
                programar();
                return;
            }
            if (profundidad > 0) {
                programar(); // a step's own loop is still running
                return;
            }
            bucle.quit();
            return;
        }
        programar();
        // The stacking check waits for the window manager: no step meanwhile. A box the program raises within
        // that wait (a window's activation that reports an error) is answered, or the wait would never return.
        if (enEspera) {
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && m != modalAlEsperar && m->isVisible()) {
                const auto* caja = qobject_cast<QMessageBox*>(m);
                std::fprintf(stderr, "azar: paso %lld: the box \"%s\" (%s) came up during the stacking wait; answered\n",
                             static_cast<long long>(pasos), qPrintable(m->windowTitle()), qPrintable(caja ? caja->text() : QString()));
                if (caja && caja->escapeButton())
                    caja->escapeButton()->click();
                else if (caja && caja->defaultButton())
                    caja->defaultButton()->click();
                else
                    m->reject();
            }
            return;
        }
        // The program's code after the box the last step answered runs first; then the last step's checks.
        if (dentroDelCuadro())
            return;
        if (porComprobar) {
            porComprobar = false;
            comprobar();
            return;
        }
        // Stretches of 15 seconds, every other one with the real dialogs.
        const bool reales = conReales && (reloj.elapsed() / 15000) % 2 == 1;
        if (reales != dialogosReales) {
            dialogosReales = reales;
            setPrompts(reales ? static_cast<Prompts*>(&mixtos) : &prompts);
            std::fprintf(stderr, "azar: %s dialogs from step %lld\n", reales ? "real" : "scripted", static_cast<long long>(pasos));
        }
        // Past a few nested loops the innermost is closed.
        if (profundidad > 4) {
            if (QWidget* p = QApplication::activePopupWidget())
                p->close();
            else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
            return;
        }
        ++profundidad;
        paso(lista);
        --profundidad;
    };
    programar();
    bucle.exec();
    // The closing steps below answer from the script.
    setPrompts(&prompts);
    std::fprintf(stderr, "azar: fin tras %lld pasos en %lld ms\n", static_cast<long long>(pasos),
                 static_cast<long long>(reloj.elapsed()));
    std::fprintf(stderr,
                 "azar: %lld bursts; keys judged in boxes %d, boxes left unjudged %d, keys after a box judged %d, "
                 "keys judged by the window they reached %d\n",
                 static_cast<long long>(rafagas), oraculo->juzgadas, oraculo->omitidas, oraculo->cuadros, oraculo->ventanas);
    oraculo.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QApplication::processEvents();
    comprobarBase();

    for (auto it = cuantos.begin(); it != cuantos.end(); ++it) {
        const QString detalle = hallazgos.value(it.key()).join(QLatin1Char('\n'));
        if (avisos.contains(it.key()))
            std::fprintf(stderr, "azar: check \"%s\" only reports: %d findings, seed %llu\n", qPrintable(it.key()), it.value(),
                         static_cast<unsigned long long>(semilla));
        else
            ADD_FAILURE() << "check \"" << it.key().toStdString() << "\": " << it.value() << " findings, seed " << semilla
                          << "\n" << detalle.toStdString();
    }
}

} // namespace
