/*
 * Helpers for driving the delivery windows on the demo database, built on OrdenesTest. They open
 * the delivery list, find grid rows by text, move the current cell, press toolbar buttons and type
 * into boxes, then wait for the window that opens. ku reads a stock quantity straight from the
 * Existencias table, so a test can compare it before and after a delivery.
 */
#pragma once
#include "delivery/frmMov_EntregaMPMOArticulos.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "orders/OrdenesTest.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Delivery windows on the demo database, driven as a user would.
class EntregasTest : public OrdenesTest {
protected:
    frmMov_EntregaMPMOCon* abrirEntregas()
    {
        return abrirActiva<frmMov_EntregaMPMOCon>();
    }

    // Row 0 is skipped, since moverA maps grid row r to model row r - 1. Answers -1 when no row
    // holds the text.
    static int fila(const FlexGrid* g, int col, const QString& texto)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == texto)
                return r;
        return -1;
    }

    // Moves the current cell as the user does (the grid tells its window).
    static void moverA(FlexGrid* g, int r)
    {
        g->setFocus();
        // Grid row r is model row r - 1, and column 2 is the cell made current. Processing events
        // lets the window react to the move.
        g->selectionModel()->setCurrentIndex(g->model()->index(r - 1, 2), QItemSelectionModel::ClearAndSelect);
        QApplication::processEvents();
    }

    // The toolbar button is found by its key and triggered as a click would.
    static void pulsar(frmMov_EntregaMPMOCon* l, const char* clave) { l->tbProduccion->boton(QString::fromLatin1(clave))->trigger(); }

    // The list with `orden` current, then "Materia Prima" ("MP") or "Material de Empaque" ("ME").
    frmMov_EntregaMPMOData* abrirOrden(int orden, const char* clave = "MP")
    {
        auto* l = abrirEntregas();
        const int r = fila(l->vsData, 1, QString::number(orden));
        EXPECT_GT(r, 0) << "orden " << orden << " no listada";
        l->vsData->setRow(r);
        pulsar(l, clave);
        // Answers null, without waiting, when the button opened no data window.
        if (!Forms::existe<frmMov_EntregaMPMOData>())
            return nullptr;
        return esperarActiva<frmMov_EntregaMPMOData>();
    }

    // Enter on the requirement line of `articulo`: the stock selection.
    frmMov_EntregaMPMOArticulos* abrirExistencias(frmMov_EntregaMPMOData* d, const QString& articulo)
    {
        const int r = fila(d->vsMPME, frmMov_EntregaMPMOData::LinCodigo, articulo);
        EXPECT_GT(r, 0);
        moverA(d->vsMPME, r);
        QTest::keyClick(d->vsMPME, Qt::Key_Return);
        // Answers null when Enter opened no stock selection.
        if (!Forms::existe<frmMov_EntregaMPMOArticulos>())
            return nullptr;
        return esperarActiva<frmMov_EntregaMPMOArticulos>();
    }

    static void teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        QApplication::processEvents();
        // Selecting all first makes the typed text replace what the box held.
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    // The CantidadKU of the first matching row for a presentation, lot and warehouse.
    double ku(int presentacion, int lote, const char* bodega)
    {
        return servidor()
            .query(QStringLiteral("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=? AND IdLote=? AND IdBodega=?"),
                   {presentacion, lote, QString::fromLatin1(bodega)})
            .value(0, 0)
            .toDouble();
    }
};
