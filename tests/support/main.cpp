#include "composicion/Ventanas.h"
#include "db/GuardiaArchivos.h"
#include "platform/Estilo.h"
#include "platform/Prompts.h"
#include "platform/core/ZonaHoraria.h"
#include <QApplication>
#include <gtest/gtest.h>

// Test programs run on the offscreen platform with a real QApplication, so windows can be driven.
int main(int argc, char** argv)
{
    // Before anything can open a file: the company databases' files are SQLite's alone.
    db::instalarGuardiaArchivos();
    fijarZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    instalarEstilo();
    cargarTraduccionesQt();
    componerVentanas();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
