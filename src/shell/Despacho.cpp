#include "shell/Despacho.h"
#include "platform/Form.h"
#include "shell/frmMenu.h"
#include <QHash>

// Windows of the other subsystems, one include per entry below.

namespace {

QHash<QString, AbrirOpcion> crearTabla()
{
    QHash<QString, AbrirOpcion> t;
    // Each subsystem adds its options here, e.g.
    // t.insert(QStringLiteral("PC1"), [] { abrirDesdeMenu(Formulario<frmCat_Gastos>()); });
    return t;
}

} // namespace

const AbrirOpcion* opcionDelMenu(const QString& codigo)
{
    static const QHash<QString, AbrirOpcion> tabla = crearTabla();
    auto it = tabla.constFind(codigo);
    return it == tabla.constEnd() ? nullptr : &it.value();
}

void abrirDesdeMenu(Form* w)
{
    QObject::connect(w, &Form::cerrada, [] { MostrarMenu(); });
    mostrar(w);
}

void MostrarMenu()
{
    if (!Forms::existe<frmMenu>())
        return;
    frmMenu* m = Formulario<frmMenu>();
    mostrar(m);
    habilitarYEnfocar(m);
}
