#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// A small FTP client over libcurl with the operations the document upload needs: connect, change to the
// parent folder, change into a folder, create a folder, send a file under a remote name, disconnect.
// Passive mode is used unless turned off; FTPS (explicit TLS, required for login and data) when asked.
// The folder model is that of a stateful session: the current folder starts at the account's home and
// moves with each change. The password is handed to libcurl only; it never appears in an error.
class Ftp {
public:
    // What went wrong, so the caller can tell a folder that cannot be entered (and create it) from the rest.
    enum class Fallo { Ninguno, Conexion, CarpetaNoAccesible, Otro };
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
    void enviar(const QString& local, qint64 desde, const QString& remoto);
    void desconectar() noexcept;

    // The current folder, relative to the account's home ("" at home).
    QString carpetaActual() const { return ruta_.join(QLatin1Char('/')); }

private:
    friend struct FtpCallbacks;
    QByteArray url(const QStringList& ruta, const QString& archivo = {}) const;
    void preparar(const QByteArray& url);
    // Runs the prepared request; a failure throws Error with `fallo`, or CarpetaNoAccesible when the
    // server refused to change into a folder and `carpeta` is set.
    void ejecutar(Fallo fallo, bool carpeta = false);

    void* curl_ = nullptr;
    QStringList ruta_;
    QString ultimaRespuesta_;
    char errorBuf_[256] = {};
};
