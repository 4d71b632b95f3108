/*
 * Builds the header window for a new box-opening order and saves it on the server. The two
 * warehouse boxes can only be filled through the lookup window: Load registers a destination for
 * lookup codes 8 and 9, and the callback writes the chosen row's name into the box and its id into
 * the box's tag. Grabar checks both tags, reserves a number with zubGetProdAbrirCajas, creates the
 * order with zubSetProdAbrirCajas, and closes the window. On success it also sets gBandera and
 * numero_. Unload reads those two values to choose between opening the order window under the list
 * and re-enabling the list.
 */
#include "delivery/frmMov_AperturasNew.h"
#include "delivery/Aperturas.h"
#include "delivery/frmMov_AperturasCon.h"
#include "delivery/frmMov_AperturasData.h"
#include "lookup/Consulta.h"
#include "lookup/frmConsultas.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "platform/KeyFilters.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 kAmarillo = 0xC0FFFF;
// Background of both warehouse boxes, which are read-only and filled by the lookup.
constexpr quint32 kBodega = 0x80C0FF;
} // namespace

frmMov_AperturasNew::frmMov_AperturasNew()
{
    setObjectName(QStringLiteral("frmMov_AperturasNew"));
    setWindowTitle(QStringLiteral("Nueva orden de Apertura"));
    ordenes::fondo(this, 0xC0FFC0);

    QFrame* banda = aperturas::panel(this, kAmarillo);
    auto* g = new QGridLayout(banda);
    // Column 0 holds these five labels in rows 0 to 4. Each field goes in column 1 on the row of
    // its label.
    const char* etiquetas[] = {"Numero:", "Fecha:", "Sale De:", "Entra En:", "Notas:"};
    for (int i = 0; i < 5; ++i)
        g->addWidget(new QLabel(QString::fromLatin1(etiquetas[i]), banda), i, 0, Qt::AlignTop);
    // The number is not known until Grabar reserves it on the server.
    g->addWidget(new QLabel(QStringLiteral("Auto..."), banda), 0, 1);
    Fecha = new QLabel(banda);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    g->addWidget(Fecha, 1, 1);
    BodegaSalida = new QLineEdit(banda);
    BodegaSalida->setObjectName(QStringLiteral("BodegaSalida"));
    BodegaEntrada = new QLineEdit(banda);
    BodegaEntrada->setObjectName(QStringLiteral("BodegaEntrada"));
    for (QLineEdit* b : {BodegaSalida, BodegaEntrada}) {
        // Filled only through the lookup: nothing can be typed, but the box keeps the focus for F1.
        b->setReadOnly(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, ColorBgr(kBodega));
        b->setPalette(p);
        // The width is given in twips (4000) and converted to pixels, as are the other sizes in
        // this window.
        b->setMinimumWidth(FlexGrid::twipsAPixeles(4000));
    }
    g->addWidget(BodegaSalida, 2, 1);
    g->addWidget(BodegaEntrada, 3, 1);
    Notas = new QPlainTextEdit(banda);
    Notas->setObjectName(QStringLiteral("Notas"));
    Notas->setTabChangesFocus(true);
    Notas->setFixedHeight(FlexGrid::twipsAPixeles(1000));
    LimitarLongitud(Notas, 255); // the stored notes of a box-opening order
    g->addWidget(Notas, 4, 1);

    QFrame* panel = aperturas::panel(this, 0x808080);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), panel);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), panel);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    auto* botones = new QHBoxLayout(panel);
    botones->addStretch();
    for (QPushButton* b : {btActualizar, btRegresar}) {
        // Enter is used to move between fields, so a focused button must not become the default
        // button and take Enter.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }

    auto* v = new QVBoxLayout(this);
    v->addWidget(banda);
    v->addWidget(panel);
    ordenes::ventanaFija(this, true);
    setNavegacionEnterEsc(true);

    // Asking for a lookup on a box opens the lookup with that box's code: 8 for the source
    // warehouse, 9 for the target.
    alPedirConsulta(BodegaSalida, [this] { ConsultarBodega(8); });
    alPedirConsulta(BodegaEntrada, [this] { ConsultarBodega(9); });
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
}

void frmMov_AperturasNew::Load()
{
    // The date comes from the server, not from the local clock.
    Fecha->setText(Format(FechaServidor(), QStringLiteral("dd-MMM-yyyy")));
    for (QLineEdit* b : {BodegaSalida, BodegaEntrada}) {
        // Both text and tag are cleared, so a reopened window holds no warehouse from before;
        // Grabar checks the tag.
        b->clear();
        setTag(b, QString());
    }
    // Reset here so that closing without saving does not open the order window in Unload.
    gBandera = false;
    const auto escribir = [](QLineEdit* caja) {
        // The QPointer makes the callback do nothing if the box has been destroyed before the
        // lookup answers.
        return [caja = QPointer<QLineEdit>(caja)](const QStringList& fila) {
            if (!caja)
                return;
            // Column 1 of the chosen row is what the user sees. Column 0 is kept in the tag, and
            // that is what Grabar sends to the server.
            caja->setText(fila.value(1));
            setTag(caja, fila.value(0));
        };
    };
    consultaAnterior::registrarDestino(8, this, escribir(BodegaSalida));
    consultaAnterior::registrarDestino(9, this, escribir(BodegaEntrada));
}

void frmMov_AperturasNew::ConsultarBodega(int tipo)
{
    // The code matches one of the two destination keys registered in Load.
    gTipoConsulta = tipo;
    // When the lookup gives this window back, the focus returns to the box it filled.
    setFocusProxy(tipo == 8 ? BodegaSalida : BodegaEntrada);
    mostrarHijo(Formulario<frmConsultas>(), this);
}

bool frmMov_AperturasNew::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // The warehouse boxes take no key of their own; Enter and Esc still move between the fields.
    const bool bodega = destino == BodegaSalida || destino == BodegaEntrada;
    // The base handling of Enter and Esc runs first, so those keys still move between fields on
    // the warehouse boxes.
    if (Form::KeyPreview(destino, e))
        return true;
    // On a warehouse box, every other key is swallowed. F1 (for the lookup), Tab and Backtab pass
    // through.
    return bodega && e->key() != Qt::Key_F1 && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab;
}

void frmMov_AperturasNew::Grabar()
{
    // The tag is tested, not the text, because only a value picked in the lookup sets it.
    if (tag(BodegaSalida).isEmpty()) {
        prompts().mensaje(QStringLiteral("Debe seleccionar una bodega de salida"), QStringLiteral("Error"), Icono::Informacion);
        return;
    }
    if (tag(BodegaEntrada).isEmpty()) {
        prompts().mensaje(QStringLiteral("Debe seleccionar una bodega de entrada"), QStringLiteral("Error"), Icono::Informacion);
        return;
    }
    // Step 1: reserve the next order number (column CORRE of the first row).
    db::ServerCall reservar(QStringLiteral("zubGetProdAbrirCajas"));
    reservar.add(QStringLiteral("OPCION"), QStringLiteral("A"));
    const db::Answer r = Ejecutar(reservar);
    // The number must fit a 32-bit integer. A fractional or out-of-range value is reported by
    // column name and stops the save.
    const LecturaNumero corre = LeerNumero(r.value(0, QStringLiteral("CORRE")).toDouble(), TipoNumero::Entero32);
    if (!corre.valido()) {
        MensajeError(corre.mensaje(QStringLiteral("CORRE")));
        return;
    }
    const qint64 numero = corre.entero;

    // Set before creation because Unload reads it. The Restaurar guard below resets it on any
    // return before creada becomes true, for example when the server refuses the creation.
    gBandera = true;
    bool creada = false;
    struct Restaurar {
        bool& creada;
        ~Restaurar()
        {
            if (!creada)
                gBandera = false;
        }
    } restaurar{creada};
    db::ServerCall crear(QStringLiteral("zubSetProdAbrirCajas"));
    crear.add(QStringLiteral("OPCION"), QStringLiteral("A"))
        .integer(QStringLiteral("NUMERO"), numero)
        .text(QStringLiteral("USUARIO"), gIdUsuario)
        .text(QStringLiteral("BODEGASALIDA"), tag(BodegaSalida))
        .text(QStringLiteral("BODEGAENTRADA"), tag(BodegaEntrada))
        .text(QStringLiteral("NOTAS"), Notas->toPlainText());
    // A refused creation (a number already used) is shown; no order window opens for it.
    if (!SinError(Ejecutar(crear)))
        return;
    // From here on the guard leaves gBandera true.
    creada = true;
    numero_ = numero;
    // The new number is written into the order window before this one closes, so that window is
    // ready when Unload shows it.
    Formulario<frmMov_AperturasData>()->Numero->setText(QString::number(numero));
    // Closing runs Unload, which opens the order window because gBandera and numero_ are now set.
    close();
}

void frmMov_AperturasNew::Unload(bool&)
{
    // Removes the lookup destinations registered in Load, so a later lookup cannot write into this
    // window.
    consultaAnterior::quitarDestinos(this);
    // The list window may not exist; it is then null in both calls below.
    QWidget* lista = Forms::existe<frmMov_AperturasCon>() ? Formulario<frmMov_AperturasCon>() : nullptr;
    // The order window opens only after a successful Grabar (flag set, number above 0) and only if
    // that window exists.
    if (gBandera && numero_ > 0 && Forms::existe<frmMov_AperturasData>()) {
        // The list stays disabled until the order window closes.
        mostrarHijo(Formulario<frmMov_AperturasData>(), lista);
        return;
    }
    // Without a saved order, control goes straight back to the list.
    habilitarYEnfocar(lista);
}
