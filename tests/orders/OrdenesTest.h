/*
 * Shared fixture for the order-window tests. SetUp sets the agency and central ids to "01", clears
 * the origin form and fixes the client's today to 2025-03-05, and TearDown removes that clock
 * before the base teardown runs. Helpers open the order list, select or find an order's row by the
 * number in column 1, trigger toolbar buttons by their key, read single values and order states
 * from the server, and drain the recorded prompts and sent statements.
 */
#pragma once
#include "AbrirVentana.h"
#include "EdicionGrid.h"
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

    frmMov_OrdenesCon* abrirLista()
    {
        return abrirActiva<frmMov_OrdenesCon>();
    }

    // Makes the order the list's current row.
    static void elegirOrden(frmMov_OrdenesCon* l, int orden)
    {
        // Row 0 is the header, so the search starts at 1. A missing order records a failure but
        // lets the test go on with the row unchanged.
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
        // vistos_ counts the statements already returned, so each call gives only those sent since
        // the previous call. Calling it just before an action discards the earlier traffic.
        const QStringList nuevos = todos.mid(vistos_);
        vistos_ = int(todos.size());
        return nuevos;
    }

private:
    int vistos_ = 0;
};
