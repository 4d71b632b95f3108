/*
 * Builders and helpers the closing windows share: read-only grids and their filling, numeric
 * columns, labels, right-aligned entry boxes and a focus-out hook. The hook is an event filter
 * parented to the widget it watches, so it is destroyed along with that widget.
 */
#include "closing/Cierre.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace cierre {

namespace {

class AlSalir : public QObject {
public:
    // Parenting the filter to w ties its lifetime to the widget, so alSalir needs no delete.
    AlSalir(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            accion(f_);
        // The event is never consumed: the base filter returns false, so the widget still handles
        // its own focus loss.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

} // namespace

FlexGrid* rejilla(QWidget* padre, const char* nombre, const QStringList& titulos)
{
    auto* g = new FlexGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    ordenes::encabezados(g, titulos);
    g->setColHidden(1, true);
    g->setSeleccionPorFila(true);
    g->setOrdenarAlClic(true);
    g->setBusquedaAlEscribir(true);
    // Every column, the hidden one included, is made read-only; these grids are only for display
    // and selection.
    for (int c = 0; c < g->Cols(); ++c)
        g->setColEditable(c, false);
    return g;
}

void llenar(FlexGrid* g, const QVector<QStringList>& filas)
{
    // One row remains, row 0 with the headings; data rows are appended from row 1 on.
    g->setRows(1);
    for (const QStringList& f : filas)
        g->AddItem(f, 1);
    g->AutoSize(1);
}

void llenar(FlexGrid* g, const db::Answer& r, const QStringList& columnas,
            const QHash<QString, std::function<QString(const db::Celda&)>>& formatos)
{
    // A missing column fails before the grid is emptied.
    for (const QString& c : columnas)
        if (!r.hasColumn(c))
            throw db::DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(c));
    g->setRows(1);
    g->AppendFromAnswer(r, columnas, 1, formatos);
    g->AutoSize(1);
}

void numericas(FlexGrid* g, int desde, int hasta)
{
    for (int c = desde; c <= hasta; ++c) {
        g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        g->setColNumeric(c, true);
    }
}

bool hayFila(const FlexGrid* g)
{
    // Row 0 is the heading row, so the current row must be above 0 and the grid must have more
    // than one row; an empty grid with row 0 current gives false.
    return g->Row() > 0 && g->Rows() > 1;
}

QLabel* rotulo(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* l = new QLabel(texto, padre);
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QLineEdit* caja(QWidget* padre, const char* nombre, int largo)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setAlignment(Qt::AlignRight);
    LimitarLongitud(e, largo); // binds the typing only: the formatted figures the window writes stay whole
    return e;
}

void alSalir(QWidget* w, std::function<void()> f)
{
    new AlSalir(w, std::move(f));
}

} // namespace cierre
