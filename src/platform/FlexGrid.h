#pragma once
#include "platform/core/Filtros.h"
#include <QColor>
#include <QHash>
#include <QTableView>
#include <functional>

namespace db {
class Answer;
class Celda;
}
class ModeloFlex;

// The grid of the windows, indexed like the grid they were written for: row 0 is the heading row and
// data rows start at 1; columns count from 0, the first `FixedCols` of them are fixed (grey, not
// selectable). Row and column arithmetic of the windows carries over unchanged.
// Only 0 or 1 fixed rows are supported; the heading row is drawn by the table's header.
// The cells are a model over the answers the grid was filled from (shared, not copied) plus the cells
// the window wrote, so a large answer costs little beyond itself and only the rows shown are read.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Size, in grid terms (Rows counts the heading row).
    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // Cell text; a cell outside the grid reads "" and is not written.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }
    // Appends a data row; `cells` go into columns from `firstCol` on. Returns the new row's number.
    int AddItem(const QStringList& cells, int firstCol = 0);
    // Removing the current row leaves no row current; removing another keeps the current record.
    void RemoveItem(int row);
    // Every data row removed (the heading row stays).
    void Clear() { setRows(fixedRows_); }

    // Columns.
    bool ColHidden(int col) const { return isColumnHidden(col); }
    // Hiding the current cell's column moves the current cell to the first visible data column.
    void setColHidden(int col, bool hidden);
    int ColWidth(int col) const;              // twips
    void setColWidth(int col, int twips);
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment a);
    // Columns sorted as numbers when the user clicks their heading.
    void setColNumeric(int col, bool numeric);
    bool ColNumeric(int col) const;
    // Display format of a column's numbers ("#,###.##"): only what is drawn changes; TextMatrix, sorting,
    // copying and export keep the cell's own text.
    void setColFormat(int col, const QString& pattern);
    QString ColFormat(int col) const;
    // Columns the user may edit (see also setAntesDeEditar); none by default.
    void setColEditable(int col, bool editable);
    bool ColEditable(int col) const;
    // An editor opens only where the column is editable and setAntesDeEditar agrees, whatever opens it
    // (a click, a key, a call, Qt's move after Tab in another editor). Tab and Shift+Tab in an open
    // editor commit it and then act as they do with no editor open.
    // Whether an editor may open in the cell (grid terms): its column is editable and setAntesDeEditar
    // agrees (which may note the cell's value as the edit starts).
    bool PermiteEdicion(int row, int col) const;
    // Column of the open editor, -1 when none is open.
    int ColEditada() const;
    // Key filters of the cell editor of a column (typed and pasted text, as in the entry fields).
    void setColFiltro(int col, FiltrosTecla filtros);
    FiltrosTecla ColFiltro(int col) const;
    int RowHeight(int row) const;              // twips
    void setRowHeight(int row, int twips);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // Check-box cells: setting a state gives the cell a check box; CellHasCheck tells whether it has one.
    bool CellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);
    bool CellHasCheck(int row, int col) const;
    void removeCellCheck(int row, int col);

    QColor CellBackColor(int row, int col) const;   // invalid when none was set
    void setCellBackColor(int row, int col, const QColor& c);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& c);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    // Colours of a whole row (fixed columns left alone).
    void setRowBackColor(int row, const QColor& c);
    void setRowForeColor(int row, const QColor& c);

    // Sizes columns col1..col2 (col2 < 0: to the last column) to their contents and headings.
    void AutoSize(int col1, int col2 = -1);

    // Current cell and selection, in grid terms. Row and Col may point at the heading row or a fixed
    // column (as the old grid allowed), e.g. to make the heading row part of a copied block.
    // The current cell is always in a visible column: a hidden column given to setCol (or the default
    // column 1, often a hidden id) makes the first visible data column current, so the arrows move it.
    // setRow(0) (the heading row) leaves no current cell: Row() < FixedRows() means no current row.
    // The current row is the highlighted, framed one. Filling the grid makes no row current by itself:
    // a load or reload brings back the record that was current, found by its key (setColsClave), else
    // leaves no row current.
    int Row() const { return row_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c);
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    int ColSel() const { return colSel_; }
    void setColSel(int c);
    // Columns whose texts identify a row's record (usually the hidden id), declared once by the window.
    void setColsClave(const QList<int>& cols);
    // The row the view shows as current (its frame) in grid terms, -1 when none; and whether a row is
    // highlighted. Both agree with Row() (checks of the rule above).
    int FilaVista() const;
    bool FilaResaltada(int row) const;
    // Current cell (r1,c1) and selection extended to (r2,c2). A block that starts in the heading row
    // (copying a whole grid) leaves no row current and so highlights nothing.
    void Select(int r1, int c1, int r2, int c2);
    // Shows the data part of a block as marked without making any row current (a window that keeps an
    // exported block marked).
    void MarcarBloque(int r1, int c1, int r2, int c2);
    // Text of the selected block: cells separated by tabs, rows by carriage returns.
    QString Clip() const;
    QString ClipBlock(int r1, int c1, int r2, int c2) const;
    // The cells of a block, row by row.
    QVector<QStringList> Block(int r1, int c1, int r2, int c2) const;

    // Bulk fill from an answer, like binding the grid to it: one data row per answer row, one column per
    // answer column from the first non-fixed column on, headings = the answer's column names; Null as "".
    void FillFromAnswer(const db::Answer& a);
    // Appends the answer's rows with the named columns written into columns firstCol, firstCol+1, ...
    // An empty name leaves its column without cells. Missing columns throw DbError before anything is
    // written.
    void AppendFromAnswer(const db::Answer& a, const QStringList& columns, int firstCol);
    // How a column shows the answer's values (a date or a number in the window's format). The text is
    // made when a cell is read (drawn, sorted, copied, exported, TextMatrix), so a large answer goes in
    // without formatting every row first; a value the formatter cannot convert shows as it stands.
    using FormatoCelda = std::function<QString(const db::Celda&)>;
    // Background of a whole row (fixed columns aside) worked out from the answer's row when it is drawn
    // or read; invalid: none. A colour the window sets on a cell wins.
    using ColorFila = std::function<QColor(const db::Answer& a, int fila)>;
    // As above, each named column shown through its formatter in `formatos` (columns not named there
    // show the answer's own text), and each row coloured by `fondo` when given.
    void AppendFromAnswer(const db::Answer& a, const QStringList& columns, int firstCol,
                          const QHash<QString, FormatoCelda>& formatos, ColorFila fondo = {});

    // A data cell addressed like the table widget's items (row 0 = first data row). Its writes go the
    // user's way, through the edit rules and the after-edit signal.
    class Item {
    public:
        Item* operator->() { return this; }
        QString text() const;
        Qt::CheckState checkState() const;
        void setCheckState(Qt::CheckState state);

    private:
        friend class FlexGrid;
        Item(FlexGrid* g, int row, int col) : g_(g), row_(row), col_(col) {}
        FlexGrid* g_;
        int row_, col_;
    };
    Item item(int row, int col) { return Item(this, row, col); }

    // Edits: called before an edit of a data cell starts; returning false refuses it.
    void setAntesDeEditar(std::function<bool(int row, int col)> f) { antesDeEditar_ = std::move(f); }
    // Whole-row selection and sorting on a click on a heading.
    void setSeleccionPorFila(bool on);
    void setOrdenarAlClic(bool on);
    bool ordenarAlClic() const { return ordenar_; }
    void Sort(int col, Qt::SortOrder order = Qt::AscendingOrder);
    // Typing in the grid searches the current column downwards from the current row.
    void setBusquedaAlEscribir(bool on) { busqueda_ = on; }
    // Adjacent cells with the same text show once (drawn merged over the rows, every column).
    void setMergeCells(bool on);
    bool mergeCells() const { return merge_; }

    // Pixels for twips (15 twips per pixel at 96 dpi).
    static int twipsAPixeles(int twips) { return (twips + 7) / 15; }
    static int pixelesATwips(int px) { return px * 15; }

signals:
    void despuesDeEditar(int row, int col);     // the user changed a cell (text or check box)
    void celdaActual(int row, int col);         // the current cell changed
    void dobleClic();                           // double-click on a cell
    void clicCabecera(int col);                 // click on a column heading

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers mods) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ModeloFlex;
    int aQt(int row) const { return row - fixedRows_; }
    int filasDatos() const;
    void setCurrentCell(int row, int col); // view rows, -1 for none
    // `col` when it is a visible column, else the first visible data column (else `col`).
    int colVisible(int col) const;
    // A press, release or move over the empty part of the grid (no cell under the pointer).
    bool enVacio(QMouseEvent* e) const;
    void alEditar(int qtRow, int col);
    void actualizarSpans();
    bool esUsuario() const { return escribiendo_ == 0; }
    // No row current, nothing highlighted.
    void sinFilaActual();
    // The key of the current row kept as the chosen record (none when no data row is current).
    void recordarElegida();
    // With no row current, makes the chosen record's row current when it lies in rows desde..hasta.
    void buscarElegida(int desde, int hasta);
    bool esClave(int col) const { return claves_.contains(col); }

    ModeloFlex* modelo_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int escribiendo_ = 0; // > 0 while the program writes cells
    bool ordenar_ = false;
    bool busqueda_ = false;
    bool merge_ = false;
    bool enfocando_ = false;  // the view's own focus-in handling runs (it would make a row current)
    bool pulsadoEnVacio_ = false;
    QVector<char> numericas_;
    QStringList formatos_;
    QVector<char> editables_;
    QVector<FiltrosTecla> filtros_;
    QVector<int> alineaciones_;
    QObject* enterEnEditor_ = nullptr; // ends an edit on Enter at once, whatever the column's delegate
    std::function<bool(int, int)> antesDeEditar_;
    QList<int> claves_;
    QStringList elegida_; // key texts of the chosen record; empty: none
};
