// Precompiled for the test programs: the window layers plus the test frameworks.
#pragma once

#include "pch_ventanas.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Last: it replaces QtTest's checks (tests/CMakeLists.txt).
#include "../tests/support/Chequeos.h"
