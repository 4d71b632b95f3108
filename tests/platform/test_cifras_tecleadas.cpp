#include "AbrirVentana.h"
#include "EdicionGrid.h"
#include "QxTest.h"
#include "closing/frmMov_OrdenesCierre02.h"
#include "formulas/frmCat_FormulasCos.h"
#include "orders/frmMov_OrdenesNew.h"
#include "planning/frmRep_Explosion.h"
#include "platform/Form.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using CifrasTecleadas = QxTest;

const QString kRango = QStringLiteral(" esta fuera del rango permitido (de -99999999999999.98 a 99999999999999.98).");

QString rechazo(const QString& campo, const QString& texto)
{
    return campo + QStringLiteral(": El valor \"") + texto + QLatin1Char('"') + kRango;
}

// Types into a box as a user does and leaves it with a click on the button that reads it.
void teclearYPulsar(QLineEdit* caja, const QString& texto, QPushButton* boton)
{
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
}

} // namespace

// Every box and grid column where a window reads a typed figure: a figure past the range (or at 1e14,
// which a double cannot tell from 99999999999999.98) gets the one range message, naming what the user
// sees and quoting the text as typed; nothing is written, and the box or cell keeps what it held.
TEST_F(CifrasTecleadas, PastTheRangeEveryFigureBoxSaysSoAndSendsNothing)
{
    struct Caja {
        const char* ventana;
        QString campo;
        // Opens the window, types `texto` where the figure goes and has the window read it; answers what the
        // box or cell shows afterwards.
        std::function<QString(const QString&)> teclear;
        QString antes; // what the cell shows again (what it held before the edit)
        bool queda;    // true: a box keeps the text as typed, for the user to mend
    };
    const auto explosion = [](const QString& texto) {
        auto* w = abrirActiva<frmRep_Explosion>();
        w->IdArticuloIni->setText(QStringLiteral("PT-001"));
        w->IdArticuloFin->setText(QStringLiteral("PT-002"));
        w->cCargar->click();
        editarCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, QStringLiteral("5"));
        editarCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, texto);
        return w->vsData->TextMatrix(1, frmRep_Explosion::ColCantidad);
    };
    const auto costos = [](int col) {
        return [col](const QString& texto) {
            auto* w = Formulario<frmCat_FormulasCos>();
            setTag(w, QStringLiteral("11"));
            mostrar(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            const QString antes = w->vsData->TextMatrix(1, col);
            editarCelda(w->vsData, 1, col, texto);
            EXPECT_EQ(w->vsData->TextMatrix(1, col), antes);
            return QString();
        };
    };
    const auto orden = [this](const QString& texto) {
        auto* w = abrirActiva<frmMov_OrdenesNew>();
        prompts.mostrados.clear(); // what the window says on opening is not the figure's
        setTag(w->IdFormula, QStringLiteral("11"));
        teclearYPulsar(w->CantidadPro, texto, w->btActualizar);
        return w->CantidadPro->text();
    };
    const Caja cajas[] = {
        {"frmRep_Explosion", QStringLiteral("Cantidad en Kg/Uni"), explosion, QStringLiteral("5"), false},
        {"frmCat_FormulasCos", QStringLiteral("Cantidad"), costos(frmCat_FormulasCos::ColCantidad), {}, false},
        {"frmCat_FormulasCos", QStringLiteral("Costo Kilo/Unidad"), costos(frmCat_FormulasCos::ColCostoKilo), {}, false},
        {"frmMov_OrdenesNew", QStringLiteral("Cantidad a Producir"), orden, {}, true},
    };
    for (const QString& texto : {QStringLiteral("99999999999999999999"), QStringLiteral("100000000000000"),
                                QStringLiteral("99999999999999.99995")}) {
        for (const Caja& c : cajas) {
            SCOPED_TRACE(std::string(c.ventana) + " " + texto.toStdString());
            prompts.mostrados.clear();
            grabadora().calls.clear();
            grabadora().textos.clear();
            const QString queda = c.teclear(texto);
            EXPECT_EQ(prompts.textos(), QStringList{rechazo(c.campo, texto)});
            for (const QString& s : enviados())
                EXPECT_FALSE(s.contains(QStringLiteral("zubSet"), Qt::CaseInsensitive)) << qPrintable(s);
            EXPECT_EQ(queda, c.queda ? texto : c.antes);
            Forms::descargarTodas();
        }
    }
}

// The edge itself: 99999999999999.98 is the largest figure typed and stored as it stands.
TEST_F(CifrasTecleadas, TheLargestFigureIsShownAndStoredWithTheBoxsDecimals)
{
    auto* w = Formulario<frmCat_FormulasCos>();
    setTag(w, QStringLiteral("11"));
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString id = w->vsData->TextMatrix(1, frmCat_FormulasCos::ColId);
    const struct {
        const char* texto;
        const char* muestra;
        const char* guarda;
    } casos[] = {
        {"99999999999999.98", "99,999,999,999,999.98", "99999999999999.98"},
        {"12345678901234.56", "12,345,678,901,234.56", "12345678901234.56"},
        {"1.236", "1.24", "1.24"},
    };
    for (const auto& c : casos) {
        editarCelda(w->vsData, 1, frmCat_FormulasCos::ColCantidad, QString::fromLatin1(c.texto));
        EXPECT_EQ(w->vsData->TextMatrix(1, frmCat_FormulasCos::ColCantidad), c.muestra);
        EXPECT_EQ(servidor().query(QStringLiteral("SELECT Cantidad FROM FormulaCostos WHERE IdTabla=?"), {id.toLongLong()})
                      .value(0, 0)
                      .toDouble(),
                  ValorNumerico(c.guarda))
            << c.texto;
    }
    EXPECT_EQ(prompts.textos(), QStringList{});
}

// A figure the window derives from a typed one is refused naming the box that shows it, never the
// parameter it would be sent as.
TEST_F(CifrasTecleadas, ADerivedFigureIsRefusedByTheCaptionOfItsBox)
{
    auto* d = Formulario<frmMov_OrdenesCierre02>();
    setTag(d, QStringLiteral("E1MP"));
    setTag(d->KilosDev, QStringLiteral("12"));
    d->Factor->setText(QStringLiteral("12"));
    mostrar(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    teclearYPulsar(d->CantidadDev, QStringLiteral("99999999999999"), d->btActualizar);
    EXPECT_EQ(prompts.textos(), QStringList{rechazo(QStringLiteral("Kilos / Unidades a Devolver"),
                                                    QStringLiteral("1,199,999,999,999,988.0000"))});
    for (const QString& s : enviados())
        EXPECT_FALSE(s.contains(QStringLiteral("zubSet"), Qt::CaseInsensitive)) << qPrintable(s);
}
