#include "platform/KeyFilters.h"
#include <QApplication>
#include <QClipboard>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDropEvent>
#include <functional>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const FiltrosTecla kDecimal = Filtro::Decimal | Filtro::Punto;

// Types each character as one key press, also characters QTest::keyClicks cannot map (ñ, accents).
void teclear(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        const Qt::Key k = u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, k, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, k, QString(c), Qt::NoModifier);
    }
}

void pegar(const QString& texto) { QGuiApplication::clipboard()->setText(texto); }

// A shown, focused field, as the user types into it.
template <class W>
void enfocar(W& w)
{
    w.show();
    w.activateWindow();
    w.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(KeyFilters, TypedKeysInADecimalBox)
{
    QLineEdit le;
    InstalarFiltro(&le, kDecimal);
    teclear(&le, QStringLiteral("-1,2a.5.3 "));
    EXPECT_EQ(le.text(), QStringLiteral("12.53"));
    // Backspace and Enter still do their work.
    bool enter = false;
    QObject::connect(&le, &QLineEdit::returnPressed, [&] { enter = true; });
    QTest::keyClick(&le, Qt::Key_Backspace);
    QTest::keyClick(&le, Qt::Key_Return);
    EXPECT_EQ(le.text(), QStringLiteral("12.5"));
    EXPECT_TRUE(enter);
}

TEST(KeyFilters, ASelectedPointMayBeTypedOver)
{
    QLineEdit le;
    InstalarFiltro(&le, kDecimal);
    le.setText(QStringLiteral("1.5"));
    le.selectAll();
    teclear(&le, QStringLiteral("2.5"));
    EXPECT_EQ(le.text(), QStringLiteral("2.5"));
}

TEST(KeyFilters, WholeNumberBoxRefusesLettersAndThePoint)
{
    QLineEdit le;
    InstalarFiltro(&le, Filtro::Enteros);
    teclear(&le, QStringLiteral("1a2.3-4"));
    EXPECT_EQ(le.text(), QStringLiteral("1234"));
}

TEST(KeyFilters, CaseFiltersChangeTypedLetters)
{
    QLineEdit mayus;
    InstalarFiltro(&mayus, Filtro::Mayusculas);
    teclear(&mayus, QStringLiteral("peña josé 1"));
    EXPECT_EQ(mayus.text(), QStringLiteral("PEÑA JOSé 1"));

    QLineEdit minus;
    InstalarFiltro(&minus, Filtro::Minusculas);
    teclear(&minus, QStringLiteral("PEÑA ÁNGEL"));
    EXPECT_EQ(minus.text(), QStringLiteral("peña Ángel"));
}

TEST(KeyFilters, PastedAndInsertedTextPassesTheSameFilters)
{
    QLineEdit le;
    InstalarFiltro(&le, kDecimal);
    pegar(QStringLiteral("1,2a.5.3"));
    le.paste();
    EXPECT_EQ(le.text(), QStringLiteral("12.53"));
    EXPECT_EQ(le.cursorPosition(), 5);

    // Pasting into the middle: the box already holds a point, so the pasted one goes.
    le.setText(QStringLiteral("4.0"));
    le.setCursorPosition(1);
    pegar(QStringLiteral("9.9x"));
    QTest::keyClick(&le, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(le.text(), QStringLiteral("499.0"));
    EXPECT_EQ(le.cursorPosition(), 3);

    // Replacing the selection with a pasted text holding a point.
    le.selectAll();
    le.insert(QStringLiteral("7.25"));
    EXPECT_EQ(le.text(), QStringLiteral("7.25"));

    QLineEdit mayus;
    InstalarFiltro(&mayus, Filtro::Mayusculas);
    mayus.insert(QStringLiteral("año"));
    EXPECT_EQ(mayus.text(), QStringLiteral("AÑO"));
}

TEST(KeyFilters, TextSetByTheProgramIsLeftAlone)
{
    QLineEdit le;
    InstalarFiltro(&le, kDecimal);
    le.setText(QStringLiteral("1,234.50"));
    EXPECT_EQ(le.text(), QStringLiteral("1,234.50"));
    // The user's edit after it is still filtered against what the box shows.
    le.end(false);
    teclear(&le, QStringLiteral(".7"));
    EXPECT_EQ(le.text(), QStringLiteral("1,234.507"));
}

TEST(KeyFilters, ReinstallingReplacesTheFiltersAndRemovingStopsThem)
{
    QLineEdit le;
    InstalarFiltro(&le, Filtro::Enteros);
    InstalarFiltro(&le, Filtro::Mayusculas);
    EXPECT_EQ(le.findChildren<FiltroTeclas*>().size(), 1);
    teclear(&le, QStringLiteral("a1"));
    EXPECT_EQ(le.text(), QStringLiteral("A1"));
    FiltroTeclas::quitar(&le);
    EXPECT_EQ(FiltroTeclas::de(&le), nullptr);
    teclear(&le, QStringLiteral("b"));
    le.insert(QStringLiteral("c"));
    EXPECT_EQ(le.text(), QStringLiteral("A1bc"));
}

TEST(KeyFilters, EditableComboFiltersItsEdit)
{
    QComboBox cb;
    cb.setEditable(true);
    InstalarFiltro(&cb, Filtro::Mayusculas);
    teclear(cb.lineEdit(), QStringLiteral("bodega"));
    EXPECT_EQ(cb.currentText(), QStringLiteral("BODEGA"));
    cb.lineEdit()->insert(QStringLiteral(" ñ"));
    EXPECT_EQ(cb.currentText(), QStringLiteral("BODEGA Ñ"));

    QComboBox lista;   // a drop-down list has nothing to filter
    EXPECT_NE(InstalarFiltro(&lista, Filtro::Mayusculas), nullptr);
}

TEST(KeyFilters, MultiLineBoxes)
{
    QTextEdit te;
    InstalarFiltro(&te, Filtro::Mayusculas);
    te.setPlainText(QStringLiteral("dejado así"));   // by the program, not focused
    EXPECT_EQ(te.toPlainText(), QStringLiteral("dejado así"));
    enfocar(te);
    te.moveCursor(QTextCursor::End);
    teclear(&te, QStringLiteral(" peña"));
    pegar(QStringLiteral("\nuno\ndos"));
    te.paste();
    EXPECT_EQ(te.toPlainText(), QStringLiteral("dejado así PEÑA\nUNO\nDOS"));

    QPlainTextEdit pe;
    InstalarFiltro(&pe, kDecimal);
    enfocar(pe);
    teclear(&pe, QStringLiteral("1.2"));
    pegar(QStringLiteral("3.4\n5"));
    pe.paste();
    EXPECT_EQ(pe.toPlainText(), QStringLiteral("1.2345"));
}

namespace {

void soltar(QWidget* caja, const QString& texto)
{
    QMimeData datos;
    datos.setText(texto);
    QWidget* destino = caja;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(caja))
        destino = area->viewport();
    const QPoint p = destino->rect().center();
    QDragEnterEvent entra(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &entra);
    QDropEvent suelta(QPointF(p), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &suelta);
}

} // namespace

// A box's limit holds for typing, paste and drop: a key past it is dropped, a paste or drop past it is
// refused whole, and the text and the cursor stay as they were. Filters count before the limit does.
TEST(KeyFilters, LengthLimitsHoldForTypingPasteAndDrop)
{
    VigilarLimites();
    QLineEdit le;
    le.setMaxLength(3);
    InstalarFiltro(&le, Filtro::Enteros);
    enfocar(le);
    struct Caso {
        const char* que;
        QString antes;
        int cursor;
        std::function<void()> accion;
        QString despues;
        int cursorDespues;
    } casos[] = {
        {"typed past the limit", "12", 2, [&] { teclear(&le, QStringLiteral("345")); }, "123", 3},
        {"pasted past the limit", "12", 1,
         [&] {
             pegar(QStringLiteral("99999999999"));
             QTest::keyClick(&le, Qt::Key_V, Qt::ControlModifier);
         },
         "12", 1},
        {"pasted, fits once filtered", "", 0,
         [&] {
             pegar(QStringLiteral("1a2b3"));
             QTest::keyClick(&le, Qt::Key_V, Qt::ControlModifier);
         },
         "123", 3},
        {"dropped past the limit", "1", 1, [&] { soltar(&le, QStringLiteral("4567")); }, "1", 1},
    };
    for (const Caso& k : casos) {
        le.setText(k.antes);
        le.setCursorPosition(k.cursor);
        k.accion();
        EXPECT_EQ(le.text(), k.despues) << k.que;
        EXPECT_EQ(le.cursorPosition(), k.cursorDespues) << k.que;
    }
}

TEST(KeyFilters, MultiLineLimitKeepsTextAndCursor)
{
    VigilarLimites();
    QPlainTextEdit caja;
    LimitarLongitud(&caja, 10);
    enfocar(caja);
    teclear(&caja, QStringLiteral("abcdefghij"));
    ASSERT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij"));
    QTextCursor c = caja.textCursor();
    c.setPosition(3);
    caja.setTextCursor(c);
    teclear(&caja, QStringLiteral("WZY"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij")) << "keys past the limit are dropped";
    EXPECT_EQ(caja.textCursor().position(), 3);

    c.setPosition(8, QTextCursor::KeepAnchor); // "defgh" selected: typing replaces it
    caja.setTextCursor(c);
    pegar(QStringLiteral("123456"));
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij")) << "a paste past the limit is refused";
    pegar(QStringLiteral("12345"));
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abc12345ij"));
    soltar(&caja, QStringLiteral("xyz"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abc12345ij"));

    // The program's own text is never cut.
    caja.setPlainText(QString(12, u'x'));
    EXPECT_EQ(caja.toPlainText().size(), 12);
}

// A box whose text the program formats: the limit binds the user's typing only.
TEST(KeyFilters, AFormattedTextIsNeverCut)
{
    VigilarLimites();
    QLineEdit le;
    LimitarLongitud(&le, 20);
    InstalarFiltro(&le, kDecimal);
    enfocar(le);
    teclear(&le, QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(le.text(), QStringLiteral("12345678901234567890"));
    le.setText(QStringLiteral("12,345,678,901,234,567,890.00"));
    EXPECT_EQ(le.text(), QStringLiteral("12,345,678,901,234,567,890.00"));
    EXPECT_EQ(LongitudLimite(&le), 20);
}
