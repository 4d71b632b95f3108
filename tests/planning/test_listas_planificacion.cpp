#include "PlanningTest.h"
#include "ClicUsuario.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "planning/frmMov_ReqCon.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <algorithm>
#include <functional>

namespace {

QStringList mostrados(const FlexGrid* g, int col)
{
    QStringList r;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        r << g->model()->index(i, col).data(Qt::DisplayRole).toString();
    return r;
}

void clicTitulo(FlexGrid* g, int col)
{
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    QApplication::processEvents();
}

} // namespace

class ListasPlanificacionTest : public PlanningTest {};

// Lists filled from their answers show each column in the window's own format; a click on a heading sorts the
// rows by what the column holds (dates as dates, whichever way the heading says), and Ctrl+C on a cell copies
// the text shown there.
TEST_F(ListasPlanificacionTest, ShownTextsSurviveAHeadingClickAndAreWhatCtrlCCopies)
{
    // Plan 2 keeps its seeded 2 March: as text the short dates would sort otherwise.
    servidor().query("UPDATE ProduccionMasterPlan SET Fecha='2025-02-10 07:30:00' WHERE IdMasterPlan=1");
    servidor().query("UPDATE ProduccionMasterPlan SET Fecha='2024-12-01 23:59:59' WHERE IdMasterPlan=3");
    servidor().query("UPDATE ProduccionReq SET Fecha='2024-01-09 14:05:00' WHERE IdReqProduccion=2");
    const auto corta = [](int a, int m, int d) { return Format(QDate(a, m, d), QStringLiteral("Short Date")); };

    const struct Caso {
        const char* ventana;
        std::function<FlexGrid*()> lista;
        int titulo;          // heading clicked, -1: the list does not sort
        int col;             // column checked
        QStringList textos;  // shown, from the first row on, in ascending order when sorted
        QStringList numeros; // the rows' numbers in that order
        int colNumero;
    } casos[] = {
        {"PM3", [] { return Formulario<frmMov_ReqCon>()->vsData; }, -1, frmMov_ReqCon::ColFecha,
         {Format(QDateTime(QDate(2025, 3, 3), QTime(0, 0))), Format(QDateTime(QDate(2024, 1, 9), QTime(14, 5)))},
         {"1", "2"}, frmMov_ReqCon::ColNumero},
        {"PM10", [] { return Formulario<frmMov_MasterPlanCon>()->vsData; }, frmMov_MasterPlanCon::ColFecha,
         frmMov_MasterPlanCon::ColFecha, {corta(2024, 12, 1), corta(2025, 2, 10), corta(2025, 3, 2)}, {"3", "1", "2"},
         frmMov_MasterPlanCon::ColNumero},
        {"PM11", [] { return Formulario<frmMov_MasterPlanMonitor01>()->vsData; }, frmMov_MasterPlanMonitor01::ColNumero,
         frmMov_MasterPlanMonitor01::ColNumero, {"1,003", "1,015", "1,016"}, {"1003", "1015", "1016"},
         frmMov_MasterPlanMonitor01::ColNumero},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        ASSERT_TRUE(abrirVentana(QString::fromLatin1(c.ventana)));
        FlexGrid* g = c.lista();
        QStringList textos = c.textos, numeros = c.numeros;
        if (c.titulo >= 0) {
            clicTitulo(g, c.titulo);
            if (g->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder) {
                std::reverse(textos.begin(), textos.end());
                std::reverse(numeros.begin(), numeros.end());
            }
        }
        EXPECT_EQ(columna(g, c.colNumero).mid(0, numeros.size()), numeros);
        EXPECT_EQ(mostrados(g, c.col).mid(0, textos.size()), textos);
        clicCelda(g, 1, c.col);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), textos.first());
    }
}
