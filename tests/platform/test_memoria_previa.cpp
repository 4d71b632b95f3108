#include "platform/MemoriaPrevia.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The heap is prepared after the first paint in pieces between events: a key that arrives once the
// preparation has begun is served before it ends, and the preparation then ends by itself.
TEST(MemoriaPrevia, UnaTeclaDuranteLaPreparacionNoEsperaAQueTermine)
{
    constexpr qsizetype kBytes = qsizetype(32) << 20;
    prepararMemoriaTrasPrimeraPintura(kBytes);
    EXPECT_EQ(memoriaPreviaPendiente(), kBytes);
    QLineEdit caja;
    qsizetype pendienteAlTeclear = -1;
    bool tecleada = false;
    struct Filtro : QObject {
        std::function<void()> alTeclear;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                alTeclear();
            return false;
        }
    } filtro;
    filtro.alTeclear = [&] { pendienteAlTeclear = memoriaPreviaPendiente(); };
    caja.installEventFilter(&filtro);
    // The user types as soon as the preparation has written its first piece.
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!tecleada && memoriaPreviaPendiente() < kBytes) {
            tecleada = true;
            QCoreApplication::postEvent(&caja, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        }
    });
    vigia.start();
    caja.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caja.text() == QLatin1String("a"); }, 20000));
    EXPECT_GT(pendienteAlTeclear, 0);
    EXPECT_LT(pendienteAlTeclear, kBytes);
    EXPECT_TRUE(QTest::qWaitFor([] { return memoriaPreviaPendiente() == 0; }, 20000));
}
