/*
 * A test fixture for the label windows. Each test runs the base setup, points the global ini path
 * at mAvo.ini in the test's home folder, and clears the global label size. Helpers write a full
 * printable section into that ini. They open an order's label list and then the label window the
 * way a double-click does. They count the pages of a PDF with the external pdfinfo tool and list
 * what the prompt recorder showed.
 */
#pragma once
#include "QxTest.h"
#include "labels/ConfigEtiqueta.h"
#include "labels/frmMov_OrdenesEtiquetas.h"
#include "labels/frmSys_Etiquetas.h"
#include "labels/frmSys_EtiquetasConfig.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/core/IniFile.h"
#include "shell/Globales.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// Label windows on the demo database (clock 2025-03-05 10:30) with mAvo.ini in the test's program folder.
class EtiquetasTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gArchivoIni = ini();
        // Both values are globals, so they are reset here to keep one test's file path and size
        // from reaching the next test.
        gTamanoEtiqueta.clear();
    }

    QString ini() const { return QDir(home()).filePath(QStringLiteral("mAvo.ini")); }
    QString pdf() const { return QDir(home()).filePath(QStringLiteral("etiquetas.pdf")); }

    // A printable section: 3 in long, 10 points, lines 0.5 cm apart from (1, 1), header at (1, 0.2).
    void configurar(const char* seccion, std::initializer_list<std::pair<const char*, const char*>> cambios = {})
    {
        const QString s = QString::fromLatin1(seccion);
        // Every key is written with its default first, then each pair in cambios overwrites its
        // key; for example configurar("SETTING_SMALL", {{"TL", "8.00"}}) leaves TL=8.00 and the
        // rest at the defaults.
        for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"L", "3.00"}, {"SL", "0.50"}, {"IE", "1"}, {"TL", "10.00"}, {"NG", "0"}, {"AD", "1"}, {"LX", "100.00"},
                 {"LY", "70.00"}, {"EX", "1.00"}, {"EY", "0.20"}, {"DX", "1.00"}, {"DY", "1.80"}})
            ini::escribir(ini(), s, QString::fromLatin1(k), QString::fromLatin1(v));
        for (auto [k, v] : cambios)
            ini::escribir(ini(), s, QString::fromLatin1(k), QString::fromLatin1(v));
    }

    // The label list of an order, shown as the order list shows it.
    frmMov_OrdenesEtiquetas* abrirLista(int orden)
    {
        auto* l = Formulario<frmMov_OrdenesEtiquetas>();
        setTag(l, QString::number(orden));
        mostrar(l);
        EXPECT_TRUE(QTest::qWaitForWindowActive(l));
        return l;
    }

    // Double-click on a row of the list: the label window, filled.
    frmSys_Etiquetas* abrirEtiquetas(frmMov_OrdenesEtiquetas* l, int fila = 1)
    {
        // Selects the row and emits the grid's double-click signal directly, so the list's own
        // handler opens the label window for that row.
        l->vsData->setRow(fila);
        emit l->vsData->dobleClic();
        EXPECT_TRUE(Forms::existe<frmSys_Etiquetas>());
        auto* w = Formulario<frmSys_Etiquetas>();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    static QString correr(const char* programa, const QStringList& args)
    {
        QProcess p;
        p.start(QString::fromLatin1(programa), args);
        // Waits up to 30 seconds; a program that does not start or finish yields a marker text
        // instead of output, which paginasPdf reads as 0 pages.
        if (!p.waitForFinished(30000))
            return QStringLiteral("(%1 did not run)").arg(QString::fromLatin1(programa));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int paginasPdf(const QString& archivo)
    {
        const QString info = correr("pdfinfo", {archivo});
        // mid(6) skips the 6-character "Pages:" prefix, so "Pages:   3" gives 3; output with no
        // such line gives 0.
        for (const QString& l : info.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:")))
                return l.mid(6).trimmed().toInt();
        return 0;
    }

    QStringList textosMostrados() const
    {
        QStringList out;
        // Messages appear as their text and any other prompt as its type in angle brackets, so a
        // whole sequence can be compared as one list.
        for (const auto& m : prompts.mostrados)
            out << (m.tipo == QLatin1String("mensaje") ? m.texto : QStringLiteral("<%1>").arg(m.tipo));
        return out;
    }
};
