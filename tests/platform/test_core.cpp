/*
 * Tests the core helpers with GoogleTest: reading and range-checking numbers, filtering keystrokes
 * and pasted text, rounding, padding, list matching, a repeatable random sequence, Format's number
 * and date patterns, BGR colours and twips, and the program folder lookup. Most tests are table
 * driven: an array of input and expected-output structs is looped over, and each failure is tagged
 * with its input, so a new case is one more row. Only two pieces of state are shared. The random
 * generator is reseeded before its checks, and QX_HOME is saved, set and then unset or restored by
 * its test.
 */
#include "platform/core/Colores.h"
#include "platform/core/Filtros.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "platform/core/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// ---------------------------------------------------------------- ValorNumerico

TEST(ValorNumerico, ReadsTheLeadingNumberOfATypedOrDisplayedText)
{
    // Each row pairs a text with what ValorNumerico returns. Commas and inner spaces and tabs are
    // skipped, reading stops at the first character that does not fit ("12.5.6" gives 12.5), &H
    // and &O read hex and octal, and D works like E. An overflowing exponent ("1E999"), a doubled
    // sign or a leading carriage return gives 0.
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"1,234.50", 1234.5}, {"12.5.6", 12.5},   {"a1", 0},        {"", 0},         {" 1 2", 12},
        {"-3.5x", -3.5},      {"&HFF", 255},      {"&hff", 255},    {"&O17", 15},    {"1E3", 1000},
        {"1e3", 1000},        {"1.5D2", 150},     {"2E-2", 0.02},   {"1E", 1},       {"1Ex", 1},
        {"+.5", 0.5},         {".", 0},           {"-", 0},         {"\t-\n7", -7},  {"- 3", -3},
        {"1,,2", 12},         {"12,345,678", 12345678}, {"--3", 0}, {"1E999", 0},   {"\r5", 0},
        {"0012", 12},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ValorNumerico(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
    // A null QString reads as 0, the same as an empty one.
    EXPECT_DOUBLE_EQ(ValorNumerico(QString()), 0);
}

// Numbers from outside: the same reading, and what does not fit its kind is refused with a message.
TEST(LeerNumero, RefusesWhatIsNotFiniteOrDoesNotFitItsKind)
{
    using T = TipoNumero;
    // Each row gives the text, the kind it must fit, whether it is accepted, the value read, and
    // whether the whole text was consumed. "info" is accepted as 0 with completo false, while
    // "inf" is refused outright.
    const struct {
        const char* texto;
        T tipo;
        bool valido;
        double valor;
        bool completo;
    } casos[] = {
        {"inf", T::Decimal, false, 0, true},        {"-Infinity", T::Decimal, false, 0, true},
        {"nan", T::Entero64, false, 0, true},       {"1e309", T::Decimal, false, 0, true},
        {"-1E309", T::Entero32, false, 0, true},    {"9223372036854775808", T::Entero64, false, 0, true},
        {"9223372036854775807", T::Entero64, true, 9223372036854775807.0, true},
        {"-9223372036854775808", T::Entero64, true, -9223372036854775808.0, true},
        {"9.3e18", T::Entero64, false, 0, true},    {"2147483648", T::Entero32, false, 0, true},
        {"2147483647", T::Entero32, true, 2147483647, true}, {"2147483647.6", T::Entero32, false, 0, true},
        {"32768", T::Entero16, false, 0, true},     {"-32768", T::Entero16, true, -32768, true},
        {"1,2,3", T::Decimal, true, 123, true},     {"  12  ", T::Entero32, true, 12, true},
        {"", T::Decimal, true, 0, true},            {"-0", T::Decimal, true, 0, true},
        {"12.5", T::Entero32, true, 12, true},      {"13.5", T::Entero32, true, 14, true},
        {"12abc", T::Decimal, true, 12, false},     {"abc", T::Entero64, true, 0, false},
        {"info", T::Decimal, true, 0, false},       {"&HFF", T::Entero16, true, 255, true},
        // figures stay within the range a double holds at four decimals, compared as typed: 99999999999.99991 reads
        // as the same double as the top, and 99999999999999.99 as a double that was within the old bound
        {"-99,999,999,999.9999", T::Decimal, true, -99999999999.9999, true},
        {"9.999999999999990e10", T::Decimal, true, 99999999999.9999, true},
        {"-99,999,999,999.99991", T::Decimal, false, 0, true}, {"100000000000", T::Decimal, false, 0, true},
        {"99999999999.99991", T::Decimal, false, 0, true},     {"99999999999999.99", T::Decimal, false, 0, true},
        {"1e11", T::Decimal, false, 0, true}, {"1e300", T::Decimal, false, 0, true},
    };
    for (const auto& c : casos) {
        const LecturaNumero l = LeerNumero(QString::fromUtf8(c.texto), c.tipo);
        EXPECT_EQ(l.valido(), c.valido) << c.texto;
        // An exact comparison, not DOUBLE_EQ. Integer kinds round halves to even: "12.5" gives 12
        // and "13.5" gives 14. "2147483647.6" is refused because it would round past the Entero32
        // top.
        EXPECT_EQ(l.valor, c.valor) << c.texto;
        // Refused rows also carry 0, so a failed read must yield a positive zero too.
        if (c.valor == 0) {
            EXPECT_FALSE(std::signbit(l.valor)) << c.texto; // "-0" reads 0
        }
        EXPECT_EQ(l.completo, c.completo) << c.texto;
        // A message exists exactly when the reading is refused.
        EXPECT_EQ(l.mensaje().isEmpty(), c.valido) << c.texto;
        if (!c.valido) {
            // The refusal message quotes the text as it was given, not the number read.
            EXPECT_TRUE(l.mensaje().contains(QString::fromUtf8(c.texto))) << c.texto;
        }
        // The qint64 field is only compared below 1e18, where converting the double to qint64 is
        // exact. The int64 extremes are checked on their own just below.
        if (c.tipo != T::Decimal && c.valido && std::fabs(c.valor) < 1e18) {
            EXPECT_EQ(l.entero, qint64(c.valor)) << c.texto;
        }
    }
    // entero keeps the exact qint64 maximum even though the double valor for that text rounds up
    // to 2^63.
    EXPECT_EQ(LeerNumero(QStringLiteral("9223372036854775807"), T::Entero64).entero, std::numeric_limits<qint64>::max());
    EXPECT_TRUE(LeerNumero(QStringLiteral("")).vacio);
    // mensaje takes a field name that becomes the prefix, and the message names the range of the
    // kind.
    EXPECT_EQ(LeerNumero(QStringLiteral("2147483648"), T::Entero32).mensaje(QStringLiteral("IdPresentacion")),
              QStringLiteral("IdPresentacion: El valor \"2147483648\" esta fuera del rango permitido (de -2147483648 a 2147483647)."));
    // With no kind given, the decimal range of plus or minus 99999999999.9999 applies.
    EXPECT_EQ(LeerNumero(QStringLiteral("1e20")).mensaje(QStringLiteral("Cantidad")),
              QStringLiteral("Cantidad: El valor \"1e20\" esta fuera del rango permitido (de -99999999999.9999 a "
                             "99999999999.9999)."));
    // Cell values already held as doubles go through the same checks.
    EXPECT_FALSE(LeerNumero(std::numeric_limits<double>::infinity()).valido());
    // The double overloads refuse NaN and infinity just as the text forms do.
    EXPECT_FALSE(LeerNumero(std::nan("")).valido());
    // 2^63 is one past the qint64 maximum, so Entero64 refuses it.
    EXPECT_FALSE(LeerNumero(9223372036854775808.0, T::Entero64).valido());
    // 2.5 fits Entero16, and entero rounds it half to even, to 2, as "12.5" did above.
    EXPECT_TRUE(LeerNumero(2.5, T::Entero16).valido());
    EXPECT_EQ(LeerNumero(2.5, T::Entero16).entero, 2);
}

// ---------------------------------------------------------------- key filters

TEST(Filtros, SoloDecimalPassesDigitsPointAndTheEditKeys)
{
    // Accepted keys are digits, the point and the codes 8, 13 and 27. An accepted key is left
    // unchanged in the reference.
    for (int k : std::initializer_list<int>{'0', '5', '9', '.', 8, 13, 27}) {
        int key = k;
        EXPECT_TRUE(SoloDecimal(key)) << k;
        EXPECT_EQ(key, k);
    }
    // A refused key is zeroed through the reference, including tab, line feed, 241 and 0x2013.
    for (int k : std::initializer_list<int>{'-', ',', '+', 'a', 'E', ' ', 9, 10, 241, 0x2013}) {
        int key = k;
        EXPECT_FALSE(SoloDecimal(key)) << k;
        EXPECT_EQ(key, 0) << k;
    }
}

TEST(Filtros, SoloEnterosDropsThePointEnterAndEsc)
{
    // SoloEnteros passes only digits and 8.
    for (int k : std::initializer_list<int>{'0', '9', 8}) {
        int key = k;
        EXPECT_TRUE(SoloEnteros(key));
        EXPECT_EQ(key, k);
    }
    // Unlike SoloDecimal, the point, 13 and 27 are also refused here.
    for (int k : std::initializer_list<int>{'.', 13, 27, '-', 'a', ','}) {
        int key = k;
        EXPECT_FALSE(SoloEnteros(key)) << k;
        EXPECT_EQ(key, 0) << k;
    }
}

TEST(Filtros, ValidaPuntoDropsOnlyASecondPointAndGivesTheFirstPointsPosition)
{
    // ValidaPunto returns the 1-based position of the text's point, or 0 if it has none. It clears
    // the key only when the key is a point and the text already has one: "12.5" gives 3 and zeroes
    // the '.'.
    int key = '.';
    EXPECT_EQ(ValidaPunto(QStringLiteral("12"), key), 0);
    EXPECT_EQ(key, '.');
    key = '.';
    EXPECT_EQ(ValidaPunto(QStringLiteral("12.5"), key), 3);
    EXPECT_EQ(key, 0);
    // A digit passes even when the text already holds a point.
    key = '7';
    EXPECT_EQ(ValidaPunto(QStringLiteral(".5"), key), 1);
    EXPECT_EQ(key, '7');
    key = 8;
    // The returned position is ignored here; only the backspace key is checked.
    ValidaPunto(QStringLiteral("1.5"), key);
    EXPECT_EQ(key, 8);
}

TEST(Filtros, CaseFiltersChangeLettersAndEnyeButNotAccentedVowels)
{
    // Each row gives a character and what Mayusculas and Minusculas make of it. Plain letters and
    // ñ/Ñ change case, accented vowels and ü stay as typed, and digits and symbols are untouched.
    const struct {
        QChar in, mayus, minus;
    } casos[] = {
        {u'a', u'A', u'a'}, {u'z', u'Z', u'z'}, {u'A', u'A', u'a'}, {u'ñ', u'Ñ', u'ñ'}, {u'Ñ', u'Ñ', u'ñ'},
        {u'á', u'á', u'á'}, {u'É', u'É', u'É'}, {u'ü', u'ü', u'ü'}, {u'5', u'5', u'5'}, {u'@', u'@', u'@'},
    };
    for (const auto& c : casos) {
        // The filters act on key codes, so each character goes through codigoTecla and comes back
        // through caracterTecla.
        int k = codigoTecla(c.in);
        Mayusculas(k);
        EXPECT_EQ(caracterTecla(k), c.mayus) << QString(c.in).toStdString();
        k = codigoTecla(c.in);
        Minusculas(k);
        EXPECT_EQ(caracterTecla(k), c.minus) << QString(c.in).toStdString();
    }
    // The codes are the Windows-1252 ones.
    EXPECT_EQ(codigoTecla(u'ñ'), 241);
    EXPECT_EQ(codigoTecla(u'Ñ'), 209);
    // A character outside the 0–255 range maps to a single-byte code and back.
    EXPECT_EQ(codigoTecla(QChar(0x20AC)), 0x80);
    EXPECT_EQ(caracterTecla(0x80), QChar(0x20AC));
}

TEST(Filtros, PastedTextIsFilteredAsIfTypedOneKeyAtATime)
{
    // Decimal and Punto combine with |, so pasted text gets both the digit filter and the
    // single-point rule.
    const FiltrosTecla decimal = Filtro::Decimal | Filtro::Punto;
    // The comma and the letter are dropped, and the second point is dropped as a second typed
    // point would be.
    EXPECT_EQ(filtrarTexto(QString(), QStringLiteral("1,2a.5.3"), decimal), QStringLiteral("12.53"));
    // The existing text "4.0" already has a point, so the pasted point is dropped. The result is
    // only the kept part of the paste, not the joined text.
    EXPECT_EQ(filtrarTexto(QStringLiteral("4.0"), QStringLiteral("1.5"), decimal), QStringLiteral("15"));
    // Enteros drops the sign, the space, carriage return, line feed and the point.
    EXPECT_EQ(filtrarTexto(QString(), QStringLiteral("-1 2\r\n3.4"), Filtro::Enteros), QStringLiteral("1234"));
    // Mayusculas refuses nothing: the comma, space and newline pass, and é stays lower case.
    EXPECT_EQ(filtrarTexto(QString(), QStringLiteral("peña, José\n"), Filtro::Mayusculas), QStringLiteral("PEÑA, JOSé\n"));
    EXPECT_EQ(filtrarTexto(QString(), QStringLiteral("PEÑA"), Filtro::Minusculas), QStringLiteral("peña"));
    // Even with no filter, backspace and escape are removed from pasted text.
    EXPECT_EQ(filtrarTexto(QString(), QStringLiteral("a\bb\x1b"), Filtro::Ninguno), QStringLiteral("ab"));
}

// ---------------------------------------------------------------- numbers, padding, lists

// Rounding to a number of decimals rounds the figure as written, half away from zero, exactly up to the top of
// the range: multiplying by 10^4 in a double would turn 47367360030.44675 into .4467.
TEST(Numeros, RedondearDecimalesRoundsTheWrittenFigure)
{
    // Rows show ties rounded outward (99999999999.99985 reaches the top, 0.99995 gives 1) and
    // 2.675 giving 2.68 although its double lies just below 2.675. 1e300 is returned unchanged.
    const struct {
        double valor;
        int decimales;
        double esperado;
    } casos[] = {
        {99999999999.9999, 4, 99999999999.9999}, {-99999999999.9999, 4, -99999999999.9999},
        {99999999999.99985, 4, 99999999999.9999}, {47367360030.44675, 4, 47367360030.4468},
        {-47367360030.44675, 4, -47367360030.4468}, {26904886360.14105, 4, 26904886360.1411},
        {0.99995, 4, 1},   {1.00005, 4, 1.0001}, {0.00004, 4, 0}, {2.675, 2, 2.68}, {2.5, 0, 3},
        {1e300, 4, 1e300}, {0, 4, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RedondearDecimales(c.valor, c.decimales), c.esperado) << c.valor << " to " << c.decimales;
    // A negative value that rounds to zero must give positive zero, not -0.
    EXPECT_FALSE(std::signbit(RedondearDecimales(-0.00004, 4)));
}

TEST(Numeros, RellenarEspaciosTrimsThenPadsOnTheChosenSide)
{
    // "D" pads on the right; any other side text, "I" or lower-case "d", pads on the left.
    EXPECT_EQ(RellenarEspacios(QStringLiteral("  ab "), 5, QStringLiteral("D")), QStringLiteral("ab   "));
    EXPECT_EQ(RellenarEspacios(QStringLiteral("  ab "), 5, QStringLiteral("I")), QStringLiteral("   ab"));
    EXPECT_EQ(RellenarEspacios(QStringLiteral("  ab "), 5, QStringLiteral("d")), QStringLiteral("   ab"));
    // Text longer than the width is kept whole, never cut.
    EXPECT_EQ(RellenarEspacios(QStringLiteral("abcdef"), 3, QStringLiteral("D")), QStringLiteral("abcdef"));
}

TEST(Numeros, NumeroAleatorioRepeatsTheSameSequenceEveryRunAndStaysInRange)
{
    // Reseeding restarts the same sequence, so the first draw after each reseed is 73.
    ReiniciarAleatorio();
    EXPECT_EQ(NumeroAleatorio(11, 99), 73);
    EXPECT_EQ(NumeroAleatorio(11, 99), 58);
    EXPECT_EQ(NumeroAleatorio(11, 99), 62);
    ReiniciarAleatorio();
    EXPECT_EQ(NumeroAleatorio(11, 99), 73);
    bool vioBajo = false, vioAlto = false;
    // ASSERT stops at the first draw outside the inclusive range. The flags confirm both ends, 11
    // and 99, can be drawn.
    for (int i = 0; i < 20000; ++i) {
        const int n = NumeroAleatorio(11, 99);
        ASSERT_GE(n, 11);
        ASSERT_LE(n, 99);
        vioBajo = vioBajo || n == 11;
        vioAlto = vioAlto || n == 99;
    }
    EXPECT_TRUE(vioBajo && vioAlto);
}

TEST(Numeros, EnListaMatchesWholePiecesExactly)
{
    // EnLista splits the list on commas and compares whole pieces exactly, case and spaces
    // included. "A, B" holds " B" but not "B", "A," holds an empty piece, and "AB,C" does not hold
    // "A".
    const struct {
        const char* lista;
        const char* texto;
        bool esperado;
    } casos[] = {
        {"A,B,C", "B", true},  {"A,B,C", "C", true},  {"A,B,C", "b", false}, {"A, B", "B", false},
        {"A, B", " B", true},  {"", "", true},        {"A,", "", true},      {"A,B", "", false},
        {"AB,C", "A", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EnLista(QString::fromUtf8(c.lista), QString::fromUtf8(c.texto)), c.esperado) << c.lista << " / " << c.texto;
}

// ---------------------------------------------------------------- Format

TEST(Format, NumberPatterns)
{
    // In each row, 0 forces a digit, # shows only significant digits, a comma groups thousands and
    // % multiplies by 100. Up to three ;-separated sections serve positive, negative and zero
    // values, and quotes and backslash give literal text. With only # digits, zero prints nothing,
    // so "#,###.##" gives just ".".
    const struct {
        double valor;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {0, "##,##0.00", "0.00"},
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {-1234.5, "##,##0.00", "-1,234.50"},
        {2.345, "##,##0.00", "2.35"},           // half away from zero at the last shown decimal
        {-2.345, "##,##0.00", "-2.35"},
        {2.344999, "##,##0.00", "2.34"},
        {999.995, "##,##0.00", "1,000.00"},
        {-0.001, "##,##0.00", "0.00"},          // no "-0.00"
        {0.00005, "##,##0.0000", "0.0001"},
        {1234.56789, "##,##0.0000", "1,234.5679"},
        {0, "##,##0.0000", "0.0000"},
        {1234.4, "#,##0", "1,234"},
        {1234.5, "##,##0", "1,235"},
        {0.5, "0.00%", "50.00%"},
        {0.12345, "0.00%", "12.35%"},
        {0.987, "0%", "99%"},
        {1, "0%", "100%"},
        {0.5, "0.0000%", "50.0000%"},
        {0.5, "#.##%", "50.%"},
        {1.5, "0.00", "1.50"},
        {1234.5, "0.00", "1234.50"},
        {5, "##00", "05"},
        {2026, "####", "2026"},
        {0, "#,###", ""},
        {1234567, "#,###", "1,234,567"},
        {0, "#,###.##", "."},
        {1234.5, "#,###.##", "1,234.5"},
        {0.125, "#,###.####", ".125"},
        {1.23456789, "#,###.########", "1.23456789"},
        {1234.5, "0.00;(0.00)", "1234.50"},
        {-1234.5, "0.00;(0.00)", "(1234.50)"},
        {0, "0.00;(0.00);\"cero\"", "cero"},
        {1234567, "#,##0,", "1,235"},           // a comma before the point divides by 1000
        {42, "\"No.\" 0", "No. 42"},
        {42, "\\#0", "#42"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        // a double shows as the decimal it was typed as, never cut to 15 significant digits first
        {12345678901234.56, "##,##0.00", "12,345,678,901,234.56"},
        {99999999999.9999, "##,##0.0000", "99,999,999,999.9999"},
        {1.236, "##,##0.00", "1.24"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Format(c.valor, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado))
            << c.valor << " with " << c.patron;
}

// What a box with a number pattern keeps of a typed figure is what it shows.
TEST(Format, RoundingToThePatternKeepsWhatIsShown)
{
    // RedondearAlFormato keeps the value as shown by the pattern's decimals. For percent these
    // count after the factor of 100: 0.12345 shows as 12.35%, so it keeps 0.1235.
    EXPECT_EQ(RedondearAlFormato(12345678901234.56, "##,##0.00"), 12345678901234.56);
    EXPECT_EQ(RedondearAlFormato(1.236, "##,##0.00"), 1.24);
    EXPECT_EQ(RedondearAlFormato(-2.345, "##,##0.00"), -2.35);
    EXPECT_EQ(RedondearAlFormato(1.23456, "##,##0.0000"), 1.2346);
    EXPECT_EQ(RedondearAlFormato(0.12345, "0.00%"), 0.1235);
}

TEST(Format, WholeNumbersAreExact)
{
    // The qint64 overload formats exactly. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold.
    EXPECT_EQ(Format(qint64(-9223372036854775807LL - 1), "#,##0"), QStringLiteral("-9,223,372,036,854,775,808"));
    EXPECT_EQ(Format(qint64(9007199254740993LL), "0"), QStringLiteral("9007199254740993"));
    // An integer argument still gets the pattern's decimal places.
    EXPECT_EQ(Format(1234, "##,##0.00"), QStringLiteral("1,234.00"));
    EXPECT_EQ(Format(-7, "0"), QStringLiteral("-7"));
}

TEST(Format, DatePatterns)
{
    const QDate d(2026, 12, 5);
    // MMM and mmm both give the lower-case three-letter month name; d gives the day without a
    // leading zero.
    EXPECT_EQ(Format(d, "dd-MMM-yyyy"), QStringLiteral("05-dic-2026"));
    EXPECT_EQ(Format(d, "dd-mmm-yyyy"), QStringLiteral("05-dic-2026"));
    EXPECT_EQ(Format(d, "d-mmm-yyyy"), QStringLiteral("5-dic-2026"));
    // mm between a day and a year is the month number.
    EXPECT_EQ(Format(d, "dd/mm/yyyy"), QStringLiteral("05/12/2026"));
    EXPECT_EQ(Format(d, "dd-mm-yyyy"), QStringLiteral("05-12-2026"));
    EXPECT_EQ(Format(d, "yyyy-MM-dd"), QStringLiteral("2026-12-05"));

    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << Format(QDate(2026, m, 1), "MMM");
    EXPECT_EQ(meses.join(' '), QStringLiteral("ene feb mar abr may jun jul ago sep oct nov dic"));

    const QString sello = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");
    // HH with AMPM gives a 12-hour clock, with 12 for noon and midnight. MM after HH means
    // minutes, h drops the leading zero, and am/pm keeps its case. In "YYMMDDHHMMSS", the first MM
    // is the month and the second the minutes. 600 ms rounds the seconds up, carrying into the
    // next day.
    const struct {
        QTime hora;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {QTime(12, 0), "dd-MMM-yyyy HH:MM:SS AMPM", "07-ene-2026 12:00:00 PM"},
        {QTime(0, 0), "dd-MMM-yyyy HH:MM:SS AMPM", "07-ene-2026 12:00:00 AM"},
        {QTime(13, 5, 9), "dd-MMM-yyyy HH:MM:SS AMPM", "07-ene-2026 01:05:09 PM"},
        {QTime(11, 59, 59), "dd-MMM-yyyy HH:MM:SS AMPM", "07-ene-2026 11:59:59 AM"},
        {QTime(13, 5, 9), "dd-MMM-yyyy  hh:mm:ss AMPM", "07-ene-2026  01:05:09 PM"},
        {QTime(13, 5, 9), "dd-MMM-yyyy   HH:MM:SS", "07-ene-2026   13:05:09"},
        {QTime(9, 5), "dd-MMM-yyyy h:mm AM/PM", "07-ene-2026 9:05 AM"},
        {QTime(21, 5), "h:mm am/pm", "9:05 pm"},
        {QTime(13, 5), "HH:MM", "13:05"},
        {QTime(13, 5, 9), "YYMMDDHHMMSS", "260107130509"},
        {QTime(23, 59, 59, 600), "dd-MMM-yyyy HH:MM:SS AMPM", "08-ene-2026 12:00:00 AM"},  // seconds rounded
    };
    for (const auto& c : casos)
        EXPECT_EQ(Format(QDateTime(QDate(2026, 1, 7), c.hora), QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado))
            << c.patron;
    // An invalid QDateTime formats as an empty string.
    EXPECT_EQ(Format(QDateTime(), sello), QString());
}

TEST(Format, TextsVariantsAndSerialDates)
{
    // A number pattern applied to text reads it as LeerNumero would (spaces trimmed, commas
    // skipped) and then formats it. Text that is not a number is returned as it is.
    EXPECT_EQ(Format("1,234.5", "##,##0.00"), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format(QStringLiteral(" -2.345 "), "##,##0.00"), QStringLiteral("-2.35"));
    EXPECT_EQ(Format("abc", "##,##0.00"), QStringLiteral("abc"));
    EXPECT_EQ(Format("", "##,##0.00"), QString());
    // With a date pattern, text is read as a date, either in ISO form or in the module's own
    // display form. .997 s rounds to the next second.
    EXPECT_EQ(Format("2026-12-05", "dd-MMM-yyyy"), QStringLiteral("05-dic-2026"));
    EXPECT_EQ(Format("2026-12-05 13:05:09.997", "dd-MMM-yyyy HH:MM:SS AMPM"), QStringLiteral("05-dic-2026 01:05:10 PM"));
    EXPECT_EQ(Format("05-dic-2026 01:05:09 PM", "yyyy-MM-dd HH:mm:ss"), QStringLiteral("2026-12-05 13:05:09"));
    EXPECT_EQ(Format("no es fecha", "dd-MMM-yyyy"), QStringLiteral("no es fecha"));

    // QVariant dispatches on its held type: null gives empty, and a string is read as a number.
    EXPECT_EQ(Format(QVariant(), "##,##0.00"), QString());
    EXPECT_EQ(Format(QVariant(2.5), "##,##0.00"), QStringLiteral("2.50"));
    EXPECT_EQ(Format(QVariant(qint64(1234)), "#,##0"), QStringLiteral("1,234"));
    EXPECT_EQ(Format(QVariant(QDate(2026, 12, 5)), "dd-MMM-yyyy"), QStringLiteral("05-dic-2026"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("7")), "0.00"), QStringLiteral("7.00"));

    // A number given a date pattern is a day count from 1899-12-30.
    EXPECT_EQ(Format(46000.75, "dd-mmm-yyyy hh:mm AMPM"), QStringLiteral("09-dic-2025 06:00 PM"));
    // SerialDeFecha and FechaDeSerial must round-trip. The second case lies before the base day,
    // where the serial is negative.
    const QDateTime t(QDate(2025, 3, 5), QTime(10, 30));
    EXPECT_EQ(FechaDeSerial(SerialDeFecha(t)), t);
    EXPECT_EQ(FechaDeSerial(SerialDeFecha(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))),
              QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(Format, EmptyNamedAndUnknownPatternsFallBack)
{
    // With no pattern, a number prints in its shortest form, and zero as "0".
    EXPECT_EQ(Format(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(Format(0.0), QStringLiteral("0"));
    // Named patterns map to fixed ones: Standard has two decimals with grouping, percent has two
    // decimals, and Short Date is day/month/year.
    EXPECT_EQ(Format(1234.5, "Standard"), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format(0.25, "percent"), QStringLiteral("25.00%"));
    EXPECT_EQ(Format(QDate(2026, 12, 5), "Short Date"), QStringLiteral("05/12/2026"));
    // A QDateTime with no pattern gets the short date plus a 12-hour time with seconds and AM/PM.
    EXPECT_EQ(Format(QDateTime(QDate(2026, 12, 5), QTime(15, 0))), QStringLiteral("05/12/2026 03:00:00 PM"));
    EXPECT_EQ(Format(QDate(2026, 12, 5)), QStringLiteral("05/12/2026"));
    EXPECT_EQ(Format("texto", ""), QStringLiteral("texto"));
    // Odd patterns never crash and keep their literal text.
    for (const char* p : {"\"", "\\", ";;;", "0.0.0", "%%", "xyz", "0\"abc", "\"ab\"", "a/p", "E+00"}) {
        EXPECT_NO_THROW(Format(-1.5, p)) << p;
        EXPECT_NO_THROW(Format(QDateTime(QDate(2026, 1, 1), QTime(1, 2)), p)) << p;
    }
    // NaN formats as an empty string, whatever the pattern.
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "0.00"), QString());
}

// ---------------------------------------------------------------- colours and twips

TEST(Colores, BgrValuesBecomeColoursAndBack)
{
    // A BGR value keeps red in its lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(ColorBgr(0x0000FFu), QColor(255, 0, 0));
    EXPECT_EQ(ColorBgr(0xC0FFC0u), QColor(0xC0, 0xFF, 0xC0));
    // Text may be &H hex with an optional trailing &, or decimal. Bad hex gives an invalid QColor.
    EXPECT_EQ(ColorBgr(QStringLiteral("&H00C0FFFF&")), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(ColorBgr(QStringLiteral("&HFF0000")), QColor(0, 0, 255));
    EXPECT_EQ(ColorBgr(QStringLiteral("255")), QColor(255, 0, 0));
    EXPECT_FALSE(ColorBgr(QStringLiteral("&Hzz")).isValid());
    EXPECT_TRUE(ColorBgr(0x8000000Fu).isValid());
    // ValorBgr reverses ColorBgr, putting red back in the lowest byte.
    EXPECT_EQ(ValorBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // 15 twips make a pixel (1440 / 96), rounded to nearest: 7/15 gives 0, 8/15 gives 1, and 3000
    // gives 200.
    EXPECT_EQ(TwipsAPixeles(1440), 96);
    EXPECT_EQ(TwipsAPixeles(3000), 200);
    EXPECT_EQ(TwipsAPixeles(7), 0);
    EXPECT_EQ(TwipsAPixeles(8), 1);
    EXPECT_EQ(PixelesATwips(96), 1440);
}

// ---------------------------------------------------------------- program folder

TEST(ProgramFolder, QxHomeOverridesTheExecutablesFolder)
{
    QTemporaryDir dir;
    // The previous QX_HOME is saved so the test can put it back. QTemporaryDir supplies an
    // existing folder that is removed when the test ends.
    const QByteArray antes = qgetenv("QX_HOME");
    qputenv("QX_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(carpetaPrograma(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(rutaPrograma(QStringLiteral("mAvo.ini")), QDir(dir.path()).filePath(QStringLiteral("mAvo.ini")));
    // An absolute name is returned as it is, not joined to the program folder.
    EXPECT_EQ(rutaPrograma(QStringLiteral("/otra/QxConfig.Ini")), QStringLiteral("/otra/QxConfig.Ini"));
    qunsetenv("QX_HOME");
    // With QX_HOME unset, the executable's folder is used.
    EXPECT_EQ(carpetaPrograma(), QCoreApplication::applicationDirPath());
    // Only a non-empty earlier value is restored.
    if (!antes.isEmpty())
        qputenv("QX_HOME", antes);
}
