/*
 * Sends menu codes to windows through openers registered at run time, and brings the main menu
 * back when a window opened from a menu closes. The main menu and the older menu each keep a
 * separate registry, held in a function-local static that stays empty until its registrar is
 * called.
 */
#include "shell/Despacho.h"
#include "platform/Form.h"
#include "platform/Guard.h"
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
    // The empty-opener test comes first, so a call made before registration returns false instead
    // of invoking an empty std::function.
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

namespace {
AbridorVentanas& abridorMenuAnterior()
{
    static AbridorVentanas a;
    return a;
}
} // namespace

void registrarVentanasMenuAnterior(AbridorVentanas a) { abridorMenuAnterior() = std::move(a); }

bool abrirVentanaMenuAnterior(const QString& ventana, const QVariant& dato)
{
    return abridorMenuAnterior() && abridorMenuAnterior()(ventana, dato);
}

void abrirDesdeMenuAnterior(Form* w)
{
    QObject::connect(w, &Form::cerrada, [] {
        accion([] {
            // Getting the form first creates the menu if needed, because MostrarMenu returns
            // without doing anything when no menu exists.
            Formulario<frmMenu>();
            MostrarMenu();
        });
    });
    mostrar(w);
}
