#include "Foco.h"
#include "platform/Avance.h"
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Counts the paint events of one widget and remembers what it showed at the last one.
class Pintadas : public QObject {
public:
    explicit Pintadas(QWidget* w) : w_(w) { w->installEventFilter(this); }
    int veces = 0;
    QString ultimoTexto;
    int ultimoValor = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == w_ && e->type() == QEvent::Paint) {
            ++veces;
            if (auto* l = qobject_cast<QLabel*>(w_))
                ultimoTexto = l->text();
            if (auto* b = qobject_cast<QProgressBar*>(w_))
                ultimoValor = b->value();
        }
        return false;
    }

private:
    QWidget* w_;
};

// A window like the ones that run long: another control, the bar and its label.
struct VentanaConAvance {
    QWidget ventana;
    QLineEdit* otro = new QLineEdit(&ventana);
    QLabel* texto = new QLabel(&ventana);
    QProgressBar* barra = new QProgressBar(&ventana);
    VentanaConAvance()
    {
        auto* v = new QVBoxLayout(&ventana);
        v->addWidget(otro);
        v->addWidget(texto);
        v->addWidget(barra);
        ventana.resize(300, 120);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // On a desktop the window manager activates the window a moment later, which repaints it and puts
        // the focus in the box: that is over before the counting starts, and nothing is left to paint.
        EXPECT_TRUE(ventanaConFoco(&ventana));
        QApplication::processEvents();
        ventana.repaint();
    }
};

TEST(AvanceTest, ShowsTheFirstAndLastRowAndOneEveryFiftyMillisecondsBetweenByTheBarAndItsLabelAlone)
{
    struct Caso {
        int msPorFila;
        int filas;
        int mostradas; // rows whose text was painted
    };
    // Rows that take no time: the first and the last. 10 ms a row: rows 1, 6, 11, ... 96, then the last.
    // Rows slower than the interval: every one.
    for (const Caso& c : {Caso{0, 1000, 2}, Caso{10, 100, 21}, Caso{60, 20, 20}, Caso{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.msPorFila << " ms x " << c.filas);
        VentanaConAvance v;
        qint64 ahora = 0;
        Avance avance(v.barra, v.texto, [&ahora] { return ahora; });
        v.barra->setMaximum(c.filas);
        Pintadas barra(v.barra), texto(v.texto), otro(v.otro);
        for (int i = 1; i <= c.filas; ++i) {
            ahora += c.msPorFila;
            avance.mostrar(i, QStringLiteral("Fila %1 de %2").arg(i).arg(c.filas));
        }
        EXPECT_EQ(texto.veces, c.mostradas);
        EXPECT_GE(barra.veces, 1);
        EXPECT_LE(barra.veces, c.mostradas) << "the bar is given only the rows shown";
        EXPECT_EQ(otro.veces, 0) << "the rest of the window is not painted";
        EXPECT_EQ(barra.ultimoValor, c.filas) << "the full bar is painted";
        EXPECT_EQ(texto.ultimoTexto, QStringLiteral("Fila %1 de %1").arg(c.filas)) << "the last row's text is painted";
    }
}

TEST(AvanceTest, ARowNotShownYetIsShownWhenTheRunStopsAndDroppedByANewCount)
{
    VentanaConAvance v;
    qint64 ahora = 0;
    Avance avance(v.barra, v.texto, [&ahora] { return ahora; });
    v.barra->setMaximum(10);
    Pintadas texto(v.texto), barra(v.barra);
    avance.mostrar(1, QStringLiteral("uno"));
    avance.mostrar(2, QStringLiteral("dos"));
    EXPECT_EQ(texto.ultimoTexto, "uno");
    // The run stops at row 2 (a failure): what it got to is shown before its message.
    avance.pintar();
    EXPECT_EQ(texto.ultimoTexto, "dos");
    EXPECT_EQ(barra.ultimoValor, 2);

    avance.mostrar(3, QStringLiteral("tres"));
    avance.empezar();
    EXPECT_EQ(barra.ultimoValor, 0) << "a new count starts from an empty bar";
    avance.pintar();
    EXPECT_EQ(v.texto->text(), "dos") << "the row left over from the last count is not shown";
    avance.mostrar(1, QStringLiteral("uno otra vez"));
    EXPECT_EQ(texto.ultimoTexto, "uno otra vez") << "the first row of a new count is shown whatever the time";
}

} // namespace
