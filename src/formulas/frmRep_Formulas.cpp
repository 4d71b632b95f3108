/*
 * Small fixed-size window that takes a formula range and prints it. Each box can call up the
 * lookup window, which learns this form and the target box through globals before it opens.
 * Imprimir sends the range to zubGetFormulas option 01 and fills the shared report's header with
 * company name, logo and user. It then hands the report's output to the preview.
 */
#include "formulas/frmRep_Formulas.h"
#include "formulas/arCat_Formulas.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmRep_Formulas::frmRep_Formulas()
{
    setObjectName(QStringLiteral("frmRep_Formulas"));
    setWindowTitle(QStringLiteral("Impresion de Formulario"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        // Both range boxes hold at most 20 characters.
        e->setMaxLength(20);
        return e;
    };
    fInicial = caja("fInicial");
    fFinal = caja("fFinal");
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cImprimir->setObjectName(QStringLiteral("cImprimir"));
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    cSalida->setObjectName(QStringLiteral("cSalida"));
    // With autoDefault off, Enter in a range box does not press Imprimir or Salida.
    for (QPushButton* b : {cImprimir, cSalida})
        b->setAutoDefault(false);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Formula Inicial:"), this), 0, 0);
    rejilla->addWidget(fInicial, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Formula Final:"), this), 1, 0);
    rejilla->addWidget(fFinal, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cImprimir);
    botones->addWidget(cSalida);
    auto* v = new QVBoxLayout(this);
    v->addLayout(rejilla);
    v->addLayout(botones);
    setFixedSize(380, 130);
    // The window is centred on the available area of its screen; with no screen it stays where it
    // was placed.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    alPedirConsulta(fInicial, [this] { Consultar(fInicial); });
    alPedirConsulta(fFinal, [this] { Consultar(fFinal); });
    conectar(cImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
}

void frmRep_Formulas::Consultar(QLineEdit* destino)
{
    // These globals must be set before zConsultas opens: the origin form, the target box, the
    // "NOR" return mode and query type 15 tell the lookup where its answer goes.
    gFormOrigen = this;
    gTextoDestino = destino;
    gModoRetorno = QStringLiteral("NOR");
    gTipoConsulta = 15;
    mostrar(Formulario<zConsultas>());
}

arCat_Formulas& frmRep_Formulas::reporte()
{
    // A function-local static is built on the first call and then shared; each run overwrites its
    // query and header fields before ejecutar.
    static arCat_Formulas r;
    return r;
}

void frmRep_Formulas::Imprimir()
{
    // The boxes go to the server as typed: neither trimmed nor checked.
    db::ServerCall sentencia(QStringLiteral("zubGetFormulas"));
    sentencia.opcion(QStringLiteral("01"))
        .text(QStringLiteral("FInicial"), fInicial->text())
        .text(QStringLiteral("FFinal"), fFinal->text());
    arCat_Formulas& r = reporte();
    // The statement is handed over first; the header fields are set afterwards, and output is
    // built only when ejecutar runs.
    r.dcRepo(gConexion, sentencia);
    r.NomCorp->texto = gNomCorp;
    r.LogCorp->imagen = zCommon()->ListaDeIconos.imagen(gLogoIndex);
    r.lUsuario->texto = gIdUsuario;
    prompts().vistaReporte(r.titulo, r.ejecutar());
}
