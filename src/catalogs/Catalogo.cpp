/*
 * Builds the shared catalog windows: a list (a button list over a ListView, or a toolbar over a
 * FlexGrid) and a detail that edits one record, with fields, an audit block, an Activo/Inactivo
 * choice and Grabar/Salir buttons. A list's Nuevo or Modificar takes a detail from detalle(), sets
 * the global gBandera (true for a new record, false for an edit), links the detail back to the
 * list and shows it. The detail's Grabar validates, runs the statement Sentencia builds, and on
 * success reloads the list and closes. CatalogoSimpleLista and CatalogoSimpleDetalle drive a
 * one-text catalog from a DefinicionSimple: procGet option 01 lists, 02 reads one record; procSet
 * option 01 inserts, 02 updates.
 */
#include "catalogs/Catalogo.h"
#include "platform/Toolbar.h"
#include "db/Answer.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Colours are packed for ColorBgr as blue, green, red: kAmarillo 0xC0FFFF is blue C0, green FF,
// red FF, a pale yellow.
constexpr quint32 kVerde = 0xC0FFC0;
constexpr quint32 kGrisOscuro = 0x404040;
constexpr quint32 kGris = 0xE0E0E0;
constexpr quint32 kAmarillo = 0xC0FFFF;
constexpr quint32 kBlanco = 0xFFFFFF;
} // namespace

// Setting the Window colour alone does not paint a plain QWidget or QFrame; autoFillBackground
// makes the widget fill itself with it.
void fondo(QWidget* w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorBgr(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Gives a catalog window a title and close button only, sizes it to its contents and centres it on
// the primary screen.
void aspectoCatalogo(QWidget* w)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
    // A list opens with every column it was given whole in view, the last one too: the window grows to
    // its columns (within the screen) rather than cutting them.
    const int pantalla = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().width() * 9 / 10 : 1200;
    for (ListView* l : w->findChildren<ListView*>()) {
        // Width a list needs: both frame edges, a vertical scrollbar and every visible column;
        // e.g. frame 1, scrollbar 16, columns 200 and 300 give 2 + 16 + 500 = 518.
        int ancho = 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l);
        for (int c = 0; c < l->columnCount(); ++c)
            if (!l->isColumnHidden(c))
                ancho += l->columnWidth(c);
        // The minimum only grows, capped at nine tenths of the screen (1200 without a screen); 518
        // against CatalogoListaBotones' 520 leaves it unchanged.
        if (ancho > l->minimumWidth())
            l->setMinimumWidth(std::min(ancho, pantalla));
    }
    // SetFixedSize pins the window to its layout's size hint, so it cannot be resized; adjustSize
    // applies that size before the window is centred.
    if (w->layout())
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    w->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// A null date gives an empty label rather than the formatting of an invalid date.
QString fechaAuditoria(const db::Value& v, const QString& patron)
{
    return v.isNull() ? QString() : Format(v.toDateTime(), patron);
}

// ---- Lists

CatalogoLista::CatalogoLista(bool seDeshabilita) : seDeshabilita_(seDeshabilita) {}

// gBandera true marks the detail as new: its Activate loads nothing and its Grabar asks Sentencia
// for an insert.
void CatalogoLista::Nuevo()
{
    CatalogoDetalle* d = detalle();
    gBandera = true;
    abrir(d);
}

// Without a selected id no detail is created. The key is set before abrir, because the detail
// reads the record by it.
void CatalogoLista::Modificar()
{
    const QString id = idSeleccionado();
    if (id.isEmpty())
        return;
    CatalogoDetalle* d = detalle();
    gBandera = false;
    d->setClave(id);
    abrir(d);
}

// setLista lets the detail's Grabar reload this list after a save.
void CatalogoLista::abrir(CatalogoDetalle* d)
{
    d->setLista(this);
    // Fixed at construction; CatalogoSimpleLista always passes true, and then the detail is shown
    // through mostrarHijo with this list as parent.
    if (seDeshabilita_) {
        mostrarHijo(d, this);
    } else {
        // The list stays usable; the detail still hands the focus back when it closes.
        d->setOpener(this);
        mostrar(d);
    }
}

// The list stretches on the left and the buttons stand in a column on the right, with Salida
// pushed to the bottom; an optional header goes above both.
CatalogoListaBotones::CatalogoListaBotones(const QString& nombre, const QString& titulo, QWidget* encabezado,
                                           bool seDeshabilita)
    : CatalogoLista(seDeshabilita)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    fondo(this, kVerde);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setMinimumSize(520, 260);
    // Auto-default is off, so Enter does not press whichever button has the focus.
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    cNuevo = boton("cNuevo", "Nuevo");
    cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    cModificar = boton("cModificar", "Modificar");
    cEliminar = boton("cEliminar", "Eliminar");
    // No catalog record is deleted (records are set inactive instead): the button is shown but does nothing.
    cEliminar->setEnabled(false);
    cSalida = boton("cSalida", "Salida");
    conectar(cNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    conectar(cModificar, &QPushButton::clicked, this, [this] { Modificar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });

    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {cNuevo, cModificar, cEliminar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cSalida);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(lvData, 1);
    cuerpo->addLayout(botones);
    auto* v = new QVBoxLayout(this);
    if (encabezado)
        v->addWidget(encabezado);
    v->addLayout(cuerpo, 1);
}

// An empty list yields an empty id, which Modificar takes as nothing selected.
QString CatalogoListaBotones::idSeleccionado() const
{
    if (lvData->count() == 0)
        return {};
    return ListView::texto(lvData->SelectedItem());
}

// Lists a one-text catalog in a grid whose columns, procedure and headings all come from the
// DefinicionSimple; it always disables itself for its detail.
CatalogoSimpleLista::CatalogoSimpleLista(const DefinicionSimple& def) : CatalogoLista(true), def_(def)
{
    setObjectName(QString::fromLatin1(def.lista));
    setWindowTitle(QString::fromUtf8(def.tituloLista));
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nuevo", "Agregar Registro", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Columns run up to ColEstado, and column 0 stays fixed as the row header. The Id column is
    // hidden but is the one idSeleccionado reads.
    vsData->setCols(ColEstado + 1);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    vsData->setTextMatrix(0, ColId, QStringLiteral("Id"));
    vsData->setTextMatrix(0, ColTexto, QString::fromUtf8(def.encabezado));
    vsData->setTextMatrix(0, ColEstado, QStringLiteral("Estado"));
    vsData->setColWidth(0, 240);
    vsData->setColWidth(ColTexto, 3045);
    vsData->setColWidth(ColEstado, 960);
    vsData->setColHidden(ColId, true);
    vsData->setColsClave({ColId});
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(300, 300);
    // A double click edits the row, as Modificar does.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { Modificar(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    aspectoCatalogo(this);
}

// The keys match the toolbar entries above; "E" reaches here and does nothing.
void CatalogoSimpleLista::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("N"))
            Nuevo();
        else if (clave == QLatin1String("M"))
            Modificar();
        else if (clave == QLatin1String("S"))
            close();
        // "E": no record of these catalogs is deleted.
    });
}

void CatalogoSimpleLista::Recargar()
{
    // Cuts the grid back to its header row, then appends one row per record from option 01,
    // reading the id, text and Estado columns by the names in def_.
    vsData->setRows(1);
    db::ServerCall c(QString::fromLatin1(def_.procGet));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    const QString colId = QString::fromLatin1(def_.colId);
    const QString colTexto = QString::fromLatin1(def_.colTexto);
    for (int i = 0; i < r.rowCount(); ++i)
        vsData->AddItem(
            {r.value(i, colId).str(), r.value(i, colTexto).str(), r.value(i, QStringLiteral("Estado")).str()}, ColId);
    vsData->AutoSize(ColId);
}

QString CatalogoSimpleLista::idSeleccionado() const
{
    // Row 0 is the header, so a current row of 0, a grid with only the header, or a row past the
    // end all yield an empty id.
    const int r = vsData->Row();
    if (r <= 0 || vsData->Rows() <= 1 || r >= vsData->Rows())
        return {};
    return vsData->TextMatrix(r, ColId);
}

// ---- Details

CatalogoDetalle::CatalogoDetalle(const QString& nombre, const QString& titulo, bool conEstado, bool panelEtiquetas)
    : panelEtiquetas_(panelEtiquetas)
{
    // Fields sit in a two-column grid, labels in column 0 and the stretching fields in column 1.
    // With panelEtiquetas the panel is white and has no horizontal gap, so the yellow labels touch
    // their fields.
    setObjectName(nombre);
    setWindowTitle(titulo);
    fondo(this, kVerde);

    auto* panelCampos = new QFrame(this);
    panelCampos->setObjectName(QStringLiteral("pCampos"));
    if (panelEtiquetas)
        fondo(panelCampos, kBlanco);
    campos_ = new QGridLayout(panelCampos);
    campos_->setHorizontalSpacing(panelEtiquetas ? 0 : 8);
    campos_->setColumnStretch(1, 1);

    // The radio buttons exist from the start, so MostrarEstado and EstadoElegido can use them, and
    // Activo is checked, so a new record starts active.
    if (conEstado) {
        auto* estado = new QWidget(this);
        chkActivo = new QRadioButton(QStringLiteral("Activo"), estado);
        chkActivo->setObjectName(QStringLiteral("chkActivo"));
        chkInactivo = new QRadioButton(QStringLiteral("Inactivo"), estado);
        chkInactivo->setObjectName(QStringLiteral("chkInactivo"));
        chkActivo->setChecked(true);
        auto* h = new QHBoxLayout(estado);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(chkActivo);
        h->addWidget(chkInactivo);
        h->addStretch();
        // Added last by terminar(), after the window's own fields.
        estado->setObjectName(QStringLiteral("pEstado"));
        estado->hide();
    }

    // Audit block: heading white on black, values on grey.
    auto* auditoria = new QFrame(this);
    auditoria->setObjectName(QStringLiteral("pAuditoria"));
    fondo(auditoria, kGris);
    auto* titulo2 = new QLabel(QStringLiteral("Informacion de Auditoria"), auditoria);
    titulo2->setAlignment(Qt::AlignCenter);
    {
        QPalette p = titulo2->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        titulo2->setPalette(p);
        titulo2->setAutoFillBackground(true);
    }
    // The minimum width keeps the audit columns from collapsing while their labels are still
    // empty.
    auto etiqueta = [auditoria](const char* nombre) {
        auto* l = new QLabel(auditoria);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setMinimumWidth(150);
        return l;
    };
    IdUsuarioCrea = etiqueta("IdUsuarioCrea");
    FechaCrea = etiqueta("FechaCrea");
    IdUsuarioModifica = etiqueta("IdUsuarioModifica");
    FechaModifica = etiqueta("FechaModifica");
    auto* ga = new QGridLayout(auditoria);
    ga->addWidget(titulo2, 0, 0, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Generado Por:"), auditoria), 1, 0);
    ga->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), auditoria), 1, 1);
    ga->addWidget(IdUsuarioCrea, 2, 0);
    ga->addWidget(IdUsuarioModifica, 2, 1);
    ga->addWidget(FechaCrea, 3, 0);
    ga->addWidget(FechaModifica, 3, 1);

    // Buttons on a dark-grey panel.
    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("pBotones"));
    fondo(botones, kGrisOscuro);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), botones);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), botones);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);
    auto* hb = new QHBoxLayout(botones);
    hb->addStretch();
    hb->addWidget(btActualizar);
    hb->addWidget(btRegresar);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(panelCampos);
    v->addWidget(auditoria);
    v->addWidget(botones);
}

// Each call fills the next row (filas_). An empty text puts the field alone in column 1 and
// returns null. The buddy lets the label's mnemonic focus the field.
QLabel* CatalogoDetalle::agregarCampo(const QString& texto, QWidget* campo)
{
    QLabel* l = nullptr;
    if (!texto.isEmpty()) {
        l = new QLabel(texto);
        l->setBuddy(campo);
        if (panelEtiquetas_) {
            fondo(l, kAmarillo);
            l->setContentsMargins(6, 4, 12, 4);
        }
        campos_->addWidget(l, filas_, 0);
    }
    campos_->addWidget(campo, filas_, 1);
    ++filas_;
    return l;
}

// Must run after a subclass has added its own fields, so the status row comes last, and before the
// window is shown; CatalogoSimpleDetalle calls it at the end of its constructor.
void CatalogoDetalle::terminar()
{
    if (chkActivo) {
        QWidget* estado = chkActivo->parentWidget();
        estado->show();
        agregarCampo(QStringLiteral("Estado:"), estado);
    }
    aspectoCatalogo(this);
}

// A new record loads nothing, so its fields keep their defaults ("Auto.." id, Activo).
void CatalogoDetalle::Activate()
{
    // Editing: each return to the window shows the record as the server has it.
    if (!gBandera)
        GetDatos();
}

void CatalogoDetalle::Grabar()
{
    // A failed validation has already shown its own message; nothing is sent.
    if (!Validar())
        return;
    const db::Answer r = Ejecutar(Sentencia(gBandera));
    // Success is an empty "Error" column in the first row; any text there is shown and the window
    // stays open, with the list not reloaded.
    const QString error = r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeDetalle(error);
        return;
    }
    // The list reloads before the detail closes, so the saved record shows at once.
    if (lista_)
        lista_->Recargar();
    close();
}

void CatalogoDetalle::MostrarAuditoria(const db::Answer& a, const QString& patron)
{
    IdUsuarioCrea->setText(a.value(0, QStringLiteral("IdUsuarioCrea")).str());
    FechaCrea->setText(fechaAuditoria(a.value(0, QStringLiteral("FechaCrea")), patron));
    IdUsuarioModifica->setText(a.value(0, QStringLiteral("IdUsuarioModifica")).str());
    FechaModifica->setText(fechaAuditoria(a.value(0, QStringLiteral("FechaModifica")), patron));
}

// Only for details built with conEstado, as chkActivo is null otherwise. Any value but "A", null
// included, shows Inactivo.
void CatalogoDetalle::MostrarEstado(const db::Value& estado)
{
    if (estado.str() == QLatin1String("A"))
        chkActivo->setChecked(true);
    else
        chkInactivo->setChecked(true);
}

// The same precondition as MostrarEstado; the result is "A" or "I", the values MostrarEstado
// reads.
QString CatalogoDetalle::EstadoElegido() const
{
    return chkActivo->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
}

void CatalogoDetalle::MensajeDetalle(const QString& texto)
{
    prompts().mensaje(texto, QStringLiteral("Error"), Icono::Critico, Botones::Ok);
}

// ---- One-text catalogs

CatalogoSimpleDetalle::CatalogoSimpleDetalle(const DefinicionSimple& def)
    : CatalogoDetalle(QString::fromLatin1(def.detalle), QString::fromUtf8(def.tituloDetalle), true, true), def_(def)
{
    // The id box cannot be edited or focused. It reads "Auto.." for a new record, and setClave
    // replaces that with the id of the record being edited.
    cajaId = new QLineEdit(QStringLiteral("Auto.."), this);
    cajaId->setObjectName(QString::fromLatin1(def.colId));
    cajaId->setReadOnly(true);
    cajaId->setFocusPolicy(Qt::NoFocus);
    cajaId->setMaximumWidth(120);
    cajaTexto = new QLineEdit(this);
    cajaTexto->setObjectName(QString::fromLatin1(def.colTexto));
    cajaTexto->setMaxLength(150);
    cajaTexto->setMinimumWidth(320);
    agregarCampo(QStringLiteral("Codigo:"), cajaId);
    agregarCampo(QString::fromUtf8(def.etiqueta), cajaTexto);
    terminar();
    // Enter and Esc move between the fields.
    setNavegacionEnterEsc(true);
}

void CatalogoSimpleDetalle::setClave(const QString& id)
{
    cajaId->setText(id);
}

// Reads one record with option 02, passing the id as an integer parameter named after colId; the
// text "Auto.." would convert to 0.
void CatalogoSimpleDetalle::GetDatos()
{
    db::ServerCall c(QString::fromLatin1(def_.procGet));
    c.opcion(QStringLiteral("02")).integer(QString::fromLatin1(def_.colId), cajaId->text().toLongLong());
    const db::Answer a = Ejecutar(c);
    cajaTexto->setText(a.value(0, QString::fromLatin1(def_.colTexto)).str());
    MostrarAuditoria(a, QStringLiteral("dd-MMM-yyyy"));
    MostrarEstado(a.value(0, QStringLiteral("Estado")));
}

bool CatalogoSimpleDetalle::Validar()
{
    // Text made only of blanks counts as empty.
    if (cajaTexto->text().trimmed().isEmpty()) {
        MensajeDetalle(QString::fromUtf8(def_.mensajeVacio));
        return false;
    }
    return true;
}

// A new record goes as option 01 with no id, leaving the server to give one; an edit goes as 02
// with the id. Both send the text, the user and the status.
db::ServerCall CatalogoSimpleDetalle::Sentencia(bool nuevo) const
{
    db::ServerCall c(QString::fromLatin1(def_.procSet));
    c.opcion(nuevo ? QStringLiteral("01") : QStringLiteral("02"));
    if (!nuevo)
        c.integer(QString::fromLatin1(def_.colId), cajaId->text().toLongLong());
    c.text(QString::fromLatin1(def_.colTexto), cajaTexto->text())
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Estado"), EstadoElegido());
    return c;
}
