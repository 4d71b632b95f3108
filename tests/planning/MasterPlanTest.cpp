#include "ClicUsuario.h"
#include "EdicionGrid.h"
#include "PlanningTest.h"
#include "planning/frmMov_MasterPlan01.h"
#include "planning/frmMov_MasterPlan02.h"
#include "planning/frmMov_MasterPlan03.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "platform/IdCombo.h"
#include "platform/Toolbar.h"
#include "platform/XlsxLector.h"
#include "platform/core/Colores.h"
#include "shell/Despacho.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One cell of a template: a number or a text, with the workbook's number format when given.
struct Celda {
    QVariant valor;
    const char* formato = nullptr;
    int integrado = -1; // a built-in number format, by its index
};

} // namespace

class MasterPlanTest : public PlanningTest {
protected:
    // A template whose first sheet holds `filas` (row 1 = headings).
    QString plantilla(const QList<QList<Celda>>& filas, const QString& nombre = QStringLiteral("plan.xlsx"))
    {
        const QString ruta = QDir(home()).filePath(nombre);
        lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) {
                const Celda& celda = filas[r][c];
                lxw_format* f = nullptr;
                if (celda.formato) {
                    f = workbook_add_format(wb);
                    format_set_num_format(f, celda.formato);
                } else if (celda.integrado >= 0) {
                    f = workbook_add_format(wb);
                    format_set_num_format_index(f, uint8_t(celda.integrado));
                }
                if (celda.valor.typeId() == QMetaType::QString)
                    worksheet_write_string(ws, r, c, celda.valor.toString().toUtf8().constData(), f);
                else if (celda.valor.isValid())
                    worksheet_write_number(ws, r, c, celda.valor.toDouble(), f);
            }
        workbook_close(wb);
        return ruta;
    }

    QStringList mensajes()
    {
        const QStringList t = prompts.textos();
        prompts.limpiar();
        return t;
    }

    // The list, with the plan of number `numero` selected.
    frmMov_MasterPlanCon* lista(const QString& numero = {})
    {
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM10")));
        auto* l = Formulario<frmMov_MasterPlanCon>();
        if (!numero.isEmpty())
            l->vsData->setRow(int(columna(l->vsData, frmMov_MasterPlanCon::ColNumero).indexOf(numero)) + 1);
        return l;
    }

    // The plan window of `numero`, opened from the list with Modificar.
    frmMov_MasterPlan01* abrirPlan(const QString& numero)
    {
        pulsar(lista(numero)->Toolbar1, "M");
        auto* p = Formulario<frmMov_MasterPlan01>();
        EXPECT_EQ(tag(p), numero);
        return p;
    }

    // The generation window opened from the plan window, auditor and area chosen by name.
    frmMov_MasterPlan02* abrirGeneracion(frmMov_MasterPlan01* p, const QString& auditor, const QString& area)
    {
        p->cmdGenerar->click();
        EXPECT_TRUE(Forms::existe<frmMov_MasterPlan02>());
        auto* g = Formulario<frmMov_MasterPlan02>();
        g->activar();
        if (!auditor.isEmpty())
            g->IdAuditorCalidad->setCurrentIndex(g->IdAuditorCalidad->findText(auditor));
        if (!area.isEmpty())
            g->IdArea->setCurrentIndex(g->IdArea->findText(area));
        return g;
    }

    // Colour of each data row of the plan grid, as a letter: V green, R red, A yellow, - none.
    static QString colores(const FlexGrid* g)
    {
        QString s;
        for (int i = 1; i < g->Rows(); ++i) {
            const QColor c = g->CellBackColor(i, frmMov_MasterPlan01::ColCodigo);
            s += !c.isValid()                                         ? QLatin1Char('-')
                 : c == ColorBgr(frmMov_MasterPlan01::kVerde)         ? QLatin1Char('V')
                 : c == ColorBgr(frmMov_MasterPlan01::kRojo)          ? QLatin1Char('R')
                 : c == ColorBgr(frmMov_MasterPlan01::kAmarillo)      ? QLatin1Char('A')
                                                                      : QLatin1Char('?');
        }
        return s;
    }
};

// A new plan from a template, its analysis, the generation of its orders, the confirmation and the supply
// request, as a planner goes through them.
TEST_F(MasterPlanTest, NewPlanFromTemplateToOrdersConfirmationAndSupplyRequest)
{
    frmMov_MasterPlanCon* l = lista();
    EXPECT_EQ(l->windowTitle(), "Master Plan - Fraccionamiento");
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColNumero), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColEstado),
              (QStringList{"PENDIENTE", "CONFIRMADO", "ANALIZADO"}));
    EXPECT_TRUE(l->vsData->ColHidden(frmMov_MasterPlanCon::ColDescripcion));
    EXPECT_EQ(l->Toolbar1->boton("C")->toolTip(), "Confirma requerimiento par ser explosionado");
    EXPECT_EQ(l->Toolbar1->boton("Su")->text(), "Solicitar S.");

    pulsar(l->Toolbar1, "N");
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(l->idMasterPlanNuevo(), 4);
    frmMov_MasterPlan01* p = Formulario<frmMov_MasterPlan01>();
    EXPECT_EQ(tag(p), "4");
    EXPECT_EQ(p->windowTitle(), "Administracion de Master Plan");
    EXPECT_EQ(sql("SELECT Estado || '|' || IdUsuarioCrea FROM ProduccionMasterPlan WHERE IdMasterPlan=4"), "PENDIENTE|admin");

    // Good rows, a quantity of 0, an unknown presentation, a presentation without a fractioning formula and
    // one with two; notes as the workbook shows them; the empty code ends the data.
    prompts.archivos << plantilla({{{"Presentacion"}, {"Cantidad"}, {"Notas"}},
                                   {{304}, {10}, {"PEDIDO O'HARA"}},
                                   {{305}, {0}, {"CERO"}},
                                   {{306}, {4}, {42, "00000"}},
                                   {{999}, {5}, {45000, "dd/mm/yyyy"}},
                                   {{309}, {3.5}, {12.5, "0.00"}},
                                   {{301}, {2}, {1234.5, "#,##0.00"}},
                                   {{}, {7}, {"FIN"}},
                                   {{304}, {99}, {"NUNCA"}}});
    p->cmdCargar->click();
    ASSERT_EQ(prompts.mostrados.size(), 3);
    EXPECT_EQ(prompts.mostrados[0].texto, "El archivo de Excel debe cumplir con la plantilla especifica.\r");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Info");
    EXPECT_EQ(prompts.mostrados[1].tipo, "archivo");
    EXPECT_EQ(prompts.mostrados[1].texto, "Excel Workbook (*.xlsx)");
    EXPECT_EQ(prompts.mostrados[2].texto, "Carga finalizada");
    EXPECT_EQ(prompts.mostrados[2].titulo, "Info");
    prompts.limpiar();
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColIdPresentacion), (QStringList{"304", "306", "999", "309", "301"}));
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColNotas),
              (QStringList{"PEDIDO O'HARA", "00042", "15/03/2023", "12.50", "1,234.50"}));
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColArticulo)[2], "") << "unknown presentation kept without names";
    EXPECT_EQ(colores(p->vsData), "-----");

    p->cmdAnalizar->click();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColIdVersionFormula), (QStringList{"20", "-2", "-1", "30", "-1"}));
    EXPECT_EQ(colores(p->vsData), "VARVR");
    // Sorting by a heading keeps each row's colour with it.
    p->vsData->Sort(frmMov_MasterPlan01::ColIdPresentacion);
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColIdPresentacion), (QStringList{"301", "304", "306", "309", "999"}));
    EXPECT_EQ(colores(p->vsData), "RVAVR");
    EXPECT_EQ(sql("SELECT Estado FROM ProduccionMasterPlan WHERE IdMasterPlan=4"), "ANALIZADO");

    // The check warns about the three lines left out and opens the generation.
    frmMov_MasterPlan02* g = abrirGeneracion(p, {}, {});
    EXPECT_EQ(mensajes(), QStringList{"Atencion: 3 lineas no generaran orden"});
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(tag(g), "4");
    EXPECT_EQ(g->windowTitle(), "Generacion de Ordenes - Master Plan");
    EXPECT_EQ(columna(g->vsOrdenes, frmMov_MasterPlan02::ColVersion), (QStringList{"20", "30"}));
    EXPECT_EQ(columna(g->vsOrdenes, frmMov_MasterPlan02::ColTotal), (QStringList{"10", "3.5"}));
    EXPECT_EQ(columna(g->vsOrdenes, frmMov_MasterPlan02::ColLote), (QStringList{"20250305GT", "20250305GT"}));
    EXPECT_EQ(columna(g->vsOrdenes, frmMov_MasterPlan02::ColNotas), (QStringList{"PEDIDO O'HARA", "12.50"}));
    EXPECT_EQ(g->IdAuditorCalidad->count(), 2) << "active auditors only";
    EXPECT_EQ(g->IdArea->count(), 2) << "active areas only";
    EXPECT_EQ(g->IdArea->currentIndex(), -1);

    // No auditor, then no area: their messages and nothing is sent.
    nuevosEnvios();
    g->cmdGenerar->click();
    EXPECT_EQ(mensajes(), QStringList{"Seleccione un Auditor de Calidad"});
    g->IdAuditorCalidad->setCurrentIndex(g->IdAuditorCalidad->findText("SOTO"));
    g->cmdGenerar->click();
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un Area de Proudcion"});
    EXPECT_TRUE(nuevosEnvios().filter("zubSetOrdenProduccion").isEmpty());

    // Cost quantities: text becomes 0 and is not sent.
    g->IdArea->setCurrentIndex(g->IdArea->findText("FRACCIONADO"));
    editarCelda(g->vsGastos, 1, frmMov_MasterPlan02::ColCantidad, "2.5");
    editarCelda(g->vsGastos, 2, frmMov_MasterPlan02::ColCantidad, "abc");
    EXPECT_EQ(g->vsGastos->TextMatrix(2, frmMov_MasterPlan02::ColCantidad), "0");
    g->cmdGenerar->click();
    EXPECT_EQ(mensajes(), QStringList{"Ordenes generadas: 2"});
    const QStringList envios = nuevosEnvios();
    EXPECT_TRUE(envios.contains(
        "Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=20, @CStandard=1, @IdOrdenProduccion=1017, "
        "@Cantidad=10, @IdLote=0, @IdAuditorCalidad=2, @NumeroLote='20250305GT1017', @FProd='2025-03-05', "
        "@FVenc='20270305', @IdUsuario='admin', @IgnoraTipo='N', @Observaciones='PEDIDO O''HARA', @IdArea=1, "
        "@IdMasterPlan=4"))
        << envios.join('\n').toStdString();
    EXPECT_EQ(envios.filter("zubSetOrdenProduccion @Opcion='05'").size(), 2) << "one cost line per order";
    EXPECT_FALSE(Forms::existe<frmMov_MasterPlan02>());

    // The orders, as order entry would have written them.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(o.IDORDENPRODUCCION || ':' || l.Numero_Lote || ':' || o.TIPO || ':' || o.IdArea || ':'"
                  " || o.IdMasterPlan || ':' || o.Estado || ':' || o.Completa, ' ') FROM PRODUCCIONORDENENC o"
                  " JOIN Lotes l ON l.IdLote=o.IdLote WHERE o.IdMasterPlan=4"),
              "1017:20250305GT1017:3:1:4:P:1 1018:20250305GT1018:3:1:4:P:1");
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(IdOrdenProduccion || ':' || IdPresentacion || 'x' || Cantidad, ' ')"
                  " FROM OrdenPresentaciones WHERE IdOrdenProduccion IN (1017,1018)"),
              "1017:304x10.0 1018:309x3.5");
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(IdOrdenProduccion || ':' || IdCostoProduccion || 'x' || Cantidad, ' ')"
                  " FROM OrdenCostos WHERE IdOrdenProduccion IN (1017,1018)"),
              "1017:1x2.5 1018:1x2.5");
    EXPECT_NE(sql("SELECT COUNT(*) FROM OrdenMateriales WHERE IdOrdenProduccion IN (1017,1018)"), "0");

    // Back in the plan window: the generated order numbers; closing it reloads the list.
    p->activar();
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColOrden), (QStringList{"1017", "0", "0", "1018", "0"}));
    p->close();
    QApplication::processEvents();
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColEstado).last(), "ORDENES GENERADAS");

    // A supply request before the confirmation is refused; after it the orders are C and the request links them.
    l->vsData->setRow(4);
    pulsar(l->Toolbar1, "Su");
    EXPECT_EQ(mensajes(), QStringList{"El Master Plan 4 no esta confirmado"});
    pulsar(l->Toolbar1, "C");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColEstado).last(), "CONFIRMADO");
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(Estado, '') FROM PRODUCCIONORDENENC WHERE IdMasterPlan=4"), "CC");
    l->vsData->setRow(4);
    prompts.entradas << "SURTIR O'BRIEN";
    pulsar(l->Toolbar1, "Su");
    EXPECT_EQ(prompts.mostrados.last().tipo, "input");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Observaciones");
    prompts.limpiar();
    EXPECT_EQ(sql("SELECT Notas || '|' || IdMasterPlan || '|' || (SELECT GROUP_CONCAT(IdOrdenProduccion, ',') FROM"
                  " SurtidoOrdenes WHERE IdSurtido=3) FROM Surtidos WHERE IdSurtido=3"),
              "SURTIR O'BRIEN|4|1017,1018");
    l->vsData->setRow(4);
    pulsar(l->Toolbar1, "Su");
    EXPECT_EQ(mensajes(), QStringList{"El Master Plan 4 ya tiene la solicitud de surtido 3"});
}

// A version the server refuses shows its text; the other orders are still made and the run does not end
// with "Ordenes generadas".
TEST_F(MasterPlanTest, RefusedVersionKeepsTheOtherOrders)
{
    frmMov_MasterPlan01* p = abrirPlan("3");
    EXPECT_EQ(colores(p->vsData), "VV");
    frmMov_MasterPlan02* g = abrirGeneracion(p, "MENDEZ", "ENVASADO");
    EXPECT_TRUE(mensajes().isEmpty()) << "no empty error box when the check passes";
    servidor().query("UPDATE FormulaVersiones SET Estado='D' WHERE IdTabla=30");
    g->cmdGenerar->click();
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], "La version de formula 30 no esta activa");
    EXPECT_EQ(m[1], "Se generaron 1 de 2 ordenes.\n\rNo se generaron:\n\rVersion 30: La version de formula 30 no esta activa");
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(IDORDENPRODUCCION || ':' || IdVersionFormula || ':' || IdArea) FROM PRODUCCIONORDENENC"
                  " WHERE IdMasterPlan=3"),
              "1017:20:2");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1018"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Lotes WHERE Numero_Lote='20250305GT1018'"), "0");
    p->activar();
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColOrden), (QStringList{"1017", "0"}));
}

// The template load's failures: the number, " - " and the description; rows stored before a failure stay
// and are shown.
TEST_F(MasterPlanTest, TemplateLoadFailures)
{
    frmMov_MasterPlan01* p = abrirPlan("1");
    nuevosEnvios();
    // Cancelled file dialog: nothing sent, the window stays enabled.
    p->cmdCargar->click();
    EXPECT_EQ(prompts.mostrados.last().texto, "32755 - Se cancelo la seleccion del archivo");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    EXPECT_EQ(prompts.mostrados.last().icono, Icono::Critico);
    EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionMasterPlan").isEmpty());
    EXPECT_TRUE(p->isEnabled());
    prompts.limpiar();

    // A text where a code belongs: one row stored, the grid shows it.
    prompts.archivos << plantilla({{{"A"}, {"B"}, {"C"}}, {{304}, {1}, {"UNO"}}, {{"abc"}, {2}}, {{309}, {3}}});
    p->cmdCargar->click();
    EXPECT_EQ(prompts.mostrados.last().texto, "13 - Fila 3, columna A: \"abc\" no es un numero\n\rFilas grabadas: 1");
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColNotas), QStringList{"UNO"});
    prompts.limpiar();

    // A plan with orders takes no template: no dialog.
    p->close();
    QApplication::processEvents();
    p = abrirPlan("2");
    p->cmdCargar->click();
    EXPECT_EQ(mensajes(), QStringList{"El Master Plan 2 ya tiene ordenes generadas"});
}

// The list's actions that need a selection, Eliminar, and the supply window key.
TEST_F(MasterPlanTest, ListActions)
{
    frmMov_MasterPlanCon* l = lista("1");
    nuevosEnvios();
    pulsar(l->Toolbar1, "E");
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    // A plan without orders cannot be confirmed: the refusal is shown and the list reloaded.
    pulsar(l->Toolbar1, "C");
    EXPECT_EQ(mensajes(), QStringList{"El Master Plan 1 no tiene ordenes generadas"});
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColEstado).first(), "PENDIENTE");
    // The supply window opens on the selected plan, the list disabled until it closes.
    l->vsData->setRow(2);
    pulsar(l->Toolbar1, "As");
    auto* s = Formulario<frmMov_MasterPlan03>();
    EXPECT_EQ(tag(s), "2");
    EXPECT_FALSE(l->isEnabled());
    s->close();
    QApplication::processEvents();
    EXPECT_TRUE(l->isEnabled());

    // Dates show as short dates and a heading click sorts them as dates, not as their text.
    servidor().query("UPDATE ProduccionMasterPlan SET Fecha='2025-02-10 07:30:00' WHERE IdMasterPlan=1");
    l->GetMasterPlan();
    l->vsData->Sort(frmMov_MasterPlanCon::ColFecha, Qt::DescendingOrder);
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColNumero), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(l->vsData->model()->index(2, frmMov_MasterPlanCon::ColFecha).data().toString(), "10/02/2025");

    // With no row, Modificar, Confirmar, Solicitar S. and Auto Surtido do nothing.
    l->vsData->setRows(1);
    nuevosEnvios();
    for (const char* clave : {"M", "C", "Su", "As"})
        pulsar(l->Toolbar1, clave);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(l->isEnabled());
}

// The generation check's answers, in the order the server tests them.
TEST_F(MasterPlanTest, GenerationCheckTexts)
{
    servidor().query("INSERT INTO ProduccionMasterPlanDetalle (IdMasterPlan, IdPresentacion, Cantidad, IdVersionFormula)"
                     " VALUES (1, 304, 5, 0)");
    const struct {
        int plan;
        const char* error;
        int ordenes;
    } casos[] = {
        {1, "Existen lineas sin analizar; ejecute Analizar Carga", 0},
        {2, "No hay presentaciones validadas pendientes de generar orden", 0},
        {3, "", 2},
        {99, "El Master Plan 99 no existe", 0},
    };
    for (const auto& c : casos) {
        db::ServerCall s(QStringLiteral("zubSetProduccionMasterPlan"));
        s.opcion(QStringLiteral("04")).integer(QStringLiteral("IdMasterPlan"), c.plan);
        const db::Answer r = servidor().call(s);
        EXPECT_EQ(r.value(0, QStringLiteral("Error")).str(), c.error) << c.plan;
        EXPECT_EQ(r.value(0, QStringLiteral("Ordenes")).toInt(), c.ordenes) << c.plan;
    }
}

// The shown text of a cell: numbers in their workbook format, General numbers plain, texts as they are.
TEST_F(MasterPlanTest, WorkbookCellShownText)
{
    const QString ruta = plantilla({{{12.5}, {3.0, "0.00"}, {42, "00000"}, {1234.5, "#,##0.00"}, {0.25, "0%"},
                                     {45000, "dd/mm/yyyy"}, {7, "\"Lote \"0"}, {"O'HARA \"X\""}, {}, {-3.5, "0.0;(0.0)"},
                                     {45000, "[$-409]d-mmm-yy;@"}, {12345.678, "0.00E+00"}, {-5000, "0.0E+00;(0.0E+00)"}}});
    const HojaXlsx h = HojaXlsx::abrir(ruta);
    const QStringList esperado{"12.5", "3.00", "00042", "1,234.50", "25%", "15/03/2023", "Lote 7", "O'HARA \"X\"", "",
                               "(3.5)", "15-mar-23", "1.23E+04", "(5.0E+03)"};
    for (int c = 1; c <= esperado.size(); ++c)
        EXPECT_EQ(h.texto(1, c), esperado[c - 1]) << c;
    EXPECT_EQ(h.celda(1, 2).toDouble(), 3.0) << "the value itself is unchanged";
}

// Notes in a date or time format with tenths, hundredths or thousandths of a second: what the workbook
// shows is what the plan keeps.
TEST_F(MasterPlanTest, NotesWithFractionsOfASecondKeepTheShownText)
{
    frmMov_MasterPlan01* p = abrirPlan("1");
    const double segundo = 1.0 / 86400;
    const struct {
        int presentacion;
        Celda nota;
        const char* texto;
    } casos[] = {
        {304, {43.2 * segundo, nullptr, 47}, "00:43.2"},
        {305, {43.26 * segundo, "mm:ss.0"}, "00:43.3"},
        {306, {(13 * 3600 + 62.125) * segundo, "hh:mm:ss.000"}, "13:01:02.125"},
        {309, {0.75 + 0.5 * segundo, "[$-409]h:mm:ss.00 AM/PM"}, "6:00:00.50 PM"},
        {301, {45000 + (10 * 3600 + 30 * 60 + 59.96) * segundo, "dd/mm/yyyy hh:mm:ss.0"}, "15/03/2023 10:31:00.0"},
        {302, {45000.5, "d-mmm-yy h:mm:ss.0"}, "15-mar-23 12:00:00.0"},
    };
    QList<QList<Celda>> filas{{{"Presentacion"}, {"Cantidad"}, {"Notas"}}};
    QStringList esperado;
    for (const auto& c : casos) {
        filas.append({{c.presentacion}, {1}, c.nota});
        esperado << QString::fromLatin1(c.texto);
    }
    prompts.archivos << plantilla(filas);
    nuevosEnvios();
    p->cmdCargar->click();
    EXPECT_EQ(prompts.mostrados.last().texto, "Carga finalizada");
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColNotas), esperado);
    const QStringList envios = nuevosEnvios().filter("zubSetProduccionMasterPlan @OPCION='02'", Qt::CaseInsensitive);
    ASSERT_EQ(envios.size(), esperado.size());
    for (int i = 0; i < envios.size(); ++i)
        EXPECT_TRUE(envios[i].contains("@Notas='" + esperado[i] + "'")) << envios[i].toStdString();
}

// Confirming a plan confirms its pending orders as one unit: one refused order leaves every order and the
// plan as they were.
TEST_F(MasterPlanTest, ConfirmationIsAllOrNothing)
{
    frmMov_MasterPlan01* p = abrirPlan("3");
    frmMov_MasterPlan02* g = abrirGeneracion(p, "MENDEZ", "FRACCIONADO");
    g->cmdGenerar->click();
    EXPECT_EQ(mensajes(), QStringList{"Ordenes generadas: 2"});
    p->close();
    QApplication::processEvents();
    servidor().query("UPDATE FormulaVersiones SET Estado='D' WHERE IdTabla=30");
    frmMov_MasterPlanCon* l = Formulario<frmMov_MasterPlanCon>();
    l->vsData->setRow(3);
    pulsar(l->Toolbar1, "C");
    EXPECT_EQ(mensajes(), QStringList{"La version de formula de la orden 1018 ya no esta activa"});
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(Estado, '') FROM PRODUCCIONORDENENC WHERE IdMasterPlan=3"), "PP");
    EXPECT_EQ(columna(l->vsData, frmMov_MasterPlanCon::ColEstado)[2], "ORDENES GENERADAS");
}

// Data down to the last template row: rows past 100000 are never read and the end has no title of its own.
TEST_F(MasterPlanTest, TemplateEndsAtItsLastRow)
{
    const QString ruta = QDir(home()).filePath("largo.xlsx");
    lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 1; r < 100000; ++r) { // rows 2 to 100000: quantities of 0, skipped
        worksheet_write_number(ws, r, 0, 304, nullptr);
        worksheet_write_number(ws, r, 1, 0, nullptr);
    }
    worksheet_write_number(ws, 99999, 1, 6, nullptr); // row 100000 is read
    worksheet_write_number(ws, 100000, 0, 309, nullptr); // row 100001 is not
    worksheet_write_number(ws, 100000, 1, 7, nullptr);
    workbook_close(wb);

    frmMov_MasterPlan01* p = abrirPlan("1");
    prompts.archivos << ruta;
    p->cmdCargar->click();
    EXPECT_EQ(prompts.mostrados.last().texto, "Carga Finalizada");
    EXPECT_EQ(prompts.mostrados.last().titulo, "");
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColIdPresentacion), QStringList{"304"});
    EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColCantidad), QStringList{"6"});
}

// The supply request and the link of the plan's orders are one unit: a failed link leaves no empty request
// and takes no number, and the retry makes exactly one.
TEST_F(MasterPlanTest, SupplyRequestIsOneUnit)
{
    // Plan 2 is confirmed; free it of its request, and make the link fail.
    servidor().query("UPDATE Surtidos SET IdMasterPlan=NULL WHERE IdSurtido=2");
    servidor().query("DELETE FROM SurtidoOrdenes WHERE IdSurtido=2");
    servidor().query("CREATE TRIGGER falla_enlace BEFORE UPDATE OF IdMasterPlan ON Surtidos"
                     " BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
    frmMov_MasterPlanCon* l = lista();
    const int fila = int(columna(l->vsData, frmMov_MasterPlanCon::ColNumero).indexOf("2")) + 1;
    ASSERT_GT(fila, 0);
    const auto solicitar = [&] {
        const QRect celda = l->vsData->visualRect(l->vsData->model()->index(fila - 1, frmMov_MasterPlanCon::ColNumero));
        QTest::mouseClick(l->vsData->viewport(), Qt::LeftButton, {}, celda.center());
        prompts.entradas << "URGENTE";
        QWidget* boton = l->Toolbar1->widgetForAction(l->Toolbar1->boton("Su"));
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QApplication::processEvents();
    };
    solicitar();
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("falla de prueba")) << m[0].toStdString();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Surtidos"), "2");
    EXPECT_EQ(sql("SELECT Siguiente FROM Correlativos WHERE Tipo='Surtido'"), "3");

    servidor().query("DROP TRIGGER falla_enlace");
    solicitar();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Surtidos"), "3");
    EXPECT_EQ(sql("SELECT Notas || '|' || IdMasterPlan || '|' || (SELECT GROUP_CONCAT(IdOrdenProduccion, ',') FROM"
                  " SurtidoOrdenes WHERE IdSurtido=3) FROM Surtidos WHERE IdSurtido=3"),
              "URGENTE|2|1015,1016");
}

// "Confirmar" reloads the list with the plan the user clicked still current, so "Solicitar S." then asks for
// that plan, not for the first one.
TEST_F(MasterPlanTest, ConfirmingKeepsTheClickedPlanForTheSupplyRequest)
{
    using L = frmMov_MasterPlanCon;
    L* l = lista();
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    EXPECT_LT(l->vsData->Row(), 1) << "nothing chosen yet";
    clicCelda(l->vsData, filaCon(l->vsData, L::ColNumero, "2"), L::ColEstado);
    nuevosEnvios();
    clicBoton(l->Toolbar1, "C");
    const QStringList confirmacion = nuevosEnvios();
    ASSERT_FALSE(confirmacion.isEmpty());
    EXPECT_EQ(confirmacion.first(), "Exec zubSetProduccionMasterPlan @Opcion='06', @IdMasterPlan=2, @IdUsuario='admin'");
    EXPECT_EQ(confirmacion.last(), "Exec zubGetProduccionMasterPlan @Opcion='01'");
    mensajes();
    EXPECT_EQ(l->vsData->TextMatrix(l->vsData->Row(), L::ColNumero), "2");
    clicBoton(l->Toolbar1, "Su");
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubGetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2");
}

// A, B and C are read before A ends the data, and blanks are text: both fail with 13 and keep the rows before.
TEST_F(MasterPlanTest, TemplateStopRowAndBlanksAreReadAsNumbers)
{
    frmMov_MasterPlan01* p = abrirPlan("1");
    const struct {
        QList<QList<Celda>> filas;
        const char* mensaje;
    } casos[] = {
        {{{{"A"}, {"B"}}, {{304}, {1}, {"UNO"}}, {{}, {"abc"}}, {{309}, {3}}},
         "13 - Fila 3, columna B: \"abc\" no es un numero\n\rFilas grabadas: 1"},
        {{{{"A"}, {"B"}}, {{304}, {1}, {"UNO"}}, {{309}, {"   "}}, {{305}, {3}}},
         "13 - Fila 3, columna B: \"   \" no es un numero\n\rFilas grabadas: 1"},
        {{{{"A"}, {"B"}}, {{304}, {1}, {"UNO"}}, {{" "}, {2}}},
         "13 - Fila 3, columna A: \" \" no es un numero\n\rFilas grabadas: 1"},
    };
    for (const auto& c : casos) {
        sql("DELETE FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=1");
        prompts.limpiar();
        prompts.archivos << plantilla(c.filas);
        p->cmdCargar->click();
        EXPECT_EQ(prompts.mostrados.last().texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
        EXPECT_TRUE(p->isEnabled());
        EXPECT_EQ(columna(p->vsData, frmMov_MasterPlan01::ColNotas), QStringList{"UNO"}) << c.mensaje;
    }
}
