/*
 * The header form for a new requisition. Load puts today's date in the masked field. Grabar checks
 * the date and number, sends them with the references and description to zubSetProduccionReq
 * option 01, and writes the server's number back into the box. On success it reloads the
 * requisition list if one exists, opens the lines window for the new number with the list as its
 * opener, and closes itself.
 */
#include "planning/frmMov_ReqNew.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ReqCon.h"
#include "planning/frmMov_ReqData.h"
#include "platform/NumeroCaja.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ReqNew::frmMov_ReqNew()
{
    setObjectName(QStringLiteral("frmMov_ReqNew"));
    setWindowTitle(QStringLiteral("Requerimiento de Produccion / Fraccionamiento"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);

    // Builds a right-aligned line edit with a length limit; it serves the number and the three
    // references.
    auto campo = [this](const char* nombre, int largo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    IdReqProduccion = campo("IdReqProduccion", 10);
    // The number box accepts integer keys only.
    InstalarFiltro(IdReqProduccion, Filtro::Enteros);
    chkAuto = new QCheckBox(QStringLiteral("Generar Automático"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    Fecha = new QLineEdit(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    // The mask allows only digits in dd-MM-yyyy form, with '_' in unfilled places.
    Fecha->setInputMask(QStringLiteral("99-99-9999;_"));
    Ref1 = campo("Ref1", 20);
    Ref2 = campo("Ref2", 20);
    Ref3 = campo("Ref3", 20);
    Descripcion = new QPlainTextEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setTabChangesFocus(true);
    // The description is limited to 250 characters.
    LimitarLongitud(Descripcion, 250);
    btActualizar = boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = boton(this, "btRegresar", QStringLiteral("Salir"));
    conectar(btActualizar, &QPushButton::clicked, this, [this] { GrabaRequerimiento(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    auto* banda = new QWidget(this);
    auto* f = new QFormLayout(banda);
    auto* numero = new QHBoxLayout;
    numero->addWidget(IdReqProduccion);
    numero->addWidget(chkAuto);
    f->addRow(QStringLiteral("Número:"), numero);
    f->addRow(QStringLiteral("Fecha:"), Fecha);
    f->addRow(QStringLiteral("Ref 1:"), Ref1);
    f->addRow(QStringLiteral("Ref 2:"), Ref2);
    f->addRow(QStringLiteral("Ref 3:"), Ref3);
    f->addRow(QStringLiteral("Descripcion:"), Descripcion);
    fondo(banda, 0xC0FFFF);
    auto* barra = new QWidget(this);
    fondo(barra, 0x808080);
    auto* b = new QHBoxLayout(barra);
    b->addStretch();
    b->addWidget(btActualizar);
    b->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(banda, 1);
    v->addWidget(barra);
    setFixedSize(460, 380);
    centrar(this);
}

void frmMov_ReqNew::Load()
{
    // Today's date uses the same dd-MM-yyyy layout as the mask and the parse in
    // GrabaRequerimiento.
    Fecha->setText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
}

void frmMov_ReqNew::GrabaRequerimiento()
{
    // An incomplete mask keeps its prompt characters and so is no date.
    const QDate fecha = QDate::fromString(Fecha->displayText(), QStringLiteral("dd-MM-yyyy"));
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha valida"));
        return;
    }
    const bool automatico = chkAuto->isChecked();
    // A typed number goes with the automatic one too: the server decides which it takes.
    const auto leido = LeerNumeroCaja(IdReqProduccion->text(), QStringLiteral("Número"));
    if (!leido)
        return;
    const qint64 numero = *leido;
    // Zero passes only with automatic numbering; a checked box sends 0 together with Auto set to
    // 1.
    if (numero == 0 && !automatico) {
        MensajeError(QStringLiteral("Ingrese un numero valido"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    // The date goes to the server as yyyy-MM-dd, the order reversed from the form's own layout.
    c.opcion(QStringLiteral("01"))
        .integer(QStringLiteral("IdReqProduccion"), numero)
        .integer(QStringLiteral("Auto"), automatico ? 1 : 0)
        .text(QStringLiteral("Fecha"), fecha.toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("Descripcion"), Descripcion->toPlainText())
        .text(QStringLiteral("Ref1"), Ref1->text())
        .text(QStringLiteral("Ref2"), Ref2->text())
        .text(QStringLiteral("Ref3"), Ref3->text())
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // The box takes the answer's number before the error check, so an automatically generated
    // number appears here, even when an error follows.
    IdReqProduccion->setText(r.value(0, QStringLiteral("IdReqProduccion")).str());
    const QString error = r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    // The list is reloaded only if it already exists; none is created here.
    frmMov_ReqCon* lista = Forms::existe<frmMov_ReqCon>() ? Formulario<frmMov_ReqCon>() : nullptr;
    if (lista)
        lista->GetReqProd();
    frmMov_ReqData* lineas = Formulario<frmMov_ReqData>();
    lineas->setWindowTitle(QStringLiteral("Requerimiento No. ") + IdReqProduccion->text());
    // The tag comes from the box, which now holds the server's number; a number that differs from
    // the one the lines window loaded makes it reload on activation.
    setTag(lineas, IdReqProduccion->text());
    // The opener is set only when the list exists.
    if (lista)
        lineas->setOpener(lista);
    mostrar(lineas);
    // This window closes only after the lines window is shown; every error returns earlier and
    // leaves the form open for correction.
    close();
}
