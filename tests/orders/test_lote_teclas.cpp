// The lot field of order entry keeps the chosen lot while the user only passes through it; a key that
// types into it makes the lot number a new lot.
#include "ClicCasilla.h"
#include "OrdenesTest.h"
#include "orders/frmMov_OrdenesNew.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>

TEST_F(OrdenesTest, LotFieldKeepsTheChosenLotUnlessAKeyTypesIntoIt)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    const struct {
        const char* caso;
        Qt::Key tecla;
        const char* nombre;
        Qt::KeyboardModifiers mods;
        const char* lote; // the tag after the key
    } casos[] = {
        {"Tab", Qt::Key_Tab, "Tab", {}, "810"},
        {"Shift+Tab", Qt::Key_Tab, "Tab", Qt::ShiftModifier, "810"},
        {"letter", Qt::Key_X, "x", {}, "0"},
        {"Backspace", Qt::Key_Backspace, "BackSpace", {}, "0"},
        {"Ctrl+V", Qt::Key_V, "v", Qt::ControlModifier, "0"},
    };
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    ASSERT_EQ(w->Lote->text(), "L1001");
    QGuiApplication::clipboard()->setText(QStringLiteral("L2000"));
    QTabBar* pestanas = w->TabOrden->tabBar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A Tab before may have left the page: its heading brings the field back.
        for (int i = 0; i < pestanas->count(); ++i) {
            if (pestanas->tabText(i) == QLatin1String("Lote") && !w->Lote->isVisible()) {
                ASSERT_TRUE(clicRealEn(pestanas, pestanas->tabRect(i)));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->Lote->isVisible(); }));
        // The lot as the lookup left it: its id in the tag.
        setTag(w->Lote, QStringLiteral("810"));
        // A click on the field soon after the last one would be a double-click, which opens the lot lookup.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_TRUE(clicRealEn(w->Lote, w->Lote->rect()));
        ASSERT_TRUE(conFoco(w->Lote));
        teclaReal(c.tecla, c.nombre, c.mods);
        const QString esperado = QString::fromLatin1(c.lote);
        if (c.tecla == Qt::Key_Tab)
            ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Lote->hasFocus(); })) << "the key did not arrive";
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return tag(w->Lote) == esperado; }));
        EXPECT_EQ(tag(w->Lote), esperado);
    }
}
