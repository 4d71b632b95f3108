/*
 * A flat, single-selection list built on QTreeWidget. Its columns are added with widths in twips,
 * and each column's tag and alignment are kept on the header item so that rows added later take
 * them. It remembers the row the user chose as a key built from its key columns, and when the
 * emptied list is refilled it makes the row with that key current again. Two counters drive this:
 * escribiendo_ marks the program's own writes, so check changes made by the program raise no
 * itemMarcado; usuario_ marks the user's keys and clicks, so only those change the remembered key.
 */
#include "platform/ListView.h"
#include "platform/FlexGrid.h"
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// Role that holds the tags: a column's tag sits on the header item, an item's tag on its column 0.
constexpr int kTagRol = Qt::UserRole + 7;
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setSectionsMovable(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it, int) { emit dobleClic(it); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it, QTreeWidgetItem*) {
        // Only a current item reached by the user's keys or clicks (usuario_ above zero) records a
        // key; one set by the program, or lost to clear(), leaves the remembered key as it was.
        if (!it || !usuario_)
            return; // emptied: the key stays for the refill
        elegida_ = clave(it);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
        // Check states written by the program run with escribiendo_ raised, so only a box the user
        // turns reaches itemMarcado.
        if (!escribiendo_ && checkboxes_ && col == 0)
            emit itemMarcado(it);
    });
}

int ListView::agregarColumna(const QString& titulo, int anchoTwips, Qt::Alignment alineacion, const QString& tag)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(c, titulo);
    h->setData(c, kTagRol, tag);
    // The alignment kept on the header is what agregar and setTexto give each cell of this column.
    h->setData(c, Qt::UserRole + 8, int(alineacion));
    h->setTextAlignment(c, alineacion | Qt::AlignVCenter);
    setColumnWidth(c, anchoConTitulo(c, anchoTwips));
    return c;
}

void ListView::limpiarColumnas()
{
    limpiar();
    setColumnCount(0);
}

QString ListView::colTitulo(int col) const { return headerItem()->text(col); }
QString ListView::colTag(int col) const { return headerItem()->data(col, kTagRol).toString(); }
void ListView::setColTag(int col, const QString& tag) { headerItem()->setData(col, kTagRol, tag); }
int ListView::colAncho(int col) const { return FlexGrid::pixelesATwips(columnWidth(col)); }
void ListView::setColAncho(int col, int twips) { setColumnWidth(col, anchoConTitulo(col, twips)); }
// A stored width is taken as it is, without widening it to fit the title.
void ListView::setColAnchoGuardado(int col, int twips) { setColumnWidth(col, FlexGrid::twipsAPixeles(std::max(twips, 0))); }

int ListView::anchoConTitulo(int col, int twips) const
{
    // A width of 0 twips stays 0, so a hidden column stays hidden. Otherwise the title is never
    // cut: if the twips give 40 pixels and the header's size hint for the title is 65, the column
    // gets 65.
    const int px = FlexGrid::twipsAPixeles(std::max(twips, 0));
    if (px == 0 || header()->isHidden())
        return px;
    return std::max(px, header()->sectionSizeHint(col));
}

QTreeWidgetItem* ListView::agregar(const QString& texto) { return agregar(QStringList{texto}); }

QTreeWidgetItem* ListView::agregar(const QStringList& textos)
{
    // The counter keeps setCheckState below from emitting itemMarcado; being a counter, it also
    // holds through nested writes.
    ++escribiendo_;
    auto* it = new QTreeWidgetItem;
    for (int c = 0; c < textos.size(); ++c) {
        it->setText(c, textos[c]);
        const QVariant al = headerItem()->data(c, Qt::UserRole + 8);
        if (al.isValid())
            it->setTextAlignment(c, Qt::Alignment(al.toInt()) | Qt::AlignVCenter);
    }
    if (checkboxes_)
        it->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(it);
    // On a refill, the first added row whose key matches the remembered one becomes current again,
    // and only while no row is current; an empty remembered key matches nothing.
    if (!currentItem() && !elegida_.isEmpty() && clave(it) == elegida_)
        setCurrentItem(it);
    --escribiendo_;
    return it;
}

void ListView::limpiar()
{
    ++escribiendo_;
    clear();
    --escribiendo_;
}

void ListView::quitar(QTreeWidgetItem* it)
{
    if (!it)
        return;
    const bool eraActual = it == currentItem();
    ++escribiendo_;
    delete takeTopLevelItem(indexOfTopLevelItem(it));
    --escribiendo_;
    // The view would move the current item to a neighbour that nobody chose.
    if (eraActual) {
        sinActual();
        elegida_.clear();
    }
}

void ListView::sinActual()
{
    // Clears the selection together with the current index, so no row is left highlighted.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

void ListView::setTexto(QTreeWidgetItem* it, int sub, const QString& s)
{
    if (!it)
        return;
    it->setText(sub, s);
    if (QTreeWidget* tw = it->treeWidget()) {
        const QVariant al = tw->headerItem()->data(sub, Qt::UserRole + 8);
        if (al.isValid())
            it->setTextAlignment(sub, Qt::Alignment(al.toInt()) | Qt::AlignVCenter);
    }
}

QString ListView::itemTag(const QTreeWidgetItem* it) { return it ? it->data(0, kTagRol).toString() : QString(); }
void ListView::setItemTag(QTreeWidgetItem* it, const QString& tag)
{
    if (it)
        it->setData(0, kTagRol, tag);
}

void ListView::setCheckboxes(bool on)
{
    checkboxes_ = on;
    ++escribiendo_;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (on)
            topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
    --escribiendo_;
}

bool ListView::marcado(const QTreeWidgetItem* it) { return it && it->checkState(0) == Qt::Checked; }

void ListView::setMarcado(QTreeWidgetItem* it, bool on)
{
    if (!it)
        return;
    ++escribiendo_;
    it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    --escribiendo_;
}

QTreeWidgetItem* ListView::SelectedItem() const
{
    if (QTreeWidgetItem* it = currentItem())
        return it;
    const auto sel = selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void ListView::setSelectedItem(QTreeWidgetItem* it)
{
    // A null item gives an empty key, so a later refill brings no row back.
    elegida_ = clave(it);
    if (it)
        setCurrentItem(it);
    else
        sinActual();
}

void ListView::setColsClave(const QList<int>& cols)
{
    // An empty list of key columns falls back to column 0.
    colsClave_ = cols.isEmpty() ? QList<int>{0} : cols;
}

QString ListView::clave(const QTreeWidgetItem* it) const
{
    if (!it)
        return {};
    QStringList textos;
    // When every key cell is empty the key is empty, and agregar never matches an empty key.
    bool alguno = false;
    for (int c : colsClave_) {
        textos << it->text(c);
        alguno = alguno || !textos.constLast().isEmpty();
    }
    // A separator no text holds, so "1"+"23" and "12"+"3" stay apart.
    return alguno ? textos.join(QChar(0x1F)) : QString();
}

void ListView::elegirPrimeroSiNinguno()
{
    // Goes through setSelectedItem, so the row chosen here is also remembered for refills.
    if (!currentItem() && count() > 0)
        setSelectedItem(ListItem(1));
}

void ListView::ajustarColumnas(int col)
{
    // A negative col fits every visible column; hidden columns keep their width.
    for (int c = 0; c < columnCount(); ++c)
        if ((col < 0 || c == col) && !isColumnHidden(c))
            resizeColumnToContents(c);
    viewport()->update();
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    // Enter is taken only when an item is current; otherwise the key goes to the base view.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        emit enter(currentItem());
        e->accept();
        return;
    }
    // The box is in column 0; Space on any column of the current item turns it.
    if (e->key() == Qt::Key_Space && checkboxes_ && currentItem() && !(e->modifiers() & ~Qt::KeypadModifier)) {
        QTreeWidgetItem* it = currentItem();
        // The toggle runs outside escribiendo_, so itemChanged sends itemMarcado for it.
        if (it->flags() & Qt::ItemIsUserCheckable && it->flags() & Qt::ItemIsEnabled)
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        e->accept();
        return;
    }
    const QModelIndex antes = currentIndex();
    // Moves the keys make count as the user's, so currentItemChanged records the new key.
    ++usuario_;
    QTreeWidget::keyPressEvent(e);
    --usuario_;
    // Keys select by the current cell's rectangle, which a cell of a hidden first column does not have:
    // the selection would stay on the old row. Keep it on the row the keys moved to.
    const QModelIndex ahora = currentIndex();
    if (selectionMode() == SingleSelection && ahora.isValid() && ahora != antes && !selectionModel()->isSelected(ahora))
        selectionModel()->select(ahora, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::focusInEvent(QFocusEvent* e)
{
    // Taking the focus makes no item current (the view would frame the first one without highlighting it).
    enfocando_ = true;
    QTreeWidget::focusInEvent(e);
    enfocando_ = false;
}

QModelIndex ListView::moveCursor(CursorAction accion, Qt::KeyboardModifiers mods)
{
    // While focus-in runs with no current item, returning an invalid index keeps the base view
    // from making one current.
    if (enfocando_ && !currentIndex().isValid())
        return {};
    return QTreeWidget::moveCursor(accion, mods);
}

void ListView::mousePressEvent(QMouseEvent* e)
{
    // Taken before the base handles the press, which may move the current index; a persistent
    // index stays valid if the model changes meanwhile.
    const QPersistentModelIndex celda = indexAt(e->position().toPoint());
    ++usuario_;
    QTreeWidget::mousePressEvent(e);
    // A press on a check box is taken by the delegate (it turns the box on release) and the view then
    // leaves the current item where it was: the click makes that item current, as on any other.
    if (celda.isValid() && (celda.flags() & Qt::ItemIsEnabled) && celda != currentIndex() && state() != EditingState &&
        selectionModel())
        selectionModel()->setCurrentIndex(celda, selectionCommand(celda, e));
    --usuario_;
}
