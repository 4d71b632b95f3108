#include "platform/Avance.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

namespace {

qint64 msMonotonos()
{
    static QElapsedTimer desde = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return desde.elapsed();
}

} // namespace

RitmoAvance::RitmoAvance(Reloj reloj) : reloj_(reloj ? std::move(reloj) : Reloj(&msMonotonos)) {}

bool RitmoAvance::toca(int valor, int maximo)
{
    const qint64 ahora = reloj_();
    if (ultima_ >= 0 && valor < maximo && ahora - ultima_ < kMsEntrePintadas)
        return false;
    ultima_ = ahora;
    return true;
}

Avance::Avance(QProgressBar* barra, QLabel* texto, RitmoAvance::Reloj reloj)
    : barra_(barra), texto_(texto), ritmo_(std::move(reloj))
{
}

void Avance::empezar()
{
    ritmo_.reiniciar();
    pendiente_ = false;
    if (barra_)
        barra_->setValue(0);
}

void Avance::mostrar(int valor, const QString& texto)
{
    pendiente_ = true;
    valor_ = valor;
    textoPendiente_ = texto;
    if (ritmo_.toca(valor, barra_ ? barra_->maximum() : valor))
        pintar();
}

void Avance::pintar()
{
    if (!pendiente_)
        return;
    pendiente_ = false;
    // The bar paints itself when the value moves it; the label is painted here. A synchronous paint
    // also paints whatever else of the window is waiting for one, so the bar goes first, on its own.
    if (barra_)
        barra_->setValue(valor_);
    if (texto_) {
        texto_->setText(textoPendiente_);
        texto_->repaint();
    }
}
