// The floors of the start-up row, as programs of their own:
//   bench_qt_desnudo               a bare Qt program that shows one window with one QTableView; with
//                                  QX_MEDIR set it marks its first paint as the real program marks its windows.
//                                  A line on its standard input then shows a second such window in the running
//                                  program, after printing the time it is asked to (seconds since the epoch)
//   bench_qt_desnudo --clave       the password check alone: one Argon2id verification of the seeded admin's
//                                  hash, its seconds printed
#include "platform/Medicion.h"
#include <QApplication>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sodium.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--clave") == 0) {
        // One check of a password against a hash of the stand-in's strength (interactive limits); the hash is made
        // here, before the timing, so no password of the program is written into the floor.
        if (sodium_init() < 0)
            return 1;
        static const char clave[] = "piso";
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, clave, sizeof clave - 1, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return 1;
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = crypto_pwhash_str_verify(hash, clave, sizeof clave - 1);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%.6f\n", s);
        return rc == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    medicion::instalar();
    QStandardItemModel modelo(20, 5);
    for (int f = 0; f < 20; ++f)
        for (int c = 0; c < 5; ++c)
            modelo.setItem(f, c, new QStandardItem(QStringLiteral("%1,%2").arg(f).arg(c)));
    QTableView vista;
    vista.setWindowTitle(QStringLiteral("bench_qt_desnudo"));
    vista.setModel(&modelo);
    vista.resize(640, 480);
    vista.show();
    // The second window: what showing a window costs a program that is already up (the login's floor).
    QTableView otra;
    otra.setWindowTitle(QStringLiteral("bench_qt_desnudo otra"));
    otra.setModel(&modelo);
    otra.resize(640, 480);
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, &otra, [&] {
        char c[64];
        if (::read(STDIN_FILENO, c, sizeof c) <= 0 || otra.isVisible()) {
            entrada.setEnabled(false);
            return;
        }
        const double s = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::printf("%.6f\n", s);
        std::fflush(stdout);
        otra.show();
    });
    return app.exec();
}
