/*
 * Builds the production-parameters window: four buttons that each open the warehouse list with
 * their own kind code, a checkable list of packaging families, and the remnant-balance checkbox.
 * On load, GetParametros fills the families from the server with their ticked state and keeps the
 * stored checkbox value in SaldosInicial. Grabar sends one call for each ticked family, then
 * writes or deletes the PRDSaldos parameter only when the checkbox differs from SaldosInicial, and
 * closes once every call has succeeded. A failed call returns at once and leaves the window open.
 */
#include "catalogs/frmAdm_Parametros.h"
#include "catalogs/Catalogo.h"
#include "catalogs/frmSys_Bodegas.h"
#include "db/Answer.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The parameter row is read on load and written on saving under this one name, so both use the
// same row.
const QString kSaldos = QStringLiteral("PRDSaldos");
}

frmAdm_Parametros::frmAdm_Parametros()
{
    setObjectName(QStringLiteral("frmAdm_Parametros"));
    setWindowTitle(QStringLiteral("Parametros Produccion"));
    // autoDefault is off, so a button that has focus does not become the default button that Enter
    // would press.
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    cBodegasMP = boton("cBodegasMP", "Bodegas para Materia Prima");
    cBodegasME = boton("cBodegasME", "Bodegas para Material de Empaque");
    cBodegasPT = boton("cBodegasPT", "Bodegas para Producto Terminado");
    cmdBodegas = boton("cmdBodegas", "Bodegas de donde se puede Reservar");
    btActualizar = boton("btActualizar", "Grabar");
    btRegresar = boton("btRegresar", "Salir");

    auto* titulo = new QLabel(QStringLiteral("FAMILIAS QUE SE UTILIZAN PARA SELEECION DE EMPAQUES"), this);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setCheckboxes(true);
    lvData->agregarColumna(QStringLiteral("Codigo"), 1000);
    lvData->agregarColumna(QStringLiteral("Familia"), 5000);
    lvData->setMinimumSize(440, 200);
    chkSaldos = new QCheckBox(QStringLiteral("Manejo de Saldos Obligatorio solo en Bodega de Saldos"), this);
    chkSaldos->setObjectName(QStringLiteral("chkSaldos"));

    // Each button is paired with the kind code it passes to AbrirBodegas; the order of this table
    // also sets the grid position.
    const struct {
        QPushButton* boton;
        const char* tipo;
    } tipos[] = {{cBodegasMP, "ProMP"}, {cBodegasME, "ProME"}, {cBodegasPT, "ProPT"}, {cmdBodegas, "PRD"}};
    auto* gb = new QGridLayout;
    int i = 0;
    for (const auto& t : tipos) {
        const QString tipo = QString::fromLatin1(t.tipo);
        // The kind code is captured by value, so each button keeps its own code, e.g. cBodegasME
        // always opens with "ProME".
        conectar(t.boton, &QPushButton::clicked, this, [this, tipo] { AbrirBodegas(tipo); });
        // Two buttons per row: i = 0..3 gives (0,0), (0,1), (1,0), (1,1), so MP and ME share the
        // first row and PT and the reservation button share the second.
        gb->addWidget(t.boton, i / 2, i % 2);
        ++i;
    }
    // Ticking a family only selects its row; nothing is sent before "Grabar".
    connect(lvData, &ListView::itemMarcado, this, [this](QTreeWidgetItem* it) { lvData->setSelectedItem(it); });
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(gb);
    v->addWidget(titulo);
    v->addWidget(lvData, 1);
    v->addWidget(chkSaldos);
    v->addLayout(botones);
    aspectoCatalogo(this);
}

void frmAdm_Parametros::Load()
{
    GetParametros();
}

void frmAdm_Parametros::GetParametros()
{
    // Cleared first, so loading again does not add the families a second time.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetProduccionParametros"));
    c.opcion(QStringLiteral("03"));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        QTreeWidgetItem* it = lvData->agregar(
            {r.value(i, QStringLiteral("IdFamilia")).str(), r.value(i, QStringLiteral("Familia")).str()});
        // The tick comes from the server's Activa column, so the list opens showing the stored
        // choice.
        lvData->setMarcado(it, r.value(i, QStringLiteral("Activa")).toBool());
    }
    // True only when the stored value is exactly "S"; any other value that is read counts as off.
    SaldosInicial = LeerParametro(kSaldos) == QLatin1String("S");
    chkSaldos->setChecked(SaldosInicial);
}

void frmAdm_Parametros::Grabar()
{
    // A refusal stops here and keeps the window open: what was not written is still on screen.
    for (int i = 1; i <= lvData->count(); ++i) {
        // ListItem is 1-based, which is why the loop runs from 1 to count inclusive.
        QTreeWidgetItem* it = lvData->ListItem(i);
        if (!ListView::marcado(it))
            continue;
        // Only ticked families produce a call; an unticked family sends nothing.
        db::ServerCall c(QStringLiteral("zubSetProduccionParametros"));
        c.opcion(QStringLiteral("03")).integer(QStringLiteral("IdFamilia"), ListView::texto(it).toLongLong());
        if (!SinError(Ejecutar(c)))
            return;
    }
    // Only a change since load is written: off→on adds the row ("A"), on→off deletes it ("E").
    // Loaded as "S" and still checked, no call is made.
    if (!SaldosInicial && chkSaldos->isChecked()) {
        if (!GrabarParametro(QStringLiteral("A"), kSaldos, QStringLiteral("S"), QString(), QStringLiteral("S")))
            return;
    } else if (SaldosInicial && !chkSaldos->isChecked()) {
        if (!GrabarParametro(QStringLiteral("E"), kSaldos, QString(), QStringLiteral("S"), QStringLiteral("S")))
            return;
    }
    // Reached only after every family call and the parameter change have succeeded.
    close();
}

void frmAdm_Parametros::AbrirBodegas(const QString& tipo)
{
    // gFormOrigen must be set before setOpener reads it; this window stays disabled while the
    // warehouse list is open.
    gFormOrigen = this;
    setEnabled(false);
    frmSys_Bodegas* w = Formulario<frmSys_Bodegas>();
    // Param1 carries the kind code, e.g. "ProPT" from cBodegasPT, to the warehouse window.
    w->Param1->setText(tipo);
    w->setOpener(gFormOrigen);
    mostrar(w);
}
