#pragma once
#include "AbrirVentana.h"
#include "QxTest.h"
#include "platform/Form.h"
#include "shell/Globales.h"
#include <QTest>

// Catalog windows on the demo database, driven as a user would.
class CatalogosTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gCambiarClave = false;
        gArchivoIni.clear();
        gFormOrigen = nullptr;
    }

    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    QString sql(const QString& s, const QVector<db::Value>& args = {})
    {
        return servidor().query(s, args).value(0, 0).str();
    }

    // Statements sent since the last call (all of them the first time).
    QStringList nuevosEnvios()
    {
        const QStringList todos = enviados();
        const QStringList nuevos = todos.mid(vistos_);
        vistos_ = todos.size();
        return nuevos;
    }

    // The texts of the message boxes shown since the last call, then forgotten.
    QStringList mensajes()
    {
        const QStringList t = prompts.textos();
        prompts.limpiar();
        return t;
    }

private:
    int vistos_ = 0;
};
