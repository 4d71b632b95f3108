#include "shell/Despacho.h"
#include "platform/Form.h"
#include "shell/frmMenu.h"

namespace {
AbridorVentanas& abridor()
{
    static AbridorVentanas a;
    return a;
}
} // namespace

void registrarVentanas(AbridorVentanas a) { abridor() = std::move(a); }

bool abrirVentana(const QString& codigo, const QVariant& dato)
{
    return abridor() && abridor()(codigo, dato);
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
