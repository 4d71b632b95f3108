#pragma once
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QWidget;

// True when the box selects its whole text whenever it gets the focus (SeleccionarAlEntrar).
bool seleccionaAlEntrar(const QWidget* caja);

// The oracle of the keys a burst typed ahead (keys sent through the X server without waiting for the
// program). Between empezar() and terminar() it follows, in the order the program delivers them:
//
// - "rafaga": each line box that gets the focus by a key or from the program (Tab, Shift+Tab, a window's
//   Enter, a cell editor opening), and the one that had it when the burst started, is replayed from the
//   text it held then (all of it selected where the box selects on entry, or where Tab brought the focus)
//   with each plain character and Backspace the program delivered to it, through its key filters and its
//   length limit, as the box itself would. After every key, and at the end with its cursor and selection,
//   the box must hold what the replay holds: a key lost, doubled or put in the wrong order, or a text a
//   later selection replaced, is a finding. What the model does not know ends the box's replay without a
//   judgement: any other key (Enter, Tab, Esc, arrows; the box's text is still judged as that key
//   arrives), a text the window rewrote itself, a key a window took before the box (no edit came of it),
//   and boxes with an input mask or a completer, read-only boxes, the edit of a combo or spin box, and
//   multi-line boxes. A box that got the focus by a click, a window's activation or a menu is not replayed.
// - "foco": when a message or input box the program showed closes during a burst, the next key must reach
//   the control that had the focus before the box (for a cell editor, its grid or a new editor in it), or
//   a control the window's own code gave the focus to after the box (one that takes input). A key lost on
//   the way (delivered to no control, or to the closed box) is a finding. Not judged: the window closed,
//   was disabled or another window or box came up before that key.
class OraculoRafagas : public QObject, public QAbstractNativeEventFilter {
public:
    using Hallar = std::function<void(const QString& regla, const QString& que)>;
    explicit OraculoRafagas(Hallar hallar, QObject* parent = nullptr);
    ~OraculoRafagas() override;

    // A burst starts: the box that has the focus now starts its replay from what it holds.
    void empezar();
    // The program has handled every key of the burst (and the steps it deferred): the last judgements.
    void terminar();
    bool enCurso() const { return enCurso_; }
    // Key presses the program has received from the X server since empezar().
    int teclasRecibidas() const { return int(nativas_.size()); }
    // What the replays of this run judged, skipped and found (for the run's summary).
    int juzgadas = 0, omitidas = 0, cuadros = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

private:
    struct Caja;
    struct TrasCuadro;
    struct Nativa {
        quint32 codigo;
        quint64 momento;
    };

    void empezarCaja(QLineEdit* le, const QString& como, bool seleccionTodo);
    void revisarTecla();
    void compararFinal();
    void cerrarCaja(const QString& motivo);
    void teclaEnCaja(QKeyEvent* k);
    void teclaRecibida(QObject* receptor, QKeyEvent* k);
    void juzgarTrasCuadro(QWidget* receptor, const QString& como);

    Hallar hallar_;
    bool enCurso_ = false;
    std::unique_ptr<Caja> caja_;
    std::unique_ptr<TrasCuadro> cuadro_;
    QList<Nativa> nativas_;
    int resueltas_ = 0;              // key presses already delivered to a widget or passed over
    const QKeyEvent* ultimoEvento_ = nullptr;
    quint64 ultimoMomento_ = 0;
    QPointer<QWidget> ultimoReceptor_;
};
