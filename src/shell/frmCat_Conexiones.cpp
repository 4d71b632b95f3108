/*
 * Edits the connection list of the settings file in two windows. The list window reads every
 * connection into a grid on Load and keeps all edits there; the detail window, opened by Nueva or
 * Modificar, checks its fields and writes them back into one grid row. Any change sets the list
 * window's tag to "S", and Unload then rewrites the whole file through Grabar and has an open
 * fLogin reload its list. Until that rewrite the grid is the only copy of the edits, so closing
 * the list window is what saves them.
 */
#include "shell/frmCat_Conexiones.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/IniFile.h"
#include "shell/Arranque.h"
#include "shell/Funciones.h"
#include "shell/fLogin.h"
#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// DATABASE written for a row whose hidden catalog column is empty, that is, a row added in this
// editor rather than read from the file.
const QString kCatalogo = QStringLiteral("VelmorantixOne");
}

frmCat_Conexiones::frmCat_Conexiones()
{
    setObjectName(QStringLiteral("frmCat_Conexiones"));
    setWindowTitle(QStringLiteral("Empresas"));
    tbMenu = new Toolbar(this,
                         {{"N", "Nueva", "Agregar Conexion", QStyle::SP_FileIcon},
                          {"M", "Modificar", "Modificar Conexion", QStyle::SP_FileDialogDetailedView},
                          {"E", "Eliminar", "Eliminar Conexion", QStyle::SP_TrashIcon},
                          {"U", "Subir", "Subir Prioriodad", QStyle::SP_ArrowUp},
                          {"B", "Bajar", "Bajar Prioridad", QStyle::SP_ArrowDown},
                          {"S", "Regresar", "Regresar", QStyle::SP_DialogCloseButton}},
                         [this](const QString& clave) { pulsar(clave); });
    tbMenu->setObjectName(QStringLiteral("tbMenu"));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // ColDatabase is 7, so the grid has 8 columns: the fixed one, the six shown and the hidden
    // catalog.
    vsData->setCols(ColDatabase + 1);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    const QStringList titulos{QString(), QStringLiteral("#"), QStringLiteral("Empresa"), QStringLiteral("Servidor"),
                              QStringLiteral("WS1"), QStringLiteral("WS2"), QStringLiteral("WebService")};
    for (int c = 0; c < titulos.size(); ++c)
        vsData->setTextMatrix(0, c, titulos[c]);
    const int anchos[] = {135, 645, 1065, 1575, 960, 960, 960};
    for (int c = 0; c < 7; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColHidden(ColDatabase, true);
    vsData->setSeleccionPorFila(true);
    // A double click edits the row, as the "M" button does.
    connect(vsData, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { pulsar(QStringLiteral("M")); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(tbMenu);
    v->addWidget(vsData, 1);
    resize(640, 320);
}

void frmCat_Conexiones::Load()
{
    // The tag records whether the grid differs from the file: "N" after a load, "S" after any
    // edit, and only "S" makes Unload rewrite the file.
    setTag(this, QStringLiteral("N"));
    gArchivoIni = archivoConexiones();
    const QVector<ConexionIni> lista = leerConexiones(gArchivoIni);
    vsData->setRows(1);
    for (int i = 0; i < lista.size(); ++i) {
        const ConexionIni& c = lista[i];
        // The "#" column is the 1-based position in the file; AddItem fills columns 0 to ColWS2
        // and returns the new row, whose check box and hidden catalog are set separately.
        const int r = vsData->AddItem({QString(), QString::number(i + 1), c.nombre, c.server, c.ws1, c.ws2});
        vsData->setCellChecked(r, ColWebService, c.webservice == QLatin1String("1"));
        vsData->setTextMatrix(r, ColDatabase, c.database);
    }
    vsData->AutoSize(1, ColWebService);
}

void frmCat_Conexiones::pulsar(const QString& clave)
{
    // A key other than the six listed does nothing.
    accion([&] {
        if (clave == QLatin1String("N")) Nueva();
        else if (clave == QLatin1String("M")) Modificar();
        else if (clave == QLatin1String("E")) Eliminar();
        else if (clave == QLatin1String("U")) Mover(-1);
        else if (clave == QLatin1String("B")) Mover(1);
        else if (clave == QLatin1String("S")) close();
    });
}

void frmCat_Conexiones::Nueva()
{
    auto* d = Formulario<frmCat_ConexionesData>();
    d->pTag->setText(QStringLiteral("N"));
    // Proposes the next position: with the header row and three connections Rows() is 4, so the
    // new one is "4"; with none Rows() is 1 and it is "1".
    d->Correlativo->setText(vsData->Rows() <= 1 ? QStringLiteral("1") : QString::number(vsData->Rows()));
    for (QLineEdit* e : {d->Descripcion, d->Servidor, d->WS1, d->WS2})
        e->clear();
    d->WebService->setChecked(false);
    mostrarHijo(d, this);
    d->Descripcion->setFocus();
}

void frmCat_Conexiones::Modificar()
{
    const int r = vsData->Row();
    // Row 0 is the header, so only rows 1 to Rows()-1 hold connections; with no valid selection
    // nothing opens.
    if (r < 1 || r >= vsData->Rows())
        return;
    auto* d = Formulario<frmCat_ConexionesData>();
    d->pTag->setText(QStringLiteral("M"));
    // The detail window's tag carries the grid row, so its Grabar writes back into this same row.
    setTag(d, QString::number(r));
    d->Correlativo->setText(vsData->TextMatrix(r, ColNumero));
    d->Descripcion->setText(vsData->TextMatrix(r, ColEmpresa));
    d->Servidor->setText(vsData->TextMatrix(r, ColServidor));
    d->WS1->setText(vsData->TextMatrix(r, ColWS1));
    d->WS2->setText(vsData->TextMatrix(r, ColWS2));
    d->WebService->setChecked(vsData->CellChecked(r, ColWebService));
    mostrarHijo(d, this);
    d->Descripcion->setFocus();
}

void frmCat_Conexiones::Eliminar()
{
    const int r = vsData->Row();
    if (r < 1 || r >= vsData->Rows())
        return;
    const Respuesta resp = prompts().mensaje(
        QStringLiteral("Desea eliminar la conexion [") + vsData->TextMatrix(r, ColEmpresa) + QStringLiteral("]?"),
        QStringLiteral("Eliminar?"), Icono::Pregunta, Botones::SiNo);
    if (resp != Respuesta::Si)
        return;
    vsData->RemoveItem(r);
    // Keeps the "#" column at 1..n after the removal.
    Renumerar();
    setTag(this, QStringLiteral("S"));
}

void frmCat_Conexiones::Mover(int delta)
{
    const int r = vsData->Row();
    const int destino = r + delta;
    // Both rows must be connection rows: moving the first row up gives destino 0 and moving the
    // last down gives Rows(), and either does nothing.
    if (r < 1 || r >= vsData->Rows() || destino < 1 || destino >= vsData->Rows())
        return;
    // Swaps every column from ColEmpresa on, the hidden catalog included, so a connection keeps
    // its own catalog while the "#" column stays in order; the check state is swapped separately
    // below.
    for (int c = ColEmpresa; c < vsData->Cols(); ++c) {
        const QString t = vsData->TextMatrix(r, c);
        vsData->setTextMatrix(r, c, vsData->TextMatrix(destino, c));
        vsData->setTextMatrix(destino, c, t);
    }
    const bool marcada = vsData->CellChecked(r, ColWebService);
    vsData->setCellChecked(r, ColWebService, vsData->CellChecked(destino, ColWebService));
    vsData->setCellChecked(destino, ColWebService, marcada);
    // The selection follows the moved connection, so repeated presses keep moving it.
    vsData->setRow(destino);
    setTag(this, QStringLiteral("S"));
}

void frmCat_Conexiones::Renumerar()
{
    for (int r = 1; r < vsData->Rows(); ++r)
        vsData->setTextMatrix(r, ColNumero, QString::number(r));
}

void frmCat_Conexiones::Grabar()
{
    // Every change goes into one new copy of the file, which replaces it only when completely
    // written: a failure leaves the old file whole and the editor open with its changes.
    ini::Contenido f(gArchivoIni);
    // Grid rows 1..n become sections CONEXION1..CONEXIONn in grid order.
    const int n = vsData->Rows() - 1;
    for (int r = 1; r <= n; ++r) {
        const QString s = QStringLiteral("CONEXION%1").arg(r);
        // A connection read from the file keeps its catalog: the file is shared with the rest of the suite.
        QString catalogo = vsData->TextMatrix(r, ColDatabase);
        if (catalogo.isEmpty())
            catalogo = kCatalogo;
        f.escribir(s, QStringLiteral("NOMBRE"), vsData->TextMatrix(r, ColEmpresa));
        f.escribir(s, QStringLiteral("SERVER"), vsData->TextMatrix(r, ColServidor));
        f.escribir(s, QStringLiteral("DATABASE"), catalogo);
        f.escribir(s, QStringLiteral("WS1"), vsData->TextMatrix(r, ColWS1));
        f.escribir(s, QStringLiteral("WS2"), vsData->TextMatrix(r, ColWS2));
        f.escribir(s, QStringLiteral("WEBSERVICE"),
                   vsData->CellChecked(r, ColWebService) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The old count is read from the file still on disk, since f is saved only at the end;
    // sections past the new count are removed: with 5 before and 3 now, CONEXION4 and CONEXION5
    // go.
    const int antes = int(leerConexiones(gArchivoIni).size());
    f.escribir(QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString::number(n));
    for (int i = n + 1; i <= antes; ++i)
        f.borrarSeccion(QStringLiteral("CONEXION%1").arg(i));
    QString error;
    if (!f.guardar(&error))
        throw std::runtime_error((error + QStringLiteral("\nLas conexiones no se guardaron.")).toStdString());
}

void frmCat_Conexiones::Unload(bool&)
{
    // Only a changed grid is written; if Grabar throws, the lines after it do not run.
    if (tag(this) == QLatin1String("S")) {
        Grabar();
        if (Forms::existe<fLogin>())
            Formulario<fLogin>()->CargarConexiones();
    }
    // An open login reloads its list even when nothing was saved.
    if (Forms::existe<fLogin>())
        Formulario<fLogin>()->CargarConexiones();
}

frmCat_ConexionesData::frmCat_ConexionesData()
{
    setObjectName(QStringLiteral("frmCat_ConexionesData"));
    setWindowTitle(QStringLiteral("Detalle de Conexion"));
    auto nuevo = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    Correlativo = nuevo("Correlativo");
    // Correlativo only shows the position: it cannot be edited and takes no focus.
    Correlativo->setReadOnly(true);
    Correlativo->setFocusPolicy(Qt::NoFocus);
    Descripcion = nuevo("Descripcion");
    Servidor = nuevo("Servidor");
    WS1 = nuevo("WS1");
    WS2 = nuevo("WS2");
    WebService = new QCheckBox(this);
    WebService->setObjectName(QStringLiteral("WebService"));
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);
    pTag = new QLabel(this);
    pTag->setObjectName(QStringLiteral("pTag"));
    pTag->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Correlativo:"), Correlativo);
    form->addRow(QStringLiteral("Empresa:"), Descripcion);
    form->addRow(QStringLiteral("Servidor:"), Servidor);
    form->addRow(QStringLiteral("WS1:"), WS1);
    form->addRow(QStringLiteral("WS2:"), WS2);
    form->addRow(QStringLiteral("WebService:"), WebService);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(botones);
    resize(420, 240);

    // The settings file is read back 254 characters at most: a longer value would come back cut.
    for (QLineEdit* e : {Descripcion, Servidor, WS1, WS2}) {
        e->setMaxLength(254);
        SeleccionarAlEntrar(e);
    }
    setNavegacionEnterEsc(true);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
}

void frmCat_ConexionesData::Grabar()
{
    // The company name and the server each need at least 6 characters after trimming: "abcde" is
    // refused, "abcdef" passes. The checks stop at the first failure and leave the window open.
    if (Descripcion->text().trimmed().size() <= 5) {
        MensajeError(QStringLiteral("La descripcion debe ser mayor a 5 caracteres"));
        return;
    }
    if (Servidor->text().trimmed().size() <= 5) {
        MensajeError(QStringLiteral("El servidor debe contener mas de 5 caracteres"));
        return;
    }
    // With the list window gone there is no grid to write into, so the edit is dropped.
    if (!Forms::existe<frmCat_Conexiones>()) {
        close();
        return;
    }
    auto* lista = Formulario<frmCat_Conexiones>();
    FlexGrid* g = lista->vsData;
    int r;
    if (pTag->text() == QLatin1String("N")) {
        // A new row gets an empty fixed cell and the proposed position; the remaining columns are
        // filled below for both cases.
        r = g->AddItem({QString(), Correlativo->text()});
    } else {
        r = tag(this).toInt();
        // The row saved in the tag may no longer exist if rows were removed meanwhile; then
        // nothing is written and the window stays open.
        if (r < 1 || r >= g->Rows())
            return;
    }
    g->setTextMatrix(r, frmCat_Conexiones::ColEmpresa, Descripcion->text());
    g->setTextMatrix(r, frmCat_Conexiones::ColServidor, Servidor->text());
    g->setTextMatrix(r, frmCat_Conexiones::ColWS1, WS1->text());
    g->setTextMatrix(r, frmCat_Conexiones::ColWS2, WS2->text());
    g->setCellChecked(r, frmCat_Conexiones::ColWebService, WebService->isChecked());
    g->AutoSize(1, frmCat_Conexiones::ColWebService);
    // Marking the list as changed is what makes closing it save the file.
    setTag(lista, QStringLiteral("S"));
    close();
}
