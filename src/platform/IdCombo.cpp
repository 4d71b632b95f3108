/*
 * Keeps a non-editable combo whose rows carry a hidden id under Qt::UserRole and mirrors the
 * chosen row's id into the widget's tag. The llenando_ counter wraps fills, clears and
 * unselections so that alCambiar ignores the index changes they cause, and neither the tag nor
 * cambio moves then. A text that no row has is kept as placeholder text and painted as the value.
 * cambio follows index changes and eleccion follows each activation.
 */
#include "platform/IdCombo.h"
#include "platform/Form.h"
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
constexpr int kIdRol = Qt::UserRole;
}

IdCombo::IdCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setTag(this, QString());
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { alCambiar(i); });
    // Raised for every pick from the list, the same row included.
    connect(this, &QComboBox::activated, this, [this](int i) { alElegir(i); });
}

void IdCombo::AddItem(const QString& fila)
{
    // A text without ';' gives an empty id, since value() yields an empty string for the missing
    // part: "Rojo" becomes description "Rojo" with id "".
    const QStringList partes = fila.split(u';');
    agregar(partes.value(0), partes.value(1));
}

void IdCombo::agregar(const QString& descripcion, const QString& id)
{
    // A non-editable combo chooses its first row by itself; a fill must leave nothing chosen.
    const int antes = currentIndex();
    ++llenando_;
    addItem(descripcion, id);
    // Example: on an empty combo antes is -1, and the first addItem makes the index 0, so it is
    // put back to -1 while llenando_ keeps alCambiar silent.
    if (currentIndex() != antes)
        setCurrentIndex(antes);
    --llenando_;
}

void IdCombo::limpiar()
{
    ++llenando_;
    clear();
    setPlaceholderText(QString());
    setTag(this, QString());
    --llenando_;
}

QString IdCombo::id(int fila) const
{
    return fila >= 0 && fila < count() ? itemData(fila, kIdRol).toString() : QString();
}

QString IdCombo::Text() const
{
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void IdCombo::setText(const QString& texto)
{
    const int i = findText(texto, Qt::MatchExactly);
    if (i >= 0) {
        setCurrentIndex(i);
        setTag(this, id(i));
        return;
    }
    ++llenando_;
    setCurrentIndex(-1);
    setPlaceholderText(texto);
    --llenando_;
}

bool IdCombo::elegirId(const QString& buscado)
{
    const int i = findData(buscado, kIdRol, Qt::MatchExactly);
    if (i < 0) {
        sinEleccion();
        return false;
    }
    setCurrentIndex(i);
    setTag(this, id(i));
    return true;
}

void IdCombo::sinEleccion()
{
    ++llenando_;
    setCurrentIndex(-1);
    setPlaceholderText(QString());
    setTag(this, QString());
    --llenando_;
}

void IdCombo::alCambiar(int indice)
{
    if (llenando_ || indice < 0)
        return;
    setPlaceholderText(QString());
    setTag(this, id(indice));
    emit cambio();
}

void IdCombo::alElegir(int indice)
{
    if (indice < 0 || indice != currentIndex())
        return;
    // Picking a row copies its id into the tag, the row already chosen too.
    setTag(this, id(indice));
    emit eleccion();
}

void IdCombo::paintEvent(QPaintEvent* e)
{
    // With a row chosen, or no placeholder, the normal painting is right; otherwise the
    // placeholder is drawn as the current text with the ordinary text pen.
    if (currentIndex() >= 0 || placeholderText().isEmpty()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = placeholderText();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
