#include "formulas/frmCon_ArticulosTipoProveedor.h"
#include "db/Answer.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoPorDefecto = 1440;
}

frmCon_ArticulosTipoProveedor::frmCon_ArticulosTipoProveedor()
{
    setObjectName(QStringLiteral("frmCon_ArticulosTipoProveedor"));
    setWindowTitle(QStringLiteral("Consulta de Articulos, Tipo y Proveedor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    Consulta->installEventFilter(this);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("Id"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C1"));
    lvData->agregarColumna(QStringLiteral("Codigo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C2"));
    lvData->agregarColumna(QStringLiteral("Articulo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C3"));
    lvData->agregarColumna(QStringLiteral("Tipo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C4"));
    lvData->agregarColumna(QStringLiteral("Proveedor"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C5"));
    lvData->agregarColumna(QStringLiteral("Costo P/KU"), kAnchoPorDefecto, Qt::AlignRight, QStringLiteral("C6"));
    // The supplier id has no tag, so no key of its own in the settings file: it is never stored and
    // stays hidden.
    lvData->agregarColumna(QStringLiteral("IDProveedor"), 0);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    resize(760, 420);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString frmCon_ArticulosTipoProveedor::archivoIni() const { return rutaPrograma(QStringLiteral("QxConfig.Ini")); }

QString frmCon_ArticulosTipoProveedor::seccion() const { return gIdUsuario + QStringLiteral("-CAT2"); }

void frmCon_ArticulosTipoProveedor::Load()
{
    for (int c = ColTipoId; c < ColProveedorId; ++c) {
        // A stored 0 keeps a column the user closed; only a missing or unreadable width takes the default.
        const QString leido = LeerIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(kAnchoPorDefecto));
        const double ancho = ValorNumerico(leido);
        const bool numero = !leido.trimmed().isEmpty() && (ancho != 0 || leido.trimmed().startsWith(QLatin1Char('0')));
        lvData->setColAncho(c, !numero || ancho >= 1e6 ? kAnchoPorDefecto : qMax(0, int(ancho)));
    }
    for (int c : {int(ColTipoId), int(ColProveedorId)}) {
        lvData->setColAncho(c, 0);
        lvData->setColOculta(c, true);
    }
    Consulta->setFocus();
}

void frmCon_ArticulosTipoProveedor::Unload(bool&)
{
    for (int c = ColTipoId; c < ColProveedorId; ++c)
        EscribirIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(c == ColTipoId ? 0 : lvData->colAncho(c)));
    if (Forms::existe<frmCat_FormulasData>())
        habilitarYEnfocar(Formulario<frmCat_FormulasData>());
}

void frmCon_ArticulosTipoProveedor::BuscarArticulos()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("24")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c, QStringLiteral("S"));
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IDTIPOARTICULO")).str(), r.value(i, QStringLiteral("IDARTICULO")).str(),
                             r.value(i, QStringLiteral("DESCRIPCION")).str(), r.value(i, QStringLiteral("TIPO")).str(),
                             r.value(i, QStringLiteral("PROVEEDOR")).str(),
                             Format(r.value(i, QStringLiteral("COSTO")).toDouble(), QStringLiteral("##,##0.00")),
                             r.value(i, QStringLiteral("IDPROVEEDOR")).str()};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    lvData->setColAncho(ColProveedorId, 0);
}

bool frmCon_ArticulosTipoProveedor::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (destino == Consulta) {
        if (enter)
            accion([this] { BuscarArticulos(); });
        else if (esc)
            close();
        return enter || esc;
    }
    if (destino == lvData || destino == lvData->viewport()) {
        if (enter)
            accion([this] { Elegir(); });
        else if (esc)
            Consulta->setFocus();
        return enter || esc;
    }
    return false;
}

bool frmCon_ArticulosTipoProveedor::eventFilter(QObject* o, QEvent* e)
{
    if (o == Consulta && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
        lvData->setFocus();
    return Form::eventFilter(o, e);
}

void frmCon_ArticulosTipoProveedor::Elegir()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // A new component of the editor's version with this article, type and supplier.
    gBandera = true;
    gFormOrigen = this;
    frmCat_FormulasIng* d = Formulario<frmCat_FormulasIng>();
    d->IdArticulo->setText(ListView::texto(it, ColCodigo));
    d->Articulo->setText(ListView::texto(it, ColArticulo));
    setTag(d->IdTipoArticulo, ListView::texto(it, ColTipoId));
    d->IdTipoArticulo->setText(ListView::texto(it, ColTipo));
    setTag(d->IdProveedor, ListView::texto(it, ColProveedorId));
    d->IdProveedor->setText(ListView::texto(it, ColProveedor));
    setEnabled(false);
    mostrar(d);
}
