#include "platform/AjusteColumnas.h"
#include "platform/FlexGrid.h"
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// Narrowest an empty column is made when the grid shows no headings.
constexpr int kMinimo = 48;
// Rows read to tell a column of figures from one of words.
constexpr int kMuestra = 50;

// A shown figure: "1,234.50", "-3", "$. 12.00", "Q. 800.0000", "12.5 %", "0.00%".
bool esCifra(QString s)
{
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(' '));
    // A currency mark before it: "$", or up to three letters and a point.
    if (s.startsWith(QLatin1Char('$')))
        s.remove(0, s.startsWith(QLatin1String("$.")) ? 2 : 1);
    else
        for (int i = 1; i <= 3 && i < s.size(); ++i) {
            if (!s[i - 1].isLetter())
                break;
            if (s[i] == QLatin1Char('.')) {
                s.remove(0, i + 1);
                break;
            }
        }
    if (s.endsWith(QLatin1Char('%')))
        s.chop(1);
    if (s.isEmpty() || !(s[0].isDigit() || s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+') || s[0] == QLatin1Char('.')))
        return false;
    bool ok = false;
    s.toDouble(&ok);
    return ok;
}

class AjusteAutomatico : public QObject {
public:
    explicit AjusteAutomatico(FlexGrid* g) : QObject(g), g_(g)
    {
        pendiente_.setSingleShot(true);
        pendiente_.setInterval(0);
        connect(&pendiente_, &QTimer::timeout, this, [this] { ajustar(); });
        QHeaderView* h = g->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
            if (ajustando_)
                return;
            if (porUsuario_) {
                usuario_[c] = ancho;
                return;
            }
            diseno_[c] = ancho;
            programar();
        });
        QAbstractItemModel* m = g->model();
        const auto programa = [this] { programar(); };
        connect(m, &QAbstractItemModel::modelReset, this, programa);
        connect(m, &QAbstractItemModel::rowsInserted, this, programa);
        connect(m, &QAbstractItemModel::rowsRemoved, this, programa);
        connect(m, &QAbstractItemModel::columnsInserted, this, programa);
        connect(m, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int desde, int) {
            // Columns added later start from their own widths.
            for (auto* mapa : {&diseno_, &usuario_})
                for (auto it = mapa->begin(); it != mapa->end();)
                    it = it.key() >= desde ? mapa->erase(it) : std::next(it);
            clases_.resize(std::min<qsizetype>(clases_.size(), desde));
            programar();
        });
        connect(m, &QAbstractItemModel::dataChanged, this, programa);
        connect(m, &QAbstractItemModel::headerDataChanged, this, programa);
        connect(m, &QAbstractItemModel::layoutChanged, this, programa);
        connect(g, &FlexGrid::despuesDeEditar, this, programa);
        g->installEventFilter(this);
        h->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == g_) {
            if (e->type() == QEvent::Show || e->type() == QEvent::Resize)
                programar();
            return false;
        }
        // Widths changed while a button is down on the headings (a drag of a border, a double-click on
        // it) are the user's.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            porUsuario_ = true;
            break;
        case QEvent::MouseButtonRelease:
            porUsuario_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum Clase : signed char { Desconocida, Texto, Cifra };

    void programar()
    {
        if (!ajustando_)
            pendiente_.start();
    }

    // What the column holds, read from its first rows; unknown (kept from before) while it holds nothing.
    Clase clase(int c)
    {
        if (clases_.size() <= c)
            clases_.resize(c + 1, Desconocida);
        if (g_->ColEditable(c) || g_->ColNumeric(c) || !g_->ColFormat(c).isEmpty() ||
            (g_->ColAlignment(c) & Qt::AlignRight))
            return clases_[c] = Cifra;
        bool palabras = false, cifras = false;
        for (int r = g_->FixedRows(), n = 0; r < g_->Rows() && n < kMuestra; ++r) {
            if (g_->RowHidden(r))
                continue;
            ++n;
            if (g_->CellHasCheck(r, c))
                return clases_[c] = Cifra;
            const QString t = g_->TextMatrix(r, c).trimmed();
            if (t.isEmpty())
                continue;
            if (esCifra(t))
                cifras = true;
            else
                palabras = true;
        }
        if (palabras)
            clases_[c] = Texto;
        else if (cifras)
            clases_[c] = Cifra;
        return clases_[c];
    }

    // The room the columns have: the grid's inside, less the vertical scroll bar when the rows need it.
    int espacio() const
    {
        const QHeaderView* h = g_->horizontalHeader();
        const int marco = g_->frameWidth() * 2;
        int ancho = g_->width() - marco - (g_->verticalHeader()->isVisible() ? g_->verticalHeader()->width() : 0);
        const int alto = g_->height() - marco - (h->isVisible() ? h->height() : 0);
        int filas = 0;
        for (int r = 0; r < g_->model()->rowCount() && filas <= alto; ++r)
            if (!g_->isRowHidden(r))
                filas += g_->rowHeight(r);
        if (g_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
            (g_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && filas > alto))
            ancho -= g_->verticalScrollBar()->sizeHint().width();
        return ancho;
    }

    void ajustar()
    {
        if (!g_->isVisible())
            return; // shown later: the pass runs then, at the grid's real size
        // A grid filled before its page was laid out has not its final size yet.
        if (QWidget* p = g_->parentWidget(); p && p->layout())
            p->layout()->activate();
        ajustando_ = true;
        QHeaderView* h = g_->horizontalHeader();
        const bool titulos = h->isVisible();
        std::vector<int> vacias; // columns with nothing to show yet: they may give their room to the others
        int total = 0;
        for (int c = 0; c < g_->Cols(); ++c) {
            if (g_->isColumnHidden(c))
                continue;
            if (auto u = usuario_.constFind(c); u != usuario_.cend()) {
                g_->setColumnWidth(c, *u);
                total += *u;
                continue;
            }
            auto d = diseno_.find(c);
            if (d == diseno_.end())
                d = diseno_.insert(c, g_->columnWidth(c));
            if (*d == 0)
                continue; // closed by the window
            // Words keep the room the window gave them (its widths, or its sizing to the contents): a
            // name cut short can hide what tells two rows apart. When the columns need more than the grid
            // has, the grid scrolls.
            int ancho = *d;
            if (titulos)
                ancho = std::max(ancho, h->sectionSizeHint(c));
            const Clase k = c < g_->FixedCols() ? Texto : clase(c);
            if (k == Cifra)
                ancho = std::max(ancho, static_cast<const QAbstractItemView*>(g_)->sizeHintForColumn(c));
            else if (k == Desconocida)
                vacias.push_back(c);
            g_->setColumnWidth(c, ancho);
            total += ancho;
        }
        // Before anything is loaded, empty columns shrink to their headings so the entry and figure
        // columns are in view.
        for (auto it = vacias.rbegin(); it != vacias.rend() && total > espacio(); ++it) {
            const int minimo = titulos ? h->sectionSizeHint(*it) : kMinimo;
            const int cede = std::min(g_->columnWidth(*it) - minimo, total - espacio());
            if (cede > 0) {
                g_->setColumnWidth(*it, g_->columnWidth(*it) - cede);
                total -= cede;
            }
        }
        ajustando_ = false;
    }

    FlexGrid* g_;
    QTimer pendiente_;
    QHash<int, int> diseno_;  // widths the window gave, pixels
    QHash<int, int> usuario_; // widths the user gave by hand
    QVector<Clase> clases_;
    bool ajustando_ = false;
    bool porUsuario_ = false;
};

} // namespace

void AjustarSiempre(FlexGrid* g)
{
    if (g)
        new AjusteAutomatico(g);
}
