/*
 * Drives real key presses, pastes, drops and input-method commits into line, multi-line and combo
 * boxes to check the character filters installed by InstalarFiltro and the length limits set by
 * LimitarLongitud. Small helpers in the anonymous namespaces turn a string into key events, put
 * text on the clipboard, drop text through drag events, and read or set a box's text and selection
 * the same way for either box type. Most tests build a box, install the limit before the filter,
 * call VigilarLimites, focus the window, set a starting text and selection, act, then compare text
 * and (anchor, cursor). Text the program sets is expected to bypass the filters and the limit.
 */
#include "platform/KeyFilters.h"
#include <QApplication>
#include <QClipboard>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <functional>
#include <memory>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Used as the decimal box throughout: the expectations show it takes digits and at most one point,
// and drops signs, commas, letters, spaces and exponents.
const FiltrosTecla kDecimal = Filtro::Decimal | Filtro::Punto;

// Types each character as one key press, also characters QTest::keyClicks cannot map (ñ, accents).
void teclear(QWidget* w, const QString& texto)
{
    // Each character goes out as a press and a release, so the box sees it exactly as a typed key,
    // with the character itself as the event text.
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        // Latin-1 Qt::Key values equal their upper-case code points, so 'a' becomes 0x41, which is
        // Qt::Key_A. Characters above 0xFF get Key_unknown and rely on the event text alone.
        const Qt::Key k = u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, k, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, k, QString(c), Qt::NoModifier);
    }
}

// Ctrl+V in the tests reads from this system clipboard, so each paste must be preceded by a call
// here.
void pegar(const QString& texto) { QGuiApplication::clipboard()->setText(texto); }

// A shown, focused field, as the user types into it.
template <class W>
void enfocar(W& w)
{
    w.show();
    w.activateWindow();
    w.setFocus();
    // An ASSERT in a void helper only leaves the helper; callers that must stop check
    // HasFatalFailure themselves.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(KeyFilters, TypedKeysInADecimalBox)
{
    QLineEdit le;
    InstalarFiltro(&le, kDecimal);
    // Trace: '-', ',' and 'a' are dropped, the first '.' is kept, the second '.' is refused
    // because a point is already there, and the space is dropped, leaving 12.53.
    teclear(&le, QStringLiteral("-1,2a.5.3 "));
    EXPECT_EQ(le.text(), QStringLiteral("12.53"));
    // Backspace and Enter still do their work.
    bool enter = false;
    QObject::connect(&le, &QLineEdit::returnPressed, [&] { enter = true; });
    // Backspace removes the 3 and Return still emits returnPressed, so editing and submit keys get
    // past the filter.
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
    // With all of "1.5" selected, the first key replaces the selection, so the point in the old
    // text does not block the point that is typed next.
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
    // The expectation raises ñ to Ñ but leaves é as typed. The minúsculas box below lowers Ñ and
    // leaves Á.
    EXPECT_EQ(mayus.text(), QStringLiteral("PEÑA JOSé 1"));

    QLineEdit minus;
    InstalarFiltro(&minus, Filtro::Minusculas);
    teclear(&minus, QStringLiteral("PEÑA ÁNGEL"));
    EXPECT_EQ(minus.text(), QStringLiteral("peña Ángel"));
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
    // The '.' is refused because "1,234.50" already shows a point, and the '7' passes. Filtering
    // is judged against the whole visible text, program-set parts included.
    EXPECT_EQ(le.text(), QStringLiteral("1,234.507"));
}

TEST(KeyFilters, ReinstallingReplacesTheFiltersAndRemovingStopsThem)
{
    QLineEdit le;
    InstalarFiltro(&le, Filtro::Enteros);
    InstalarFiltro(&le, Filtro::Mayusculas);
    // The second install replaces the first filter object instead of adding one, so the
    // whole-number rule no longer applies and 'a' passes upper-cased.
    EXPECT_EQ(le.findChildren<FiltroTeclas*>().size(), 1);
    teclear(&le, QStringLiteral("a1"));
    EXPECT_EQ(le.text(), QStringLiteral("A1"));
    FiltroTeclas::quitar(&le);
    EXPECT_EQ(FiltroTeclas::de(&le), nullptr);
    teclear(&le, QStringLiteral("b"));
    // After quitar, neither typed keys nor the program's insert are changed, so 'b' stays
    // lower-case.
    le.insert(QStringLiteral("c"));
    EXPECT_EQ(le.text(), QStringLiteral("A1bc"));
}

TEST(KeyFilters, EditableComboFiltersItsEdit)
{
    QComboBox cb;
    cb.setEditable(true);
    InstalarFiltro(&cb, Filtro::Mayusculas);
    // Keys go to the combo's inner line edit, which the filter installed on the combo reaches.
    teclear(cb.lineEdit(), QStringLiteral("bodega"));
    EXPECT_EQ(cb.currentText(), QStringLiteral("BODEGA"));
    pegar(QStringLiteral(" ñ"));
    QTest::keyClick(cb.lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // The pasted " ñ" is upper-cased like typed text.
    EXPECT_EQ(cb.currentText(), QStringLiteral("BODEGA Ñ"));

    QComboBox lista;   // a drop-down list has nothing to filter
    // Installing on a non-editable combo still returns a filter object rather than null.
    EXPECT_NE(InstalarFiltro(&lista, Filtro::Mayusculas), nullptr);
}

TEST(KeyFilters, MultiLineBoxes)
{
    QTextEdit te;
    InstalarFiltro(&te, Filtro::Mayusculas);
    // setPlainText happens without focus and is left lower-case, including í.
    te.setPlainText(QStringLiteral("dejado así"));   // by the program, not focused
    EXPECT_EQ(te.toPlainText(), QStringLiteral("dejado así"));
    enfocar(te);
    te.moveCursor(QTextCursor::End);
    teclear(&te, QStringLiteral(" peña"));
    pegar(QStringLiteral("\nuno\ndos"));
    QTest::keyClick(&te, Qt::Key_V, Qt::ControlModifier);
    // The pasted line breaks survive in the multi-line box and the pasted letters are upper-cased.
    EXPECT_EQ(te.toPlainText(), QStringLiteral("dejado así PEÑA\nUNO\nDOS"));

    QPlainTextEdit pe;
    InstalarFiltro(&pe, kDecimal);
    enfocar(pe);
    // The 'a' is dropped, leaving 1.2.
    teclear(&pe, QStringLiteral("1.2a"));
    pegar(QStringLiteral("34"));
    // "34" fits the decimal rule and is appended, giving 1.234.
    QTest::keyClick(&pe, Qt::Key_V, Qt::ControlModifier);
    pegar(QStringLiteral("3.4\n5"));
    // "3.4\n5" holds a second point and a line break, so the whole paste is refused rather than
    // trimmed.
    QTest::keyClick(&pe, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pe.toPlainText(), QStringLiteral("1.234"));
}

namespace {

// Simulates a drag-and-drop of plain text onto the box's centre by sending a drag-enter and then a
// drop.
void soltar(QWidget* caja, const QString& texto)
{
    QMimeData datos;
    datos.setText(texto);
    QWidget* destino = caja;
    // Scroll-area editors take drops on their viewport, not on the outer widget.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(caja))
        destino = area->viewport();
    const QPoint p = destino->rect().center();
    QDragEnterEvent entra(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &entra);
    QDropEvent suelta(QPointF(p), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &suelta);
}

} // namespace

TEST(KeyFilters, MultiLineLimitKeepsTextAndCursor)
{
    VigilarLimites();
    QPlainTextEdit caja;
    LimitarLongitud(&caja, 10);
    enfocar(caja);
    teclear(&caja, QStringLiteral("abcdefghij"));
    ASSERT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij"));
    // The cursor copy keeps anchor and position at 3 after setPosition, which the KeepAnchor step
    // below relies on.
    QTextCursor c = caja.textCursor();
    c.setPosition(3);
    caja.setTextCursor(c);
    // The box already holds 10 characters, so each of the three keys would pass the limit and is
    // dropped. The cursor stays at 3.
    teclear(&caja, QStringLiteral("WZY"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij")) << "keys past the limit are dropped";
    EXPECT_EQ(caja.textCursor().position(), 3);

    // Anchor 3 to 8 selects five characters.
    c.setPosition(8, QTextCursor::KeepAnchor); // "defgh" selected: typing replaces it
    caja.setTextCursor(c);
    pegar(QStringLiteral("123456"));
    // 10 - 5 + 6 = 11 is over 10, so the paste is refused whole, with no partial insert.
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcdefghij")) << "a paste past the limit is refused";
    pegar(QStringLiteral("12345"));
    // 10 - 5 + 5 = 10 fits exactly, so "defgh" becomes "12345".
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abc12345ij"));
    // A drop of 3 more characters would give 13, so it is refused.
    soltar(&caja, QStringLiteral("xyz"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abc12345ij"));

    // The program's own text is never cut.
    caja.setPlainText(QString(12, u'x'));
    // A program-set text of 12 is kept even though the limit is 10.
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
    // 22 digits are typed and the last 2 are dropped at the limit of 20.
    teclear(&le, QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(le.text(), QStringLiteral("12345678901234567890"));
    // The 29-character formatted text set by the program stays whole, and the limit is still
    // reported as 20.
    le.setText(QStringLiteral("12,345,678,901,234,567,890.00"));
    EXPECT_EQ(le.text(), QStringLiteral("12,345,678,901,234,567,890.00"));
    EXPECT_EQ(LongitudLimite(&le), 20);
}

namespace {

// A line or multi-line box under test, read and set the same way.
struct Caja {
    // Owns the box. Exactly one of linea() and plano() is non-null, depending on the type that was
    // created.
    std::unique_ptr<QWidget> w;
    QLineEdit* linea() const { return qobject_cast<QLineEdit*>(w.get()); }
    QPlainTextEdit* plano() const { return qobject_cast<QPlainTextEdit*>(w.get()); }
    QString texto() const { return linea() ? linea()->text() : plano()->toPlainText(); }
    // Anchor and cursor.
    std::pair<int, int> seleccion() const
    {
        if (auto* le = linea()) {
            if (!le->hasSelectedText())
                return {le->cursorPosition(), le->cursorPosition()};
            const int ini = le->selectionStart(), fin = le->selectionEnd();
            // QLineEdit exposes no anchor, so it is rebuilt: if the cursor sits at the selection
            // start, the anchor is the end. For example, "18.00" selected with cursor 3 and end 5
            // gives {5, 3}.
            return le->cursorPosition() == ini ? std::pair{fin, ini} : std::pair{ini, fin};
        }
        const QTextCursor c = plano()->textCursor();
        return {c.anchor(), c.position()};
    }
    void poner(const QString& t, int ancla, int pos)
    {
        QApplication::processEvents(); // the user's last key is over before the program sets a text
        if (auto* le = linea()) {
            le->setText(t);
            // A negative length selects backwards, so the cursor ends at pos. For example, {3, 0}
            // calls setSelection(3, -3).
            le->setSelection(ancla, pos - ancla);
            return;
        }
        plano()->setPlainText(t);
        QTextCursor c = plano()->textCursor();
        c.setPosition(ancla);
        // Setting the anchor first and then moving with KeepAnchor gives the same (anchor, cursor)
        // pair that seleccion() reads back.
        c.setPosition(pos, QTextCursor::KeepAnchor);
        plano()->setTextCursor(c);
    }
};

void ctrlV(QWidget* w, const QString& texto)
{
    // Combines the clipboard set and Ctrl+V so table cases can paste in one call.
    pegar(texto);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

void metodoEntrada(QWidget* w, const QString& texto)
{
    // An input-method event with an empty preedit and a commit string, as when a composed text is
    // committed.
    QInputMethodEvent e(QString(), {});
    e.setCommitString(texto);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Every way the user's text comes in, against the box's limit and filters: a change that would pass the
// limit, or a paste a number filter would change, is refused whole and the text and selection stay as
// they were; a change that does not lengthen the text always passes; the case filters change a paste's
// letters. The program lives through all of it.
TEST(KeyFilters, LimitsAndFiltersHoldForEveryWayTextComesIn)
{
    const QString x250(250, u'x'), x255(255, u'x');
    struct Caso {
        const char* que;
        bool multilinea;
        int limite;          // 0: no limit; < 0: the line box's own maxLength
        FiltrosTecla filtros;
        QString antes;
        std::pair<int, int> sel;
        std::function<void(QWidget*)> accion;
        QString despues;
        std::pair<int, int> selDespues;
    } casos[] = {
        {"300 characters pasted into a 255 box", true, 255, {}, "", {0, 0},
         [](QWidget* w) { ctrlV(w, QString(300, u'a')); }, "", {0, 0}},
        {"10 characters pasted into a box holding 250", true, 255, {}, x250, {100, 100},
         [](QWidget* w) { ctrlV(w, QString(10, u'a')); }, x250, {100, 100}},
        {"5 characters pasted into a box holding 250", true, 255, {}, x250, {250, 250},
         [](QWidget* w) { ctrlV(w, QStringLiteral("abcde")); }, x250 + "abcde", {255, 255}},
        {"a paste replacing a selection is measured after it", true, 255, {}, x255, {0, 5},
         [](QWidget* w) { ctrlV(w, QStringLiteral("12345")); }, "12345" + x250, {5, 5}},
        {"Enter at the limit", true, 255, {}, x255, {255, 255},
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, x255, {255, 255}},
        {"Shift+Enter and keypad Enter at the limit", true, 255, {}, x255, {10, 10},
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
             QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
         },
         x255, {10, 10}},
        {"Enter below the limit", true, 255, {}, x250, {250, 250},
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, x250 + "\n", {251, 251}},
        {"Enter over a selection does not lengthen the text", true, 255, {}, x255, {0, 1},
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, "\n" + QString(254, u'x'), {1, 1}},
        {"Ctrl+Home and Z9 at the limit", true, 255, {}, x255, {255, 255},
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
             teclear(w, QStringLiteral("Z9"));
         },
         x255, {0, 0}},
        {"a key over a selection at the limit replaces it", false, 5, {}, "abcde", {1, 3},
         [](QWidget* w) { teclear(w, QStringLiteral("Z9")); }, "aZ9de", {3, 3}},
        {"Backspace and Delete at the limit", false, -5, {}, "abcde", {2, 2},
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Backspace);
             // With maxLength 5 and the cursor at 2, Backspace removes 'b', leaving the cursor at
             // 1, then Delete removes 'c', giving "ade".
             QTest::keyClick(w, Qt::Key_Delete);
         },
         "ade", {1, 1}},
        {"a drop past the limit", true, 10, {}, "abcdefgh", {2, 2},
         [](QWidget* w) { soltar(w, QStringLiteral("xyz")); }, "abcdefgh", {2, 2}},
        {"input-method text past the limit", false, -5, {}, "abcd", {4, 4},
         [](QWidget* w) { metodoEntrada(w, QStringLiteral("ñé")); }, "abcd", {4, 4}},
        {"input-method text past the limit, multi-line", true, 5, {}, "abcd", {4, 4},
         [](QWidget* w) { metodoEntrada(w, QStringLiteral("ñé")); }, "abcd", {4, 4}},
        {"an exponent pasted into a decimal box", false, 20, kDecimal, "7", {0, 1},
         [](QWidget* w) { ctrlV(w, QStringLiteral("1.5e3")); }, "7", {0, 1}},
        {"a sign pasted into a decimal box", false, 20, kDecimal, "", {0, 0},
         [](QWidget* w) { ctrlV(w, QStringLiteral("-5")); }, "", {0, 0}},
        {"a fraction pasted into a decimal box", false, 20, kDecimal, "1.5", {3, 0},
         [](QWidget* w) { ctrlV(w, QStringLiteral("2 1/2")); }, "1.5", {3, 0}},
        {"a second point pasted into a decimal box", false, 0, kDecimal, "4.0", {1, 1},
         [](QWidget* w) { ctrlV(w, QStringLiteral("9.9")); }, "4.0", {1, 1}},
        {"a figure that fits pasted into a decimal box", false, 20, kDecimal, "4.0", {1, 3},
         [](QWidget* w) { ctrlV(w, QStringLiteral(".25")); }, "4.25", {4, 4}},
        {"letters pasted over a selected PIN", false, -8, Filtro::Enteros, "1234", {0, 4},
         [](QWidget* w) { ctrlV(w, QStringLiteral("PEDR")); }, "1234", {0, 4}},
        {"letters among digits pasted into a whole-number box", false, 0, Filtro::Enteros, "", {0, 0},
         [](QWidget* w) { ctrlV(w, QStringLiteral("1a0b0c9")); }, "", {0, 0}},
        {"a figure with a line break pasted into a decimal box", true, 0, kDecimal, "1.2", {3, 3},
         [](QWidget* w) { ctrlV(w, QStringLiteral("3\n5")); }, "1.2", {3, 3}},
        {"a dropped figure a filter would change", false, 0, Filtro::Enteros, "12", {2, 2},
         [](QWidget* w) { soltar(w, QStringLiteral("3-4")); }, "12", {2, 2}},
        {"a paste into an upper-case box", false, 10, Filtro::Mayusculas, "AB", {2, 2},
         [](QWidget* w) { ctrlV(w, QStringLiteral("ñandú 1")); }, "ABÑANDú 1", {9, 9}},
        {"a drop into a lower-case box", true, 0, Filtro::Minusculas, "ab", {2, 2},
         [](QWidget* w) { soltar(w, QStringLiteral("CD")); }, "abcd", {4, 4}},
        {"a paste into an upper-case box past the limit", false, 5, Filtro::Mayusculas, "AB", {2, 2},
         [](QWidget* w) { ctrlV(w, QStringLiteral("cdef")); }, "AB", {2, 2}},
        // A line box the program gave no limit: Qt's own maxLength (32767) holds as any limit does.
        {"110,000 characters pasted into a line box with no limit of its own", false, 0, {}, "ab", {2, 2},
         [](QWidget* w) { ctrlV(w, QString(110000, u'a')); }, "ab", {2, 2}},
        {"a paste filling a line box with no limit of its own", false, 0, {}, "ab", {2, 2},
         [](QWidget* w) { ctrlV(w, QString(32765, u'a')); }, "ab" + QString(32765, u'a'), {32767, 32767}},
        {"line breaks pasted into a line box with no limit of its own", false, 0, {}, "", {0, 0},
         [](QWidget* w) { ctrlV(w, QStringLiteral("ordenes\nde\r\nplanta")); }, "ordenes de planta", {17, 17}},
    };
    // Each case gets a fresh box, so nothing carries over between rows.
    for (const Caso& k : casos) {
        Caja c;
        if (k.multilinea)
            c.w = std::make_unique<QPlainTextEdit>();
        else
            c.w = std::make_unique<QLineEdit>();
        if (k.limite > 0)
            LimitarLongitud(c.w.get(), k.limite);
        else if (k.limite < 0)
            c.linea()->setMaxLength(-k.limite);
        // Rows with no filters install none, so only the limit applies.
        if (k.filtros != FiltrosTecla(Filtro::Ninguno))
            InstalarFiltro(c.w.get(), k.filtros);
        VigilarLimites();
        enfocar(*c.w);
        // Sets the starting text after the limit and filters are in place, as a program load
        // would.
        c.poner(k.antes, k.sel.first, k.sel.second);
        k.accion(c.w.get());
        // Lets queued processing from the action finish before the result is read.
        QApplication::processEvents();
        EXPECT_EQ(c.texto(), k.despues) << k.que;
        EXPECT_EQ(c.seleccion(), k.selDespues) << k.que;
    }
}

// A box holding a longer text the program formatted ("18.00" in a box of 3): the text stays whole, but the
// limit holds for what the user puts in. A change that inserts text is taken only when the text it leaves
// is within the limit; a change that only removes text is always taken.
TEST(KeyFilters, PastTheLimitOnlyRemovalsAndInsertionsThatEndWithinItAreTaken)
{
    struct Caso {
        const char* que;
        std::pair<int, int> sel;
        std::function<void(QWidget*)> accion;
        QString despues;
        std::pair<int, int> selDespues;
    } casos[] = {
        {"a key at the end", {5, 5}, [](QWidget* w) { teclear(w, QStringLiteral("1")); }, "18.00", {5, 5}},
        {"keys over a part of it", {0, 2}, [](QWidget* w) { teclear(w, QStringLiteral("24")); }, "18.00", {0, 2}},
        {"keys over the two decimals", {5, 3}, [](QWidget* w) { teclear(w, QStringLiteral("12")); }, "18.00", {5, 3}},
        {"a key over enough of it to end within the limit", {1, 5}, [](QWidget* w) { teclear(w, QStringLiteral("5")); },
         "15", {2, 2}},
        {"a key over all of it", {5, 0}, [](QWidget* w) { teclear(w, QStringLiteral("7")); }, "7", {1, 1}},
        {"a paste over the two decimals", {3, 5}, [](QWidget* w) { ctrlV(w, QStringLiteral("12")); }, "18.00", {3, 5}},
        {"a paste over all of it", {0, 5}, [](QWidget* w) { ctrlV(w, QStringLiteral("245")); }, "245", {3, 3}},
        {"a drop into it", {5, 5}, [](QWidget* w) { soltar(w, QStringLiteral("3")); }, "18.00", {5, 5}},
        {"input-method text over a part of it", {0, 1}, [](QWidget* w) { metodoEntrada(w, QStringLiteral("2")); },
         "18.00", {0, 1}},
        {"Backspace at the end", {5, 5}, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, "18.0", {4, 4}},
        {"Delete over the point", {2, 3}, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Delete); }, "1800", {2, 2}},
        {"a cut of the decimals", {2, 5}, [](QWidget* w) { QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier); }, "18", {2, 2}},
        {"Backspace, then a key that ends past the limit", {5, 5},
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Backspace);
             teclear(w, QStringLiteral("7"));
         },
         "18.0", {4, 4}},
    };
    // Every case runs for both box types, with the same limit and filter.
    for (bool multilinea : {false, true}) {
        for (const Caso& k : casos) {
            Caja c;
            if (multilinea)
                c.w = std::make_unique<QPlainTextEdit>();
            else
                c.w = std::make_unique<QLineEdit>();
            LimitarLongitud(c.w.get(), 3);
            // Digits plus a point, so every key the cases type is allowed by the filter and only
            // the limit decides.
            InstalarFiltro(c.w.get(), Filtro::Enteros | Filtro::Punto);
            enfocar(*c.w);
            c.poner(QStringLiteral("18.00"), k.sel.first, k.sel.second);
            k.accion(c.w.get());
            QApplication::processEvents();
            const char* que = multilinea ? "multi-line" : "line";
            EXPECT_EQ(c.texto(), k.despues) << que << ": " << k.que;
            EXPECT_EQ(c.seleccion(), k.selDespues) << que << ": " << k.que;
        }
    }
    // Enter in a multi-line box is an insertion as well.
    Caja c;
    c.w = std::make_unique<QPlainTextEdit>();
    LimitarLongitud(c.w.get(), 3);
    enfocar(*c.w);
    // Enter replacing the selected "1" keeps the length at 5, still past 3, so it counts as an
    // insertion that ends past the limit and is refused.
    c.poner(QStringLiteral("18.00"), 0, 1);
    QTest::keyClick(c.w.get(), Qt::Key_Return);
    EXPECT_EQ(c.texto(), QStringLiteral("18.00")) << "Enter over a part of it";
}

namespace {

// A second window that takes the activation away from the box's window.
struct OtraVentana {
    QLineEdit w;
    // Same steps as enfocar, so a second window becomes the active one.
    void activar()
    {
        w.show();
        w.activateWindow();
        w.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

// The program replacing the text of the box that has the focus (another record loaded) selects the new
// text whole, so the next keys replace it; the user's own changes select nothing, nor does the program's
// text in a box that does not take the keys.
TEST(KeyFilters, AProgramTextReplacingTheFocusedBoxsIsTypedOver)
{
    VigilarLimites();
    struct Caso {
        const char* que;
        FiltrosTecla filtros;
        // The box holds "10", typed, with the focus and the cursor at the end.
        std::function<void(QLineEdit*, OtraVentana&)> accion;
        // Whether the text is selected whole after it: then "55" typed replaces it, else goes at the end.
        bool seleccionada;
    } casos[] = {
        {"another record loaded", kDecimal, [](QLineEdit* le, OtraVentana&) { le->setText(QStringLiteral("200.00")); }, true},
        {"another record loaded while another window is active", kDecimal,
         [](QLineEdit* le, OtraVentana& otra) {
             // The record is loaded while the box's window is inactive, then activation returns to
             // it before the check.
             otra.activar();
             le->setText(QStringLiteral("200.00"));
             otra.w.hide();
             le->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(le));
         },
         true},
        {"keys typed", kDecimal, [](QLineEdit* le, OtraVentana&) { teclear(le, QStringLiteral("2")); }, false},
        {"a paste", kDecimal, [](QLineEdit* le, OtraVentana&) { ctrlV(le, QStringLiteral("2")); }, false},
        {"a drop", kDecimal, [](QLineEdit* le, OtraVentana&) { soltar(le, QStringLiteral("2")); }, false},
        {"undo", kDecimal,
         [](QLineEdit* le, OtraVentana&) {
             ctrlV(le, QStringLiteral("2"));
             QTest::keyClick(le, Qt::Key_Z, Qt::ControlModifier);
         },
         false},
        {"a letter the upper-case filter rewrites", Filtro::Mayusculas,
         [](QLineEdit* le, OtraVentana&) { teclear(le, QStringLiteral("a")); }, false},
        {"the program's text in a read-only box", kDecimal,
         [](QLineEdit* le, OtraVentana&) {
             // Read-only only while the text is set, so the later typing still edits the box.
             le->setReadOnly(true);
             le->setText(QStringLiteral("200.00"));
             le->setReadOnly(false);
         },
         false},
    };
    for (const Caso& k : casos) {
        QLineEdit le;
        OtraVentana otra;
        InstalarFiltro(&le, k.filtros);
        enfocar(le);
        // enfocar and activar assert inside helpers, which only returns from them, so the test
        // stops here on their failure.
        if (HasFatalFailure())
            return;
        teclear(&le, QStringLiteral("10"));
        k.accion(&le, otra);
        if (HasFatalFailure())
            return;
        // Focus may take a moment to come back after window switches. The 5000 ms wait keeps the
        // check from running early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return le.hasFocus(); }, 5000)) << k.que;
        const QString antes = le.text();
        // For example, after typing "2" the text is "102" with nothing selected, so "55" gives
        // "10255". After "another record loaded", "200.00" is selected and "55" replaces it.
        EXPECT_EQ(le.hasSelectedText() && le.selectedText() == antes, k.seleccionada) << k.que;
        if (!k.seleccionada)
            le.end(false); // where the user's own change left the cursor is Qt's matter
        teclear(&le, QStringLiteral("55"));
        EXPECT_EQ(le.text(), k.seleccionada ? QStringLiteral("55") : antes + QStringLiteral("55")) << k.que;
    }

    // A box without the focus keeps its cursor where it was: the focus is elsewhere in its window.
    QWidget ventana;
    // Both boxes are children of the window, which deletes them.
    auto* enfocada = new QLineEdit(&ventana);
    auto* otra = new QLineEdit(&ventana);
    enfocar(ventana);
    enfocada->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return enfocada->hasFocus(); }, 5000));
    otra->setText(QStringLiteral("200.00"));
    EXPECT_FALSE(otra->hasSelectedText()) << "a box without the focus";

    // A completion the user picks is the user's text: it stays unselected, and typing goes on after it.
    QLineEdit conLista;
    // The completer is parented to the box, which deletes it.
    auto* completador = new QCompleter(QStringList{QStringLiteral("/tmp/reportes/")}, &conLista);
    conLista.setCompleter(completador);
    enfocar(conLista);
    teclear(&conLista, QStringLiteral("/tmp/r"));
    // Emitting activated stands in for the user picking the suggestion from the popup.
    emit completador->activated(QStringLiteral("/tmp/reportes/"));
    teclear(&conLista, QStringLiteral("x"));
    EXPECT_EQ(conLista.text(), QStringLiteral("/tmp/reportes/x")) << "a completion picked";
    // Hides the completion popup before the next test uses the screen.
    completador->popup()->hide();

    // An editable combo box whose item the program changes: its edit is typed over.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    enfocar(combo);
    // The program switches the item to "dos", so the next key replaces the whole edit and leaves
    // "t".
    combo.setCurrentIndex(1);
    teclear(&combo, QStringLiteral("t"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("t")) << "an editable combo box's item changed by the program";
}
