#include "AbrirVentana.h"
#include "EdicionGrid.h"
#include "EleccionLista.h"
#include "QxTest.h"
#include "ClicUsuario.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_GastosData.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "closing/frmMov_OrdenesCierre01.h"
#include "closing/frmMov_OrdenesCierre02.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "delivery/frmMov_Monitoreo.h"
#include "delivery/frmMov_MonitoreoData.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "delivery/frmMov_SolProdAdicionalData.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasEmpNew.h"
#include "orders/frmMov_FormulasCon.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesFin.h"
#include "planning/frmMov_ReqCon.h"
#include "planning/frmMov_ReqArtNew.h"
#include "planning/frmMov_ReqData.h"
#include "planning/frmMov_SolProdArt.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "shell/Despacho.h"
#include "shell/Globales.h"
#include "formulas/frmCat_FormulasCos.h"
#include "orders/frmMov_OrdenesNew.h"
#include "planning/frmRep_Explosion.h"
#include "platform/Form.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using CifrasTecleadas = QxTest;

QString rechazo(const QString& campo, const QString& texto,
                const QString& rango = QStringLiteral("-99999999999.9999 a 99999999999.9999"))
{
    return campo + QStringLiteral(": El valor \"") + texto + QStringLiteral("\" esta fuera del rango permitido (de ") + rango +
           QStringLiteral(").");
}

// Types into a box as a user does and leaves it with a click on the button that reads it.
void teclearYPulsar(QLineEdit* caja, const QString& texto, QPushButton* boton)
{
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
}

// What a try showed: the text the window read (as the box or the editor held it when the user committed),
// and what the box, cell or line showed before the try and after it.
struct Intento {
    QString leido;
    QString rotulo; // a grid's: the heading of the column typed into
    QString antes;
    QString despues;
};

// Forgets what the window sent while it opened: only what the try sends counts.
std::function<void()> gOlvidarEnvios;

// A cell typed as a user does (click, keys, Enter); the editor's text at Enter is what the window reads.
Intento teclearCelda(FlexGrid* g, int fila, int col, const QString& texto)
{
    Intento i;
    i.rotulo = g->TextMatrix(0, col);
    i.antes = g->TextMatrix(fila, col);
    gOlvidarEnvios();
    clicParaEditar(g, fila, col);
    QTest::keyClicks(g, texto.left(1));
    QLineEdit* ed = editorAbierto(g);
    EXPECT_TRUE(ed) << "the key did not start an edit";
    if (!ed)
        return i;
    QTest::keyClicks(ed, texto.mid(1));
    i.leido = ed->text();
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    i.despues = g->TextMatrix(fila, col);
    return i;
}

// A box typed as a user does, then the key or click that has the window read it; a box keeps the text.
Intento teclearCaja(QLineEdit* caja, const QString& texto, const std::function<void()>& leer)
{
    gOlvidarEnvios();
    QTest::mouseClick(caja, Qt::LeftButton);
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    Intento i{caja->text(), {}, caja->text(), {}};
    QPointer<QLineEdit> viva(caja);
    leer();
    QApplication::processEvents();
    i.despues = viva ? caja->text() : QStringLiteral("(the window closed)");
    return i;
}

// The row of `g` where some column reads `texto`, clicked.
int clicFila(FlexGrid* g, const QString& texto)
{
    int visible = 0;
    while (visible < g->Cols() - 1 && (g->ColHidden(visible) || visible < g->FixedCols()))
        ++visible;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == texto) {
                const int col = g->ColHidden(c) || c < g->FixedCols() ? visible : c;
                g->scrollTo(g->model()->index(r - g->FixedRows(), col));
                clicCelda(g, r, col);
                return r;
            }
    ADD_FAILURE() << "no row reads " << texto.toStdString();
    return -1;
}

// The item of `l` whose first column reads `texto`, clicked.
void clicItem(ListView* l, const QString& texto)
{
    for (int i = 1; i <= l->count(); ++i)
        if (ListView::texto(l->ListItem(i)) == texto) {
            l->scrollToItem(l->ListItem(i));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->ListItem(i)).center());
            return;
        }
    ADD_FAILURE() << "no item " << texto.toStdString();
}

void enter(QWidget* w)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
}

template <class T>
T* abrirDelMenu(const char* codigo)
{
    EXPECT_TRUE(abrirVentana(QString::fromLatin1(codigo))) << codigo;
    return esperarActiva<T>();
}

// Order entry with the orange drink's formula picked through its lookup.
frmMov_OrdenesNew* ordenConFormula()
{
    auto* l = abrirDelMenu<frmMov_OrdenesCon>("PM0");
    clicBoton(l->tbProduccion, "N");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    QTest::keyRelease(w->IdFormula, Qt::Key_F1);
    auto* p = esperarActiva<frmMov_FormulasCon>();
    QTest::keyClicks(p->Consulta, "naranja");
    enter(p->Consulta);
    enter(p->lvData);
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->isEnabled() && QApplication::activeWindow() == w; }));
    return w;
}

frmMov_OrdenesFin* ordenAFinalizar()
{
    auto* l = abrirDelMenu<frmMov_OrdenesCon>("PM0");
    clicFila(l->vsData, QStringLiteral("1005"));
    clicBoton(l->tbProduccion, "F");
    return esperarActiva<frmMov_OrdenesFin>();
}

frmCat_FormulasData* editorDeFormula(const char* formula, const char* version)
{
    auto* l = abrirActiva<frmCat_FormulasCon>();
    enter(l->Consulta);
    clicFila(l->vsData, QString::fromLatin1(formula));
    QTest::mouseClick(l->cModificar, Qt::LeftButton);
    auto* e = esperarActiva<frmCat_FormulasData>();
    const int fila = e->IdVersion->findText(QString::fromLatin1(version));
    EXPECT_GE(fila, 0) << version;
    EXPECT_TRUE(elegirEnLista(e->IdVersion, fila, true)) << version;
    return e;
}

// PC1's "Nuevo": a cost item named and measured, its cost typed, then "Grabar".
Intento costoNuevo(const QString& texto)
{
    auto* l = abrirDelMenu<frmCat_Gastos>("PC1");
    QTest::mouseClick(l->cNuevo, Qt::LeftButton);
    auto* d = esperarActiva<frmCat_GastosData>();
    QTest::keyClicks(d->CostoProduccion, "horno");
    d->TipoMedicion->setCurrentIndex(d->TipoMedicion->findText(QStringLiteral("HORA")));
    return teclearCaja(d->Costo, texto, [d] { QTest::mouseClick(d->btActualizar, Qt::LeftButton); });
}

} // namespace

// Every box, grid column and input box where a window reads a typed figure: a figure past the range (or
// just past the top as typed, though a double cannot tell it from the top) gets the one range message, naming what the
// user sees and quoting the text as the window read it; nothing is written, and the box keeps the text
// as typed, the cell or line what it held.
TEST_F(CifrasTecleadas, PastTheRangeEveryFigureBoxSaysSoAndSendsNothing)
{
    struct Caja {
        const char* ventana;
        QString campo; // empty: the heading of the grid column typed into
        std::function<Intento(const QString&)> teclear;
        bool exponente; // the box takes an "e" (no digit filter)
        bool queda;     // true: a box keeps the text as typed; false: what it showed before the try
        QString rango = QStringLiteral("-99999999999.9999 a 99999999999.9999");
    };
    const auto explosion = [](const QString& texto) {
        auto* w = abrirActiva<frmRep_Explosion>();
        QTest::keyClicks(w->IdArticuloIni, "PT-001");
        QTest::keyClicks(w->IdArticuloFin, "PT-002");
        QTest::mouseClick(w->cCargar, Qt::LeftButton);
        teclearCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, QStringLiteral("5"));
        return teclearCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, texto);
    };
    const auto costos = [](int col) {
        return [col](const QString& texto) {
            auto* e = editorDeFormula("1", "PRUEBA SIN AZUCAR COMPLETA");
            clicBoton(e->findChild<Toolbar*>(), "K1");
            auto* w = esperarActiva<frmCat_FormulasCos>();
            return teclearCelda(w->vsData, 1, col, texto);
        };
    };
    const auto presentaciones = [](int col) {
        return [col](const QString& texto) {
            auto* e = editorDeFormula("2", "FRACCIONADO ESTANDAR");
            QTest::mouseClick(e->SSTab1->tabBar(), Qt::LeftButton, {}, e->SSTab1->tabBar()->tabRect(2).center());
            return teclearCelda(e->vsPresentaciones, 1, col, texto);
        };
    };
    const auto cantidadAProducir = [](const QString& texto) {
        auto* w = ordenConFormula();
        return teclearCaja(w->CantidadPro, texto, [w] { QTest::mouseClick(w->btActualizar, Qt::LeftButton); });
    };
    const auto ordenCelda = [](FlexGrid* frmMov_OrdenesNew::*grid, int col) {
        return [grid, col](const QString& texto) {
            auto* w = ordenConFormula();
            return teclearCelda(w->*grid, 1, col, texto);
        };
    };
    const auto finalizar = [](FlexGrid* frmMov_OrdenesFin::*grid, int col) {
        return [grid, col](const QString& texto) { return teclearCelda(ordenAFinalizar()->*grid, 1, col, texto); };
    };
    const auto precioFinal = [](const QString& texto) {
        auto* l = abrirDelMenu<frmMov_OrdenConta>("PM2");
        const int r = clicFila(l->vsData, QStringLiteral("1007"));
        dobleClicCelda(l->vsData, r, l->vsData->Col());
        EXPECT_TRUE(QTest::qWaitFor([] { return Forms::existe<frmMov_OrdenContaDet>(); }, 5000));
        auto* d = esperarActiva<frmMov_OrdenContaDet>();
        return teclearCelda(d->vsData, 1, 27, texto);
    };
    const auto adicional = [](const QString& texto) {
        auto* l = abrirDelMenu<frmMov_SolProdAdicionalCon>("PM4");
        clicBoton(l->tbProduccion, "N");
        auto* d = esperarActiva<frmMov_SolProdAdicionalData>();
        QTest::keyClicks(d->IdOrdenProduccion, "1005");
        enter(d->IdOrdenProduccion);
        return teclearCelda(d->vsData, 1, frmMov_SolProdAdicionalData::ColSolicitud, texto);
    };
    // An input box over a grid line: the answer typed, the line's figure before and after.
    const auto lote = [this](const QString& texto) {
        auto* l = abrirDelMenu<frmMov_EntregaMPMOCon>("PM1");
        clicFila(l->vsData, QStringLiteral("1003"));
        clicBoton(l->tbProduccion, "MP");
        auto* d = esperarActiva<frmMov_EntregaMPMOData>();
        clicCelda(d->vsDetalle, 1, frmMov_EntregaMPMOData::LotCantidad);
        Intento i{texto, {}, d->vsDetalle->TextMatrix(1, frmMov_EntregaMPMOData::LotCantidad), {}};
        prompts.entradas = {texto};
        gOlvidarEnvios();
        QTest::keyClick(d->vsDetalle, Qt::Key_Return);
        i.despues = d->vsDetalle->TextMatrix(1, frmMov_EntregaMPMOData::LotCantidad);
        return i;
    };
    const auto requisicion = [this](const QString& texto) {
        auto* l = abrirDelMenu<frmMov_ReqCon>("PM3");
        const int r = clicFila(l->vsData, l->vsData->TextMatrix(1, frmMov_ReqCon::ColNumero));
        dobleClicCelda(l->vsData, r, frmMov_ReqCon::ColNumero);
        auto* d = esperarActiva<frmMov_ReqData>();
        clicCelda(d->vsData, 1, frmMov_ReqData::ColCantidad);
        Intento i{texto, {}, d->vsData->TextMatrix(1, frmMov_ReqData::ColCantidad), {}};
        prompts.entradas = {texto};
        gOlvidarEnvios();
        QTest::keyClick(d->vsData, Qt::Key_Return);
        i.despues = d->vsData->TextMatrix(1, frmMov_ReqData::ColCantidad);
        return i;
    };
    const auto empaque = [this](const QString& texto) {
        auto* e = editorDeFormula("3", "FRACCIONADO ESTANDAR");
        QTest::mouseClick(e->SSTab1->tabBar(), Qt::LeftButton, {}, e->SSTab1->tabBar()->tabRect(2).center());
        clicFila(e->vsPresentaciones, QStringLiteral("306")); // the others are in open orders: their packing stays
        const int antes = e->lvEmpaque->count();
        QTest::mouseClick(e->cEmpMas, Qt::LeftButton);
        auto* emp = esperarActiva<frmCat_FormulasEmpNew>();
        QTest::keyClicks(emp->Consulta, "bolsa");
        enter(emp->Consulta);
        clicItem(emp->lvData, QStringLiteral("201"));
        prompts.entradas = {texto};
        gOlvidarEnvios();
        enter(emp->lvData);
        return Intento{texto, {}, QString::number(antes), QString::number(e->lvEmpaque->count())};
    };
    const auto minimo = [](const QString& texto) {
        auto* l = abrirActiva<frmMov_Monitoreo>();
        QTest::mouseClick(l->cNuevo, Qt::LeftButton);
        auto* d = esperarActiva<frmMov_MonitoreoData>();
        QTest::keyClicks(d->Consulta, "naranja");
        enter(d->Consulta);
        d->lvBodegas->setMarcado(d->lvBodegas->ListItem(1), true);
        return teclearCaja(d->Cantidad, texto, [d] { enter(d->Cantidad); });
    };
    const auto solicitud = [](const QString& texto) {
        auto* w = abrirActiva<frmMov_SolProdArt>();
        QTest::keyClicks(w->Consulta, "naranja");
        enter(w->Consulta);
        clicItem(w->lvData, ListView::texto(w->lvData->ListItem(1)));
        return teclearCaja(w->Cantidad, texto, [w] { QTest::keyClick(w->Cantidad, Qt::Key_Return); });
    };
    const auto requisicionNueva = [this](const QString& texto) {
        auto* l = abrirDelMenu<frmMov_ReqCon>("PM3");
        const int r = clicFila(l->vsData, l->vsData->TextMatrix(1, frmMov_ReqCon::ColNumero));
        dobleClicCelda(l->vsData, r, frmMov_ReqCon::ColNumero);
        auto* d = esperarActiva<frmMov_ReqData>();
        const int lineas = d->vsData->Rows();
        clicBoton(d->Toolbar1, "A");
        auto* a = esperarActiva<frmMov_ReqArtNew>();
        QTest::keyClicks(a->Consulta, "PT");
        enter(a->Consulta);
        clicCelda(a->vsData, 1, frmMov_ReqArtNew::ColCodigo);
        prompts.entradas = {texto};
        gOlvidarEnvios();
        QTest::keyClick(a->vsData, Qt::Key_Return);
        return Intento{texto, {}, QString::number(lineas), QString::number(d->vsData->Rows())};
    };
    // The customer lookup in its margin mode: the dialog stays open after a refusal.
    const auto margenCliente = [this](const QString& texto) {
        gFormOrigen = abrirActiva<frmRep_Explosion>();
        gTipoConsulta = 9;
        gModoRetorno = QStringLiteral("ESP15");
        auto* z = abrirActiva<zConsultas>();
        enter(z->Consulta);
        clicItem(z->lvData, ListView::texto(z->lvData->ListItem(1)));
        prompts.entradas = {texto};
        gOlvidarEnvios();
        QPointer<zConsultas> viva(z);
        QTest::keyClick(z->lvData, Qt::Key_Return);
        QApplication::processEvents();
        return Intento{texto, {}, QStringLiteral("abierta"), viva && viva->isVisible() ? QStringLiteral("abierta") : QString()};
    };
    const Caja cajas[] = {
        {"frmRep_Explosion", {}, explosion, true, false},
        {"frmCat_FormulasCos", {}, costos(frmCat_FormulasCos::ColCantidad), true, false},
        {"frmCat_FormulasCos", {}, costos(frmCat_FormulasCos::ColCostoKilo), true, false},
        {"frmCat_FormulasData", {}, presentaciones(frmCat_FormulasData::PreMargen), false, false},
        {"frmCat_FormulasData", {}, presentaciones(frmCat_FormulasData::PreCostoStd), false, false},
        {"frmCat_FormulasEmpNew", QStringLiteral("Cantidad"), empaque, true, false},
        {"frmMov_OrdenesNew", QStringLiteral("Cantidad a Producir"), cantidadAProducir, false, true},
        {"frmMov_OrdenesNew", {}, ordenCelda(&frmMov_OrdenesNew::vsData, 5), false, false},
        {"frmMov_OrdenesNew", {}, ordenCelda(&frmMov_OrdenesNew::vsGastos, 4), false, false},
        {"frmMov_OrdenesFin", {}, finalizar(&frmMov_OrdenesFin::vsCostos, 4), false, false},
        {"frmMov_OrdenesFin", {}, finalizar(&frmMov_OrdenesFin::vsOpe, 3), false, false},
        {"frmMov_OrdenContaDet", {}, precioFinal, true, false},
        {"frmMov_SolProdAdicionalData", {}, adicional, true, false},
        {"frmMov_EntregaMPMOData", QStringLiteral("Cantidad"), lote, true, false},
        {"frmMov_ReqData", QStringLiteral("Cantidad"), requisicion, true, false},
        {"frmMov_ReqArtNew", QStringLiteral("Cantidad"), requisicionNueva, true, false},
        {"frmMov_SolProdArt", QStringLiteral("Cantidad"), solicitud, false, true},
        {"zConsultas", QStringLiteral("% Margen"), margenCliente, true, false},
        {"frmCat_GastosData", QStringLiteral("Costo"), costoNuevo, false, true},
        {"frmMov_MonitoreoData", QStringLiteral("Ingrese el Minimo a monitorear en Kilos y/o Unidades"), minimo, false, true},
    };
    gOlvidarEnvios = [this] {
        grabadora().calls.clear();
        grabadora().textos.clear();
    };
    QStringList textos = {QStringLiteral("99999999999999999999"), QStringLiteral("100000000000"),
                          QStringLiteral("99999999999.99991")};
    for (const Caja& c : cajas) {
        for (const QString& texto : textos + (c.exponente ? QStringList{QStringLiteral("1e20")} : QStringList{})) {
            SCOPED_TRACE(std::string(c.ventana) + " " + c.campo.toStdString() + " " + texto.toStdString());
            prompts.limpiar();
            grabadora().calls.clear();
            grabadora().textos.clear();
            const Intento i = c.teclear(texto);
            if (LeerNumero(i.leido).valido()) {
                // The box's length limit cut the text to a figure within the range: nothing to refuse.
                EXPECT_NE(i.leido, texto);
                Forms::descargarTodas();
                continue;
            }
            QStringList dichos;
            for (const auto& m : prompts.mostrados)
                if (m.tipo == QLatin1String("mensaje"))
                    dichos << m.texto;
            EXPECT_EQ(dichos.join(QLatin1Char('\n')).toStdString(),
                      rechazo(c.campo.isEmpty() ? i.rotulo : c.campo, i.leido, c.rango).toStdString());
            for (const QString& s : enviados())
                EXPECT_FALSE(s.contains(QStringLiteral("zubSet"), Qt::CaseInsensitive)) << qPrintable(s);
            EXPECT_EQ(i.despues.toStdString(), (c.queda ? i.leido : i.antes).toStdString());
            Forms::descargarTodas();
        }
    }
}

// The edge itself: 99999999999.99 is the largest figure a two-decimal box takes and stores as it stands.
TEST_F(CifrasTecleadas, TheLargestFigureIsShownAndStoredWithTheBoxsDecimals)
{
    auto* w = Formulario<frmCat_FormulasCos>();
    setTag(w, QStringLiteral("11"));
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString id = w->vsData->TextMatrix(1, frmCat_FormulasCos::ColId);
    const struct {
        const char* texto;
        const char* muestra;
        const char* guarda;
    } casos[] = {
        {"99999999999.99", "99,999,999,999.99", "99999999999.99"},
        {"12345678901.23", "12,345,678,901.23", "12345678901.23"},
        {"1.236", "1.24", "1.236"}, // shown with the column's decimals, stored as typed
    };
    for (const auto& c : casos) {
        editarCelda(w->vsData, 1, frmCat_FormulasCos::ColCantidad, QString::fromLatin1(c.texto));
        EXPECT_EQ(w->vsData->TextMatrix(1, frmCat_FormulasCos::ColCantidad), c.muestra);
        EXPECT_EQ(servidor().query(QStringLiteral("SELECT Cantidad FROM FormulaCostos WHERE IdTabla=?"), {id.toLongLong()})
                      .value(0, 0)
                      .toDouble(),
                  ValorNumerico(c.guarda))
            << c.texto;
    }
    EXPECT_EQ(prompts.textos(), QStringList{});
    Forms::descargarTodas();

    // Order entry's quantity to produce shows the typed cents, not a figure rounded to 15 digits.
    auto* o = ordenConFormula();
    QTest::mouseClick(o->CantidadPro, Qt::LeftButton);
    QTest::keyClicks(o->CantidadPro, "99999999999.99");
    QTest::keyClick(o->CantidadPro, Qt::Key_Tab);
    EXPECT_EQ(o->CantidadPro->text(), "99,999,999,999.99");
    EXPECT_EQ(ValorNumerico(o->CantidadPro->text()), 99999999999.99);
}

// A figure the window derives from a typed one is refused naming the box the user typed into or that
// shows it, never the parameter it would be sent as.
TEST_F(CifrasTecleadas, ADerivedFigureIsRefusedByTheCaptionOfItsBox)
{
    const auto devolver = [](const QString& texto) {
        auto* d = Formulario<frmMov_OrdenesCierre02>();
        setTag(d, QStringLiteral("E1MP"));
        setTag(d->KilosDev, QStringLiteral("12"));
        d->Factor->setText(QStringLiteral("12"));
        mostrar(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        teclearYPulsar(d->CantidadDev, texto, d->btActualizar);
    };
    const auto producido = [](const QString& texto) {
        auto* d = Formulario<frmMov_OrdenesCierre01>();
        setTag(d, QStringLiteral("1"));
        setTag(d->CantidadAP, QStringLiteral("12"));
        setTag(d->IdBodega, QStringLiteral("B03"));
        mostrar(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        teclearYPulsar(d->CantidadP, texto, d->btActualizar);
    };
    const struct {
        std::function<void(const QString&)> teclear;
        const char* campo;
        const char* citado;
    } casos[] = {
        {devolver, "Kilos / Unidades a Devolver", "1,199,999,999,988.0000"},
        {producido, "Cantidad Producida", "1,199,999,999,988.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        prompts.limpiar();
        grabadora().calls.clear();
        grabadora().textos.clear();
        c.teclear(QStringLiteral("99999999999"));
        EXPECT_EQ(prompts.textos(), QStringList{rechazo(QString::fromUtf8(c.campo), QString::fromLatin1(c.citado))});
        for (const QString& s : enviados())
            EXPECT_FALSE(s.contains(QStringLiteral("zubSet"), Qt::CaseInsensitive)) << qPrintable(s);
        Forms::descargarTodas();
    }
}

// A figure inside the range that the two decimals of a cell or box would carry past the top is refused before
// anything is sent, quoting the text as read and what it would become, and naming what the user sees.
TEST_F(CifrasTecleadas, AFigureTheTwoDecimalsCarryPastTheTopIsRefusedSayingSo)
{
    const auto finalizar = [](FlexGrid* frmMov_OrdenesFin::*grid, int col) {
        return [grid, col](const QString& texto) { return teclearCelda(ordenAFinalizar()->*grid, 1, col, texto); };
    };
    const auto margen = [](const QString& texto) {
        auto* e = editorDeFormula("2", "FRACCIONADO ESTANDAR");
        QTest::mouseClick(e->SSTab1->tabBar(), Qt::LeftButton, {}, e->SSTab1->tabBar()->tabRect(2).center());
        return teclearCelda(e->vsPresentaciones, 1, frmCat_FormulasData::PreMargen, texto);
    };
    const auto presentacion = [](const QString& texto) { return teclearCelda(ordenConFormula()->vsData, 1, 5, texto); };
    const struct {
        const char* ventana;
        std::function<Intento(const QString&)> teclear;
        const char* leido; // the box's 15 characters cut the typed text
        const char* mensaje;
        bool queda; // a box keeps the text as typed, a cell what it held
    } casos[] = {
        {"frmMov_OrdenesNew", presentacion, "99999999999.9999", "Cantidad: %1 con los dos decimales de la celda, %2", false},
        {"frmMov_OrdenesFin", finalizar(&frmMov_OrdenesFin::vsCostos, 4), "99999999999.9999",
         "Horas Validas: %1 con los dos decimales de la celda, %2", false},
        {"frmMov_OrdenesFin", finalizar(&frmMov_OrdenesFin::vsOpe, 3), "99999999999.9999",
         "Horas Validas: %1 con los dos decimales de la celda, %2", false},
        {"frmCat_FormulasData", margen, "99999999999.9999", "Margen (%): %1 con los dos decimales de la celda, %2", false},
        {"frmCat_GastosData", costoNuevo, "99999999999.999", "Costo: %1 con los dos decimales del campo, %2", true},
    };
    gOlvidarEnvios = [this] {
        grabadora().calls.clear();
        grabadora().textos.clear();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        prompts.limpiar();
        const Intento i = c.teclear(QStringLiteral("99999999999.9999"));
        EXPECT_EQ(i.leido, c.leido);
        const QString esperado = QString::fromLatin1(c.mensaje)
                                     .arg(QStringLiteral("El valor \"%1\" queda en \"100,000,000,000.00\"").arg(i.leido),
                                          QStringLiteral("fuera del rango permitido (de -99999999999.9999 a 99999999999.9999)."));
        EXPECT_EQ(prompts.textos(), QStringList{esperado});
        for (const QString& s : enviados())
            EXPECT_FALSE(s.contains(QStringLiteral("zubSet"), Qt::CaseInsensitive)) << qPrintable(s);
        EXPECT_EQ(i.despues, c.queda ? i.leido : i.antes);
        Forms::descargarTodas();
    }
}
