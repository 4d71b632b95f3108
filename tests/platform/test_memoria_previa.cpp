#include "platform/MemoriaPrevia.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types one key into the box the moment its first paint begins, as a user who types as soon as the window shows.
class TeclaAlPintar : public QObject {
public:
    explicit TeclaAlPintar(QLineEdit* caja) : caja_(caja) { caja->installEventFilter(this); }
    qsizetype pendienteAlTeclear = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == caja_ && e->type() == QEvent::Paint && !tecleada_) {
            tecleada_ = true;
            QCoreApplication::postEvent(caja_, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        } else if (o == caja_ && e->type() == QEvent::KeyPress) {
            pendienteAlTeclear = memoriaPreviaPendiente();
        }
        return false;
    }

private:
    QLineEdit* caja_;
    bool tecleada_ = false;
};

} // namespace

// The heap is prepared after the first paint in pieces between events: a key typed then is served first,
// with the preparation still to do, and the preparation ends by itself in later turns of the loop.
TEST(MemoriaPrevia, UnaTeclaTrasLaPrimeraPinturaNoEsperaLaPreparacion)
{
    constexpr qsizetype kBytes = qsizetype(32) << 20;
    prepararMemoriaTrasPrimeraPintura(kBytes);
    EXPECT_EQ(memoriaPreviaPendiente(), kBytes);
    QLineEdit caja;
    TeclaAlPintar tecla(&caja);
    caja.show();
    caja.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caja.text() == QLatin1String("a"); }, 20000));
    EXPECT_GT(tecla.pendienteAlTeclear, kBytes / 2);
    EXPECT_TRUE(QTest::qWaitFor([] { return memoriaPreviaPendiente() == 0; }, 20000));
}
