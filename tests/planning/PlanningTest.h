/*
 * Base fixture for the planning window tests. Each test starts with two globals reset after the
 * base setup. Helpers open and show a form, trigger a toolbar button by key, and run a query that
 * returns its first cell. They also report the statements sent since the previous report, read a
 * grid column and write an xlsx workbook in the home directory.
 */
#pragma once
#include "QxTest.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/Toolbar.h"
#include "shell/Globales.h"
#include <QAction>
#include <QDir>
#include <QTest>
#include <xlsxwriter.h>

// Planning windows on the demo database.
class PlanningTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gCambiarClave = false;
        gFormOrigen = nullptr;
    }

    template <class T> T* abrir()
    {
        T* w = Formulario<T>();
        mostrar(w);
        return w;
    }

    static void pulsar(Toolbar* t, const char* clave) { t->boton(QString::fromLatin1(clave))->trigger(); }

    QString sql(const QString& s, const QVector<db::Value>& args = {})
    {
        const db::Answer a = servidor().query(s, args);
        // An empty answer gives a null QString instead of reading cell 0,0.
        return a.isEmpty() ? QString() : a.value(0, 0).str();
    }

    // Statements sent since the last call.
    QStringList nuevosEnvios()
    {
        const QStringList todos = enviados();
        // vistos_ counts statements already handed out, so a second call with nothing new returns
        // an empty list.
        const QStringList nuevos = todos.mid(vistos_);
        vistos_ = int(todos.size());
        return nuevos;
    }

    static QStringList columna(const FlexGrid* g, int col)
    {
        QStringList r;
        // Starts at row 1, so row 0 is never collected.
        for (int i = 1; i < g->Rows(); ++i)
            r << g->TextMatrix(i, col);
        return r;
    }

    // A workbook whose first sheet holds the given rows (an empty QVariant leaves the cell empty).
    QString libro(const QList<QVariantList>& filas, const QString& nombre = QStringLiteral("req.xlsx"))
    {
        const QString ruta = QDir(home()).filePath(nombre);
        lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) {
                const QVariant& v = filas[r][c];
                if (v.typeId() == QMetaType::QString)
                    worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
                else if (v.isValid())
                    worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
            }
        // workbook_close writes the file to disk, so the path is readable only after this call.
        workbook_close(wb);
        return ruta;
    }

private:
    int vistos_ = 0;
};
