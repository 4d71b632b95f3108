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
//   text it held then (all of it selected where the box selects on entry, or where Tab brought the focus);
//   a box that gets the focus as its window becomes active (a window a key opened, or the window a key
//   returned to after a box or a child window) from what it holds as its first key reaches it (the
//   activation's selection and the window's own steps after it are the window's). The replay takes each
//   plain character, Backspace, Delete, Left, Right, Home and End the program delivered to the box,
//   through its key filters and its length limit, as the box itself would. After every key, and at the
//   end with its cursor and selection, the box must hold what the replay holds: a key lost, doubled or put
//   in the wrong order, or a text a later selection replaced, is a finding. Any other key (Enter, Tab,
//   Esc, Up, F1) ends the replay there, the text judged as that key arrives; the box's next key while it
//   keeps the focus starts a replay anew from what the box holds then. So do a text the window rewrote
//   itself and a key a window took before the box (no edit, no cursor move came of it). Not replayed:
//   boxes with an input mask, a completer or a validator, read-only boxes, the edit of a combo or spin
//   box, multi-line boxes, and a box that got the focus by a click or a menu.
// - "foco": when a message or input box the program showed closes during a burst, the next key must reach
//   the control that had the focus before the box (for a cell editor, its grid or a new editor in it), or
//   a control the window's own code gave the focus to after the box (one that takes input). A key lost on
//   the way (delivered to no control, or to the closed box) is a finding. Not judged: the window closed,
//   was disabled or another window or box came up before that key.
// - "dejada": no key of the burst is delivered to a window the keys before it left: a window hidden,
//   disabled or closing when the key reaches it, or, while a modal box is up, any window but the box.
//   Not judged while a popup (a menu, a list dropped down) takes the keys.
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
    int juzgadas = 0, omitidas = 0, cuadros = 0, ventanas = 0;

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
    void juzgarVentana(QWidget* receptor, QKeyEvent* k);
    void reanudarEn(QLineEdit* le, const QString& tras);

    Hallar hallar_;
    bool enCurso_ = false;
    std::unique_ptr<Caja> caja_;
    // The box whose replay starts anew at its next key (it kept the focus through a key the replay does
    // not follow, or got it by its window's activation), and after what.
    QPointer<QLineEdit> reanudar_;
    QString tras_;
    bool alBorde_ = true;            // Left and Right on a selection put the cursor at its edge (not the Windows scheme)
    std::unique_ptr<TrasCuadro> cuadro_;
    QList<Nativa> nativas_;
    int resueltas_ = 0;              // key presses already delivered to a widget or passed over
    const QKeyEvent* ultimoEvento_ = nullptr;
    quint64 ultimoMomento_ = 0;
    QPointer<QWidget> ultimoReceptor_;
};
