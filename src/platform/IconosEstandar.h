#pragma once
#include <QIcon>
#include <QStyle>

// The style's standard icon, decoded once per style: the style reads and decodes its image files again on
// every call, and every window asks for its toolbar's and buttons' icons when it opens.
QIcon iconoEstandar(QStyle::StandardPixmap icono, const QStyle* estilo = nullptr);
