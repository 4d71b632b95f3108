/*
 * Creates or edits a formula header and one of its versions over three tabs: the header, the
 * version's figures and its instructions. gBandera selects the mode. When true, a save sends a new
 * formula (option "A") or a new version (option "D"). When false, the dialog first reads the
 * version by the id in this window's tag and the formula by the id in the open editor's tag, then
 * saves with option "04" or "I". Grabar saves the header when the Formula tab is current and the
 * version otherwise. A saved header refreshes the catalog list, a saved version refreshes the
 * editor's versions, and the dialog then closes.
 */
#include "formulas/frmCat_FormulasNew.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCon_ArticulosTipo.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/NumeroCaja.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Two-decimal format used for shrink and shelf life when a version is read.
const QString kCifra = QStringLiteral("##,##0.00");
// Each shelf-life box accepts up to 3 typed characters.
constexpr int kLargoVencimiento = 3;
constexpr int kLargoFormula = 200; // the stored formula name

// Builds a named line edit; a positive largo sets its maximum length.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}
} // namespace

frmCat_FormulasNew::frmCat_FormulasNew()
{
    setObjectName(QStringLiteral("frmCat_FormulasNew"));
    setWindowTitle(QStringLiteral("Formulas"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab "Formula"
    auto* tabFormula = new QWidget;
    // The product is picked through a lookup, not typed, until Pre-Formula makes the box editable.
    Articulo = caja(tabFormula, "Articulo", 0);
    Articulo->setReadOnly(true);
    // Typed by the user once "Pre-Formula" unlocks it: the name is stored as the formula's.
    LimitarLongitud(Articulo, kLargoFormula);
    Articulo->setMinimumWidth(380);
    InstalarFiltro(Articulo, Filtro::Mayusculas);
    // Hidden; holds the article type id that GrabaFormula sends, set to "0" for a pre-formula.
    IdTipoArticulo = new QLabel(tabFormula);
    IdTipoArticulo->setObjectName(QStringLiteral("IdTipoArticulo"));
    IdTipoArticulo->hide();
    Clasificacion = new IdCombo(tabFormula);
    Clasificacion->setObjectName(QStringLiteral("Clasificacion"));
    auto* tipos = new QWidget(tabFormula);
    oTipo[0] = new QRadioButton(QStringLiteral("Formulación"), tipos);
    oTipo[0]->setObjectName(QStringLiteral("oTipo0"));
    // The tags 1 and 2 are the TipoFormula codes that GetDatosFormula maps back to these buttons;
    // GrabaFormula sends the same 1 or 2.
    setTag(oTipo[0], QStringLiteral("1"));
    oTipo[1] = new QRadioButton(QStringLiteral("Fraccionamiento"), tipos);
    oTipo[1]->setObjectName(QStringLiteral("oTipo1"));
    setTag(oTipo[1], QStringLiteral("2"));
    auto* ht = new QHBoxLayout(tipos);
    ht->setContentsMargins(0, 0, 0, 0);
    ht->addWidget(oTipo[0]);
    ht->addWidget(oTipo[1]);
    ht->addStretch();
    chkPre = new QCheckBox(tabFormula);
    chkPre->setObjectName(QStringLiteral("chkPre"));
    auto* ff = new QFormLayout(tabFormula);
    ff->addRow(QStringLiteral("Producto:"), Articulo);
    ff->addRow(QStringLiteral("Clasificación:"), Clasificacion);
    ff->addRow(QStringLiteral("Tipo:"), tipos);
    ff->addRow(QStringLiteral("Pre-Formula:"), chkPre);

    // Tab "Version"
    auto* tabVersion = new QWidget;
    Descripcion = caja(tabVersion, "Descripcion", 100);
    Descripcion->setMinimumWidth(380);
    Cliente = caja(tabVersion, "Cliente", 0);
    // Shrink takes up to 5 characters of decimal input, such as "12.50".
    Merma = caja(tabVersion, "Merma", 5);
    InstalarFiltro(Merma, Filtro::Decimal | Filtro::Punto);
    // The shelf-life boxes take at most 3 typed or pasted characters but show a loaded "30.00" whole.
    vDias = caja(tabVersion, "vDias", 0);
    vMeses = caja(tabVersion, "vMeses", 0);
    vAnos = caja(tabVersion, "vAnos", 0);
    for (QLineEdit* e : {Merma, vDias, vMeses, vAnos})
        e->setMaximumWidth(90);
    // Only whole numbers can be typed in the shelf-life boxes.
    for (QLineEdit* e : {vDias, vMeses, vAnos}) {
        InstalarFiltro(e, Filtro::Enteros);
        LimitarLongitud(e, kLargoVencimiento);
    }
    // Master presentation combo, filled in Load from the formula's presentations; its tag holds
    // the id sent as PreMaster.
    IdPreMaster = new IdCombo(tabVersion);
    IdPreMaster->setObjectName(QStringLiteral("IdPreMaster"));
    auto* fv = new QFormLayout(tabVersion);
    fv->addRow(QStringLiteral("Descripción:"), Descripcion);
    fv->addRow(QStringLiteral("Cliente:"), Cliente);
    fv->addRow(QStringLiteral("% Merma Máxima:"), Merma);
    fv->addRow(QStringLiteral("Ven. en Dias:"), vDias);
    fv->addRow(QStringLiteral("Ven. en Meses:"), vMeses);
    fv->addRow(QStringLiteral("Ven. en Años:"), vAnos);
    fv->addRow(QStringLiteral("Presentacion Maestra:"), IdPreMaster);

    // Tab "Procedimiento"
    auto* tabProc = new QWidget;
    Procedimiento = new QPlainTextEdit(tabProc);
    Procedimiento->setObjectName(QStringLiteral("Procedimiento"));
    Procedimiento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LimitarLongitud(Procedimiento, 4000); // the stored instructions of a version
    // The filter lets eventFilter bring the Procedimiento tab forward when the box takes focus.
    Procedimiento->installEventFilter(this);
    cAdjuntos = new QPushButton(QStringLiteral("Documentos Adjuntos"), tabProc);
    cAdjuntos->setObjectName(QStringLiteral("cAdjuntos"));
    cAdjuntos->setAutoDefault(false);
    auto* vp = new QVBoxLayout(tabProc);
    vp->addWidget(new QLabel(QStringLiteral("Procedimiento:"), tabProc));
    vp->addWidget(Procedimiento, 1);
    vp->addWidget(cAdjuntos, 0, Qt::AlignLeft);

    SSTab1->addTab(tabFormula, QStringLiteral("Formula"));
    SSTab1->addTab(tabVersion, QStringLiteral("Version"));
    SSTab1->addTab(tabProc, QStringLiteral("Procedimiento"));

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);
    auto* hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btActualizar);
    hb->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1, 1);
    v->addLayout(hb);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    // Every toggle of Pre-Formula, whether by the user or by code, runs CambioPreformula.
    conectar(chkPre, &QCheckBox::toggled, this, [this] { CambioPreformula(); });
    // The documents belong to the version whose id is in this window's tag; Load disables the
    // button for a version being created.
    conectar(cAdjuntos, &QPushButton::clicked, this, [this] { AbrirDocumentosVersion(this, tag(this)); });
    // A lookup request on the product box or the client box opens its picker.
    alPedirConsulta(Articulo, [this] { AbrirArticulos(); });
    alPedirConsulta(Cliente, [this] { AbrirClientes(); });
    setNavegacionEnterEsc(true);

    // The window is at least 560 by 380 and is centered on the primary screen.
    setFixedSize(sizeHint().expandedTo(QSize(560, 380)));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString frmCat_FormulasNew::idFormula() const
{
    // Only an open editor names a formula; a new header has none.
    return Forms::existe<frmCat_FormulasData>() ? tag(Formulario<frmCat_FormulasData>()) : QString();
}

void frmCat_FormulasNew::Load()
{
    // gFormOrigenFormula must name the opener before Load runs.
    setOpener(gFormOrigenFormula);
    // When formulas::esSucursal() is true, the Grabar button starts disabled, and nothing here
    // enables it again.
    if (formulas::esSucursal())
        btActualizar->setEnabled(false);
    // The classification list comes from option "D", shown by name with IdFormulaCla as the id.
    db::ServerCall cla(QStringLiteral("zubGetFormulas"));
    cla.opcion(QStringLiteral("D"));
    LlenarCombo(Clasificacion, QStringLiteral("Clasificacion"), QStringLiteral("IdFormulaCla"), cla);
    db::ServerCall pre(QStringLiteral("zubGetFormulas"));
    // Master presentations of the formula named by the open editor; with none open, the id is read
    // from an empty string.
    pre.opcion(QStringLiteral("12")).add(QStringLiteral("IdFormula"), formulas::numeroDe(idFormula()));
    LlenarCombo(IdPreMaster, QStringLiteral("Presentacion"), QStringLiteral("IdPresentacion"), pre, true);
    primeraActivacion_ = true;
    // An existing formula keeps its type, so both type buttons are locked.
    if (!gBandera) {
        oTipo[0]->setEnabled(false);
        oTipo[1]->setEnabled(false);
    } else {
        // A version being created has no id yet, so no documents.
        cAdjuntos->setEnabled(false);
    }
}

void frmCat_FormulasNew::Activate()
{
    // A new record starts empty; an existing one is read once, on first activation.
    if (gBandera || !primeraActivacion_)
        return;
    // The version is read before the header. Afterwards Pre-Formula stays locked, and the master
    // presentation is editable only for a Fraccionamiento formula.
    GetDatosVersion();
    GetDatosFormula();
    primeraActivacion_ = false;
    SSTab1->setCurrentIndex(TabFormula);
    chkPre->setEnabled(false);
    IdPreMaster->setEnabled(oTipo[1]->isChecked());
}

void frmCat_FormulasNew::GetDatosVersion()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Option "G" reads the version by the id in this window's tag; only row 0 is used.
    c.add(QStringLiteral("OPCION"), QStringLiteral("G")).add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    Descripcion->setText(r.value(0, QStringLiteral("DESCRIPCION")).str());
    setTag(Cliente, r.value(0, QStringLiteral("IDCLIENTE")).str());
    Cliente->setText(r.value(0, QStringLiteral("NOMBRE")).str());
    Procedimiento->setPlainText(r.value(0, QStringLiteral("INSTRUCCIONES")).str());
    // The stored shrink is kept with its two-decimal text, so GrabaVersion can send the stored
    // figure while the box is untouched.
    mermaCargada_ = r.value(0, QStringLiteral("Merma")).toDouble();
    mermaMostrada_ = Format(mermaCargada_, kCifra);
    mermaCargadaValida_ = true;
    Merma->setText(mermaMostrada_);
    vDias->setText(Format(r.value(0, QStringLiteral("vDias")).toDouble(), kCifra));
    vMeses->setText(Format(r.value(0, QStringLiteral("vMeses")).toDouble(), kCifra));
    vAnos->setText(Format(r.value(0, QStringLiteral("vAnos")).toDouble(), kCifra));
    // The combo shows the presentation name and keeps its id in the tag for GrabaVersion.
    IdPreMaster->setText(r.value(0, QStringLiteral("Presentacion")).str());
    setTag(IdPreMaster, r.value(0, QStringLiteral("PreMaster")).str());
}

void frmCat_FormulasNew::GetDatosFormula()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Option "03" reads the header of the formula named by the open editor.
    c.opcion(QStringLiteral("03")).add(QStringLiteral("IdFormula"), formulas::numeroDe(idFormula()));
    const db::Answer r = Ejecutar(c);
    Articulo->setText(r.value(0, QStringLiteral("Formula")).str());
    Articulo->setEnabled(false);
    Clasificacion->setText(r.value(0, QStringLiteral("Clasificacion")).str());
    setTag(Clasificacion, r.value(0, QStringLiteral("IdFormulaCla")).str());
    // A TipoFormula other than 1 or 2 leaves both buttons clear, which GrabaFormula then refuses.
    const qint64 tipo = r.value(0, QStringLiteral("TipoFormula")).toInt();
    oTipo[0]->setChecked(tipo == 1);
    oTipo[1]->setChecked(tipo == 2);
}

// Returning false for every key in the instructions box, its viewport included, keeps Esc as well
// as Enter away from Form::KeyPreview there.
bool frmCat_FormulasNew::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // In the instructions box Enter breaks the line.
    if (destino == Procedimiento || destino == Procedimiento->viewport())
        return false;
    return Form::KeyPreview(destino, e);
}

bool frmCat_FormulasNew::eventFilter(QObject* o, QEvent* e)
{
    // Whenever the instructions box gains focus, its tab is made current so the box is visible.
    if (o == Procedimiento && e->type() == QEvent::FocusIn)
        SSTab1->setCurrentIndex(TabProcedimiento);
    return Form::eventFilter(o, e);
}

void frmCat_FormulasNew::AbrirArticulos()
{
    // This window stays disabled while the article picker is open; the picker gets the tag "1".
    setEnabled(false);
    frmCon_ArticulosTipo* picker = Formulario<frmCon_ArticulosTipo>();
    setTag(picker, QStringLiteral("1"));
    mostrar(picker);
}

void frmCat_FormulasNew::AbrirClientes()
{
    // The globals name the lookup type, this window as origin, Cliente as the target box and the
    // "TAG" return mode; GrabaVersion later sends Cliente's tag as IDCLIENTE.
    gTipoConsulta = 9;
    gFormOrigen = this;
    gTextoDestino = Cliente;
    gModoRetorno = QStringLiteral("TAG");
    setEnabled(false);
    mostrar(Formulario<zConsultas>());
}

void frmCat_FormulasNew::CambioPreformula()
{
    // Checking saves the picked article's text, tag and type so unchecking can restore them. It
    // also makes the box editable for a typed name and sets the type to "0".
    if (chkPre->isChecked()) {
        productoTexto_ = Articulo->text();
        productoTag_ = tag(Articulo);
        productoTipo_ = IdTipoArticulo->text();
        Articulo->setReadOnly(false);
        IdTipoArticulo->setText(QStringLiteral("0"));
        return;
    }
    // Back to a formula of an article: the article picked before, or none until one is picked.
    Articulo->setReadOnly(true);
    if (!productoTag_.isEmpty()) {
        Articulo->setText(productoTexto_);
        setTag(Articulo, productoTag_);
        IdTipoArticulo->setText(productoTipo_);
    } else {
        Articulo->clear();
        setTag(Articulo, QString());
        IdTipoArticulo->clear();
    }
}

void frmCat_FormulasNew::Grabar()
{
    // Example: with the Version or Procedimiento tab current, a click saves the version and leaves
    // the header untouched.
    if (SSTab1->currentIndex() == TabFormula)
        GrabaFormula();
    else
        GrabaVersion();
}

void frmCat_FormulasNew::GrabaFormula()
{
    // A pre-formula has no article: its id is cleared and type 0 is sent, so only the typed name
    // identifies it.
    if (chkPre->isChecked()) {
        setTag(Articulo, QString());
        IdTipoArticulo->setText(QStringLiteral("0"));
    }
    if (Articulo->text().trimmed().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un articulo y tipo al cual produce esta formula"));
        Articulo->setFocus();
        return;
    }
    // A classification tag reading as 0 counts as none chosen.
    if (ValorNumerico(tag(Clasificacion)) == 0) {
        MensajeError(QStringLiteral("Debe seleccionar una clasificacion"));
        Clasificacion->setFocus();
        return;
    }
    if (!oTipo[0]->isChecked() && !oTipo[1]->isChecked()) {
        MensajeError(QStringLiteral("Seleccione un tipo de formula"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // New formula: the article id from the tag, the type id, and the product text as the formula
    // name.
    if (gBandera) {
        c.add(QStringLiteral("OPCION"), QStringLiteral("A"))
            .text(QStringLiteral("IDARTICULO"), tag(Articulo))
            .add(QStringLiteral("IdTipoarticulo"), formulas::numeroDe(IdTipoArticulo->text()))
            .text(QStringLiteral("Formula"), Articulo->text());
    } else {
        // Existing formula: named by the editor's formula id, with only classification and type
        // sent besides the user.
        c.add(QStringLiteral("OPCION"), QStringLiteral("04")).add(QStringLiteral("IdFormula"), formulas::numeroDe(idFormula()));
    }
    c.text(QStringLiteral("IDUSUARIO"), gIdUsuario)
        .add(QStringLiteral("IDFORMULACLA"), formulas::numeroDe(tag(Clasificacion)))
        .integer(QStringLiteral("Tipo"), oTipo[0]->isChecked() ? 1 : 2);
    // On refusal the dialog stays open with what was typed.
    if (!SinError(Ejecutar(c)))
        return;
    // The catalog list reloads its headers only when it is open.
    if (Forms::existe<frmCat_FormulasCon>())
        Formulario<frmCat_FormulasCon>()->GetEnc();
    close();
}

void frmCat_FormulasNew::GrabaVersion()
{
    // Blank or spaces-only descriptions are refused.
    if (Descripcion->text().trimmed().isEmpty()) {
        prompts().mensaje(QStringLiteral("Debe ingresar una descripcion valida"), tituloAplicacion(), Icono::Ninguno,
                          Botones::Ok);
        Descripcion->setFocus();
        return;
    }
    // Example: a loaded shrink of 12.3456 shows "12.35"; left as is, 12.3456 is sent unrounded. A
    // new version never has a loaded shrink, so its box is always read.
    const bool mermaIntacta = mermaCargadaValida_ && Merma->text() == mermaMostrada_;
    // Pasted figures are read before anything is sent.
    if (!mermaIntacta && !LeerCifraCaja(Merma->text(), QString::fromUtf8("% Merma Máxima")))
        return;
    // Each shelf-life box must read as a number; the first failure stops the save before anything
    // is sent.
    for (auto [caja, campo] : {std::pair{vDias, "Ven. en Dias"}, std::pair{vMeses, "Ven. en Meses"},
                               std::pair{vAnos, "Ven. en Años"}})
        if (!LeerNumeroCaja(caja->text(), QString::fromUtf8(campo)))
            return;
    // An edited box sends its text's numeric value; the limit of 100 applies on both paths.
    const double merma = mermaIntacta ? mermaCargada_ : ValorNumerico(Merma->text());
    if (merma >= 100) {
        MensajeError(QStringLiteral("La merma no puede ser mayor o igual al 100%"));
        Merma->setFocus();
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // "D" adds a version to the formula; "I" updates the version in this window's tag.
    if (gBandera)
        c.add(QStringLiteral("OPCION"), QStringLiteral("D"));
    else
        c.add(QStringLiteral("OPCION"), QStringLiteral("I")).add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)));
    // Both options send the formula id, the client id from Cliente's tag and the master
    // presentation id from IdPreMaster's tag.
    c.add(QStringLiteral("IDFORMULA"), formulas::numeroDe(idFormula()))
        .text(QStringLiteral("DESCRIPCION"), Descripcion->text())
        .text(QStringLiteral("IDUSUARIO"), gIdUsuario)
        .text(QStringLiteral("IDCLIENTE"), tag(Cliente))
        .text(QStringLiteral("INSTRUCCIONES"), Procedimiento->toPlainText())
        .add(QStringLiteral("Merma"), formulas::numero(merma))
        .add(QStringLiteral("vDias"), formulas::numeroDe(vDias->text()))
        .add(QStringLiteral("vMeses"), formulas::numeroDe(vMeses->text()))
        .add(QStringLiteral("vAnos"), formulas::numeroDe(vAnos->text()))
        .add(QStringLiteral("PreMaster"), formulas::numeroDe(tag(IdPreMaster)));
    // A refusal keeps the dialog open with what was typed; only a saved version reloads the editor. A saved
    // version may still carry a note (a validated version keeps its shrink): it is shown and the save goes on.
    const db::Answer r = Ejecutar(c);
    // The Grabado column is checked for presence first. Answers without it, or with any other
    // value, go to SinError, which decides whether to stop.
    const bool grabado = r.hasColumn(QStringLiteral("Grabado")) && r.value(0, QStringLiteral("Grabado")).toInt() == 1;
    if (grabado)
        MensajeError(r.value(0, QStringLiteral("Error")).str());
    else if (!SinError(r))
        return;
    // The editor's version list reloads only when an editor is still open.
    if (Forms::existe<frmCat_FormulasData>())
        Formulario<frmCat_FormulasData>()->GetFormulasVer();
    close();
}
