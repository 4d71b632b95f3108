#include "platform/Estilo.h"
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class EstiloAplicacion : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

void instalarEstilo()
{
    if (dynamic_cast<EstiloAplicacion*>(QApplication::style()))
        return;
    // The proxy wraps a fresh copy of the style Qt chose (or -style named); the application owns it.
    QApplication::setStyle(new EstiloAplicacion(QStyleFactory::create(QApplication::style()->name())));
}
