/*
 * Builds the older tabbed menu window by hand: five tab frames with captions, one white option
 * panel per tab, option labels placed from a fixed table, a logo area and a hand-drawn status bar
 * of nine panels. One event filter routes all mouse traffic. Presses are swallowed so that the
 * matching release arrives here. Releases on a tab switch the shown panel, a left release on an
 * option label opens that option, and a release on the bar pops up the options menu when it falls
 * inside the OPCIONES panel. A 250 ms timer keeps the date, time and keyboard panels current.
 * Closing the window ends the program.
 */
#include "shell/frmMenuOld.h"
#include <algorithm>
#include "platform/Guard.h"
#include "platform/RetencionTeclas.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/IndicadoresTeclado.h"
#include "shell/frmSys_Password.h"
#include "shell/zCommon.h"
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Integer division by 15, so px(720) is 48 and px(9000) is 600; remainders are dropped.
constexpr int px(int twips) { return twips / 15; }

// tab indexes pMenu (0..4). clave becomes the label's tag, which ElegirOpcion checks with
// TienePermiso. ventana is the window name handed to abrirVentanaMenuAnterior.
struct OpcionMenu {
    int tab;
    const char* texto;
    const char* clave;
    const char* ventana; // "" when the option opens nothing
};

// The order of this table is the order of lOpcion, so an entry's position here is the k that
// ElegirOpcion and ventanaDeOpcion receive. Tabs 3 and 4 get no labels, so their panels stay
// empty.
const OpcionMenu kOpciones[] = {
    {0, "•  Formulas", "PC0", "frmCat_FormulasCon"},
    {0, "•  Operarios", "PC1", "frmCat_OperariosCon"},
    {0, "•  Formulas de Fraccionamiento", "PC2", "frmCat_Fraccionamiento"},
    {1, "•  Solicitud de Produccion", "PM0", "frmMov_SolProdCon"},
    {1, "•  Monitoreo de Existencias", "PM1", "frmMov_Monitoreo"},
    {1, "•  Planeacion de Produccion", "PM2", "frmMov_Planeacion"},
    {1, "•  Oren de Produccion", "PM3", ""},
    {2, "•  Consulta de Consumos", "PC0", "frmCon_ConsultaConsumos"},
};

// One caption per tab, in the same order as pTab and lMenu.
const char* const kTabs[5] = {"CATALOGOS", "MOVIMIENTOS", "CONSULTAS", "REPORTES", "ADMINISTRACION"};

// Where the panel "OPCIONES" lies on the status bar, twips, bounds included.
constexpr int kOpcionesX0 = 11115, kOpcionesX1 = 12990, kOpcionesY0 = 75, kOpcionesY1 = 330;

// Pops every pushed override cursor, not just one, so a pointer set several times is fully
// cleared.
void punteroNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// A palette Window colour only paints if autoFillBackground is on, which is why both are set.
void fondo(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

frmMenuOld::frmMenuOld()
{
    setObjectName(QStringLiteral("frmMenuOld"));
    setWindowTitle(QString::fromUtf8("Velmorantix Producción ®"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    // Tab i sits at x = 8 + 134*i: 130 px wide, 36 px high (48 - 12). The filter goes on both the
    // frame and its caption, because the caption covers most of the frame and would otherwise
    // receive the clicks.
    for (int i = 0; i < 5; ++i) {
        pTab[i] = new QFrame(this);
        pTab[i]->setObjectName(QStringLiteral("pTab%1").arg(i));
        pTab[i]->setFrameShape(QFrame::Panel);
        pTab[i]->setFrameShadow(QFrame::Raised);
        pTab[i]->setGeometry(px(120) + i * 134, 12, 130, px(720) - 12);
        pTab[i]->installEventFilter(this);
        lMenu[i] = new QLabel(QString::fromLatin1(kTabs[i]), pTab[i]);
        lMenu[i]->setObjectName(QStringLiteral("lMenu%1").arg(i));
        lMenu[i]->setAlignment(Qt::AlignCenter);
        QFont f = lMenu[i]->font();
        f.setBold(true);
        lMenu[i]->setFont(f);
        lMenu[i]->setGeometry(2, 2, 126, px(720) - 16);
        lMenu[i]->installEventFilter(this);

        // All five panels share the same place below the tabs; SeleccionarTab hides every panel
        // but one.
        pMenu[i] = new QFrame(this);
        pMenu[i]->setObjectName(QStringLiteral("pMenu%1").arg(i));
        pMenu[i]->setFrameShape(QFrame::Box);
        pMenu[i]->setGeometry(px(120), px(720), px(9000), 296);
        fondo(pMenu[i], Qt::white);
        // Mouse tracking delivers moves with no button held, which eventFilter needs in order to
        // switch the pointer.
        pMenu[i]->setMouseTracking(true);
        pMenu[i]->installEventFilter(this);
    }

    // fila counts the labels already placed on each tab, so each new label goes 32 px lower. For
    // example, PM2 is the third label of tab 1 and lands at y = 20 + 2*32 = 84.
    int fila[5] = {0, 0, 0, 0, 0};
    for (const OpcionMenu& o : kOpciones) {
        auto* l = new QLabel(QString::fromUtf8(o.texto), pMenu[o.tab]);
        // The number is taken before push_back, so label lOpcionN is lOpcion[N].
        l->setObjectName(QStringLiteral("lOpcion%1").arg(lOpcion.size()));
        // The right key is kept as the tag; the window name is kept in a dynamic property that
        // ventanaDeOpcion reads back.
        setTag(l, QString::fromLatin1(o.clave));
        l->setProperty("ventana", QString::fromLatin1(o.ventana));
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        l->setGeometry(24, 20 + fila[o.tab]++ * 32, 420, 26);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        lOpcion.push_back(l);
    }

    pLogo = new QLabel(this);
    pLogo->setObjectName(QStringLiteral("pLogo"));
    pLogo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pLogo->resize(250, 210);
    lEmpresa = new QLabel(pLogo);
    lEmpresa->setObjectName(QStringLiteral("lEmpresa"));
    lEmpresa->setAlignment(Qt::AlignCenter);
    lEmpresa->setWordWrap(true);
    QFont f = lEmpresa->font();
    f.setBold(true);
    lEmpresa->setFont(f);
    lEmpresa->setGeometry(0, 160, 250, 50);

    // Status bar: nine panels; the last one, "OPCIONES", pops up the options menu.
    const int ancho = px(13180), alto = px(5650);
    // The window is 878x376 (13180/15 by 5650/15). The bar is a plain frame 26 px high at y = 350,
    // and its panels are positioned by hand.
    SBMain = new QFrame(this);
    SBMain->setObjectName(QStringLiteral("SBMain"));
    SBMain->setFrameShape(QFrame::NoFrame);
    SBMain->setGeometry(0, alto - px(390), ancho, px(390));
    SBMain->installEventFilter(this);
    const char* textos[9] = {"Usuario Conectado", "Base de Datos", "", "", "CAPS", "NUM", "SCRL", "INS", "OPCIONES"};
    const int anchos[8] = {0, 150, 80, 70, 48, 48, 48, 48};
    int x = 2;
    // resto is the width of the first panel: what is left from x = 2 up to OPCIONES after eight 2
    // px gaps and the fixed widths. That is 741 - 2 - 16 - 492 = 231, so panels 0..7 end exactly
    // at 741.
    int resto = px(kOpcionesX0) - 2 - 8 * 2;
    for (int i = 1; i < 8; ++i)
        resto -= anchos[i];
    for (int i = 0; i < 9; ++i) {
        Panel[i] = new QLabel(QString::fromLatin1(textos[i]), SBMain);
        Panel[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        Panel[i]->setFrameShape(QFrame::Panel);
        Panel[i]->setFrameShadow(QFrame::Sunken);
        Panel[i]->setAlignment(i == 0 || i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // Bounds are inclusive, hence +1. OPCIONES is 866 - 741 + 1 = 126 px wide, and every panel
        // is 22 - 5 + 1 = 18 px high at y = 5.
        const int w = i == 8 ? px(kOpcionesX1) - px(kOpcionesX0) + 1 : i == 0 ? resto : anchos[i];
        // Forcing x puts OPCIONES exactly where ClicBarraEstado tests, whatever the earlier widths
        // add up to.
        if (i == 8)
            x = px(kOpcionesX0);
        Panel[i]->setGeometry(x, px(kOpcionesY0), w, px(kOpcionesY1) - px(kOpcionesY0) + 1);
        x += w + 2;
    }
    Panel[8]->setToolTip(QStringLiteral("Click aqui para ver el menu de opciones"));

    mnMain = new QMenu(QStringLiteral("Opciones"), this);
    mnMain->setObjectName(QStringLiteral("mnMain"));
    mnOpciones[0] = mnMain->addAction(QStringLiteral("Cambiar Clave"));
    mnOpciones[1] = mnMain->addAction(QStringLiteral("Salir del Sistema"));
    mnOpciones[0]->setObjectName(QStringLiteral("mnOpciones0"));
    mnOpciones[1]->setObjectName(QStringLiteral("mnOpciones1"));
    // gFormOrigen tells frmSys_Password::Unload which window to show again once the password
    // window closes.
    conectar(mnOpciones[0], &QAction::triggered, this, [this] {
        hide();
        gFormOrigen = this;
        mostrar(Formulario<frmSys_Password>());
    });
    conectar(mnOpciones[1], &QAction::triggered, this, [] { TerminarPrograma(0); });

    vigilarTeclado();
    // actualizarBarra also runs once right away, so the panels are not blank during the first 250
    // ms.
    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, [this] { actualizarBarra(); });
    reloj_->start(250);
    actualizarBarra();

    // The window is fixed at its computed size and centred on its screen's available area.
    setFixedSize(ancho, alto);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // tabActual_ stays -1 until this first selection.
    SeleccionarTab(0);
}

QString frmMenuOld::ventanaDeOpcion(int k) const
{
    // An out-of-range k gives an empty name, the same as an option that opens nothing.
    return k >= 0 && k < lOpcion.size() ? lOpcion[k]->property("ventana").toString() : QString();
}

void frmMenuOld::SeleccionarTab(int i)
{
    // Out-of-range values change nothing, not even tabActual_.
    if (i < 0 || i > 4)
        return;
    for (int j = 0; j < 5; ++j) {
        if (j == i)
            continue;
        pMenu[j]->hide();
        // Unselected tabs turn grey and their panels are hidden; the selected tab turns white so
        // it joins its white panel.
        fondo(pTab[j], ColorBgr(0x00C0C0C0));
    }
    fondo(pTab[i], Qt::white);
    pMenu[i]->move(px(120), px(720));
    pMenu[i]->show();
    // The logo sits to the right of the option list, at (616, 80) for the panel's usual place (8,
    // 48).
    pLogo->move(pMenu[i]->x() + px(9120), pMenu[i]->y() + px(480));
    tabActual_ = i;
}

void frmMenuOld::actualizarBarra()
{
    // Panel[2] shows the date and Panel[3] the time. Both are rewritten on every tick.
    const QDateTime ahora = QDateTime::currentDateTime();
    Panel[2]->setText(Format(ahora.date(), QStringLiteral("dd/mm/yyyy")));
    Panel[3]->setText(Format(ahora, QStringLiteral("hh:mm AM/PM")));
    const Indicador ind[4] = {Indicador::Mayusculas, Indicador::Numeros, Indicador::Desplazamiento, Indicador::Insertar};
    // An indicator that is off shows its text greyed, as keyboard panels do.
    for (int k = 0; k < 4; ++k)
        Panel[4 + k]->setEnabled(indicadorActivo(ind[k]));
}

// A k out of range, or a denied right, returns with the menu still shown and nothing opened.
void frmMenuOld::ElegirOpcion(int k)
{
    if (k < 0 || k >= lOpcion.size())
        return;
    if (!TienePermiso(tag(lOpcion[k]), gIdUsuario, false, {}))
        return;
    // The pointer is reset first, so the icon cursor set while hovering the label does not carry
    // over to the opened window.
    punteroNormal();
    hide();
    try {
        const QString ventana = ventanaDeOpcion(k);
        // An option without a window in this build (or none at all) leaves the menu usable.
        if (ventana.isEmpty() || !abrirVentanaMenuAnterior(ventana))
            restaurar();
    } catch (...) {
        // The menu is shown again before the exception continues, so a failing option does not
        // leave the program with no visible window.
        restaurar();
        throw;
    }
}

// x and y are twips. A click at pixel (750, 10) of the bar arrives as (11250, 150), which is
// inside the bounds. The menu then pops up at (741, 286) of the window.
void frmMenuOld::ClicBarraEstado(int x, int y)
{
    if (x < kOpcionesX0 || x > kOpcionesX1 || y < kOpcionesY0 || y > kOpcionesY1)
        return;
    mnMain->popup(mapToGlobal(QPoint(px(11115), px(4300))));
}

bool frmMenuOld::eventFilter(QObject* obj, QEvent* e)
{
    const auto tipo = e->type();
    auto* w = qobject_cast<QWidget*>(obj);
    if (tipo == QEvent::MouseMove && w) {
        // Taken here: a move the label left alone would reach its panel, which restores the pointer.
        if (std::any_of(lOpcion.cbegin(), lOpcion.cend(), [w](const QLabel* l) { return l == w; })) {
            CursorIcono();
            return true;
        }
        // A move over the panel itself, between labels, puts the normal pointer back. The move is
        // not consumed.
        for (QFrame* p : pMenu)
            if (w == p)
                punteroNormal();
    }
    // Everything other than mouse presses and releases goes to Form untouched.
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease)
        return Form::eventFilter(obj, e);

    // Clicks act on release; the press is taken so the release comes back here.
    const bool soltar = tipo == QEvent::MouseButtonRelease;
    if (obj == SBMain) {
        if (soltar) {
            const QPointF p = static_cast<QMouseEvent*>(e)->position();
            // Pixel coordinates are multiplied by 15 to get back to twips, the unit
            // ClicBarraEstado tests in.
            accion([this, p] { ClicBarraEstado(int(p.x()) * 15, int(p.y()) * 15); });
        }
        return true;
    }
    for (int i = 0; i < 5; ++i)
        if (obj == pTab[i] || obj == lMenu[i]) {
            if (soltar)
                SeleccionarTab(i);
            return true;
        }
    // Only a left-button release opens an option. Other buttons are still swallowed and do
    // nothing.
    for (int k = 0; k < lOpcion.size(); ++k)
        if (obj == lOpcion[k]) {
            if (soltar && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                // After the release has been handed out: the option may hide this window.
                trasEntrada(this, [this, k] { accion([this, k] { ElegirOpcion(k); }); });
            return true;
        }
    return Form::eventFilter(obj, e);
}

void frmMenuOld::Activate()
{
    // The logo is scaled into 250x155 keeping its aspect ratio, so it ends above lEmpresa, which
    // starts at y = 160.
    pLogo->setPixmap(zCommon()->ListaDeIconos.pixmap(gLogoIndex).scaled(QSize(250, 155), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
    lEmpresa->setText(gNomCorp);
}

void frmMenuOld::Unload(bool&)
{
    // cancel is never set, so closing this window always ends the program.
    TerminarPrograma(0);
}

// Puts the menu back: normal pointer, shown, enabled and focused.
void frmMenuOld::restaurar()
{
    punteroNormal();
    mostrar(this);
    habilitarYEnfocar(this);
}
