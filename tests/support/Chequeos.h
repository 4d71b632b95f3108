// Read ahead of every source of the test programs (-include, tests/CMakeLists.txt).
//
// GoogleTest runs these tests, not QTest::qExec, and there a failing QVERIFY, QCOMPARE or QTRY_* prints
// nothing and returns: GoogleTest counts a pass. Here each of QtTest's checks fails the test through
// GoogleTest, with the expression and, for a comparison, both values, and returns from the function as
// ASSERT_* does; those that only mean something under qExec (QEXPECT_FAIL, QTEST) do not compile.
//
// Waits in a test: the condition is tried again while the event loop runs, up to 5 s or the ms given;
// each takes `<< "what was awaited"` like any GoogleTest check.
//   ASSERT_ESPERAR(cond)              EXPECT_ESPERAR(cond)              ..._MS(cond, ms)
//   ASSERT_ESPERAR_IGUAL(actual, esperado)  EXPECT_ESPERAR_IGUAL(actual, esperado)  ..._MS(actual, esperado, ms)
// ASSERT_ stops the test on a failure, EXPECT_ goes on.
#ifndef QX_CHEQUEOS_H
#define QX_CHEQUEOS_H
#ifdef __cplusplus

// QtTest first, whether or not a precompiled header already brought it: its definitions are the ones
// replaced below, and its include guard keeps a later #include <QTest> from bringing them back.
#include <QScopedArrayPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

namespace qx_chequeos {

constexpr int kEsperaMs = 5000; // QtTest's own for QTRY_*

// A value as a failure shows it: texts in quotes, else as QtTest writes it, else as GoogleTest does.
template <typename T>
std::string texto(const T& valor)
{
    if constexpr (std::is_same_v<T, QStringList>) {
        std::string s = "(";
        for (qsizetype i = 0; i < valor.size(); ++i)
            s += (i ? ", " : "") + texto(valor[i]);
        return s + ")";
    } else if constexpr (!std::is_arithmetic_v<T> && std::is_convertible_v<const T&, QString>) {
        return '"' + QString(valor).toStdString() + '"';
    } else {
        const QScopedArrayPointer<char> qt(QTest::toString(valor));
        return qt ? std::string(qt.data()) : ::testing::PrintToString(valor);
    }
}

// QCOMPARE's equality: fuzzy for floating point, as QtTest compares.
struct Iguales {
    template <typename A, typename E>
    bool operator()(const A& a, const E& e) const
    {
        if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<E>) {
            const double x = a, y = e;
            if (std::isnan(y))
                return std::isnan(x);
            if (std::isinf(y) || qFuzzyIsNull(y))
                return x == y || (!std::isinf(y) && qFuzzyIsNull(x));
            return qFuzzyCompare(x, y);
        } else {
            return a == e;
        }
    }
};

inline ::testing::AssertionResult cierto(const char* macro, const char* expresion, bool valor)
{
    if (valor)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << macro << "(" << expresion << ") is false";
}

template <typename Op, typename A, typename E>
::testing::AssertionResult comparado(const char* macro, const char* textoA, const char* textoE,
                                     const A& a, const E& e, Op op, const char* sobra = "")
{
    if (op(a, e))
        return ::testing::AssertionSuccess();
    const bool igualdad = std::is_same_v<Op, Iguales>;
    return ::testing::AssertionFailure() << macro << "(" << textoA << ", " << textoE << ") failed" << sobra
                                         << (igualdad ? "\n  actual:   " : "\n  left:  ") << texto(a)
                                         << (igualdad ? "\n  expected: " : "\n  right: ") << texto(e);
}

template <typename Cond>
::testing::AssertionResult esperado(const char* macro, const char* expresion, Cond cond, int ms)
{
    if (QTest::qWaitFor([&] { return static_cast<bool>(cond()); }, ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << macro << "(" << expresion << ") still false after " << ms << " ms";
}

// Both sides are taken again on every try and once more to show them.
template <typename Op, typename FA, typename FE>
::testing::AssertionResult esperadoComparado(const char* macro, const char* textoA, const char* textoE,
                                             FA a, FE e, Op op, int ms)
{
    if (QTest::qWaitFor([&] { return op(a(), e()); }, ms))
        return ::testing::AssertionSuccess();
    const std::string sobra = " after " + std::to_string(ms) + " ms";
    return comparado(macro, textoA, textoE, a(), e(), op, sobra.c_str());
}

} // namespace qx_chequeos

#define QX_CHEQUEO_ASSERT_(resultado) GTEST_ASSERT_(resultado, GTEST_FATAL_FAILURE_)
#define QX_CHEQUEO_EXPECT_(resultado) GTEST_ASSERT_(resultado, GTEST_NONFATAL_FAILURE_)
#define QX_ESPERA_(chequeo, macro, cond, ms)                                                            \
    chequeo(::qx_chequeos::esperado(macro, #cond, [&] { return static_cast<bool>(cond); }, (ms)))
#define QX_ESPERA_OP_(chequeo, macro, actual, esperado, op, ms)                                         \
    chequeo(::qx_chequeos::esperadoComparado(macro, #actual, #esperado, [&] { return (actual); },      \
                                             [&] { return (esperado); }, op, (ms)))
#define QX_COMPARA_(macro, actual, esperado, op)                                                       \
    QX_CHEQUEO_ASSERT_(::qx_chequeos::comparado(macro, #actual, #esperado, (actual), (esperado), op))

// The waits of the tests.
#define ASSERT_ESPERAR_MS(cond, ms) QX_ESPERA_(QX_CHEQUEO_ASSERT_, "ASSERT_ESPERAR", cond, ms)
#define EXPECT_ESPERAR_MS(cond, ms) QX_ESPERA_(QX_CHEQUEO_EXPECT_, "EXPECT_ESPERAR", cond, ms)
#define ASSERT_ESPERAR(cond) ASSERT_ESPERAR_MS(cond, ::qx_chequeos::kEsperaMs)
#define EXPECT_ESPERAR(cond) EXPECT_ESPERAR_MS(cond, ::qx_chequeos::kEsperaMs)
#define ASSERT_ESPERAR_IGUAL_MS(actual, esperado, ms)                                                   \
    QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "ASSERT_ESPERAR_IGUAL", actual, esperado, ::qx_chequeos::Iguales{}, ms)
#define EXPECT_ESPERAR_IGUAL_MS(actual, esperado, ms)                                                   \
    QX_ESPERA_OP_(QX_CHEQUEO_EXPECT_, "EXPECT_ESPERAR_IGUAL", actual, esperado, ::qx_chequeos::Iguales{}, ms)
#define ASSERT_ESPERAR_IGUAL(actual, esperado) ASSERT_ESPERAR_IGUAL_MS(actual, esperado, ::qx_chequeos::kEsperaMs)
#define EXPECT_ESPERAR_IGUAL(actual, esperado) EXPECT_ESPERAR_IGUAL_MS(actual, esperado, ::qx_chequeos::kEsperaMs)

// QtTest's checks, reporting.
#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QCOMPARE_EQ
#undef QCOMPARE_NE
#undef QCOMPARE_LT
#undef QCOMPARE_LE
#undef QCOMPARE_GT
#undef QCOMPARE_GE
#undef QFAIL
#undef QSKIP
#undef QVERIFY_THROWS_NO_EXCEPTION
#undef QVERIFY_THROWS_EXCEPTION
#undef QVERIFY_EXCEPTION_THROWN
#undef QTRY_VERIFY
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#undef QTRY_COMPARE_EQ_WITH_TIMEOUT
#undef QTRY_COMPARE_NE_WITH_TIMEOUT
#undef QTRY_COMPARE_LT_WITH_TIMEOUT
#undef QTRY_COMPARE_LE_WITH_TIMEOUT
#undef QTRY_COMPARE_GT_WITH_TIMEOUT
#undef QTRY_COMPARE_GE_WITH_TIMEOUT
#undef QEXPECT_FAIL
#undef QTEST

#define QVERIFY(cond) QX_CHEQUEO_ASSERT_(::qx_chequeos::cierto("QVERIFY", #cond, static_cast<bool>(cond)))
#define QVERIFY2(cond, descripcion)                                                                    \
    QX_CHEQUEO_ASSERT_(::qx_chequeos::cierto("QVERIFY2", #cond, static_cast<bool>(cond))) << (descripcion)
#define QCOMPARE(actual, esperado) QX_COMPARA_("QCOMPARE", actual, esperado, ::qx_chequeos::Iguales{})
#define QCOMPARE_EQ(a, b) QX_COMPARA_("QCOMPARE_EQ", a, b, std::equal_to<>{})
#define QCOMPARE_NE(a, b) QX_COMPARA_("QCOMPARE_NE", a, b, std::not_equal_to<>{})
#define QCOMPARE_LT(a, b) QX_COMPARA_("QCOMPARE_LT", a, b, std::less<>{})
#define QCOMPARE_LE(a, b) QX_COMPARA_("QCOMPARE_LE", a, b, std::less_equal<>{})
#define QCOMPARE_GT(a, b) QX_COMPARA_("QCOMPARE_GT", a, b, std::greater<>{})
#define QCOMPARE_GE(a, b) QX_COMPARA_("QCOMPARE_GE", a, b, std::greater_equal<>{})
#define QFAIL(mensaje) GTEST_FAIL() << "QFAIL: " << (mensaje)
#define QSKIP(mensaje, ...) GTEST_SKIP() << (mensaje)
#define QVERIFY_THROWS_NO_EXCEPTION(...) ASSERT_NO_THROW(([&] { __VA_ARGS__; }()))
#define QVERIFY_THROWS_EXCEPTION(tipo, ...) ASSERT_THROW(([&] { __VA_ARGS__; }()), tipo)
#define QVERIFY_EXCEPTION_THROWN(expresion, tipo) ASSERT_THROW(([&] { expresion; }()), tipo)

#define QTRY_VERIFY_WITH_TIMEOUT(cond, ms) QX_ESPERA_(QX_CHEQUEO_ASSERT_, "QTRY_VERIFY", cond, ms)
#define QTRY_VERIFY(cond) QTRY_VERIFY_WITH_TIMEOUT(cond, ::qx_chequeos::kEsperaMs)
#define QTRY_VERIFY2_WITH_TIMEOUT(cond, descripcion, ms)                                               \
    QX_ESPERA_(QX_CHEQUEO_ASSERT_, "QTRY_VERIFY2", cond, ms) << (descripcion)
#define QTRY_VERIFY2(cond, descripcion) QTRY_VERIFY2_WITH_TIMEOUT(cond, descripcion, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_WITH_TIMEOUT(actual, esperado, ms)                                                \
    QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE", actual, esperado, ::qx_chequeos::Iguales{}, ms)
#define QTRY_COMPARE(actual, esperado) QTRY_COMPARE_WITH_TIMEOUT(actual, esperado, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_EQ_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_EQ", a, b, std::equal_to<>{}, ms)
#define QTRY_COMPARE_NE_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_NE", a, b, std::not_equal_to<>{}, ms)
#define QTRY_COMPARE_LT_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_LT", a, b, std::less<>{}, ms)
#define QTRY_COMPARE_LE_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_LE", a, b, std::less_equal<>{}, ms)
#define QTRY_COMPARE_GT_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_GT", a, b, std::greater<>{}, ms)
#define QTRY_COMPARE_GE_WITH_TIMEOUT(a, b, ms) QX_ESPERA_OP_(QX_CHEQUEO_ASSERT_, "QTRY_COMPARE_GE", a, b, std::greater_equal<>{}, ms)
#define QTRY_COMPARE_EQ(a, b) QTRY_COMPARE_EQ_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_NE(a, b) QTRY_COMPARE_NE_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_LT(a, b) QTRY_COMPARE_LT_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_LE(a, b) QTRY_COMPARE_LE_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_GT(a, b) QTRY_COMPARE_GT_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)
#define QTRY_COMPARE_GE(a, b) QTRY_COMPARE_GE_WITH_TIMEOUT(a, b, ::qx_chequeos::kEsperaMs)

// Only meaningful in a test run by QTest::qExec.
#define QEXPECT_FAIL(...) static_assert(false && sizeof(#__VA_ARGS__), "QEXPECT_FAIL: GoogleTest runs these tests")
#define QTEST(...) static_assert(false && sizeof(#__VA_ARGS__), "QTEST: GoogleTest runs these tests; use ASSERT_EQ")

#endif // __cplusplus
#endif // QX_CHEQUEOS_H
