/*
 * The login window. The constructor builds the form and wires its buttons. Load fills the company
 * list from the connections file, and Activate may start an automatic login from the command-line
 * values. Ingresar checks the boxes. Login sets gConexion, has the server validate the user, opens
 * and shows the menu, and closes this window. Closing the window without a successful login ends
 * the program.
 */
#include "shell/fLogin.h"
#include "db/DbError.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/RetencionTeclas.h"
#include "platform/KeyFilters.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/Login.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmMenu.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const kTituloModulo = "Velmorantix Produccion ®";
}

QString tituloLogin()
{
    // The title is the module name, 90 spaces of padding, then the version and its date.
    return QString::fromUtf8(kTituloModulo) + QString(90, QLatin1Char(' ')) + QStringLiteral("Version: ") + gVersion +
           QStringLiteral(" del ") + gFechaVersion;
}

fLogin::fLogin()
{
    setObjectName(QStringLiteral("fLogin"));
    setWindowTitle(tituloLogin());
    // A fixed tool window: no task-bar entry of its own.
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    Modulo = new QLabel(QString::fromUtf8(kTituloModulo), this);
    Modulo->setObjectName(QStringLiteral("Modulo"));
    Modulo->setAlignment(Qt::AlignCenter);
    Modulo->setFrameShape(QFrame::Box);
    QFont f = Modulo->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    Modulo->setFont(f);
    Modulo->setMinimumHeight(48);
    Modulo->setStyleSheet(QStringLiteral("QLabel { color: #1d3557; background: rgba(255,255,255,170); }"));

    tUsuario = new QLineEdit(this);
    tUsuario->setObjectName(QStringLiteral("tUsuario"));
    tUsuario->setMaxLength(20);
    tClave = new QLineEdit(this);
    tClave->setObjectName(QStringLiteral("tClave"));
    tClave->setMaxLength(20);
    tClave->setEchoMode(QLineEdit::Password);
    IdConexion = new QComboBox(this);
    IdConexion->setObjectName(QStringLiteral("IdConexion"));

    cLogIn = new QPushButton(QStringLiteral("Ingresar"), this);
    cLogIn->setObjectName(QStringLiteral("cLogIn"));
    cEmpresas = new QPushButton(QStringLiteral("Administrar Empresas"), this);
    cEmpresas->setObjectName(QStringLiteral("cEmpresas"));
    cSalir = new QPushButton(QStringLiteral("Salir"), this);
    cSalir->setObjectName(QStringLiteral("cSalir"));
    // With auto-default off, a focused button is not pressed by Enter, so Enter goes to the
    // Enter/Esc navigation set below.
    for (QPushButton* b : {cLogIn, cEmpresas, cSalir})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario:"), tUsuario);
    form->addRow(QStringLiteral("Contraseña:"), tClave);
    form->addRow(QStringLiteral("Empresa:"), IdConexion);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cLogIn);
    botones->addWidget(cEmpresas);
    botones->addWidget(cSalir);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 20);
    v->addWidget(Modulo);
    v->addSpacing(12);
    v->addLayout(form);
    v->addSpacing(8);
    v->addLayout(botones);
    setFixedSize(520, 270);

    // Typed ids and passwords reach the server in lower case.
    InstalarFiltro(tUsuario, Filtro::Minusculas);
    InstalarFiltro(tClave, Filtro::Minusculas);
    SeleccionarAlEntrar(tUsuario);
    SeleccionarAlEntrar(tClave);
    setNavegacionEnterEsc(true);

    conectar(cLogIn, &QPushButton::clicked, this, [this] { Ingresar(); });
    conectar(cEmpresas, &QPushButton::clicked, this, [this] {
        auto* editor = Formulario<frmCat_Conexiones>();
        mostrarHijo(editor, this);
    });
    // Salir ends the program directly.
    conectar(cSalir, &QPushButton::clicked, this, [] { TerminarPrograma(0); });
}

void fLogin::Load()
{
    CargarConexiones();
    // Clearing the flag keeps an earlier password-reset mark from carrying over. The window is
    // then centred in its screen's available area.
    gCambiarClave = false;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void fLogin::Activate()
{
    if (gAutoLogin == 1)
        // After the window is on screen: the login may close it.
        trasEntrada(this, [this] { accion([this] { AutoLogin(); }); });
}

void fLogin::AutoLogin()
{
    // This runs after a delay, so the conditions are checked again. gArgConexion is a zero-based
    // row of the company list. Example: "2" selects the third entry, while "x" or a row past the
    // end shows the error and stops.
    if (gAutoLogin != 1 || !isVisible() || !isEnabled())
        return;
    tUsuario->setText(gArgUsuario);
    tClave->setText(gArgClave);
    bool ok = false;
    const int pos = gArgConexion.trimmed().toInt(&ok);
    if (!ok || pos < 0 || pos >= IdConexion->count()) {
        MensajeError(QStringLiteral("La empresa %1 no existe en la lista de conexiones").arg(gArgConexion));
        return;
    }
    IdConexion->setCurrentIndex(pos);
    Ingresar();
}

void fLogin::CargarConexiones()
{
    IdConexion->clear();
    setTag(IdConexion, QString());
    gArchivoIni = archivoConexiones();
    // Each item's data is the list nombre, server, database, ws1, ws2, webservice, which columna
    // reads by index 0 to 5.
    for (const ConexionIni& c : leerConexiones(gArchivoIni))
        IdConexion->addItem(c.nombre, QStringList{c.nombre, c.server, c.database, c.ws1, c.ws2, c.webservice});
    // An empty list leaves no selection (-1), and Ingresar refuses that.
    IdConexion->setCurrentIndex(IdConexion->count() > 0 ? 0 : -1);
}

QString fLogin::columna(int fila, int col) const
{
    // An invalid row gives an invalid QVariant, and therefore an empty list; an out-of-range
    // column also gives an empty string.
    const QStringList v = IdConexion->itemData(fila).toStringList();
    return col >= 0 && col < v.size() ? v[col] : QString();
}

void fLogin::Ingresar()
{
    if (tUsuario->text().isEmpty()) {
        MensajeError(QStringLiteral("Ingrese codigo de usuario"));
        tUsuario->setFocus();
        return;
    }
    if (tClave->text().isEmpty()) {
        MensajeError(QStringLiteral("Ingrese su contraseña"));
        tUsuario->setFocus();
        return;
    }
    if (IdConexion->currentIndex() < 0) {
        MensajeError(QStringLiteral("No hay empresas registradas; agreguelas con Administrar Empresas"));
        return;
    }
    // Column 5 is the webservice value. Any nonzero number refuses the login. An empty value
    // counts as 0 and passes.
    if (ValorNumerico(columna(IdConexion->currentIndex(), 5)) != 0) {
        MensajeError(QStringLiteral("No implementado"));
        return;
    }
    Login();
}

void fLogin::Login()
{
    const int fila = IdConexion->currentIndex();
    // gConexion must be set before validating, because Ejecutar opens its connection from it.
    gConexion = db::cadenaConexion(columna(fila, 1));
    // Validation uses a server cursor and a 10-second time-out. An empty answer means the refusal
    // has already been shown.
    const db::Answer r = ValidarUsuario(tUsuario->text(), tClave->text(), gModulo, QStringLiteral("S"), 10);
    if (r.isEmpty())
        return;
    // If AbrirMenu throws, it has already dropped the menu, and the exception leaves this window
    // open.
    frmMenu* menu = AbrirMenu(r, tUsuario->text(), tClave->text(), fila, columna(fila, 0), columna(fila, 1));
    menu->setPanel(3, gVersion);
    mostrar(menu);
    // Set before close() because Unload runs on close and would otherwise end the program.
    ingresado_ = true;
    close();
}

void fLogin::Unload(bool&)
{
    // The close box ends the program as "Salir" does.
    if (!ingresado_)
        TerminarPrograma(0);
}

void fLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0xe8, 0xf1, 0xf8));
    g.setColorAt(1, QColor(0xb8, 0xcf, 0xe4));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 18));
    // Translucent white diagonal stripes are drawn every 60 px. Starting x at -height covers the
    // left edge. Example: with a height of 270, the first stripe runs from (-270, 270) to (0, 0).
    for (int x = -height(); x < width(); x += 60)
        p.drawLine(x, height(), x + height(), 0);
}
