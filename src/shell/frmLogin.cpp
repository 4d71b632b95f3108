/*
 * Runs the older login window: it fills a drop-down with the connections of the settings file and
 * keeps each one's server and catalog in two lists at the same positions. On "Ingresar" it builds
 * the connection string from the chosen position, validates the user and opens the main menu.
 * Activate can drive the same path from the command-line values when auto-login is on. Closing the
 * window without a successful login ends the program.
 */
#include "shell/frmLogin.h"
#include "platform/IconosEstandar.h"
#include "db/DbError.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/RetencionTeclas.h"
#include "platform/KeyFilters.h"
#include "shell/Arranque.h"
#include "shell/Funciones.h"
#include "shell/Login.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmMenu.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

frmLogin::frmLogin()
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QString::fromUtf8("Velmorantix Produccion ®"));
    // No control box: the window is left through "Ingresar" or "Salir".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    tUsuario = new QLineEdit(this);
    tUsuario->setObjectName(QStringLiteral("tUsuario"));
    // User and password are limited to 20 characters each.
    tUsuario->setMaxLength(20);
    tClave = new QLineEdit(this);
    tClave->setObjectName(QStringLiteral("tClave"));
    tClave->setMaxLength(20);
    tClave->setEchoMode(QLineEdit::Password);
    tClave->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
    tConexion = new QComboBox(this);
    tConexion->setObjectName(QStringLiteral("tConexion"));
    tConexion->setEditable(false);
    lVersion = new QLabel(this);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lFecha = new QLabel(this);
    lFecha->setObjectName(QStringLiteral("lFecha"));

    cIngresar = new QPushButton(QStringLiteral("Ingresar"), this);
    cIngresar->setObjectName(QStringLiteral("cIngresar"));
    cSalir = new QPushButton(QStringLiteral("Salir"), this);
    cSalir->setObjectName(QStringLiteral("cSalir"));
    cConexiones = new QPushButton(this);
    cConexiones->setObjectName(QStringLiteral("cConexiones"));
    cConexiones->setIcon(iconoEstandar(QStyle::SP_FileDialogDetailedView, style()));
    cConexiones->setToolTip(QStringLiteral("Administrar Conexiones"));
    for (QPushButton* b : {cIngresar, cSalir, cConexiones})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Id Usuario:"), this), 0, 0);
    grid->addWidget(tUsuario, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Contraseña:"), this), 1, 0);
    grid->addWidget(tClave, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Conectarse a:"), this), 2, 0);
    grid->addWidget(tConexion, 2, 1);
    grid->addWidget(cConexiones, 2, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cIngresar);
    botones->addWidget(cSalir);
    auto* pie = new QHBoxLayout;
    pie->addWidget(lVersion);
    pie->addStretch();
    pie->addWidget(lFecha);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(botones);
    v->addLayout(pie);
    setFixedSize(420, 190);

    InstalarFiltro(tUsuario, Filtro::Minusculas);
    InstalarFiltro(tClave, Filtro::Minusculas);
    SeleccionarAlEntrar(tUsuario);
    SeleccionarAlEntrar(tClave);
    setNavegacionEnterEsc(true);

    conectar(cIngresar, &QPushButton::clicked, this, [this] { Ingresar(); });
    conectar(cSalir, &QPushButton::clicked, this, [] { TerminarPrograma(0); });
    conectar(cConexiones, &QPushButton::clicked, this, [this] {
        auto* editor = Formulario<frmCat_Conexiones>();
        // The editor reloads only the newer login; this one reloads its own list when the editor closes.
        connect(editor, &Form::cerrada, this, [this] { accion([this] { CargarConexiones(); }); });
        mostrarHijo(editor, this);
    });
}

void frmLogin::Load()
{
    CargarConexiones();
    // Reset on each load; frmMenu reads it when it is activated.
    gCambiarClave = false;
    // Centres the window in the screen's available area; without a screen it stays where it was
    // placed.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmLogin::CargarConexiones()
{
    lVersion->setText(QStringLiteral("Version: ") + gVersion);
    lFecha->setText(QStringLiteral("De fecha: ") + gFechaVersion);
    gArchivoIni = archivoConexiones();
    // The combo and both lists are cleared and refilled together so that position i in each refers
    // to the same connection, which Ingresar relies on.
    tConexion->clear();
    Servidores.clear();
    BasesDatos.clear();
    for (const ConexionIni& c : leerConexiones(gArchivoIni)) {
        tConexion->addItem(c.nombre);
        Servidores << c.server;
        BasesDatos << c.database;
    }
    // With no connections the index is -1, which Ingresar reports instead of logging in.
    tConexion->setCurrentIndex(tConexion->count() > 0 ? 0 : -1);
}

void frmLogin::Activate()
{
    if (gAutoLogin == 1)
        // After the window is on screen: the login may close it.
        trasEntrada(this, [this] { accion([this] { AutoLogin(); }); });
}

void frmLogin::AutoLogin()
{
    // Checked again because the step runs later: a window hidden or disabled by then is left
    // alone.
    if (gAutoLogin != 1 || !isVisible() || !isEnabled())
        return;
    tUsuario->setText(gArgUsuario);
    tClave->setText(gArgClave);
    // Read as a number: no number is the first connection.
    const double pos = ValorNumerico(db::Value(gArgConexion));
    // Only a whole position inside the list is accepted: with three connections "2" selects the
    // third, while "3", "-1" and "1.5" report the company as missing.
    if (pos < 0 || pos >= tConexion->count() || pos != std::floor(pos)) {
        MensajeError(QStringLiteral("La empresa %1 no existe en la lista de conexiones").arg(gArgConexion));
        return;
    }
    tConexion->setCurrentIndex(int(pos));
    Ingresar();
}

void frmLogin::Ingresar()
{
    const int fila = tConexion->currentIndex();
    if (fila < 0) {
        MensajeError(QStringLiteral("No hay conexiones registradas; agreguelas con Administrar Conexiones"));
        return;
    }
    // QStringList::value gives an empty string for an index outside the list instead of failing.
    gConexion = db::cadenaConexion(Servidores.value(fila), BasesDatos.value(fila));
    const db::Answer r = ValidarUsuario(tUsuario->text(), tClave->text(), QStringLiteral("Principal"), QStringLiteral("C"), 5000);
    // An empty answer leaves the window open for another try.
    if (r.isEmpty())
        return;
    frmMenu* menu = AbrirMenu(r, tUsuario->text(), tClave->text(), fila, tConexion->currentText(), Servidores.value(fila));
    mostrar(menu);
    // Set before close, so Unload sees a login and does not end the program.
    ingresado_ = true;
    close();
}

void frmLogin::Unload(bool&)
{
    // Closed any other way than by a login (the window has no close box): the run ends as with "Salir".
    if (!ingresado_)
        TerminarPrograma(0);
}
