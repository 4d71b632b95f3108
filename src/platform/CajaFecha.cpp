#include "platform/CajaFecha.h"
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <utility>

namespace {

template <class Base>
class PorPartes : public Base {
public:
    explicit PorPartes(QWidget* padre) : Base(padre) { this->lineEdit()->installEventFilter(this); }

protected:
    // A click on a part selects it, as Left and Right do, so digits typed next replace it: the press has
    // placed the cursor in the part by the time the button comes up. A drag keeps what it selected.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == this->lineEdit() && e->type() == QEvent::MouseButtonPress)
            pulsado_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        if (o == this->lineEdit() && e->type() == QEvent::MouseButtonRelease && std::exchange(pulsado_, false)) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && !(m->modifiers() & Qt::ShiftModifier) && this->hasFocus()
                && !this->lineEdit()->hasSelectedText() && this->currentSectionIndex() >= 0)
                this->setSelectedSection(this->currentSection());
        }
        return Base::eventFilter(o, e);
    }

    // Qt's box walks its parts with Tab; here Tab goes on to the next control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void keyPressEvent(QKeyEvent* e) override
    {
        // A digit typed while the button is still down is kept: the release selects nothing over it.
        pulsado_ = false;
        const bool izquierda = e->key() == Qt::Key_Left, derecha = e->key() == Qt::Key_Right;
        if ((izquierda || derecha) && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            const int i = this->currentSectionIndex() + (derecha ? 1 : -1);
            if (i >= 0 && i < this->sectionCount()) {
                this->setCurrentSectionIndex(i);
                this->setSelectedSection(this->currentSection());
            }
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
    }

private:
    bool pulsado_ = false;
};

template <class T>
T* preparar(T* f, const QString& nombre)
{
    f->setObjectName(nombre);
    f->setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
    f->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    f->setCalendarPopup(true);
    return f;
}

} // namespace

QDateEdit* CajaFecha(QWidget* padre, const QString& nombre)
{
    return preparar<QDateEdit>(new PorPartes<QDateEdit>(padre), nombre);
}

QDateTimeEdit* CajaFechaHora(QWidget* padre, const QString& nombre)
{
    return preparar<QDateTimeEdit>(new PorPartes<QDateTimeEdit>(padre), nombre);
}
