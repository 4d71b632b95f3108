// Random-input run: opens every window (the menu's codes, the older menu's names and the windows that
// only tests open) and sends the windows on screen random keys, typing and clicks for a fixed time.
// Slow by design, so not part of the suite; scripts/sanitizers.sh runs it under the sanitizers.
//   QX_AZAR_SEGUNDOS  length of the run in seconds (default 60)
//   QX_AZAR_SEMILLA   seed of the random generator (default 1); the same seed replays the same choices
#include "AbrirVentana.h"
#include "ProgramaReal.h"
#include "QxTest.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include "shell/fLogin.h"
#include "shell/frmLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmMenuOld.h"
#include "shell/zXML.h"
#include "shell/frmCat_Conexiones.h"
#include "orders/frmMov_CierreProduccion.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "formulas/frmCat_FormulasVerNew.h"
#include "labels/frmSys_Etiquetas.h"
#include "lookup/frmConsultas.h"
#include "delivery/frmMov_AperturasCon.h"
#include "orders/frmMov_OrdenesPrint.h"
#include "planning/frmRep_Explosion.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Abrir = std::function<void()>;

QList<QPair<QString, Abrir>> aperturas()
{
    QList<QPair<QString, Abrir>> out;
    for (const char* codigo : {"PC0", "PC1", "PC2", "PC3", "PC4", "PC5", "PA1", "PR0", "PM0", "PM1", "PM2", "PM3", "PM4",
                               "PM5", "PM6", "PM8", "PM9", "PM10", "PM11", "PX1"})
        out.append({QString::fromLatin1(codigo), [c = QString::fromLatin1(codigo)] { abrirVentana(c); }});
    out.append({QStringLiteral("PX0"), [] { abrirVentana(QStringLiteral("PX0"), QStringLiteral("1")); }});
    for (const char* nombre : {"frmCat_FormulasCon", "frmCat_OperariosCon", "frmCat_Fraccionamiento", "frmMov_Monitoreo",
                               "frmMov_SolProdCon", "frmMov_Planeacion", "frmCon_ConsultaConsumos"})
        out.append({QString::fromLatin1(nombre), [n = QString::fromLatin1(nombre)] { abrirVentanaMenuAnterior(n); }});
    auto directa = [&out](const char* nombre, std::function<Form*()> crear) {
        out.append({QString::fromLatin1(nombre), [crear] { mostrar(crear()); }});
    };
    directa("frmMenu", [] { return Formulario<frmMenu>(); });
    directa("frmMenuOld", [] { return Formulario<frmMenuOld>(); });
    directa("fLogin", [] { return Formulario<fLogin>(); });
    directa("frmLogin", [] { return Formulario<frmLogin>(); });
    directa("frmCat_Conexiones", [] { return Formulario<frmCat_Conexiones>(); });
    directa("zXML", [] { return Formulario<zXML>(); });
    directa("frmMov_CierreProduccion", [] { return Formulario<frmMov_CierreProduccion>(); });
    directa("frmCat_FormulasTiposCon", [] { return Formulario<frmCat_FormulasTiposCon>(); });
    directa("frmCat_FormulasVerNew", [] { return Formulario<frmCat_FormulasVerNew>(); });
    directa("frmSys_Etiquetas", [] { return Formulario<frmSys_Etiquetas>(); });
    directa("frmConsultas", [] { return Formulario<frmConsultas>(); });
    directa("frmMov_AperturasCon", [] { return Formulario<frmMov_AperturasCon>(); });
    directa("frmMov_OrdenesPrint", [] { return Formulario<frmMov_OrdenesPrint>(); });
    directa("frmRep_Explosion", [] { return Formulario<frmRep_Explosion>(); });
    return out;
}

const Qt::Key kTeclas[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up,
                           Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                           Qt::Key_End, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_F1, Qt::Key_F2,
                           Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_Insert, Qt::Key_A, Qt::Key_1, Qt::Key_0,
                           Qt::Key_Minus, Qt::Key_Period, Qt::Key_Comma};
const char* const kTextos[] = {"", "1", "0", "-5", "1.5", "1,234.50", "99999999999", "abc", "PT-01", "'; DROP", "ñandú",
                               "<b>x</b>", "2025-03-05", "%_*", "3"};

class Azar : public QxTest {
protected:
    std::mt19937_64 rng;
    int profundidad = 0;
    qint64 pasos = 0;
    bool fin = false;

    int al(int n) { return n <= 0 ? 0 : int(rng() % quint64(n)); }

    QWidget* ventanaAlAzar()
    {
        if (QWidget* menu = QApplication::activePopupWidget())
            return menu;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        QList<QWidget*> visibles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled())
                visibles << w;
        if (visibles.isEmpty())
            return nullptr;
        if (QWidget* activa = QApplication::activeWindow(); activa && al(3) > 0)
            return activa;
        return visibles[al(int(visibles.size()))];
    }

    void paso(const QList<QPair<QString, Abrir>>& lista)
    {
        ++pasos;
        if (pasos % 500 == 0) {
            std::fprintf(stderr, "azar: %lld pasos\n", static_cast<long long>(pasos));
            prompts.limpiar();
        }
        // Scripted answers drawn at random for whatever the windows ask.
        prompts.respuestas = {Respuesta(al(4))};
        prompts.entradas = {QString::fromUtf8(kTextos[al(int(std::size(kTextos)))])};
        prompts.archivos = {al(2) ? QString() : QStringLiteral("/no/existe.xlsx")};

        QWidget* ventana = ventanaAlAzar();
        if (!ventana || al(40) == 0) {
            const auto& a = lista[al(int(lista.size()))];
            a.second();
            return;
        }
        QList<QWidget*> hijos{ventana};
        for (QWidget* h : ventana->findChildren<QWidget*>())
            if (h->isVisible() && h->isEnabled())
                hijos << h;
        QPointer<QWidget> w = hijos[al(int(hijos.size()))];
        const int accion = al(100);
        if (accion < 30) {
            const QPoint p(al(std::max(1, w->width())), al(std::max(1, w->height())));
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
            if (w && accion < 8)
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        } else if (accion < 40) {
            if (auto* b = qobject_cast<QAbstractButton*>(w.data()))
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else if (accion < 75) {
            QPointer<QWidget> destino = QApplication::focusWidget() ? QApplication::focusWidget() : w.data();
            QTest::keyClick(destino, kTeclas[al(int(std::size(kTeclas)))]);
        } else if (accion < 97) {
            QPointer<QWidget> destino = QApplication::focusWidget() ? QApplication::focusWidget() : w.data();
            // Character by character, as typed; letters outside ASCII go with their text.
            for (const QChar ch : QString::fromUtf8(kTextos[al(int(std::size(kTextos)))])) {
                if (!destino)
                    break;
                if (ch.unicode() < 0x80)
                    QTest::keyClick(destino, ch.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        } else if (!qobject_cast<QDialog*>(ventana)) {
            cerrarConLaCruz(ventana);
        } else {
            static_cast<QDialog*>(ventana)->reject();
        }
    }
};

TEST_F(Azar, EveryWindowTakesRandomKeysAndClicks)
{
    const int segundos = qEnvironmentVariableIsSet("QX_AZAR_SEGUNDOS") ? qEnvironmentVariableIntValue("QX_AZAR_SEGUNDOS") : 60;
    const quint64 semilla = qEnvironmentVariableIsSet("QX_AZAR_SEMILLA") ? qgetenv("QX_AZAR_SEMILLA").toULongLong() : 1;
    rng.seed(semilla);
    std::fprintf(stderr, "azar: %d s, semilla %llu\n", segundos, static_cast<unsigned long long>(semilla));
    const auto lista = aperturas();
    // Every window opens once before the random part.
    for (const auto& a : lista) {
        a.second();
        QApplication::processEvents();
    }
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    // Each step schedules the next one on a timer of its own before it acts: a step that opens a modal
    // loop or a menu leaves the next steps running inside that loop (a timer is never re-entered).
    std::function<void()> tick;
    auto programar = [&] { QTimer::singleShot(2, &bucle, [&] { tick(); }); };
    tick = [&] {
        if (reloj.elapsed() >= qint64(segundos) * 1000) {
            fin = true;
            // Closes menus and what is modal until every nested loop has returned, then the run ends.
            if (QWidget* p = QApplication::activePopupWidget()) {
                p->close();
                programar();
                return;
            }
            if (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
                programar();
                return;
            }
            if (profundidad > 0) {
                programar(); // a step's own loop is still running
                return;
            }
            bucle.quit();
            return;
        }
        programar();
        // Past a few nested loops the innermost is closed.
        if (profundidad > 4) {
            if (QWidget* p = QApplication::activePopupWidget())
                p->close();
            else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
            return;
        }
        ++profundidad;
        paso(lista);
        --profundidad;
    };
    programar();
    bucle.exec();
    std::fprintf(stderr, "azar: fin tras %lld pasos en %lld ms\n", static_cast<long long>(pasos),
                 static_cast<long long>(reloj.elapsed()));
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QApplication::processEvents();
}

} // namespace
