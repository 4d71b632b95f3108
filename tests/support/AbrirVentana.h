#pragma once
#include "Foco.h"
#include "platform/Form.h"
#include <QTest>
#include <gtest/gtest.h>

// Opens a window as the menu does (without the menu) and waits until it is the active one. A window is
// active once it is the focus window itself: Qt calls a window transient for an active opener active
// before the window manager has given it the focus.
template <class T>
T* abrirActiva()
{
    T* w = Formulario<T>();
    mostrar(w);
    EXPECT_TRUE(ventanaConFoco(w));
    return w;
}

// The window another one opened, once it is the active one.
template <class T>
T* esperarActiva()
{
    EXPECT_TRUE(Forms::existe<T>());
    T* w = Formulario<T>();
    EXPECT_TRUE(ventanaConFoco(w));
    return w;
}
