/*
 * Order window for one box-opening order. It shows the header (date, from, to, notes) and the
 * order's lines, read with options C and F of zubGetProdAbrirCajas for the number the list window
 * put in Numero. Activate reloads both each time. Ins opens the article picker with this window
 * disabled. Del removes the selected line with option C of zubSetProdAbrirCajas and then reloads
 * the lines. Column widths are kept under the user's "-AbrirData" section, and the IDTABLA column
 * is forced to zero width after loading and before saving.
 */
#include "delivery/frmMov_AperturasData.h"
#include "delivery/Aperturas.h"
#include "delivery/frmMov_AperturasArtCon.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr quint32 kAmarillo = 0xC0FFFF;
constexpr quint32 kVerde = 0x80FF80;
// One suffix serves both Load and Unload, so widths come back from the section they were saved to.
const QString kSeccion = QStringLiteral("-AbrirData");

QString fecha(const db::Value& v)
{
    return v.isNull() ? QString() : Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy"));
}

// Option `opcion` of the order numbered `numero`; nothing (after saying why) when that is no order number.
std::optional<db::Answer> leerOrden(const QString& numero, const QString& opcion)
{
    // An unreadable Numero shows a message and gives nothing, so the callers leave the window as
    // it was.
    const auto n = aperturas::numero(numero, QStringLiteral("El numero de orden"));
    if (!n)
        return std::nullopt;
    db::ServerCall c(QStringLiteral("zubGetProdAbrirCajas"));
    c.add(QStringLiteral("OPCION"), opcion).integer(QStringLiteral("NUMERO"), *n);
    return Ejecutar(c);
}

} // namespace

frmMov_AperturasData::frmMov_AperturasData()
{
    setObjectName(QStringLiteral("frmMov_AperturasData"));
    setWindowTitle(QStringLiteral("Orden de Apertura de Cajas"));
    ordenes::fondo(this, 0xC0FFC0);

    QFrame* cabecera = aperturas::panel(this, kAmarillo);
    auto* g = new QGridLayout(cabecera);
    const char* titulos[] = {"FECHA:", "SALE DE:", "ENTRA EN:", "NOTAS:"};
    const char* nombres[] = {"Fecha", "SaleDe", "EntraEn", "Notas"};
    // Filled in the loop, then named in the order of titulos: Fecha, SaleDe, EntraEn, Notas.
    QLabel* valores[4];
    for (int i = 0; i < 4; ++i) {
        g->addWidget(aperturas::etiqueta(cabecera, QString::fromLatin1(titulos[i]), kVerde), i, 0);
        valores[i] = aperturas::etiqueta(cabecera, QString(), 0xFFFFFF, QString::fromLatin1(nombres[i]));
        valores[i]->setMinimumWidth(FlexGrid::twipsAPixeles(5500));
        g->addWidget(valores[i], i, 1);
    }
    Fecha = valores[0];
    SaleDe = valores[1];
    EntraEn = valores[2];
    Notas = valores[3];
    g->addWidget(new QLabel(QStringLiteral("NUMERO"), cabecera), 0, 2, Qt::AlignCenter);
    Numero = new QLabel(cabecera);
    Numero->setObjectName(QStringLiteral("Numero"));
    Numero->setFont(ordenes::letra("MS Sans Serif", 24));
    Numero->setAlignment(Qt::AlignCenter);
    Numero->setMinimumWidth(FlexGrid::twipsAPixeles(2000));
    // The number spans rows 1 to 3 of the third column, beside the header values.
    g->addWidget(Numero, 1, 2, 3, 1);

    QFrame* leyenda = aperturas::panel(this, kAmarillo);
    auto* l = new QVBoxLayout(leyenda);
    l->addWidget(new QLabel(QStringLiteral("INSTRUCCIONES: \"[]\" SIGNIFICA UNA TECLA DE SU TECLADO"), leyenda));
    for (const char* t : {" [Ins] o [Insert]  Agregar un artículo", " [Del] o [Supr]  Eliminar artículo", " [Esc] o [Escape]  Salir"})
        l->addWidget(aperturas::etiqueta(leyenda, QString::fromUtf8(t), kVerde));

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // IDTABLA comes first: it is the line id that EliminarLinea reads through ListView::texto.
    const char* columnas[] = {"IDTABLA", "Codigo", "Articulo", "De:", "Cantidad", "A:", "Cantidad"};
    for (int c = 0; c < 7; ++c)
        lvData->agregarColumna(QString::fromLatin1(columnas[c]), 1440, c == 4 || c == 6 ? Qt::AlignRight : Qt::AlignLeft,
                               QStringLiteral("C%1").arg(c + 1));
    lvData->setFixedSize(FlexGrid::twipsAPixeles(11000), FlexGrid::twipsAPixeles(3600));
    // The filter lets Ins and Del act on the list when the key is released.
    lvData->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera);
    v->addWidget(leyenda);
    v->addWidget(lvData);
    ordenes::ventanaFija(this, true);
    // Given back by the picker, the focus returns to the lines so Del works at once.
    setFocusProxy(lvData);
}

void frmMov_AperturasData::ocultarId()
{
    // Width 0 together with hidden, so a non-zero saved width for IDTABLA never makes the id show.
    lvData->setColAncho(0, 0);
    lvData->setColOculta(0, true);
}

void frmMov_AperturasData::Load()
{
    aperturas::leerAnchos(lvData, kSeccion);
    // Runs after the widths are read, so it overrides any width saved for the id column.
    ocultarId();
}

void frmMov_AperturasData::Activate()
{
    const std::optional<db::Answer> a = leerOrden(Numero->text(), QStringLiteral("C"));
    if (!a)
        return;
    const db::Answer& r = *a;
    // An order the server does not know shows an empty header and no lines.
    const bool hay = r.rowCount() > 0;
    // Each field checks hay, so value(0, ...) is read only when a first row exists.
    Fecha->setText(hay ? fecha(r.value(0, QStringLiteral("FECHA"))) : QString());
    SaleDe->setText(hay ? r.value(0, QStringLiteral("SALE")).str() : QString());
    EntraEn->setText(hay ? r.value(0, QStringLiteral("ENTRA")).str() : QString());
    Notas->setText(hay ? r.value(0, QStringLiteral("NOTAS")).str() : QString());
    // The lines are reloaded after the header; GetDetalleApertura checks Numero again on its own.
    GetDetalleApertura();
}

void frmMov_AperturasData::GetDetalleApertura()
{
    std::optional<db::Answer> a = leerOrden(Numero->text(), QStringLiteral("F"));
    if (!a)
        return;
    db::Answer& r = *a;
    lvData->limpiar();
    const QString patron = QStringLiteral("##,##0.00");
    for (; !r.eof(); r.moveNext())
        lvData->agregar({r[QStringLiteral("IDTABLA")].str(), r[QStringLiteral("CODIGO")].str(), r[QStringLiteral("ARTICULO")].str(),
                         r[QStringLiteral("DE")].str(), Format(r[QStringLiteral("CANTIDAD_O")].toDouble(), patron),
                         r[QStringLiteral("A")].str(), Format(r[QStringLiteral("CANTIDAD_D")].toDouble(), patron)});
    // Del removes the selected line whenever the list holds any: the one chosen before, else the first.
    lvData->elegirPrimeroSiNinguno();
}

void frmMov_AperturasData::Unload(bool&)
{
    // Hidden again before saving, so the id column is stored as 0 even if the user widened it.
    ocultarId();
    aperturas::guardarAnchos(lvData, kSeccion);
}

bool frmMov_AperturasData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Esc anywhere in the window closes it; other keys are left unhandled.
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// Ins and Del act when the key is released.
bool frmMov_AperturasData::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvData && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // While the picker is open this window is disabled, so a release that arrives then does
        // nothing. Auto-repeat is ignored, so holding Del removes only one line.
        if (!k->isAutoRepeat() && isEnabled()) {
            if (k->key() == Qt::Key_Insert) {
                accion([this] { AgregarLinea(); });
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                accion([this] { EliminarLinea(); });
                return true;
            }
        }
    }
    return Form::eventFilter(o, e);
}

void frmMov_AperturasData::keyReleaseEvent(QKeyEvent* e)
{
    // Ins released while the focus is in the window but not on the list also opens the picker.
    if (e->key() == Qt::Key_Insert && !e->isAutoRepeat() && isEnabled()) {
        accion([this] { AgregarLinea(); });
        return;
    }
    Form::keyReleaseEvent(e);
}

void frmMov_AperturasData::AgregarLinea()
{
    auto* picker = Formulario<frmMov_AperturasArtCon>();
    // The picker gives this window back when it closes, or the box count does after a saved line.
    setEnabled(false);
    mostrar(picker);
}

void frmMov_AperturasData::EliminarLinea()
{
    // The row count is checked first: an empty list has no line to remove.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // The line id is checked as a 32-bit whole number before it is sent.
    const auto id = aperturas::numero(ListView::texto(it), QStringLiteral("La linea"));
    if (!id)
        return;
    db::ServerCall c(QStringLiteral("zubSetProdAbrirCajas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("C")).integer(QStringLiteral("IDTABLA"), *id);
    // The lines are reloaded only on success; a refusal is shown through SinError.
    if (SinError(Ejecutar(c)))
        GetDetalleApertura();
}
