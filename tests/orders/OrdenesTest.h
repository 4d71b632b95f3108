#pragma once
#include "QxTest.h"
#include "lookup/Consulta.h"
#include "orders/frmMov_OrdenesCon.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/Toolbar.h"
#include "shell/Globales.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// Order windows on the demo database (clock 2025-03-05 10:30), driven as a user would.
class OrdenesTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gIdAgencia = gIdCentral = QStringLiteral("01");
        gFormOrigen = nullptr;
        setHoyCliente([] { return QDate(2025, 3, 5); });
    }
    void TearDown() override
    {
        setHoyCliente({});
        QxTest::TearDown();
    }

    template <class T> T* esperarActiva()
    {
        EXPECT_TRUE(Forms::existe<T>());
        T* w = Formulario<T>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    frmMov_OrdenesCon* abrirLista()
    {
        auto* l = Formulario<frmMov_OrdenesCon>();
        mostrar(l);
        EXPECT_TRUE(QTest::qWaitForWindowActive(l));
        return l;
    }

    // Makes the order the list's current row.
    static void elegirOrden(frmMov_OrdenesCon* l, int orden)
    {
        for (int r = 1; r < l->vsData->Rows(); ++r)
            if (l->vsData->TextMatrix(r, 1) == QString::number(orden)) {
                l->vsData->setRow(r);
                return;
            }
        ADD_FAILURE() << "orden " << orden << " no listada";
    }

    static void pulsar(frmMov_OrdenesCon* l, const char* clave) { l->tbProduccion->boton(QString::fromLatin1(clave))->trigger(); }

    static int filaDe(const frmMov_OrdenesCon* l, int orden)
    {
        for (int r = 1; r < l->vsData->Rows(); ++r)
            if (l->vsData->TextMatrix(r, 1) == QString::number(orden))
                return r;
        return -1;
    }

    // Types `texto` into a grid cell as a user does, and ends the edit with Enter.
    static void editar(FlexGrid* g, int fila, int col, const QString& texto)
    {
        // The grid's tab comes to the front first, as a user would click it.
        for (QWidget* p = g->parentWidget(); p; p = p->parentWidget())
            if (auto* tw = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < tw->count(); ++i)
                    if (tw->widget(i) == g || tw->widget(i)->isAncestorOf(g))
                        tw->setCurrentIndex(i);
        g->setFocus();
        g->setRow(fila);
        g->setCol(col);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* ed = nullptr;
        for (QLineEdit* e : g->findChildren<QLineEdit*>())
            if (e->isVisible())
                ed = e;
        ASSERT_TRUE(ed) << "no editor opened";
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();
    }

    QString sql(const QString& s, const QVector<db::Value>& args = {})
    {
        return servidor().query(s, args).value(0, 0).str();
    }
    QString estado(int orden)
    {
        return sql(QStringLiteral("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {orden});
    }

    QStringList mensajes()
    {
        const QStringList t = prompts.textos();
        prompts.limpiar();
        return t;
    }
    QStringList nuevosEnvios()
    {
        const QStringList todos = enviados();
        const QStringList nuevos = todos.mid(vistos_);
        vistos_ = int(todos.size());
        return nuevos;
    }

private:
    int vistos_ = 0;
};
