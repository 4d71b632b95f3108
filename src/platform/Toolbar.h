#pragma once
#include <QStyle>
#include <QToolBar>
#include <functional>

// Toolbar whose buttons are told apart by short keys ("N" new, "M" modify, "E" delete, "S" exit, ...).
// Each button's action carries its key as objectName, so tests and windows find it by key.
class Toolbar : public QToolBar {
public:
    struct Boton {
        const char* clave;
        const char* texto;
        const char* ayuda;
        QStyle::StandardPixmap icono;
    };
    // `alPulsar` runs with the key of the pressed button.
    Toolbar(QWidget* padre, std::initializer_list<Boton> botones, std::function<void(const QString&)> alPulsar);

    QAction* boton(const QString& clave) const;
};
