// A box's limit is given when the window is built, whatever the box's state then: it holds from the
// moment the box is unlocked (made editable, enabled, or a combo box made editable).
#include "platform/KeyFilters.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Bloqueo {
    const char* nombre;
    // Builds the locked box in `padre`, its limit given while locked; returns what the user types into.
    std::function<QWidget*(QWidget* padre, int largo)> crear;
    std::function<void(QWidget* caja)> desbloquear;
};

QString textoDe(QWidget* c)
{
    if (auto* le = qobject_cast<QLineEdit*>(c))
        return le->text();
    return static_cast<QPlainTextEdit*>(c)->toPlainText();
}

const Bloqueo kBloqueos[] = {
    {"LineaSoloLectura",
     [](QWidget* p, int largo) -> QWidget* {
         auto* e = new QLineEdit(p);
         e->setReadOnly(true);
         LimitarLongitud(e, largo);
         return e;
     },
     [](QWidget* c) { static_cast<QLineEdit*>(c)->setReadOnly(false); }},
    {"LineaDeshabilitada",
     [](QWidget* p, int largo) -> QWidget* {
         auto* e = new QLineEdit(p);
         e->setEnabled(false);
         LimitarLongitud(e, largo);
         return e;
     },
     [](QWidget* c) { c->setEnabled(true); }},
    {"MultilineaSoloLectura",
     [](QWidget* p, int largo) -> QWidget* {
         auto* e = new QPlainTextEdit(p);
         e->setReadOnly(true);
         LimitarLongitud(e, largo);
         return e;
     },
     [](QWidget* c) { static_cast<QPlainTextEdit*>(c)->setReadOnly(false); }},
    {"ComboNoEditable",
     [](QWidget* p, int largo) -> QWidget* {
         auto* cb = new QComboBox(p);
         cb->setObjectName(QStringLiteral("combo"));
         LimitarLongitud(cb, largo);
         return cb;
     },
     [](QWidget* c) { static_cast<QComboBox*>(c)->setEditable(true); }},
};

class LimiteAlDesbloquear : public ::testing::TestWithParam<Bloqueo> {};

} // namespace

// Unlocked, the box takes a paste that fits, refuses one past the limit whole and drops a key at the limit.
TEST_P(LimiteAlDesbloquear, TheLimitGivenWhileLockedHoldsOnceUnlocked)
{
    const Bloqueo& b = GetParam();
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    QWidget* caja = b.crear(&w, 5);
    lay->addWidget(caja);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    b.desbloquear(caja);
    if (auto* cb = qobject_cast<QComboBox*>(caja))
        caja = cb->lineEdit();
    ASSERT_TRUE(caja);
    EXPECT_EQ(LongitudLimite(caja), 5);
    w.activateWindow();
    caja->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('x')));
    QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textoDe(caja), QString()) << "a paste past the limit was taken";
    QGuiApplication::clipboard()->setText(QStringLiteral("abcde"));
    QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textoDe(caja), QStringLiteral("abcde"));
    QTest::keyClick(caja, Qt::Key_F);
    EXPECT_EQ(textoDe(caja), QStringLiteral("abcde")) << "a key past the limit was taken";
}

INSTANTIATE_TEST_SUITE_P(Cajas, LimiteAlDesbloquear, ::testing::ValuesIn(kBloqueos),
                         [](const ::testing::TestParamInfo<Bloqueo>& i) { return std::string(i.param.nombre); });
