#pragma once
#include "platform/Form.h"
#include <QTest>
#include <gtest/gtest.h>

// Opens a window as the menu does (without the menu) and waits until it is the active one.
template <class T>
T* abrirActiva()
{
    T* w = Formulario<T>();
    mostrar(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

// The window another one opened, once it is the active one.
template <class T>
T* esperarActiva()
{
    EXPECT_TRUE(Forms::existe<T>());
    T* w = Formulario<T>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}
