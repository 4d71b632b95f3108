// A box unlocked after the window opens takes its stored field's length, as one editable from the start.
#include "ClicReal.h"
#include "FormulasTest.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasNew.h"
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>

TEST_F(FormulasTest, PreFormulaProductTakesTheFormulaNamesLength)
{
    auto* l = abrir<frmCat_FormulasCon>();
    clic(l->cNuevo);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    ASSERT_TRUE(d->Articulo->isReadOnly());
    elegir(d->Clasificacion, "BEBIDAS");
    clic(d->oTipo[0]);
    ASSERT_TRUE(clicRealEn(d->chkPre, QRect(2, 2, 12, d->chkPre->height() - 4)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Articulo->isReadOnly(); }));
    ASSERT_TRUE(clicRealEn(d->Articulo, d->Articulo->rect()));
    ASSERT_TRUE(conFoco(d->Articulo));

    // 300 characters are past the field: the paste is refused whole; 200 go in; a key or paste more is
    // dropped.
    auto pegar = [&](const QString& texto) {
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(d->Articulo, Qt::Key_V, Qt::ControlModifier);
    };
    pegar(QString(300, QLatin1Char('A')));
    EXPECT_EQ(d->Articulo->text(), QString());
    pegar(QString(200, QLatin1Char('B')));
    EXPECT_EQ(d->Articulo->text(), QString(200, QLatin1Char('B')));
    QTest::keyClick(d->Articulo, Qt::Key_C);
    pegar(QStringLiteral("Z"));
    EXPECT_EQ(d->Articulo->text(), QString(200, QLatin1Char('B')));

    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Formulas WHERE Formula=?"), {QString(200, QLatin1Char('B'))}), "1");
}
