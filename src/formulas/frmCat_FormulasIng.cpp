/*
 * Edits one component of a formula version in two modes chosen by gBandera. For a new component,
 * abrirNuevo fills article, type and supplier, and GrabaComponente sends option "10" with the
 * version id taken from the editor's component grid. For an existing one, GetComponente reads its
 * row by the id in this window's tag (option "04") and the save sends option "05". The percentage
 * must lie between 0.01 and 100 and the shrink below 100. A saved component reloads the editor's
 * components and closes the dialog; a refusal keeps it open.
 */
#include "formulas/frmCat_FormulasIng.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasComponente.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Two-decimal display format for the loaded percentage and shrink.
const QString kDos = QStringLiteral("##,##0.00");

// Builds a named line edit, read-only when bloqueada, with a length limit only for a positive
// largo.
QLineEdit* caja(QWidget* padre, const char* nombre, bool bloqueada, int largo = 0)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(bloqueada);
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}

// An ignored type or supplier is written white, so it no longer reads.
void blanca(QLineEdit* e, bool ignorada)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, ignorada ? Qt::white : Qt::black);
    e->setPalette(p);
}

} // namespace

frmCat_FormulasIng::frmCat_FormulasIng()
{
    setObjectName(QStringLiteral("frmCat_FormulasIng"));
    setWindowTitle(QStringLiteral("Ingredientes"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    IdArticulo = caja(this, "IdArticulo", true);
    Articulo = caja(this, "Articulo", true);
    Articulo->setMinimumWidth(320);
    IdTipoArticulo = caja(this, "IdTipoArticulo", true);
    IdProveedor = caja(this, "IdProveedor", true);
    chkTipo = new QCheckBox(QStringLiteral("Ignorar"), this);
    chkTipo->setObjectName(QStringLiteral("chkTipo"));
    chkProveedor = new QCheckBox(QStringLiteral("Ignorar"), this);
    chkProveedor->setObjectName(QStringLiteral("chkProveedor"));
    // Length limits: 6 characters fit "100.00" in each figure box, and Literal takes at most 5.
    Porcentaje = caja(this, "Porcentaje", false, 6);
    Merma = caja(this, "Merma", false, 6);
    Literal = caja(this, "Literal", false, 5);
    // Only the two figure boxes take decimal input and right alignment; Literal stays free text.
    for (QLineEdit* e : {Porcentaje, Merma}) {
        InstalarFiltro(e, Filtro::Decimal | Filtro::Punto);
        e->setAlignment(Qt::AlignRight);
    }
    for (QLineEdit* e : {Porcentaje, Merma, Literal}) {
        SeleccionarAlEntrar(e);
        e->setMaximumWidth(100);
    }
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);

    auto* g = new QGridLayout;
    // Each row puts its label in column 0, the box in column 1 and an optional checkbox in column
    // 2.
    const auto fila = [&](int f, const char* etiqueta, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), f, 0);
        g->addWidget(w, f, 1);
        if (extra)
            g->addWidget(extra, f, 2);
    };
    fila(0, "Codigo:", IdArticulo);
    fila(1, "Articulo:", Articulo);
    fila(2, "Tipo:", IdTipoArticulo, chkTipo);
    fila(3, "Proveedor:", IdProveedor, chkProveedor);
    fila(4, "Porcentaje (%):", Porcentaje);
    fila(5, "Merma Maxima (%):", Merma);
    fila(6, "Literal:", Literal);
    auto* hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btActualizar);
    hb->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(hb);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { GrabaComponente(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    connect(chkTipo, &QCheckBox::toggled, this, [this](bool on) { blanca(IdTipoArticulo, on); });
    connect(chkProveedor, &QCheckBox::toggled, this, [this](bool on) { blanca(IdProveedor, on); });
    // Both boxes start black, matching the unchecked boxes, since toggled only fires on a later
    // change.
    blanca(IdTipoArticulo, false);
    blanca(IdProveedor, false);
    setNavegacionEnterEsc(true);

    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasIng::Load()
{
    // gFormOrigen must already name the opener; abrirNuevo sets it before showing this dialog.
    setOpener(gFormOrigen);
    primeraActivacion_ = true;
}

void frmCat_FormulasIng::Activate()
{
    // A new component has its boxes filled by abrirNuevo, so nothing is read. An existing one is
    // read once, on first activation, and only if CargarComponente has not already read it.
    if (gBandera || !primeraActivacion_)
        return;
    primeraActivacion_ = false;
    if (!cargado_)
        GetComponente();
}

void frmCat_FormulasIng::Unload(bool&)
{
    // The raw-material search waits while any component dialog is open, whoever opened it; the closing
    // steps then hand the focus back to the window in gFormOrigen.
    if (Forms::existe<frmCat_FormulasComponente>())
        Formulario<frmCat_FormulasComponente>()->setEnabled(true);
}

QString frmCat_FormulasIng::componenteEliminado()
{
    return QStringLiteral("El componente ya no existe en la version: otro usuario lo elimino.");
}

bool frmCat_FormulasIng::CargarComponente()
{
    // GetComponente throws when the record is gone; the bool that accion returns is passed back to
    // the caller.
    return accion([this] { GetComponente(); });
}

void frmCat_FormulasIng::GetComponente()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("04")).add(QStringLiteral("IdTabla"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    // No row means the component was removed, so a DbError carrying componenteEliminado's text
    // ends the load before any box is filled.
    if (r.isEmpty())
        throw db::DbError(componenteEliminado());
    IdArticulo->setText(r.value(0, QStringLiteral("IdArticulo")).str());
    Articulo->setText(r.value(0, QStringLiteral("Articulo")).str());
    IdTipoArticulo->setText(r.value(0, QStringLiteral("Tipo")).str());
    IdProveedor->setText(r.value(0, QStringLiteral("Proveedor")).str());
    // The stored figures are kept apart from their two-decimal text so that cifra can tell an
    // untouched box from an edited one.
    porcentajeCargado_ = r.value(0, QStringLiteral("Porcentaje")).toDouble();
    mermaCargada_ = r.value(0, QStringLiteral("Merma")).toDouble();
    porcentajeMostrado_ = Format(porcentajeCargado_, kDos);
    mermaMostrada_ = Format(mermaCargada_, kDos);
    Porcentaje->setText(porcentajeMostrado_);
    Merma->setText(mermaMostrada_);
    Literal->setText(r.value(0, QStringLiteral("Literal")).str());
    chkTipo->setChecked(r.value(0, QStringLiteral("IgnoraTipo")).str() == QLatin1String("S"));
    chkProveedor->setChecked(r.value(0, QStringLiteral("IgnoraProveedor")).str() == QLatin1String("S"));
    // The ignore flags are only sent with option "10", so in edit mode they are shown locked.
    chkTipo->setEnabled(false);
    chkProveedor->setEnabled(false);
    // From here on, cifra may return the stored figures.
    cargado_ = true;
}

std::optional<double> frmCat_FormulasIng::cifra(QLineEdit* caja, double cargada, const QString& mostrada,
                                                const QString& campo) const
{
    // The box shows two decimals; sending that back would round the stored figure silently.
    if (cargado_ && caja->text() == mostrada)
        return cargada;
    // Otherwise the typed text is read. For example, a stored 33.333 shows as "33.33": typing
    // "33.33" again still sends 33.333, while "33.30" sends 33.3.
    const auto l = LeerCifraTecleada(caja->text(), campo);
    if (!l)
        return std::nullopt;
    return l->valor;
}

void frmCat_FormulasIng::GrabaComponente()
{
    const auto leido = cifra(Porcentaje, porcentajeCargado_, porcentajeMostrado_, QStringLiteral("Porcentaje (%)"));
    if (!leido)
        return;
    const double porcentaje = *leido;
    // Example: 0.005 and 100.5 are refused with focus back on the box; 0.01 and 100 pass.
    if (porcentaje < 0.01 || porcentaje > 100) {
        MensajeError(QStringLiteral("El porcentaje permitido es entre 0.01 y 100"));
        Porcentaje->setFocus();
        return;
    }
    const auto mermaLeida = cifra(Merma, mermaCargada_, mermaMostrada_, QStringLiteral("Merma Maxima (%)"));
    if (!mermaLeida)
        return;
    const double merma = *mermaLeida;
    // Only figures of 100 or more are refused here; 99.99 passes.
    if (merma >= 100) {
        MensajeError(QStringLiteral("La merma no puede ser mayor o igual al 100%"));
        Merma->setFocus();
        return;
    }
    // With no editor open, the version is read from an empty string.
    frmCat_FormulasData* e = formulas::editorAbierto();
    // The component grid's tag holds the version id of the rows it shows, which is the version the
    // component joins or belongs to.
    const db::Value version = formulas::numeroDe(e ? tag(e->vsComponentes) : QString());
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // A new component sends its article, the version, the type and supplier ids from the box tags,
    // and the ignore flags as S or N.
    if (gBandera) {
        c.add(QStringLiteral("OPCION"), QStringLiteral("10"))
            .text(QStringLiteral("IDARTICULO"), IdArticulo->text())
            .add(QStringLiteral("IDTABLA"), version)
            .add(QStringLiteral("IDTIPOARTICULO"), formulas::numeroDe(tag(IdTipoArticulo)))
            .text(QStringLiteral("IDPROVEEDOR"), tag(IdProveedor))
            .text(QStringLiteral("IgnoraTipo"), chkTipo->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
            .text(QStringLiteral("IgnoraProveedor"), chkProveedor->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    } else {
        // An existing component is named by this window's tag, with the version alongside.
        c.add(QStringLiteral("OPCION"), QStringLiteral("05"))
            .add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)))
            .add(QStringLiteral("IDVERSIONFORMULA"), version);
    }
    // User, percentage, shrink and literal go with either option.
    c.text(QStringLiteral("IdUsuario"), gIdUsuario)
        .add(QStringLiteral("PORCENTAJE"), formulas::numero(porcentaje))
        .add(QStringLiteral("Merma"), formulas::numero(merma))
        .text(QStringLiteral("Literal"), Literal->text());
    const db::Answer r = Ejecutar(c);
    // Any nonzero value in the answer's Error column shows ErrDesc as a critical message.
    if (ValorNumerico(r.value(0, QStringLiteral("Error"))) != 0) {
        // Refused: the dialog stays with what was typed and the editor is not reloaded.
        prompts().mensaje(r.value(0, QStringLiteral("ErrDesc")).str(), QStringLiteral("error"), Icono::Critico,
                          Botones::Ok);
        return;
    }
    // The editor's components are reloaded only when it is still open.
    if (e)
        e->GetComponentes();
    close();
}

void frmCat_FormulasIng::abrirNuevo(QWidget* origen, const QString& codigo, const QString& articulo, const QString& idTipo,
                                    const QString& tipo, const QString& idProveedor, const QString& proveedor)
{
    // The globals are set before Formulario and mostrar, since Load reads gFormOrigen and Activate
    // reads gBandera.
    gBandera = true;
    gFormOrigen = origen;
    frmCat_FormulasIng* d = Formulario<frmCat_FormulasIng>();
    d->IdArticulo->setText(codigo);
    d->Articulo->setText(articulo);
    setTag(d->IdTipoArticulo, idTipo);
    d->IdTipoArticulo->setText(tipo);
    setTag(d->IdProveedor, idProveedor);
    d->IdProveedor->setText(proveedor);
    origen->setEnabled(false);
    mostrar(d);
}
