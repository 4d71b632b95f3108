#pragma once
#include <QComboBox>

// Drop-down list of two columns: the description the user sees and a hidden record id. A row is added
// as one text "description;id". Choosing a row copies its id into the combo's tag (see tag() in
// Form.h); after a fill no row is chosen and text and tag are empty.
class IdCombo : public QComboBox {
    Q_OBJECT
public:
    explicit IdCombo(QWidget* parent = nullptr);

    // "desc;id": the first ";" separates the two columns; further columns are dropped.
    void AddItem(const QString& fila);
    void agregar(const QString& descripcion, const QString& id);
    // Removes every row and empties text and tag.
    void limpiar();

    int filas() const { return count(); }
    QString descripcion(int fila) const { return itemText(fila); }
    QString id(int fila) const;
    // Hidden id of the chosen row ("" when none is chosen).
    QString idActual() const { return currentIndex() >= 0 ? id(currentIndex()) : QString(); }

    // Text of the box: the chosen row's description. Setting it chooses the first row with that exact
    // description; a text that no row has shows in the box with no row chosen (the tag is left alone).
    QString Text() const;
    void setText(const QString& texto);
    // Chooses the row whose hidden id is `id`; false (and nothing chosen) when there is none.
    bool elegirId(const QString& id);
    // No row chosen, text and tag emptied.
    void sinEleccion();

signals:
    // The chosen row changed (by the user or by code); the tag already holds its id.
    void cambio();
    // The user chose a row from the list, by mouse or keyboard, the row already chosen too; after
    // `cambio` when the row changed. The tag already holds its id. Code that chooses a row raises none.
    void eleccion();

protected:
    // A text that no row has is the box's value, not a hint: it is drawn in the box's normal colours.
    void paintEvent(QPaintEvent* e) override;

private:
    void alCambiar(int indice);
    void alElegir(int indice);
    int llenando_ = 0;
};
