#pragma once
#include "EleccionLista.h"
#include "Foco.h"
#include "QxTest.h"
#include "formulas/Formulas.h"
#include "lookup/Consulta.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/IdCombo.h"
#include "shell/Globales.h"
#include <QLineEdit>
#include <QTest>

// Formula windows on the demo database, driven as a user would.
class FormulasTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gCambiarClave = false;
        gArchivoIni.clear();
        gFormOrigen = nullptr;
        gFormOrigenFormula = nullptr;
        gCargaInmediata = false;
        gIdAgencia = QStringLiteral("01");
        gIdCentral = QStringLiteral("01");
    }

    template <class T> T* abrir()
    {
        T* w = Formulario<T>();
        mostrar(w);
        EXPECT_TRUE(ventanaConFoco(w));
        return w;
    }

    template <class T> T* esperarActiva()
    {
        EXPECT_TRUE(Forms::existe<T>());
        T* w = Formulario<T>();
        // Qt calls a window active while its opener has the focus: the window manager hands it over later.
        EXPECT_TRUE(ventanaConFoco(w));
        return w;
    }

    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    static void escribir(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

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

    // Texts of the message boxes shown since the last call, then forgotten.
    QStringList mensajes()
    {
        const QStringList t = prompts.textos();
        prompts.limpiar();
        return t;
    }

    static QStringList fila(const FlexGrid* g, int r, int desde = 1)
    {
        QStringList out;
        for (int c = desde; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }

    // The row reading `descripcion` picked from the box's open list with the keys, as a user does.
    static void elegir(IdCombo* c, const QString& descripcion)
    {
        const int i = c->findText(descripcion);
        ASSERT_GE(i, 0) << descripcion.toStdString();
        ASSERT_TRUE(c->isVisible()) << "the box is out of sight";
        ASSERT_TRUE(elegirEnLista(c, i, true)) << descripcion.toStdString();
        ASSERT_EQ(c->currentIndex(), i) << descripcion.toStdString();
    }

private:
    int vistos_ = 0;
};
