/*
 * Builds the production request list window, with a bold title at the top left and a five-button
 * toolbar kept against the right edge. Closing it shows the menu again.
 */
#include "planning/frmMov_SolProdCon.h"
#include "planning/Planificacion.h"
#include "platform/Toolbar.h"
#include "platform/core/Colores.h"
#include "shell/Despacho.h"
#include <QLabel>

frmMov_SolProdCon::frmMov_SolProdCon()
{
    setObjectName(QStringLiteral("frmMov_SolProdCon"));
    setWindowTitle(QStringLiteral("Solicitud de Produccion"));
    setWindowFlags(Qt::Window);
    lTitulo = new QLabel(QStringLiteral("• Solicitud de Produccion"), this);
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    lTitulo->move(12, 12);
    QFont f = lTitulo->font();
    f.setPointSize(14);
    f.setBold(true);
    lTitulo->setFont(f);
    lTitulo->adjustSize();
    Toolbar1 = new Toolbar(this,
                           {{"A", "Agregar", "Agregar", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar", QStyle::SP_FileDialogDetailedView},
                            {"S", "Solicitar", "Solicitar", QStyle::SP_DialogApplyButton},
                            {"E", "Eliminar", "Eliminar", QStyle::SP_TrashIcon},
                            {"X", "Salida", "Salida", QStyle::SP_ArrowBack}},
                           [](const QString&) {});
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar gets a fixed width so that resizeEvent can place it by subtracting that same
    // width from the window's width.
    Toolbar1->resize(TwipsAPixeles(5520), Toolbar1->sizeHint().height());
    resize(800, 500);
    planificacion::centrar(this);
}

void frmMov_SolProdCon::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // While the window is minimized, the toolbar is left where it was.
    if (!isMinimized())
        Toolbar1->move(width() - TwipsAPixeles(5520), 4);
}

void frmMov_SolProdCon::Unload(bool&)
{
    // The menu is shown on every unload, and the cancel flag is left untouched, so closing always
    // goes ahead.
    MostrarMenu();
}
