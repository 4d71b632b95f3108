#include "OrdenesTest.h"
#include "Foco.h"
#include "lookup/frmCon_ConsultaConsumos.h"
#include "orders/frmMov_OrdenesFechas.h"
#include "orders/frmMov_OrdenesNew.h"
#include <QDateEdit>
#include <functional>

// A date box is worked part by part from the keyboard, and Tab leaves it at once, in every window that has one.
TEST_F(OrdenesTest, DateBoxesMoveByPartAndLeaveWithOneTab)
{
    const struct {
        const char* caso;
        std::function<QDateEdit*()> abrir;
    } casos[] = {
        {"new order, production date",
         [this] {
             pulsar(abrirLista(), "N");
             return esperarActiva<frmMov_OrdenesNew>()->fProduccion;
         }},
        {"new order, expiry date",
         [this] {
             pulsar(abrirLista(), "N");
             return esperarActiva<frmMov_OrdenesNew>()->fVencimiento;
         }},
        {"lot dates",
         [this] {
             auto* l = abrirLista();
             elegirOrden(l, 1002);
             pulsar(l, "RF");
             return esperarActiva<frmMov_OrdenesFechas>()->fVencimiento;
         }},
        {"consumption query, first date", [] { return abrirActiva<frmCon_ConsultaConsumos>()->fInicial; }},
        {"consumption query, last date", [] { return abrirActiva<frmCon_ConsultaConsumos>()->fFinal; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDateEdit* f = c.abrir();
        ASSERT_TRUE(f);
        f->setDate(QDate(2025, 3, 5));
        // A click on the day (the text the box shows) puts the user on the first part.
        const QPoint dia(4, f->height() / 2);
        QWidget* texto = f->childAt(dia);
        ASSERT_TRUE(texto);
        QTest::mouseClick(texto, Qt::LeftButton, {}, texto->mapFrom(f, dia));
        ASSERT_TRUE(conFoco(f));
        const struct {
            Qt::Key tecla;
            QDate fecha;
        } pasos[] = {
            {Qt::Key_Up, QDate(2025, 3, 6)},   {Qt::Key_Right, QDate(2025, 3, 6)}, {Qt::Key_Up, QDate(2025, 4, 6)},
            {Qt::Key_Right, QDate(2025, 4, 6)}, {Qt::Key_Down, QDate(2024, 4, 6)}, {Qt::Key_Right, QDate(2024, 4, 6)},
            {Qt::Key_Up, QDate(2025, 4, 6)},   {Qt::Key_Left, QDate(2025, 4, 6)},  {Qt::Key_Down, QDate(2025, 3, 6)},
            {Qt::Key_Left, QDate(2025, 3, 6)},  {Qt::Key_Left, QDate(2025, 3, 6)},  {Qt::Key_Down, QDate(2025, 3, 5)},
        };
        int n = 0;
        for (const auto& p : pasos) {
            ++n;
            QTest::keyClick(QApplication::focusWidget(), p.tecla);
            EXPECT_EQ(f->date(), p.fecha) << "step " << n;
        }
        // Tab goes on to the next control in one press, and Shift+Tab back to the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(f->hasFocus());
        QTest::mouseClick(texto, Qt::LeftButton, {}, texto->mapFrom(f, dia));
        ASSERT_TRUE(conFoco(f));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(f->hasFocus());
        // Children first: a window under a child refuses to close.
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isEnabled())
                    w->close();
            QApplication::processEvents();
        }
    }
}
