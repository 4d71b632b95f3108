/*
 * Edits the description and customer of a version of the editor's formula. Load registers a
 * callback for lookup code 33 that writes the picked customer's code into Cliente's tag and the
 * name into its text. The first activation reads the stored version with option "G", unless
 * gBandera marks a new one. Grabar requires a description. It sends option "D" (new) or "I" (with
 * IDTABLA), has the editor reload its version list, and closes. Closing unregisters the callback
 * and enables and focuses the editor.
 */
#include "formulas/frmCat_FormulasVerNew.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "lookup/Consulta.h"
#include "lookup/frmConsultas.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The older lookup's code for a version's customer.
constexpr int kConsultaCliente = 33;
} // namespace

frmCat_FormulasVerNew::frmCat_FormulasVerNew()
{
    setObjectName(QStringLiteral("frmCat_FormulasVerNew"));
    setWindowTitle(QStringLiteral("Nueva Version"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Descripcion = new QLineEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setMaxLength(100);
    Descripcion->setMinimumWidth(380);
    InstalarFiltro(Descripcion, Filtro::Mayusculas);
    Cliente = new QLineEdit(this);
    Cliente->setObjectName(QStringLiteral("Cliente"));
    // The customer cannot be typed. It is filled only by GetDatosVersion or by the lookup
    // callback.
    Cliente->setReadOnly(true);

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Descripción:"), this), 0, 0);
    g->addWidget(Descripcion, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 1, 0);
    g->addWidget(Cliente, 1, 1);
    // The instructions are not edited here; a version saved through this dialog gets them empty.
    g->addWidget(new QLabel(QStringLiteral("Instrucciones:"), this), 2, 0, Qt::AlignTop);
    auto* hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btActualizar);
    hb->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(hb);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    alPedirConsulta(Cliente, [this] { AbrirClientes(); });

    // The fixed size is the layout's hint, but never less than 500x180.
    setFixedSize(sizeHint().expandedTo(QSize(500, 180)));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasVerNew::Load()
{
    // The flag is reset on each Load so that a reopened window reads its version again on its
    // first activation.
    cargado_ = false;
    // QStringList::value gives an empty string for a missing column, so a short row clears the tag
    // or name instead of failing.
    consultaAnterior::registrarDestino(kConsultaCliente, this, [this](const QStringList& fila) {
        setTag(Cliente, fila.value(0));
        Cliente->setText(fila.value(1));
    });
}

void frmCat_FormulasVerNew::Activate()
{
    // Without cargado_, coming back from the customer lookup could reload the stored version and
    // overwrite the customer just chosen. For a new version (gBandera) there is nothing to read.
    if (gBandera || cargado_)
        return;
    GetDatosVersion();
    cargado_ = true;
}

void frmCat_FormulasVerNew::Unload(bool&)
{
    // The callback is removed so that a later lookup cannot write into this closed window.
    consultaAnterior::quitarDestinos(this);
    if (frmCat_FormulasData* e = formulas::editorAbierto())
        habilitarYEnfocar(e);
}

void frmCat_FormulasVerNew::GetDatosVersion()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Only row 0 of the answer is read.
    c.add(QStringLiteral("OPCION"), QStringLiteral("G")).add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    Descripcion->setText(r.value(0, QStringLiteral("DESCRIPCION")).str());
    setTag(Cliente, r.value(0, QStringLiteral("IDCLIENTE")).str());
    Cliente->setText(r.value(0, QStringLiteral("NOMBRE")).str());
}

void frmCat_FormulasVerNew::AbrirClientes()
{
    gTipoConsulta = kConsultaCliente;
    // The window stays disabled while the lookup is open.
    setEnabled(false);
    mostrar(Formulario<frmConsultas>());
}

void frmCat_FormulasVerNew::Grabar()
{
    // A description of spaces only is refused like an empty one.
    if (Descripcion->text().trimmed().isEmpty()) {
        prompts().mensaje(QStringLiteral("Debe ingresar una descripcion valida"), tituloAplicacion(), Icono::Ninguno,
                          Botones::Ok);
        return;
    }
    // The editor may have been closed. Then IDFORMULA is built from an empty string.
    frmCat_FormulasData* e = formulas::editorAbierto();
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // A new version sends no IDTABLA; an existing one sends the id from this window's tag.
    if (gBandera)
        c.add(QStringLiteral("OPCION"), QStringLiteral("D"));
    else
        c.add(QStringLiteral("OPCION"), QStringLiteral("I")).add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)));
    c.add(QStringLiteral("IDFORMULA"), formulas::numeroDe(e ? tag(e) : QString()))
        .text(QStringLiteral("DESCRIPCION"), Descripcion->text())
        .text(QStringLiteral("IDUSUARIO"), gIdUsuario)
        .text(QStringLiteral("IDCLIENTE"), tag(Cliente))
        .text(QStringLiteral("INSTRUCCIONES"), QString());
    // A refusal keeps the dialog open with what was typed.
    if (!SinError(Ejecutar(c)))
        return;
    // The editor's version list is reloaded so that it shows the saved description.
    if (e)
        e->GetFormulasVer();
    close();
}
