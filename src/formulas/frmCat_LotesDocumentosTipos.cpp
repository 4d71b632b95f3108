/*
 * Keeps the list of document types for one IdOpcionDoc value. Each toolbar key reaches pulsar,
 * which runs the matching action inside accion. Writes go to zubSetDocumentos with option 02 to
 * add, 03 to rename and 04 to delete. Escribir then either shows the server's Error column or
 * reloads the list from zubGetDocumentos option 05. A blank entry or a declined delete reloads the
 * list without writing, and Load fills it when the window opens.
 */
#include "formulas/frmCat_LotesDocumentosTipos.h"
#include "platform/EntradaLimitada.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/Funciones.h"
#include <QVBoxLayout>

frmCat_LotesDocumentosTipos::frmCat_LotesDocumentosTipos()
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentosTipos"));
    setWindowTitle(QStringLiteral("Tipos de Documentos"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The keys N, M, E and S must match the branches in pulsar; a button whose key has no branch
    // there does nothing when clicked.
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nuevo", "Agregar Registro", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // Column 0 holds the id that the rename and delete actions turn into a number; column 1 holds
    // the name used as the input default and in the delete question.
    lvData->agregarColumna(QStringLiteral("IdTipoDocumento"), 1900);
    lvData->agregarColumna(QStringLiteral("Tipo Documento"), 4500);
    lvData->setMinimumSize(420, 260);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(lvData, 1);
}

void frmCat_LotesDocumentosTipos::pulsar(const QString& clave)
{
    accion([&] {
        // A key outside N, M, E and S falls through every branch and does nothing.
        if (clave == QLatin1String("N"))
            NuevoTipoDocumento();
        else if (clave == QLatin1String("M"))
            ModificarTipoDocumento();
        else if (clave == QLatin1String("E"))
            EliminarTipoDocumento();
        else if (clave == QLatin1String("S"))
            close();
    });
}

void frmCat_LotesDocumentosTipos::GetTiposDocumento()
{
    // The list is emptied before the query, so an empty answer leaves no stale rows.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetDocumentos"));
    // Only types of this window's IdOpcionDoc are listed; the add and rename calls send the same
    // value so they act on this list.
    c.opcion(QStringLiteral("05")).integer(QStringLiteral("IdOpcionDoc"), IdOpcionDoc);
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IdTipoDocumento")).str(),
                                    r.value(i, QStringLiteral("TipoDocumento")).str()});
    // "Modificar" and "Eliminar" act on the selected type whenever the list holds any: the type chosen
    // before (found again by its id), else the first.
    lvData->elegirPrimeroSiNinguno();
}

void frmCat_LotesDocumentosTipos::Escribir(const db::ServerCall& c)
{
    const db::Answer r = Ejecutar(c);
    // An empty answer counts as success. Only a non-empty Error in the first row stops the reload,
    // so a refused write leaves the list exactly as it was.
    const QString error = r.isEmpty() ? QString() : r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        prompts().mensaje(error, QStringLiteral("Error"), Icono::Informacion, Botones::Ok);
        return;
    }
    GetTiposDocumento();
}

void frmCat_LotesDocumentosTipos::NuevoTipoDocumento()
{
    const QString nombre = inputBoxLimitado(QStringLiteral("Ingrese Tipo"), QStringLiteral("Tipo Documento"), kMaxNombre);
    // A blank or whitespace-only name counts as a cancel: "   " reloads without writing. The name
    // itself is sent untrimmed, so "  Factura " keeps its blanks.
    if (nombre.trimmed().isEmpty()) {
        GetTiposDocumento();
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    // left(kMaxNombre) cuts any text past 50 characters, whatever the input box allowed.
    c.opcion(QStringLiteral("02"))
        .text(QStringLiteral("TipoDocumento"), nombre.left(kMaxNombre))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .integer(QStringLiteral("IdOpcionDoc"), IdOpcionDoc);
    Escribir(c);
}

void frmCat_LotesDocumentosTipos::ModificarTipoDocumento()
{
    // SelectedItem is asked for only when the list has rows; with no item there is nothing to
    // rename.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // The input opens holding the current name from column 1.
    const QString nombre =
        inputBoxLimitado(QStringLiteral("Ingrese Tipo"), QStringLiteral("Tipo Documento"), kMaxNombre, ListView::texto(it, 1));
    if (nombre.trimmed().isEmpty()) {
        GetTiposDocumento();
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    c.opcion(QStringLiteral("03"))
        .text(QStringLiteral("TipoDocumento"), nombre.left(kMaxNombre))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .integer(QStringLiteral("IdOpcionDoc"), IdOpcionDoc)
        .integer(QStringLiteral("IdTipoDocumento"), ListView::texto(it).toLongLong());
    Escribir(c);
}

void frmCat_LotesDocumentosTipos::EliminarTipoDocumento()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    if (prompts().mensaje(QStringLiteral("Desea elminiar el tipo ") + ListView::texto(it, 1), QStringLiteral("Eliminar?"),
                          Icono::Pregunta, Botones::SiNo) != Respuesta::Si) {
        // Declining the question still reloads the list, just as a cancelled entry does.
        GetTiposDocumento();
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    // A delete sends only the id, with no user and no IdOpcionDoc.
    c.opcion(QStringLiteral("04")).integer(QStringLiteral("IdTipoDocumento"), ListView::texto(it).toLongLong());
    Escribir(c);
}
