// The compose table is read when a text box first takes the focus, through a keyless press sent to the
// window: that press reaches no widget, and compose sequences typed afterwards still compose.
#include "ProgramaReal.h"
#include "platform/ComposicionPrevia.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct TeclasVistas : QObject {
    QStringList vistas;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
            vistas << QStringLiteral("%1 %2").arg(o->objectName()).arg(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

} // namespace

TEST(ComposicionPrevia, AFocusedTextBoxReadsTheTableWithoutAKeyAndDeadKeysStillCompose)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server";
    // The compose table follows the locale; the test's own, whatever the machine's.
    qputenv("LC_ALL", "C.UTF-8");
    prepararComposicionAlEnfocarTexto();
    QWidget w;
    auto* boton = new QPushButton(QStringLiteral("Boton"), &w);
    auto* caja = new QLineEdit(&w);
    boton->setObjectName(QStringLiteral("boton"));
    caja->setObjectName(QStringLiteral("caja"));
    auto* lay = new QVBoxLayout(&w);
    lay->addWidget(boton);
    lay->addWidget(caja);
    TeclasVistas teclas;
    w.installEventFilter(&teclas);
    boton->installEventFilter(&teclas);
    caja->installEventFilter(&teclas);
    boton->setFocus();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // A button taking the focus sends nothing.
    QTest::qWait(200);
    EXPECT_FALSE(composicionPreviaLista());

    clicEnPantalla(caja->mapToGlobal(caja->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([] { return composicionPreviaLista(); }, 5000));
    QTest::qWait(100);
    EXPECT_TRUE(teclas.vistas.isEmpty()) << teclas.vistas.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(caja->text().isEmpty());

    // A layout whose apostrophe is a dead acute, as a clerk's keyboard may be; this desktop is the test's own.
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us"),
                                                              QStringLiteral("-variant"), QStringLiteral("intl")}), 0);
    QTest::qWait(300);
    xdotoolReal({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("dead_acute"),
                 QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return caja->text() == QString::fromUtf8("\xc3\xa1" "b"); }, 5000))
        << caja->text().toStdString();
}
