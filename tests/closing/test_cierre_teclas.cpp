// The closing window and its produced-quantity dialog driven with the user's own keys and clicks: the
// lookup hands the products to the keyboard, and only a key that types into the produced quantity asks
// for its kilos again.
#include "ClicCasilla.h"
#include "orders/OrdenesTest.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "closing/frmMov_OrdenesCierre01.h"
#include "shell/Despacho.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CierreTeclas : public OrdenesTest {
protected:
    // PM6 as the menu opens it; the order number typed into its box and Enter.
    frmMov_OrdenesCierre* abrirCon(const char* orden)
    {
        gIdUsuario = QStringLiteral("costos");
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM6")));
        auto* w = Formulario<frmMov_OrdenesCierre>();
        EXPECT_TRUE(ventanaConFoco(w));
        EXPECT_TRUE(clicRealEn(w->IdOrdenProduccion, w->IdOrdenProduccion->rect()));
        EXPECT_TRUE(conFoco(w->IdOrdenProduccion));
        teclear(orden);
        teclaReal(Qt::Key_Return, "Return");
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->IdOrdenProduccion->isEnabled(); })) << "the lookup did not load";
        return w;
    }
    static void teclear(const char* texto)
    {
        for (const char* c = texto; *c; ++c) {
            const char nombre[2] = {*c, 0};
            teclaReal(Qt::Key(Qt::Key_0 + (*c - '0')), nombre);
        }
    }
    // Enter on the highlighted product; the dialog once it is the active window.
    static frmMov_OrdenesCierre01* enterEnProducto()
    {
        teclaReal(Qt::Key_Return, "Return");
        if (!QTest::qWaitFor([] { return Forms::existe<frmMov_OrdenesCierre01>(); }))
            return nullptr;
        auto* d = Formulario<frmMov_OrdenesCierre01>();
        return ventanaConFoco(d) ? d : nullptr;
    }
    static bool clicEn(QWidget* w) { return clicRealEn(w, w->rect()); }
    static bool cerrado() { return QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesCierre01>(); }); }
};

} // namespace

TEST_F(CierreTeclas, EnterAfterTheLookupOpensTheHighlightedProduct)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    auto* w = abrirCon("1007");
    ASSERT_EQ(w->vsDetalle->Rows(), 2);
    EXPECT_EQ(w->vsDetalle->Row(), 1);
    EXPECT_EQ(focoEn(w->vsDetalle), w->vsDetalle) << "the disabled order box did not hand the focus to the products";
    auto* d = enterEnProducto();
    ASSERT_TRUE(d) << "Enter after the lookup opened nothing";
    EXPECT_EQ(d->windowTitle(), "Detalle de Producto Terminado");
    EXPECT_EQ(d->Presentacion->text(), w->vsDetalle->TextMatrix(1, 3));
    EXPECT_FALSE(w->isEnabled());
}

// Each key pressed in "Cantidad Producida" on a row whose kilos read 100.00: only a key that types (a
// character the box refuses too, Backspace, a paste) asks for the kilos again.
TEST_F(CierreTeclas, OnlyAKeyThatTypesIntoTheQuantityResetsTheKilos)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    const struct {
        const char* caso;
        Qt::Key tecla;
        const char* nombre;
        Qt::KeyboardModifiers mods;
        const char* portapapeles; // nullptr: left alone
        const char* kilos;
    } casos[] = {
        {"Tab", Qt::Key_Tab, "Tab", {}, nullptr, "100.00"},
        {"Shift+Tab", Qt::Key_Tab, "Tab", Qt::ShiftModifier, nullptr, "100.00"},
        {"digit", Qt::Key_5, "5", {}, nullptr, "0.00"},
        {"refused letter", Qt::Key_A, "a", {}, nullptr, "0.00"},
        {"Backspace", Qt::Key_Backspace, "BackSpace", {}, nullptr, "0.00"},
        {"Ctrl+V", Qt::Key_V, "v", Qt::ControlModifier, "12", "0.00"},
        {"Ctrl+V refused", Qt::Key_V, "v", Qt::ControlModifier, "abc", "0.00"},
        {"Shift+Insert", Qt::Key_Insert, "Insert", Qt::ShiftModifier, "12", "0.00"},
    };
    auto* w = abrirCon("1007");
    ASSERT_TRUE(conFoco(w->vsDetalle));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto* d = enterEnProducto();
        ASSERT_TRUE(d) << "the dialog did not open";
        ASSERT_EQ(d->KilosP->text(), "100.00");
        if (c.portapapeles)
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.portapapeles));
        ASSERT_TRUE(clicEn(d->CantidadP));
        ASSERT_TRUE(conFoco(d->CantidadP));
        teclaReal(c.tecla, c.nombre, c.mods);
        const QString esperado = QString::fromLatin1(c.kilos);
        // A key that resets the kilos does so at once; one that keeps them has been handled once its focus
        // move or its change of the box is seen.
        if (c.tecla == Qt::Key_Tab)
            ASSERT_TRUE(QTest::qWaitFor([d] { return !d->CantidadP->hasFocus(); })) << "the key did not arrive";
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->KilosP->text() == esperado; }));
        EXPECT_EQ(d->KilosP->text(), esperado);
        ASSERT_TRUE(clicEn(d->btRegresar));
        ASSERT_TRUE(cerrado());
        ASSERT_TRUE(conFoco(w->vsDetalle));
    }
}

// Kilos typed and saved, the dialog opened again and left with Tab: saving again keeps the kilos.
TEST_F(CierreTeclas, TabOutOfTheQuantityKeepsTheSavedKilos)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    auto* w = abrirCon("1007");
    auto* d = enterEnProducto();
    ASSERT_TRUE(d);
    ASSERT_TRUE(clicEn(d->KilosP));
    ASSERT_TRUE(conFoco(d->KilosP));
    teclear("98");
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->KilosP->text() == "98"; }));
    ASSERT_TRUE(clicEn(d->btActualizar));
    ASSERT_TRUE(cerrado());
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_EQ(w->vsDetalle->TextMatrix(1, 7), "98.00");

    ASSERT_TRUE(conFoco(w->vsDetalle));
    d = enterEnProducto();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CantidadP->text(), "100.00");
    EXPECT_EQ(d->KilosP->text(), "98.00");
    ASSERT_TRUE(clicEn(d->CantidadP));
    ASSERT_TRUE(conFoco(d->CantidadP));
    teclaReal(Qt::Key_Tab, "Tab");
    ASSERT_TRUE(conFoco(d->KilosP));
    EXPECT_EQ(d->KilosP->text(), "98.00");
    ASSERT_TRUE(clicEn(d->btActualizar));
    ASSERT_TRUE(cerrado());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(w->vsDetalle->TextMatrix(1, 7), "98.00");
    EXPECT_EQ(sql("SELECT printf('%.2f', KilosProducidos) FROM OrdenPresentaciones WHERE IdTabla=?",
                  {db::Value(w->vsDetalle->TextMatrix(1, 1).toLongLong())}),
              "98.00");
}
