/*
 * Helpers shared by the box-opening windows. They read and write each user's column widths in the
 * program folder's QxConfig.Ini, check that an order number or id text is a 32-bit whole number
 * before it is sent, and build panels and labels with a background colour. leerAnchos and
 * guardarAnchos use the same section (user id plus suffix) and the same key (column tag), so a
 * window that calls both with one suffix gets back the widths it saved.
 */
#include "delivery/Aperturas.h"
#include "orders/Comun.h"
#include "platform/ListView.h"
#include "platform/Prompts.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Globales.h"
#include <QFrame>
#include <QLabel>
#include <limits>

namespace aperturas {

namespace {
constexpr int kAnchoPorDefecto = 1440;

QString archivoIni() { return rutaPrograma(QStringLiteral("QxConfig.Ini")); }
} // namespace

void leerAnchos(ListView* lista, const QString& sufijo)
{
    const ini::Contenido ini(archivoIni());
    for (int c = 0; c < lista->columnas(); ++c) {
        // The text "1440" is returned when the key is missing. A stored value is used only if it
        // is valid, non-empty, read completely and not negative: "0" stays 0, while "-5" falls
        // back to 1440.
        const LecturaNumero l =
            LeerNumero(ini.leer(gIdUsuario + sufijo, lista->colTag(c), QString::number(kAnchoPorDefecto)), TipoNumero::Entero32);
        // A stored 0 keeps a column the user closed; only a missing or unreadable width takes the default.
        lista->setColAnchoGuardado(c, l.valido() && !l.vacio && l.completo && l.entero >= 0 ? int(l.entero) : kAnchoPorDefecto);
    }
}

void guardarAnchos(ListView* lista, const QString& sufijo)
{
    // Every column's current width is written, including hidden columns at 0.
    for (int c = 0; c < lista->columnas(); ++c)
        EscribirIni(archivoIni(), gIdUsuario + sufijo, lista->colTag(c), QString::number(lista->colAncho(c)));
}

std::optional<qint64> numero(const QString& texto, const QString& que)
{
    bool ok = false;
    // Trimmed before parsing, so " 12 " is accepted.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // The parse allows 64 bits but the range is 32 bits: "3000000000" parses but is above
    // 2147483647, so it is refused.
    if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return n;
    // The message quotes the text as it was given, before trimming.
    MensajeError(QStringLiteral("%1 no es un numero valido: \"%2\"").arg(que, texto));
    return std::nullopt;
}

QFrame* panel(QWidget* padre, quint32 bgr)
{
    auto* f = new QFrame(padre);
    ordenes::fondo(f, bgr);
    return f;
}

QLabel* etiqueta(QWidget* padre, const QString& texto, quint32 bgr, const QString& nombre)
{
    auto* l = new QLabel(texto, padre);
    // The object name is set only when one is given, so callers can leave it out.
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    ordenes::fondo(l, bgr);
    return l;
}

} // namespace aperturas
