#include "shell/IndicadoresTeclado.h"
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <optional>

namespace {

QString& carpeta()
{
    static QString c = QStringLiteral("/sys/class/leds");
    return c;
}

bool& conmutado(Indicador i)
{
    static bool estados[4] = {false, false, false, false};
    return estados[int(i)];
}

// Any light of that kind lit counts as on (several keyboards may be attached); none found: unknown.
std::optional<bool> luz(Indicador i)
{
    const char* sufijo = i == Indicador::Mayusculas ? "::capslock"
                         : i == Indicador::Numeros  ? "::numlock"
                         : i == Indicador::Desplazamiento ? "::scrolllock"
                                                          : nullptr;
    if (!sufijo)
        return std::nullopt;
    const QDir dir(carpeta());
    std::optional<bool> r;
    for (const QString& e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (!e.endsWith(QLatin1String(sufijo)))
            continue;
        QFile f(dir.filePath(e + QStringLiteral("/brightness")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool encendida = f.readAll().trimmed().toInt() > 0;
        r = r.value_or(false) || encendida;
    }
    return r;
}

// Sees a key once, where the system hands it to one of our windows, before it travels through the
// widgets (which would show the same press once per parent it is passed on to).
class Vigia : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && obj->isWindowType()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat())
                teclaPulsada(k->key());
        }
        return false;
    }
};

} // namespace

void vigilarTeclado()
{
    static Vigia* vigia = nullptr;
    if (vigia || !QCoreApplication::instance())
        return;
    vigia = new Vigia(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(vigia);
}

bool indicadorActivo(Indicador i)
{
    if (const std::optional<bool> l = luz(i))
        return *l;
    return conmutado(i);
}

void teclaPulsada(int tecla)
{
    switch (tecla) {
    case Qt::Key_CapsLock: conmutado(Indicador::Mayusculas) = !conmutado(Indicador::Mayusculas); break;
    case Qt::Key_NumLock: conmutado(Indicador::Numeros) = !conmutado(Indicador::Numeros); break;
    case Qt::Key_ScrollLock: conmutado(Indicador::Desplazamiento) = !conmutado(Indicador::Desplazamiento); break;
    case Qt::Key_Insert: conmutado(Indicador::Insertar) = !conmutado(Indicador::Insertar); break;
    default: break;
    }
}

void setCarpetaLuces(const QString& c) { carpeta() = c.isEmpty() ? QStringLiteral("/sys/class/leds") : c; }

void reiniciarIndicadores()
{
    for (int i = 0; i < 4; ++i)
        conmutado(Indicador(i)) = false;
}
