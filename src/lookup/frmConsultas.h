#pragma once
#include "platform/Form.h"
#include <QStringList>
#include <functional>

class ListView;
class QLineEdit;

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

// A code that no window registered goes back to the window the user was working in when the dialog was
// created (its opener): the chosen row is written into that window's controls named as the code's own
// window names them (IdProveedor, ProveedorNombre, IdTC ...; a control it lacks is skipped), and that
// window is enabled and focused when the dialog closes.
// Codes 32 and 34 list the presentations or lots of the article whose code is in the hidden search box:
// the opener writes it into `Consulta` after creating the dialog and before showing it.
class frmConsultas : public Form {
    Q_OBJECT
public:
    frmConsultas();

    QLineEdit* Consulta;
    ListView* lvData;

    // The code read when the dialog loaded.
    int codigo() const { return codigo_; }

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Buscar();
    void Elegir();
    void EscribirEnAbridor(const QStringList& fila);
    QWidget* ventanaDelCodigo() const;

    int codigo_ = 0;
    QPointer<QWidget> abridor_;
    QString rutaContable_;   // code 44: the accounting database's path from the suite settings
};
