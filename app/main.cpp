/*
 * Starts the program by guarding the database files and fixing the time zone before the
 * QApplication exists. It then does the remaining setup, registers the windows and runs Main with
 * the arguments minus the program name.
 */
#include "composicion/Ventanas.h"
#include "db/GuardiaArchivos.h"
#include "platform/ComposicionPrevia.h"
#include "platform/DialogoArchivo.h"
#include "platform/Estilo.h"
#include "platform/Medicion.h"
#include "platform/MemoriaPrevia.h"
#include "platform/Prompts.h"
#include "platform/core/ZonaHoraria.h"
#include "shell/General.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // Before anything can open a file: the company databases' files are SQLite's alone.
    db::instalarGuardiaArchivos();
    fijarZonaHoraria();
    QApplication app(argc, argv);
    medicion::instalar();
    // 32 << 20 bytes is 32 MiB (33,554,432).
    prepararMemoriaTrasPrimeraPintura(qsizetype(32) << 20);
    prepararComposicionAlEnfocarTexto();
    QApplication::setApplicationName(QStringLiteral("velmorantix-produccion"));
    instalarEstilo();
    cargarTraduccionesQt();
    protegerDialogosDeArchivo();
    componerVentanas();
    Main(QApplication::arguments().mid(1));
    // Blocks in Qt's event loop until the application quits; its exit code becomes the process's.
    return app.exec();
}
