#include "FormulasTest.h"
#include "EdicionGrid.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasCos.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasEmpNew.h"
#include "formulas/frmCat_FormulasPO.h"
#include "formulas/frmCat_FormulasPreCon.h"
#include "formulas/frmCat_FormulasVer.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Globales.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>

namespace {

using D = frmCat_FormulasData;

// Types `texto` into cell (f, c) as a user would: a click on the cell, the text (the first key starts the
// edit; an empty text is a key typed and erased), Enter. False when no edit starts.
bool teclear(FlexGrid* g, int f, int c, const QString& texto)
{
    clicParaEditar(g, f, c);
    if (::testing::Test::HasFatalFailure())
        return false;
    QTest::keyClicks(g, texto.isEmpty() ? QStringLiteral("0") : texto.left(1));
    QLineEdit* ed = editorAbierto(g);
    if (!ed)
        return false;
    if (texto.isEmpty())
        QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClicks(ed, texto.mid(1));
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the edit through a queued call
    return true;
}

int filaDe(const FlexGrid* g, int col, const QString& valor)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == valor)
            return r;
    return -1;
}

void elegirItem(ListView* l, const QString& id)
{
    for (int i = 1; i <= l->count(); ++i)
        if (ListView::texto(l->ListItem(i)) == id)
            l->setSelectedItem(l->ListItem(i));
}

// Packing of a presentation that open orders make cannot change; these cases change the packing of
// formula 2's presentations, so the seeded orders that make them are cancelled first.
void cerrarOrdenesDe(standin::Servidor& s, std::initializer_list<int> presentaciones)
{
    for (int p : presentaciones)
        s.query(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='A' WHERE IdOrdenProduccion IN"
                               " (SELECT IdOrdenProduccion FROM OrdenPresentaciones WHERE IdPresentacion=?)"),
                {p});
}

} // namespace

class EmpaqueTest : public FormulasTest {
protected:
    void SetUp() override
    {
        FormulasTest::SetUp();
        cerrarOrdenesDe(servidor(), {304, 305});
    }

    D* editor(const QString& formula, const QString& version)
    {
        auto* lista = abrir<frmCat_FormulasCon>();
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        lista->vsData->setRow(filaDe(lista->vsData, frmCat_FormulasCon::ColId, formula));
        clic(lista->cModificar);
        D* e = esperarActiva<D>();
        elegir(e->IdVersion, version);
        mensajes();
        nuevosEnvios();
        return e;
    }
};

TEST_F(EmpaqueTest, ProductionCostsThenMarginPriceAndStandardCost)
{
    D* e = editor("2", "FRACCIONADO ESTANDAR");
    FlexGrid* p = e->vsPresentaciones;
    ASSERT_EQ(p->Rows(), 3);
    EXPECT_EQ(fila(p, 1), QStringList({"304", "AZUCAR FRACCIONADA BOLSA 1 KG", "", "8.00", "0.80", "0.00", "8.80", "20.00",
                                       "10.56", "9.2500"}));

    // Standard production costs: quantity and cost per kilo typed in; text brings the old figure back.
    e->Toolbar1->boton("K1")->trigger();
    auto* cos = esperarActiva<frmCat_FormulasCos>();
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(tag(cos), "20");
    FlexGrid* g = cos->vsData;
    const int mo = filaDe(g, frmCat_FormulasCos::ColDescripcion, "MANO DE OBRA DIRECTA");
    ASSERT_GT(mo, 0);
    const QString id = g->TextMatrix(mo, frmCat_FormulasCos::ColId);
    nuevosEnvios();
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCantidad, "2.5"));
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCantidad), "2.50");
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCostoKilo, "1.2"));
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCostoKilo, "abc"));
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCostoKilo), "1.20");
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubSetFormulas @Opcion='02', @IdTabla=" + id + ", @Cantidad=2.5",
                                           "Exec zubSetFormulas @Opcion='03', @IdTabla=" + id + ", @CostoKilo=1.2"}));
    // The typed figure is stored, not the two decimals the column shows.
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCostoKilo, "0.225"));
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCantidad, "1.23456"));
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCostoKilo), "0.23");
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCantidad), "1.23");
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubSetFormulas @Opcion='03', @IdTabla=" + id + ", @CostoKilo=0.225",
                                           "Exec zubSetFormulas @Opcion='02', @IdTabla=" + id + ", @Cantidad=1.23456"}));
    EXPECT_EQ(sql("SELECT CostoKilo || ' ' || Cantidad FROM FormulaCostos WHERE IdTabla=" + id), "0.225 1.2346");
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCostoKilo, "1.2"));
    ASSERT_TRUE(teclear(g, mo, frmCat_FormulasCos::ColCantidad, "2.5"));
    nuevosEnvios();
    for (int c : {int(frmCat_FormulasCos::ColDescripcion), int(frmCat_FormulasCos::ColMedicion),
                  int(frmCat_FormulasCos::ColCosto)})
        EXPECT_FALSE(teclear(g, mo, c, "1")) << c;
    cos->close();
    EXPECT_TRUE(e->isEnabled());
    esperarActiva<D>();
    EXPECT_EQ(p->TextMatrix(1, D::PreCostoTotal), "10.00") << "the build-up carries the new cost per kilo";

    // Margin 25 on 10.00; kept after the version is chosen again.
    ASSERT_TRUE(teclear(p, 1, D::PreMargen, "25"));
    EXPECT_EQ(p->TextMatrix(1, D::PrePrecio), "12.50");
    EXPECT_EQ(nuevosEnvios().filter("zubSetFormulas").value(0), "Exec zubSetFormulas @OPCION='M', @IDPRESENTACION=304, @MARGEN=25, @IDUSUARIO='admin'");
    QTest::mouseClick(e->SSTab1->tabBar(), Qt::LeftButton, {}, e->SSTab1->tabBar()->tabRect(D::TabInformacion).center());
    nuevosEnvios();
    elegir(e->IdVersion, "FRACCIONADO ESTANDAR");
    EXPECT_EQ(nuevosEnvios().filter("zubGetFormulas @OPCION='I'").size(), 1) << "the pick reads the presentations again";
    EXPECT_EQ(p->TextMatrix(1, D::PreMargen), "25.00");
    EXPECT_EQ(p->TextMatrix(1, D::PrePrecio), "12.50");
    nuevosEnvios();

    // A margin of 0 or emptied is refused; letters never reach the cell.
    for (const char* t : {"0", ""}) {
        ASSERT_TRUE(teclear(p, 1, D::PreMargen, t));
        EXPECT_EQ(mensajes(), QStringList{"El margen debe ser mayor que 0"}) << t;
        EXPECT_EQ(p->TextMatrix(1, D::PreMargen), "25.00");
        EXPECT_EQ(p->TextMatrix(1, D::PrePrecio), "12.50");
    }
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
    ASSERT_TRUE(teclear(p, 1, D::PreCostoStd, "3a.5b"));
    EXPECT_EQ(p->TextMatrix(1, D::PreCostoStd), "3.5000");
    EXPECT_EQ(nuevosEnvios().filter("zubSet"), QStringList{"Exec zubSetFormulas @Opcion='11', @TipoFormula=2, @IdUsuario='admin',"
                                          " @IdPresentacion=304, @CostoS=3.5"});
    ASSERT_TRUE(teclear(p, 1, D::PreCostoStd, ""));
    EXPECT_EQ(p->TextMatrix(1, D::PreCostoStd), "3.5000");
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
    EXPECT_EQ(sql("SELECT CostoS FROM CostosStandard WHERE IdPresentacion=304 AND TipoFormula=2"), "3.5");
    // Past the figure range: refused before sending with the range message, the stored figures shown again.
    const QString grande(20, QLatin1Char('9'));
    for (const auto& [columna, nombre] : {std::pair{int(D::PreMargen), "Margen (%)"}, std::pair{int(D::PreCostoStd), "Costo P. Std."}}) {
        ASSERT_TRUE(teclear(p, 1, columna, grande));
        const QStringList m = mensajes();
        ASSERT_EQ(m.size(), 1) << nombre;
        EXPECT_TRUE(m[0].startsWith(QStringLiteral("%1: El valor \"%2\" esta fuera del rango permitido").arg(nombre, grande)))
            << m[0].toStdString();
    }
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
    EXPECT_EQ(p->TextMatrix(1, D::PreMargen), "25.00");
    EXPECT_EQ(p->TextMatrix(1, D::PrePrecio), "12.50");
    EXPECT_EQ(p->TextMatrix(1, D::PreCostoStd), "3.5000");
    for (int c : {1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_FALSE(teclear(p, 1, c, "1")) << c;
    // The standard cost is sent as typed; the column's four decimals only draw it.
    ASSERT_TRUE(teclear(p, 1, D::PreCostoStd, "1.234567"));
    EXPECT_EQ(p->TextMatrix(1, D::PreCostoStd), "1.2346");
    EXPECT_EQ(nuevosEnvios().filter("zubSet"), QStringList{"Exec zubSetFormulas @Opcion='11', @TipoFormula=2, @IdUsuario='admin',"
                                                           " @IdPresentacion=304, @CostoS=1.234567"});
}

TEST_F(EmpaqueTest, PresentationsAndPackingAddedAndRemoved)
{
    // No presentation row: "+" packing refuses, "-" does nothing.
    D* e = editor("5", "PRUEBA DE LABORATORIO");
    clic(e->cEmpMas);
    clic(e->cEmpMenos);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una presentacion"});
    e->close();

    // A presentation of two formulas cannot be removed; the grid stays.
    e = editor("4", "FRACCIONADO ALTERNO");
    ASSERT_EQ(e->vsPresentaciones->Rows(), 2);
    e->vsPresentaciones->setRow(1);
    clic(e->cPreMenos);
    EXPECT_EQ(mensajes(), QStringList{"La presentacion 306 pertenece a varias formulas"});
    EXPECT_EQ(e->vsPresentaciones->Rows(), 2);

    // "+" offers what can still be added; Enter adds it and closes.
    clic(e->cPreMas);
    auto* pre = esperarActiva<frmCat_FormulasPreCon>();
    EXPECT_FALSE(e->isEnabled());
    ASSERT_EQ(pre->lvData->count(), 1);
    EXPECT_EQ(ListView::texto(pre->lvData->ListItem(1), 1), "BICARBONATO FRACCIONADO BOLSA 1 KG");
    enter(pre->lvData);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasPreCon>());
    EXPECT_TRUE(e->isEnabled());
    ASSERT_EQ(e->vsPresentaciones->Rows(), 3);
    EXPECT_EQ(e->vsPresentaciones->TextMatrix(2, D::PreSku), "309");
    e->close();

    // Three packing materials for the second presentation; it stays current with its list.
    e = editor("2", "FRACCIONADO ESTANDAR");
    FlexGrid* p = e->vsPresentaciones;
    p->setRow(2);
    clic(e->cEmpMas);
    auto* emp = esperarActiva<frmCat_FormulasEmpNew>();
    EXPECT_EQ(tag(emp), "305");
    escribir(emp->Consulta, "bolsa");
    EXPECT_EQ(emp->Consulta->text(), "BOLSA");
    enter(emp->Consulta);
    ASSERT_EQ(emp->lvData->count(), 3);
    prompts.entradas = {"", "-1", "2.5", "2.5"};
    for (const char* id : {"201", "201", "201", "202"}) {
        elegirItem(emp->lvData, id);
        enter(emp->lvData);
    }
    escribir(emp->Consulta, "caja");
    enter(emp->Consulta);
    prompts.entradas = {"2.5"};
    elegirItem(emp->lvData, "204");
    enter(emp->lvData);
    EXPECT_EQ(mensajes(), QStringList{"La cantidad debe ser mayor que 0"});
    const QStringList envios = nuevosEnvios().filter("@OPCION='K'");
    ASSERT_EQ(envios.size(), 3);
    EXPECT_EQ(envios[0], "Exec zubSetFormulas @OPCION='K', @IDTABLA=305, @IDPRESENTACION=201, @CANTIDAD=2.5, @IdUsuario='admin'");
    emp->close();
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(p->Row(), 2);
    EXPECT_EQ(p->TextMatrix(p->Row(), D::PreSku), "305");
    ASSERT_EQ(e->lvEmpaque->count(), 4);

    // "-" removes the selected line.
    e->lvEmpaque->setSelectedItem(e->lvEmpaque->ListItem(1));
    clic(e->cEmpMenos);
    EXPECT_EQ(e->lvEmpaque->count(), 3);
    EXPECT_EQ(p->Row(), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM EmpaquesPresentacion WHERE IdPresentacion=305"), "3");
}

// A packing quantity past the figure range is refused before sending; one that fits alone but not added to
// the line is refused by the server; the line keeps what it had either way.
TEST_F(EmpaqueTest, PackingQuantityStaysWithinTheFigureRange)
{
    D* e = editor("2", "FRACCIONADO ESTANDAR");
    e->vsPresentaciones->setRow(2);
    clic(e->cEmpMas);
    auto* emp = esperarActiva<frmCat_FormulasEmpNew>();
    escribir(emp->Consulta, "bolsa");
    enter(emp->Consulta);
    const QString cantidad = "SELECT printf('%.0f', SUM(Cantidad)) FROM EmpaquesPresentacion WHERE IdPresentacion=305"
                             " AND IdPresentacionEmpaque=201";
    nuevosEnvios();
    prompts.entradas = {"1e308", "99999999999", "99999999999"};
    for (int i = 0; i < 3; ++i) {
        elegirItem(emp->lvData, "201");
        enter(emp->lvData);
    }
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith("Cantidad: El valor \"1e308\" esta fuera del rango permitido (de ")) << m[0].toStdString();
    EXPECT_TRUE(m[1].startsWith("Cantidad: El valor ")) << m[1].toStdString();
    EXPECT_EQ(nuevosEnvios().filter("@OPCION='K'").size(), 2) << "the first is never sent";
    EXPECT_EQ(sql(cantidad), "99999999999");
    emp->close();
}

TEST_F(EmpaqueTest, ValidationAndActivation)
{
    D* e = editor("1", "PRUEBA SIN AZUCAR COMPLETA");
    EXPECT_EQ(e->Validada->text(), "NO");
    EXPECT_EQ(e->EstadoVer->text(), "INACTIVA");
    EXPECT_EQ(e->FechaEstado->text(), "");
    EXPECT_TRUE(e->cImpCom->isEnabled());

    // Without the right: the shell's refusal and no question.
    gIdUsuario = QStringLiteral("bodega");
    e->Toolbar1->boton("V")->trigger();
    EXPECT_EQ(prompts.mostrados.size(), 1);
    EXPECT_TRUE(nuevosEnvios().filter("zubSetFormulas").isEmpty());
    mensajes();
    gIdUsuario = QStringLiteral("admin");

    // Components summing 95 %: the server's refusal is shown and the version stays open.
    prompts.respuestas = {Respuesta::Si};
    e->Toolbar1->boton("V")->trigger();
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Desea Validar?");
    EXPECT_EQ(prompts.mostrados[1].texto, "Los componentes suman 95.0000%; deben sumar 100%");
    EXPECT_EQ(prompts.mostrados[1].titulo, "Validacion");
    mensajes();
    e->Toolbar1->boton("A")->trigger();
    EXPECT_EQ(mensajes(), QStringList{"Solo se pueden Activar formulas Validadadas"});

    servidor().query(QStringLiteral("UPDATE FormulaComponentes SET Porcentaje=85 WHERE IdTabla=520"));
    prompts.respuestas = {Respuesta::Si};
    e->Toolbar1->boton("V")->trigger();
    EXPECT_EQ(prompts.ultimo(), "Version validada exitosamente");
    EXPECT_EQ(e->Validada->text(), "SI");
    EXPECT_EQ(e->IdUsuarioValida->text(), "admin");
    EXPECT_FALSE(e->FechaValida->text().isEmpty());
    for (QPushButton* b : {e->cComponenteNew, e->cEliminarCom, e->cImpCom})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    mensajes();
    e->Toolbar1->boton("V")->trigger();
    EXPECT_EQ(mensajes(), QStringList{"No se puede validar una formula ya validada."});

    // Activation asks; No sends nothing; Yes leaves this version the formula's only active one.
    nuevosEnvios();
    prompts.respuestas = {Respuesta::No};
    e->Toolbar1->boton("A")->trigger();
    EXPECT_TRUE(nuevosEnvios().filter("zubSetFormulas").isEmpty());
    prompts.respuestas = {Respuesta::Si};
    e->Toolbar1->boton("A")->trigger();
    EXPECT_EQ(prompts.mostrados.last().titulo, "Activar actual y desactivar las otras?");
    EXPECT_EQ(nuevosEnvios().filter("zubSetFormulas"),
              QStringList{"Exec zubSetFormulas @Opcion='07', @IdTabla=12, @IdUsuario='admin', @Estado='A'"});
    EXPECT_EQ(e->EstadoVer->text(), "ACTIVA");
    EXPECT_FALSE(e->FechaEstado->text().isEmpty());
    EXPECT_EQ(sql("SELECT group_concat(IdTabla || Estado) FROM FormulaVersiones WHERE IdFormula=1"), "10D,11D,12A");
    e->Toolbar1->boton("D")->trigger();
    EXPECT_EQ(e->EstadoVer->text(), "INACTIVA");
    EXPECT_EQ(sql("SELECT Estado FROM Formulas WHERE IdFormula=1"), "I");
}

// An import from a version without components is refused and the target keeps its own.
TEST_F(EmpaqueTest, ImportFromAnEmptyVersionIsRefused)
{
    servidor().query(QStringLiteral("DELETE FROM FormulaComponentes WHERE IdVersionFormula=10"));
    D* e = editor("1", "PRUEBA SIN AZUCAR COMPLETA");
    e->SSTab1->setCurrentIndex(D::TabComponentes);
    const int filas = e->vsComponentes->Rows();
    const QString antes = sql("SELECT group_concat(IdTabla) FROM FormulaComponentes WHERE IdVersionFormula=12");
    clic(e->cImpCom);
    auto* ver = esperarActiva<frmCat_FormulasVer>();
    elegirItem(ver->lvData, "10");
    enter(ver->lvData);
    EXPECT_EQ(mensajes(), QStringList{"La version origen no tiene componentes"});
    EXPECT_EQ(sql("SELECT group_concat(IdTabla) FROM FormulaComponentes WHERE IdVersionFormula=12"), antes);
    EXPECT_EQ(e->vsComponentes->Rows(), filas);
}

TEST_F(EmpaqueTest, ImportOptimumPresentationAndExport)
{
    D* e = editor("1", "PRUEBA SIN AZUCAR COMPLETA");
    e->SSTab1->setCurrentIndex(D::TabComponentes);
    ASSERT_EQ(e->vsComponentes->Rows(), 4);

    clic(e->cImpCom);
    auto* ver = esperarActiva<frmCat_FormulasVer>();
    EXPECT_FALSE(e->isEnabled());
    ASSERT_EQ(ver->lvData->count(), 2);
    elegirItem(ver->lvData, "11");
    nuevosEnvios();
    enter(ver->lvData);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasVer>());
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetFormulas @Opcion='08', @IdUsuario='admin', @IdTabla=12, @IdOrigen=11");
    ASSERT_EQ(e->vsComponentes->Rows(), 5);
    EXPECT_EQ(e->PP->text(), "100.0000 %");

    // F2 on the flavour: its purchase presentations; Enter on the second sets it and the row stays current.
    FlexGrid* g = e->vsComponentes;
    clicParaEditar(g, 3, 2);
    QTest::keyClick(g, Qt::Key_F2);
    auto* po = esperarActiva<frmCat_FormulasPO>();
    ASSERT_EQ(po->vsData->Rows(), 3);
    EXPECT_EQ(fila(po->vsData, 2), QStringList({"104", "SABORIZANTE NARANJA GALON 4 KG", "", "SABORES Y AROMAS, S.A.",
                                                 "260.", "65."}));
    po->vsData->setRow(2);
    enter(po->vsData);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasPO>());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->TextMatrix(3, D::ColPresentacionOptima), "SABORIZANTE NARANJA GALON 4 KG");
    EXPECT_NE(g->TextMatrix(3, D::ColCostoOptimo), "0.0000");

    g->setFocus();
    prompts.respuestas = {Respuesta::Si};
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_EQ(mensajes(), QStringList{"Desea eliminar la presentacion optima para la linea seleccionada?"});
    EXPECT_EQ(g->TextMatrix(3, D::ColPresentacionOptima), "");
    EXPECT_EQ(g->TextMatrix(3, D::ColCostoOptimo), "0.0000");
    EXPECT_EQ(g->Row(), 3);

    // Export: headings "Literal" to "Costo Optimo" and one row per component, opened and on the clipboard.
    clic(e->btExportar);
    ASSERT_EQ(prompts.documentos.size(), 1);
    const HojaXlsx hoja = HojaXlsx::abrir(prompts.documentos[0]);
    EXPECT_EQ(hoja.ultimaFila(), 5);
    EXPECT_EQ(hoja.celda(1, 1).toString(), "Literal");
    EXPECT_EQ(hoja.celda(1, 9).toString(), "Costo Optimo");
    EXPECT_FALSE(hoja.celda(1, 10).isValid());
    EXPECT_EQ(hoja.celda(2, 2).toString(), "MP-001");
    const QStringList lineas = QApplication::clipboard()->text().split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_TRUE(lineas[0].startsWith("Literal\tCodigo\tArticulo\tTipo\tProveedor\t%\tCosto Maximo"));

    // A workbook that cannot be written says so; the clipboard still holds the block.
    QTemporaryFile archivo;   // a file where the temporary folder should be
    ASSERT_TRUE(archivo.open());
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", archivo.fileName().toLocal8Bit());
    QApplication::clipboard()->clear();
    clic(e->btExportar);
    qputenv("TMPDIR", tmp);
    const QStringList dichos = mensajes();
    ASSERT_EQ(dichos.size(), 1);
    EXPECT_TRUE(dichos[0].startsWith("No se pudo crear el libro de Excel en " + archivo.fileName() + "/")) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[0].endsWith("; los datos quedaron copiados en el portapapeles")) << dichos[0].toStdString();
    EXPECT_EQ(prompts.documentos.size(), 1);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Literal\t"));

    // After a refill of the version list no version is chosen: "Importar" refuses and sends nothing.
    e->GetFormulasVer();
    nuevosEnvios();
    clic(e->cImpCom);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar primero una Version"});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_FALSE(Forms::existe<frmCat_FormulasVer>());
}

TEST_F(EmpaqueTest, APresentationInAnOpenOrderKeepsItsPacking)
{
    // Order 1001 (pending) makes presentation 301.
    D* e = editor("1", "VERSION MEJORADA");
    FlexGrid* p = e->vsPresentaciones;
    p->setRow(filaDe(p, D::PreSku, "301"));
    e->GetEmpaques();
    const int antes = e->lvEmpaque->count();
    ASSERT_GT(antes, 0);
    clic(e->cEmpMas);
    clic(e->cEmpMenos);
    const QString texto = "La presentacion 301 tiene ordenes abiertas; no se puede modificar su empaque";
    EXPECT_EQ(mensajes(), QStringList({texto, texto}));
    EXPECT_FALSE(Forms::existe<frmCat_FormulasEmpNew>());
    EXPECT_EQ(e->lvEmpaque->count(), antes);
    EXPECT_TRUE(nuevosEnvios().filter("@OPCION='L'").isEmpty());
}


TEST_F(EmpaqueTest, ABranchSiteKeepsTheComponentButtonsLockedButMayExportAndCost)
{
    gIdAgencia = QStringLiteral("02");
    D* e = editor("1", "PRUEBA SIN AZUCAR COMPLETA");
    EXPECT_EQ(e->Validada->text(), "NO");
    for (QPushButton* b : {e->cComponenteNew, e->cEliminarCom, e->cImpCom, e->cPreMas, e->cPreMenos})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(e->btExportar->isEnabled());
    e->Toolbar1->boton("K1")->trigger();
    EXPECT_TRUE(Forms::existe<frmCat_FormulasCos>());
}

namespace {

// Opens an editor on (f, c) with `texto` typed, then presses `tecla` `veces` times where the focus is (the
// focus goes round the window's controls as Tab takes it). No press may leave an editor open, in a refused
// column or any other. False when the first key opened none.
bool tabsDesdeEditor(FlexGrid* g, int f, int c, const QString& texto, Qt::Key tecla, int veces)
{
    clicParaEditar(g, f, c);
    QTest::keyClicks(g, texto.left(1));
    QLineEdit* ed = editorAbierto(g);
    if (!ed)
        return false;
    QTest::keyClicks(ed, texto.mid(1));
    const Qt::KeyboardModifiers mods = tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(ed, tecla, mods);
    QCoreApplication::processEvents();
    for (int i = 0; i < veces; ++i) {
        EXPECT_EQ(g->ColEditada(), -1) << "press " << i << " opened an editor";
        EXPECT_EQ(editorAbierto(g), nullptr) << "press " << i;
        QWidget* foco = QApplication::focusWidget();
        if (i + 1 < veces)
            QTest::keyClick(foco ? foco : g, tecla, mods);
    }
    return true;
}

} // namespace

// Tab and Shift+Tab in an open editor commit it and leave the grid, as with no editor open: no editor ever
// opens in the next cell, so no figure lands in a refused column or on another presentation.
TEST_F(EmpaqueTest, TabInAGridEditorCommitsAndLeavesTheGrid)
{
    D* e = editor("2", "FRACCIONADO ESTANDAR");
    FlexGrid* p = e->vsPresentaciones;
    ASSERT_EQ(p->Rows(), 3);
    const QStringList fila2 = fila(p, 2);
    const QString sku = p->TextMatrix(1, D::PreSku);

    ASSERT_TRUE(tabsDesdeEditor(p, 1, D::PreMargen, "33", Qt::Key_Backtab, 7));
    EXPECT_EQ(p->TextMatrix(1, D::PreMargen), "33.00");
    ASSERT_TRUE(tabsDesdeEditor(p, 1, D::PreMargen, "40", Qt::Key_Tab, 3));
    EXPECT_EQ(p->TextMatrix(1, D::PreMargen), "40.00");
    EXPECT_EQ(p->TextMatrix(1, D::PrePrecio), Format(ValorNumerico(p->TextMatrix(1, D::PreCostoTotal)) * 1.4, "##,##0.00"));
    ASSERT_TRUE(tabsDesdeEditor(p, 2, D::PreCostoStd, "7", Qt::Key_Tab, 2));
    EXPECT_EQ(p->TextMatrix(2, D::PreCostoStd), "7.0000");
    EXPECT_EQ(p->TextMatrix(1, D::PreSku), sku);
    QStringList esperada = fila2;
    esperada[D::PreCostoStd - 1] = "7.0000";
    EXPECT_EQ(fila(p, 2), esperada) << "nothing else changed on the other presentation";
    EXPECT_EQ(nuevosEnvios().filter("@OPCION='M'"),
              QStringList({"Exec zubSetFormulas @OPCION='M', @IDPRESENTACION=304, @MARGEN=33, @IDUSUARIO='admin'",
                           "Exec zubSetFormulas @OPCION='M', @IDPRESENTACION=304, @MARGEN=40, @IDUSUARIO='admin'"}));

    // Standard production costs: quantity and cost per kilo are editable; Tab from one opens neither.
    e->Toolbar1->boton("K1")->trigger();
    auto* cos = esperarActiva<frmCat_FormulasCos>();
    FlexGrid* g = cos->vsData;
    const int mo = filaDe(g, frmCat_FormulasCos::ColDescripcion, "MANO DE OBRA DIRECTA");
    ASSERT_GT(mo, 0);
    const QStringList antes = fila(g, mo);
    ASSERT_TRUE(tabsDesdeEditor(g, mo, frmCat_FormulasCos::ColCantidad, "3", Qt::Key_Tab, 2));
    ASSERT_TRUE(tabsDesdeEditor(g, mo, frmCat_FormulasCos::ColCostoKilo, "4", Qt::Key_Backtab, 3));
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCantidad), "3.00");
    EXPECT_EQ(g->TextMatrix(mo, frmCat_FormulasCos::ColCostoKilo), "4.00");
    for (int c : {int(frmCat_FormulasCos::ColId), int(frmCat_FormulasCos::ColDescripcion), int(frmCat_FormulasCos::ColMedicion)})
        EXPECT_EQ(g->TextMatrix(mo, c), antes[c - 1]) << c;
    cos->close();
}
