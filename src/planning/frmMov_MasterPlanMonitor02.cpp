/*
 * A keypad window that takes an operator PIN and sends it to the server with the order number kept
 * in the window's tag. setOrden stores that number and shows it formatted. Digits arrive either
 * from the on-screen buttons through Pulsar or from the keyboard into Codigo. Enter in Codigo, or
 * button 11, calls AsignaOrdenPin. That method checks the PIN and the order number, makes the
 * server call and shows any error text returned. On success it reloads the monitor's list if the
 * monitor is open, then closes.
 */
#include "planning/frmMov_MasterPlanMonitor02.h"
#include "platform/IconosEstandar.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// PIN length bounds: Codigo accepts at most 8 characters, and AsignaOrdenPin rejects fewer than 4
// or more than 8.
constexpr int kMaxPin = 8;
constexpr int kMinPin = 4;

// Builds a font from the given family name and point size.
QFont letra(const char* familia, double puntos)
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    return f;
}

} // namespace

frmMov_MasterPlanMonitor02::frmMov_MasterPlanMonitor02()
{
    setObjectName(QStringLiteral("frmMov_MasterPlanMonitor02"));
    setWindowTitle(QStringLiteral("Asignar Orden"));
    // The keypad stands on the system's window (text background) colour, as the monitor does.
    {
        QPalette fondo = palette();
        fondo.setColor(QPalette::Window, fondo.color(QPalette::Base));
        setPalette(fondo);
        setAutoFillBackground(true);
    }
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1 = new QLabel(QStringLiteral("PIN de Operario"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(letra("Arial Narrow", 26.25));
    lblOrden = new QLabel(this);
    lblOrden->setObjectName(QStringLiteral("lblOrden"));
    lblOrden->setAlignment(Qt::AlignCenter);
    lblOrden->setFont(letra("Arial Narrow", 18));
    Codigo = new QLineEdit(this);
    Codigo->setObjectName(QStringLiteral("Codigo"));
    // The limit matches kMaxPin, so keyboard typing cannot go past what AsignaOrdenPin accepts.
    Codigo->setMaxLength(kMaxPin);
    Codigo->setEchoMode(QLineEdit::Password);
    Codigo->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Codigo->setAlignment(Qt::AlignCenter);
    Codigo->setFont(letra("Tahoma", 36));
    // Keyboard input passes through the integer filter. AsignaOrdenPin still checks every
    // character itself.
    InstalarFiltro(Codigo, Filtro::Enteros);

    auto* teclado = new QGridLayout;
    // Row and column for each button index. Digits 1-9 fill rows 0-2, with 1 at the top left. In
    // row 3, backspace (10) is in column 0, the digit 0 in column 1 and accept (11) in column 2.
    const int posicion[12][2] = {{3, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 2}};
    for (int i = 0; i < 12; ++i) {
        // Buttons 0-9 are labelled with their digit. Buttons 10 and 11 get no text and receive
        // icons below.
        cmdVal[i] = boton(this, "", i < 10 ? QString::number(i) : QString());
        cmdVal[i]->setObjectName(QStringLiteral("cmdVal%1").arg(i));
        cmdVal[i]->setFont(letra("Tahoma", 27.75));
        // NoFocus keeps the focus in Codigo when a button is clicked, so the Enter key still
        // reaches KeyPreview with Codigo as its target.
        cmdVal[i]->setFocusPolicy(Qt::NoFocus);
        cmdVal[i]->setMinimumSize(FlexGrid::twipsAPixeles(1500), FlexGrid::twipsAPixeles(1000));
        teclado->addWidget(cmdVal[i], posicion[i][0], posicion[i][1]);
        // i is captured by value, so each button passes its own index to Pulsar.
        conectar(cmdVal[i], &QPushButton::clicked, this, [this, i] { Pulsar(i); });
    }
    cmdVal[10]->setIcon(iconoEstandar(QStyle::SP_ArrowBack, style()));
    cmdVal[11]->setIcon(iconoEstandar(QStyle::SP_DialogApplyButton, style()));
    for (int i : {10, 11})
        cmdVal[i]->setIconSize(QSize(40, 40));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(lblOrden);
    v->addWidget(Codigo);
    v->addLayout(teclado);
    setFixedSize(FlexGrid::twipsAPixeles(5400), FlexGrid::twipsAPixeles(7800));
    centrar(this);
}

void frmMov_MasterPlanMonitor02::setOrden(const QString& orden)
{
    // The order number lives in the tag, where AsignaOrdenPin reads it back. For example, "12345"
    // is shown as "Orden 12,345".
    setTag(this, orden);
    lblOrden->setText(QStringLiteral("Orden %1").arg(Format(orden, QStringLiteral("#,###"))));
}

bool frmMov_MasterPlanMonitor02::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only Return or Enter aimed at Codigo is handled here; returning true consumes the key. Every
    // other key goes on to Form's own handling.
    if (destino == Codigo && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // AsignaOrdenPin can throw db::DbError for a bad order number, so here it runs inside
        // accion.
        accion([this] { AsignaOrdenPin(); });
        return true;
    }
    return Form::KeyPreview(destino, e);
}

void frmMov_MasterPlanMonitor02::Pulsar(int indice)
{
    // The text is read once, and each branch builds the new text from it.
    const QString pin = Codigo->text();
    if (indice >= 0 && indice <= 9) {
        // Digits past 8 are dropped: with "12345678" in the field, pressing 9 changes nothing.
        if (pin.size() < kMaxPin)
            Codigo->setText(pin + QString::number(indice));
    } else if (indice == 10) {
        // Removes the last digit, so "1234" becomes "123". On an empty field it does nothing.
        if (!pin.isEmpty())
            Codigo->setText(pin.left(pin.size() - 1));
    } else if (indice == 11) {
        AsignaOrdenPin();
    }
}

void frmMov_MasterPlanMonitor02::AsignaOrdenPin()
{
    const QString pin = Codigo->text();
    // Every character must be an ASCII digit, whatever the input filter let through.
    bool digitos = true;
    for (QChar ch : pin)
        digitos = digitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    // A PIN of 4 to 8 digits goes on; "1234" passes, while "123" or "12a4" show the message and
    // make no server call.
    if (pin.size() < kMinPin || pin.size() > kMaxPin || !digitos) {
        MensajeError(QStringLiteral("Pin Invalido"));
        return;
    }
    // The tag must read as a valid, complete, non-empty 64-bit integer. Otherwise an exception is
    // thrown instead of showing a message.
    const LecturaNumero orden = LeerNumero(tag(this), TipoNumero::Entero64);
    if (!orden.valido() || !orden.completo || orden.vacio)
        throw db::DbError(QStringLiteral("El numero de orden '%1' no es valido").arg(tag(this)));
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("32")).integer(QStringLiteral("IdOrdenProduccion"), orden.entero).text(QStringLiteral("Pin"), pin);
    // The Error field of the first answer row decides the outcome. If it is not empty, the text is
    // shown and the window stays open with the PIN still typed.
    const QString error = Ejecutar(c).value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    // The monitor is reloaded at once instead of at its next timer tick. existe is checked first,
    // so only a monitor that is already open is reloaded.
    if (Forms::existe<frmMov_MasterPlanMonitor01>())
        Formulario<frmMov_MasterPlanMonitor01>()->CargarOrdenes();
    close();
}
