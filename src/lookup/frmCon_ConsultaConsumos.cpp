/*
 * Builds the parameter window of a consumption query: a date range that starts on the first of the
 * current month, two article-code fields filled through the lookup dialog zConsultas, and an
 * invoice-series list filled from the server and then kept hidden. Opening a lookup fills the
 * request globals (type 3, mode "NOR", the target field), disables this window and shows the
 * dialog. Aceptar only reports that the consumption report is not part of this system. Closing the
 * window shows the main menu.
 */
#include "lookup/frmCon_ConsultaConsumos.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/CajaFecha.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/Numeros.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Both code fields come from here, so they share object naming and the 20-character limit.
QLineEdit* codigo(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(20);
    return e;
}

} // namespace

frmCon_ConsultaConsumos::frmCon_ConsultaConsumos()
{
    setObjectName(QStringLiteral("frmCon_ConsultaConsumos"));
    setWindowTitle(QStringLiteral("Consulta de Consumos"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    fInicial = CajaFecha(this, QStringLiteral("fInicial"));
    fFinal = CajaFecha(this, QStringLiteral("fFinal"));
    cInicial = codigo(this, "cInicial");
    cFinal = codigo(this, "cFinal");
    Serie = new QComboBox(this);
    Serie->setObjectName(QStringLiteral("Serie"));
    // A fixed-width font keeps the padded series codes and their " - " separators in one column
    // across items.
    QFont fija(QStringLiteral("Courier New"));
    fija.setStyleHint(QFont::TypeWriter);
    Serie->setFont(fija);
    lSerie = new QLabel(QStringLiteral("SERIE DE FACTURA:"), this);
    lSerie->setObjectName(QStringLiteral("lSerie"));
    btActualizar = new QPushButton(QStringLiteral("Aceptar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Cancelar"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    // Neither button becomes the auto-default one in a dialog, so it is not what Enter presses.
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);

    auto* rejilla = new QGridLayout;
    const std::pair<const char*, QWidget*> filas[] = {
        {"FECHA INICIAL:", fInicial}, {"FECHA FINAL:", fFinal}, {"CODIGO INICIAL:", cInicial},
        {"CODIGO FINAL:", cFinal}};
    // After the loop f is 4, so the series label and list take the fifth grid row, below the four
    // labelled fields.
    int f = 0;
    for (const auto& [texto, control] : filas) {
        rejilla->addWidget(new QLabel(QString::fromLatin1(texto), this), f, 0);
        rejilla->addWidget(control, f++, 1);
    }
    rejilla->addWidget(lSerie, f, 0);
    rejilla->addWidget(Serie, f, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(rejilla);
    v->addLayout(botones);
    // The series list and its label are hidden, yet filled.
    lSerie->hide();
    Serie->hide();

    setTabOrder(fInicial, fFinal);
    setTabOrder(fFinal, cInicial);
    setTabOrder(cInicial, cFinal);
    setTabOrder(cFinal, Serie);
    setTabOrder(Serie, btActualizar);
    setTabOrder(btActualizar, btRegresar);

    // The first code opens the lookup on the Up arrow, the last one on F1; both on a double-click.
    cInicial->installEventFilter(this);
    alPedirConsulta(cFinal, [this] { ConsultarArticulo(cFinal); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    conectar(btActualizar, &QPushButton::clicked, this, [] {
        // The results of the query belong to a window this system does not have.
        prompts().mensaje(QStringLiteral("El reporte de consumos no forma parte de este sistema."),
                          QStringLiteral("Consulta de Consumos"), Icono::Informacion);
    });
    connect(this, &Form::cerrada, [] { MostrarMenu(); });
}

void frmCon_ConsultaConsumos::Load()
{
    const QDate hoy = HoyCliente();
    // Day 1 of today's year and month, so the default range runs from the start of this month to
    // today.
    fInicial->setDate(QDate(hoy.year(), hoy.month(), 1));
    fFinal->setDate(hoy);
    // The size is settled first because the centring below uses rect().
    adjustSize();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    fInicial->setFocus();
    CargarSeries();
}

void frmCon_ConsultaConsumos::CargarSeries()
{
    // Clearing first keeps a second load from duplicating items.
    Serie->clear();
    db::ServerCall c(QStringLiteral("zubGetFacturas"));
    c.opcion(QStringLiteral("B"));
    const db::Answer r = Ejecutar(c);
    QStringList items;
    for (int i = 0; i < r.rowCount(); ++i) {
        const db::Value serie = r.value(i, QStringLiteral("Serie"));
        const db::Value descripcion = r.value(i, QStringLiteral("Descripcion"));
        // A Null series or description becomes empty text, so every answer row still yields one
        // item.
        items << RellenarEspacios(serie.isNull() ? QString() : serie.str(), 5, QStringLiteral("I")) +
                     QStringLiteral(" - ") + (descripcion.isNull() ? QString() : descripcion.str());
    }
    Serie->addItems(items);
}

void frmCon_ConsultaConsumos::ConsultarArticulo(QLineEdit* destino)
{
    // Every request field is set before the dialog is shown, because the dialog reads the request
    // when it loads.
    gTipoConsulta = 3;
    gFormOrigen = this;
    gTextoDestino = destino;
    gModoRetorno = QStringLiteral("NOR");
    setEnabled(false);
    mostrar(Formulario<zConsultas>());
}

bool frmCon_ConsultaConsumos::eventFilter(QObject* o, QEvent* e)
{
    if (o == cInicial) {
        // Auto-repeat releases are ignored, so holding Up opens a single lookup.
        const bool arriba = e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Up &&
                            !static_cast<QKeyEvent*>(e)->isAutoRepeat();
        if (arriba || e->type() == QEvent::MouseButtonDblClick) {
            accion([this] { ConsultarArticulo(cInicial); });
            // Returning true consumes the release or double-click, so the field does not handle it
            // as well.
            return true;
        }
    }
    return Form::eventFilter(o, e);
}
