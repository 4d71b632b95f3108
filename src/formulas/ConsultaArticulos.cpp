/*
 * Provides a base search window: an uppercase search box above a list view, with derived classes
 * supplying the search (Buscar) and the pick (Elegir). Load reads the saved width of every tagged
 * column from the ini file, in a section named after the user and the section given to the
 * constructor. It then hides column 0 and the untagged columns. Unload writes the tagged widths
 * back, with column 0 written as 0. Keys go through teclasConsulta: enterEsc picks between Buscar
 * and Elegir, and a Down press in the box moves focus to the list.
 */
#include "formulas/ConsultaArticulos.h"
#include "lookup/TeclasConsulta.h"
#include "platform/Combos.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

ConsultaArticulos::ConsultaArticulos(const QString& nombre, const QString& titulo, const QString& seccion, int ancho)
    : seccion_(seccion)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Title bar with a close button only; no minimize or maximize button is requested.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    // Lets eventFilter see the box's key events, so a Down press there can hand focus to the list.
    Consulta->installEventFilter(this);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    resize(ancho, 420);
    // Centred on the primary screen's free area after the size is set; with no primary screen the
    // window keeps its default position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString ConsultaArticulos::archivoIni() const { return rutaPrograma(QStringLiteral("QxConfig.Ini")); }

// The user id is joined to the section with a hyphen: for a user "U1" and a section "Art" the key
// group is "U1-Art", so each user keeps separate widths.
QString ConsultaArticulos::seccion() const { return gIdUsuario + QLatin1Char('-') + seccion_; }

void ConsultaArticulos::Load()
{
    for (int c = 0; c < lvData->columnas(); ++c) {
        // Only tagged columns are persisted; the tag is the ini key, so an untagged column has
        // nothing to read.
        if (lvData->colTag(c).isEmpty())
            continue;
        // A stored 0 keeps a column the user closed; only a missing or unreadable width takes the default.
        const QString leido = LeerIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(kAnchoPorDefecto));
        const double ancho = ValorNumerico(leido);
        // A value counts as a number when it is not blank and either reads as non-zero or starts
        // with '0'. "0" counts and gives width 0. A text that reads as 0 without a leading '0'
        // does not count.
        const bool numero = !leido.trimmed().isEmpty() && (ancho != 0 || leido.trimmed().startsWith(QLatin1Char('0')));
        // Worked cases: "2000" gives 2000; "-5" is clamped by qMax to 0; "1e7" reaches the 1e6 cap
        // and, like an unreadable value, falls back to 1440.
        lvData->setColAnchoGuardado(c, !numero || ancho >= 1e6 ? kAnchoPorDefecto : qMax(0, int(ancho)));
    }
    // Runs after every saved width has been applied, so column 0 and the untagged columns end up
    // hidden at width 0 whatever was stored for them.
    for (int c = 0; c < lvData->columnas(); ++c)
        if (c == 0 || lvData->colTag(c).isEmpty()) {
            lvData->setColAncho(c, 0);
            lvData->setColOculta(c, true);
        }
    Consulta->setFocus();
}

void ConsultaArticulos::Unload(bool&)
{
    // Only tagged columns are written. Column 0 is written as 0 whatever its current width,
    // matching how Load hides it.
    for (int c = 0; c < lvData->columnas(); ++c)
        if (!lvData->colTag(c).isEmpty())
            EscribirIni(archivoIni(), seccion(), lvData->colTag(c), QString::number(c == 0 ? 0 : lvData->colAncho(c)));
}

bool ConsultaArticulos::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Both actions are handed to teclasConsulta::enterEsc, which decides from the key and the
    // target widget which one runs and whether the event is consumed.
    return teclasConsulta::enterEsc(this, destino, e, Consulta, lvData, [this] { Buscar(); }, [this] { Elegir(); });
}

bool ConsultaArticulos::eventFilter(QObject* o, QEvent* e)
{
    if (teclasConsulta::abajoEnCaja(o, e, Consulta))
        lvData->setFocus();
    return Form::eventFilter(o, e);
}
