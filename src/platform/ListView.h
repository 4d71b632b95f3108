#pragma once
#include <QTreeWidget>

// The report-view list of the windows: columns with headings, widths in twips, a tag per column and
// hidden ones; one item per row with a text per sub-item (sub-item 0 is the item's own text); optional
// check boxes. Items are numbered from 1 (ListItem(1) is the first), as the windows count them.
// The current item is the highlighted one. Once the user (or the window, by setSelectedItem) has chosen an
// item, a refill brings that item back, found by its key (the texts of its key columns, colsClave()); when it is gone
// no item is current, nothing is highlighted and the first Down makes the first item current; so is a
// list filled before any choice. Removing the current item leaves none. Space ticks or unticks the
// current item, whichever column was clicked.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Columns.
    int agregarColumna(const QString& titulo, int anchoTwips = 1440, Qt::Alignment alineacion = Qt::AlignLeft,
                       const QString& tag = {});
    void limpiarColumnas();
    int columnas() const { return columnCount(); }
    QString colTitulo(int col) const;
    QString colTag(int col) const;
    void setColTag(int col, const QString& tag);
    int colAncho(int col) const;              // twips
    // A width the window gives is widened to the column's heading (0 closes the column); a width the
    // user stored (settings file) is kept as it stands.
    void setColAncho(int col, int twips);
    void setColAnchoGuardado(int col, int twips);
    bool colOculta(int col) const { return isColumnHidden(col); }
    void setColOculta(int col, bool oculta) { setColumnHidden(col, oculta); }

    // Items.
    QTreeWidgetItem* agregar(const QString& texto);
    QTreeWidgetItem* agregar(const QStringList& textos);
    int count() const { return topLevelItemCount(); }
    QTreeWidgetItem* ListItem(int i) const { return topLevelItem(i - 1); }   // 1-based
    int indice(const QTreeWidgetItem* it) const { return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(it)) + 1; }
    void limpiar();
    void quitar(QTreeWidgetItem* it);

    static QString texto(const QTreeWidgetItem* it, int sub = 0) { return it ? it->text(sub) : QString(); }
    static void setTexto(QTreeWidgetItem* it, int sub, const QString& s);
    static QString itemTag(const QTreeWidgetItem* it);
    static void setItemTag(QTreeWidgetItem* it, const QString& tag);

    // Check boxes.
    void setCheckboxes(bool on);
    bool checkboxes() const { return checkboxes_; }
    static bool marcado(const QTreeWidgetItem* it);
    void setMarcado(QTreeWidgetItem* it, bool on);

    // The selected (current) item, nullptr when none is (an empty list, or no item chosen yet).
    QTreeWidgetItem* SelectedItem() const;
    void setSelectedItem(QTreeWidgetItem* it);
    // For a picker whose list keeps a chosen item whenever it holds any: after a fill that brought no
    // chosen item back, the first item becomes current.
    void elegirPrimeroSiNinguno();

    // Columns whose texts together identify an item's record; column 0 (the item's own text) unless set.
    void setColClave(int col) { setColsClave({col}); }
    void setColsClave(const QList<int>& cols);
    const QList<int>& colsClave() const { return colsClave_; }

    // Sizes every visible column (col < 0) or one column to its contents.
    void ajustarColumnas(int col = -1);

signals:
    void dobleClic(QTreeWidgetItem* it);       // double-click on an item
    void enter(QTreeWidgetItem* it);           // Enter with an item selected
    void itemMarcado(QTreeWidgetItem* it);     // the user ticked or cleared an item's check box

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers mods) override;

private:
    void sinActual();
    // Pixels for a width the window gave: never narrower than the heading (0 stays 0).
    int anchoConTitulo(int col, int twips) const;
    // The item's key; empty when all its key texts are.
    QString clave(const QTreeWidgetItem* it) const;
    bool checkboxes_ = false;
    int escribiendo_ = 0;
    QList<int> colsClave_{0};
    int usuario_ = 0;       // > 0 while a key or click of the user is handled
    QString elegida_;       // key of the chosen item, kept across a refill; empty: none
    bool enfocando_ = false;
};
