#pragma once
#include "platform/Form.h"
#include <QStringList>
#include <functional>

// The older lookup dialog. Its opener sets gTipoConsulta (its own numbering, 1 to 49), disables itself
// and shows the dialog without blocking. Each code writes the chosen row into controls of one fixed
// window; that window registers, usually in its Load, how a code writes into it. The dialog enables and
// focuses that window again when it closes, with or without a choice.
namespace consultaAnterior {
// fila: the chosen row's list columns (key, name and, for some codes, initials).
using Escribir = std::function<void(const QStringList& fila)>;
void registrarDestino(int codigo, Form* ventana, Escribir escribir);
// Forgets every code registered by `ventana` (when it unloads).
void quitarDestinos(Form* ventana);
struct Destino {
    QPointer<Form> ventana;
    Escribir escribir;
};
// The destination of a code; an empty one when no window registered it.
Destino destino(int codigo);
} // namespace consultaAnterior

class frmConsultas : public Form {
    Q_OBJECT
public:
    frmConsultas();
};
