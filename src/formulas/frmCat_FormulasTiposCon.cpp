/*
 * Catalogue window for formula classifications. Nothing is read until Enter is pressed in the
 * search box. A search sends zubGetFormulas option "C" with the typed text and rebuilds the list.
 * "Nuevo" and "Modificar" ask for a name and send zubSetFormulas option "B" (add) or "C" (rename,
 * with the hidden id). grabar runs the call, shows ERRDESC when ERROR is 1, and otherwise searches
 * again with the same text, so the change appears only if it matches. Closing the window shows the
 * main menu.
 */
#include "formulas/frmCat_FormulasTiposCon.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

frmCat_FormulasTiposCon::frmCat_FormulasTiposCon()
{
    setObjectName(QStringLiteral("frmCat_FormulasTiposCon"));
    setWindowTitle(QStringLiteral("Clasificaciones de Formulas"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    lCatalogos = new QLabel(QStringLiteral("• Clasificacion de Formulas"), this);
    lCatalogos->setObjectName(QStringLiteral("lCatalogos"));
    QFont f = lCatalogos->font();
    f.setBold(true);
    // The heading is bold at 1.4 times the inherited point size.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lCatalogos->setFont(f);

    cNuevo = formulas::botonCatalogo(this, "cNuevo", "Nuevo", QStyle::SP_FileIcon);
    cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    cModificar = formulas::botonCatalogo(this, "cModificar", "Modificar", QStyle::SP_FileDialogDetailedView);
    cSalida = formulas::botonCatalogo(this, "cSalida", "Salida", QStyle::SP_DialogCloseButton);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    // Search text is capped at 50 characters and typed through the uppercase filter.
    Consulta->setMaxLength(50);
    InstalarFiltro(Consulta, Filtro::Mayusculas);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("Codigo"), 0);
    lvData->agregarColumna(QStringLiteral("Clasificacion"), 5000);
    // The hidden column 0 holds IDFORMULACLA, which Modificar sends as the id to rename.
    lvData->setColOculta(0, true);
    lvData->setMinimumSize(420, 320);

    conectar(cNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    conectar(cModificar, &QPushButton::clicked, this, [this] { Modificar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });

    auto* botones = new QHBoxLayout;
    botones->addWidget(cNuevo);
    botones->addWidget(cModificar);
    botones->addStretch();
    botones->addWidget(cSalida);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lCatalogos);
    v->addLayout(botones);
    v->addWidget(Consulta);
    // The stretch factor 1 gives the list all the extra height when the window is resized.
    v->addWidget(lvData, 1);
    // The window is not fixed-size, unlike the picker dialogs; it also has a minimize button.
    resize(520, 480);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasTiposCon::Load()
{
    // Nothing is read until the first search.
    Consulta->setFocus();
}

void frmCat_FormulasTiposCon::Unload(bool&)
{
    MostrarMenu();
}

bool frmCat_FormulasTiposCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only Enter in the search box is handled. Every other key returns false without going through
    // Form::KeyPreview.
    if (destino == Consulta && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        accion([this] { GetClasificaciones(); });
        return true;
    }
    return false;
}

void frmCat_FormulasTiposCon::GetClasificaciones()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // The text is sent as typed; an empty box still runs the query.
    c.add(QStringLiteral("OPCION"), QStringLiteral("C")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    // The rows are copied out before the list is cleared, so the old list is touched only once an
    // answer is in hand.
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IDFORMULACLA")).str(),
                             r.value(i, QStringLiteral("CLASIFICACION")).str()};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // "Modificar" acts on the selected classification whenever the list holds any: the one chosen
    // before (found again by its id), else the first.
    lvData->elegirPrimeroSiNinguno();
}

QString frmCat_FormulasTiposCon::pedirNombre(const QString& titulo, const QString& propuesta)
{
    // The answer is uppercased but not trimmed. For example, " ab " comes back as " AB ". Only a
    // blank or all-space answer is rejected.
    const QString nombre = prompts().inputBox(QStringLiteral("CLASIFICACION:"), titulo, propuesta).toUpper();
    if (nombre.trimmed().isEmpty()) {
        prompts().mensaje(QStringLiteral("INGRESE UNA CLASIFICACION VALIDA"), tituloAplicacion(), Icono::Ninguno,
                          Botones::Ok);
        return {};
    }
    return nombre;
}

void frmCat_FormulasTiposCon::grabar(const db::ServerCall& c)
{
    const db::Answer r = Ejecutar(c);
    // Only an ERROR value of 1 counts as a refusal; any other value falls through to the new
    // search.
    if (ValorNumerico(r.value(0, QStringLiteral("ERROR"))) == 1) {
        // Refused: the list stays as it was.
        prompts().mensaje(r.value(0, QStringLiteral("ERRDESC")).str(), tituloAplicacion(), Icono::Ninguno, Botones::Ok);
        return;
    }
    // The new search reuses the box's current text, so a new or renamed classification shows only
    // if it matches that text.
    GetClasificaciones();
}

void frmCat_FormulasTiposCon::Nuevo()
{
    const QString nombre = pedirNombre(QStringLiteral("NUEVA"), QString());
    if (nombre.isEmpty())
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("B")).text(QStringLiteral("CLASIFICACION"), nombre);
    grabar(c);
}

void frmCat_FormulasTiposCon::Modificar()
{
    // SelectedItem is asked for only when the list has rows; with none, Modificar does nothing.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // The current name from column 1 is offered as the starting text.
    const QString nombre = pedirNombre(QStringLiteral("MODIFICAR"), ListView::texto(it, 1));
    if (nombre.isEmpty())
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("C"))
        .text(QStringLiteral("CLASIFICACION"), nombre)
        .add(QStringLiteral("IDFORMULACLA"), formulas::numeroDe(ListView::texto(it, 0)));
    grabar(c);
}
