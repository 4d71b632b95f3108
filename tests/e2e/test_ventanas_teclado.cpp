// Every window the program can open, as a user's keyboard and mouse meet it on the demo database and a
// desktop with a window manager: the rules every window keeps are in one place (`comprobarReglas`), the
// windows in one table (those the menus open, and every child window and dialog with how the user opens
// it from its opener). A window that does not fit a rule says why in its row.
#include "QxTest.h"
#include "Apilado.h"
#include "ClicCasilla.h"
#include "ClicReal.h"
#include "ClicUsuario.h"
#include "ColumnasALaVista.h"
#include "ProgramaReal.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include "formulas/frmCat_FracCon.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "delivery/frmMov_AperturasCon.h"
#include "delivery/frmMov_Monitoreo.h"
#include "lookup/frmCon_ConsultaConsumos.h"
#include "lookup/zConsultas.h"
#include "orders/frmMov_OrdenesPrint.h"
#include "planning/frmMov_Planeacion.h"
#include "planning/frmMov_SolProdCon.h"
#include "planning/frmMov_SolProdData.h"
#include "planning/frmMov_ReqData.h"
#include "planning/frmMov_ReqArtNew.h"
#include "planning/frmRep_Explosion.h"
#include "shell/fLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmLogin.h"
#include "shell/frmMenuOld.h"
#include "shell/zXML.h"
#include "shell/Arranque.h"
#include "platform/core/IniFile.h"
#include "platform/KeyFilters.h"
#include "platform/core/Numeros.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/Globales.h"
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolButton>
#include <QElapsedTimer>
#include "platform/Prompts.h"
#include "shell/frmSys_Password.h"
#include "formulas/frmCat_FormulasVerNew.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCon_ArticulosTipoProveedor.h"
#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Ventana {
    const char* nombre;
    std::function<void()> abrir;
    // Why a rule does not apply to the window; null where it does.
    const char* sinFoco = nullptr;
    const char* sinCierre = nullptr;
    // What the user does in the window that makes it reload grid `rejillaRecargada` (its "Actualizar", a
    // search, a save or a confirmation, a return from another window...), after choosing a row other than
    // the first (`elegida`: the row whose some column reads it; null: the last one); whether the chosen
    // record is still listed after it (else no row may be current).
    std::function<void()> recargar = {};
    bool conservaElegida = true;
    const char* elegida = nullptr;
    // What the user does first so that the grid lists rows (a search).
    std::function<void()> antesDeElegir = {};
    // The heading of the column that names the chosen record, where the reload changes other columns of it.
    const char* columnaClave = nullptr;
    // Why the user cannot make the window reload its keyed grid, where that is so.
    const char* sinRecarga = nullptr;
    // Rows the window's grid needs for the checks that the demo database lacks, written before it opens.
    std::function<void(standin::Servidor&)> datos = {};
    // The window's class, where the row's name is not (children); the active window must be of it.
    const char* clase = nullptr;
    // A rule the window does not keep yet because of a fault of the platform being mended elsewhere,
    // in words; only that rule is skipped for the row.
    const char* pendienteFoco = nullptr;
    const char* pendienteLimite = nullptr;
    const char* pendienteEditor = nullptr;
    const char* pendienteFila = nullptr;
    const char* pendienteEncima = nullptr;
    // What the user does in the window to remove a row of grid or list `rejillaBorrada` (keys and clicks,
    // the question answered "Sí"); after it no row is current.
    std::function<void()> borrar = {};
    const char* rejillaBorrada = nullptr;
    // A list whose buttons act on "the selected" item, only when it has items: after a load (a removal's
    // reload too) its first item is current and highlighted, so the buttons never do nothing. The list is
    // `rejillaBorrada`, else "lvData".
    const char* primeroTrasCargar = nullptr;
    // What the user does in the window that makes more boxes take text (a tick, a choice); the boxes'
    // limits are checked again after it.
    std::function<void()> desbloquear = {};
    // A notice that closes itself a moment later: only its opening above its opener is checked.
    bool seCierraSola = false;
    // Why the window's figure or entry columns cannot all be in view (widths its design fixes).
    const char* columnasFuera = nullptr;
    const char* rejillaRecargada = "vsData";
    // Editable text boxes that take no length limit, by name, each with why.
    std::vector<std::pair<const char*, const char*>> sinLimite = {};
};

// The window that opened the child being tested (the active one when the user acted in it).
QPointer<QWidget> gOpener;
// The test's scripted answers to questions.
ScriptedPrompts* gPrompts = nullptr;

using Paso = std::function<void()>;

QWidget* activa() { return QApplication::activeWindow(); }
// `hecho` within `ms`, or once the window manager has caught up with what it was sent meanwhile: windows
// become active through it, and on a loaded desktop it answers later than any fixed time.
bool activoA(const std::function<bool()>& hecho, int ms = 5000);

template <class T>
T* enActiva(const char* nombre)
{
    QWidget* w = activa();
    return w ? w->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
}

// A click on the active window's toolbar button of key `clave`.
Paso boton(const char* clave)
{
    return [clave] {
        QWidget* w = activa();
        ASSERT_TRUE(w) << "no active window for button " << clave;
        for (Toolbar* t : w->findChildren<Toolbar*>())
            if (QAction* a = t->boton(QString::fromLatin1(clave)); a && a->isVisible()) {
                QWidget* b = t->widgetForAction(a);
                ASSERT_TRUE(b && b->isVisible()) << clave;
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                return;
            }
        FAIL() << w->metaObject()->className() << " has no button " << clave;
    };
}

// A click on the active window's push button named `nombre`.
Paso pulsar(const char* nombre)
{
    return [nombre] {
        QAbstractButton* b = enActiva<QAbstractButton>(nombre);
        if (!b && activa())
            for (QAbstractButton* x : activa()->findChildren<QAbstractButton*>())
                if (x->isVisible() && x->text().remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(nombre))
                    b = x;
        ASSERT_TRUE(b && b->isVisible()) << "no button " << nombre;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
}

// Check box `nombre` ticked by a click on its box.
Paso marcar(const char* nombre)
{
    return [nombre] {
        auto* b = enActiva<QAbstractButton>(nombre);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << "no check box " << nombre;
        ASSERT_FALSE(b->isChecked()) << nombre << " is ticked already";
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
        ASSERT_TRUE(b->isChecked()) << nombre << " was not ticked";
    };
}

// The row of grid `grid` whose some column reads `texto` (the first visible data row for null), clicked,
// or double-clicked.
Paso fila(const char* grid, const char* texto, bool doble = false)
{
    return [grid, texto, doble] {
        auto* g = enActiva<FlexGrid>(grid);
        ASSERT_TRUE(g) << "no grid " << grid << " in " << (activa() ? activa()->metaObject()->className() : "none");
        int r = -1;
        for (int i = g->FixedRows(); i < g->Rows() && r < 0; ++i) {
            if (g->RowHidden(i))
                continue;
            if (!texto)
                r = i;
            for (int c = 0; c < g->Cols() && r < 0; ++c)
                if (g->TextMatrix(i, c) == QString::fromUtf8(texto))
                    r = i;
        }
        ASSERT_GE(r, 0) << grid << " has no row " << (texto ? texto : "");
        int c = g->FixedCols();
        while (c < g->Cols() && g->ColHidden(c))
            ++c;
        g->scrollTo(g->model()->index(r - g->FixedRows(), c));
        if (doble)
            dobleClicCelda(g, r, c);
        else
            clicCelda(g, r, c);
    };
}

// The item of list view `lista` whose some column reads `texto` (the first for null), double-clicked.
Paso item(const char* lista, const char* texto, bool doble = true)
{
    return [lista, texto, doble] {
        auto* l = enActiva<ListView>(lista);
        ASSERT_TRUE(l) << "no list " << lista;
        QTreeWidgetItem* it = nullptr;
        for (int i = 0; i < l->topLevelItemCount() && !it; ++i)
            for (int c = 0; c < l->columnCount() && !it; ++c)
                if (!texto || l->topLevelItem(i)->text(c) == QString::fromUtf8(texto))
                    it = l->topLevelItem(i);
        ASSERT_TRUE(it) << lista << " has no item " << (texto ? texto : "");
        l->scrollToItem(it);
        const QPoint p = l->visualItemRect(it).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        if (doble) {
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, p);
        }
    };
}

// F1 in the active window's box `campo` (its lookup).
Paso consulta(const char* campo)
{
    return [campo] {
        auto* c = enActiva<QWidget>(campo);
        ASSERT_TRUE(c && c->isVisible()) << "no box " << campo;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QTest::keyPress(c, Qt::Key_F1);
        QTest::keyRelease(c, Qt::Key_F1);
    };
}

// A click on the row of grid `grid` as `fila` does, then Enter on the grid.
Paso enterEnFila(const char* grid, const char* texto)
{
    return [grid, texto] {
        fila(grid, texto)();
        if (auto* g = enActiva<FlexGrid>(grid))
            QTest::keyClick(g, Qt::Key_Return);
    };
}

// Types `texto` in the active window's box `campo` after a click on it, then Enter.
Paso escribir(const char* campo, const char* texto)
{
    return [campo, texto] {
        auto* c = enActiva<QLineEdit>(campo);
        ASSERT_TRUE(c && c->isVisible()) << "no box " << campo;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QTest::keyClicks(c, QString::fromUtf8(texto));
        QTest::keyClick(c, Qt::Key_Return);
    };
}

// Key `k` in the active window's box `campo`, where the user left the cursor.
Paso teclaEnCaja(const char* campo, Qt::Key k)
{
    return [campo, k] {
        auto* c = enActiva<QLineEdit>(campo);
        ASSERT_TRUE(c && c->isVisible()) << "no box " << campo;
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
        QTest::keyClick(c, k);
    };
}

// A double-click on the active window's control `nombre`.
Paso dobleClic(const char* nombre)
{
    return [nombre] {
        auto* c = enActiva<QWidget>(nombre);
        ASSERT_TRUE(c && c->isVisible()) << "no control " << nombre;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QTest::mouseDClick(c, Qt::LeftButton, {}, c->rect().center());
    };
}

// Key `k` in the active window's control `nombre`, clicked first unless the focus is already in it.
Paso tecla(const char* nombre, Qt::Key k)
{
    return [nombre, k] {
        auto* c = enActiva<QWidget>(nombre);
        ASSERT_TRUE(c && c->isVisible()) << "no control " << nombre;
        QWidget* f = QApplication::focusWidget();
        if (!f || (f != c && !c->isAncestorOf(f))) {
            auto* area = qobject_cast<QAbstractScrollArea*>(c);
            QWidget* blanco = area ? area->viewport() : c;
            QTest::mouseClick(blanco, Qt::LeftButton, {}, blanco->rect().center());
        }
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : c;
        QTest::keyPress(destino, k);
        if (QPointer<QWidget> d(destino); d)
            QTest::keyRelease(d, k);
    };
}

// A click on the row of grid `grid` as `fila` does, then key `k` on the grid.
Paso teclaEnFila(const char* grid, const char* texto, Qt::Key k)
{
    return [grid, texto, k] {
        fila(grid, texto)();
        if (::testing::Test::HasFatalFailure())
            return;
        tecla(grid, k)();
    };
}

// A click on the item of list view `lista` as `item` does, then key `k` on the list.
Paso teclaEnItem(const char* lista, const char* texto, Qt::Key k)
{
    return [lista, texto, k] {
        item(lista, texto, false)();
        if (::testing::Test::HasFatalFailure())
            return;
        tecla(lista, k)();
    };
}

// A click on tab `i` of the active window's tab widget `nombre`.
Paso pestana(const char* nombre, int i)
{
    return [nombre, i] {
        auto* t = enActiva<QTabWidget>(nombre);
        ASSERT_TRUE(t && t->isVisible()) << "no tabs " << nombre;
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
    };
}

// Key `k` on the tab strip of the active window's tab widget `nombre`, its current tab clicked first.
Paso teclaEnPestanas(const char* nombre, Qt::Key k)
{
    return [nombre, k] {
        auto* t = enActiva<QTabWidget>(nombre);
        ASSERT_TRUE(t && t->isVisible()) << "no tabs " << nombre;
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(t->currentIndex()).center());
        QTest::keyClick(t->tabBar(), k);
    };
}

// The row reading `texto` of the active window's drop-down `nombre` (the first for null), chosen with
// the mouse in its open list.
Paso elegir(const char* nombre, const char* texto)
{
    return [nombre, texto] {
        auto* c = enActiva<QComboBox>(nombre);
        ASSERT_TRUE(c && c->isVisible()) << "no drop-down " << nombre;
        const int i = texto ? c->findText(QString::fromUtf8(texto)) : 0;
        ASSERT_GE(i, 0) << nombre << " has no row " << (texto ? texto : "");
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QAbstractItemView* v = c->view();
        ASSERT_TRUE(QTest::qWaitFor([v] { return v->isVisible(); })) << nombre << ": the list did not open";
        QTest::keyClick(v, Qt::Key_Home);
        for (int n = 0; n < i; ++n)
            QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([c, i] { return c->currentIndex() == i; })) << nombre << ": the row was not chosen";
    };
}

// Waits for the window of class `clase` to come to the front (one the program opens by itself).
Paso esperar(const char* clase)
{
    return [clase] {
        ASSERT_TRUE(QTest::qWaitFor([clase] {
            return activa() && QLatin1String(activa()->metaObject()->className()) == QLatin1String(clase);
        }, 8000)) << clase << " did not come to the front";
    };
}

// A double-click on the cell of grid `grid` in the row whose some column reads `texto`, under heading `titulo`.
Paso dobleClicEn(const char* grid, const char* texto, const char* titulo)
{
    return [grid, texto, titulo] {
        auto* g = enActiva<FlexGrid>(grid);
        ASSERT_TRUE(g) << "no grid " << grid;
        int r = -1, col = -1;
        for (int i = g->FixedRows(); i < g->Rows() && r < 0; ++i)
            for (int c = 0; c < g->Cols() && r < 0; ++c)
                if (!g->RowHidden(i) && g->TextMatrix(i, c) == QString::fromUtf8(texto))
                    r = i;
        for (int c = 0; c < g->Cols() && col < 0; ++c)
            if (g->TextMatrix(0, c) == QString::fromUtf8(titulo))
                col = c;
        ASSERT_GE(r, 0) << grid << " has no row " << texto;
        ASSERT_GE(col, 0) << grid << " has no column " << titulo;
        g->scrollTo(g->model()->index(r - g->FixedRows(), col));
        dobleClicCelda(g, r, col);
    };
}

// Steps a user takes in the window under test, one after another.
std::function<void()> pasos(std::initializer_list<Paso> lista)
{
    return [l = std::vector<Paso>(lista)] {
        for (const Paso& p : l) {
            p();
            if (::testing::Test::HasFatalFailure())
                return;
            QApplication::processEvents();
        }
    };
}

// The windows before a step, to tell what the step opened or closed.
struct Antes {
    QPointer<QWidget> activa = QApplication::activeWindow();
    std::vector<QPointer<QWidget>> abiertas = [] {
        std::vector<QPointer<QWidget>> v;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                v.emplace_back(t);
        return v;
    }();
};

// The next step acts in the window a step opened, or in the one left active when it closed its own, once the
// window manager has activated it, however long that takes on a loaded desktop. A step that does neither
// leaves the same window active, and only the short wait for a window opened late runs out.
void trasPaso(const Antes& antes)
{
    auto nueva = [&antes]() -> QWidget* {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && qobject_cast<Form*>(t) &&
                std::none_of(antes.abiertas.begin(), antes.abiertas.end(), [t](const QPointer<QWidget>& a) { return a == t; }))
                return t;
        return nullptr;
    };
    auto cerrada = [&antes] { return !antes.activa || !antes.activa->isVisible(); };
    auto otra = [&antes] { return activa() != antes.activa && qobject_cast<Form*>(activa()) != nullptr; };
    (void)QTest::qWaitFor([&] { return otra() || nueva() || cerrada(); }, 1500);
    if (QPointer<QWidget> n = nueva())
        (void)activoA([n] { return n && activa() == n; });
    else if (cerrada())
        (void)activoA(otra);
}

// A child: its opener opened as its own row does, then what the user does there.
std::function<void()> hija(std::function<void()> abrirOpener, std::initializer_list<Paso> pasos)
{
    return [abrirOpener, pasos = std::vector<Paso>(pasos)] {
        abrirOpener();
        ASSERT_TRUE(activoA([] { return qobject_cast<Form*>(activa()) != nullptr; })) << "the opener did not open";
        for (const Paso& p : pasos) {
            const Antes antes;
            gOpener = antes.activa;
            p();
            if (::testing::Test::HasFatalFailure())
                return;
            trasPaso(antes);
        }
    };
}

// Steps in which windows open and close: each acts in whatever window is active after the one before.
std::function<void()> enVentanas(std::initializer_list<Paso> lista)
{
    return [l = std::vector<Paso>(lista)] {
        for (const Paso& p : l) {
            const Antes antes;
            p();
            if (::testing::Test::HasFatalFailure())
                return;
            trasPaso(antes);
        }
    };
}

// The active window's close box.
Paso cerrar()
{
    return [] {
        QWidget* w = activa();
        ASSERT_TRUE(w) << "no active window to close";
        cerrarConLaCruz(w);
    };
}

// A double-click on the current row of grid `grid`, as the user double-clicks the row just chosen.
Paso dobleClicActual(const char* grid)
{
    return [grid] {
        auto* g = enActiva<FlexGrid>(grid);
        ASSERT_TRUE(g && g->Row() >= g->FixedRows()) << "no current row in " << grid;
        int c = g->FixedCols();
        while (c < g->Cols() && g->ColHidden(c))
            ++c;
        dobleClicCelda(g, g->Row(), c);
    };
}

// In the requisition's lines: "Adicionar", a search for the chosen line's article, its presentation picked
// with Enter and a quantity given: a presentation already in the requisition adds to its line and the
// lines are reloaded.
Paso sumarALaLineaElegida()
{
    return [] {
        auto* lineas = enActiva<FlexGrid>("vsData");
        ASSERT_TRUE(lineas && lineas->Row() >= lineas->FixedRows()) << "no chosen line";
        const QString presentacion = lineas->TextMatrix(lineas->Row(), frmMov_ReqData::ColIdPresentacion);
        const QString codigo = lineas->TextMatrix(lineas->Row(), frmMov_ReqData::ColCodigo);
        QWidget* w = activa();
        boton("A")();
        ASSERT_TRUE(activoA([w] { return activa() != w && qobject_cast<Form*>(activa()); })) << "the article picker did not open";
        const QByteArray texto = codigo.toUtf8();
        escribir("Consulta", texto.constData())();
        auto* g = enActiva<FlexGrid>("vsData");
        ASSERT_TRUE(g) << "no article grid";
        int fila = -1;
        for (int r = g->FixedRows(); r < g->Rows() && fila < 0; ++r)
            if (g->TextMatrix(r, frmMov_ReqArtNew::ColIdPresentacion) == presentacion)
                fila = r;
        ASSERT_GE(fila, 0) << "the search for " << codigo.toStdString() << " did not list presentation " << presentacion.toStdString();
        clicCelda(g, fila, frmMov_ReqArtNew::ColCodigo);
        gPrompts->entradas << QStringLiteral("5");
        QTest::keyClick(g, Qt::Key_Return);
        // The picker may stay open for more articles: the user closes it.
        if (!QTest::qWaitFor([w] { return activa() == w; }, 1500) && qobject_cast<Form*>(activa()))
            cerrar()();
    };
}

// Waits as long as the window's own timer takes to reload.
Paso esperarMs(int ms)
{
    return [ms] { QTest::qWait(ms); };
}

// Key `k` on the grid `grid` of the active window, where its focus is.
Paso teclaEnRejilla(const char* grid, Qt::Key k)
{
    return [grid, k] {
        auto* g = enActiva<FlexGrid>(grid);
        ASSERT_TRUE(g) << "no grid " << grid;
        QTest::keyClick(QApplication::focusWidget() && g->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : g, k);
    };
}

template <class T>
std::function<void()> directa()
{
    return [] { mostrar(Formulario<T>()); };
}

std::function<void()> delMenu(const char* codigo, QVariant dato = {})
{
    return [codigo, dato] { ASSERT_TRUE(abrirVentana(QString::fromLatin1(codigo), dato)) << codigo; };
}

std::function<void()> delMenuAnterior(const char* ventana)
{
    return [ventana] { ASSERT_TRUE(abrirVentanaMenuAnterior(QString::fromLatin1(ventana))) << ventana; };
}

// Rules the platform does not hold yet in some windows (skipped only there, for that rule).
constexpr const char* kOpenerTapaAlHijo =
    "a click on the disabled opener raises it over its child, and the child loses the front";
constexpr const char* kFocoEnSoloLectura = "the window opens with the focus in a read-only box that has no lookup";
constexpr const char* kEnterPasaElLimite = "Enter in the multi-line box at its limit adds a line break past the limit";
constexpr const char* kBorradoDejaFila = "after a row is removed another row stays current";
constexpr const char* kCostosAnchos =
    "its figure columns, each as wide as its figures and heading, are together wider than the screen: the grid scrolls sideways";
constexpr const char* kTabAbreEditorRehusado = "Tab and Shift+Tab from an open editor open one in a column the window refuses";

constexpr const char* kBusqueda = "a search box: its text is not stored";
constexpr const char* kSoloAlVolver =
    "it reloads when it becomes active coming from another window of the program, and it opens none while its opener is disabled";
// The label settings' figures are each read as a number at "Grabar", refused when they are none or too large, and
// stored as the figure they read as.
const std::vector<std::pair<const char*, const char*>> kCifrasEtiqueta = [] {
    std::vector<std::pair<const char*, const char*>> v;
    for (const char* c : {"txtLargo", "txtSaltoLinea", "txtTamanoLetra", "txtLargox", "txtLargoy", "txtEncx", "txtEncy", "txtDetx", "txtDety"})
        v.emplace_back(c, "a figure checked and stored as the number it reads as");
    return v;
}();

// Rows the demo database lacks, written in the test's copy before the window opens.
std::function<void(standin::Servidor&)> escribirFilas(std::initializer_list<const char*> sentencias)
{
    return [l = std::vector<const char*>(sentencias)](standin::Servidor& srv) {
        for (const char* s : l)
            srv.query(QString::fromUtf8(s));
    };
}

// The test's program folder lists no connection: three, so one can be removed.
std::function<void(standin::Servidor&)> tresConexiones()
{
    return [](standin::Servidor&) {
        const QString f = archivoConexiones();
        ini::escribir(f, "GENERAL", "CONEXIONES", QStringLiteral("3"));
        for (int i = 1; i <= 3; ++i) {
            const QString seccion = QStringLiteral("CONEXION%1").arg(i);
            ini::escribir(f, seccion, "NOMBRE", QStringLiteral("Planta %1").arg(i));
            ini::escribir(f, seccion, "SERVER", QStringLiteral("file:Planta%1.db").arg(i));
            ini::escribir(f, seccion, "DATABASE", QStringLiteral("VelmorantixOne"));
            ini::escribir(f, seccion, "WEBSERVICE", QStringLiteral("0"));
        }
    };
}

// Nothing in the running program opens a production request: opened directly, as a new one.
std::function<void()> solicitudNueva()
{
    return [] {
        gBandera = true;
        mostrar(Formulario<frmMov_SolProdData>());
    };
}

constexpr const char* kModificarElegida = "Modificar opens the selected record, only when the list has items";

const Ventana kVentanas[] = {
    // The menu's registry.
    // A search lists the formulas; Enter in the search box lists them again.
    {.nombre = "PC0", .abrir = delMenu("PC0"), .recargar = teclaEnCaja("Consulta", Qt::Key_Return), .antesDeElegir = escribir("Consulta", "")},
    // "Modificar" opens the selected record, only when the list has items.
    {.nombre = "PC1", .abrir = delMenu("PC1"), .primeroTrasCargar = kModificarElegida},
    {.nombre = "PC2", .abrir = delMenu("PC2"), .primeroTrasCargar = kModificarElegida},
    {"PC3", delMenu("PC3")},
    // "Eliminar" removes nothing in these two catalogs; the chosen record, modified and saved, reloads the list.
    {.nombre = "PC4", .abrir = delMenu("PC4"), .recargar = enVentanas({boton("M"), pulsar("btActualizar")})},
    {.nombre = "PC5", .abrir = delMenu("PC5"), .recargar = enVentanas({boton("M"), pulsar("btActualizar")})},
    {"PA1", delMenu("PA1")},
    {"PR0", delMenu("PR0")},
    {.nombre = "PM0", .abrir = delMenu("PM0"), .recargar = boton("Rf")},
    // Confirming the chosen pending order reloads the list.
    {.nombre = "PM0_Confirmar", .abrir = delMenu("PM0"), .recargar = boton("C"), .elegida = "1001", .columnaClave = "Numero"},
    // The list reloads each time the user comes back to it from another window (here the chosen order's delivery).
    {.nombre = "PM1", .abrir = delMenu("PM1"), .recargar = enVentanas({boton("MP"), cerrar()})},
    // Closing the costing of the chosen order reloads the list.
    {.nombre = "PM2", .abrir = delMenu("PM2"),
     .recargar = enVentanas({dobleClicActual("vsData"), esperar("frmMov_OrdenContaDet"), cerrar()})},
    {.nombre = "PM3", .abrir = delMenu("PM3"), .borrar = pasos({fila("vsData", nullptr), boton("E")}), .rejillaBorrada = "vsData"},
    // Removing the chosen request (only a pending one may go) reloads the list without it; the demo has one
    // pending request, a second one is removed as a row.
    {.nombre = "PM4", .abrir = delMenu("PM4"), .recargar = boton("E"), .conservaElegida = false, .elegida = "3",
     .datos = escribirFilas({"INSERT INTO SolicitudesAdicionales (IdSolicitudAdicional, IdOrdenProduccion, Estado, Fecha, IdUsuario, "
                             "FechaModifica, IdUsuarioModifica, Observaciones) VALUES (6, 1006, 'P', '2025-02-28 11:00:00', 'planif', "
                             "'2025-02-28 11:00:00', 'planif', 'ETIQUETAS DANADAS')"}),
     .borrar = pasos({fila("vsData", "6"), boton("E")}), .rejillaBorrada = "vsData"},
    {"PM5", delMenu("PM5")},
    {"PM6", delMenu("PM6")},
    {"PM8", delMenu("PM8")},
    {"PM9", delMenu("PM9")},
    // A confirmation reloads the plans, refused or not.
    {.nombre = "PM10", .abrir = delMenu("PM10"), .recargar = boton("C"), .columnaClave = "Numero"},
    // The monitor reloads by itself every 15 seconds.
    {.nombre = "PM11", .abrir = delMenu("PM11"), .recargar = esperarMs(16000)},
    {"PX1", delMenu("PX1")},
    {.nombre = "PX0", .abrir = delMenu("PX0", QStringLiteral("1001")), .columnasFuera = kCostosAnchos},
    // The older menu's registry.
    {.nombre = "frmCat_FormulasCon", .abrir = delMenuAnterior("frmCat_FormulasCon"), .recargar = teclaEnCaja("Consulta", Qt::Key_Return),
     .antesDeElegir = escribir("Consulta", "")},
    {"frmCat_OperariosCon", delMenuAnterior("frmCat_OperariosCon")},
    {"frmCat_Fraccionamiento", delMenuAnterior("frmCat_Fraccionamiento")},
    // The demo user watches no stock: three watches of theirs; removing the chosen one reloads the list.
    {.nombre = "frmMov_Monitoreo", .abrir = delMenuAnterior("frmMov_Monitoreo"), .recargar = pulsar("cEliminar"), .conservaElegida = false,
     .datos = escribirFilas({"INSERT INTO MonitorSaldos (IdUsuario, IdArticulo, IdTipoArticulo, IdBodega, Minimo) VALUES ('admin', 'ME-001', 3, 'B01', 5)",
                             "INSERT INTO MonitorSaldos (IdUsuario, IdArticulo, IdTipoArticulo, IdBodega, Minimo) VALUES ('admin', 'ME-002', 3, 'B01', 5)",
                             "INSERT INTO MonitorSaldos (IdUsuario, IdArticulo, IdTipoArticulo, IdBodega, Minimo) VALUES ('admin', 'ME-003', 3, 'B01', 5)"}),
     .borrar = pasos({fila("vsData", nullptr), pulsar("cEliminar")}), .rejillaBorrada = "vsData"},
    {"frmMov_SolProdCon", delMenuAnterior("frmMov_SolProdCon"), "a title and a toolbar only: no control takes the focus"},
    {"frmMov_Planeacion", delMenuAnterior("frmMov_Planeacion")},
    {"frmCon_ConsultaConsumos", delMenuAnterior("frmCon_ConsultaConsumos")},
    // Opened directly: nothing in the running program opens them.
    {"fLogin", directa<fLogin>()},
    {.nombre = "frmMenu", .abrir = directa<frmMenu>(), .sinLimite = {{"Consulta", kBusqueda}}},
    {"frmMenuOld", directa<frmMenuOld>(), "its options are clickable labels: no control takes the focus"},
    {"zConsultas", directa<zConsultas>()},
    {"frmCat_FormulasTiposCon", directa<frmCat_FormulasTiposCon>()},
    {.nombre = "frmMov_AperturasCon", .abrir = directa<frmMov_AperturasCon>(),
     .primeroTrasCargar = "opening and applying act on the selected order, only when the list has items"},
    {"frmMov_OrdenesPrint", directa<frmMov_OrdenesPrint>(), "its options are clickable labels: no control takes the focus"},
    {.nombre = "frmRep_Explosion", .abrir = directa<frmRep_Explosion>(), .recargar = pulsar("cCargar"), .antesDeElegir = pulsar("cCargar")},
    {.nombre = "zXML", .abrir = directa<zXML>(),
     .sinLimite = {{"txtXML", "a test text posted to an outside service, stored nowhere"}, {"txtTAg", "a test window's scratch box, stored nowhere"}}},
    {"frmCat_FracCon", directa<frmCat_FracCon>()},
    {"frmMov_SolProdData", solicitudNueva()},
};

// Every child window and dialog, opened as the user opens it from its opener; the name says the path.
std::function<void()> ordenNueva() { return hija(delMenu("PM0"), {boton("N")}); }
std::function<void()> ordenModificada() { return hija(delMenu("PM0"), {fila("vsData", "1014"), boton("M")}); }
std::function<void()> requerimiento() { return hija(delMenu("PM3"), {fila("vsData", nullptr, true)}); }
std::function<void()> entregaMP() { return hija(delMenu("PM1"), {fila("vsData", "1003"), boton("MP")}); }
std::function<void()> cierre() { return hija(delMenu("PM6"), {escribir("IdOrdenProduccion", "1007")}); }
std::function<void()> costeo() { return hija(delMenu("PM2"), {fila("vsData", "1007", true), esperar("frmMov_OrdenContaDet")}); }
std::function<void()> editorFormula() { return hija(delMenu("PC0"), {escribir("Consulta", ""), fila("vsData", "1", true)}); }
// Version 12 is not validated yet: its components and presentations take changes.
std::function<void()> versionCompleta() { return hija(editorFormula(), {elegir("IdVersion", "PRUEBA SIN AZUCAR COMPLETA")}); }
std::function<void()> datosVersion() { return hija(versionCompleta(), {boton("K3")}); }
std::function<void()> ordenConFormula()
{
    return hija(ordenNueva(), {consulta("IdFormula"), escribir("Consulta", ""), teclaEnItem("lvData", nullptr, Qt::Key_Return)});
}
std::function<void()> verificacion() { return hija(ordenConFormula(), {pulsar("cVerificar")}); }
std::function<void()> etiquetas() { return hija(delMenu("PM0"), {fila("vsData", "1005"), boton("ETQ"), fila("vsData", nullptr, true)}); }
std::function<void()> conexiones() { return hija(directa<fLogin>(), {pulsar("cEmpresas")}); }
std::function<void()> autoSurtido() { return hija(delMenu("PM10"), {fila("vsData", nullptr), boton("As")}); }
std::function<void()> planDetalle()
{
    return hija(delMenuAnterior("frmMov_Planeacion"), {elegir("IdAreaProduccion", "TODAS LAS AREAS"), fila("vsData", nullptr, true)});
}
// The document store's addresses, as the login reads them from the company's data (the demo has none).
Paso servidorDeDocumentos()
{
    return [] {
        gXFTP = QStringLiteral("127.0.0.1");
        gXHTTP = QStringLiteral("127.0.0.1");
    };
}
std::function<void()> documentosVersion()
{
    return hija(datosVersion(), {servidorDeDocumentos(), pestana("SSTab1", 2), pulsar("cAdjuntos")});
}
std::function<void()> aperturaModificada() { return hija(directa<frmMov_AperturasCon>(), {item("lvData", nullptr)}); }

const Ventana kHijas[] = {
    {.nombre = "PM0_Nueva", .abrir = ordenNueva(), .clase = "frmMov_OrdenesNew"},
    {.nombre = "PM0_Modificar", .abrir = ordenModificada(), .clase = "frmMov_OrdenesNew"},
    {.nombre = "PM0_Iniciar", .abrir = hija(delMenu("PM0"), {fila("vsData", "1003"), boton("I")}), .clase = "frmMov_OrdenesInicio"},
    {.nombre = "PM0_FechasLote", .abrir = hija(delMenu("PM0"), {fila("vsData", "1005"), boton("RF")}), .clase = "frmMov_OrdenesFechas"},
    {.nombre = "PM0_Finalizar", .abrir = hija(delMenu("PM0"), {fila("vsData", "1005"), boton("F")}), .clase = "frmMov_OrdenesFin"},
    // A second presentation in order 1005; the labels of the chosen one printed and their window closed: the
    // list reloads when the user comes back to it.
    {.nombre = "PM0_Etiquetas", .abrir = hija(delMenu("PM0"), {fila("vsData", "1005"), boton("ETQ")}),
     .recargar = enVentanas({dobleClicActual("vsData"), cerrar()}),
     .datos = escribirFilas({"INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos) VALUES (1005, 302, 50, 25)"}),
     .clase = "frmMov_OrdenesEtiquetas"},
    {.nombre = "PM0_Surtir", .abrir = hija(delMenu("PM0"), {boton("SUR")}), .clase = "frmMov_OrdenesSurtir"},
    {.nombre = "PM0_Nueva_Formula", .abrir = hija(ordenNueva(), {consulta("IdFormula")}), .clase = "frmMov_FormulasCon", .sinLimite = {{"Consulta", kBusqueda}}},
    // "Pre-Formula" makes the product box take the formula's name.
    {.nombre = "PC0_Nuevo", .abrir = hija(delMenu("PC0"), {pulsar("Nuevo")}), .clase = "frmCat_FormulasNew", .desbloquear = marcar("chkPre")},
    {.nombre = "PC4_Nuevo", .abrir = hija(delMenu("PC4"), {boton("N")}), .clase = "frmCat_AuditoresCalidadData"},
    {.nombre = "PC5_Nuevo", .abrir = hija(delMenu("PC5"), {boton("N")}), .clase = "frmCat_AreasData"},
    {.nombre = "PM1_MP", .abrir = entregaMP(), .clase = "frmMov_EntregaMPMOData",
     .borrar = pasos({teclaEnFila("vsDetalle", nullptr, Qt::Key_Delete)}), .rejillaBorrada = "vsDetalle"},
    {.nombre = "PM1_MP_Existencias", .abrir = hija(entregaMP(), {enterEnFila("vsMPME", nullptr)}), .clase = "frmMov_EntregaMPMOArticulos"},
    {.nombre = "PM3_Nuevo", .abrir = hija(delMenu("PM3"), {boton("N")}), .clase = "frmMov_ReqNew"},
    {.nombre = "PM3_Abrir", .abrir = requerimiento(), .recargar = sumarALaLineaElegida(), .columnaClave = "IdTabla", .clase = "frmMov_ReqData",
     .borrar = pasos({teclaEnFila("vsData", nullptr, Qt::Key_Delete)}), .rejillaBorrada = "vsData"},
    {.nombre = "PM3_Abrir_Adicionar", .abrir = hija(requerimiento(), {boton("A")}), .recargar = teclaEnCaja("Consulta", Qt::Key_Return),
     .antesDeElegir = escribir("Consulta", ""), .clase = "frmMov_ReqArtNew"},
    {.nombre = "PM4_Nueva", .abrir = hija(delMenu("PM4"), {boton("N")}), .clase = "frmMov_SolProdAdicionalData",
     .sinLimite = {{"IdOrdenProduccion", "an order number: whole numbers only, read and checked as a number"}}},
    {.nombre = "PM8_Nueva", .abrir = hija(delMenu("PM8"), {boton("N")}), .clase = "frmMov_ExplosionesNew"},
    {.nombre = "PM8_Explosion", .abrir = hija(delMenu("PM8"), {fila("vsData", nullptr), boton("Ex")}), .clase = "frmMov_ExplosionesExp"},
    {.nombre = "PM8_Verificar", .abrir = hija(delMenu("PM8"), {fila("vsData", nullptr), boton("Ar")}), 
     .sinRecarga = "it loads its articles once, at its first activation", .clase = "frmMov_ExplosionesArt"},
    {.nombre = "PM9_Detalle", .abrir = hija(delMenu("PM9"), {fila("vsData", nullptr, true)}), 
     .sinRecarga = kSoloAlVolver, .clase = "frmMov_SurtidosDet"},
    {.nombre = "PM10_Nueva", .abrir = hija(delMenu("PM10"), {boton("N")}), .clase = "frmMov_MasterPlan01"},
    {.nombre = "PM10_AutoSurtido", .abrir = hija(delMenu("PM10"), {fila("vsData", nullptr), boton("As")}), .clase = "frmMov_MasterPlan03"},
    // The fractioning plan's orders, reloaded each time the user comes back to the window from another one.
    {.nombre = "PM10_AutoSurtido_Fraccionados", .abrir = hija(delMenu("PM10"), {fila("vsData", "PLAN DE FRACCIONADOS"), boton("As")}),
     .recargar = enVentanas({pulsar("cmdAuto"), cerrar()}), .clase = "frmMov_MasterPlan03"},
    {.nombre = "Monitoreo_Nuevo", .abrir = hija(delMenuAnterior("frmMov_Monitoreo"), {pulsar("Nuevo")}), .clase = "frmMov_MonitoreoData"},
    {.nombre = "Aperturas_Nuevo", .abrir = hija(directa<frmMov_AperturasCon>(), {pulsar("Nuevo")}), .clase = "frmMov_AperturasNew"},
    // Two more lines, so that a removal leaves lines to choose from.
    {.nombre = "Aperturas_Modificar", .abrir = aperturaModificada(),
     .datos = escribirFilas({"INSERT INTO AperturasCajasLineas (IdTabla, Numero, IdArticulo, IdPresentacion_O, IdPresentacion_D, Cantidad_O, IdLote) "
                             "VALUES (5101, 1, 'ME-001', 202, 201, 3, 0), (5102, 1, 'ME-001', 202, 201, 4, 0)"}),
     .clase = "frmMov_AperturasData",
     .borrar = pasos({teclaEnItem("lvData", nullptr, Qt::Key_Delete)}), .rejillaBorrada = "lvData",
     .primeroTrasCargar = "Del removes the selected line, only when the list has items"},
    {.nombre = "Aperturas_Modificar_Articulo", .abrir = hija(aperturaModificada(), {tecla("lvData", Qt::Key_Insert)}), .clase = "frmMov_AperturasArtCon"},
    {.nombre = "Aperturas_Nuevo_Bodega", .abrir = hija(directa<frmMov_AperturasCon>(), {pulsar("Nuevo"), consulta("BodegaSalida")}), .clase = "frmConsultas"},
    // Closing an order.
    // Three empty containers, so that a removal has neighbours that could wrongly become current.
    {.nombre = "PM6_Orden", .abrir = cierre(),
     .datos = escribirFilas({"INSERT INTO EnvasesVacios (IdOrdenProduccion, IdArticulo, IdPresentacion, Cantidad, IdBodega, FechaCrea) "
                             "VALUES (1007, 'ME-002', 203, 2, 'B05', '2025-03-04 09:10:00')",
                             "INSERT INTO EnvasesVacios (IdOrdenProduccion, IdArticulo, IdPresentacion, Cantidad, IdBodega, FechaCrea) "
                             "VALUES (1007, 'ME-001', 201, 1, 'B05', '2025-03-04 09:15:00')"}),
     .clase = "frmMov_OrdenesCierre",
     .borrar = pasos({teclaEnPestanas("SSTab1", Qt::Key_F9), teclaEnFila("vsEV", "ME-002", Qt::Key_Delete)}), .rejillaBorrada = "vsEV"},
    {.nombre = "PM6_Producido", .abrir = hija(cierre(), {enterEnFila("vsDetalle", nullptr)}), .clase = "frmMov_OrdenesCierre01"},
    {.nombre = "PM6_Devolver", .abrir = hija(cierre(), {pestana("SSTab1", 1), fila("vsMP", nullptr), enterEnFila("vsMPDetalle", nullptr)}), .clase = "frmMov_OrdenesCierre02"},
    {.nombre = "PM6_Devoluciones", .abrir = hija(cierre(), {pestana("SSTab1", 1), teclaEnFila("vsMP", nullptr, Qt::Key_F8)}), .clase = "frmMov_OrdenesCierre03",
     .borrar = pasos({teclaEnFila("vsData", nullptr, Qt::Key_Delete)}), .rejillaBorrada = "vsData"},
    {.nombre = "PM6_Cerrar", .abrir = hija(cierre(), {boton("C")}), .clase = "frmMov_OrdenesCierre04"},
    {.nombre = "PM6_Envase", .abrir = hija(cierre(), {teclaEnPestanas("SSTab1", Qt::Key_F9), teclaEnFila("vsEV", nullptr, Qt::Key_Insert)}), .clase = "frmMov_OrdenesCierreEV"},
    // Costing a finished order.
    {.nombre = "PM2_Costeando", .abrir = hija(delMenu("PM2"), {fila("vsData", "1007", true)}), .sinFoco = "a notice with no control", .clase = "frmMov_OrdenContaTemp", .seCierraSola = true},
    {.nombre = "PM2_Costeo", .abrir = costeo(), .clase = "frmMov_OrdenContaDet", .columnasFuera = kCostosAnchos},
    {.nombre = "PM2_Costeo_Validar", .abrir = hija(costeo(), {pulsar("Validar")}), .sinRecarga = kSoloAlVolver, .clase = "frmMov_OrdenContaDet2"},
    {.nombre = "PM2_Costeo_Variaciones", .abrir = hija(costeo(), {fila("vsData", nullptr, true)}), .clase = "frmCat_ArticulosVariaciones"},
    {.nombre = "PM2_Costeo_Gastos", .abrir = hija(costeo(), {pulsar("Detalle")}), .sinRecarga = kSoloAlVolver,
     .clase = "frmMov_OrdenProduccionDetalleGastos"},
    // The formula editor and its dialogs, from a search of the formula list.
    {.nombre = "PC0_Modificar", .abrir = editorFormula(), .clase = "frmCat_FormulasData"},
    {.nombre = "PC0_Modificar_Componentes", .abrir = hija(versionCompleta(), {pestana("SSTab1", 1)}), .recargar = teclaEnRejilla("vsComponentes", Qt::Key_F3), .clase = "frmCat_FormulasData",
     .borrar = pasos({fila("vsComponentes", "MP-001"), pulsar("cEliminarCom")}), .rejillaBorrada = "vsComponentes", .rejillaRecargada = "vsComponentes"},
    // Removing a presentation and a packing material of presentation 303 (in no open order).
    {.nombre = "PC0_Modificar_Presentaciones", .abrir = hija(versionCompleta(), {pestana("SSTab1", 2)}), .clase = "frmCat_FormulasData",
     .borrar = pasos({fila("vsPresentaciones", "303"), pulsar("cPreMenos")}), .rejillaBorrada = "vsPresentaciones"},
    {.nombre = "PC0_Modificar_Empaques", .abrir = hija(versionCompleta(), {pestana("SSTab1", 2), fila("vsPresentaciones", "303")}),
     .datos = escribirFilas({"INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad) VALUES (303, 201, 1)",
                             "INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad) VALUES (303, 205, 1)"}),
     .clase = "frmCat_FormulasData",
     .borrar = pasos({fila("vsPresentaciones", "303"), item("lvEmpaque", nullptr, false), pulsar("cEmpMenos")}), .rejillaBorrada = "lvEmpaque"},
    {.nombre = "PC0_Modificar_Componente", .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cComponenteNew")}),
     .recargar = teclaEnCaja("Consulta", Qt::Key_Return), .antesDeElegir = escribir("Consulta", ""), .clase = "frmCat_FormulasComponente"},
    {.nombre = "PC0_Modificar_Componente_Ingrediente",
     .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cComponenteNew"), escribir("Consulta", ""), teclaEnFila("vsData", nullptr, Qt::Key_Return)}),
     .clase = "frmCat_FormulasIng"},
    {.nombre = "PC0_Modificar_Ingrediente", .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), fila("vsComponentes", "MP-001", true)}), .clase = "frmCat_FormulasIng"},
    {.nombre = "PC0_Modificar_Importar", .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cImpCom")}), .clase = "frmCat_FormulasVer"},
    {.nombre = "PC0_Modificar_PresentacionOptima", .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), teclaEnFila("vsComponentes", "MP-001", Qt::Key_F2)}), .clase = "frmCat_FormulasPO"},
    {.nombre = "PC0_Modificar_Presentacion", .abrir = hija(versionCompleta(), {pestana("SSTab1", 2), pulsar("cPreMas")}), .clase = "frmCat_FormulasPreCon"},
    // Presentation 303 is in no open order: its packing takes changes.
    {.nombre = "PC0_Modificar_Empaque",
     .abrir = hija(versionCompleta(), {pestana("SSTab1", 2), fila("vsPresentaciones", "303"), pulsar("cEmpMas")}), .clase = "frmCat_FormulasEmpNew",
     .sinLimite = {{"Consulta", kBusqueda}}},
    {.nombre = "Fraccionamiento_Empaque",
     .abrir = hija(delMenuAnterior("frmCat_Fraccionamiento"),
                   {pulsar("Filtro1"), escribir("Consulta", ""), pulsar("cFiltro"), item("lvO", nullptr), pulsar("cSiguiente"), item("lvEM", nullptr)}),
     .clase = "frmCat_FraccionamientoData"},
    {.nombre = "FracCon_Detalle", .abrir = hija(directa<frmCat_FracCon>(), {fila("vsData", nullptr, true)}), .clase = "frmCat_FracDet"},
    {.nombre = "SolProdData_Articulo", .abrir = hija(solicitudNueva(), {elegir("IdSucursal", nullptr), tecla("lvData", Qt::Key_Insert)}),
     .clase = "frmMov_SolProdArt"},
    {.nombre = "Aperturas_Modificar_Articulo_Cantidad",
     .abrir = hija(aperturaModificada(), {tecla("lvData", Qt::Key_Insert), escribir("Articulo", ""), teclaEnItem("lvArticulos", nullptr, Qt::Key_Return),
                                           teclaEnItem("lvPresentaciones", nullptr, Qt::Key_Return), teclaEnItem("lvLotes", nullptr, Qt::Key_Return),
                                           teclaEnItem("lvPresentaciones2", nullptr, Qt::Key_Return)}),
     .clase = "frmMov_AperturasArtData"},
    {.nombre = "PC0_Modificar_Costos", .abrir = hija(versionCompleta(), {boton("K1")}),
     .sinRecarga = "it reloads its rows only after the server refuses an edited figure", .clase = "frmCat_FormulasCos"},
    {.nombre = "PC0_Modificar_NuevaVersion", .abrir = hija(editorFormula(), {pulsar("cVersionAdd")}), .clase = "frmCat_FormulasNew",
     .sinLimite = {{"Cliente", "shows the picked client's name; the client's id, which the lookup puts in its tag, is what is stored"}}},
    {.nombre = "PC0_Modificar_DatosVersion", .abrir = datosVersion(), .clase = "frmCat_FormulasNew"},
    {.nombre = "PC0_Modificar_DatosVersion_Documentos", .abrir = documentosVersion(), .clase = "frmCat_LotesDocumentos"},
    {.nombre = "PC0_Modificar_DatosVersion_Documentos_Nuevo", .abrir = hija(documentosVersion(), {boton("N")}), .clase = "frmCat_LotesDocumentosData"},
    {.nombre = "PC0_Modificar_DatosVersion_Documentos_Tipos", .abrir = hija(documentosVersion(), {boton("T")}),
     .datos = escribirFilas({"INSERT INTO TiposDocumento (IdTipoDocumento, TipoDocumento, IdOpcionDoc, IdUsuarioCrea, FechaCrea) "
                             "VALUES (4, 'HOJA DE SEGURIDAD', 4, 'admin', '2025-02-03 08:00:00')"}),
     .clase = "frmCat_LotesDocumentosTipos",
     .borrar = pasos({item("lvData", "HOJA DE SEGURIDAD", false), boton("E")}), .rejillaBorrada = "lvData",
     .primeroTrasCargar = "Modificar and Eliminar act on the selected type, only when the list has items"},
    {.nombre = "PC0_Nuevo_Articulo", .abrir = hija(delMenu("PC0"), {pulsar("Nuevo"), consulta("Articulo")}), .clase = "frmCon_ArticulosTipo"},
    {.nombre = "PC0_Modificar_NuevaVersion_Cliente", .abrir = hija(editorFormula(), {pulsar("cVersionAdd"), consulta("Cliente")}), .clase = "zConsultas"},
    {.nombre = "PC0_Asignar", .abrir = hija(delMenu("PC0"), {escribir("Consulta", ""), fila("vsData", nullptr), pulsar("Asignar")}), .clase = "zConsultas"},
    // Order entry's checks and lookups.
    {.nombre = "PM0_Nueva_Verificar", .abrir = verificacion(), .clase = "frmMov_OrdenesVerifica"},
    {.nombre = "PM0_Nueva_Verificar_Existencias", .abrir = hija(verificacion(), {teclaEnFila("vsData", nullptr, Qt::Key_F10)}),
     .sinRecarga = "it loads its rows once, when it opens", .clase = "frmMov_OrdenesDetExis"},
    {.nombre = "PM0_Nueva_Lote", .abrir = hija(ordenConFormula(), {pestana("TabOrden", 3), consulta("Lote")}), .clase = "zConsultas"},
    {.nombre = "PM0_Etiquetas_Imprimir", .abrir = etiquetas(), .clase = "frmSys_Etiquetas"},
    {.nombre = "PM0_Etiquetas_Configurar", .abrir = hija(etiquetas(), {pestana("SSTab1", 2), pulsar("btnConfigPeq")}), .clase = "frmSys_EtiquetasConfig",
     .sinLimite = kCifrasEtiqueta},
    // Planning.
    {.nombre = "PM8_Nueva_Requerimientos", .abrir = hija(delMenu("PM8"), {boton("N"), dobleClic("Requerimientos")}), .clase = "frmMov_ExplosionesReq"},
    {.nombre = "PM10_Modificar", .abrir = hija(delMenu("PM10"), {fila("vsData", nullptr), boton("M")}), .clase = "frmMov_MasterPlan01"},
    // The replenishment plan is analysed, its lines not yet ordered; the fractioning plan's orders are confirmed.
    {.nombre = "PM10_Modificar_Generar",
     .abrir = hija(delMenu("PM10"), {fila("vsData", "PLAN DE REPOSICION"), boton("M"), pulsar("cmdGenerar")}), .clase = "frmMov_MasterPlan02"},
    {.nombre = "PM10_AutoSurtido_EntregaMP",
     .abrir = hija(delMenu("PM10"), {fila("vsData", "PLAN DE FRACCIONADOS"), boton("As"), dobleClicEn("vsData", "1015", "MP")}),
     .clase = "frmMov_EntregaMPMOData"},
    {.nombre = "PM10_AutoSurtido_Auto", .abrir = hija(autoSurtido(), {pulsar("cmdAuto")}), .clase = "frmMov_MasterPlan04"},
    {.nombre = "PM11_Asignar", .abrir = hija(delMenu("PM11"), {fila("vsData", nullptr), pulsar("cmdAsignar")}), .clase = "frmMov_MasterPlanMonitor02"},
    {.nombre = "Planeacion_Detalle", .abrir = planDetalle(), .clase = "frmMov_PlaneacionDet"},
    {.nombre = "Planeacion_Detalle_Saldo", .abrir = hija(planDetalle(), {elegir("Versiones", nullptr), item("lvFormula", nullptr)}), .clase = "frmMov_PlaneacionSaldo"},
    // Catalogs and settings.
    {.nombre = "PC1_Nuevo", .abrir = hija(delMenu("PC1"), {pulsar("Nuevo")}), .clase = "frmCat_GastosData"},
    {.nombre = "PC2_Nuevo", .abrir = hija(delMenu("PC2"), {pulsar("Nuevo")}), .clase = "frmCat_OperariosData"},
    {.nombre = "PC3_Bodegas", .abrir = hija(delMenu("PC3"), {pulsar("cBodegasMP")}), .clase = "frmSys_Bodegas"},
    // Forced by the administrator: the menu says so at its first activation and stays disabled under it.
    {.nombre = "Menu_CambioForzadoDeClave", .abrir = [] {
         gCambiarClave = true;
         mostrar(Formulario<frmMenu>());
         gOpener = Formulario<frmMenu>();
     },
     .sinCierre = "closing it without a change ends the program", .clase = "frmSys_Password"},
    {.nombre = "PR0_Consulta", .abrir = hija(delMenu("PR0"), {consulta("fInicial")}), .clase = "zConsultas"},
    // No window opens these two: they are shown over the formula editor they work on.
    {.nombre = "PC0_Modificar_VersionAnterior", .abrir = hija(versionCompleta(), {[] { mostrar(Formulario<frmCat_FormulasVerNew>()); }}),
     .clase = "frmCat_FormulasVerNew"},
    {.nombre = "PC0_Modificar_ArticulosProveedor", .abrir = hija(versionCompleta(), {[] {
         QWidget* editor = activa();
         ASSERT_TRUE(editor);
         editor->setEnabled(false);
         mostrar(Formulario<frmCon_ArticulosTipoProveedor>());
     }}),
     .clase = "frmCon_ArticulosTipoProveedor"},
    {.nombre = "PC0_Modificar_DatosVersion_Documentos_Modificar", .abrir = hija(documentosVersion(), {fila("vsData", "FICHA DE PRUEBA"), boton("M")}),
     .datos = escribirFilas({"INSERT INTO Documentos (IdDocumento, IdOpcionDoc, IdVersionFormula, IdTipoDocumento, Descripcion, NombreArchivo, "
                             "oLink, IdUsuarioCrea, FechaCrea) VALUES (50, 4, 12, 1, 'FICHA DE PRUEBA', '50.pdf', '12', 'admin', '2025-02-03 08:00:00')"}),
     .clase = "frmCat_LotesDocumentosData"},
    // The raw-material search stays open beside the editor; a double-click on a component opens the
    // component dialog and disables both: the grey search is its sibling.
    {.nombre = "PC0_Modificar_Ingrediente_ConBusqueda",
     .abrir = hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cComponenteNew"), escribir("Consulta", "a"),
                                       [] { ASSERT_TRUE(traerAlFrente(Formulario<frmCat_FormulasData>())); },
                                       fila("vsComponentes", "MP-001", true)}),
     .clase = "frmCat_FormulasIng"},
    {.nombre = "Menu_CambiarClave", .abrir = hija(directa<frmMenu>(), {item("lvMenu", "IA", false), item("lvOpciones", "ZZZ")}), .clase = "frmSys_Password"},
    // The connections editor, from the login.
    {.nombre = "Login_Conexiones", .abrir = conexiones(), .datos = tresConexiones(), .clase = "frmCat_Conexiones",
     .borrar = pasos({fila("vsData", nullptr), boton("E")}), .rejillaBorrada = "vsData"},
    {.nombre = "Login_Conexiones_Nueva", .abrir = hija(conexiones(), {boton("N")}), .clase = "frmCat_ConexionesData"},
};

void PrintTo(const Ventana& v, std::ostream* os) { *os << v.nombre; }

class VentanasAlTeclado : public QxTest, public ::testing::WithParamInterface<Ventana> {};

QWidget* ventanaAbierta(const Ventana& v)
{
    QWidget* w = QApplication::activeWindow();
    if (!qobject_cast<Form*>(w))
        return nullptr;
    return !v.clase || QLatin1String(w->metaObject()->className()) == QLatin1String(v.clase) ? w : nullptr;
}

// A box's lookup key (F1, double-click) is an event filter of the platform, a plain object child of the box.
bool tieneConsulta(const QWidget* c)
{
    for (const QObject* o : c->children())
        if (!o->isWidgetType() && o->metaObject() == &QObject::staticMetaObject)
            return true;
    return false;
}

bool soloLectura(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->isReadOnly();
    return false;
}

QString textoDe(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->text();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->toPlainText();
    return {};
}

int cursorDe(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->cursorPosition();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->textCursor().position();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->textCursor().position();
    return -1;
}

// A box the user types text into: not a grid's editor, nor the edit of a spin or date box, nor a masked
// box (its mask fixes its length).
bool cajaDeTexto(const QWidget* c)
{
    const QWidget* padre = c->parentWidget();
    if (auto* le = qobject_cast<const QLineEdit*>(c)) {
        if (!le->inputMask().isEmpty() || qobject_cast<const QAbstractSpinBox*>(padre))
            return false;
    } else if (!qobject_cast<const QPlainTextEdit*>(c) && !qobject_cast<const QTextEdit*>(c)) {
        return false;
    }
    return c->isVisible() && c->isEnabled() && !soloLectura(c) &&
           !qobject_cast<const QAbstractItemView*>(padre ? padre->parentWidget() : nullptr);
}

// Every box the user can type into has a limit, unless the window's row says why it takes none; in
// every box with a limit: filled to its limit, a paste past it is refused whole, a key and Enter are
// dropped, and the text and the cursor stay.
void comprobarCajas(QWidget* w, const Ventana& v)
{
    QPointer<QWidget> ventana(w);
    QList<QWidget*> cajas;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!cajaDeTexto(c))
            continue;
        if (LongitudLimite(c) > 0) {
            cajas << c;
            continue;
        }
        // A combo box's edit is known by the combo's name.
        const QWidget* nombrada = qobject_cast<QComboBox*>(c->parentWidget()) ? c->parentWidget() : c;
        const QString nombre = nombrada->objectName();
        const bool exenta = std::any_of(v.sinLimite.begin(), v.sinLimite.end(),
                                        [&](const auto& e) { return nombre == QLatin1String(e.first); });
        EXPECT_TRUE(exenta) << v.nombre << "/" << nombre.toStdString() << " (" << c->metaObject()->className()
                            << "): the box takes text without a length limit";
    }
    for (QPointer<QWidget> c : cajas) {
        if (!ventana || !c || !c->isVisible() || !c->isEnabled() || QApplication::activeWindow() != w)
            return;
        const std::string donde = std::string(v.nombre) + "/" + c->objectName().toStdString();
        const int limite = LongitudLimite(c);
        QWidget* area = qobject_cast<QAbstractScrollArea*>(c.data()) ? static_cast<QAbstractScrollArea*>(c.data())->viewport() : c.data();
        QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
        if (!c || QApplication::focusWidget() != c)
            continue; // the window moved the focus on: the box is not the user's now
        // To the limit, as a user pastes a text that fits: every filter lets digits through.
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QString(limite, QLatin1Char('7')));
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        if (!c || textoDe(c).size() != limite)
            continue; // a box that formats or checks what it takes: its own tests hold it
        QTest::keyClick(c, Qt::Key_Home, qobject_cast<QLineEdit*>(c.data()) ? Qt::NoModifier : Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Right);
        const QString texto = textoDe(c);
        const int cursor = cursorDe(c);
        QGuiApplication::clipboard()->setText(QStringLiteral("88"));
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(ventana && c) << donde << ": a paste past the limit closed the window";
        EXPECT_EQ(textoDe(c), texto) << donde << ": a paste past the limit of " << limite << " changed the text";
        EXPECT_EQ(cursorDe(c), cursor) << donde << ": a refused paste moved the cursor";
        QTest::keyClick(c, Qt::Key_9);
        ASSERT_TRUE(ventana && c) << donde;
        EXPECT_EQ(textoDe(c), texto) << donde << ": a key at the limit was taken";
        EXPECT_EQ(cursorDe(c), cursor) << donde << ": a dropped key moved the cursor";
        if (!qobject_cast<QLineEdit*>(c.data())) {
            QTest::keyClick(c, Qt::Key_Return);
            ASSERT_TRUE(ventana && c) << donde;
            EXPECT_EQ(textoDe(c), texto) << donde << ": Enter at the limit was taken";
        }
    }
}

// The column of the grid's open editor, -1 when none is open.
int columnaDelEditor(FlexGrid* g)
{
    for (QWidget* e : g->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible() && (qobject_cast<QLineEdit*>(e) || e->isAncestorOf(QApplication::focusWidget()) || e == QApplication::focusWidget()))
            if (const QModelIndex i = g->indexAt(e->geometry().center()); i.isValid())
                return i.column();
    return -1;
}

// Opens an editor in the current row's column `col` as a user does (a click and a key); true when one opened.
bool abrirEditor(FlexGrid* g, int fila, int col)
{
    const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
    g->scrollTo(celda);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_5);
    return columnaDelEditor(g) == col;
}

void cerrarEditor(FlexGrid* g)
{
    if (columnaDelEditor(g) >= 0 && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Tab and Shift+Tab out of an open editor never open one in a column the window refuses: the columns
// it allows are found as the user finds them, by a key on each cell of the row.
void comprobarTabEnEditor(FlexGrid* g, const std::string& donde)
{
    const int fila = g->Row();
    if (fila < g->FixedRows() || fila >= g->Rows() || g->RowHidden(fila))
        return;
    QList<int> permitidas;
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColHidden(c))
            continue;
        if (abrirEditor(g, fila, c))
            permitidas << c;
        cerrarEditor(g);
    }
    for (int c : permitidas) {
        for (const auto& [tecla, mods] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()}, std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            if (!abrirEditor(g, fila, c))
                continue;
            for (int n = 0; n < 3 && QApplication::focusWidget(); ++n) {
                QTest::keyClick(QApplication::focusWidget(), tecla, mods);
                const int abierta = columnaDelEditor(g);
                EXPECT_TRUE(abierta < 0 || permitidas.contains(abierta))
                    << donde << ": " << (tecla == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " from column " << c
                    << " opened an editor in column " << abierta << " (\"" << g->TextMatrix(0, abierta).toStdString() << "\")";
                if (abierta < 0)
                    break;
            }
            cerrarEditor(g);
        }
    }
}

// The highlighted row is the current one (a grid highlights its current rows only, its frame on Row;
// a list view highlights its current item only).
void comprobarResaltado(QWidget* w, const std::string& cuando)
{
    for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
        if (!g->isVisible() || !g->selectionModel())
            continue;
        const std::string donde = cuando + "/" + g->objectName().toStdString();
        const int r = g->Row();
        const bool datos = r >= g->FixedRows() && r < g->Rows();
        const int desde = std::min(r, g->RowSel()) - g->FixedRows(), hasta = std::max(r, g->RowSel()) - g->FixedRows();
        for (const QModelIndex& i : g->selectionModel()->selectedIndexes()) {
            EXPECT_TRUE(datos && i.row() >= desde && i.row() <= hasta)
                << donde << ": row " << i.row() + g->FixedRows() << " is highlighted, the current row is " << r;
            break;
        }
        if (datos && g->currentIndex().isValid()) {
            EXPECT_EQ(g->currentIndex().row() + g->FixedRows(), r) << donde << ": the frame is not on the current row";
        }
    }
    for (ListView* l : w->findChildren<ListView*>()) {
        if (!l->isVisible())
            continue;
        for (QTreeWidgetItem* it : l->selectedItems()) {
            EXPECT_EQ(it, l->currentItem()) << cuando << "/" << l->objectName().toStdString()
                                            << ": an item is highlighted that is not the current one";
        }
    }
}

// The window manager's stacking order, bottom first (client windows).
QList<WId> apilamiento()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(5000);
    QList<WId> ids;
    const auto todo = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(QString::fromLatin1(p.readAllStandardOutput()));
    for (auto m = todo; m.hasNext();)
        ids << WId(m.next().captured().toULongLong(nullptr, 16));
    return ids;
}

bool encima(QWidget* arriba, QWidget* abajo)
{
    const QList<WId> orden = apilamiento();
    const qsizetype a = orden.indexOf(arriba->winId()), b = orden.indexOf(abajo->winId());
    return a >= 0 && b >= 0 && a > b;
}

// The window manager has handled whatever the X server handed it before now: it answers a request for the frame
// of a window it does not manage (one of ours, never mapped) in turn, and what it did to the program's windows
// meanwhile reached the program before that answer, in the server's order. False when it never answers.
bool gestorAlDia()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto atomo = [c](const char* nombre) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    static const xcb_atom_t pedido = atomo("_NET_REQUEST_FRAME_EXTENTS"), respuesta = atomo("_NET_FRAME_EXTENTS");
    static const xcb_window_t testigo = [&] {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, raiz, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mascara);
        return w;
    }();
    struct Respuesta : QAbstractNativeEventFilter {
        bool llego = false;
        bool nativeEventFilter(const QByteArray& tipo, void* m, qintptr*) override
        {
            const auto* ev = static_cast<const xcb_generic_event_t*>(m);
            if (tipo == "xcb_generic_event_t" && (ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* p = static_cast<const xcb_property_notify_event_t*>(m);
                llego = llego || (p->window == testigo && p->atom == respuesta);
            }
            return false;
        }
    } filtro;
    qApp->installNativeEventFilter(&filtro);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = testigo;
    ev.type = pedido;
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    // The bound only keeps a dead window manager from hanging the run.
    const bool llego = QTest::qWaitFor([&filtro] { return filtro.llego; }, 120000);
    qApp->removeNativeEventFilter(&filtro);
    QCoreApplication::processEvents();
    return llego;
}

// Whether `hecho` holds once the window manager has answered the input sent so far and whatever the program
// asked of it in turn (a blocked window handing its activation to its box): until a round with the window
// manager changes neither the active window nor the stacking, however long the rounds take on a loaded desktop.
bool trasRespuestaDelGestor(const std::function<bool()>& hecho)
{
    auto estado = [] { return std::pair(QApplication::activeWindow(), apilado()); };
    std::optional<decltype(estado())> antes;
    for (int ronda = 0; ronda < 100; ++ronda) {
        if (hecho())
            return true;
        if (!gestorAlDia())
            return hecho();
        const auto ahora = estado();
        if (antes && *antes == ahora)
            return hecho();
        antes = ahora;
    }
    return hecho();
}

bool activoA(const std::function<bool()>& hecho, int ms)
{
    return QTest::qWaitFor(hecho, ms) || trasRespuestaDelGestor(hecho);
}

// Under the window manager the window taking input lies under no window of the program that does not take
// it, and a click on any disabled window of the program (its opener, or a sibling the opener disabled too),
// through the X server as the user's mouse, brings it to the front with the focus.
void comprobarEncima(QWidget* hijo, const std::string& donde)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return;
    const QString falta = esperarApilado();
    EXPECT_TRUE(falta.isEmpty()) << donde << ": " << falta.toStdString();
    QList<QPointer<QWidget>> grises;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != hijo && qobject_cast<Form*>(t) && t->isVisible() && !t->isEnabled())
            grises << t;
    for (const QPointer<QWidget>& gris : grises) {
        if (!gris || !gris->isVisible() || !hijo->isVisible())
            continue;
        const std::string cual = donde + ", a click on the disabled " + gris->metaObject()->className();
        gestorAlDia();
        if (!gris || !gris->isVisible() || !hijo->isVisible())
            continue;
        const std::optional<QPoint> punto = puntoALaVista(gris, marcoEnPantalla(gris).adjusted(8, 4, -8, -8));
        if (!punto)
            continue; // the windows above it cover it whole
        clicEnPantalla(*punto);
        QTest::qWait(300);
        ASSERT_TRUE(hijo->isVisible()) << cual;
        EXPECT_TRUE(trasRespuestaDelGestor([hijo, &gris] { return !gris || encima(hijo, gris); })) << cual << " buried the window taking input";
        EXPECT_TRUE(trasRespuestaDelGestor([hijo] { return QApplication::activeWindow() == hijo; }))
            << cual << " did not bring the window taking input to the front";
    }
}

// With a message box open over the window (a real one, as its own boxes are), the box takes the input: it
// lies under no other window of the program, and a click on the window it blocks brings it forward; Esc
// answers it. (Whether the window gets the focus back is checked over the real dialogs' own openers.)
void comprobarCuadroEncima(QWidget* w, const std::string& donde)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return;
    // A window that cannot be brought forward fails here rather than passing unchecked.
    if (QApplication::activeWindow() != w && !traerAlFrente(w)) {
        ADD_FAILURE() << donde << ": not active, and a click on its title did not bring it forward";
        return;
    }
    bool revisado = false;
    QPointer<QMessageBox> abierta;
    QTimer revisor;
    revisor.setInterval(50);
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        abierta = caja;
        if (!caja || !caja->isVisible())
            return;
        revisor.stop();
        EXPECT_TRUE(activoA([caja] { return QApplication::activeWindow() == caja; }, 3000)) << donde << ": the box is not active";
        const QString falta = esperarApilado();
        EXPECT_TRUE(falta.isEmpty()) << donde << " with a box open: " << falta.toStdString();
        // Where the window manager put the box is known only once its answer reached the program: a click
        // aimed by an older place could land on the box itself.
        gestorAlDia();
        if (const std::optional<QPoint> p = puntoALaVista(w, marcoEnPantalla(w).adjusted(8, 4, -8, -8))) {
            const qsizetype cajaAntes = apilado().indexOf(quintptr(caja->winId()));
            // What reached the box meanwhile, said if the click closed it.
            struct Rastro : QObject {
                QPointer<QMessageBox> caja;
                QStringList visto;
                bool eventFilter(QObject* o, QEvent* e) override
                {
                    auto* wo = qobject_cast<QWidget*>(o);
                    if (!caja || !wo || (wo != caja && !caja->isAncestorOf(wo)))
                        return false;
                    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
                        const auto* m = static_cast<QMouseEvent*>(e);
                        visto << QStringLiteral("%1 %2 at %3,%4").arg(e->type() == QEvent::MouseButtonPress ? "press" : "release",
                                    QString::fromLatin1(o->metaObject()->className())).arg(m->globalPosition().x()).arg(m->globalPosition().y());
                    } else if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
                        visto << QStringLiteral("key %1 to %2").arg(static_cast<QKeyEvent*>(e)->key()).arg(QString::fromLatin1(o->metaObject()->className()));
                    } else if (e->type() == QEvent::Close || (e->type() == QEvent::Hide && wo == caja)) {
                        visto << QStringLiteral("%1 %2").arg(e->type() == QEvent::Close ? "close" : "hide", QString::fromLatin1(o->metaObject()->className()));
                    }
                    return false;
                }
            } rastro;
            rastro.caja = caja;
            qApp->installEventFilter(&rastro);
            const QRect cajaDonde = marcoEnPantalla(caja);
            clicEnPantalla(*p);
            const bool alFrente = trasRespuestaDelGestor([caja, w] { return QApplication::activeWindow() == caja && encima(caja, w); });
            qApp->removeEventFilter(&rastro);
            EXPECT_TRUE(alFrente)
                << donde << ": a click on the window under its box did not bring the box forward (active: "
                << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
                << ", box at " << apilado().indexOf(quintptr(caja->winId())) << " (before the click " << cajaAntes
                << ", shown " << caja->isVisible() << "), window at "
                << apilado().indexOf(quintptr(w->winId())) << " of " << apilado().size() << "; click at " << p->x() << ","
                << p->y() << ", the box's frame " << cajaDonde.x() << "," << cajaDonde.y() << " " << cajaDonde.width() << "x"
                << cajaDonde.height() << "; the box got: " << rastro.visto.join(QStringLiteral("; ")).toStdString() << ")";
        }
        revisado = true;
        QTest::keyClick(caja, Qt::Key_Escape);
    });
    revisor.start();
    setPrompts(nullptr);
    prompts().mensaje(QStringLiteral("Revision"), QStringLiteral("Revision"), Icono::Informacion, Botones::Ok);
    setPrompts(gPrompts);
    EXPECT_TRUE(revisado) << donde << ": the box did not show";
    EXPECT_TRUE(QTest::qWaitFor([&abierta] { return !abierta || !abierta->isVisible(); }, 3000)) << donde << ": Esc did not answer the box";
    // The checks that follow act in the window.
    if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 3000)) {
        w->activateWindow();
        (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
    }
}

// A list whose buttons act on its selected item whenever it has items: its first item is current and
// highlighted after a load.
void comprobarPrimero(QWidget* w, const Ventana& v, const std::string& donde)
{
    const char* nombre = v.rejillaBorrada ? v.rejillaBorrada : "lvData";
    auto* l = w->findChild<ListView*>(QString::fromLatin1(nombre));
    ASSERT_TRUE(l) << donde << ": no list " << nombre;
    if (l->topLevelItemCount() == 0)
        return;
    EXPECT_EQ(l->currentItem(), l->topLevelItem(0)) << donde << ": " << v.primeroTrasCargar;
    EXPECT_TRUE(l->topLevelItem(0)->isSelected()) << donde << ": " << v.primeroTrasCargar;
}

// In every grid or list with check boxes the user may turn in its first two rows: with the first row
// current, a click on the second row's box turns it and makes that row current, so Space turns it back and
// leaves the first alone.
void comprobarCasillas(QWidget* w, const std::string& nombre)
{
    const auto casilla = [](const QModelIndex& i) {
        return i.isValid() && (i.flags() & Qt::ItemIsUserCheckable) && (i.flags() & Qt::ItemIsEnabled) &&
               i.data(Qt::CheckStateRole).isValid();
    };
    for (QPointer<QAbstractItemView> v : w->findChildren<QAbstractItemView*>()) {
        if (!v || !v->isVisible() || !v->isEnabled() || !v->model() || QApplication::activeWindow() != w)
            continue;
        QAbstractItemModel* m = v->model();
        if (m->rowCount() < 2)
            continue;
        // A grid's check boxes are the user's only in the columns the window lets them edit.
        auto* g = qobject_cast<FlexGrid*>(v.data());
        QModelIndex a, b;
        for (int c = 0; c < m->columnCount() && !a.isValid(); ++c)
            if ((!g || g->ColEditable(c)) && casilla(m->index(0, c)) && casilla(m->index(1, c)) &&
                !v->visualRect(m->index(1, c)).isEmpty()) {
                a = m->index(0, c);
                b = m->index(1, c);
            }
        if (!a.isValid())
            continue;
        const std::string donde = nombre + "/" + v->objectName().toStdString();
        v->scrollTo(b);
        v->setCurrentIndex(a);
        v->setFocus();
        const QVariant antesA = a.data(Qt::CheckStateRole), antesB = b.data(Qt::CheckStateRole);
        if (!clicEnCasilla(v, b))
            continue; // another window covers it
        ASSERT_TRUE(v && QApplication::activeWindow() == w) << donde << ": a click on a check box left the window";
        EXPECT_TRUE(QTest::qWaitFor([&] { return b.data(Qt::CheckStateRole) != antesB; }, 2000))
            << donde << ": a click on row 2's check box did not turn it";
        EXPECT_EQ(v->currentIndex().row(), 1) << donde << ": a click on row 2's check box left row "
                                              << v->currentIndex().row() + 1 << " current";
        teclaReal(Qt::Key_Space, "space");
        QTest::qWait(100);
        ASSERT_TRUE(v) << donde;
        EXPECT_TRUE(QTest::qWaitFor([&] { return b.data(Qt::CheckStateRole) == antesB; }, 2000))
            << donde << ": Space after the click did not turn the clicked row back";
        EXPECT_EQ(a.data(Qt::CheckStateRole), antesA) << donde << ": Space after a click on row 2's box turned row 1";
    }
}

bool filaVisible(const FlexGrid* g, int fila) { return fila >= g->FixedRows() && fila < g->Rows() && !g->RowHidden(fila); }

int siguienteVisible(const FlexGrid* g, int desde, int paso)
{
    for (int r = desde + paso; r >= g->FixedRows() && r < g->Rows(); r += paso)
        if (!g->RowHidden(r))
            return r;
    return -1;
}

// The arrows move the current row from the first press, wherever the grid's current cell was left.
void comprobarFlechas(FlexGrid* g, const std::string& donde)
{
    g->setFocus(Qt::TabFocusReason); // what Tab does
    QApplication::processEvents();
    const int antes = g->Row();
    if (antes >= g->FixedRows()) {
        EXPECT_FALSE(g->ColHidden(g->Col())) << donde << ": the current cell is in a hidden column";
    }
    int esperada;
    Qt::Key tecla = Qt::Key_Down;
    if (!filaVisible(g, antes)) {
        esperada = siguienteVisible(g, g->FixedRows() - 1, 1);
    } else if ((esperada = siguienteVisible(g, antes, 1)) < 0) {
        tecla = Qt::Key_Up;
        esperada = siguienteVisible(g, antes, -1);
    }
    if (esperada < 0)
        return; // one row only: nowhere to move
    QTest::keyClick(g, tecla);
    EXPECT_EQ(g->Row(), esperada) << donde << ": the first arrow did not move the current row";
}

// A key typed on an editable cell right after a click on that current cell starts the edit with itself.
void comprobarEdicion(FlexGrid* g, const std::string& donde)
{
    int col = -1;
    for (int c = g->FixedCols(); c < g->Cols() && col < 0; ++c)
        if (g->ColEditable(c) && !g->ColHidden(c))
            col = c;
    if (col < 0 || !filaVisible(g, g->Row()))
        return;
    const QModelIndex celda = g->model()->index(g->Row() - g->FixedRows(), col);
    g->scrollTo(celda);
    const QPoint p = g->visualRect(celda).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::keyClick(g, Qt::Key_7);
    if (auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget()); !ed || !g->isAncestorOf(ed))
        return; // the window refuses the edit of this cell now (its own rule)
    // A second key a moment later: nothing that opens late may throw the first away.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(ed && g->isAncestorOf(ed)) << donde << ": the edit closed under the keys";
    EXPECT_EQ(ed->text(), QStringLiteral("78")) << donde << ": a key did not land in the cell";
    QTest::keyClick(ed, Qt::Key_Escape);
}

QStringList textosDeFila(const FlexGrid* g, int fila)
{
    QStringList t;
    for (int c = 0; c < g->Cols(); ++c)
        t << g->TextMatrix(fila, c);
    return t;
}

// What the program said so far, for a failure's message.
std::string dicho()
{
    return gPrompts ? " (said: " + gPrompts->textos().join(QStringLiteral(" | ")).toStdString() + ")" : std::string();
}

// The texts that name a row's record: those of column `titulo` (the whole row where null).
std::string registroDeFila(const FlexGrid* g, int fila, const char* titulo)
{
    if (titulo)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c) == QString::fromUtf8(titulo))
                return g->TextMatrix(fila, c).toStdString();
    return textosDeFila(g, fila).join(QStringLiteral(" | ")).toStdString();
}

// The user chooses a row other than the first with a click and makes the window reload as it does: the
// chosen record is then the current row, highlighted and framed; a record no longer listed leaves no
// row current.
void comprobarRecarga(QWidget* w, const Ventana& v)
{
    if (v.antesDeElegir) {
        v.antesDeElegir();
        if (::testing::Test::HasFatalFailure())
            return;
        QApplication::processEvents();
    }
    QPointer<FlexGrid> g = w->findChild<FlexGrid*>(QString::fromLatin1(v.rejillaRecargada));
    ASSERT_TRUE(g) << v.nombre << " has no grid " << v.rejillaRecargada;
    const int primera = siguienteVisible(g, g->FixedRows() - 1, 1);
    int fila = -1;
    for (int r = g->Rows() - 1; r >= g->FixedRows() && fila < 0 && v.elegida; --r)
        if (!g->RowHidden(r) && textosDeFila(g, r).contains(QString::fromUtf8(v.elegida)))
            fila = r;
    if (!v.elegida)
        fila = siguienteVisible(g, g->Rows(), -1);
    ASSERT_GT(fila, primera) << v.nombre << ": the grid needs a row after the first to tell the chosen one from the first";
    int col = g->FixedCols();
    while (col < g->Cols() && g->ColHidden(col))
        ++col;
    g->scrollTo(g->model()->index(fila - g->FixedRows(), col));
    clicCelda(g, fila, col);
    ASSERT_EQ(g->Row(), fila) << v.nombre << ": the click did not choose the row";
    const std::string elegida = registroDeFila(g, fila, v.columnaClave);
    // The user's action must really refill the grid, else the row would trivially stay.
    int rellenos = 0;
    QObject contador;
    for (auto senal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
        QObject::connect(g->model(), senal, &contador, [&rellenos] { ++rellenos; });
    QObject::connect(g->model(), &QAbstractItemModel::modelReset, &contador, [&rellenos] { ++rellenos; });
    v.recargar();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([w] { return QApplication::activeWindow() == w; }, 8000)) << v.nombre << ": the window did not come back";
    QApplication::processEvents();
    ASSERT_TRUE(g) << v.nombre;
    const std::string donde = std::string(v.nombre) + " after a reload" + dicho();
    EXPECT_GT(rellenos, 0) << donde << ": the user's action did not reload the grid";
    if (!v.conservaElegida) {
        EXPECT_FALSE(filaVisible(g, g->Row())) << donde << ": row " << g->Row() << " is current, the chosen record is gone";
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            EXPECT_NE(registroDeFila(g, r, v.columnaClave), elegida) << donde << ": the removed record is still listed";
    } else {
        ASSERT_TRUE(filaVisible(g, g->Row())) << donde << ": the chosen row was lost";
        EXPECT_EQ(registroDeFila(g, g->Row(), v.columnaClave), elegida) << donde << ": another row is current";
    }
    EXPECT_EQ(g->FilaVista(), filaVisible(g, g->Row()) ? g->Row() : -1) << donde << ": the frame is not on the current row";
    if (filaVisible(g, g->Row())) {
        EXPECT_TRUE(g->FilaResaltada(g->Row())) << donde << ": the current row is not highlighted";
    }
    if (!v.pendienteFila)
        comprobarResaltado(w, donde);
}

// Every text of a grid or list view, row by row.
QStringList textosDe(QWidget* rejilla)
{
    QStringList t;
    if (auto* g = qobject_cast<FlexGrid*>(rejilla))
        for (int r = 0; r < g->Rows(); ++r)
            t << textosDeFila(g, r).join(QLatin1Char('\t'));
    else if (auto* l = qobject_cast<ListView*>(rejilla))
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            for (int c = 0; c < l->columnCount(); ++c)
                t << l->topLevelItem(i)->text(c);
    return t;
}

// After the user removes a row, no row is current and nothing is highlighted; Enter and a figure typed
// then act on no row: nothing changes, nothing is asked, no window opens.
void comprobarBorrado(QWidget* w, const Ventana& v)
{
    QPointer<QWidget> viva(w);
    if (QApplication::activeWindow() != w)
        w->activateWindow();
    ASSERT_TRUE(activoA([w] { return QApplication::activeWindow() == w; })) << v.nombre;
    v.borrar();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(viva) << v.nombre << ": the window closed on a removal";
    QApplication::processEvents();
    const std::string donde = std::string(v.nombre) + " after a removal" + dicho();
    QPointer<QWidget> rejilla;
    if (auto* g = w->findChild<FlexGrid*>(QString::fromLatin1(v.rejillaBorrada))) {
        rejilla = g;
        EXPECT_FALSE(filaVisible(g, g->Row())) << donde << ": row " << g->Row() << " of " << v.rejillaBorrada << " is current";
        EXPECT_EQ(g->FilaVista(), -1) << donde << ": the frame sits on row " << g->FilaVista();
    } else if (auto* l = w->findChild<ListView*>(QString::fromLatin1(v.rejillaBorrada))) {
        rejilla = l;
        if (v.primeroTrasCargar) {
            ASSERT_GT(l->topLevelItemCount(), 0) << donde;
            EXPECT_EQ(l->currentItem(), l->topLevelItem(0)) << donde << ": " << v.primeroTrasCargar;
            EXPECT_TRUE(l->topLevelItem(0)->isSelected()) << donde << ": " << v.primeroTrasCargar;
            return;
        }
        EXPECT_EQ(l->currentItem(), nullptr) << donde << ": an item of " << v.rejillaBorrada << " is current";
        EXPECT_TRUE(l->selectedItems().isEmpty()) << donde << ": an item of " << v.rejillaBorrada << " is highlighted";
    } else {
        ADD_FAILURE() << v.nombre << " has no grid or list " << v.rejillaBorrada;
        return;
    }
    comprobarResaltado(w, donde);
    if (!rejilla->isVisible() || QApplication::activeWindow() != w)
        return;
    const QStringList antes = textosDe(rejilla);
    const qsizetype preguntas = gPrompts ? gPrompts->mostrados.size() : 0;
    QWidget* destino = rejilla->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == rejilla
                           ? QApplication::focusWidget() : rejilla.data();
    QTest::keyClick(destino, Qt::Key_Return);
    for (Qt::Key k : {Qt::Key_5, Qt::Key_5, Qt::Key_Return}) {
        if (!viva || !rejilla || QApplication::activeWindow() != w)
            break;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rejilla.data(), k);
    }
    QApplication::processEvents();
    ASSERT_TRUE(viva && rejilla) << donde << ": Enter closed the window";
    EXPECT_EQ(QApplication::activeWindow(), w) << donde << ": Enter and a figure with no row current opened "
                                                << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "nothing");
    EXPECT_EQ(textosDe(rejilla), antes) << donde << ": Enter and a figure changed a row nobody chose";
    if (gPrompts) {
        EXPECT_EQ(gPrompts->mostrados.size(), preguntas) << donde << ": Enter with no row current asked " << gPrompts->ultimo().toStdString();
    }
    if (auto* g = qobject_cast<FlexGrid*>(rejilla.data())) {
        EXPECT_FALSE(filaVisible(g, g->Row())) << donde << ": Enter made row " << g->Row() << " current";
    }
}

void comprobarReglas(QWidget* w, const Ventana& v)
{
    const std::string nombre = v.nombre;
    if (!v.sinFoco) {
        EXPECT_TRUE(QTest::qWaitFor([w] {
            QWidget* f = QApplication::focusWidget();
            return f && f != w && f->window() == w;
        })) << nombre << ": no control has the focus, "
           << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " has it";
        // A read-only box without a lookup key takes nothing.
        if (QWidget* f = QApplication::focusWidget(); f && !v.pendienteFoco) {
            EXPECT_FALSE(soloLectura(f) && !tieneConsulta(f)) << nombre << ": the focus is in the read-only box " << f->objectName().toStdString();
        }
    }
    QPointer<QWidget> viva(w);
    if (!v.pendienteFila) {
        comprobarResaltado(w, nombre + " after its load");
        if (v.primeroTrasCargar)
            comprobarPrimero(w, v, nombre + " after its load");
    }
    if (!v.pendienteEncima) {
        comprobarEncima(w, nombre);
        if (!viva)
            return;
        comprobarCuadroEncima(w, nombre);
        if (::testing::Test::HasFatalFailure() || !viva)
            return;
    }
    if (v.recargar) {
        comprobarRecarga(w, v);
        if (::testing::Test::HasFatalFailure() || !viva)
            return;
    }
    if (!v.pendienteEditor)
        for (QPointer<FlexGrid> g : w->findChildren<FlexGrid*>())
            if (g && g->isVisible() && g->isEnabled() && g->Rows() > g->FixedRows())
                comprobarTabEnEditor(g, nombre + "/" + g->objectName().toStdString());
    if (!viva)
        return;
    if (!v.pendienteLimite)
        comprobarCajas(w, v);
    if (!viva || !viva->isVisible())
        return; // Enter in a box may end the window (its own rule), as it would for the user
    if (QApplication::activeWindow() != w)
        w->activateWindow();
    if (v.desbloquear && !v.pendienteLimite) {
        (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
        v.desbloquear();
        if (::testing::Test::HasFatalFailure() || !viva)
            return;
        comprobarCajas(w, v);
        if (!viva || !viva->isVisible())
            return;
        if (QApplication::activeWindow() != w)
            w->activateWindow();
    }

    for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
        if (!g->isVisible() || !g->isEnabled() || g->Rows() <= g->FixedRows())
            continue;
        const std::string donde = nombre + "/" + g->objectName().toStdString();
        comprobarFlechas(g, donde);
        comprobarEdicion(g, donde);
    }
    if (!v.pendienteFila && QGuiApplication::platformName() == QLatin1String("xcb")) {
        comprobarCasillas(w, nombre);
        if (::testing::Test::HasFatalFailure() || !viva)
            return;
    }

    if (v.borrar && !v.pendienteFila)
        comprobarBorrado(w, v);
    if (!viva)
        return;
    comprobarColumnasALaVista(w, nombre, v.columnasFuera != nullptr);

    if (!v.sinCierre) {
        // As under a child: the close box is refused.
        w->setEnabled(false);
        QPointer<QWidget> viva(w);
        cerrarConLaCruz(w);
        QApplication::processEvents();
        EXPECT_TRUE(viva && viva->isVisible()) << nombre << ": a disabled window closed by its close box";
        if (viva)
            viva->setEnabled(true);
    }
}

TEST_P(VentanasAlTeclado, KeepTheUsersKeyboardAndMouseRules)
{
    const Ventana& v = GetParam();
    gOpener = nullptr;
    gPrompts = &prompts;
    gBandera = false;
    gCambiarClave = false;
    if (v.datos)
        v.datos(servidor());
    v.abrir();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([&v] { return ventanaAbierta(v) != nullptr; }))
        << v.nombre << " did not open: " << prompts.textos().join(" | ").toStdString() << "; active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    if (v.seCierraSola) {
        QPointer<QWidget> w = ventanaAbierta(v);
        if (w && gOpener && gOpener != w && gOpener->isVisible() && !gOpener->isEnabled() && QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_TRUE(encima(w, gOpener)) << v.nombre << ": the notice is under its disabled opener";
        }
        return;
    }
    comprobarReglas(ventanaAbierta(v), v);
}

INSTANTIATE_TEST_SUITE_P(Todas, VentanasAlTeclado, ::testing::ValuesIn(kVentanas),
                         [](const ::testing::TestParamInfo<Ventana>& i) { return std::string(i.param.nombre); });
INSTANTIATE_TEST_SUITE_P(Hijas, VentanasAlTeclado, ::testing::ValuesIn(kHijas),
                         [](const ::testing::TestParamInfo<Ventana>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// A dialog the program shows over one of its windows, the real one (message box, input box, file, print and
// preview dialogs): its opener opened as the opener's own row does, then what the user does there to show it.
struct Dialogo {
    const char* nombre;
    std::function<void()> abrirOpener;
    Paso mostrarlo;
    const char* clase; // the dialog's class
    // The opener's class where it is no window of the program (a preview); a Form where null.
    const char* claseOpener = nullptr;
    // The opener's control that gets the focus back, by name, where the one that had it closes with the
    // dialog (a cell editor: its grid); else the one that had it.
    const char* focoTras = nullptr;
    // The key that answers it (Esc: the way out that changes nothing).
    Qt::Key respuesta = Qt::Key_Escape;
    // Where the answer closes the opener: the class of the window under it, which then takes the input.
    const char* debajo = nullptr;
};

void PrintTo(const Dialogo& d, std::ostream* os) { *os << d.nombre; }

// The visible dialog of class `clase`, nullptr while there is none.
QWidget* dialogoDe(const char* clase)
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->inherits(clase))
            return t;
    return nullptr;
}

// The report preview of the formula printout (PR0's "Imprimir").
std::function<void()> vistaFormula()
{
    return [] {
        delMenu("PR0")();
        ASSERT_TRUE(activoA([] { return qobject_cast<Form*>(activa()) != nullptr; })) << "PR0 did not open";
        // The real preview, not the test's record of it.
        setPrompts(nullptr);
        pulsar("cImprimir")();
        setPrompts(gPrompts);
        ASSERT_TRUE(activoA([] { return activa() && activa()->inherits("QPrintPreviewDialog"); }, 8000))
            << "the preview did not come to the front";
    };
}

// A click on the tool button of the preview's action that Qt names `texto` (its own, translated).
Paso accionDeVista(const char* texto)
{
    return [texto] {
        QWidget* vista = activa();
        ASSERT_TRUE(vista && vista->inherits("QPrintPreviewDialog")) << "no preview in front";
        const QString nombre = QCoreApplication::translate("QPrintPreviewDialog", texto);
        for (QToolButton* b : vista->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == nombre && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                return;
            }
        FAIL() << "the preview has no button " << texto;
    };
}

// A price past the figure range typed into the first line's price cell and Enter: the range message shows
// while the cell's editor has the focus, and the editor closes under it.
Paso precioFueraDeRango()
{
    return [] {
        auto* g = enActiva<FlexGrid>("vsData");
        ASSERT_TRUE(g && g->Rows() > g->FixedRows()) << "no price lines";
        int col = -1;
        for (int c = 0; c < g->Cols() && col < 0; ++c)
            if (g->TextMatrix(0, c) == QStringLiteral("Precio Final"))
                col = c;
        ASSERT_GE(col, 0) << "no price column";
        ASSERT_TRUE(abrirEditor(g, g->FixedRows(), col)) << "no editor in the price cell";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9999999999999999999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
}

// The labels window's medium size, with its page and letter set in the settings file, and one label to print.
Paso etiquetaMediana()
{
    return [] {
        const QString f = archivoConexiones();
        for (const char* clave : {"L", "LX", "LY"})
            ini::escribir(f, "SETTING_MEDIUM", clave, QStringLiteral("10"));
        ini::escribir(f, "SETTING_MEDIUM", "TL", QStringLiteral("8"));
        // The size's round button, clicked where it is drawn (the rest of its row takes no click).
        auto* o = enActiva<QAbstractButton>("Option2");
        ASSERT_TRUE(o && o->isVisible()) << "no medium size";
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(o->height() / 2, o->height() / 2));
        ASSERT_TRUE(o->isChecked()) << "the medium size was not chosen";
        auto* c = enActiva<QLineEdit>("cCantidad");
        ASSERT_TRUE(c && c->isVisible()) << "no quantity box";
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c, QStringLiteral("1"));
    };
}

const Dialogo kDialogos[] = {
    {"Cuadro_Pregunta", delMenu("PM3"), pasos({fila("vsData", nullptr), boton("E")}), "QMessageBox"},
    {"Cuadro_Entrada", requerimiento(), pasos({fila("vsData", nullptr), boton("M")}), "QInputDialog"},
    // Enter in the order box looks the order up; the server's refusal comes in a box.
    {"Cuadro_Desde_Tecla", delMenu("PM6"), escribir("IdOrdenProduccion", "999999"), "QMessageBox"},
    {.nombre = "Cuadro_Desde_Editor", .abrirOpener = costeo(), .mostrarlo = precioFueraDeRango(), .clase = "QMessageBox",
     .focoTras = "vsData"},
    {"Dialogo_Archivo", requerimiento(), boton("C"), "QFileDialog"},
    {"Vista_Reporte", delMenu("PR0"), pulsar("cImprimir"), "QPrintPreviewDialog"},
    {"Vista_Orden", delMenu("PM0"), pasos({fila("vsData", "1014"), boton("P")}), "QPrintPreviewDialog"},
    // The preview's printer button, as the user prints the formula sheet or an order's documents.
    {.nombre = "Dialogo_Impresion", .abrirOpener = vistaFormula(), .mostrarlo = accionDeVista("Print"), .clase = "QPrintDialog",
     .claseOpener = "QPrintPreviewDialog"},
    // The labels ask for their printer through the program's own print dialog.
    {"Dialogo_Impresion_Etiquetas", etiquetas(), pasos({etiquetaMediana(), pulsar("btImprimir")}), "QPrintDialog"},
    // "Desea Iniciar la Orden" (an order whose material was delivered) answered Yes with Enter: the order starts and its window closes; the order list
    // under it takes the input.
    {.nombre = "Cuadro_Cierra_Opener", .abrirOpener = hija(delMenu("PM0"), {fila("vsData", "1004"), boton("I")}),
     .mostrarlo = pulsar("btActualizar"), .clase = "QMessageBox", .respuesta = Qt::Key_Return, .debajo = "frmMov_OrdenesCon"},
};

class DialogosAlTeclado : public QxTest, public ::testing::WithParamInterface<Dialogo> {};

// Shown over its opener it is the active window, with the focus in one of its controls, above every window
// of the program it overlaps; a click on the opener it blocks brings it forward; its key answers it (and Esc
// any box that follows), and the opener is usable again: active, with the focus back on the control that had
// it; or, where the answer closes the opener, the window under it takes the input.
TEST_P(DialogosAlTeclado, TakeTheInputAboveTheirOpenerAndAnswerByKeys)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    const Dialogo& d = GetParam();
    gPrompts = &prompts;
    d.abrirOpener();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([&d] {
        QWidget* a = activa();
        return a && (d.claseOpener ? a->inherits(d.claseOpener) : qobject_cast<Form*>(a) != nullptr);
    })) << "the opener did not open";
    QPointer<QWidget> opener = activa();
    const std::string nombre = d.nombre;
    // The opener's control that had the focus when the dialog showed.
    QPointer<QWidget> foco;

    bool revisado = false;
    QElapsedTimer reloj;
    reloj.start();
    QTimer revisor;
    revisor.setInterval(50);
    // Runs inside the dialog's own loop: the checks, then the answer.
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        QWidget* dlg = dialogoDe(d.clase);
        if (revisado) {
            // Whatever box follows the answer is answered too.
            if (QWidget* m = QApplication::activeModalWidget())
                QTest::keyClick(QApplication::focusWidget() && QApplication::focusWidget()->window() == m ? QApplication::focusWidget() : m,
                                Qt::Key_Escape);
            return;
        }
        if (!dlg) {
            // A box on the way to it (a notice first) is accepted as the user does, with Enter; one that
            // never leads to it is left with Esc.
            if (QWidget* m = QApplication::activeModalWidget())
                QTest::keyClick(QApplication::focusWidget() && QApplication::focusWidget()->window() == m ? QApplication::focusWidget() : m,
                                reloj.elapsed() < 15000 ? Qt::Key_Return : Qt::Key_Escape);
            return;
        }
        revisor.stop();
        if (opener)
            foco = d.focoTras ? opener->findChild<QWidget*>(QString::fromLatin1(d.focoTras)) : opener->focusWidget();
        EXPECT_TRUE(activoA([dlg] { return QApplication::activeWindow() == dlg; }, 5000)) << nombre << ": not active";
        EXPECT_TRUE(QTest::qWaitFor([dlg] {
            QWidget* f = QApplication::focusWidget();
            return f && f->window() == dlg;
        })) << nombre << ": no control of it has the focus";
        const QString falta = esperarApilado();
        EXPECT_TRUE(falta.isEmpty()) << nombre << ": " << falta.toStdString();
        if (opener && QApplication::activeModalWidget() == dlg && gestorAlDia() && opener && QApplication::activeModalWidget() == dlg) {
            const QRect tapa = marcoEnPantalla(dlg).adjusted(-20, -20, 20, 20);
            const QRect o = marcoEnPantalla(opener).adjusted(12, 40, -12, -12);
            for (const QPoint& p : {o.topLeft(), o.topRight(), o.bottomLeft(), o.bottomRight()})
                if (!tapa.contains(p) && QRect(0, 0, 1600, 1000).contains(p)) {
                    clicEnPantalla(p);
                    EXPECT_TRUE(trasRespuestaDelGestor([dlg, &opener] { return QApplication::activeWindow() == dlg && encima(dlg, opener); }))
                        << nombre << ": a click on the blocked opener did not bring the dialog forward";
                    break;
                }
        }
        revisado = true;
        QTest::keyClick(QApplication::focusWidget() && QApplication::focusWidget()->window() == dlg ? QApplication::focusWidget() : dlg,
                        d.respuesta);
        revisor.start();
    });
    revisor.start();
    setPrompts(nullptr);
    d.mostrarlo();
    const bool visto = QTest::qWaitFor([&] { return revisado && !dialogoDe(d.clase) && !QApplication::activeModalWidget(); }, 20000);
    revisor.stop();
    setPrompts(&prompts);
    ASSERT_TRUE(visto) << nombre << ": " << (revisado ? "the dialog did not close on its answer" : "no dialog showed");
    if (d.debajo) {
        // The opener closed with the answer: the window under it is active and enabled, with the focus in it,
        // and lies under no window that does not take input.
        EXPECT_TRUE(QTest::qWaitFor([&opener] { return !opener || !opener->isVisible(); }, 5000)) << nombre << ": the opener stayed open";
        EXPECT_TRUE(activoA([&d] {
            QWidget* a = activa();
            QWidget* f = QApplication::focusWidget();
            return a && a->inherits(d.debajo) && a->isEnabled() && f && f->window() == a;
        }, 5000)) << nombre << ": the input went to " << (activa() ? activa()->metaObject()->className() : "no window")
                  << ", not to " << d.debajo;
        EXPECT_EQ(esperarApilado().toStdString(), "") << nombre;
        return;
    }
    ASSERT_TRUE(opener);
    EXPECT_TRUE(opener->isVisible() && opener->isEnabled()) << nombre << ": the opener is not usable after the answer";
    // The opener takes the input again, with the focus on the control that had it (else its first control).
    auto nombreDe = [](const QWidget* w) {
        return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : std::string("none");
    };
    const bool sigue = foco && foco->window() == opener && foco->isVisible() && foco->isEnabled();
    EXPECT_TRUE(activoA([&] {
        QWidget* f = QApplication::focusWidget();
        return QApplication::activeWindow() == opener && f && f->window() == opener && (!sigue || f == foco);
    }, 5000)) << nombre << ": the focus went to " << nombreDe(QApplication::focusWidget()) << " in "
              << nombreDe(QApplication::activeWindow()) << ", not back to " << (sigue ? nombreDe(foco) : "the opener");
}

INSTANTIATE_TEST_SUITE_P(Dialogos, DialogosAlTeclado, ::testing::ValuesIn(kDialogos),
                         [](const ::testing::TestParamInfo<Dialogo>& i) { return std::string(i.param.nombre); });

// A grid whose cell's commit shows a real box (a figure past the range, a rule of the window): the opener as
// the user opens it, the grid, the cell (its column's heading, and a text some column of its row reads; the
// last row for null) and the text whose commit shows the box; what the user does first where the box needs it.
struct CeldaConCuadro {
    const char* nombre;
    std::function<void()> abrirOpener;
    const char* grid;
    const char* columna;
    const char* fila;
    const char* texto;
    std::function<void(FlexGrid*, int)> antes = {};
};

void PrintTo(const CeldaConCuadro& c, std::ostream* os) { *os << c.nombre; }

int columnaTitulada(const FlexGrid* g, const char* titulo)
{
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c) && g->TextMatrix(0, c) == QString::fromUtf8(titulo))
            return c;
    return -1;
}

// `texto` typed on the cell as the user does (a click, then the keys: the first starts the edit), then Enter.
void escribirEnCelda(FlexGrid* g, int fila, int col, const QString& texto)
{
    const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
    g->scrollTo(celda);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    for (QChar ch : texto)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, ch.toLatin1());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_Return);
}

// Operarios: every row but the last one a helper, the first one the responsible; the last one then asks for
// a second responsible.
void unResponsable(FlexGrid* g, int col)
{
    ASSERT_GE(g->Rows() - g->FixedRows(), 2) << "fewer than two workers";
    for (int r = g->FixedRows(); r < g->Rows() - 1; ++r) {
        escribirEnCelda(g, r, col, QStringLiteral("M"));
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->ColEditada() < 0 && !QApplication::activeModalWidget(); }));
    }
    escribirEnCelda(g, g->FixedRows(), col, QStringLiteral("R"));
    ASSERT_TRUE(QTest::qWaitFor([g] { return g->ColEditada() < 0 && !QApplication::activeModalWidget(); }));
}

std::function<void()> ordenEnEdicion(int pestanaOrden)
{
    return hija(delMenu("PM0"), {fila("vsData", "1001"), boton("M"), pestana("TabOrden", pestanaOrden)});
}

const CeldaConCuadro kCeldasConCuadro[] = {
    {"Orden_Presentaciones", ordenEnEdicion(0), "vsData", "Cantidad", "301", "99999999999999"},
    {"Orden_Costos", ordenEnEdicion(1), "vsGastos", "Cantidad", "MANO DE OBRA DIRECTA", "99999999999.99991"},
    {"Orden_Operarios", ordenEnEdicion(2), "vsOperarios", "Participación", nullptr, "R", unResponsable},
    // The finishing window's final cost quantities and operator hours.
    {"Finalizar_Costos", hija(delMenu("PM0"), {fila("vsData", "1005"), boton("F"), pestana("SSTab1", 3)}), "vsCostos",
     "Horas Validas", nullptr, "99999999999999"},
    {"Finalizar_Operarios", hija(delMenu("PM0"), {fila("vsData", "1005"), boton("F"), pestana("SSTab1", 4)}), "vsOpe",
     "Horas Validas", nullptr, "99999999999999"},
    // The formula editor's packing: a presentation's margin.
    {"Formula_Empaque", hija(versionCompleta(), {pestana("SSTab1", 2)}), "vsPresentaciones", "Margen (%)", "302",
     "99999999999999"},
};

class CeldasConCuadro : public QxTest, public ::testing::WithParamInterface<CeldaConCuadro> {};

// The box a cell's commit shows, answered through the window system as a user answers it (Enter, then a
// click on its button), hands the keys back to the grid at that cell: a digit typed then starts an edit there.
TEST_P(CeldasConCuadro, HandTheKeysBackToTheCellAfterTheBox)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    const CeldaConCuadro& d = GetParam();
    gPrompts = &prompts;
    d.abrirOpener();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([] { return qobject_cast<Form*>(activa()) != nullptr; })) << "the opener did not open";
    QPointer<QWidget> opener = activa();
    auto* g = enActiva<FlexGrid>(d.grid);
    ASSERT_TRUE(g && g->isVisible()) << "no grid " << d.grid;
    const int col = columnaTitulada(g, d.columna);
    ASSERT_GE(col, 0) << "no column " << d.columna;
    if (d.antes) {
        d.antes(g, col);
        if (HasFatalFailure())
            return;
    }
    int fila = g->Rows() - 1;
    for (int r = g->FixedRows(); d.fila && r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == QString::fromUtf8(d.fila))
                fila = r;
    ASSERT_GE(fila, g->FixedRows()) << "no row " << (d.fila ? d.fila : "");
    auto nombreDe = [](const QWidget* w) {
        return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : std::string("none");
    };
    for (const bool conClic : {false, true}) {
        const std::string modo = conClic ? "a click on its button" : "Enter";
        bool respondido = false;
        QTimer revisor;
        revisor.setInterval(30);
        // Inside the box's own loop: once it is the active window, the answer through the X server.
        QObject::connect(&revisor, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (respondido || !box || !box->isVisible() || QApplication::activeWindow() != box)
                return;
            respondido = true;
            revisor.stop();
            if (!conClic) {
                xdotoolReal({QStringLiteral("key"), QStringLiteral("Return")});
                return;
            }
            QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
            ASSERT_TRUE(b);
            clicEnPantalla(b->mapToGlobal(b->rect().center()));
        });
        revisor.start();
        setPrompts(nullptr);
        // The cell clicked, then the text and Enter typed through the X server, as the user types them.
        const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
        g->scrollTo(celda);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
        xdotoolReal({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), QString::fromUtf8(d.texto)});
        xdotoolReal({QStringLiteral("key"), QStringLiteral("Return")});
        const bool cerrado = QTest::qWaitFor([&] { return respondido && !QApplication::activeModalWidget(); }, 20000);
        revisor.stop();
        setPrompts(&prompts);
        if (!cerrado) {
            while (QWidget* m = QApplication::activeModalWidget())
                QTest::keyClick(m, Qt::Key_Escape);
            FAIL() << d.nombre << ": " << (respondido ? "the box did not take " + modo : std::string("no box showed"));
        }
        ASSERT_TRUE(opener && activoA([&] { return QApplication::activeWindow() == opener; }, 5000))
            << d.nombre << ": the opener is not active after the box";
        xdotoolReal({QStringLiteral("key"), QStringLiteral("7")});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return g->ColEditada() == col && g->Row() == fila && e && g->isAncestorOf(e) && e->text() == QStringLiteral("7");
        }, 5000)) << d.nombre << ", answered by " << modo << ": the digit went to " << nombreDe(QApplication::focusWidget())
                  << ", not to an edit of the cell";
        if (g->ColEditada() >= 0 && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->ColEditada() < 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Celdas, CeldasConCuadro, ::testing::ValuesIn(kCeldasConCuadro),
                         [](const ::testing::TestParamInfo<CeldaConCuadro>& i) { return std::string(i.param.nombre); });

// A menu option whose box shows while the menu hides: its group, its code, the box's class and the keys the
// user types in it.
struct OpcionConCuadro {
    const char* nombre;
    const char* grupo;
    const char* opcion;
    const char* clase;
    const char* texto; // typed before Enter; null: Enter alone
};

void PrintTo(const OpcionConCuadro& o, std::ostream* os) { *os << o.nombre; }

const OpcionConCuadro kOpcionesConCuadro[] = {
    {"Importar_Costos_Estandar", "AD", "PM7", "QMessageBox", nullptr},
    {"Detalle_Costos_Orden", "CO", "PX0", "QInputDialog", "1008"},
};

class OpcionesConCuadro : public QxTest, public ::testing::WithParamInterface<OpcionConCuadro> {};

// Opened by a double-click through the window system, the box is the active window and takes the keys the
// user then types.
TEST_P(OpcionesConCuadro, TakeTheKeysWhenOpenedByADoubleClick)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    const OpcionConCuadro& d = GetParam();
    gPrompts = &prompts;
    mostrar(Formulario<frmMenu>());
    ASSERT_TRUE(activoA([] { return activa() && activa()->inherits("frmMenu"); })) << "no menu";
    item("lvMenu", d.grupo, false)();
    if (HasFatalFailure())
        return;
    auto* lista = enActiva<ListView>("lvOpciones");
    ASSERT_TRUE(lista);
    QTreeWidgetItem* it = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < lista->topLevelItemCount() && !it; ++i)
            for (int c = 0; c < lista->columnCount() && !it; ++c)
                if (lista->topLevelItem(i)->text(c) == QString::fromLatin1(d.opcion))
                    it = lista->topLevelItem(i);
        return it != nullptr;
    })) << "no option " << d.opcion;
    lista->scrollToItem(it);
    const QPoint punto = lista->viewport()->mapToGlobal(lista->visualItemRect(it).center());

    enum { Esperando, Activo, Inactivo } estado = Esperando;
    QString tomado;
    bool tomo = false;
    QElapsedTimer reloj;
    QTimer revisor;
    revisor.setInterval(30);
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        QWidget* dlg = dialogoDe(d.clase);
        if (estado == Esperando) {
            if (!dlg)
                return;
            if (!reloj.isValid()) {
                reloj.start();
                if (auto* m = qobject_cast<QMessageBox*>(dlg))
                    QObject::connect(m, &QMessageBox::buttonClicked, [&tomo](QAbstractButton*) { tomo = true; });
                if (auto* e = qobject_cast<QInputDialog*>(dlg))
                    QObject::connect(e, &QInputDialog::textValueSelected, [&](const QString& t) {
                        tomo = true;
                        tomado = t;
                    });
            }
            if (QApplication::activeWindow() != dlg) {
                if (reloj.elapsed() < 5000)
                    return;
                // Never active: the keys would go nowhere; the box is left with a key of its own.
                estado = Inactivo;
                return;
            }
            estado = Activo;
            if (d.texto)
                xdotoolReal({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QString::fromLatin1(d.texto)});
            xdotoolReal({QStringLiteral("key"), QStringLiteral("Return")});
            return;
        }
        // What follows the answer (a file dialog, a message, the box left unanswered) is closed.
        if (QWidget* m = QApplication::activeModalWidget(); m && (estado == Inactivo || m != dlg || reloj.elapsed() > 10000))
            QTest::keyClick(QApplication::focusWidget() && QApplication::focusWidget()->window() == m ? QApplication::focusWidget() : m,
                            Qt::Key_Escape);
    });
    revisor.start();
    setPrompts(nullptr);
    // The two clicks of a quick double-click, through the X server.
    xdotoolReal({QStringLiteral("mousemove"), QString::number(punto.x()), QString::number(punto.y()), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("1")});
    const bool visto = QTest::qWaitFor([&] { return estado != Esperando; }, 20000);
    (void)QTest::qWaitFor([&] { return tomo || estado == Inactivo; }, 10000);
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 20000);
    revisor.stop();
    setPrompts(&prompts);
    ASSERT_TRUE(visto) << d.nombre << ": no box showed";
    EXPECT_NE(estado, Inactivo) << d.nombre << ": the box never became the active window";
    EXPECT_TRUE(tomo) << d.nombre << ": the box did not take Enter";
    if (d.texto) {
        EXPECT_EQ(tomado.toStdString(), d.texto) << d.nombre;
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, OpcionesConCuadro, ::testing::ValuesIn(kOpcionesConCuadro),
                         [](const ::testing::TestParamInfo<OpcionConCuadro>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// Keys a user types without waiting for the screen, sent through the X server in one stream: the program
// handles them together, however fast the machine is.
void teclasJuntas(const QStringList& teclas)
{
    // QX_RETRASO_TECLAS: the pause between keys, in ms, for runs at a typist's pace (0: one stream).
    const QString retraso = qEnvironmentVariable("QX_RETRASO_TECLAS", QStringLiteral("0"));
    xdotoolReal(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), retraso} + teclas);
}

// The keys that type `texto` (digits, letters, '-' and '.').
QStringList teclasDe(const QString& texto)
{
    QStringList t;
    for (QChar c : texto)
        t << (c == QLatin1Char('.') ? QStringLiteral("period") : c == QLatin1Char('-') ? QStringLiteral("minus") : QString(c));
    return t;
}

// Lets every event already queued be handled, timers of no interval included.
void asentar()
{
    QGuiApplication::sync();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string nombreDe(const QWidget* w)
{
    return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : std::string("none");
}

// Keys posted through the X server need one with a window manager, and xdotool.
bool conXdotool()
{
    return escritorioReal() && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Opens a window as its row says; it must come up active, of class `clase`, with the focus.
void abrirActiva(const std::function<void()>& abrir, const char* clase, QPointer<QWidget>& ventana)
{
    abrir();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([clase] { return activa() && QLatin1String(activa()->metaObject()->className()) == QLatin1String(clase); }))
        << clase << " did not open; active: " << nombreDe(activa());
    ventana = activa();
    ASSERT_TRUE(ventanaConFoco(ventana));
}

// A box that selects its whole text when the focus comes in, as a user reaches it in its window.
struct CajaAlEntrar {
    const char* nombre;
    std::function<void()> abrir;
    const char* clase;
    const char* caja;
    // The key that moves the focus from the control before it into it ("Tab", or "Return" where the
    // window moves on with Enter).
    const char* llegada;
    // A text the box takes, and one more character.
    const char* texto;
    const char* otra = "7";
    // What the box shows for `texto`, and for it with `otra`, where it formats what is typed (a mask).
    const char* muestra = nullptr;
    const char* muestraMas = nullptr;
    // Whether a click then digits is tried too (not in a masked box, whose click leaves no room to type).
    bool clic = true;
};

void PrintTo(const CajaAlEntrar& c, std::ostream* os) { *os << c.nombre; }

std::function<void()> deHija(const char* nombre)
{
    for (const Ventana& v : kHijas)
        if (std::string(v.nombre) == nombre)
            return v.abrir;
    return [nombre] { FAIL() << "no window row " << nombre; };
}

std::function<void()> password() { return deHija("Menu_CambiarClave"); }

const CajaAlEntrar kCajasAlEntrar[] = {
    {"Menu_Consulta", directa<frmMenu>(), "frmMenu", "Consulta", "Tab", "125"},
    {"fLogin_tUsuario", directa<fLogin>(), "fLogin", "tUsuario", "Tab", "125"},
    {"fLogin_tClave", directa<fLogin>(), "fLogin", "tClave", "Return", "125"},
    {"frmLogin_tUsuario", directa<frmLogin>(), "frmLogin", "tUsuario", "Tab", "125"},
    {"frmLogin_tClave", directa<frmLogin>(), "frmLogin", "tClave", "Return", "125"},
    {"Password_Anterior", password(), "frmSys_Password", "cAnterior", "Tab", "125"},
    {"Password_Actual", password(), "frmSys_Password", "cActual", "Return", "125"},
    {"Password_Actual2", password(), "frmSys_Password", "cActual2", "Return", "125"},
    {"Conexiones_Descripcion", deHija("Login_Conexiones_Nueva"), "frmCat_ConexionesData", "Descripcion", "Tab", "125"},
    {"Conexiones_Servidor", deHija("Login_Conexiones_Nueva"), "frmCat_ConexionesData", "Servidor", "Return", "125"},
    {"Conexiones_WS1", deHija("Login_Conexiones_Nueva"), "frmCat_ConexionesData", "WS1", "Return", "125"},
    {"Conexiones_WS2", deHija("Login_Conexiones_Nueva"), "frmCat_ConexionesData", "WS2", "Return", "125"},
    {"ReqArtNew_Consulta", deHija("PM3_Abrir_Adicionar"), "frmMov_ReqArtNew", "Consulta", "Tab", "125"},
    {"SolProdArt_Consulta", deHija("SolProdData_Articulo"), "frmMov_SolProdArt", "Consulta", "Tab", "125"},
    {"SolProdArt_Cantidad", deHija("SolProdData_Articulo"), "frmMov_SolProdArt", "Cantidad", "Tab", "125"},
    {"MonitoreoData_Consulta", deHija("Monitoreo_Nuevo"), "frmMov_MonitoreoData", "Consulta", "Tab", "125"},
    {"MonitoreoData_Cantidad", deHija("Monitoreo_Nuevo"), "frmMov_MonitoreoData", "Cantidad", "Tab", "125"},
    {"AperturasArtCon_Articulo", deHija("Aperturas_Modificar_Articulo"), "frmMov_AperturasArtCon", "Articulo", "Tab", "125"},
    {"FormulasCon_Consulta", deHija("PM0_Nueva_Formula"), "frmMov_FormulasCon", "Consulta", "Tab", "125"},
    {"Consultas_Consulta", deHija("Aperturas_Nuevo_Bodega"), "frmConsultas", "Consulta", "Tab", "125"},
    {"zConsultas_Consulta", deHija("PR0_Consulta"), "zConsultas", "Consulta", "Tab", "125"},
    {"FraccionamientoData_Consulta", deHija("Fraccionamiento_Empaque"), "frmCat_FraccionamientoData", "Consulta", "Tab", "125"},
    {"FraccionamientoData_Cantidad", deHija("Fraccionamiento_Empaque"), "frmCat_FraccionamientoData", "Cantidad", "Tab", "125"},
    {"FormulasComponente_Consulta", deHija("PC0_Modificar_Componente"), "frmCat_FormulasComponente", "Consulta", "Tab", "125"},
    {"LotesDocumentosData_Vence", deHija("PC0_Modificar_DatosVersion_Documentos_Nuevo"), "frmCat_LotesDocumentosData", "Vence", "Return",
     "0503", "7", "05-03-", "05-03-7", false},
    {"FormulasEmpNew_Consulta", deHija("PC0_Modificar_Empaque"), "frmCat_FormulasEmpNew", "Consulta", "Tab", "125"},
    {"FormulasIng_Porcentaje", deHija("PC0_Modificar_Ingrediente"), "frmCat_FormulasIng", "Porcentaje", "Return", "12.5"},
    {"FormulasIng_Merma", deHija("PC0_Modificar_Ingrediente"), "frmCat_FormulasIng", "Merma", "Return", "1.25"},
    {"FormulasIng_Literal", deHija("PC0_Modificar_Ingrediente"), "frmCat_FormulasIng", "Literal", "Return", "125"},
    {"EntregaMPMOArticulos_Cantidad", deHija("PM1_MP_Existencias"), "frmMov_EntregaMPMOArticulos", "Cantidad", "Return", "125"},
    {"ArticulosTipo_Consulta", deHija("PC0_Nuevo_Articulo"), "frmCon_ArticulosTipo", "Consulta", "Tab", "125"},
    {"OrdenesCierreEV_Consulta", deHija("PM6_Envase"), "frmMov_OrdenesCierreEV", "Consulta", "Tab", "125"},
    {"OrdenesCierre01_CantidadP", deHija("PM6_Producido"), "frmMov_OrdenesCierre01", "CantidadP", "Return", "125"},
    {"OrdenesCierre01_KilosP", deHija("PM6_Producido"), "frmMov_OrdenesCierre01", "KilosP", "Return", "12.5"},
    {"OrdenesCierre02_CantidadDev", deHija("PM6_Devolver"), "frmMov_OrdenesCierre02", "CantidadDev", "Return", "125"},
    {"OrdenesCierre02_KilosDev", deHija("PM6_Devolver"), "frmMov_OrdenesCierre02", "KilosDev", "Return", "12.5"},
    {"Variaciones_CostoMaximo", deHija("PM2_Costeo_Variaciones"), "frmCat_ArticulosVariaciones", "CostoMaximo", "Tab", "125"},
    {"Variaciones_CostoMinimo", deHija("PM2_Costeo_Variaciones"), "frmCat_ArticulosVariaciones", "CostoMinimo", "Tab", "125"},
    {"Variaciones_PrecioMaximo", deHija("PM2_Costeo_Variaciones"), "frmCat_ArticulosVariaciones", "PrecioMaximo", "Tab", "125"},
    {"Variaciones_PrecioMinimo", deHija("PM2_Costeo_Variaciones"), "frmCat_ArticulosVariaciones", "PrecioMinimo", "Tab", "125"},
    {"Variaciones_Margen", deHija("PM2_Costeo_Variaciones"), "frmCat_ArticulosVariaciones", "Margen", "Tab", "125"},
};

class CajasQueSeleccionan : public QxTest, public ::testing::WithParamInterface<CajaAlEntrar> {};

// Typed ahead into a box that selects its text on entry, every key stays: (a) the key that enters it and the
// first character in one stream, the rest once those are handled, leave exactly the text; (b) the key and
// the whole text in one stream, then one more character, leave the text and that character; (c) a click
// in it, then digits in one stream, then one more digit, leave the digits, typed over the whole text where
// the selection came first, else where the click put the cursor.
TEST_P(CajasQueSeleccionan, KeepTheKeysTypedBehindTheKeyThatEntersThem)
{
    if (!conXdotool())
        GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    const CajaAlEntrar& c = GetParam();
    gOpener = nullptr;
    gPrompts = &prompts;
    gBandera = false;
    gCambiarClave = false;
    QPointer<QWidget> ventana;
    abrirActiva(c.abrir, c.clase, ventana);
    if (HasFatalFailure())
        return;
    QPointer<QLineEdit> caja = ventana->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
    ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << "no box " << c.caja;
    const QString texto = QString::fromLatin1(c.texto), otra = QString::fromLatin1(c.otra);
    const QString muestra = c.muestra ? QString::fromLatin1(c.muestra) : texto;
    const QString muestraMas = c.muestraMas ? QString::fromLatin1(c.muestraMas) : texto + otra;

    // The control before the box, where its key leaves the focus: a click in the box, then Shift+Tab.
    ASSERT_TRUE(clicRealEn(caja, caja->rect()));
    ASSERT_EQ(focoEn(caja), caja.data()) << "a click did not give the box the focus";
    auto alAnterior = [&]() -> QWidget* {
        teclasJuntas({QStringLiteral("shift+Tab")});
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget() != caja; });
        asentar();
        return QApplication::focusWidget();
    };
    QPointer<QWidget> anterior = alAnterior();
    ASSERT_TRUE(anterior && anterior != caja && anterior->window() == ventana)
        << "Shift+Tab from the box went to " << nombreDe(anterior) << "; boxes: " << prompts.textos().join(" | ").toStdString();
    auto volverAlAnterior = [&] {
        if (QApplication::focusWidget() != anterior)
            alAnterior();
        return QApplication::focusWidget() == anterior;
    };
    const QString llegada = QString::fromLatin1(c.llegada);

    // (a)
    teclasJuntas({llegada, texto.left(1)});
    EXPECT_EQ(focoEn(caja), caja.data()) << c.llegada << " from " << nombreDe(anterior) << " did not reach the box";
    asentar();
    teclasJuntas(teclasDe(texto.mid(1)));
    (void)QTest::qWaitFor([&] { return caja && caja->text() == muestra; }, 3000);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->text().toStdString(), muestra.toStdString()) << "(a) " << c.llegada << " and the first character together";

    // (b)
    ASSERT_TRUE(volverAlAnterior()) << "Shift+Tab went to " << nombreDe(QApplication::focusWidget());
    teclasJuntas(QStringList{llegada} + teclasDe(texto));
    (void)QTest::qWaitFor([&] { return caja && caja->hasFocus() && caja->text() == muestra; }, 3000);
    asentar();
    teclasJuntas(teclasDe(otra));
    (void)QTest::qWaitFor([&] { return caja && caja->text() == muestraMas; }, 3000);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->text().toStdString(), muestraMas.toStdString()) << "(b) " << c.llegada << " and the whole text together";

    if (!c.clic)
        return;
    // (c) A click at the end of the text, then digits.
    ASSERT_TRUE(volverAlAnterior()) << "Shift+Tab went to " << nombreDe(QApplication::focusWidget());
    const QString antes = caja->text();
    const QPoint p = caja->mapToGlobal(QPoint(caja->width() - 3, caja->height() / 2));
    // The window manager may hold a click back while it passes keys on: the digits follow the click once it came.
    clicEnPantalla(p);
    EXPECT_EQ(focoEn(caja), caja.data()) << "a click did not give the box the focus";
    asentar();
    teclasJuntas({QStringLiteral("4"), QStringLiteral("5")});
    (void)QTest::qWaitFor([&] { return caja && caja->hasFocus() && caja->text().endsWith(QStringLiteral("45")); }, 3000);
    asentar();
    teclasJuntas({QStringLiteral("6")});
    (void)QTest::qWaitFor([&] { return caja && caja->text().endsWith(QStringLiteral("456")); }, 3000);
    ASSERT_TRUE(caja);
    EXPECT_TRUE(caja->text() == QStringLiteral("456") || caja->text() == antes + QStringLiteral("456"))
        << "(c) a click and digits together left \"" << caja->text().toStdString() << "\" (it read \"" << antes.toStdString() << "\")";
}

INSTANTIATE_TEST_SUITE_P(Cajas, CajasQueSeleccionan, ::testing::ValuesIn(kCajasAlEntrar),
                         [](const ::testing::TestParamInfo<CajaAlEntrar>& i) { return std::string(i.param.nombre); });

// A date box, as the user reaches it in its window.
struct CajaDeFecha {
    const char* nombre;
    std::function<void()> abrir;
    const char* clase;
    const char* caja;
    // What the user does first so that the box shows (a tab).
    Paso antes = {};
};

void PrintTo(const CajaDeFecha& c, std::ostream* os) { *os << c.nombre; }

const CajaDeFecha kCajasDeFecha[] = {
    {"Orden_Lote_Produccion", ordenModificada(), "frmMov_OrdenesNew", "fProduccion", pestana("TabOrden", 3)},
    {"Orden_Lote_Vencimiento", ordenModificada(), "frmMov_OrdenesNew", "fVencimiento", pestana("TabOrden", 3)},
    {"FechasLote_Produccion", deHija("PM0_FechasLote"), "frmMov_OrdenesFechas", "fProduccion"},
    {"FechasLote_Vencimiento", deHija("PM0_FechasLote"), "frmMov_OrdenesFechas", "fVencimiento"},
    {"SolProdData_Entrega", solicitudNueva(), "frmMov_SolProdData", "FEntrega"},
    {"Etiquetas_Produccion", etiquetas(), "frmSys_Etiquetas", "cProduccion"},
    {"Etiquetas_Vencimiento", etiquetas(), "frmSys_Etiquetas", "cVencimiento"},
    {"Etiquetas_Impresion", etiquetas(), "frmSys_Etiquetas", "cImpresion"},
    {"ConsultaConsumos_Inicial", delMenuAnterior("frmCon_ConsultaConsumos"), "frmCon_ConsultaConsumos", "fInicial"},
    {"ConsultaConsumos_Final", delMenuAnterior("frmCon_ConsultaConsumos"), "frmCon_ConsultaConsumos", "fFinal"},
};

class FechasAlClic : public QxTest, public ::testing::WithParamInterface<CajaDeFecha> {};

// A click on the day of a date, then two digits in one stream, through the X server: the day is the digits,
// the month and year stay.
TEST_P(FechasAlClic, AClickOnTheDaySelectsItAndDigitsReplaceIt)
{
    if (!conXdotool())
        GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    const CajaDeFecha& c = GetParam();
    gOpener = nullptr;
    gPrompts = &prompts;
    gBandera = false;
    QPointer<QWidget> ventana;
    abrirActiva(c.abrir, c.clase, ventana);
    if (HasFatalFailure())
        return;
    if (c.antes) {
        c.antes();
        asentar();
    }
    QPointer<QDateTimeEdit> caja = ventana->findChild<QDateTimeEdit*>(QString::fromLatin1(c.caja));
    ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << "no date box " << c.caja;
    auto* texto = caja->findChild<QLineEdit*>();
    ASSERT_TRUE(texto);
    const QDate antes = caja->date();
    const int dia = antes.day() == 12 ? 21 : 12;
    // Between the two digits of the day, which the text starts with.
    const QFontMetrics fm(texto->font());
    const QPoint p = texto->mapToGlobal(QPoint(texto->contentsRect().left() + 2 + fm.horizontalAdvance(texto->text().left(1)),
                                               texto->height() / 2));
    const QString d = QString::number(dia);
    // The window manager may hold a click back while it passes keys on: the digits follow the click once it came.
    clicEnPantalla(p);
    EXPECT_TRUE(QTest::qWaitFor([&] { return caja && caja->hasFocus(); })) << "a click did not give the box the focus";
    asentar();
    teclasJuntas({d.left(1), d.mid(1)});
    (void)QTest::qWaitFor([&] { return caja && caja->date().day() == dia; }, 3000);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->date().toString(Qt::ISODate).toStdString(), QDate(antes.year(), antes.month(), dia).toString(Qt::ISODate).toStdString())
        << "the box reads \"" << caja->text().toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Fechas, FechasAlClic, ::testing::ValuesIn(kCajasDeFecha),
                         [](const ::testing::TestParamInfo<CajaDeFecha>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// A box raised while the focus is in a control, answered by Enter with keys typed behind it in the same
// stream: the opener, then either the box (by name) the text and Enter are typed into, or the grid, the cell
// (its column's heading and a text of its row) and the text whose commit shows the box.
struct TeclasTrasCuadro {
    const char* nombre;
    std::function<void()> abrir;
    const char* caja;
    const char* grid = nullptr;
    const char* columna = nullptr;
    const char* fila = nullptr;
    const char* texto = nullptr;
};

void PrintTo(const TeclasTrasCuadro& t, std::ostream* os) { *os << t.nombre; }

const TeclasTrasCuadro kTeclasTrasCuadro[] = {
    // The server's refusal of an order number looked up with Enter.
    {"Cuadro_Desde_Caja", delMenu("PM6"), "IdOrdenProduccion", nullptr, nullptr, nullptr, "999999"},
    {"Cuadro_Desde_Celda", ordenEnEdicion(0), nullptr, "vsData", "Cantidad", "301", "99999999999999"},
    {"Cuadro_Desde_Celda_Costos", ordenEnEdicion(1), nullptr, "vsGastos", "Cantidad", "MANO DE OBRA DIRECTA", "99999999999.99991"},
    {"Cuadro_Desde_Celda_Finalizar", hija(delMenu("PM0"), {fila("vsData", "1005"), boton("F"), pestana("SSTab1", 3)}), nullptr,
     "vsCostos", "Horas Validas", nullptr, "99999999999999"},
    {"Cuadro_Desde_Celda_Empaque", hija(versionCompleta(), {pestana("SSTab1", 2)}), nullptr, "vsPresentaciones", "Margen (%)", "302",
     "99999999999999"},
};

class FiltroDe : public QObject {
public:
    explicit FiltroDe(std::function<void(QObject*, QEvent*)> f) : f_(std::move(f)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        f_(o, e);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> f_;
};

class TeclasTrasCuadros : public QxTest, public ::testing::WithParamInterface<TeclasTrasCuadro> {
protected:
    void unaRespuestaConTeclasDetras(const TeclasTrasCuadro& t);
};

// Enter on the box and "123" in one stream through the X server: the three digits reach, in order, the
// control that had the focus before the box (the grid, for a cell's editor, where they start an edit).
TEST_P(TeclasTrasCuadros, KeysTypedBehindTheAnswerReachTheControlUnderTheBox)
{
    if (!conXdotool())
        GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    const TeclasTrasCuadro& t = GetParam();
    // The race shows now and then: it is tried several times here, not left to a second run of the test.
    for (int intento = 1; intento <= 10 && !HasFailure(); ++intento) {
        SCOPED_TRACE("try " + std::to_string(intento));
        Forms::descargarTodas();
        asentar();
        unaRespuestaConTeclasDetras(t);
    }
}

void TeclasTrasCuadros::unaRespuestaConTeclasDetras(const TeclasTrasCuadro& t)
{
    gOpener = nullptr;
    gPrompts = &prompts;
    t.abrir();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([] { return qobject_cast<Form*>(activa()) != nullptr; })) << "the opener did not open";
    QPointer<QWidget> opener = activa();
    ASSERT_TRUE(ventanaConFoco(opener));
    QPointer<QLineEdit> caja;
    QPointer<FlexGrid> g;
    int fila = -1, col = -1;
    if (t.caja) {
        caja = opener->findChild<QLineEdit*>(QString::fromLatin1(t.caja));
        ASSERT_TRUE(caja && caja->isVisible()) << "no box " << t.caja;
        ASSERT_TRUE(clicRealEn(caja, caja->rect()));
        ASSERT_EQ(focoEn(caja), caja.data()) << "a click did not give the box the focus";
    } else {
        g = opener->findChild<FlexGrid*>(QString::fromLatin1(t.grid));
        ASSERT_TRUE(g && g->isVisible()) << "no grid " << t.grid;
        col = columnaTitulada(g, t.columna);
        ASSERT_GE(col, 0) << "no column " << t.columna;
        // No row named: the last one.
        fila = t.fila ? -1 : g->Rows() - 1;
        for (int r = g->FixedRows(); t.fila && r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (g->TextMatrix(r, c) == QString::fromUtf8(t.fila))
                    fila = r;
        ASSERT_GE(fila, g->FixedRows()) << "no row " << (t.fila ? t.fila : "");
        const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
        g->scrollTo(celda);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    }
    // Every press of the digits, by the first widget the program hands it to.
    QStringList receptores;
    FiltroDe filtro([&](QObject* o, QEvent* e) {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && e->spontaneous()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_3 && (receptores.isEmpty() || receptores.last() != k->text() + QLatin1Char(' ') + QString::fromStdString(nombreDe(static_cast<QWidget*>(o)))))
                receptores << k->text() + QLatin1Char(' ') + QString::fromStdString(nombreDe(static_cast<QWidget*>(o)));
        }
    });
    bool respondido = false;
    QTimer revisor;
    revisor.setInterval(30);
    // Inside the box's own loop, once it is the active window.
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (respondido || !box || !box->isVisible() || QApplication::activeWindow() != box ||
            !(box->inherits("QMessageBox") || box->inherits("QInputDialog")))
            return;
        respondido = true;
        revisor.stop();
        teclasJuntas({QStringLiteral("Return"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    });
    revisor.start();
    setPrompts(nullptr);
    qApp->installEventFilter(&filtro);
    if (t.texto)
        xdotoolReal({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), QString::fromUtf8(t.texto)});
    xdotoolReal({QStringLiteral("key"), QStringLiteral("Return")});
    const bool cerrado = QTest::qWaitFor([&] { return respondido && !QApplication::activeModalWidget(); }, 20000);
    revisor.stop();
    setPrompts(&prompts);
    if (!cerrado) {
        qApp->removeEventFilter(&filtro);
        while (QWidget* m = QApplication::activeModalWidget())
            QTest::keyClick(m, Qt::Key_Escape);
        FAIL() << (respondido ? "the box did not take Enter" : "no box showed");
    }
    auto llegaron = [&] {
        if (caja)
            return caja->hasFocus() && caja->text().endsWith(QStringLiteral("123"));
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return g && g->ColEditada() == col && g->Row() == fila && e && g->isAncestorOf(e) && e->text() == QStringLiteral("123");
    };
    (void)QTest::qWaitFor(llegaron, 5000);
    asentar();
    qApp->removeEventFilter(&filtro);
    EXPECT_TRUE(llegaron()) << "the digits went to: " << receptores.join(QStringLiteral(", ")).toStdString() << "; focus in "
                            << nombreDe(QApplication::focusWidget())
                            << (caja ? "; the box reads \"" + caja->text().toStdString() + "\"" : std::string());
    if (g && g->ColEditada() >= 0 && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Cuadros, TeclasTrasCuadros, ::testing::ValuesIn(kTeclasTrasCuadro),
                         [](const ::testing::TestParamInfo<TeclasTrasCuadro>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// Keys typed without waiting for the screen, across windows: the key that opens a window or a box, answers
// a box, or commits a cell, and the keys behind it, in one stream through the X server. Each key is handled
// as if every key before it had taken its full effect. A race shows now and then, so each row is tried
// several times in its own test.
constexpr int kIntentos = 10;

// What the keys left, as the user sees it: "" when it is what they were typed for.
using Resultado = std::function<std::string()>;

std::string textoEn(const char* clase, const char* caja, const QString& esperado, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    QWidget* w = activa();
    if (!w || QLatin1String(w->metaObject()->className()) != QLatin1String(clase))
        return std::string("the active window is ") + nombreDe(w) + ", not " + clase;
    auto* c = w->findChild<QLineEdit*>(QString::fromLatin1(caja));
    if (!c)
        return std::string("no box ") + caja;
    if (c->text().compare(esperado, cs) != 0)
        return std::string(caja) + " reads \"" + c->text().toStdString() + "\", not \"" + esperado.toStdString() + "\"";
    return {};
}

std::string focoEnControl(const char* clase, const char* control)
{
    QWidget* w = activa();
    if (!w || QLatin1String(w->metaObject()->className()) != QLatin1String(clase))
        return std::string("the active window is ") + nombreDe(w) + ", not " + clase;
    QWidget* f = QApplication::focusWidget();
    for (QWidget* p = f; p && p != w; p = p->parentWidget())
        if (p->objectName() == QLatin1String(control))
            return {};
    return std::string("the focus is in ") + nombreDe(f) + ", not in " + control;
}

// Down presses handed to a widget of each window class during a row (each counted once, at its first receiver).
std::map<std::string, int> gAbajos;

std::string abajosEn(const char* clase, int esperadas)
{
    QWidget* w = activa();
    if (!w || QLatin1String(w->metaObject()->className()) != QLatin1String(clase))
        return std::string("the active window is ") + nombreDe(w) + ", not " + clase;
    const int n = gAbajos[clase];
    if (n == esperadas)
        return {};
    std::string donde;
    for (const auto& [otra, m] : gAbajos)
        if (otra != clase && m)
            donde += ", " + std::to_string(m) + " reached " + otra;
    return std::to_string(n) + " of the " + std::to_string(esperadas) + " Down keys reached " + clase + donde;
}

// The active window's grid `grid` has row `fila` (grid terms) current.
std::string filaActual(const char* clase, const char* grid, int fila)
{
    QWidget* w = activa();
    if (!w || QLatin1String(w->metaObject()->className()) != QLatin1String(clase))
        return std::string("the active window is ") + nombreDe(w) + ", not " + clase;
    auto* g = w->findChild<FlexGrid*>(QString::fromLatin1(grid));
    if (!g)
        return std::string("no grid ") + grid;
    const int esperada = std::min(fila, g->Rows() - 1);
    if (g->Row() != esperada)
        return std::string(grid) + "'s current row is " + std::to_string(g->Row()) + ", not " + std::to_string(esperada);
    return {};
}

// The active window's grid `grid` reads `esperado` in its current row, in the column headed `columna`.
std::string celdaActual(const char* clase, const char* grid, const char* columna, const QString& esperado)
{
    QWidget* w = activa();
    if (!w || QLatin1String(w->metaObject()->className()) != QLatin1String(clase))
        return std::string("the active window is ") + nombreDe(w) + ", not " + clase;
    auto* g = w->findChild<FlexGrid*>(QString::fromLatin1(grid));
    if (!g)
        return std::string("no grid ") + grid;
    const int col = columnaTitulada(g, columna);
    if (col < 0)
        return std::string(grid) + " has no column " + columna;
    if (g->Row() < g->FixedRows())
        return std::string(grid) + " has no current row";
    if (g->TextMatrix(g->Row(), col) != esperado)
        return std::string(grid) + "'s " + columna + " reads \"" + g->TextMatrix(g->Row(), col).toStdString() + "\" in row " +
               std::to_string(g->Row()) + ", not \"" + esperado.toStdString() + "\"";
    return {};
}

// The program's windows on screen (tooltips aside: the pointer resting on a control shows one by itself).
std::vector<QPointer<QWidget>> ventanasVisibles()
{
    std::vector<QPointer<QWidget>> v;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->windowType() != Qt::ToolTip)
            v.emplace_back(t);
    return v;
}

// The windows on screen now that were not in `antes`, when more than `maximo`: "" when there are no more.
std::string ventanasDeMas(const std::vector<QPointer<QWidget>>& antes, int maximo)
{
    std::vector<std::string> nuevas;
    for (const QPointer<QWidget>& w : ventanasVisibles())
        if (std::none_of(antes.begin(), antes.end(), [&w](const QPointer<QWidget>& a) { return a == w; }))
            nuevas.push_back(nombreDe(w) + " \"" + w->windowTitle().toStdString() + "\"");
    if (int(nuevas.size()) <= maximo)
        return {};
    std::string s = std::to_string(nuevas.size()) + " window(s) on screen that were not before the keys, where at most " +
                    std::to_string(maximo) + " may be:";
    for (const std::string& n : nuevas)
        s += " [" + n + "]";
    return s;
}

// The units of presentation `id` in the formula editor's packing list (0 when it holds none of it).
double unidadesDeEmpaque(const QString& id)
{
    auto* l = Formulario<frmCat_FormulasData>()->findChild<ListView*>(QStringLiteral("lvEmpaque"));
    for (int i = 0; l && i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(1) == id)
            return ValorNumerico(l->topLevelItem(i)->text(4));
    return 0;
}

// The packing the picker's first row offers, and its units in the editor before the keys: each try adds to them.
QString gEmpaque;
double gUnidadesAntes = 0;

Paso recordarEmpaque()
{
    return [] {
        auto* l = enActiva<ListView>("lvData");
        ASSERT_TRUE(l && l->topLevelItemCount() > 0) << "no packing to pick";
        gEmpaque = l->topLevelItem(0)->text(0);
        gUnidadesAntes = unidadesDeEmpaque(gEmpaque);
    };
}

// Back in the formula editor, its packing list shows `mas` more units of the packing recorded.
std::string empaqueSumo(double mas)
{
    QWidget* w = activa();
    if (!w || !w->inherits("frmCat_FormulasData"))
        return std::string("the active window is ") + nombreDe(w) + ", not frmCat_FormulasData";
    const double ahora = unidadesDeEmpaque(gEmpaque);
    if (ahora != gUnidadesAntes + mas)
        return "packing " + gEmpaque.toStdString() + " has " + std::to_string(ahora) + " units, not " + std::to_string(gUnidadesAntes + mas);
    return {};
}

struct TeclasQueAbren {
    const char* nombre;
    std::function<void()> abrir; // the opener, active with its focus
    Paso donde;                  // what the user does before the keys (a click where they act)
    QStringList teclas;
    Resultado resultado;
    // The keys follow once a box of this class is the active window (one that `donde` brings up).
    const char* trasCuadro = nullptr;
    bool nuevo = false; // the window opens for a new record
    // How many windows may be on screen, once the keys have had their effect, that were not before `donde`:
    // -1 is none after a refusal answered (`trasCuadro` "QMessageBox"), else one, the window the keys open.
    // A row whose keys end back in the window they started from (a pick, a box answered) opens none.
    int nuevas = -1;
    // The keys end in a dialog (a file dialog), where the result is read while it is up.
    bool enDialogo = false;
};

void PrintTo(const TeclasQueAbren& t, std::ostream* os) { *os << t.nombre; }

// A click, through the X server, on the active window's control `nombre`.
Paso clicReal(const char* nombre)
{
    return [nombre] {
        auto* c = enActiva<QWidget>(nombre);
        ASSERT_TRUE(c && c->isVisible()) << "no control " << nombre;
        ASSERT_TRUE(clicRealEn(c, c->rect()));
        ASSERT_EQ(focoEn(c), c) << "a click did not give " << nombre << " the focus";
    };
}

// A double-click, through the X server, on the menu's option `codigo`.
Paso dobleClicOpcion(const char* codigo)
{
    return [codigo] {
        auto* lista = enActiva<ListView>("lvOpciones");
        ASSERT_TRUE(lista);
        QTreeWidgetItem* it = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (int i = 0; i < lista->topLevelItemCount() && !it; ++i)
                for (int c = 0; c < lista->columnCount() && !it; ++c)
                    if (lista->topLevelItem(i)->text(c) == QString::fromLatin1(codigo))
                        it = lista->topLevelItem(i);
            return it != nullptr;
        })) << "no option " << codigo;
        lista->scrollToItem(it);
        const QPoint p = lista->viewport()->mapToGlobal(lista->visualItemRect(it).center());
        xdotoolReal({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("30"),
                     QStringLiteral("1")});
    };
}

// The pointer rests on the bare desktop, off every window: while a window hides and the next maps, the keys
// do not fall to one of the program's windows by the pointer.
Paso punteroFuera()
{
    return [] {
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        QPoint p;
        for (const QPoint q : {pantalla.bottomRight() - QPoint(3, 3), pantalla.topRight() + QPoint(-3, 3),
                               pantalla.bottomLeft() + QPoint(3, -3)})
            if (!QApplication::topLevelAt(q)) {
                p = q;
                break;
            }
        ASSERT_FALSE(p.isNull()) << "no bare desktop in a corner";
        xdotoolReal({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
}

std::function<void()> menuEnGrupo(const char* grupo)
{
    return hija(directa<frmMenu>(), {item("lvMenu", grupo, false)});
}

QStringList teclas(std::initializer_list<const char*> l)
{
    QStringList t;
    for (const char* k : l)
        t << QString::fromLatin1(k);
    return t;
}

// The active window's boxes given their texts, as the user types each over the box's whole text (the focus put in
// it first, its text selected); an empty text empties the box.
Paso llenarCajas(std::initializer_list<std::pair<const char*, const char*>> textos)
{
    return [l = std::vector<std::pair<const char*, const char*>>(textos)] {
        for (const auto& [nombre, texto] : l) {
            auto* c = enActiva<QLineEdit>(nombre);
            ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << "no box " << nombre << " in " << nombreDe(activa());
            c->setFocus();
            c->selectAll();
            if (*texto)
                QTest::keyClicks(c, QString::fromUtf8(texto));
            else
                QTest::keyClick(c, Qt::Key_Delete);
        }
    };
}

// The keys that answer a refusal with Enter, move the focus with `movimiento` (Tab, Shift+Tab) into a box and type
// the figure `cifra` there.
QStringList trasRechazo(std::initializer_list<const char*> movimiento, const char* cifra)
{
    QStringList t{QStringLiteral("Return")};
    for (const char* k : movimiento)
        t << QString::fromLatin1(k);
    return t + teclasDe(QString::fromLatin1(cifra));
}

// The label settings with a figure each box takes, but `texto` in box `caja`, saved: the check of `caja` refuses it.
Paso etiquetaRechazada(const char* caja, const char* texto)
{
    return pasos({llenarCajas({{"txtLargo", "10"}, {"txtSaltoLinea", "1"}, {"txtTamanoLetra", "8"}, {"txtLargox", "50"},
                               {"txtLargoy", "30"}, {"txtEncx", "1"}, {"txtEncy", "1"}, {"txtDetx", "1"}, {"txtDety", "1"}}),
                  llenarCajas({{caja, texto}}), pulsar("btActualizar")});
}

// A row of the label settings: box `caja` refused for a text that is no number (the refusal puts the focus in it),
// then the keys `movimiento` and a figure.
TeclasQueAbren rechazoEnEtiqueta(const char* nombre, const char* caja, std::initializer_list<const char*> movimiento)
{
    return {nombre, deHija("PM0_Etiquetas_Configurar"), etiquetaRechazada(caja, "1x"), trasRechazo(movimiento, "25"),
            [caja] { return textoEn("frmSys_EtiquetasConfig", caja, QStringLiteral("25")); }, "QMessageBox"};
}

// A picker searched for `consulta`, then `cantidad` typed in its quantity and Enter there, which the picker checks.
Paso cantidadConEnter(const char* consulta, const char* cantidad)
{
    return pasos({escribir("Consulta", consulta), llenarCajas({{"Cantidad", cantidad}}), tecla("Cantidad", Qt::Key_Return)});
}

// A document of the active version of formula 1 (version 11 holds four), opened to be modified.
std::function<void()> documentoModificado()
{
    return hija(editorFormula(), {elegir("IdVersion", "VERSION MEJORADA"), boton("K3"), servidorDeDocumentos(), pestana("SSTab1", 2),
                                  pulsar("cAdjuntos"), fila("vsData", "FICHA TECNICA REFRESCO NARANJA"), boton("M")});
}

// Statements run straight on the company database the program works on, as another user's work would leave it.
Paso enLaBase(QStringList sentencias)
{
    return [sentencias] {
        standin::Servidor srv(QDir(qEnvironmentVariable("QX_HOME")).filePath(QStringLiteral("PlantaDemo.db")));
        for (const QString& s : sentencias)
            srv.query(s);
    };
}

// The article found by `busqueda` in the boxes to open, and Enter on its row `codigo`: the lists of its box and
// unit presentations and of its lots are filled, and a message says which one holds none.
Paso articuloAAbrir(const char* busqueda, const char* codigo)
{
    return pasos({escribir("Articulo", busqueda), teclaEnItem("lvArticulos", codigo, Qt::Key_Return)});
}

const TeclasQueAbren kTeclasQueAbren[] = {
    // F1 opens the picker: the search text typed behind it is the picker's.
    {"Orden_F1_Formula", ordenNueva(), clicReal("IdFormula"), teclas({"F1", "r", "e", "f", "r", "e", "s", "c", "o"}),
     [] { return textoEn("frmMov_FormulasCon", "Consulta", QStringLiteral("refresco"), Qt::CaseInsensitive); }},
    // A formula chosen in the picker brings the focus back to "Fórmula", which lets Tab move on: past the version
    // and the suggested quantity (both locked) to the quantity to produce.
    {"Orden_Picker_Cantidad", ordenNueva(), clicReal("IdFormula"),
     teclas({"F1", "r", "e", "f", "r", "e", "s", "c", "o", "Return", "Down", "Return", "Tab", "Tab", "Tab", "1", "2", "5"}),
     [] { return textoEn("frmMov_OrdenesNew", "CantidadPro", QStringLiteral("125")); }},
    {"Formula_F1_Articulo", hija(delMenu("PC0"), {pulsar("Nuevo")}), clicReal("Articulo"),
     teclas({"F1", "l", "i", "m", "o", "n", "Return"}),
     [] { return textoEn("frmCon_ArticulosTipo", "Consulta", QStringLiteral("limon"), Qt::CaseInsensitive); }},
    // The pickers' search boxes take capitals: the letters typed behind the key read in capitals there.
    {"Orden_F1_Lote", ordenConFormula(), pasos({pestana("TabOrden", 3), clicReal("Lote")}), teclas({"F1", "l", "o", "t", "e"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("LOTE")); }},
    {"Apertura_F1_BodegaSalida", hija(directa<frmMov_AperturasCon>(), {pulsar("Nuevo")}), clicReal("BodegaSalida"),
     teclas({"F1", "b", "o", "d"}), [] { return textoEn("frmConsultas", "Consulta", QStringLiteral("BOD")); }},
    {"Apertura_F1_BodegaEntrada", hija(directa<frmMov_AperturasCon>(), {pulsar("Nuevo")}), clicReal("BodegaEntrada"),
     teclas({"F1", "b", "o", "d"}), [] { return textoEn("frmConsultas", "Consulta", QStringLiteral("BOD")); }},
    {"Consumos_F1_CodigoFinal", delMenuAnterior("frmCon_ConsultaConsumos"), clicReal("cFinal"), teclas({"F1", "m", "p"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("MP")); }},
    // The first code's lookup key is the Up arrow.
    {"Consumos_Arriba_CodigoInicial", delMenuAnterior("frmCon_ConsultaConsumos"), clicReal("cInicial"), teclas({"Up", "m", "e"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("ME")); }},
    {"VersionAnterior_F1_Cliente", hija(versionCompleta(), {[] { mostrar(Formulario<frmCat_FormulasVerNew>()); }}), clicReal("Cliente"),
     teclas({"F1", "c", "l", "i"}), [] { return textoEn("frmConsultas", "Consulta", QStringLiteral("CLI")); }},
    {"NuevaVersion_F1_Cliente", hija(editorFormula(), {pulsar("cVersionAdd")}), clicReal("Cliente"), teclas({"F1", "c", "l", "i"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("CLI")); }},
    {"Reporte_F1_FormulaInicial", delMenu("PR0"), clicReal("fInicial"), teclas({"F1", "r", "e", "f"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("REF")); }},
    {"Reporte_F1_FormulaFinal", delMenu("PR0"), clicReal("fFinal"), teclas({"F1", "r", "e", "f"}),
     [] { return textoEn("zConsultas", "Consulta", QStringLiteral("REF")); }},
    // Enter on a row opens its detail: the figure typed behind it is the detail's.
    {"Cierre_Enter_Producido", cierre(), fila("vsDetalle", nullptr), teclas({"Return", "9", "5"}),
     [] { return textoEn("frmMov_OrdenesCierre01", "CantidadP", QStringLiteral("95")); }},
    {"Entrega_Enter_Existencias", entregaMP(), fila("vsMPME", nullptr), teclas({"Return", "Return"}),
     [] { return focoEnControl("frmMov_EntregaMPMOArticulos", "CantidadR"); }},
    // The arrows, or the Tab, typed behind the Enter are the detail's: they reach its list, or move on from the
    // control its focus starts in.
    {"Fraccionados_Enter_Detalle", directa<frmCat_FracCon>(), fila("vsData", nullptr), teclas({"Return", "Down", "Down"}),
     [] { return abajosEn("frmCat_FracDet", 2); }},
    {"Aperturas_Enter_Orden", directa<frmMov_AperturasCon>(), item("lvData", nullptr, false), teclas({"Return", "Down", "Down"}),
     [] { return abajosEn("frmMov_AperturasData", 2); }},
    {"Operarios_Enter_Operario", delMenu("PC2"), item("lvData", nullptr, false), teclas({"Return", "Tab"}),
     [] { return focoEnControl("frmCat_OperariosData", "IdCostoProduccion"); }},
    {"Cierre_Enter_DevolverMP", hija(cierre(), {pestana("SSTab1", 1), fila("vsMP", nullptr)}), fila("vsMPDetalle", nullptr),
     teclas({"Return", "3"}), [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("3")); }},
    {"Cierre_Enter_DevolverME", hija(cierre(), {pestana("SSTab1", 2), fila("vsME", nullptr)}), fila("vsMEDetalle", nullptr),
     teclas({"Return", "3"}), [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("3")); }},
    // The empty-container search: Enter on an article opens the return dialog in its place.
    {"Envase_Enter_Entregar",
     hija(cierre(), {teclaEnPestanas("SSTab1", Qt::Key_F9), teclaEnFila("vsEV", nullptr, Qt::Key_Insert), escribir("Consulta", "")}),
     fila("vsArticulos", nullptr), teclas({"Return", "2"}),
     [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("2")); }},
    // The order monitor's keypad, from its button reached by Shift+Tab: the PIN typed behind the Enter is the keypad's.
    {"Monitor_Enter_Asignar", delMenu("PM11"), fila("vsData", nullptr), teclas({"shift+Tab", "Return", "1", "2", "3", "4"}),
     [] { return textoEn("frmMov_MasterPlanMonitor02", "Codigo", QStringLiteral("1234")); }},
    // Enter on a line asks its quantity: the figure typed behind it, and Enter, are the line's.
    {"Requerimiento_Enter_Cantidad", requerimiento(), fila("vsData", nullptr), teclas({"Return", "7", "Return"}),
     [] { return celdaActual("frmMov_ReqData", "vsData", "Cantidad", QStringLiteral("7.00")); }, nullptr, false, 0},
    // Enter on an article asks its quantity, adds it and gives the lines back: the arrows behind are the lines'.
    {"Requerimiento_Adicionar_Enter", hija(requerimiento(), {boton("A"), escribir("Consulta", "")}), fila("vsData", nullptr),
     teclas({"Return", "7", "Return", "Down", "Down"}), [] { return abajosEn("frmMov_ReqData", 2); }, nullptr, false, 0},
    // Enter on a row of a picker chooses it and gives its opener back: the keys behind are the opener's.
    {"Orden_Enter_Formula", hija(ordenNueva(), {consulta("IdFormula"), escribir("Consulta", "")}), item("lvData", nullptr, false),
     teclas({"Return", "Tab"}), [] { return focoEnControl("frmMov_OrdenesNew", "IdVersionFormula"); }, nullptr, false, 0},
    {"Formula_Enter_ImportarVersion", hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cImpCom")}), item("lvData", nullptr, false),
     teclas({"Return", "Tab"}), [] { return focoEnControl("frmCat_FormulasData", "btExportar"); }, nullptr, false, 0},
    {"Formula_Enter_PresentacionOptima", hija(versionCompleta(), {pestana("SSTab1", 1), teclaEnFila("vsComponentes", "MP-001", Qt::Key_F2)}),
     fila("vsData", nullptr), teclas({"Return", "Down", "Down"}), [] { return abajosEn("frmCat_FormulasData", 2); }, nullptr, false, 0},
    // Keys other than F1 that open a window: the keys behind them are the window's.
    // A new request's first Ins asks to confirm its data: Enter answers yes, and the letters are the picker's.
    {"SolicitudArticulo_Insert", hija(solicitudNueva(), {elegir("IdSucursal", nullptr)}), clicReal("lvData"),
     teclas({"Insert", "Return", "l", "i", "m"}), [] { return textoEn("frmMov_SolProdArt", "Consulta", QStringLiteral("LIM")); }},
    {"Requerimiento_Insert_Articulo", requerimiento(), fila("vsData", nullptr), teclas({"Insert", "l", "i", "m"}),
     [] { return textoEn("frmMov_ReqArtNew", "Consulta", QStringLiteral("lim")); }},
    // The order's lines take Ins when it is released: the keys pressed behind it are the picker's all the same.
    {"Aperturas_Insert_Articulo", aperturaModificada(), clicReal("lvData"), teclas({"Insert", "l", "i", "m"}),
     [] { return textoEn("frmMov_AperturasArtCon", "Articulo", QStringLiteral("lim")); }},
    {"Cierre_F8_DevolucionesMP", hija(cierre(), {pestana("SSTab1", 1)}), fila("vsMP", nullptr), teclas({"F8", "Down", "Down"}),
     [] { return abajosEn("frmMov_OrdenesCierre03", 2); }},
    {"Cierre_F8_DevolucionesDetalle", hija(cierre(), {pestana("SSTab1", 1), fila("vsMP", nullptr)}), fila("vsMPDetalle", nullptr),
     teclas({"F8", "Down", "Down"}), [] { return abajosEn("frmMov_OrdenesCierre03", 2); }},
    {"Cierre_Insert_Envase", hija(cierre(), {teclaEnPestanas("SSTab1", Qt::Key_F9)}), fila("vsEV", nullptr),
     teclas({"Insert", "e", "n", "v"}), [] { return textoEn("frmMov_OrdenesCierreEV", "Consulta", QStringLiteral("env")); }},
    {"Verificar_F10_Existencias", verificacion(), fila("vsData", nullptr), teclas({"F10", "Down", "Down"}),
     [] { return abajosEn("frmMov_OrdenesDetExis", 2); }},
    {"Formula_F2_PresentacionOptima", hija(versionCompleta(), {pestana("SSTab1", 1)}), fila("vsComponentes", "MP-001"),
     teclas({"F2", "Down", "Down"}), [] { return abajosEn("frmCat_FormulasPO", 2); }},
    // Enter on the last list of the box-opening picker asks the number of boxes: the digits behind are it.
    {"Aperturas_Enter_Cajas",
     hija(aperturaModificada(), {tecla("lvData", Qt::Key_Insert), escribir("Articulo", ""), teclaEnItem("lvArticulos", nullptr, Qt::Key_Return),
                                 teclaEnItem("lvPresentaciones", nullptr, Qt::Key_Return), teclaEnItem("lvLotes", nullptr, Qt::Key_Return)}),
     item("lvPresentaciones2", nullptr, false), teclas({"Return", "1", "2"}),
     [] { return textoEn("frmMov_AperturasArtData", "Cantidad", QStringLiteral("12")); }},
    {"Componente_Enter_Ingrediente", hija(deHija("PC0_Modificar_Componente"), {escribir("Consulta", "")}), fila("vsData", nullptr),
     teclas({"Return", "2", "5"}), [] { return textoEn("frmCat_FormulasIng", "Porcentaje", QStringLiteral("25")); }},
    {"Entrega_Enter_Cantidad", entregaMP(), fila("vsDetalle", nullptr), teclas({"Return", "7", "Return"}),
     [] { return celdaActual("frmMov_EntregaMPMOData", "vsDetalle", "Cantidad", QStringLiteral("7.0000")); }, nullptr, false, 0},
    // The packing picker stays open after the quantity it asks: Esc twice closes it, and the editor shows the line.
    {"Empaque_Enter_Cantidad", hija(deHija("PC0_Modificar_Empaque"), {escribir("Consulta", "")}), pasos({recordarEmpaque(), item("lvData", nullptr, false)}),
     teclas({"Return", "7", "Return", "Escape", "Escape"}), [] { return empaqueSumo(7); }, nullptr, false, 0},
    {"Reporte_Enter_Formula", hija(delMenu("PR0"), {consulta("fInicial"), escribir("Consulta", "")}), item("lvData", nullptr, false),
     teclas({"Return", "Tab", "1", "2"}), [] { return textoEn("frmRep_Formulas", "fFinal", QStringLiteral("12")); }, nullptr, false, 0},
    {"Apertura_Enter_Bodega", hija(directa<frmMov_AperturasCon>(), {pulsar("Nuevo"), consulta("BodegaEntrada"), escribir("Consulta", "")}),
     item("lvData", nullptr, false), teclas({"Return", "Tab"}), [] { return focoEnControl("frmMov_AperturasNew", "Notas"); }, nullptr, false, 0},
    {"FormulaNueva_Enter_Articulo", hija(delMenu("PC0"), {pulsar("Nuevo"), consulta("Articulo"), escribir("Consulta", "")}),
     item("lvData", nullptr, false), teclas({"Return", "Tab"}), [] { return focoEnControl("frmCat_FormulasNew", "Clasificacion"); },
     nullptr, false, 0},
    // The import of standard costs (the second option, after PA1): its notice answered by Enter, the file's name
    // typed into the file dialog.
    {"Menu_Enter_ImportarCostos", menuEnGrupo("AD"), punteroFuera(),
     teclas({"Tab", "Tab", "Down", "Down", "Return", "Return", "c", "o", "s", "t", "o", "s"}),
     [] { return textoEn("QFileDialog", "fileNameEdit", QStringLiteral("costos")); }, nullptr, false, -1, true},
    {"Menu_Enter_CambiarClave", menuEnGrupo("IA"), punteroFuera(), teclas({"Tab", "Tab", "Down", "Return", "1", "2", "5"}),
     [] { return textoEn("frmSys_Password", "cAnterior", QStringLiteral("125")); }},
    // The input box of a menu option, then the window it opens: the arrows typed behind the Enter move its rows.
    {"Cuadro_Orden_Detalle", menuEnGrupo("CO"), dobleClicOpcion("PX0"),
     teclas({"1", "0", "0", "8", "Return", "Down", "Down", "Down"}),
     [] { return abajosEn("frmMov_OrdenContaDet", 3); }, "QInputDialog"},
    // Enter on a menu option: the keys behind it are for the box and the window the option opens.
    {"Menu_Enter_Cuadro", menuEnGrupo("CO"), punteroFuera(), teclas({"Tab", "Tab", "Down", "Return", "1", "0", "0", "8", "Return"}),
     [] {
         QWidget* w = activa();
         if (!w || !w->inherits("frmMov_OrdenContaDet"))
             return std::string("the active window is ") + nombreDe(w) + ", not frmMov_OrdenContaDet";
         if (tag(w) != QLatin1String("1008"))
             return "it shows order \"" + tag(w).toStdString() + "\", not 1008";
         return std::string();
     }},
    {"Menu_Busqueda_Ordenes", menuEnGrupo("MO"), punteroFuera(),
     teclas({"Tab", "O", "r", "d", "e", "n", "e", "s", "space", "d", "e", "space", "P", "r", "o", "d", "u", "c", "c", "i", "o", "n",
             "Return", "Tab", "Down", "Return", "Down", "Down", "Down"}),
     [] {
         const std::string e = abajosEn("frmMov_OrdenesCon", 3);
         return e.empty() ? filaActual("frmMov_OrdenesCon", "vsData", 3) : e;
     }},
    // A refusal answered by Enter, then the key that moves into a box that selects on entry and a figure: the box
    // holds exactly that figure.
    {"Rechazo_CostoSinCosto", hija(delMenu("PC1"), {pulsar("Nuevo")}),
     [] {
         auto* d = enActiva<QLineEdit>("CostoProduccion");
         auto* tipo = enActiva<QWidget>("TipoMedicion");
         ASSERT_TRUE(d && tipo);
         QTest::keyClicks(d, QStringLiteral("VAPOR"));
         tipo->setFocus();
         QTest::keyClick(tipo, Qt::Key_Down);
         auto* c = enActiva<QLineEdit>("Costo");
         ASSERT_TRUE(c);
         c->setFocus();
         QTest::keyClicks(c, QStringLiteral("0"));
         pulsar("Grabar")();
     },
     teclas({"Return", "shift+Tab", "5"}), [] { return textoEn("frmCat_GastosData", "Costo", QStringLiteral("5")); },
     "QMessageBox", true},
    {"Rechazo_LoginClaveMala", directa<fLogin>(),
     [] {
         auto* u = enActiva<QLineEdit>("tUsuario");
         auto* c = enActiva<QLineEdit>("tClave");
         ASSERT_TRUE(u && c);
         QTest::keyClicks(u, QStringLiteral("admin"));
         c->setFocus();
         QTest::keyClicks(c, QStringLiteral("mala"));
         pulsar("cLogIn")();
     },
     teclas({"Return", "Escape", "Escape", "x", "y", "z"}), [] { return textoEn("fLogin", "tClave", QStringLiteral("xyz")); },
     "QMessageBox"},
    // A refusal answered by Enter, then Tab or Shift+Tab from where the refusal leaves the focus into a box that selects
    // on entry, and a figure, in one stream: the box holds exactly the figure, not the text the refusal found beside it.
    // Where the refusal puts the focus in the box itself, a Tab and a Shift+Tab leave it and come back, and a row named
    // "_Directo" types the figure straight behind the Enter.
    // The label settings: each box refused with a text that is no number.
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largo", "txtLargo", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largo_Directo", "txtLargo", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_SaltoLinea", "txtSaltoLinea", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_SaltoLinea_Directo", "txtSaltoLinea", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_TamanoLetra", "txtTamanoLetra", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_TamanoLetra_Directo", "txtTamanoLetra", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largox", "txtLargox", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largox_Directo", "txtLargox", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largoy", "txtLargoy", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Largoy_Directo", "txtLargoy", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Encx", "txtEncx", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Encx_Directo", "txtEncx", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Ency", "txtEncy", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Ency_Directo", "txtEncy", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Detx", "txtDetx", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Detx_Directo", "txtDetx", {}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Dety", "txtDety", {"Tab", "shift+Tab"}),
    rechazoEnEtiqueta("Rechazo_Etiqueta_Dety_Directo", "txtDety", {}),
    // The change of password: each refusal hands the focus back to "Grabar".
    {"Rechazo_Clave_Misma", password(),
     pasos({llenarCajas({{"cAnterior", "abc"}, {"cActual", "abc"}, {"cActual2", "abc"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "125"), [] { return textoEn("frmSys_Password", "cActual", QStringLiteral("125")); },
     "QMessageBox"},
    {"Rechazo_Clave_NoConcuerda", password(),
     pasos({llenarCajas({{"cAnterior", "abc"}, {"cActual", "nueva"}, {"cActual2", "otra"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab"}, "125"), [] { return textoEn("frmSys_Password", "cActual2", QStringLiteral("125")); },
     "QMessageBox"},
    {"Rechazo_Clave_ActualInvalida", password(),
     pasos({llenarCajas({{"cAnterior", "mala"}, {"cActual", "nueva"}, {"cActual2", "nueva"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab", "Tab"}, "125"), [] { return textoEn("frmSys_Password", "cAnterior", QStringLiteral("125")); },
     "QMessageBox"},
    // A connection's detail: the refusals hand the focus back to "Grabar".
    {"Rechazo_Conexion_Descripcion", deHija("Login_Conexiones_Nueva"),
     pasos({llenarCajas({{"Descripcion", "ABC"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab", "Tab"}, "125"), [] { return textoEn("frmCat_ConexionesData", "Descripcion", QStringLiteral("125")); },
     "QMessageBox"},
    {"Rechazo_Conexion_Servidor", deHija("Login_Conexiones_Nueva"),
     pasos({llenarCajas({{"Descripcion", "PLANTA NORTE"}, {"Servidor", "ab"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}, "125"),
     [] { return textoEn("frmCat_ConexionesData", "Servidor", QStringLiteral("125")); }, "QMessageBox"},
    // The closing's produced quantity: a zero puts the focus back in the box, a figure past the range leaves it on
    // "Grabar" (the last control; "Salir" takes no focus).
    {"Rechazo_Cierre_CantidadCero", deHija("PM6_Producido"), pasos({llenarCajas({{"CantidadP", "0"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab", "shift+Tab"}, "95"), [] { return textoEn("frmMov_OrdenesCierre01", "CantidadP", QStringLiteral("95")); },
     "QMessageBox"},
    {"Rechazo_Cierre_CantidadCero_Directo", deHija("PM6_Producido"), pasos({llenarCajas({{"CantidadP", "0"}}), pulsar("btActualizar")}),
     trasRechazo({}, "95"), [] { return textoEn("frmMov_OrdenesCierre01", "CantidadP", QStringLiteral("95")); }, "QMessageBox"},
    {"Rechazo_Cierre_CantidadFueraDeRango", deHija("PM6_Producido"),
     pasos({llenarCajas({{"CantidadP", "999999999999"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab"}, "95"), [] { return textoEn("frmMov_OrdenesCierre01", "CantidadP", QStringLiteral("95")); }, "QMessageBox"},
    {"Rechazo_Cierre_KilosFueraDeRango", deHija("PM6_Producido"),
     pasos({llenarCajas({{"CantidadP", "5"}, {"KilosP", "999999999999"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "12"), [] { return textoEn("frmMov_OrdenesCierre01", "KilosP", QStringLiteral("12")); },
     "QMessageBox"},
    // A return of material at the closing, and an empty container: the refusals leave the focus on "Grabar".
    {"Rechazo_Devolucion_CantidadCero", deHija("PM6_Devolver"), pasos({llenarCajas({{"CantidadDev", "0"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab"}, "5"), [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("5")); }, "QMessageBox"},
    {"Rechazo_Devolucion_KilosFueraDeRango", deHija("PM6_Devolver"),
     pasos({llenarCajas({{"CantidadDev", "1"}, {"KilosDev", "999999999999"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "12"), [] { return textoEn("frmMov_OrdenesCierre02", "KilosDev", QStringLiteral("12")); },
     "QMessageBox"},
    {"Rechazo_Envase_CantidadCero",
     hija(deHija("PM6_Envase"), {escribir("Consulta", ""), teclaEnFila("vsArticulos", nullptr, Qt::Key_Return)}),
     pasos({llenarCajas({{"CantidadDev", "0"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab"}, "5"), [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("5")); }, "QMessageBox"},
    // The allowed variations of a costed article: a minimum above its maximum puts the focus in the minimum, a text
    // that is no number leaves it on "Grabar" (the history grid before it).
    {"Rechazo_Variaciones_CostoMaximo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"CostoMaximo", "abc"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}, "8"),
     [] { return textoEn("frmCat_ArticulosVariaciones", "CostoMaximo", QStringLiteral("8")); }, "QMessageBox"},
    {"Rechazo_Variaciones_CostoMinimo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"CostoMaximo", "5"}, {"CostoMinimo", "10"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "Tab"}, "3"), [] { return textoEn("frmCat_ArticulosVariaciones", "CostoMinimo", QStringLiteral("3")); },
     "QMessageBox"},
    {"Rechazo_Variaciones_CostoMinimo_Directo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"CostoMaximo", "5"}, {"CostoMinimo", "10"}}), pulsar("btActualizar")}),
     trasRechazo({}, "3"), [] { return textoEn("frmCat_ArticulosVariaciones", "CostoMinimo", QStringLiteral("3")); }, "QMessageBox"},
    {"Rechazo_Variaciones_PrecioMaximo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"PrecioMaximo", "abc"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}, "8"),
     [] { return textoEn("frmCat_ArticulosVariaciones", "PrecioMaximo", QStringLiteral("8")); }, "QMessageBox"},
    {"Rechazo_Variaciones_PrecioMinimo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"PrecioMaximo", "5"}, {"PrecioMinimo", "10"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab", "shift+Tab"}, "3"), [] { return textoEn("frmCat_ArticulosVariaciones", "PrecioMinimo", QStringLiteral("3")); },
     "QMessageBox"},
    {"Rechazo_Variaciones_PrecioMinimo_Directo", deHija("PM2_Costeo_Variaciones"),
     pasos({llenarCajas({{"PrecioMaximo", "5"}, {"PrecioMinimo", "10"}}), pulsar("btActualizar")}),
     trasRechazo({}, "3"), [] { return textoEn("frmCat_ArticulosVariaciones", "PrecioMinimo", QStringLiteral("3")); }, "QMessageBox"},
    {"Rechazo_Variaciones_Margen", deHija("PM2_Costeo_Variaciones"), pasos({llenarCajas({{"Margen", "abc"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "8"), [] { return textoEn("frmCat_ArticulosVariaciones", "Margen", QStringLiteral("8")); },
     "QMessageBox"},
    // A formula's ingredient: a percentage or a shrinkage out of its range puts the focus in its box (the boxes take
    // digits and a point only, and hold too few for a figure past the range).
    {"Rechazo_Ingrediente_Porcentaje", deHija("PC0_Modificar_Ingrediente"),
     pasos({llenarCajas({{"Porcentaje", "150"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab", "shift+Tab"}, "25"), [] { return textoEn("frmCat_FormulasIng", "Porcentaje", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Ingrediente_Porcentaje_Directo", deHija("PC0_Modificar_Ingrediente"),
     pasos({llenarCajas({{"Porcentaje", "150"}}), pulsar("btActualizar")}),
     trasRechazo({}, "25"), [] { return textoEn("frmCat_FormulasIng", "Porcentaje", QStringLiteral("25")); }, "QMessageBox"},
    {"Rechazo_Ingrediente_MermaAPorcentaje", deHija("PC0_Modificar_Ingrediente"),
     pasos({llenarCajas({{"Merma", "100"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab"}, "25"), [] { return textoEn("frmCat_FormulasIng", "Porcentaje", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Ingrediente_Merma", deHija("PC0_Modificar_Ingrediente"), pasos({llenarCajas({{"Merma", "100"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "Tab"}, "5"), [] { return textoEn("frmCat_FormulasIng", "Merma", QStringLiteral("5")); },
     "QMessageBox"},
    {"Rechazo_Ingrediente_Merma_Directo", deHija("PC0_Modificar_Ingrediente"), pasos({llenarCajas({{"Merma", "100"}}), pulsar("btActualizar")}),
     trasRechazo({}, "5"), [] { return textoEn("frmCat_FormulasIng", "Merma", QStringLiteral("5")); }, "QMessageBox"},
    {"Rechazo_Ingrediente_Literal", deHija("PC0_Modificar_Ingrediente"),
     pasos({llenarCajas({{"Literal", "A"}, {"Merma", "100"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab"}, "12"), [] { return textoEn("frmCat_FormulasIng", "Literal", QStringLiteral("12")); }, "QMessageBox"},
    // The quantities of a delivery: the refusals leave the focus on "Grabar".
    {"Rechazo_Entrega_CantidadCero", deHija("PM1_MP_Existencias"), pasos({llenarCajas({{"Cantidad", "0"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "5"), [] { return textoEn("frmMov_EntregaMPMOArticulos", "Cantidad", QStringLiteral("5")); },
     "QMessageBox"},
    {"Rechazo_Entrega_KilosFueraDeRango", deHija("PM1_MP_Existencias"),
     pasos({llenarCajas({{"CantidadKU", "999999999999"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab"}, "12"), [] { return textoEn("frmMov_EntregaMPMOArticulos", "CantidadKU", QStringLiteral("12")); },
     "QMessageBox"},
    // The costs with 12.35 in "Costo" when a check refuses: no type of measure, or no description.
    {"Rechazo_CostoConCifra_SinTipo", hija(delMenu("PC1"), {pulsar("Nuevo")}),
     pasos({llenarCajas({{"CostoProduccion", "VAPOR"}, {"Costo", "12.35"}}), pulsar("Grabar")}),
     trasRechazo({"shift+Tab"}, "5"), [] { return textoEn("frmCat_GastosData", "Costo", QStringLiteral("5")); }, "QMessageBox", true},
    {"Rechazo_CostoConCifra_SinDescripcion", hija(delMenu("PC1"), {pulsar("Nuevo")}),
     [] {
         auto* tipo = enActiva<QWidget>("TipoMedicion");
         ASSERT_TRUE(tipo);
         tipo->setFocus();
         QTest::keyClick(tipo, Qt::Key_Down);
         pasos({llenarCajas({{"Costo", "12.35"}}), pulsar("Grabar")})();
     },
     trasRechazo({"shift+Tab"}, "5"), [] { return textoEn("frmCat_GastosData", "Costo", QStringLiteral("5")); }, "QMessageBox", true},
    // The login: a missing password or user puts the focus in the user's box.
    {"Rechazo_Login_SinClave", directa<fLogin>(), pasos({llenarCajas({{"tUsuario", "admin"}, {"tClave", ""}}), pulsar("cLogIn")}),
     trasRechazo({"Tab"}, "125"), [] { return textoEn("fLogin", "tClave", QStringLiteral("125")); }, "QMessageBox"},
    {"Rechazo_Login_SinClave_Usuario", directa<fLogin>(), pasos({llenarCajas({{"tUsuario", "admin"}, {"tClave", ""}}), pulsar("cLogIn")}),
     trasRechazo({"shift+Tab", "Tab"}, "125"), [] { return textoEn("fLogin", "tUsuario", QStringLiteral("125")); }, "QMessageBox"},
    {"Rechazo_Login_SinClave_Usuario_Directo", directa<fLogin>(),
     pasos({llenarCajas({{"tUsuario", "admin"}, {"tClave", ""}}), pulsar("cLogIn")}),
     trasRechazo({}, "125"), [] { return textoEn("fLogin", "tUsuario", QStringLiteral("125")); }, "QMessageBox"},
    {"Rechazo_Login_SinUsuario", directa<fLogin>(), pasos({llenarCajas({{"tUsuario", ""}, {"tClave", "abc"}}), pulsar("cLogIn")}),
     trasRechazo({"Tab"}, "125"), [] { return textoEn("fLogin", "tClave", QStringLiteral("125")); }, "QMessageBox"},
    // A document's expiry date (a masked box): a date that is none puts the focus in the box.
    {"Rechazo_Documento_Vence", documentoModificado(), pasos({llenarCajas({{"Vence", "45132025"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "Tab"}, "0503"), [] { return textoEn("frmCat_LotesDocumentosData", "Vence", QStringLiteral("05-03-")); },
     "QMessageBox"},
    {"Rechazo_Documento_Vence_Directo", documentoModificado(), pasos({llenarCajas({{"Vence", "45132025"}}), pulsar("btActualizar")}),
     trasRechazo({}, "0503"), [] { return textoEn("frmCat_LotesDocumentosData", "Vence", QStringLiteral("05-03-")); }, "QMessageBox"},
    // Pickers whose quantity is refused by Enter in it: the focus comes back to the box with its window, which does not
    // enter it (nothing is selected); Shift+Tab and Tab enter it again.
    {"Rechazo_SolicitudArticulo_Cantidad", deHija("SolProdData_Articulo"),
     cantidadConEnter("", "0"),
     trasRechazo({"shift+Tab", "Tab"}, "25"), [] { return textoEn("frmMov_SolProdArt", "Cantidad", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Monitoreo_Cantidad", deHija("Monitoreo_Nuevo"),
     cantidadConEnter("", "0"),
     trasRechazo({"shift+Tab", "Tab"}, "25"), [] { return textoEn("frmMov_MonitoreoData", "Cantidad", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Fraccionamiento_Cantidad", deHija("Fraccionamiento_Empaque"),
     cantidadConEnter("", "0"),
     trasRechazo({"shift+Tab", "Tab"}, "25"), [] { return textoEn("frmCat_FraccionamientoData", "Cantidad", QStringLiteral("25")); },
     "QMessageBox"},
    // Enter in a picker's quantity while the search found nothing: the search box takes the next search.
    {"Rechazo_SolicitudArticulo_SinArticulo", deHija("SolProdData_Articulo"),
     cantidadConEnter("ZZZ", "5"),
     trasRechazo({"shift+Tab", "shift+Tab"}, "25"), [] { return textoEn("frmMov_SolProdArt", "Consulta", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_SolicitudArticulo_CantidadFueraDeRango", deHija("SolProdData_Articulo"),
     cantidadConEnter("", "999999999999"),
     trasRechazo({"shift+Tab", "Tab"}, "25"), [] { return textoEn("frmMov_SolProdArt", "Cantidad", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Fraccionamiento_SinEmpaque", deHija("Fraccionamiento_Empaque"),
     cantidadConEnter("ZZZ", "5"),
     trasRechazo({"shift+Tab", "shift+Tab"}, "25"),
     [] { return textoEn("frmCat_FraccionamientoData", "Consulta", QStringLiteral("25")); }, "QMessageBox"},
    // An article to open in boxes with no box presentation, no unit presentation, or neither a box presentation nor
    // a lot (two messages): the search box takes another article.
    {"Rechazo_Apertura_SinCaja", deHija("Aperturas_Modificar_Articulo"), articuloAAbrir("AZUCAR FRACCIONADA", "PT-002"),
     trasRechazo({"shift+Tab"}, "25"), [] { return textoEn("frmMov_AperturasArtCon", "Articulo", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Apertura_SinUnidad", deHija("Aperturas_Modificar_Articulo"), articuloAAbrir("SABORIZANTE", "MP-003"),
     trasRechazo({"shift+Tab", "shift+Tab"}, "25"), [] { return textoEn("frmMov_AperturasArtCon", "Articulo", QStringLiteral("25")); },
     "QMessageBox"},
    {"Rechazo_Apertura_SinCajaNiLotes", deHija("Aperturas_Modificar_Articulo"), articuloAAbrir("BEBIDA LIMON", "PT-004"),
     teclas({"Return"}) + trasRechazo({"shift+Tab"}, "25"),
     [] { return textoEn("frmMov_AperturasArtCon", "Articulo", QStringLiteral("25")); }, "QMessageBox"},
    // No warehouse chosen at the closing (the produced line has none yet): the produced quantity's refusal puts the
    // focus in the warehouse list, the returns' leave it on "Grabar".
    {"Rechazo_Cierre_SinBodega",
     pasos({enLaBase({QStringLiteral("UPDATE OrdenPresentaciones SET IdBodega=NULL WHERE IdOrdenProduccion=1007")}),
            deHija("PM6_Producido")}),
     pasos({llenarCajas({{"CantidadP", "5"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab"}, "12"), [] { return textoEn("frmMov_OrdenesCierre01", "KilosP", QStringLiteral("12")); },
     "QMessageBox"},
    {"Rechazo_Devolucion_SinBodega", deHija("PM6_Devolver"), pasos({llenarCajas({{"CantidadDev", "1"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab"}, "12"), [] { return textoEn("frmMov_OrdenesCierre02", "KilosDev", QStringLiteral("12")); },
     "QMessageBox"},
    {"Rechazo_Envase_SinBodega",
     hija(deHija("PM6_Envase"), {escribir("Consulta", ""), teclaEnFila("vsArticulos", nullptr, Qt::Key_Return)}),
     pasos({llenarCajas({{"CantidadDev", "1"}}), pulsar("btActualizar")}),
     trasRechazo({"Tab"}, "5"), [] { return textoEn("frmMov_OrdenesCierre02", "CantidadDev", QStringLiteral("5")); }, "QMessageBox"},
    // The order number asked by the menu's cost detail, refused (no number, no such order): the menu comes back with
    // the focus in its options, and Shift+Tab takes a search in the search box, whole.
    {"Rechazo_Menu_OrdenNoNumero", menuEnGrupo("CO"), pasos({llenarCajas({{"Consulta", "COSTOS"}}), punteroFuera()}),
     teclas({"Tab", "Down", "Return", "x", "Return", "Return", "shift+Tab", "o", "r", "d", "e", "n"}),
     [] { return textoEn("frmMenu", "Consulta", QStringLiteral("orden")); }, nullptr, false, 0},
    {"Rechazo_Menu_OrdenInexistente", menuEnGrupo("CO"), pasos({llenarCajas({{"Consulta", "COSTOS"}}), punteroFuera()}),
     teclas({"Tab", "Down", "Return", "9", "9", "9", "9", "Return", "Return", "shift+Tab", "o", "r", "d", "e", "n"}),
     [] { return textoEn("frmMenu", "Consulta", QStringLiteral("orden")); }, nullptr, false, 0},
    // The presentation gone from the database while its variations are on screen (its number turned negative, and
    // back for the next try): the server refuses the save.
    {"Rechazo_Variaciones_PresentacionBorrada",
     pasos({enLaBase({QStringLiteral("UPDATE Presentaciones SET IdPresentacion=-IdPresentacion WHERE IdPresentacion<0")}),
            deHija("PM2_Costeo_Variaciones")}),
     [] {
         auto* id = enActiva<QLineEdit>("IdPresentacion");
         ASSERT_TRUE(id);
         enLaBase({QStringLiteral("UPDATE Presentaciones SET IdPresentacion=-IdPresentacion WHERE IdPresentacion=%1")
                       .arg(id->text().toLongLong())})();
         pulsar("btActualizar")();
     },
     trasRechazo({"shift+Tab", "shift+Tab"}, "8"), [] { return textoEn("frmCat_ArticulosVariaciones", "Margen", QStringLiteral("8")); },
     "QMessageBox"},
    // A new ingredient that is a component of the version already: the server refuses it, the focus stays on "Grabar".
    {"Rechazo_Ingrediente_YaEsComponente",
     hija(versionCompleta(), {pestana("SSTab1", 1), pulsar("cComponenteNew"), escribir("Consulta", ""),
                              teclaEnFila("vsData", "MP-001", Qt::Key_Return)}),
     pasos({llenarCajas({{"Porcentaje", "5"}}), pulsar("btActualizar")}),
     trasRechazo({"shift+Tab", "shift+Tab", "shift+Tab"}, "25"),
     [] { return textoEn("frmCat_FormulasIng", "Porcentaje", QStringLiteral("25")); }, "QMessageBox"},
    // The costing's first row (presentation 304) gone before its variations open: the window comes up empty with the
    // refusal, the focus in its first box.
    {"Rechazo_Variaciones_SinPresentacion",
     pasos({enLaBase({QStringLiteral("UPDATE Presentaciones SET IdPresentacion=-IdPresentacion WHERE IdPresentacion<0")}), costeo()}),
     pasos({enLaBase({QStringLiteral("UPDATE Presentaciones SET IdPresentacion=-IdPresentacion WHERE IdPresentacion=304")}),
            fila("vsData", nullptr, true)}),
     trasRechazo({"Tab", "shift+Tab"}, "8"), [] { return textoEn("frmCat_ArticulosVariaciones", "CostoMaximo", QStringLiteral("8")); },
     "QMessageBox", false, 1},
};

class TeclasQueAbrenVentanas : public QxTest, public ::testing::WithParamInterface<TeclasQueAbren> {};

TEST_P(TeclasQueAbrenVentanas, TheKeysBehindTheOpeningKeyReachTheWindowItOpens)
{
    if (!conXdotool())
        GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    const TeclasQueAbren& t = GetParam();
    for (int intento = 1; intento <= kIntentos; ++intento) {
        SCOPED_TRACE("try " + std::to_string(intento));
        Forms::descargarTodas();
        asentar();
        // The try's first click is not the second of a double-click with the last click of the try before, at
        // the same place of a window that opens again where it was: a double-click in a box opens its lookup.
        if (intento > 1)
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        gOpener = nullptr;
        gPrompts = &prompts;
        gBandera = t.nuevo;
        gCambiarClave = false;
        t.abrir();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(activoA([] { return activa() != nullptr; })) << "the opener did not open";
        ASSERT_TRUE(ventanaConFoco(activa()));
        setPrompts(nullptr);
        gAbajos.clear();
        const QEvent* ultimaAbajo = nullptr;
        QPointer<QWidget> receptorAbajo;
        FiltroDe contar([&](QObject* o, QEvent* e) {
            if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !e->spontaneous() ||
                static_cast<QKeyEvent*>(e)->key() != Qt::Key_Down)
                return;
            auto* w = static_cast<QWidget*>(o);
            // The same press climbing to the parents of the widget that did not take it.
            if (e == ultimaAbajo && receptorAbajo && w != receptorAbajo && w->isAncestorOf(receptorAbajo))
                return;
            ultimaAbajo = e;
            receptorAbajo = w;
            ++gAbajos[w->window()->metaObject()->className()];
        });
        qApp->installEventFilter(&contar);
        bool enviadas = false;
        QTimer revisor;
        revisor.setInterval(20);
        QObject::connect(&revisor, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (enviadas || !m || QApplication::activeWindow() != m || !m->inherits(t.trasCuadro))
                return;
            enviadas = true;
            teclasJuntas(t.teclas);
        });
        if (t.trasCuadro)
            revisor.start();
        const std::vector<QPointer<QWidget>> antesDeDonde = ventanasVisibles();
        std::string visto;
        // The keys opened no other window: on screen are the windows that were before, and at most the one the row opens.
        const bool rechazo = t.trasCuadro && QLatin1String(t.trasCuadro) == QLatin1String("QMessageBox");
        const int nuevas = t.nuevas >= 0 ? t.nuevas : rechazo ? 0 : 1;
        std::string deMas;
        // A dialog the keys end in holds its own loop until it is answered: its result is read from inside that
        // loop, then Esc closes it and any dialog after it.
        bool juzgado = false;
        QElapsedTimer reloj;
        QTimer juez;
        juez.setInterval(20);
        QObject::connect(&juez, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!enviadas || !d || QApplication::activeWindow() != d)
                return;
            if (!juzgado) {
                visto = t.resultado();
                if (!visto.empty() && reloj.elapsed() < 10000)
                    return;
                juzgado = true;
                if (visto.empty())
                    deMas = ventanasDeMas(antesDeDonde, nuevas);
            }
            QTest::keyClick(d, Qt::Key_Escape);
        });
        if (t.enDialogo)
            juez.start();
        if (t.donde)
            t.donde();
        if (HasFatalFailure()) {
            setPrompts(&prompts);
            return;
        }
        reloj.start();
        if (!t.trasCuadro) {
            enviadas = true;
            teclasJuntas(t.teclas);
        }
        // A box is up while the keys are still being answered; a window that is modal itself (the label settings)
        // is where they land.
        bool bien = QTest::qWaitFor([&] {
            if (t.enDialogo)
                return juzgado;
            if (!enviadas || qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                return false;
            visto = t.resultado();
            return visto.empty();
        }, 10000);
        asentar();
        juez.stop();
        revisor.stop();
        qApp->removeEventFilter(&contar);
        if (t.enDialogo && !juzgado)
            visto = t.resultado();
        bien = bien && visto.empty();
        if (bien && !t.enDialogo)
            deMas = ventanasDeMas(antesDeDonde, nuevas);
        std::string cuadro = nombreDe(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            cuadro += " \"" + m->text().toStdString() + "\"";
        for (int n = 0; n < 10 && qobject_cast<QDialog*>(QApplication::activeModalWidget()); ++n)
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        setPrompts(&prompts);
        ASSERT_TRUE(enviadas) << "no " << (t.trasCuadro ? t.trasCuadro : "window") << " came up for the keys";
        EXPECT_TRUE(bien) << t.nombre << ": " << (visto.empty() ? "a box was left open: " + cuadro : visto + "; box: " + cuadro);
        EXPECT_TRUE(deMas.empty()) << t.nombre << ": " << deMas;
        if (!bien || !deMas.empty())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Abren, TeclasQueAbrenVentanas, ::testing::ValuesIn(kTeclasQueAbren),
                         [](const ::testing::TestParamInfo<TeclasQueAbren>& i) { return std::string(i.param.nombre); });

// The figure a cell reads, without the currency sign ("$." too) and the spaces its format adds.
double cifraDeCelda(const FlexGrid* g, int fila, int col)
{
    QString cifra = g->TextMatrix(fila, col);
    cifra.remove(QRegularExpression(QStringLiteral("^[^0-9-]+"))).remove(QLatin1Char(' '));
    return ValorNumerico(cifra);
}

// Whether a cell holds `texto`: as the same figure where it is one, else as the same text.
bool celdaLee(const FlexGrid* g, int fila, int col, const char* texto)
{
    bool cifra = false;
    const double v = QString::fromLatin1(texto).toDouble(&cifra);
    return cifra ? cifraDeCelda(g, fila, col) == v : g->TextMatrix(fila, col) == QString::fromUtf8(texto);
}

// The figure the database holds for the row: `sentencia` with %1 the row's key (the grid's column 1).
std::optional<double> guardadoDe(standin::Servidor& srv, const char* sentencia, const FlexGrid* g, int fila)
{
    const db::Answer a = srv.query(QString::fromUtf8(sentencia).arg(g->TextMatrix(fila, 1)));
    if (a.rowCount() == 0 || a.value(0, 0).isNull())
        return std::nullopt;
    return a.value(0, 0).toDouble();
}

// Two texts typed on a cell in one stream, an ending key between them (Enter, Tab, Shift+Tab, Up, Down): the
// ending key commits the first at once, and the second starts the next edit where the key left the focus.
struct CeldaTecleada {
    const char* nombre;
    std::function<void()> abrir;
    const char* grid;
    const char* columna;
    const char* fila = nullptr; // a text of the row; null: the last row, the first for a move down
    const char* fin = "Return";
    const char* primera = "10";
    const char* segunda = "20";
    // Where the second edit opens: rows below the first cell (above when negative), same column.
    int filas = 0;
    // Tab and Shift+Tab leave the grid: the control the focus goes to, which takes the second text where it
    // is a text box.
    const char* foco = nullptr;
    // The statement that reads back the figure the commit sent, %1 the row's key.
    const char* guardado = nullptr;
};

void PrintTo(const CeldaTecleada& c, std::ostream* os) { *os << c.nombre; }

// Empty when the keys behind the ending key went where they belong, else what the program did with them.
std::string segundaEdicion(const CeldaTecleada& d, const FlexGrid* g, int fila, int col)
{
    QWidget* f = QApplication::focusWidget();
    const QString segunda = QString::fromUtf8(d.segunda);
    if (d.foco) {
        if (!f || f->objectName() != QLatin1String(d.foco))
            return "the focus is in " + nombreDe(f) + ", not in " + d.foco;
        if (auto* caja = qobject_cast<QLineEdit*>(f); caja && caja->text() != segunda)
            return std::string(d.foco) + " reads \"" + caja->text().toStdString() + "\"";
        if (g->ColEditada() >= 0)
            return "an editor is still open in the grid";
        return {};
    }
    auto* e = qobject_cast<QLineEdit*>(f);
    if (!e || !g->isAncestorOf(e))
        return "the focus is in " + nombreDe(f) + ", not in an edit of the grid";
    if (e->text() != segunda)
        return "the edit holds \"" + e->text().toStdString() + "\"";
    if (g->ColEditada() != col || g->Row() != fila + d.filas)
        return "the edit is in row " + std::to_string(g->Row()) + ", column " + std::to_string(g->ColEditada()) +
               ", not in row " + std::to_string(fila + d.filas) + ", column " + std::to_string(col);
    return {};
}

std::function<void()> finalizarOrden(int pestanaFin)
{
    return hija(delMenu("PM0"), {fila("vsData", "1005"), boton("F"), pestana("SSTab1", pestanaFin)});
}

std::function<void()> explosion() { return hija(directa<frmRep_Explosion>(), {pulsar("cCargar")}); }

constexpr const char* kCostoFinal = "SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=%1";
constexpr const char* kHorasValidas = "SELECT HorasValidas FROM OrdenOperarios WHERE IdTabla=%1";

const CeldaTecleada kCeldasTecleadas[] = {
    {"Orden_Presentaciones", ordenEnEdicion(0), "vsData", "Cantidad", "301"},
    {"Orden_Costos", ordenEnEdicion(1), "vsGastos", "Cantidad", "MANO DE OBRA DIRECTA"},
    // Only "M" (a helper) and "R" (the responsible) are taken: the responsible, worker 1, made a helper.
    {.nombre = "Orden_Operarios", .abrir = ordenEnEdicion(2), .grid = "vsOperarios", .columna = "Participación", .fila = "1",
     .primera = "M", .segunda = "R"},
    // The finishing window sends each committed figure to the order at once.
    {.nombre = "Finalizar_Costos", .abrir = finalizarOrden(3), .grid = "vsCostos", .columna = "Horas Validas", .guardado = kCostoFinal},
    {.nombre = "Finalizar_Operarios", .abrir = finalizarOrden(4), .grid = "vsOpe", .columna = "Horas Validas", .guardado = kHorasValidas},
    {"Formula_Empaque", hija(versionCompleta(), {pestana("SSTab1", 2)}), "vsPresentaciones", "Margen (%)", "302"},
    {"Formula_CostoEstandar", hija(versionCompleta(), {pestana("SSTab1", 2)}), "vsPresentaciones", "Costo P. Std.", "302"},
    {"Formula_Costos_Cantidad", hija(versionCompleta(), {boton("K1")}), "vsData", "Cantidad"},
    {"Formula_Costos_Kilo", hija(versionCompleta(), {boton("K1")}), "vsData", "Costo Kilo/Unidad"},
    // The costing's final price.
    {"Costeo_Precio", costeo(), "vsData", "Precio Final"},
    {"Plan_Gastos", hija(delMenu("PM10"), {fila("vsData", "PLAN DE REPOSICION"), boton("M"), pulsar("cmdGenerar")}), "vsGastos", "Cantidad"},
    {"Explosion_Cantidad", explosion(), "vsData", "Cantidad en Kg/Uni"},
    // The order's lines come with its number and Enter.
    {"Adicional_Solicitud", hija(delMenu("PM4"), {boton("N"), escribir("IdOrdenProduccion", "1005")}), "vsData", "Esta Solicitud"},
    // Only "S" (supply) and "P" (produce) are taken.
    {.nombre = "Planeacion_Decision", .abrir = hija(delMenuAnterior("frmMov_Planeacion"), {elegir("IdAreaProduccion", "TODAS LAS AREAS")}),
     .grid = "vsData", .columna = "[S]urtir o [P]roducir", .primera = "S", .segunda = "P"},
    // The arrows end the edit as Enter does, and the next edit is the next row's.
    {.nombre = "Orden_Presentaciones_Abajo", .abrir = ordenEnEdicion(0), .grid = "vsData", .columna = "Cantidad", .fila = "301", .fin = "Down", .filas = 1},
    {.nombre = "Orden_Presentaciones_Arriba", .abrir = ordenEnEdicion(0), .grid = "vsData", .columna = "Cantidad", .fin = "Up", .filas = -1},
    {.nombre = "Explosion_Abajo", .abrir = explosion(), .grid = "vsData", .columna = "Cantidad en Kg/Uni", .fin = "Down", .filas = 1},
    {.nombre = "Explosion_Arriba", .abrir = explosion(), .grid = "vsData", .columna = "Cantidad en Kg/Uni", .fin = "Up", .filas = -1},
    {.nombre = "Formula_Costos_Abajo", .abrir = hija(versionCompleta(), {boton("K1")}), .grid = "vsData", .columna = "Cantidad", .fin = "Down", .filas = 1},
    {.nombre = "Formula_Costos_Arriba", .abrir = hija(versionCompleta(), {boton("K1")}), .grid = "vsData", .columna = "Cantidad", .fin = "Up", .filas = -1},
    // Tab and Shift+Tab end the edit and leave the grid, as they do with no editor open.
    {.nombre = "Orden_Presentaciones_Tab", .abrir = ordenEnEdicion(0), .grid = "vsData", .columna = "Cantidad", .fila = "301", .fin = "Tab", .foco = "btActualizar"},
    {.nombre = "Orden_Presentaciones_ShiftTab", .abrir = ordenEnEdicion(0), .grid = "vsData", .columna = "Cantidad", .fila = "301", .fin = "shift+Tab", .foco = "qt_tabwidget_tabbar"},
    {.nombre = "Explosion_Tab", .abrir = explosion(), .grid = "vsData", .columna = "Cantidad en Kg/Uni", .fin = "Tab", .foco = "IdArticuloIni"},
    {.nombre = "Explosion_ShiftTab", .abrir = explosion(), .grid = "vsData", .columna = "Cantidad en Kg/Uni", .fin = "shift+Tab", .foco = "cExport2"},
    {.nombre = "Costeo_Precio_Tab", .abrir = costeo(), .grid = "vsData", .columna = "Precio Final", .fin = "Tab", .foco = "cDetalle"},
    {.nombre = "Costeo_Precio_ShiftTab", .abrir = costeo(), .grid = "vsData", .columna = "Precio Final", .fin = "shift+Tab", .foco = "btRegresar"},
};

class CeldasTecleadas : public QxTest, public ::testing::WithParamInterface<CeldaTecleada> {};

TEST_P(CeldasTecleadas, AnEndingKeyEndsTheEditAtOnceAndTheKeysBehindItGoWhereItLeftTheFocus)
{
    if (!conXdotool())
        GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    const CeldaTecleada& d = GetParam();
    gOpener = nullptr;
    gPrompts = &prompts;
    d.abrir();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(activoA([] { return qobject_cast<Form*>(activa()) != nullptr; })) << "the window did not open";
    ASSERT_TRUE(ventanaConFoco(activa()));
    auto* g = enActiva<FlexGrid>(d.grid);
    ASSERT_TRUE(g && g->isVisible()) << "no grid " << d.grid;
    const int col = columnaTitulada(g, d.columna);
    ASSERT_GE(col, 0) << "no column " << d.columna;
    int fila = d.filas > 0 ? g->FixedRows() : g->Rows() - 1;
    for (int r = g->FixedRows(); d.fila && r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == QString::fromUtf8(d.fila))
                fila = r;
    ASSERT_GE(fila, g->FixedRows());
    ASSERT_GE(fila + d.filas, g->FixedRows()) << "no row above";
    ASSERT_LT(fila + d.filas, g->Rows()) << "no row below";
    // The first text must change the cell, or its check could not fail.
    ASSERT_FALSE(celdaLee(g, fila, col, d.primera)) << "the cell reads " << d.primera << " already";
    if (d.guardado) {
        const auto antes = guardadoDe(servidor(), d.guardado, g, fila);
        ASSERT_NE(antes, std::optional<double>(ValorNumerico(QString::fromLatin1(d.primera)))) << "the database holds " << d.primera << " already";
    }
    const QStringList tecleo =
        teclasDe(QString::fromUtf8(d.primera)) + QStringList{QString::fromLatin1(d.fin)} + teclasDe(QString::fromUtf8(d.segunda));
    setPrompts(nullptr);
    for (int intento = 1; intento <= kIntentos; ++intento) {
        SCOPED_TRACE("try " + std::to_string(intento));
        const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
        g->scrollTo(celda);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus() && g->ColEditada() < 0; })) << "the grid did not take the click";
        teclasJuntas(tecleo);
        std::string visto;
        const bool bien = QTest::qWaitFor([&] {
            if (QApplication::activeModalWidget())
                return false;
            visto = segundaEdicion(d, g, fila, col);
            return visto.empty();
        }, 5000);
        asentar();
        const std::string cuadro = nombreDe(QApplication::activeModalWidget());
        while (QWidget* m = QApplication::activeModalWidget())
            QTest::keyClick(m, Qt::Key_Escape);
        EXPECT_TRUE(bien) << d.nombre << ": " << visto << "; box: " << cuadro;
        EXPECT_TRUE(celdaLee(g, fila, col, d.primera)) << d.nombre << ": the cell reads \"" << g->TextMatrix(fila, col).toStdString() << "\"";
        if (d.guardado) {
            EXPECT_EQ(guardadoDe(servidor(), d.guardado, g, fila), std::optional<double>(ValorNumerico(QString::fromLatin1(d.primera))))
                << d.nombre << ": the database does not hold the committed figure";
        }
        if (g->ColEditada() >= 0 && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->ColEditada() < 0; }));
        if (HasFailure())
            break;
    }
    setPrompts(&prompts);
}

INSTANTIATE_TEST_SUITE_P(Celdas, CeldasTecleadas, ::testing::ValuesIn(kCeldasTecleadas),
                         [](const ::testing::TestParamInfo<CeldaTecleada>& i) { return std::string(i.param.nombre); });

} // namespace
