/*
 * Runs the main menu: groups on the left, the options of the chosen group or of a search in the
 * middle, the company logo and name on the right, and a status bar with a clock. Groups and
 * options come from server calls. Choosing an option checks permission, hides the menu and opens
 * that option's window, a built-in step or the password change; restaurar brings the menu back
 * when that fails or ends. A right click offers adding or removing a favourite, and two built-in
 * steps import standard costs from a workbook and look up an order's cost.
 */
#include "shell/frmMenu.h"
#include "db/DbError.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/RetencionTeclas.h"
#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/frmSys_Password.h"
#include "shell/zCommon.h"
#include <utility>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

QString tituloAplicacion() { return QStringLiteral("Velmorantix Produccion"); }

namespace {

// Bold, centred heading on a dark band, placed above the group and option lists.
QLabel* encabezado(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { background: #1d3557; color: white; padding: 3px; }"));
    return l;
}

} // namespace

frmMenu::frmMenu()
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Velmorantix Produccion ®"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    lvMenu = new ListView(this);
    lvMenu->setObjectName(QStringLiteral("lvMenu"));
    // Column 0 keeps the group id hidden; column 1 shows its name.
    lvMenu->agregarColumna(QStringLiteral("ID"), 0);
    lvMenu->agregarColumna(QString(), 2500);
    lvMenu->setColOculta(0, true);
    lvMenu->setHeaderHidden(true);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setToolTip(QStringLiteral("Ingrese su consulta y presione Enter"));
    Consulta->setPlaceholderText(QStringLiteral("Buscar opcion…"));
    SeleccionarAlEntrar(Consulta);

    lvOpciones = new ListView(this);
    lvOpciones->setObjectName(QStringLiteral("lvOpciones"));
    // The option list keeps IdTabla in column 0 and IdMenu in column 1, both hidden, and shows the
    // name in column 2; favourites use the first id and opening uses the second.
    lvOpciones->agregarColumna(QStringLiteral("ID"), 0);
    lvOpciones->agregarColumna(QStringLiteral("ID"), 0);
    lvOpciones->agregarColumna(QString(), 4500);
    lvOpciones->setColOculta(0, true);
    lvOpciones->setColOculta(1, true);
    lvOpciones->setHeaderHidden(true);
    // Mouse events arrive at the viewport and key events at the list itself, so both are filtered.
    lvOpciones->viewport()->installEventFilter(this);
    lvOpciones->installEventFilter(this);

    pLogo = new QLabel(this);
    pLogo->setObjectName(QStringLiteral("pLogo"));
    pLogo->setAlignment(Qt::AlignCenter);
    pLogo->setMinimumSize(180, 140);
    lEmpresa = new QLabel(this);
    lEmpresa->setObjectName(QStringLiteral("lEmpresa"));
    lEmpresa->setAlignment(Qt::AlignCenter);
    lEmpresa->setWordWrap(true);
    lEmpresa->setFrameShape(QFrame::Box);
    QFont f = lEmpresa->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lEmpresa->setFont(f);

    SBMain = new QStatusBar(this);
    SBMain->setObjectName(QStringLiteral("SBMain"));
    SBMain->setSizeGripEnabled(false);
    // Each width divided by 15 gives the minimum pixel width: the user panel gets 4000/15 = 266
    // and takes the spare width through stretch 1.
    const int anchos[5] = {4000, 2500, 1440, 1500, 1440};
    const char* ayudas[5] = {"Usuario Conectado", "Base de Datos", "Version del Modulo", "Fecha", "Hora"};
    for (int i = 0; i < 5; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        paneles_[i]->setMinimumWidth(anchos[i] / 15);
        paneles_[i]->setToolTip(QString::fromLatin1(ayudas[i]));
        paneles_[i]->setFrameShape(QFrame::StyledPanel);
        SBMain->addWidget(paneles_[i], i == 0 ? 1 : 0);
    }
    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, [this] { actualizarReloj(); });
    // Ticks every second; the direct call fills in the date and time before the first tick.
    reloj_->start(1000);
    actualizarReloj();

    mnMain = new QMenu(QStringLiteral("Opciones"), this);
    mnMain->setObjectName(QStringLiteral("mnMain"));
    mnFav[0] = mnMain->addAction(QStringLiteral("Agregar a Favoritos"));
    mnFav[1] = mnMain->addAction(QStringLiteral("Eliminar de Favoritos"));
    mnFav[0]->setObjectName(QStringLiteral("mnFav0"));
    mnFav[1]->setObjectName(QStringLiteral("mnFav1"));
    conectar(mnFav[0], &QAction::triggered, this, [this] { agregarFavorito(); });
    conectar(mnFav[1], &QAction::triggered, this, [this] { eliminarFavorito(); });

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(encabezado(QStringLiteral("MENU"), this));
    izquierda->addWidget(lvMenu, 1);
    auto* centro = new QVBoxLayout;
    centro->addWidget(encabezado(QStringLiteral("OPCIONES"), this));
    centro->addWidget(Consulta);
    centro->addWidget(lvOpciones, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(pLogo);
    derecha->addWidget(lEmpresa);
    derecha->addStretch(1);
    auto* columnas = new QHBoxLayout;
    columnas->addLayout(izquierda, 3);
    columnas->addLayout(centro, 5);
    columnas->addLayout(derecha, 3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(columnas, 1);
    v->addWidget(SBMain);
    // Fixed at 745 by 490 pixels.
    setFixedSize(11175 / 15, 7350 / 15);

    conectar(lvMenu, &QTreeWidget::itemClicked, this, [this] {
        if (QTreeWidgetItem* it = lvMenu->SelectedItem())
            CargarOpciones(it->text(0));
    });
    // A group chosen with the keys loads its options too. Only a key makes it so: filling the list or
    // focusing it makes a row current without choosing it, and a click loads on its release (above).
    lvMenu->installEventFilter(this);
    conectar(lvMenu, &QTreeWidget::currentItemChanged, this, [this] {
        QTreeWidgetItem* it = lvMenu->currentItem();
        if (teclaGrupos_ && it)
            CargarOpciones(it->text(0));
    });
    connect(Consulta, &QLineEdit::returnPressed, this, [this] { accion([this] { BuscarOpciones(); }); });
}

void frmMenu::Load()
{
    // Groups load on each Load; the options stay empty until a group is chosen.
    CargarMenu();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmMenu::setPanel(int n, const QString& texto)
{
    // Panels are numbered 1 to 5; any other number is ignored here, and panel() returns an empty
    // string for it.
    if (n >= 1 && n <= 5)
        paneles_[n - 1]->setText(texto);
}

QString frmMenu::panel(int n) const { return n >= 1 && n <= 5 ? paneles_[n - 1]->text() : QString(); }

void frmMenu::actualizarReloj()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Panels 4 and 5 (indexes 3 and 4) hold the date and the time.
    paneles_[3]->setText(Format(ahora.date(), QStringLiteral("dd/mm/yyyy")));
    paneles_[4]->setText(Format(ahora, QStringLiteral("hh:mm AM/PM")));
}

void frmMenu::CargarMenu()
{
    lvMenu->limpiar();
    db::ServerCall c(QStringLiteral("zubGetMenu"));
    // Option "A" lists the groups of module "QX"; the fixed "FV" entry added after them lists the
    // favourites through the same option lookup.
    c.opcion(QStringLiteral("A")).text(QStringLiteral("IdModulo"), QStringLiteral("QX"));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvMenu->agregar({r.value(i, QStringLiteral("IdMenu")).str(), r.value(i, QStringLiteral("Nombre")).str()});
    lvMenu->agregar({QStringLiteral("FV"), QStringLiteral("Favoritos")});
}

namespace {

// Each answer row becomes IdTabla, IdMenu and Nombre, matching the three option columns.
void llenarOpciones(ListView* lista, const db::Answer& r)
{
    for (int i = 0; i < r.rowCount(); ++i)
        lista->agregar({r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("IdMenu")).str(),
                        r.value(i, QStringLiteral("Nombre")).str()});
}

} // namespace

void frmMenu::CargarOpciones(const QString& grupo)
{
    lvOpciones->limpiar();
    // Cleared before the call so that an exception leaves it false; it turns true only once the
    // "FV" list is filled, and that enables removal in the context menu.
    listaFavoritos_ = false;
    db::ServerCall c(QStringLiteral("zubGetMenu"));
    c.opcion(QStringLiteral("B"))
        .text(QStringLiteral("IdPadre"), grupo)
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("IdModulo"), QStringLiteral("QX"));
    llenarOpciones(lvOpciones, Ejecutar(c));
    listaFavoritos_ = grupo == QLatin1String("FV");
    // Group "IA" also gets the password change entry, whose IdMenu "ZZZ" abrirOpcion handles
    // without a permission check.
    if (grupo == QLatin1String("IA"))
        lvOpciones->agregar({QStringLiteral("0"), QStringLiteral("ZZZ"), QStringLiteral("Cambiar Clave de Acceso")});
}

void frmMenu::BuscarOpciones()
{
    lvOpciones->limpiar();
    listaFavoritos_ = false;
    db::ServerCall c(QStringLiteral("zubGetMenu"));
    // Searches with the global module rather than "QX", and the result is never treated as
    // favourites.
    c.opcion(QStringLiteral("C")).text(QStringLiteral("Consulta"), Consulta->text()).text(QStringLiteral("IdModulo"), gModulo);
    llenarOpciones(lvOpciones, Ejecutar(c));
}

bool frmMenu::eventFilter(QObject* obj, QEvent* e)
{
    // teclaGrupos_ is true only from a key press on the group list until its release or the loss
    // of focus, so only keyboard moves load options through currentItemChanged.
    if (obj == lvMenu) {
        if (e->type() == QEvent::KeyPress)
            teclaGrupos_ = true;
        else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::FocusOut)
            teclaGrupos_ = false;
    }
    // Enter on an option opens it as a click does, so the menu can be used from the keyboard alone.
    if (obj == lvOpciones && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The option is the one Enter was pressed on: keys typed after it (Down, a letter) may move the
            // selection before the step runs, and are meant for the window it opens.
            QTreeWidgetItem* it = lvOpciones->SelectedItem();
            const QString codigo = it ? it->text(1) : QString();
            trasEntrada(this, [this, codigo] { accion([this, codigo] { clicOpcion(1, codigo); }); });
            // Consumed so that the list does not handle Enter itself.
            return true;
        }
    }
    if (obj == lvOpciones->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Records the button as 1 for left, 2 for right and 0 for any other, plus the press
            // height, for use on release.
            boton_ = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 0;
            yPulsada_ = int(m->position().y());
            segundoClic_ = false;
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            segundoClic_ = true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // The first click of a double-click opened the option already: its second click would open it
            // again over the box or window it showed (both clicks come in before either is handled).
            if (std::exchange(segundoClic_, false))
                return Form::eventFilter(obj, e);
            // The option opened is the row pressed, whatever keys typed after the click do to the selection
            // before the step runs.
            const int boton = boton_;
            // The row is looked up at x = 1 on the pressed height, so a press on any column picks
            // that row; only a left click passes a code, and a right click passes none.
            QTreeWidgetItem* it = lvOpciones->itemAt(QPoint(1, yPulsada_));
            const QString codigo = boton == 1 && it ? it->text(1) : QString();
            trasEntrada(this, [this, boton, codigo] { accion([this, boton, codigo] { clicOpcion(boton, codigo); }); });
        }
    }
    return Form::eventFilter(obj, e);
}

void frmMenu::clicOpcion(int boton, const QString& codigo)
{
    // Both buttons need a selected row: with an empty list or no selection the click does nothing.
    // A left click opens the code recorded at the press, or the selected row's IdMenu when that
    // code is empty.
    QTreeWidgetItem* it = lvOpciones->SelectedItem();
    if (lvOpciones->count() == 0 || !it)
        return;
    if (boton == 1) {
        abrirOpcion(codigo.isEmpty() ? it->text(1) : codigo);
    } else if (boton == 2) {
        // Removing is offered only for the favourites list itself: after a search the rows carry
        // menu-entry ids, which are no favourite ids.
        mnFav[0]->setEnabled(!listaFavoritos_);
        mnFav[1]->setEnabled(listaFavoritos_);
        // The menu pops up 66 pixels right of the list's edge and 20 below the pressed point
        // (1000/15 and 300/15).
        const QPoint p = lvOpciones->viewport()->mapToGlobal(QPoint(1000 / 15, yPulsada_ + 300 / 15));
        mnMain->popup(p);
    }
}

void frmMenu::abrirOpcion(const QString& codigo)
{
    // Permission is checked before the menu hides, so a refused option leaves the menu on screen.
    if (codigo != QLatin1String("ZZZ") && !TienePermiso(codigo, gIdUsuario, false, {}))
        return;
    // Hidden before anything opens; each branch either leaves it hidden for the opened window or
    // calls restaurar.
    hide();
    try {
        if (codigo == QLatin1String("ZZZ")) {
            gFormOrigen = this;
            mostrar(Formulario<frmSys_Password>());
        } else if (codigo == QLatin1String("PM7")) {
            CargarCostosExcel();
        } else if (codigo == QLatin1String("PX0")) {
            ConsultarCostoOrden();
        } else if (!abrirVentana(codigo)) {
            restaurar();
        }
    } catch (...) {
        // A window that fails to open leaves the menu on screen.
        restaurar();
        throw;
    }
}

void frmMenu::agregarFavorito()
{
    QTreeWidgetItem* it = lvOpciones->SelectedItem();
    if (!it)
        return;
    db::ServerCall c(QStringLiteral("zubSetMenu"));
    // The selected row's IdTabla is sent as a number; a cell that is not a number gives 0 through
    // QString::toLongLong.
    c.opcion(QStringLiteral("A")).text(QStringLiteral("IdUsuario"), gIdUsuario).integer(QStringLiteral("IdTabla"), it->text(0).toLongLong());
    SinError(Ejecutar(c));
}

void frmMenu::eliminarFavorito()
{
    QTreeWidgetItem* it = lvOpciones->SelectedItem();
    if (!it || !listaFavoritos_)
        return;
    const qint64 id = it->text(0).toLongLong();
    // The row leaves the list before the server call, so it is gone from view even if the call
    // reports an error.
    lvOpciones->quitar(it);
    db::ServerCall c(QStringLiteral("zubSetMenu"));
    c.opcion(QStringLiteral("B")).integer(QStringLiteral("IdTabla"), id);
    SinError(Ejecutar(c));
}

void frmMenu::Activate()
{
    // The logo and company name are refreshed on every activation from the shared globals; the
    // logo is scaled to fit 180 by 140 keeping its proportions.
    pLogo->setPixmap(zCommon()->ListaDeIconos.pixmap(gLogoIndex).scaled(pLogo->minimumSize(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
    lEmpresa->setText(gNomCorp);
    if (gCambiarClave) {
        prompts().mensaje(QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."),
                          tituloAplicacion(), Icono::Informacion, Botones::Ok);
        gFormOrigen = this;
        // Its child above it while it stays disabled on screen; a click on the menu brings the dialog forward.
        mostrarHijo(Formulario<frmSys_Password>(), this);
    }
}

void frmMenu::Unload(bool&)
{
    // Closing the menu ends the whole program.
    TerminarPrograma(0);
}

void frmMenu::restaurar()
{
    // Pops the wait cursor pushed by CargarCostosExcel, then shows the menu and enables it again
    // after the import disabled it.
    QApplication::restoreOverrideCursor();
    mostrar(this);
    habilitarYEnfocar(this);
}

void frmMenu::CargarCostosExcel()
{
    prompts().mensaje(QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1\n"
                                     "La columna A tomara IdPresentacion B Costo Standard\n"
                                     "En la columna C debe ir 1 si es Formulacion y 2 Fraccionamiento\n"
                                     "en cuanto el sistema encuentre una celda en blanco se detendra\n"
                                     "El archivo no debe contener titulos."),
                      QStringLiteral("Info"), Icono::Informacion, Botones::Ok);
    const QString archivo = zCommon()->abrirArchivoImportar(QStringLiteral("Costos Standard"),
                                                            QStringLiteral("Excel Workbook (*.xlsx)"));
    if (archivo.isEmpty()) {
        restaurar();
        return;
    }
    int grabadas = 0, omitidas = 0;
    auto resumen = [&] { return QStringLiteral("\n\nFilas grabadas: %1\nFilas omitidas: %2").arg(grabadas).arg(omitidas); };
    // The menu stays disabled with the wait cursor for the whole import; every exit below goes
    // through restaurar to undo both.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int fila = 0;
    try {
        const HojaXlsx hoja = HojaXlsx::abrir(archivo);
        // A cell that is no number, is not finite or does not fit its kind stops the import with its
        // row and column named.
        auto numero = [&](int col, TipoNumero tipo) {
            return numeroDeCelda(hoja, fila, col, tipo, TextoVacio::Error);
        };
        // Reads at most 100000 rows, starting at row 1 because the sheet has no titles; a row
        // whose id is 0 ends the load early with the summary.
        for (fila = 1; fila <= 100000; ++fila) {
            // All three cells are read before any test.
            const qint64 id = numero(1, TipoNumero::Entero32).entero;
            const double costo = numero(2, TipoNumero::Decimal).valor;
            const qint64 tipo = numero(3, TipoNumero::Entero16).entero;
            if (id == 0) {
                prompts().mensaje(QStringLiteral("Carga finalizada") + resumen(), QStringLiteral("Info"), Icono::Informacion,
                                  Botones::Ok);
                restaurar();
                return;
            }
            // A row is sent only with a positive cost and a type of 1 or 2; rows such as (15, 0,
            // 1) or (15, 2.5, 3) are counted as omitted.
            if (costo > 0 && (tipo == 1 || tipo == 2)) {
                db::ServerCall c(QStringLiteral("zubSetFormulas"));
                c.opcion(QStringLiteral("11"))
                    .text(QStringLiteral("IdUsuario"), gIdUsuario)
                    .integer(QStringLiteral("IdPresentacion"), id)
                    .decimal(QStringLiteral("CostoS"), costo)
                    .integer(QStringLiteral("TipoFormula"), tipo);
                const db::Answer r = Ejecutar(c);
                // An answer with no rows or no Error column counts as success; a non-empty Error
                // stops the import at this row.
                const QString error = r.isEmpty() || !r.hasColumn(QStringLiteral("Error")) ? QString()
                                                                                            : r.value(0, QStringLiteral("Error")).str();
                if (!error.isEmpty())
                    throw std::runtime_error(error.toStdString());
                ++grabadas;
            } else {
                ++omitidas;
            }
        }
        prompts().mensaje(QStringLiteral("Carga Finalizada") + resumen(), tituloAplicacion(), Icono::Informacion, Botones::Ok);
    } catch (const std::exception& e) {
        // Database errors give their own description; other exceptions give their message text.
        const QString motivo = dynamic_cast<const db::DbError*>(&e) ? static_cast<const db::DbError&>(e).description()
                                                                    : QString::fromUtf8(e.what());
        // fila is still 0 when opening the workbook fails, so no row is named; inside the loop the
        // failing row is named, for example "Fila 12: ".
        const QString donde = fila >= 1 && fila <= 100000 ? QStringLiteral("Fila %1: ").arg(fila) : QString();
        restaurar();
        MensajeError(QStringLiteral("La carga se detuvo. ") + donde + motivo + resumen());
        return;
    }
    restaurar();
}

void frmMenu::ConsultarCostoOrden()
{
    const QString texto = prompts().inputBox(QStringLiteral("Ingrese Orden de Produccion"), QStringLiteral("# de Orden"), QString());
    const LecturaNumero n = LeerNumero(texto, TipoNumero::Entero32);
    // An empty, incomplete or invalid entry is refused; a valid reading that is empty or
    // incomplete shows the generic message, otherwise the reader's own message is shown.
    if (n.vacio || !n.completo || !n.valido()) {
        MensajeError(n.valido() ? QStringLiteral("Error en el numero de orden") : n.mensaje());
        restaurar();
        return;
    }
    const qint64 orden = n.entero;
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("33")).integer(QStringLiteral("IdOrdenProduccion"), orden);
    const db::Answer r = Ejecutar(c);
    // An Error in the first answer row is shown and the window is not opened.
    const QString error = r.isEmpty() ? QString() : r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeError(error);
        restaurar();
        return;
    }
    // The order number goes to the window for code "PX0"; if it does not open, the menu comes
    // back.
    if (!abrirVentana(QStringLiteral("PX0"), orden))
        restaurar();
}
