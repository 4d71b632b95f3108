#include "platform/FlexGrid.h"
#include "platform/AjusteColumnas.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "platform/KeyFilters.h"
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Leading number of a shown value ("$. 1,234.50", "12.5 %"): commas, blanks and a currency mark skipped.
// The first [-+]?(digits[.digits] | .digits) counts; only '$' and '.' may come before it, else 0.
// A plain scan rather than a pattern: sorting reads it for every row.
double numeroMostrado(const QString& texto)
{
    QString s = texto;
    if (s.contains(u',') || s.contains(u' ')) {
        s.remove(u',');
        s.remove(u' ');
    }
    const qsizetype n = s.size();
    auto en = [&](qsizetype i) { return i < n ? s[i] : QChar(); };
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype j = i;
        if ((s[j] == u'-' || s[j] == u'+') && (digito(en(j + 1)) || (en(j + 1) == u'.' && digito(en(j + 2)))))
            ++j;
        if (digito(en(j))) {
            while (digito(en(j)))
                ++j;
            if (en(j) == u'.')
                for (++j; digito(en(j)); ++j) {
                }
            return QStringView(s).mid(i, j - i).toDouble();
        }
        if (en(j) == u'.' && digito(en(j + 1))) {
            for (++j; digito(en(j)); ++j) {
            }
            return QStringView(s).mid(i, j - i).toDouble();
        }
        if (s[i] != u'$' && s[i] != u'.')
            return 0;
    }
    return 0;
}

class DelegadoFlex : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opt, idx);
        const FiltrosTecla f = static_cast<const FlexGrid*>(parent())->ColFiltro(idx.column());
        if (editor && f)
            InstalarFiltro(editor, f);
        return editor;
    }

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

// In a grid that selects whole rows, Space on a cell that takes no edit turns the row's one check box the
// user may change, whichever cell of the row was clicked (a click on a check box makes its own cell current).
class EspacioEnFila : public QObject {
public:
    explicit EspacioEnFila(FlexGrid* g) : QObject(g), g_(g) { g->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != g_ || e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex actual = g_->currentIndex();
        if (k->key() != Qt::Key_Space || (k->modifiers() & ~Qt::KeypadModifier) || g_->ColEditada() >= 0 ||
            g_->selectionBehavior() != QAbstractItemView::SelectRows || !actual.isValid() ||
            actual.data(Qt::CheckStateRole).isValid() || g_->ColEditable(actual.column()))
            return false;
        QModelIndex casilla;
        int casillas = 0;
        for (int c = g_->FixedCols(); c < g_->Cols(); ++c) {
            const QModelIndex i = g_->model()->index(actual.row(), c);
            if (g_->ColEditable(c) && !g_->isColumnHidden(c) && i.data(Qt::CheckStateRole).isValid()) {
                casilla = i;
                ++casillas;
            }
        }
        if (casillas != 1)
            return false;
        // Written as the user's change: the window's edit rule still decides.
        const bool marcada = casilla.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        g_->model()->setData(casilla, int(marcada ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
        return true;
    }

private:
    FlexGrid* g_;
};

// Qt's delegates commit an edit ended by Enter through a queued call, after keys typed right behind the
// Enter have already reached the editor ("10", Enter, "20" would read "1020"). Whatever the column's
// delegate, the edit ends here, with the key: the keys after it start the next edit.
class EnterEnEditor : public QObject {
public:
    explicit EnterEnEditor(FlexGrid* g) : QObject(g), g_(g) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* editor = static_cast<QWidget*>(o);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier) ||
            qobject_cast<QComboBox*>(editor))
            return false;
        const QModelIndex celda = g_->indexAt(editor->geometry().center());
        QAbstractItemDelegate* d = celda.isValid() ? g_->itemDelegateForIndex(celda) : g_->itemDelegate();
        if (!d)
            return false;
        if (auto* le = qobject_cast<QLineEdit*>(editor); le && le->validator() && !le->hasAcceptableInput()) {
            QString texto = le->text();
            le->validator()->fixup(texto);
            int pos = 0;
            if (le->validator()->validate(texto, pos) != QValidator::Acceptable)
                return true;
            le->setText(texto);
        }
        const QPointer<QWidget> vivo(editor);
        emit d->commitData(editor);
        // A box the commit raised may have closed it already (its focus went to the box).
        if (vivo && vivo->isVisible())
            emit d->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        return true;
    }

private:
    FlexGrid* g_;
};

} // namespace

// What the window wrote into one cell; read over the answer's value, which it hides only for the text.
struct CeldaEscrita {
    QString texto;
    QColor fondo, frente;
    qint8 check = -1;   // -1: no check box, else a Qt::CheckState
    qint8 negrita = -1; // -1: font never set
    bool tieneTexto = false;
    bool presente = false; // written at all (a cell that exists, as for sorting)
};

// The cells of the grid: each data row is a row of an answer (or of none) plus what was written over it.
// Rows are records that point into the answers, so sorting permutes records and never copies cells.
class ModeloFlex : public QAbstractTableModel {
public:
    explicit ModeloFlex(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}

    struct Fuente {
        db::Answer a;
        int primeraCol;
        QVector<int> cols; // answer column for grid columns primeraCol, primeraCol + 1, ...
        QVector<FlexGrid::FormatoCelda> formatos; // parallel to cols; empty: the answer's own text
        FlexGrid::ColorFila fondo;
    };
    struct Fila {
        qint32 fuente = -1; // -1: no answer behind the row
        qint32 fila = -1;
        qint32 extra = -1;  // index into extras_, -1: nothing written
    };

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(titulos_.size()); }

    // The cell as written, or null.
    const CeldaEscrita* escrita(int r, int c) const
    {
        if (r < 0 || r >= int(filas_.size()))
            return nullptr;
        const qint32 e = filas_[r].extra;
        if (e < 0 || c < 0 || c >= int(extras_[e].size()))
            return nullptr;
        const CeldaEscrita& x = extras_[e][c];
        return x.presente ? &x : nullptr;
    }
    // The answer's cell behind (r, c): false when there is none.
    bool deFuente(int r, int c, int* fuente, int* col) const
    {
        const Fila& f = filas_[r];
        if (f.fuente < 0)
            return false;
        const Fuente& s = fuentes_[f.fuente];
        const int k = c - s.primeraCol;
        if (k < 0 || k >= s.cols.size())
            return false;
        *fuente = f.fuente;
        *col = s.cols[k];
        return *col >= 0;
    }
    // The row's background from its answer, for data columns; invalid when none.
    QColor fondoDeFuente(int r, int c) const
    {
        if (r < 0 || r >= int(filas_.size()) || c < g_->FixedCols() || filas_[r].fuente < 0)
            return {};
        const Fuente& s = fuentes_[filas_[r].fuente];
        if (!s.fondo)
            return {};
        try {
            return s.fondo(s.a, filas_[r].fila);
        } catch (const std::exception&) {
            return {};
        }
    }
    bool existe(int r, int c) const
    {
        int f, k;
        return escrita(r, c) || deFuente(r, c, &f, &k);
    }
    QString texto(int r, int c) const
    {
        if (r < 0 || r >= int(filas_.size()) || c < 0 || c >= columnCount())
            return {};
        if (const CeldaEscrita* x = escrita(r, c); x && x->tieneTexto)
            return x->texto;
        int f, k;
        if (deFuente(r, c, &f, &k)) {
            const Fuente& s = fuentes_[f];
            const db::Celda v = s.a.value(filas_[r].fila, k);
            const qsizetype j = c - s.primeraCol;
            if (j < s.formatos.size() && s.formatos[j]) {
                try {
                    return s.formatos[j](v);
                } catch (const std::exception&) {
                    // Drawn or sorted long after the load: show the value rather than fail there.
                }
            }
            return v.str();
        }
        return {};
    }
    CeldaEscrita& paraEscribir(int r, int c)
    {
        Fila& f = filas_[r];
        if (f.extra < 0) {
            f.extra = qint32(extras_.size());
            extras_.emplace_back();
        }
        auto& v = extras_[f.extra];
        if (int(v.size()) <= c)
            v.resize(c + 1);
        v[c].presente = true;
        return v[c];
    }
    void cambiado(int r, int c)
    {
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i);
    }
    CeldaEscrita* titulo(int c) { return c >= 0 && c < int(titulos_.size()) ? &titulos_[c] : nullptr; }
    void tituloCambiado(int c) { emit headerDataChanged(Qt::Horizontal, c, c); }

    void setColumnas(int n)
    {
        const int antes = columnCount();
        if (n == antes)
            return;
        if (n > antes) {
            beginInsertColumns({}, antes, n - 1);
            titulos_.resize(n);
            endInsertColumns();
            return;
        }
        beginRemoveColumns({}, n, antes - 1);
        titulos_.resize(n);
        // Cells of removed columns go, answers' included: a column added later starts empty.
        for (auto& v : extras_)
            if (int(v.size()) > n)
                v.resize(n);
        for (Fuente& s : fuentes_) {
            s.cols.resize(std::clamp(n - s.primeraCol, 0, int(s.cols.size())));
            if (s.formatos.size() > s.cols.size())
                s.formatos.resize(s.cols.size());
        }
        endRemoveColumns();
    }

    void setFilas(int n)
    {
        const int antes = rowCount();
        if (n > antes) {
            beginInsertRows({}, antes, n - 1);
            filas_.resize(n);
            endInsertRows();
        } else if (n < antes) {
            beginRemoveRows({}, n, antes - 1);
            for (int r = n; r < antes; ++r)
                soltarExtra(filas_[r]);
            filas_.resize(n);
            if (n == 0)
                olvidar();
            endRemoveRows();
        }
    }

    void quitarFila(int r)
    {
        beginRemoveRows({}, r, r);
        soltarExtra(filas_[r]);
        filas_.erase(filas_.begin() + r);
        if (filas_.empty())
            olvidar();
        endRemoveRows();
    }

    // Every data row gone, in one reset (cheap however many rows there were).
    void vaciar()
    {
        beginResetModel();
        filas_.clear();
        olvidar();
        endResetModel();
    }

    // Appends the answer's rows, grid columns primeraCol.. reading answer columns `cols`.
    void agregar(const db::Answer& a, int primeraCol, QVector<int> cols, QVector<FlexGrid::FormatoCelda> formatos,
                 FlexGrid::ColorFila fondo)
    {
        const int n = a.rowCount();
        const int base = rowCount();
        const auto fuente = qint32(fuentes_.size());
        fuentes_.push_back({a, primeraCol, std::move(cols), std::move(formatos), std::move(fondo)});
        const bool reset = base == 0;
        if (reset)
            beginResetModel();
        else
            beginInsertRows({}, base, base + n - 1);
        filas_.resize(size_t(base) + n);
        for (int i = 0; i < n; ++i) {
            Fila& f = filas_[size_t(base) + i];
            f.fuente = fuente;
            f.fila = i;
        }
        if (reset)
            endResetModel();
        else
            endInsertRows();
    }

    // Stable sort of the rows by column c; rows without that cell go last, as with the old items.
    void ordenar(int c, Qt::SortOrder order, bool numerica)
    {
        const int n = rowCount();
        std::vector<int> con, sin;
        con.reserve(n);
        for (int r = 0; r < n; ++r)
            (existe(r, c) ? con : sin).push_back(r);
        if (numerica) {
            std::vector<double> clave(n);
            for (int r : con)
                clave[r] = numeroMostrado(texto(r, c));
            if (order == Qt::AscendingOrder)
                std::stable_sort(con.begin(), con.end(), [&](int x, int y) { return clave[x] < clave[y]; });
            else
                std::stable_sort(con.begin(), con.end(), [&](int x, int y) { return clave[y] < clave[x]; });
        } else {
            std::vector<QString> clave(n);
            for (int r : con)
                clave[r] = texto(r, c);
            auto menor = [&](int x, int y) { return clave[x].compare(clave[y], Qt::CaseInsensitive) < 0; };
            if (order == Qt::AscendingOrder)
                std::stable_sort(con.begin(), con.end(), menor);
            else
                std::stable_sort(con.begin(), con.end(), [&](int x, int y) { return menor(y, x); });
        }
        con.insert(con.end(), sin.begin(), sin.end());

        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> nueva(n); // old row -> new row
        std::vector<Fila> ordenadas(n);
        for (int i = 0; i < n; ++i) {
            nueva[con[i]] = i;
            ordenadas[i] = filas_[con[i]];
        }
        filas_ = std::move(ordenadas);
        const QModelIndexList viejos = persistentIndexList();
        QModelIndexList nuevos;
        nuevos.reserve(viejos.size());
        for (const QModelIndex& i : viejos)
            nuevos << index(nueva[i.row()], i.column());
        changePersistentIndexList(viejos, nuevos);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        const int r = i.row(), c = i.column();
        switch (role) {
        case Qt::DisplayRole: {
            const QString t = texto(r, c);
            const QString f = g_->ColFormat(c);
            if (f.isEmpty() || t.trimmed().isEmpty())
                return t;
            bool numero = false;
            t.trimmed().remove(QLatin1Char(',')).toDouble(&numero);
            return numero ? Format(ValorNumerico(t), f) : t;
        }
        case Qt::EditRole:
            return texto(r, c);
        default:
            break;
        }
        const CeldaEscrita* x = escrita(r, c);
        if (role == Qt::BackgroundRole && !(x && x->fondo.isValid())) {
            const QColor f = fondoDeFuente(r, c);
            return f.isValid() ? QVariant(QBrush(f)) : QVariant();
        }
        return x ? rol(*x, role) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, o, role);
        const CeldaEscrita& x = titulos_[section];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return x.texto;
        return rol(x, role);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    }

    // Writes from the view: the user's edits.
    bool setData(const QModelIndex& i, const QVariant& value, int role) override
    {
        if (!i.isValid())
            return false;
        const int r = i.row(), c = i.column();
        const bool usuario = g_->esUsuario();
        if (role == Qt::CheckStateRole) {
            if (usuario && (!g_->ColEditable(c) ||
                            (g_->antesDeEditar_ && !g_->antesDeEditar_(r + g_->FixedRows(), c))))
                return false;
            const CeldaEscrita* x = escrita(r, c);
            const qint8 nuevo = value.isValid() ? qint8(value.toInt()) : qint8(-1);
            if (x && x->check == nuevo)
                return true;
            if (!x && nuevo < 0)
                return false;
            paraEscribir(r, c).check = nuevo;
        } else if (role == Qt::EditRole || role == Qt::DisplayRole) {
            const QString t = value.toString();
            const bool habia = existe(r, c);
            if (habia && texto(r, c) == t)
                return true;
            if (!habia && !value.isValid())
                return false;
            CeldaEscrita& x = paraEscribir(r, c);
            x.texto = t;
            x.tieneTexto = true;
        } else {
            return false;
        }
        cambiado(r, c);
        if (usuario)
            g_->alEditar(r, c);
        return true;
    }

    std::vector<Fila> filas_;

private:
    static QVariant rol(const CeldaEscrita& x, int role)
    {
        switch (role) {
        case Qt::CheckStateRole:
            return x.check >= 0 ? QVariant(int(x.check)) : QVariant();
        case Qt::BackgroundRole:
            return x.fondo.isValid() ? QVariant(QBrush(x.fondo)) : QVariant();
        case Qt::ForegroundRole:
            return x.frente.isValid() ? QVariant(QBrush(x.frente)) : QVariant();
        case Qt::FontRole:
            if (x.negrita >= 0) {
                QFont f;
                f.setBold(x.negrita);
                return f;
            }
            return {};
        default:
            return {};
        }
    }
    void soltarExtra(Fila& f)
    {
        if (f.extra >= 0)
            std::vector<CeldaEscrita>().swap(extras_[f.extra]);
        f.extra = -1;
    }
    // With no row left nothing may point into answers or written cells any more.
    void olvidar()
    {
        fuentes_.clear();
        extras_.clear();
    }

    FlexGrid* g_;
    std::vector<Fuente> fuentes_;
    std::vector<std::vector<CeldaEscrita>> extras_;
    std::vector<CeldaEscrita> titulos_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), modelo_(new ModeloFlex(this))
{
    setModel(modelo_);
    setItemDelegate(new DelegadoFlex(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Sizing to contents reads the rows shown and a sample of the others, never all of a large grid.
    // AutoSize measures the rows on screen and those next to them, not every row of a large list.
    horizontalHeader()->setResizeContentsPrecision(100);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    // A press on a heading (or a drag across headings) would highlight the whole column and move the
    // current cell to the first row: the heading only sorts, where the grid sorts.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    setWordWrap(false);
    // Tab leaves the grid for the next control, as users of the other windows expect; arrows move the cell.
    setTabKeyNavigation(false);
    // No edit on a click on the current cell: the view opens that editor only after the double-click
    // interval and loses what was typed before it. A key typed on the cell starts the edit at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setCols(2);
    setRows(1);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) {
                if (escribiendo_ || !actual.isValid())
                    return;
                row_ = rowSel_ = actual.row() + fixedRows_;
                col_ = colSel_ = actual.column();
                recordarElegida();
                emit celdaActual(row_, col_);
            });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        emit clicCabecera(c);
        if (!ordenar_ || c < 0)
            return;
        // The header has already turned its indicator for this click (ascending on a new column, the
        // other way on the same one): sort as it now shows.
        const QHeaderView* h = horizontalHeader();
        Sort(c, h->sortIndicatorSection() == c ? h->sortIndicatorOrder() : Qt::AscendingOrder);
    });
    // Figure and entry columns stay in view after every load and edit, without the window asking.
    AjustarSiempre(this);
    new EspacioEnFila(this);
}

int FlexGrid::filasDatos() const { return modelo_->rowCount(); }

int FlexGrid::Rows() const { return filasDatos() + fixedRows_; }

int FlexGrid::Cols() const { return modelo_->columnCount(); }

void FlexGrid::setCurrentCell(int row, int col)
{
    setCurrentIndex(row < 0 ? QModelIndex() : modelo_->index(row, col));
}

int FlexGrid::colVisible(int col) const
{
    if (col >= 0 && col < Cols() && !isColumnHidden(col))
        return col;
    for (int c = fixedCols_; c < Cols(); ++c)
        if (!isColumnHidden(c))
            return c;
    return col;
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    setColumnHidden(col, hidden);
    if (hidden && col == col_)
        setCol(col);
}

void FlexGrid::setRows(int n)
{
    n = std::max(n, fixedRows_);
    const bool habiaDatos = filasDatos() > 0;
    ++escribiendo_;
    modelo_->setFilas(n - fixedRows_);
    --escribiendo_;
    // Rows appearing make none current; a current row cut off leaves none (a reload finds it again).
    if (filasDatos() == 0 || !habiaDatos || row_ >= Rows())
        sinFilaActual();
    if (merge_)
        actualizarSpans();
}

void FlexGrid::setCols(int n)
{
    n = std::max(n, 0);
    ++escribiendo_;
    modelo_->setColumnas(n);
    --escribiendo_;
    numericas_.resize(n);
    formatos_.resize(n);
    editables_.resize(n);
    alineaciones_.resize(n, int(Qt::AlignLeft));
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

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return {};
    if (row < fixedRows_)
        return modelo_->titulo(col)->texto;
    return modelo_->texto(aQt(row), col);
}

namespace {
// Runs `escribir` on the cell (row, col) in grid terms, heading row included; nothing outside the grid.
template <class F>
void escribirCelda(FlexGrid* g, ModeloFlex* m, int row, int col, F escribir)
{
    if (col < 0 || col >= g->Cols() || row < 0 || row >= g->Rows())
        return;
    if (row < g->FixedRows()) {
        CeldaEscrita* t = m->titulo(col);
        t->presente = true;
        escribir(*t);
        m->tituloCambiado(col);
        return;
    }
    const int r = row - g->FixedRows();
    escribir(m->paraEscribir(r, col));
    m->cambiado(r, col);
}
} // namespace

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [&](CeldaEscrita& x) {
        x.texto = text;
        x.tieneTexto = true;
    });
    --escribiendo_;
    if (row >= fixedRows_ && row < Rows() && esClave(col)) {
        if (row == row_)
            recordarElegida();
        else
            buscarElegida(row, row);
    }
}

int FlexGrid::AddItem(const QStringList& cells, int firstCol)
{
    const int r = Rows();
    setRows(r + 1);
    for (int i = 0; i < cells.size(); ++i)
        setTextMatrix(r, firstCol + i, cells[i]);
    if (merge_)
        actualizarSpans();
    return r;
}

void FlexGrid::RemoveItem(int row)
{
    if (row < fixedRows_ || row >= Rows())
        return;
    const bool eraActual = row == row_;
    ++escribiendo_;
    modelo_->quitarFila(aQt(row));
    --escribiendo_;
    if (eraActual) {
        // The view would move its frame to a neighbour that nobody chose.
        elegida_.clear();
        sinFilaActual();
    } else {
        if (row_ > row)
            --row_;
        if (rowSel_ > row)
            --rowSel_;
    }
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

void FlexGrid::setColFormat(int col, const QString& pattern)
{
    if (col < 0 || col >= formatos_.size())
        return;
    formatos_[col] = pattern;
    viewport()->update();
}

QString FlexGrid::ColFormat(int col) const { return col >= 0 && col < formatos_.size() ? formatos_[col] : QString(); }

bool FlexGrid::ColNumeric(int col) const { return col >= 0 && col < numericas_.size() && numericas_[col]; }

void FlexGrid::setColEditable(int col, bool editable)
{
    if (col >= 0 && col < editables_.size())
        editables_[col] = editable;
}

bool FlexGrid::ColEditable(int col) const { return col >= 0 && col < editables_.size() && editables_[col]; }

void FlexGrid::setColFiltro(int col, FiltrosTecla filtros)
{
    if (col < 0)
        return;
    if (filtros_.size() <= col)
        filtros_.resize(col + 1);
    filtros_[col] = filtros;
}

FiltrosTecla FlexGrid::ColFiltro(int col) const { return col >= 0 && col < filtros_.size() ? filtros_[col] : FiltrosTecla(); }

int FlexGrid::RowHeight(int row) const
{
    if (row < fixedRows_)
        return pixelesATwips(horizontalHeader()->height());
    return pixelesATwips(rowHeight(aQt(row)));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row >= fixedRows_ && row < Rows())
        QTableView::setRowHeight(aQt(row), twipsAPixeles(twips));
}

bool FlexGrid::RowHidden(int row) const { return row >= fixedRows_ && row < Rows() && isRowHidden(aQt(row)); }

void FlexGrid::setRowHidden(int row, bool hidden)
{
    if (row >= fixedRows_ && row < Rows())
        QTableView::setRowHidden(aQt(row), hidden);
}

bool FlexGrid::CellChecked(int row, int col) const
{
    const CeldaEscrita* x = row >= fixedRows_ ? modelo_->escrita(aQt(row), col) : nullptr;
    return x && x->check == Qt::Checked;
}

bool FlexGrid::CellHasCheck(int row, int col) const
{
    const CeldaEscrita* x = row >= fixedRows_ ? modelo_->escrita(aQt(row), col) : nullptr;
    return x && x->check >= 0;
}

void FlexGrid::setCellChecked(int row, int col, bool checked)
{
    if (row < fixedRows_)
        return;
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [&](CeldaEscrita& x) { x.check = checked ? Qt::Checked : Qt::Unchecked; });
    --escribiendo_;
}

void FlexGrid::removeCellCheck(int row, int col)
{
    if (row < fixedRows_ || !modelo_->escrita(aQt(row), col))
        return;
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [](CeldaEscrita& x) { x.check = -1; });
    --escribiendo_;
}

namespace {
const CeldaEscrita* leida(const FlexGrid* g, ModeloFlex* m, int row, int col)
{
    if (col < 0 || col >= g->Cols() || row < 0 || row >= g->Rows())
        return nullptr;
    if (row < g->FixedRows())
        return m->titulo(col);
    return m->escrita(row - g->FixedRows(), col);
}
} // namespace

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const CeldaEscrita* x = leida(this, modelo_, row, col);
    if (x && x->fondo.isValid())
        return x->fondo;
    return row >= fixedRows_ && col < Cols() ? modelo_->fondoDeFuente(aQt(row), col) : QColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c)
{
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [&](CeldaEscrita& x) { x.fondo = c; });
    --escribiendo_;
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const CeldaEscrita* x = leida(this, modelo_, row, col);
    return x ? x->frente : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c)
{
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [&](CeldaEscrita& x) { x.frente = c; });
    --escribiendo_;
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    const CeldaEscrita* x = leida(this, modelo_, row, col);
    return x && x->negrita > 0;
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    ++escribiendo_;
    escribirCelda(this, modelo_, row, col, [&](CeldaEscrita& x) { x.negrita = bold; });
    --escribiendo_;
}

void FlexGrid::setRowBackColor(int row, const QColor& c)
{
    for (int col = fixedCols_; col < Cols(); ++col)
        setCellBackColor(row, col, c);
}

void FlexGrid::setRowForeColor(int row, const QColor& c)
{
    for (int col = fixedCols_; col < Cols(); ++col)
        setCellForeColor(row, col, c);
}

void FlexGrid::AutoSize(int col1, int col2)
{
    if (col2 < 0 || col2 >= Cols())
        col2 = Cols() - 1;
    for (int c = std::max(col1, 0); c <= col2; ++c)
        if (!isColumnHidden(c))
            resizeColumnToContents(c);
}

void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= Rows())
        return;
    if (r < fixedRows_) {
        elegida_.clear();
        sinFilaActual();
        row_ = rowSel_ = r;
        return;
    }
    row_ = rowSel_ = r;
    ++escribiendo_;
    col_ = colSel_ = colVisible(std::clamp(col_, 0, std::max(Cols() - 1, 0)));
    setCurrentCell(aQt(r), col_);
    --escribiendo_;
    recordarElegida();
}

void FlexGrid::sinFilaActual()
{
    row_ = rowSel_ = -1;
    ++escribiendo_;
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    --escribiendo_;
}

void FlexGrid::setColsClave(const QList<int>& cols)
{
    claves_ = cols;
    recordarElegida();
}

void FlexGrid::recordarElegida()
{
    elegida_.clear();
    if (claves_.isEmpty() || row_ < fixedRows_ || row_ >= Rows())
        return;
    bool alguna = false;
    for (int c : claves_) {
        elegida_ << TextMatrix(row_, c);
        alguna = alguna || !elegida_.last().isEmpty();
    }
    // A row whose key is still empty (being written) identifies no record.
    if (!alguna)
        elegida_.clear();
}

void FlexGrid::buscarElegida(int desde, int hasta)
{
    if (elegida_.isEmpty() || (row_ >= fixedRows_ && row_ < Rows()))
        return;
    desde = std::max(desde, fixedRows_);
    hasta = std::min(hasta, Rows() - 1);
    for (int r = desde; r <= hasta; ++r) {
        bool igual = true;
        for (qsizetype i = 0; igual && i < claves_.size(); ++i)
            igual = modelo_->texto(aQt(r), claves_[i]) == elegida_[i];
        if (igual) {
            setRow(r);
            return;
        }
    }
}

int FlexGrid::FilaVista() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + fixedRows_ : -1;
}

bool FlexGrid::FilaResaltada(int row) const
{
    if (row < fixedRows_ || row >= Rows())
        return false;
    for (int c = 0; c < Cols(); ++c)
        if (selectionModel()->isSelected(modelo_->index(aQt(row), c)))
            return true;
    return false;
}

int FlexGrid::ColEditada() const
{
    return state() == EditingState && currentIndex().isValid() ? currentIndex().column() : -1;
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= Cols())
        return;
    col_ = colSel_ = colVisible(c);
    if (row_ >= fixedRows_ && row_ < Rows()) {
        ++escribiendo_;
        setCurrentCell(aQt(row_), col_);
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
    if (c >= 0 && c < Cols())
        colSel_ = c;
}

void FlexGrid::Select(int r1, int c1, int r2, int c2)
{
    setRow(r1);
    setCol(c1);
    // The block may start in a hidden column (copying ids): the current cell stays visible.
    if (c1 >= 0 && c1 < Cols())
        col_ = c1;
    setRowSel(r2);
    setColSel(c2);
    // Show the block as selected when it starts on a data row: the highlight is the current rows'.
    if (r1 >= fixedRows_)
        MarcarBloque(r1, c1, r2, c2);
    else
        clearSelection();
}

void FlexGrid::MarcarBloque(int r1, int c1, int r2, int c2)
{
    ++escribiendo_;
    clearSelection();
    const int top = std::max(std::min(r1, r2), fixedRows_), bottom = std::max(r1, r2);
    if (bottom >= top && bottom < Rows())
        selectionModel()->select(QItemSelection(modelo_->index(aQt(top), std::min(c1, c2)),
                                                modelo_->index(aQt(bottom), std::max(c1, c2))),
                                 QItemSelectionModel::Select);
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
    c2 = std::min(c2, Cols() - 1);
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

namespace {
// Column of the answer by name in any letter case, as the answer itself finds it; -1 when absent.
int columnaDe(const db::Answer& a, const QString& nombre)
{
    const QString clave = nombre.toLower();
    const QStringList& cols = a.columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].toLower() == clave)
            return i;
    return -1;
}
} // namespace

void FlexGrid::FillFromAnswer(const db::Answer& a)
{
    const int n = a.columnCount();
    ++escribiendo_;
    modelo_->vaciar();
    sinFilaActual();
    setCols(fixedCols_ + n);
    for (int c = 0; c < n; ++c) {
        CeldaEscrita* t = modelo_->titulo(fixedCols_ + c);
        t->texto = a.columns()[c];
        t->tieneTexto = t->presente = true;
        modelo_->tituloCambiado(fixedCols_ + c);
    }
    --escribiendo_;
    AppendFromAnswer(a, a.columns(), fixedCols_);
}

void FlexGrid::AppendFromAnswer(const db::Answer& a, const QStringList& columns, int firstCol)
{
    AppendFromAnswer(a, columns, firstCol, {});
}

void FlexGrid::AppendFromAnswer(const db::Answer& a, const QStringList& columns, int firstCol,
                                const QHash<QString, FormatoCelda>& formatos, ColorFila fondo)
{
    QVector<int> idx;
    idx.reserve(columns.size());
    for (const QString& nombre : columns) {
        if (nombre.isEmpty()) {
            idx << -1; // a column the answer leaves empty
            continue;
        }
        const int i = columnaDe(a, nombre);
        if (i < 0)
            throw db::DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(nombre));
        idx << i;
    }
    QVector<FormatoCelda> porColumna;
    if (!formatos.isEmpty()) {
        porColumna.resize(columns.size());
        // Each formatter goes to every grid column that reads its answer column (names in any letter case).
        for (auto it = formatos.begin(); it != formatos.end(); ++it) {
            const int k = columnaDe(a, it.key());
            bool usado = false;
            for (qsizetype j = 0; j < idx.size(); ++j)
                if (k >= 0 && idx[j] == k) {
                    porColumna[j] = it.value();
                    usado = true;
                }
            if (!usado)
                throw db::DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(it.key()));
        }
    }
    if (firstCol + int(idx.size()) > Cols())
        setCols(firstCol + int(idx.size()));
    const int base = filasDatos();
    if (a.rowCount() == 0)
        return;
    ++escribiendo_;
    modelo_->agregar(a, firstCol, std::move(idx), std::move(porColumna), std::move(fondo));
    --escribiendo_;
    if (base == 0)
        sinFilaActual();
    buscarElegida(fixedRows_ + base, Rows() - 1);
    if (merge_)
        actualizarSpans();
}

bool FlexGrid::PermiteEdicion(int r, int c) const
{
    return c >= fixedCols_ && ColEditable(c) && (!antesDeEditar_ || antesDeEditar_(r, c));
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The window is asked only when an edit would really start: moving the current cell is no edit.
    // AllEditTriggers is an edit asked for by a call, Qt's move to the next cell after Tab included.
    const bool abriria = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (abriria && index.isValid() && !PermiteEdicion(index.row() + fixedRows_, index.column()))
        return false;
    const bool abierto = QTableView::edit(index, trigger, event);
    if (abierto && index.isValid()) {
        if (!enterEnEditor_)
            enterEnEditor_ = new EnterEnEditor(this);
        // Installed after the delegate's own filter, it sees the keys first.
        if (QWidget* editor = indexWidget(index); editor && !editor->property("qx_enter").toBool()) {
            editor->setProperty("qx_enter", true);
            editor->installEventFilter(enterEnEditor_);
        }
    }
    return abierto;
}

void FlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An editor that closes holding its window's focus hands it to the grid, also while the window is not
    // active (a box raised by the commit has just closed): the next key then reaches the grid at its cell,
    // not whatever control the window's activation would pick.
    QWidget* ventana = window();
    QWidget* pendiente = ventana->focusWidget();
    const bool teniaFoco = editor && (!pendiente || pendiente == editor || editor->isAncestorOf(pendiente));
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        if (teniaFoco && isVisible() && isEnabled() && !hasFocus())
            setFocus(Qt::OtherFocusReason);
        return;
    }
    // The editor has committed; Tab then leaves the grid as it does with no editor open, instead of
    // opening another editor in the next cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (teniaFoco && isVisible() && isEnabled() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    const bool adelante = hint == QAbstractItemDelegate::EditNextItem;
    QKeyEvent tab(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                  adelante ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(this, &tab);
}

void FlexGrid::keyboardSearch(const QString& search)
{
    if (!busqueda_ || filasDatos() == 0)
        return;
    QTableView::keyboardSearch(search);
}

bool FlexGrid::enVacio(QMouseEvent* e) const
{
    return !indexAt(e->position().toPoint()).isValid();
}

// A click on the empty part of the grid (below the last row, right of the last column) changes neither
// the current row nor its highlight.
void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    pulsadoEnVacio_ = enVacio(e);
    if (pulsadoEnVacio_) {
        e->accept();
        return;
    }
    const QPersistentModelIndex celda = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
    // A press on a check box is taken by the delegate (it turns the box on release) and the view then
    // leaves the current cell where it was: the click makes that cell current, as on any other cell.
    if (celda.isValid() && (celda.flags() & Qt::ItemIsEnabled) && celda != currentIndex() && state() != EditingState &&
        selectionModel())
        selectionModel()->setCurrentIndex(celda, selectionCommand(celda, e));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (pulsadoEnVacio_) {
        pulsadoEnVacio_ = false;
        e->accept();
        return;
    }
    QTableView::mouseReleaseEvent(e);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (pulsadoEnVacio_) {
        e->accept();
        return;
    }
    QTableView::mouseMoveEvent(e);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    // Taking the focus makes no row current by itself.
    enfocando_ = true;
    QTableView::focusInEvent(e);
    enfocando_ = false;
}

QModelIndex FlexGrid::moveCursor(CursorAction accion, Qt::KeyboardModifiers mods)
{
    const QModelIndex actual = currentIndex();
    if (!actual.isValid()) {
        if (enfocando_ || filasDatos() == 0)
            return {};
        // No current row: Down starts at the first row, Up at the last.
        const int c = colVisible(col_ >= 0 && col_ < Cols() ? col_ : fixedCols_);
        auto visible = [&](int r, int paso) {
            for (; r >= 0 && r < filasDatos(); r += paso)
                if (!isRowHidden(r))
                    return modelo_->index(r, c);
            return QModelIndex();
        };
        switch (accion) {
        case MoveDown:
        case MoveNext:
        case MovePageDown:
        case MoveHome:
            return visible(0, 1);
        case MoveUp:
        case MovePrevious:
        case MovePageUp:
        case MoveEnd:
            return visible(filasDatos() - 1, -1);
        default:
            return {};
        }
    }
    if (isColumnHidden(actual.column())) {
        // A current cell left in a hidden column (hidden after it was made current): move from the same
        // row's first visible column.
        const int c = colVisible(actual.column());
        if (c != actual.column())
            selectionModel()->setCurrentIndex(modelo_->index(actual.row(), c), QItemSelectionModel::NoUpdate);
    }
    return QTableView::moveCursor(accion, mods);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second click of a double-click on a check box turns it again, as each click does: the view
    // would take it for the double-click alone and drop its release.
    const QModelIndex celda = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && (celda.flags() & Qt::ItemIsUserCheckable) && (celda.flags() & Qt::ItemIsEnabled) &&
        celda.data(Qt::CheckStateRole).isValid()) {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(celda);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = Qt::CheckState(celda.data(Qt::CheckStateRole).toInt());
        opt.text = celda.data(Qt::DisplayRole).toString();
        if (!opt.text.isEmpty())
            opt.features |= QStyleOptionViewItem::HasDisplay;
        if (style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this).contains(e->position().toPoint())) {
            QMouseEvent pulsar(QEvent::MouseButtonPress, e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                               e->buttons(), e->modifiers(), e->pointingDevice());
            mousePressEvent(&pulsar);
            emit doubleClicked(celda);
            emit dobleClic();
            return;
        }
    }
    QTableView::mouseDoubleClickEvent(e);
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
    if (col < 0 || col >= Cols())
        return;
    ++escribiendo_;
    modelo_->ordenar(col, order, ColNumeric(col));
    horizontalHeader()->setSortIndicator(col, order);
    --escribiendo_;
    // The current record moved with its row.
    if (currentIndex().isValid() && row_ >= fixedRows_)
        row_ = rowSel_ = currentIndex().row() + fixedRows_;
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
    const int n = filasDatos();
    for (int c = 0; c < Cols(); ++c) {
        int inicio = 0;
        QString anterior = n > 0 ? modelo_->texto(0, c) : QString();
        for (int r = 1; r <= n; ++r) {
            const QString actual = r < n ? modelo_->texto(r, c) : QString();
            const bool igual = r < n && !anterior.isEmpty() && modelo_->existe(r, c) && actual == anterior;
            if (!igual) {
                if (r - inicio > 1)
                    setSpan(inicio, c, r - inicio, 1);
                inicio = r;
                anterior = actual;
            }
        }
    }
}

void FlexGrid::alEditar(int qtRow, int col)
{
    emit despuesDeEditar(qtRow + fixedRows_, col);
    if (merge_)
        actualizarSpans();
}

QString FlexGrid::Item::text() const { return g_->modelo_->texto(row_, col_); }

Qt::CheckState FlexGrid::Item::checkState() const
{
    const CeldaEscrita* x = g_->modelo_->escrita(row_, col_);
    return x && x->check >= 0 ? Qt::CheckState(x->check) : Qt::Unchecked;
}

void FlexGrid::Item::setCheckState(Qt::CheckState state)
{
    if (row_ >= 0 && row_ < g_->filasDatos() && col_ >= 0 && col_ < g_->Cols())
        g_->modelo_->setData(g_->modelo_->index(row_, col_), int(state), Qt::CheckStateRole);
}
