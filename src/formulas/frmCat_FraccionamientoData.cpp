/*
 * Adds one packing material, with its quantity, to a staged packaging and measure combination.
 * Load records the packaging and measure ids of the combination selected in the wizard. The user
 * searches in Consulta, moves to the list and then to Cantidad, and Enter in Cantidad runs
 * Agregar. Agregar sends the staging key from the tag with the recorded ids, the chosen
 * presentation and the quantity. After a successful call it refreshes the wizard's packing list
 * and closes. Unload re-enables the wizard.
 */
#include "formulas/frmCat_FraccionamientoData.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "lookup/TeclasConsulta.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// nullptr when no wizard window exists, so every caller checks before using it.
frmCat_Fraccionamiento* asistente()
{
    return Forms::existe<frmCat_Fraccionamiento>() ? Formulario<frmCat_Fraccionamiento>() : nullptr;
}
} // namespace

frmCat_FraccionamientoData::frmCat_FraccionamientoData()
{
    setObjectName(QStringLiteral("frmCat_FraccionamientoData"));
    setWindowTitle(QStringLiteral("Agregar Empaque"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    Consulta->installEventFilter(this);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("IdPresentacion"), 0);
    lvData->agregarColumna(QStringLiteral("Articulo"), 6500);
    lvData->setColOculta(0, true);
    lvData->setMinimumSize(460, 260);

    Cantidad = new QLineEdit(this);
    Cantidad->setObjectName(QStringLiteral("Cantidad"));
    Cantidad->setMaxLength(5);
    Cantidad->setAlignment(Qt::AlignRight);
    Cantidad->setMaximumWidth(90);
    InstalarFiltro(Cantidad, Filtro::Decimal);
    SeleccionarAlEntrar(Cantidad);

    auto* hc = new QHBoxLayout;
    hc->addStretch();
    hc->addWidget(new QLabel(QStringLiteral("Cantidad:"), this));
    hc->addWidget(Cantidad);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    v->addLayout(hc);
    resize(500, 380);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// With no selected combination in the wizard, empaque_ and medida_ keep the values they already
// held.
void frmCat_FraccionamientoData::Load()
{
    // The combination the packing is for: the one selected in the wizard now.
    if (frmCat_Fraccionamiento* w = asistente())
        if (QTreeWidgetItem* it = w->lvEM->count() > 0 ? w->lvEM->SelectedItem() : nullptr) {
            empaque_ = ListView::texto(it, frmCat_Fraccionamiento::EmEmpaque);
            medida_ = ListView::texto(it, frmCat_Fraccionamiento::EmMedida);
        }
    Consulta->setFocus();
}

void frmCat_FraccionamientoData::Unload(bool&)
{
    if (frmCat_Fraccionamiento* w = asistente())
        habilitarYEnfocar(w);
}

// The shared lookup handling is tried first, on Consulta and lvData: it can run a search or move
// the focus to Cantidad. Only what it leaves unhandled reaches the Cantidad checks below.
bool frmCat_FraccionamientoData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    if (teclasConsulta::enterEsc(this, destino, e, Consulta, lvData, [this] { GetPresentacionesEmpaque(); },
                                 [this] { Cantidad->setFocus(); }))
        return true;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    // Every other key, and Enter or Escape in any other widget, goes on unhandled.
    if (destino != Cantidad || (!enter && !esc))
        return false;
    if (enter)
        accion([this] { Agregar(); });
    else
        (lvData->count() > 0 ? static_cast<QWidget*>(lvData) : Consulta)->setFocus();
    return true;
}

// Installed on Consulta in the constructor: the Down key moves into the list when it has rows. The
// event is always passed on as well.
bool frmCat_FraccionamientoData::eventFilter(QObject* o, QEvent* e)
{
    if (teclasConsulta::abajoEnCaja(o, e, Consulta) && lvData->count() > 0)
        lvData->setFocus();
    return Form::eventFilter(o, e);
}

// Searches the presentations matching the typed text with option "S". The rows are read in full
// before the list is replaced.
void frmCat_FraccionamientoData::GetPresentacionesEmpaque()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("S")).text(QStringLiteral("Consulta"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IdPresentacion")).str(), r.value(i, QStringLiteral("Articulo")).str()};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // A picker: Agregar takes the selected item whenever the list holds any.
    lvData->elegirPrimeroSiNinguno();
}

// Checks, in this order, for a selected presentation, a quantity that can be read, and a quantity
// above zero. A zero, a negative value or a NaN all fail the last check.
void frmCat_FraccionamientoData::Agregar()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it) {
        MensajeError(QStringLiteral("Debe seleccionar un empaque"));
        return;
    }
    const auto leida = LeerCifraTecleada(Cantidad->text(), QStringLiteral("Cantidad"));
    if (!leida)
        return;
    const double cantidad = leida->valor;
    if (!(cantidad > 0)) {
        MensajeError(QStringLiteral("Debe seleccionar una cantidad"));
        return;
    }
    // Option "O" stages the row under the key from the tag, for the combination recorded in Load
    // and not the one selected in the wizard now.
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("O"))
        .text(QStringLiteral("IdLlave"), tag(this))
        .add(QStringLiteral("IdEmpaque"), formulas::numeroDe(empaque_))
        .add(QStringLiteral("IdMedida"), formulas::numeroDe(medida_))
        .add(QStringLiteral("IdPresentacion"), formulas::numeroDe(ListView::texto(it, 0)))
        .add(QStringLiteral("Cantidad"), formulas::numero(cantidad));
    // A refused addition keeps the dialog open with what was typed.
    if (!SinError(Ejecutar(c)))
        return;
    // Reloads the wizard's packing list so that the new row appears there before this dialog
    // closes.
    if (frmCat_Fraccionamiento* w = asistente())
        w->GetDet();
    close();
}
