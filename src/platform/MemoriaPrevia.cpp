#include "platform/MemoriaPrevia.h"
#include "platform/IconosEstandar.h"
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <vector>

namespace {

// One piece: 16 pages, a fraction of a millisecond of faults, so a key waits for little.
constexpr qsizetype kPieza = qsizetype(64) << 10;
// Blocks below the heap's mmap threshold, so they come from the heap and return to it when freed.
constexpr qsizetype kBloque = qsizetype(1) << 20;

qsizetype gPendiente = 0;

// The toolbars' and buttons' standard icons: the first window that shows them would otherwise read the
// icon theme and decode them while it opens.
constexpr QStyle::StandardPixmap kIconos[] = {
    QStyle::SP_DialogCloseButton, QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon,
    QStyle::SP_DialogApplyButton, QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView,
    QStyle::SP_FileDialogInfoView, QStyle::SP_ArrowRight, QStyle::SP_ArrowBack, QStyle::SP_MediaStop,
    QStyle::SP_MediaPlay, QStyle::SP_DialogSaveButton, QStyle::SP_ArrowDown, QStyle::SP_ArrowUp,
    QStyle::SP_DialogYesButton, QStyle::SP_DialogNoButton, QStyle::SP_BrowserReload, QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
constexpr int kNumIconos = int(sizeof kIconos / sizeof kIconos[0]);

class TrasPintura : public QObject {
public:
    explicit TrasPintura(qsizetype bytes) : bytes_(bytes) { gPendiente = bytes; }
    ~TrasPintura() override
    {
        liberar();
        gPendiente = 0;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !empezado_) {
            empezado_ = true;
            qApp->removeEventFilter(this);
            // The first icon reads the icon theme's index, one step of tens of milliseconds that no piece
            // can split: it belongs to the start-up, before the first window is drawn, not to the user's
            // first key.
            decodificarIcono();
            reservar();
            if (bloques_.empty()) {
                terminar();
                return false;
            }
            // A zero timer fires only when the events already waiting have been served.
            reloj_ = new QTimer(this);
            QObject::connect(reloj_, &QTimer::timeout, this, [this] { pieza(); });
            reloj_->start(0);
        }
        return false;
    }

private:
    // The whole span taken at once, untouched: one contiguous stretch of heap, whatever is allocated
    // between the pieces, so a large answer later finds it whole.
    void reservar()
    {
        for (qsizetype hecho = 0; hecho < bytes_; hecho += kBloque) {
            char* p = static_cast<char*>(std::malloc(size_t(kBloque)));
            if (!p)
                break;
            bloques_.push_back(p);
        }
    }

    void pieza()
    {
        // Icons first, one a piece: the first window the user opens needs them before its list.
        if (icono_ < kNumIconos) {
            decodificarIcono();
            return;
        }
        const qsizetype total = qsizetype(bloques_.size()) * kBloque;
        const qsizetype fin = qMin(escrito_ + kPieza, total);
        for (qsizetype i = escrito_; i < fin; i += 4096)
            static_cast<volatile char*>(bloques_[size_t(i / kBloque)])[i % kBloque] = 0;
        escrito_ = fin;
        gPendiente = qMax<qsizetype>(0, bytes_ - escrito_);
        if (escrito_ >= total)
            terminar();
    }

    void decodificarIcono()
    {
        const QStyle* estilo = QApplication::style();
        const int lado = estilo->pixelMetric(QStyle::PM_ToolBarIconSize);
        iconoEstandar(kIconos[icono_++], estilo).pixmap(QSize(lado, lado));
    }

    void liberar()
    {
        for (auto it = bloques_.rbegin(); it != bloques_.rend(); ++it)
            std::free(*it);
        bloques_.clear();
    }

    void terminar()
    {
        if (reloj_)
            reloj_->stop();
        liberar();
        gPendiente = 0;
        deleteLater();
    }

    qsizetype bytes_;
    qsizetype escrito_ = 0;
    int icono_ = 0;
    bool empezado_ = false;
    QTimer* reloj_ = nullptr;
    std::vector<char*> bloques_;
};

} // namespace

void prepararMemoriaTrasPrimeraPintura(qsizetype bytes)
{
    if (qApp && bytes > 0)
        qApp->installEventFilter(new TrasPintura(bytes));
}

qsizetype memoriaPreviaPendiente() { return gPendiente; }
