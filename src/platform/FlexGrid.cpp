#include "platform/FlexGrid.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyledItemDelegate>

namespace {

// Leading number of a shown value ("$. 1,234.50", "12.5 %"): commas, blanks and a currency mark skipped.
double numeroMostrado(QString s)
{
    s.remove(u',');
    s.remove(u' ');
    static const QRegularExpression re(QStringLiteral("[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return 0;
    // Only a currency mark may come before the number.
    const QString antes = s.left(m.capturedStart());
    for (QChar ch : antes)
        if (ch != u'$' && ch != u'.')
            return 0;
    return m.captured().toDouble();
}

class DelegadoFlex : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override
    {
        QStyledItemDelegate::initStyleOption(opt, idx);
        auto* g = static_cast<const FlexGrid*>(parent());
        if (!idx.data(Qt::TextAlignmentRole).isValid())
            opt->displayAlignment = g->ColAlignment(idx.column()) | Qt::AlignVCenter;
        if (idx.column() < g->FixedCols()) {
            opt->state &= ~QStyle::State_Selected;
            if (!idx.data(Qt::BackgroundRole).isValid())
                opt->backgroundBrush = g->palette().button();
        }
    }
};

} // namespace

// A cell that sorts by the kind of its column and lets the grid refuse a check-box change.
class CeldaFlex : public QTableWidgetItem {
public:
    CeldaFlex() : QTableWidgetItem(QTableWidgetItem::UserType) {}
    explicit CeldaFlex(const QString& text) : QTableWidgetItem(text, QTableWidgetItem::UserType) {}

    QTableWidgetItem* clone() const override { return new CeldaFlex(*this); }

    bool operator<(const QTableWidgetItem& otra) const override
    {
        auto* g = static_cast<FlexGrid*>(tableWidget());
        if (g && g->ColNumeric(column()))
            return numeroMostrado(text()) < numeroMostrado(otra.text());
        return text().compare(otra.text(), Qt::CaseInsensitive) < 0;
    }

    void setData(int role, const QVariant& value) override
    {
        auto* g = static_cast<FlexGrid*>(tableWidget());
        if (role == Qt::CheckStateRole && g && g->esUsuario()) {
            const int r = row() + g->FixedRows(), c = column();
            if (!g->ColEditable(c) || (g->antesDeEditar_ && !g->antesDeEditar_(r, c)))
                return;
        }
        QTableWidgetItem::setData(role, value);
    }
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setItemPrototype(new CeldaFlex);
    setItemDelegate(new DelegadoFlex(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setCols(2);
    setRows(1);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (escribiendo_ || r < 0)
            return;
        row_ = rowSel_ = r + fixedRows_;
        col_ = colSel_ = c;
        emit celdaActual(row_, col_);
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { alCambiarCelda(it); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        emit clicCabecera(c);
        if (!ordenar_ || c < 0)
            return;
        const bool mismo = horizontalHeader()->sortIndicatorSection() == c;
        const Qt::SortOrder o = mismo && horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
        Sort(c, o);
    });
}

int FlexGrid::Rows() const { return rowCount() + fixedRows_; }

void FlexGrid::setRows(int n)
{
    n = std::max(n, fixedRows_);
    const bool habiaDatos = rowCount() > 0;
    ++escribiendo_;
    setRowCount(n - fixedRows_);
    --escribiendo_;
    if (rowCount() == 0) {
        row_ = rowSel_ = fixedRows_ > 0 ? -1 : 0;
    } else if (!habiaDatos || row_ >= Rows()) {
        // The first data row becomes current when rows appear, as in the old grid.
        setRow(row_ >= Rows() ? Rows() - 1 : fixedRows_);
    }
    if (merge_)
        actualizarSpans();
}

void FlexGrid::setCols(int n)
{
    n = std::max(n, 0);
    const int antes = columnCount();
    setColumnCount(n);
    numericas_.resize(n);
    editables_.resize(n);
    alineaciones_.resize(n, int(Qt::AlignLeft));
    for (int c = antes; c < n; ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    if (col_ >= n)
        col_ = colSel_ = std::max(n - 1, 0);
}

void FlexGrid::setFixedRows(int n)
{
    fixedRows_ = std::clamp(n, 0, 1);
    horizontalHeader()->setVisible(fixedRows_ == 1);
}

void FlexGrid::setFixedCols(int n)
{
    fixedCols_ = std::max(n, 0);
    viewport()->update();
}

QTableWidgetItem* FlexGrid::nuevaCelda() const { return new CeldaFlex; }

QTableWidgetItem* FlexGrid::celda(int row, int col) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return nullptr;
    if (row < fixedRows_)
        return horizontalHeaderItem(col);
    return item(aQt(row), col);
}

QTableWidgetItem* FlexGrid::celdaParaEscribir(int row, int col)
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return nullptr;
    if (row < fixedRows_) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(col, h);
        }
        return h;
    }
    QTableWidgetItem* it = item(aQt(row), col);
    if (!it) {
        it = nuevaCelda();
        setItem(aQt(row), col, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = celda(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    ++escribiendo_;
    if (QTableWidgetItem* it = celdaParaEscribir(row, col))
        it->setText(text);
    --escribiendo_;
}

int FlexGrid::AddItem(const QStringList& cells, int firstCol)
{
    const int r = Rows();
    setRows(r + 1);
    ++escribiendo_;
    for (int i = 0; i < cells.size(); ++i)
        if (QTableWidgetItem* it = celdaParaEscribir(r, firstCol + i))
            it->setText(cells[i]);
    --escribiendo_;
    if (merge_)
        actualizarSpans();
    return r;
}

void FlexGrid::RemoveItem(int row)
{
    if (row < fixedRows_ || row >= Rows())
        return;
    ++escribiendo_;
    removeRow(aQt(row));
    --escribiendo_;
    if (row_ >= Rows())
        row_ = rowSel_ = rowCount() ? Rows() - 1 : (fixedRows_ ? -1 : 0);
    if (merge_)
        actualizarSpans();
}

int FlexGrid::ColWidth(int col) const { return pixelesATwips(columnWidth(col)); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, twipsAPixeles(std::max(twips, 0))); }

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < alineaciones_.size() ? Qt::Alignment(alineaciones_[col]) : Qt::Alignment(Qt::AlignLeft);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= alineaciones_.size())
        return;
    alineaciones_[col] = int(a & Qt::AlignHorizontal_Mask);
    viewport()->update();
}

void FlexGrid::setColNumeric(int col, bool numeric)
{
    if (col >= 0 && col < numericas_.size())
        numericas_[col] = numeric;
}

bool FlexGrid::ColNumeric(int col) const { return col >= 0 && col < numericas_.size() && numericas_[col]; }

void FlexGrid::setColEditable(int col, bool editable)
{
    if (col >= 0 && col < editables_.size())
        editables_[col] = editable;
}

bool FlexGrid::ColEditable(int col) const { return col >= 0 && col < editables_.size() && editables_[col]; }

int FlexGrid::RowHeight(int row) const
{
    if (row < fixedRows_)
        return pixelesATwips(horizontalHeader()->height());
    return pixelesATwips(rowHeight(aQt(row)));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row >= fixedRows_ && row < Rows())
        QTableWidget::setRowHeight(aQt(row), twipsAPixeles(twips));
}

bool FlexGrid::RowHidden(int row) const { return row >= fixedRows_ && row < Rows() && isRowHidden(aQt(row)); }

void FlexGrid::setRowHidden(int row, bool hidden)
{
    if (row >= fixedRows_ && row < Rows())
        QTableWidget::setRowHidden(aQt(row), hidden);
}

bool FlexGrid::CellChecked(int row, int col) const
{
    const QTableWidgetItem* it = row >= fixedRows_ ? celda(row, col) : nullptr;
    return it && it->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool FlexGrid::CellHasCheck(int row, int col) const
{
    const QTableWidgetItem* it = row >= fixedRows_ ? celda(row, col) : nullptr;
    return it && it->data(Qt::CheckStateRole).isValid();
}

void FlexGrid::setCellChecked(int row, int col, bool checked)
{
    if (row < fixedRows_)
        return;
    ++escribiendo_;
    if (QTableWidgetItem* it = celdaParaEscribir(row, col))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    --escribiendo_;
}

void FlexGrid::removeCellCheck(int row, int col)
{
    if (row < fixedRows_)
        return;
    ++escribiendo_;
    if (QTableWidgetItem* it = celda(row, col))
        it->setData(Qt::CheckStateRole, QVariant());
    --escribiendo_;
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const QTableWidgetItem* it = celda(row, col);
    const QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c)
{
    ++escribiendo_;
    if (QTableWidgetItem* it = celdaParaEscribir(row, col))
        it->setData(Qt::BackgroundRole, c.isValid() ? QVariant(QBrush(c)) : QVariant());
    --escribiendo_;
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const QTableWidgetItem* it = celda(row, col);
    const QVariant v = it ? it->data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c)
{
    ++escribiendo_;
    if (QTableWidgetItem* it = celdaParaEscribir(row, col))
        it->setData(Qt::ForegroundRole, c.isValid() ? QVariant(QBrush(c)) : QVariant());
    --escribiendo_;
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    const QTableWidgetItem* it = celda(row, col);
    return it && it->font().bold();
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    ++escribiendo_;
    if (QTableWidgetItem* it = celdaParaEscribir(row, col)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
    --escribiendo_;
}

void FlexGrid::setRowBackColor(int row, const QColor& c)
{
    for (int col = fixedCols_; col < columnCount(); ++col)
        setCellBackColor(row, col, c);
}

void FlexGrid::setRowForeColor(int row, const QColor& c)
{
    for (int col = fixedCols_; col < columnCount(); ++col)
        setCellForeColor(row, col, c);
}

void FlexGrid::AutoSize(int col1, int col2)
{
    if (col2 < 0 || col2 >= columnCount())
        col2 = columnCount() - 1;
    for (int c = std::max(col1, 0); c <= col2; ++c)
        if (!isColumnHidden(c))
            resizeColumnToContents(c);
}

void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= Rows())
        return;
    row_ = rowSel_ = r;
    ++escribiendo_;
    if (r >= fixedRows_)
        setCurrentCell(aQt(r), std::clamp(col_, 0, std::max(columnCount() - 1, 0)));
    else
        setCurrentCell(-1, -1);
    --escribiendo_;
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= columnCount())
        return;
    col_ = colSel_ = c;
    if (row_ >= fixedRows_ && row_ < Rows()) {
        ++escribiendo_;
        setCurrentCell(aQt(row_), c);
        --escribiendo_;
    }
}

void FlexGrid::setRowSel(int r)
{
    if (r >= 0 && r < Rows())
        rowSel_ = r;
}

void FlexGrid::setColSel(int c)
{
    if (c >= 0 && c < columnCount())
        colSel_ = c;
}

void FlexGrid::Select(int r1, int c1, int r2, int c2)
{
    setRow(r1);
    setCol(c1);
    setRowSel(r2);
    setColSel(c2);
    // Show the data part of the block as selected.
    ++escribiendo_;
    clearSelection();
    const int top = std::max(std::min(r1, r2), fixedRows_), bottom = std::max(r1, r2);
    if (bottom >= top && bottom < Rows())
        setRangeSelected(QTableWidgetSelectionRange(aQt(top), std::min(c1, c2), aQt(bottom), std::max(c1, c2)), true);
    --escribiendo_;
}

QVector<QStringList> FlexGrid::Block(int r1, int c1, int r2, int c2) const
{
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, Rows() - 1);
    c2 = std::min(c2, columnCount() - 1);
    QVector<QStringList> out;
    if (r1 > r2 || c1 > c2)
        return out;
    out.reserve(r2 - r1 + 1);
    for (int r = r1; r <= r2; ++r) {
        QStringList fila;
        fila.reserve(c2 - c1 + 1);
        for (int c = c1; c <= c2; ++c)
            fila << TextMatrix(r, c);
        out << fila;
    }
    return out;
}

QString FlexGrid::ClipBlock(int r1, int c1, int r2, int c2) const
{
    QStringList filas;
    for (const QStringList& f : Block(r1, c1, r2, c2))
        filas << f.join(u'\t');
    return filas.join(u'\r');
}

QString FlexGrid::Clip() const
{
    if (row_ < 0 || rowSel_ < 0)
        return {};
    return ClipBlock(row_, col_, rowSel_, colSel_);
}

void FlexGrid::FillFromAnswer(const db::Answer& a)
{
    const int n = a.columnCount();
    ++escribiendo_;
    setUpdatesEnabled(false);
    setRowCount(0);
    setCols(fixedCols_ + n);
    for (int c = 0; c < n; ++c)
        celdaParaEscribir(0, fixedCols_ + c)->setText(a.columns()[c]);
    --escribiendo_;
    setUpdatesEnabled(true);
    AppendFromAnswer(a, a.columns(), fixedCols_);
}

void FlexGrid::AppendFromAnswer(const db::Answer& a, const QStringList& columns, int firstCol)
{
    QVector<int> idx;
    idx.reserve(columns.size());
    for (const QString& nombre : columns) {
        const int i = a.columnIndex(nombre);
        if (i < 0)
            throw db::DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(nombre));
        idx << i;
    }
    if (firstCol + int(idx.size()) > columnCount())
        setCols(firstCol + int(idx.size()));
    const int base = rowCount();
    const int n = a.rowCount();
    if (n == 0)
        return;
    ++escribiendo_;
    setUpdatesEnabled(false);
    setRowCount(base + n);
    // Cells are written with the model quiet and the view repainted once at the end.
    QAbstractItemModel* m = model();
    const bool bloqueado = m->blockSignals(true);
    for (int r = 0; r < n; ++r) {
        for (int k = 0; k < idx.size(); ++k) {
            const db::Value v = a.value(r, idx[k]);
            setItem(base + r, firstCol + k, new CeldaFlex(v.isNull() ? QString() : v.toText()));
        }
    }
    m->blockSignals(bloqueado);
    --escribiendo_;
    setUpdatesEnabled(true);
    if (base == 0)
        setRow(fixedRows_);
    if (merge_)
        actualizarSpans();
    viewport()->update();
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != QAbstractItemView::AllEditTriggers && index.isValid() && trigger != NoEditTriggers) {
        const int r = index.row() + fixedRows_, c = index.column();
        if (c < fixedCols_ || !ColEditable(c) || (antesDeEditar_ && !antesDeEditar_(r, c)))
            return false;
    }
    return QTableWidget::edit(index, trigger, event);
}

void FlexGrid::keyboardSearch(const QString& search)
{
    if (!busqueda_ || rowCount() == 0)
        return;
    QTableWidget::keyboardSearch(search);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    emit dobleClic();
}

void FlexGrid::setSeleccionPorFila(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void FlexGrid::setOrdenarAlClic(bool on)
{
    ordenar_ = on;
    horizontalHeader()->setSortIndicatorShown(on);
}

void FlexGrid::Sort(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= columnCount())
        return;
    ++escribiendo_;
    sortItems(col, order);
    horizontalHeader()->setSortIndicator(col, order);
    --escribiendo_;
    if (merge_)
        actualizarSpans();
}

void FlexGrid::setMergeCells(bool on)
{
    merge_ = on;
    actualizarSpans();
}

void FlexGrid::actualizarSpans()
{
    clearSpans();
    if (!merge_)
        return;
    const int n = rowCount();
    for (int c = 0; c < columnCount(); ++c) {
        int inicio = 0;
        for (int r = 1; r <= n; ++r) {
            const QString anterior = item(inicio, c) ? item(inicio, c)->text() : QString();
            const bool igual = r < n && !anterior.isEmpty() && item(r, c) && item(r, c)->text() == anterior;
            if (!igual) {
                if (r - inicio > 1)
                    setSpan(inicio, c, r - inicio, 1);
                inicio = r;
            }
        }
    }
}

void FlexGrid::alCambiarCelda(QTableWidgetItem* it)
{
    if (!esUsuario() || !it || it->tableWidget() != this || it->row() < 0)
        return;
    emit despuesDeEditar(it->row() + fixedRows_, it->column());
    if (merge_)
        actualizarSpans();
}
