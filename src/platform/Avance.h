#pragma once
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;

// The progress of a long run that holds the event loop. Painting costs far more than a row's work, so a
// display is painted for the run's first row, its last row, and in between at most every 50 ms.
class RitmoAvance {
public:
    // Monotonic milliseconds; tests give a clock of their own.
    using Reloj = std::function<qint64()>;
    static constexpr qint64 kMsEntrePintadas = 50;

    explicit RitmoAvance(Reloj reloj = {});
    // Whether row `valor` of `maximo` is shown now; when it is, the next one waits 50 ms again.
    bool toca(int valor, int maximo);
    // The next row is shown whatever the time (a new count begins).
    void reiniciar() { ultima_ = -1; }

private:
    Reloj reloj_;
    qint64 ultima_ = -1;
};

// A window's progress bar and the label beside it. Each row is kept and shown, by the bar and the label
// alone and at once, as RitmoAvance says; never by repainting the whole window. A bar repaints itself on
// every value that moves it, so it is given only the rows that are shown.
class Avance {
public:
    Avance(QProgressBar* barra, QLabel* texto, RitmoAvance::Reloj reloj = {});

    // A new count: the bar back to 0, shown now; a row not shown yet is dropped.
    void empezar();
    // Row `valor` of the bar's maximum with its text.
    void mostrar(int valor, const QString& texto);
    // Shows the last row given, if it is not shown yet (a run that stops part-way).
    void pintar();

private:
    QPointer<QProgressBar> barra_;
    QPointer<QLabel> texto_;
    RitmoAvance ritmo_;
    bool pendiente_ = false;
    int valor_ = 0;
    QString textoPendiente_;
};
