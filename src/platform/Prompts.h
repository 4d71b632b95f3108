#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace reportes {
class Documento;
}
class QPrinter;
class QWidget;

// Every message box, question, input box, file or printer dialog, report preview, shell open and process
// start goes through this one service, so tests can script the answers.
enum class Icono { Ninguno, Informacion, Pregunta, Exclamacion, Critico };
enum class Botones { Ok, OkCancelar, SiNo, SiNoCancelar };
enum class Respuesta { Ok, Cancelar, Si, No };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones = Botones::Ok) = 0;
    // Modal input box; Cancel gives "".
    virtual QString inputBox(const QString& prompt, const QString& titulo, const QString& propuesta = {}) = 0;
    // Open-file dialog; "" when cancelled.
    virtual QString abrirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta = {}) = 0;
    // Printer choice; false when cancelled.
    virtual bool elegirImpresora(QPrinter& printer) = 0;
    // Non-blocking report preview; `pintar` draws the pages on the printer it is given.
    virtual void vistaPrevia(const QString& titulo, std::function<void(QPrinter*)> pintar) = 0;
    // Non-blocking preview of a finished report, from which the user prints it; the preview keeps the
    // document alive while it is open.
    virtual void vistaReporte(const QString& titulo, std::shared_ptr<const reportes::Documento> documento) = 0;
    // Opens a document or address with the desktop's default handler.
    virtual bool abrirDocumento(const QString& direccion) = 0;
    // Starts a program detached, with its arguments as a list (no shell).
    virtual bool iniciarProceso(const QString& programa, const QStringList& argumentos) = 0;
};

Prompts& prompts();
// Installs a service (tests); nullptr restores the real dialogs. The caller keeps ownership.
void setPrompts(Prompts* p);

// True while one of the real service's modal dialogs is open (the window model ignores the
// activation that follows its closing).
bool dialogoPropioAbierto();

// Once the application exists: whenever a dialog of the process closes and the window it was shown over
// still takes the input, the focus goes back to the control of it that had it. Later calls do nothing.
void devolverFocoTrasDialogos();

// The title of a message or input box shown without one of its own (never the executable's name).
void fijarTituloAplicacion(const QString& titulo);

// Message box with the text, the information icon, OK and the title "Error".
void MensajeError(const QString& texto);

// Loads Qt's Spanish translations into the running application, once; false when they are not installed.
bool cargarTraduccionesQt();
