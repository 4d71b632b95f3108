/*
 * Shows the warehouses of one kind as a check list and saves each tick to the server as soon as it
 * happens. Param1 picks the pair of server procedures and their options. The Activas/Todas choice
 * is read from and written to the user's section of the connection ini file, under ListarBodegas.
 * Load sets the radio button and clears Cargado, and Activate then fills the list once; Filtro
 * saves the new choice and forces a reload. A single tick goes through Marcar, and the marking
 * buttons walk every row through the same Marcar, stopping at the first refusal.
 */
#include "catalogs/frmSys_Bodegas.h"
#include "catalogs/Catalogo.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "shell/Arranque.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kClave = QStringLiteral("ListarBodegas");

// These four parameter kinds use the production-parameter procedures; any other Param1 text, empty
// included, is the report mode.
bool esTipoParametro(const QString& t)
{
    return t == QLatin1String("ProMP") || t == QLatin1String("ProME") || t == QLatin1String("ProPT") ||
           t == QLatin1String("PRD");
}

// The ini path is looked up once and kept in gArchivoIni, so every later read and write reuses the
// same file.
QString archivoIni()
{
    if (gArchivoIni.isEmpty())
        gArchivoIni = archivoConexiones();
    return gArchivoIni;
}
} // namespace

frmSys_Bodegas::frmSys_Bodegas()
{
    setObjectName(QStringLiteral("frmSys_Bodegas"));
    setWindowTitle(QStringLiteral("Seleccione Bodegas para Reporte"));
    opActivas = new QRadioButton(QStringLiteral("Activas"), this);
    opActivas->setObjectName(QStringLiteral("opActivas"));
    opTodas = new QRadioButton(QStringLiteral("Todas"), this);
    opTodas->setObjectName(QStringLiteral("opTodas"));
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    cMarcar = boton("cMarcar", "Marcar Todas");
    cActivas = boton("cActivas", "Marcar Activas");
    cInactivas = boton("cInactivas", "Marcar Inactivas");
    cDesmarcar = boton("cDesmarcar", "Desmarcar Todas");
    cAceptar = boton("cAceptar", "Aceptar");
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setCheckboxes(true);
    lvData->agregarColumna(QStringLiteral("ID"), 800);
    lvData->agregarColumna(QStringLiteral("Descripcion"), 5000);
    lvData->agregarColumna(QStringLiteral("Estado"), 800);
    lvData->setMinimumSize(460, 240);
    Param1 = new QLabel(this);
    Param1->setObjectName(QStringLiteral("Param1"));
    Param1->hide();

    conectar(opActivas, &QRadioButton::clicked, this, [this] { Filtro(true); });
    conectar(opTodas, &QRadioButton::clicked, this, [this] { Filtro(false); });
    conectar(cMarcar, &QPushButton::clicked, this, [this] { MarcarFilas(Marca::Todas); });
    conectar(cDesmarcar, &QPushButton::clicked, this, [this] { MarcarFilas(Marca::Ninguna); });
    conectar(cActivas, &QPushButton::clicked, this, [this] { MarcarFilas(Marca::Activas); });
    conectar(cInactivas, &QPushButton::clicked, this, [this] { MarcarFilas(Marca::Inactivas); });
    // The signal arrives after the box has already changed, so the state before the click is the
    // opposite of the current one; Marcar restores that state if the server refuses.
    connect(lvData, &ListView::itemMarcado, this,
            [this](QTreeWidgetItem* it) { accion([&] { Marcar(it, !ListView::marcado(it)); }); });
    conectar(cAceptar, &QPushButton::clicked, this, [this] { close(); });

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Listar Bodegas:"), this));
    filtro->addWidget(opActivas);
    filtro->addWidget(opTodas);
    filtro->addStretch();
    auto* marcas = new QHBoxLayout;
    for (QPushButton* b : {cMarcar, cActivas, cInactivas, cDesmarcar})
        marcas->addWidget(b);
    auto* fin = new QHBoxLayout;
    fin->addStretch();
    fin->addWidget(cAceptar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtro);
    v->addLayout(marcas);
    v->addWidget(lvData, 1);
    v->addLayout(fin);
    aspectoCatalogo(this);
}

void frmSys_Bodegas::Load()
{
    // Only a stored value of 1 means active warehouses only; a missing key reads as "0" and so
    // lists all of them.
    const bool activas = ValorNumerico(LeerIni(archivoIni(), gIdUsuario, kClave, QStringLiteral("0"))) == 1;
    (activas ? opActivas : opTodas)->setChecked(true);
    // The choice is written back, so the key exists after the first opening.
    GuardarEleccion(activas);
    // Clearing the flag makes the next Activate load the list again, even if it was loaded before.
    Cargado = false;
}

void frmSys_Bodegas::Activate()
{
    GetBodegas();
}

void frmSys_Bodegas::Filtro(bool activas)
{
    // The choice is saved before reloading; a failed save shows its message, but the list still
    // follows the new filter.
    GuardarEleccion(activas);
    Cargado = false;
    GetBodegas();
}

// A choice that cannot be saved is said; the list still follows it for this opening.
void frmSys_Bodegas::GuardarEleccion(bool activas)
{
    ini::Contenido c(archivoIni());
    c.escribir(gIdUsuario, kClave, activas ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    if (!c.guardar(&error))
        MensajeError(error);
}

void frmSys_Bodegas::GetBodegas()
{
    // This guard stops a reload on every activation; only Load and Filtro clear the flag.
    if (Cargado)
        return;
    lvData->limpiar();
    const QString tipo = Param1->text();
    // The procedure follows the kind: each of the four parameter kinds reads production parameters
    // with its own fixed option, and the report mode reads warehouses with the report id taken
    // from the window's tag.
    db::ServerCall c(esTipoParametro(tipo) ? QStringLiteral("zubGetProduccionParametros")
                                           : QStringLiteral("zubGetBodegas"));
    if (tipo == QLatin1String("ProMP"))
        c.opcion(QStringLiteral("05"));
    else if (tipo == QLatin1String("ProME"))
        c.opcion(QStringLiteral("06"));
    else if (tipo == QLatin1String("ProPT"))
        c.opcion(QStringLiteral("07"));
    else if (tipo == QLatin1String("PRD"))
        c.opcion(QStringLiteral("08"));
    else
        c.text(QStringLiteral("OPCION"), tipo == QLatin1String("REORDEN") ? QStringLiteral("06") : QStringLiteral("H"))
            .text(QStringLiteral("IDREPORTE"), tag(this));
    const db::Answer r = Ejecutar(c);
    // The server answer holds every warehouse, and the active-only filter is applied here: only
    // rows whose ESTADO is exactly "A" are kept.
    const bool todas = opTodas->isChecked();
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString estado = r.value(i, QStringLiteral("ESTADO")).str();
        if (!todas && estado != QLatin1String("A"))
            continue;
        QTreeWidgetItem* it = lvData->agregar(
            {r.value(i, QStringLiteral("IDBODEGA")).str(), r.value(i, QStringLiteral("NOMBRE")).str(), estado});
        // Each box starts from the server's CHK column: 1 means ticked, and any other value, Null
        // included, leaves it clear.
        lvData->setMarcado(it, r.value(i, QStringLiteral("CHK")).toInt() == 1);
    }
    Cargado = true;
}

// Saves one row's box at once. A refusal, or a statement that fails (connection or statement error),
// is shown with `nota` after it, and the box goes back to `anterior`: what the server holds.
bool frmSys_Bodegas::Marcar(QTreeWidgetItem* it, bool anterior, const QString& nota)
{
    lvData->setSelectedItem(it);
    // The box already shows the new state, and that is what gets sent; ticked and clear map to
    // different OPCION values in each mode.
    const bool marcado = ListView::marcado(it);
    const QString bodega = ListView::texto(it);
    const QString tipo = Param1->text();
    const bool esPRD = tipo == QLatin1String("PRD");
    db::ServerCall c(esTipoParametro(tipo) ? QStringLiteral("zubSetProduccionParametros")
                                           : QStringLiteral("zubSetBodegas"));
    // PRD sends no TipoParametro, unlike the other three parameter kinds; the report mode sends
    // the report id instead.
    if (esPRD) {
        c.text(QStringLiteral("OPCION"), marcado ? QStringLiteral("07") : QStringLiteral("06"));
    } else if (esTipoParametro(tipo)) {
        c.text(QStringLiteral("OPCION"), marcado ? QStringLiteral("04") : QStringLiteral("05"))
            .text(QStringLiteral("TipoParametro"), tipo);
    } else {
        c.text(QStringLiteral("OPCION"), marcado ? QStringLiteral("F") : QStringLiteral("G"))
            .text(QStringLiteral("IDREPORTE"), tag(this));
    }
    c.text(QStringLiteral("IDBODEGA"), bodega);
    QString error;
    try {
        const db::Answer r = Ejecutar(c);
        // An answer is a refusal when it has an Error column and that column's first row is not
        // empty; an answer without the column counts as accepted.
        if (!r.isEmpty() && r.hasColumn(QStringLiteral("Error")))
            error = r.value(0, QStringLiteral("Error")).str();
    } catch (const db::DbError& e) {
        // Only DbError is turned into a message here; any other exception leaves this method
        // before the box is restored.
        error = e.description();
    }
    if (error.isEmpty())
        return true;
    lvData->setMarcado(it, anterior);
    MensajeError(nota.isEmpty() ? error : error + QStringLiteral("\n\n") + nota);
    return false;
}

void frmSys_Bodegas::MarcarFilas(Marca m)
{
    // ListView rows are counted from 1 here, unlike the 0-based server answer.
    for (int i = 1; i <= lvData->count(); ++i) {
        QTreeWidgetItem* it = lvData->ListItem(i);
        // Only the first letter of the status column is matched, so it alone decides the Activas
        // ("A") and Inactivas ("I") buttons.
        const QString inicial = ListView::texto(it, 2).left(1);
        bool marcar = false;
        switch (m) {
        case Marca::Todas: marcar = true; break;
        case Marca::Ninguna: marcar = false; break;
        case Marca::Activas: marcar = inicial == QLatin1String("A"); break;
        case Marca::Inactivas: marcar = inicial == QLatin1String("I"); break;
        }
        const bool anterior = ListView::marcado(it);
        // Every row is sent, even one whose box already had the wanted state.
        lvData->setMarcado(it, marcar);
        // The note names the row where a refusal stopped the loop; on the last row nothing is left
        // to skip, so no note is added.
        const QString nota = i < lvData->count()
                                 ? QStringLiteral("Se detuvo en la bodega %1: las bodegas siguientes no se cambiaron.")
                                       .arg(ListView::texto(it))
                                 : QString();
        // The loop stops at the first refusal: earlier rows stay saved, that row goes back to its
        // previous state, and later rows are untouched.
        if (!Marcar(it, anterior, nota))
            return;
    }
}
