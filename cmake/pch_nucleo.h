// Precompiled for every target: the Qt Core and standard headers nearly every source reaches
// through the headers of db/ and platform/core/. Only widely used headers belong here: each one
// is loaded by every compile, whether the source needs it or not.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSharedData>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
