#include "platform/MemoriaPrevia.h"
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <vector>

namespace {

void tocarMemoria(qsizetype bytes)
{
    // Blocks below the heap's mmap threshold, so they come from the heap and return to it when freed.
    constexpr qsizetype kBloque = 1 << 20;
    std::vector<char*> bloques;
    for (qsizetype hecho = 0; hecho < bytes; hecho += kBloque) {
        auto* p = static_cast<volatile char*>(std::malloc(size_t(kBloque)));
        if (!p)
            break;
        for (qsizetype i = 0; i < kBloque; i += 4096)
            p[i] = 0;
        bloques.push_back(const_cast<char*>(p));
    }
    for (auto it = bloques.rbegin(); it != bloques.rend(); ++it)
        std::free(*it);
}

class TrasPintura : public QObject {
public:
    explicit TrasPintura(qsizetype bytes) : bytes_(bytes) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !hecho_) {
            hecho_ = true;
            // After the rest of this paint pass has been flushed and whatever it queued has run.
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    tocarMemoria(bytes_);
                    qApp->removeEventFilter(this);
                    deleteLater();
                });
            });
        }
        return false;
    }

private:
    qsizetype bytes_;
    bool hecho_ = false;
};

} // namespace

void prepararMemoriaTrasPrimeraPintura(qsizetype bytes)
{
    if (qApp && bytes > 0)
        qApp->installEventFilter(new TrasPintura(bytes));
}
