// The floors of the start-up row, as programs of their own:
//   bench_qt_desnudo               a bare Qt program that shows one window with one QTableView; with
//                                  QX_MEDIR set it marks its first paint as the real program marks its windows
//   bench_qt_desnudo --clave       the password check alone: one Argon2id verification of the seeded admin's
//                                  hash, its seconds printed
#include "platform/Medicion.h"
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sodium.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--clave") == 0) {
        static const char hash[] =
            "$argon2id$v=19$m=65536,t=2,p=1$k4vbpAY2wTj0GEvE/XC7lQ$QRt2GOEk6q8Z6ZBhHSwQOA6YYzWOefQve06rL/g8qBc";
        if (sodium_init() < 0)
            return 1;
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = crypto_pwhash_str_verify(hash, "admin", 5);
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
    vista.setModel(&modelo);
    vista.resize(640, 480);
    vista.show();
    return app.exec();
}
