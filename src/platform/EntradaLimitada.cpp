/*
 * Asks for text that must fit a field of `largo` characters: while the call runs, an application
 * filter caps each input dialog's line edit when shown, and a longer answer is refused and asked
 * again.
 */
#include "platform/EntradaLimitada.h"
#include "platform/KeyFilters.h"
#include "platform/Prompts.h"
#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Gives the input box shown while it lives the field's limit.
class LimiteDelDialogo : public QObject {
public:
    explicit LimiteDelDialogo(int largo) : largo_(largo) { qApp->installEventFilter(this); }
    // Removed on destruction, so boxes shown after the call keep no limit.
    ~LimiteDelDialogo() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* d = qobject_cast<QInputDialog*>(o))
                if (auto* caja = d->findChild<QLineEdit*>())
                    LimitarLongitud(caja, largo_);
        }
        return false;
    }

private:
    int largo_;
};

} // namespace

QString inputBoxLimitado(const QString& prompt, const QString& titulo, int largo, const QString& propuesta)
{
    LimiteDelDialogo limite(largo);
    QString texto = propuesta;
    for (;;) {
        texto = prompts().inputBox(prompt, titulo, texto);
        // A `largo` of zero or less means no limit; a refused answer is offered again as the next
        // proposal.
        if (largo <= 0 || texto.size() <= largo)
            return texto;
        MensajeError(QStringLiteral("El campo %1 no puede exceder de %2 caracteres").arg(titulo).arg(largo));
    }
}
