#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CurlBucle;
class QEventLoop;

// A small FTP client over libcurl with the operations the document upload needs: connect, change to the
// parent folder, change into a folder, create a folder, send a file under a remote name, disconnect.
// Passive mode is used unless turned off; FTPS (explicit TLS, required for login and data) when asked.
// The folder model is that of a stateful session: the current folder starts at the account's home and
// moves with each change. The password is handed to libcurl only; it never appears in an error, even
// when the server quotes it back.
// Each operation runs from the event loop (a local loop waits for it), so the windows keep responding;
// `cancelar` ends the running one.
class Ftp {
public:
    // What went wrong, so the caller can tell a folder that cannot be entered (and create it) from the
    // rest, and say in words what happened.
    enum class Fallo { Ninguno, Conexion, Login, CarpetaNoAccesible, Permiso, Espacio, Cortada, Tiempo, Cancelada, Otro };
    struct Error {
        Fallo fallo;
        QString descripcion; // libcurl's text and the server's last answer, when there is one
    };

    Ftp();
    ~Ftp();
    Ftp(const Ftp&) = delete;
    Ftp& operator=(const Ftp&) = delete;

    // Settings, read at the next connect.
    QString servidor;
    QString usuario;
    QString clave;
    int puerto = 21;
    bool pasivo = true;
    bool ftps = false;
    int segundosEspera = 20; // connection and answer time-out

    // Percentage of the file sent, 0 to 100, reported while a file is sent.
    std::function<void(int)> progreso;

    bool conectado() const { return curl_ != nullptr; }
    // Logs in and stays connected. Each call throws Error on failure (the session stays as it was).
    void conectar();
    void carpetaPadre();
    void entrar(const QString& carpeta);
    void crearCarpeta(const QString& carpeta);
    // Sends the local file's bytes from `desde` on and stores them under `remoto` in the current folder.
    // The bytes go to a temporary name that is renamed once all of them arrived, so a transfer that
    // fails never leaves a partial file under `remoto`; the temporary file is then deleted. Progress
    // reaches 100 only once the server confirmed the file.
    void enviar(const QString& local, qint64 desde, const QString& remoto);
    void desconectar() noexcept;

    // Ends the operation under way; it throws Error with Fallo::Cancelada.
    void cancelar();
    bool ocupado() const;

    // A folder or file name that can go into an FTP command: no separators or control characters.
    static bool nombreValido(const QString& nombre);

    // The name the bytes travel under until the server has them all.
    static QString nombreTemporal(const QString& remoto) { return remoto + QStringLiteral(".parcial"); }

    // The current folder, relative to the account's home ("" at home).
    QString carpetaActual() const { return ruta_.join(QLatin1Char('/')); }

private:
    friend struct FtpCallbacks;
    QByteArray url(const QStringList& ruta, const QString& archivo = {}) const;
    void preparar(const QByteArray& url);
    // Runs the prepared request; a failure throws Error with what the server's answer tells (`fallo`
    // when it tells nothing), or CarpetaNoAccesible when it refused to change into a folder and
    // `carpeta` is set.
    void ejecutar(Fallo fallo, bool carpeta = false);
    // Best effort: deletes a file of the current folder; failures are ignored.
    void borrar(const QString& archivo) noexcept;
    // After a failed or cancelled send: the old connection is closed (a server may still sit on its
    // answer there) and the file is deleted over a new one, which then stays in the same folder.
    void borrarEnOtraConexion(const QString& archivo) noexcept;
    // What the server said last on the control connection, read as libcurl closes it after a send that
    // broke (libcurl itself stops reading there).
    void leerUltimaRespuesta(int socket);
    // Waits for the server's word after a send while serving the event loop; a cancel or the settings'
    // wait running out shuts the control connection so libcurl ends at once.
    void esperarConfirmacion();
    // Serves the event loop until `socket` can be read and `listo` (if given) agrees, `ms` pass or a
    // cancel comes; true in the first case.
    bool esperarSocket(int socket, int ms, const std::function<bool()>& listo);
    QString sinClave(QString texto) const;

    void* curl_ = nullptr;
    std::unique_ptr<CurlBucle> bucle_;
    bool cancelado_ = false;
    bool enviando_ = false;
    bool todoFuera_ = false; // every byte of the send was handed to libcurl
    bool agotado_ = false;   // the server's word did not come within the wait
    QEventLoop* espera_ = nullptr; // the wait under way inside a libcurl callback
    bool limpiando_ = false;
    int control_ = -1; // the control connection's socket
    QStringList ruta_;
    QString ultimaRespuesta_;
    char errorBuf_[256] = {};
};
