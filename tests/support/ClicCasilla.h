#pragma once
#include "ClicReal.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

// The rectangle a cell's check box takes in the view's viewport, as the style lays it out.
inline QRect rectCasilla(QAbstractItemView* v, const QModelIndex& i)
{
    QStyleOptionViewItem opt;
    opt.initFrom(v->viewport());
    opt.rect = v->visualRect(i);
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = Qt::CheckState(i.data(Qt::CheckStateRole).toInt());
    opt.text = i.data(Qt::DisplayRole).toString();
    opt.features |= opt.text.isEmpty() ? QStyleOptionViewItem::None : QStyleOptionViewItem::HasDisplay;
    return v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
}

// A user's click on the check box of cell `i`; false when another window covers it.
inline bool clicEnCasilla(QAbstractItemView* v, const QModelIndex& i)
{
    return clicRealEn(v->viewport(), rectCasilla(v, i));
}

// A key pressed and released as the user does, through the X server on a desktop (the `nombre` xdotool
// knows it by), to the focus widget elsewhere.
inline void teclaReal(Qt::Key tecla, const char* nombre, Qt::KeyboardModifiers mods = {})
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QString combinacion = QString::fromLatin1(nombre);
        if (mods & Qt::ShiftModifier)
            combinacion.prepend(QStringLiteral("shift+"));
        if (mods & Qt::ControlModifier)
            combinacion.prepend(QStringLiteral("ctrl+"));
        xdotoolReal({QStringLiteral("key"), combinacion});
        return;
    }
    if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, tecla, mods);
}
