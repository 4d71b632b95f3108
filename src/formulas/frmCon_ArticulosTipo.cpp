#include "formulas/frmCon_ArticulosTipo.h"
#include "db/Answer.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasNew.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoPorDefecto = 1440;
}

frmCon_ArticulosTipo::frmCon_ArticulosTipo()
{
    setObjectName(QStringLiteral("frmCon_ArticulosTipo"));
    setWindowTitle(QStringLiteral("Consulta de Articuos y Tipos"));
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
    lvData->agregarColumna(QStringLiteral("Costo P/KU"), kAnchoPorDefecto, Qt::AlignRight, QStringLiteral("C5"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    resize(640, 420);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString frmCon_ArticulosTipo::archivoIni() const { return rutaPrograma(QStringLiteral("QxConfig.Ini")); }

QString frmCon_ArticulosTipo::seccion() const { return gIdUsuario + QStringLiteral("-CAT"); }

void frmCon_ArticulosTipo::Load()
{
    for (int c = 0; c < lvData->columnas(); ++c) {
        // A stored 0 keeps a column the user closed; only a missing or unreadable width takes the default.
        const QString leido = LeerIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(kAnchoPorDefecto));
        const double ancho = ValorNumerico(leido);
        const bool numero = !leido.trimmed().isEmpty() && (ancho != 0 || leido.trimmed().startsWith(QLatin1Char('0')));
        lvData->setColAncho(c, !numero || ancho >= 1e6 ? kAnchoPorDefecto : qMax(0, int(ancho)));
    }
    lvData->setColAncho(0, 0);
    lvData->setColOculta(0, true);
    Consulta->setFocus();
}

void frmCon_ArticulosTipo::Unload(bool&)
{
    for (int c = 0; c < lvData->columnas(); ++c)
        EscribirIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(c == 0 ? 0 : lvData->colAncho(c)));
    if (tag(this) == QLatin1String("1")) {
        if (Forms::existe<frmCat_FormulasNew>())
            habilitarYEnfocar(Formulario<frmCat_FormulasNew>());
    } else if (tag(this) == QLatin1String("2")) {
        if (Forms::existe<frmCat_FormulasData>())
            habilitarYEnfocar(Formulario<frmCat_FormulasData>());
    }
}

void frmCon_ArticulosTipo::BuscarArticulosTipo()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("5")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c, QStringLiteral("S"));
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IDTIPOARTICULO")).str(), r.value(i, QStringLiteral("IDARTICULO")).str(),
                             r.value(i, QStringLiteral("DESCRIPCION")).str(), r.value(i, QStringLiteral("TIPO")).str(),
                             Format(r.value(i, QStringLiteral("COSTO")).toDouble(), QStringLiteral("##,##0.00"))};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
}

bool frmCon_ArticulosTipo::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (destino == Consulta) {
        if (enter)
            accion([this] { BuscarArticulosTipo(); });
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

bool frmCon_ArticulosTipo::eventFilter(QObject* o, QEvent* e)
{
    if (o == Consulta && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
        lvData->setFocus();
    return Form::eventFilter(o, e);
}

void frmCon_ArticulosTipo::Elegir()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    const QString id = ListView::texto(it, 0);
    const QString codigo = ListView::texto(it, 1);
    const QString descripcion = ListView::texto(it, 2);
    const QString tipo = ListView::texto(it, 3);
    const auto sinBlancosFinales = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    if (tag(this) == QLatin1String("1")) {
        frmCat_FormulasNew* d = Formulario<frmCat_FormulasNew>();
        d->Articulo->setText(sinBlancosFinales(descripcion) + QLatin1Char(' ') + sinBlancosFinales(tipo));
        setTag(d->Articulo, codigo);
        d->IdTipoArticulo->setText(id);
        close();
    } else if (tag(this) == QLatin1String("2")) {
        // A component of the editor's version, without a supplier.
        gBandera = true;
        gFormOrigen = this;
        frmCat_FormulasIng* d = Formulario<frmCat_FormulasIng>();
        d->IdArticulo->setText(codigo);
        d->Articulo->setText(descripcion);
        setTag(d->IdTipoArticulo, id);
        d->IdTipoArticulo->setText(tipo);
        setTag(d->IdProveedor, QString());
        d->IdProveedor->setText(QStringLiteral("N/A"));
        setEnabled(false);
        mostrar(d);
    }
}
