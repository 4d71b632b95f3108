/*
 * A modal settings dialog for one label size. Load turns the size code in gTamanoEtiqueta into an
 * ini section and a heading, then MostrarConfiguracion fills the boxes from that section.
 * Actualizar runs GrabarConfiguracion, which checks every figure box, writes all twelve keys and
 * saves the file; only a successful save closes the dialog. Esc closes it without writing
 * anything, and the window's own close button is removed, so those are the only two ways out. The
 * ini path is resolved on first use and kept in gArchivoIni.
 */
#include "labels/frmSys_EtiquetasConfig.h"
#include "labels/ConfigEtiqueta.h"
#include "labels/PrinterControl.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/Format.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "shell/Arranque.h"
#include "shell/Globales.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString gTamanoEtiqueta;

namespace etiquetas {
QString archivoIni()
{
    // The path is looked up once and cached in gArchivoIni. If archivoConexiones gives an empty
    // path, nothing is cached and the lookup runs again on the next call.
    if (gArchivoIni.isEmpty())
        gArchivoIni = archivoConexiones();
    return gArchivoIni;
}
} // namespace etiquetas

namespace {

// Builds a right-aligned figure box at most 90 pixels wide, used for every numeric setting.
QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(90);
    // A figure shown is typed over, as in every other figure box.
    SeleccionarAlEntrar(t);
    return t;
}

QCheckBox* marca(QWidget* padre, const char* nombre)
{
    auto* c = new QCheckBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// A frame with an "X=" and a "Y=" box.
QGroupBox* par(QWidget* padre, const QString& titulo, QLineEdit* x, QLineEdit* y)
{
    auto* g = new QGroupBox(titulo, padre);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("X="), g), 0, 0);
    l->addWidget(x, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Y="), g), 0, 2);
    l->addWidget(y, 0, 3);
    return g;
}

} // namespace

frmSys_EtiquetasConfig::frmSys_EtiquetasConfig()
{
    setObjectName(QStringLiteral("frmSys_EtiquetasConfig"));
    setWindowTitle(QStringLiteral("Configuraciones"));
    setWindowModality(Qt::ApplicationModal);
    setNavegacionEnterEsc(false);

    LabelTipo = new QLabel(this);
    LabelTipo->setObjectName(QStringLiteral("LabelTipo"));
    QFont f = LabelTipo->font();
    f.setBold(true);
    LabelTipo->setFont(f);
    txtLargo = caja(this, "txtLargo");
    txtSaltoLinea = caja(this, "txtSaltoLinea");
    CheckEncabezado = marca(this, "CheckEncabezado");
    txtTamanoLetra = caja(this, "txtTamanoLetra");
    CheckNegrita = marca(this, "CheckNegrita");
    CheckAdvertencia = marca(this, "CheckAdvertencia");
    txtLargox = caja(this, "txtLargox");
    txtLargoy = caja(this, "txtLargoy");
    txtEncx = caja(this, "txtEncx");
    txtEncy = caja(this, "txtEncy");
    txtDetx = caja(this, "txtDetx");
    txtDety = caja(this, "txtDety");
    btActualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));

    auto* filas = new QGridLayout;
    int r = 0;
    // Each call puts the caption in column 0 and the widget in column 1, then advances r, so the
    // rows appear in call order.
    const auto fila = [&](const QString& texto, QWidget* w) {
        filas->addWidget(new QLabel(texto, this), r, 0);
        filas->addWidget(w, r++, 1);
    };
    fila(QStringLiteral("Tamaño:"), txtLargo);
    fila(QStringLiteral("Salto de linea:"), txtSaltoLinea);
    fila(QStringLiteral("Imprimir encabezado:"), CheckEncabezado);
    fila(QStringLiteral("Tamaño letra:"), txtTamanoLetra);
    fila(QStringLiteral("Negrita:"), CheckNegrita);
    fila(QStringLiteral("Imprimir advertencia:"), CheckAdvertencia);

    auto* v = new QVBoxLayout(this);
    v->addWidget(LabelTipo);
    v->addLayout(filas);
    v->addWidget(par(this, QStringLiteral("Tamaño de impresión (mm)"), txtLargox, txtLargoy));
    v->addWidget(par(this, QStringLiteral("Impresión encabezado (cm)"), txtEncx, txtEncy));
    v->addWidget(par(this, QStringLiteral("Impresion detalle (cm)"), txtDetx, txtDety));
    v->addWidget(btActualizar, 0, Qt::AlignRight);

    // The section chosen by Load is saved. On a refusal the dialog stays open with focus on the
    // offending box.
    conectar(btActualizar, &QPushButton::clicked, this, [this] {
        if (GrabarConfiguracion(seccion_))
            close();
    });
    ordenes::ventanaFija(this);
    // No control box: the dialog closes by a save or by Esc.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void frmSys_EtiquetasConfig::Load()
{
    // Only these five codes set the section and heading. Any other code leaves seccion_ as it was
    // (empty on the first Load), and MostrarConfiguracion still reads that section.
    for (const char* codigo : {"M", "L", "S", "T", "SH"}) {
        if (gTamanoEtiqueta == QLatin1String(codigo)) {
            seccion_ = etiquetas::seccionDeTamano(gTamanoEtiqueta);
            LabelTipo->setText(etiquetas::tituloDeTamano(gTamanoEtiqueta));
            break;
        }
    }
    MostrarConfiguracion(seccion_);
}

void frmSys_EtiquetasConfig::MostrarConfiguracion(const QString& seccion)
{
    // A missing key reads as "0" and shows as "0.00". Figures are shown with pattern ##,##0.00, so
    // a stored 12.5 appears as 12.50.
    const ini::Contenido f(etiquetas::archivoIni());
    const auto numero = [&](QLineEdit* t, const char* clave) {
        t->setText(Format(f.leer(seccion, QString::fromLatin1(clave), QStringLiteral("0")), QStringLiteral("##,##0.00")));
    };
    // A flag shows the whole number its text reads as; a text that reads as none leaves the box unticked.
    const auto bandera = [&](QCheckBox* c, const char* clave, const char* def) {
        c->setChecked(ValorNumerico(f.leer(seccion, QString::fromLatin1(clave), QString::fromLatin1(def))) != 0);
    };
    numero(txtLargo, "L");
    numero(txtSaltoLinea, "SL");
    bandera(CheckEncabezado, "IE", "0");
    numero(txtTamanoLetra, "TL");
    bandera(CheckNegrita, "NG", "0");
    // The warning flag defaults to "1", so it shows ticked when its key is absent; the other two
    // flags default to unticked.
    bandera(CheckAdvertencia, "AD", "1");
    numero(txtLargox, "LX");
    numero(txtLargoy, "LY");
    numero(txtEncy, "EY");
    numero(txtEncx, "EX");
    numero(txtDety, "DY");
    numero(txtDetx, "DX");
}

bool frmSys_EtiquetasConfig::GrabarConfiguracion(const QString& seccion)
{
    // vacia is the message for an empty box, and nombre starts the later messages. positivo
    // requires the stored value to be above 0.
    struct Caja {
        QLineEdit* t;
        const char* vacia;
        const char* nombre;
        bool positivo;
    };
    const Caja cajas[] = {
        {txtLargo, "Ingrese largo de etiqueta", "El largo de etiqueta", true},
        {txtSaltoLinea, "Ingrese salto de linea", "El salto de linea", false},
        {txtTamanoLetra, "Ingrese tamaño de letra", "El tamaño de letra", true},
        {txtLargox, "Ingrese coordenada x para área de impresión", "La coordenada x del área de impresión", true},
        {txtLargoy, "Ingrese coordenada y para área de impresión", "La coordenada y del área de impresión", true},
        {txtEncy, "Ingrese coordenada y para encabezado", "La coordenada y del encabezado", false},
        {txtEncx, "Ingrese coordenada x para encabezado", "La coordenada x del encabezado", false},
        {txtDety, "Ingrese coordenada y para detalle", "La coordenada y del detalle", false},
        {txtDetx, "Ingrese coordenada x para detalle", "La coordenada x del detalle", false},
    };
    const auto rechazar = [this](QLineEdit* t, const QString& texto) {
        prompts().mensaje(texto, QStringLiteral("Sistema"), Icono::Informacion);
        t->setFocus();
        return false;
    };
    // All boxes are checked for emptiness before any number check, so the first empty box in table
    // order is reported and focused.
    for (const Caja& c : cajas)
        if (c.t->text().isEmpty())
            return rechazar(c.t, QString::fromUtf8(c.vacia));
    // What the labels could not print is refused here rather than read later as 0. Each value is
    // checked as it will be stored (two decimals) and as the label window will read it back.
    for (const Caja& c : cajas) {
        const QString nombre = QString::fromUtf8(c.nombre);
        // A text that LeerNumero reads completely but rejects is refused with LeerNumero's own
        // message. Empty or partial readings fall through to the esNumero check.
        const LecturaNumero leido = LeerNumero(c.t->text());
        if (!leido.vacio && leido.completo && !leido.valido())
            return rechazar(c.t, leido.mensaje(nombre));
        if (!etiquetas::esNumero(c.t->text()))
            return rechazar(c.t, nombre + QStringLiteral(" debe ser un numero"));
        // guardado is the exact text that will be written, and legibleAlCargar checks that the
        // label window can read it back.
        const QString guardado = etiquetas::textoNumeroIni(c.t->text());
        if (!etiquetas::legibleAlCargar(guardado))
            return rechazar(c.t, nombre + QStringLiteral(" es demasiado grande"));
        // Positivity is judged on the stored text. A typed value above 0 that is stored as 0 is
        // refused with a message showing what would be saved; other values get the plain message.
        if (c.positivo && !(ValorNumerico(guardado) > 0))
            return rechazar(c.t, LeerNumero(c.t->text()).valor > 0
                                     ? nombre + QStringLiteral(" debe ser mayor que 0 con dos decimales (se guarda %1)").arg(guardado)
                                     : nombre + QStringLiteral(" debe ser mayor que 0"));
    }
    // The length is compared after the same conversion used for storage, against the printer's
    // maximum.
    if (ValorNumerico(etiquetas::textoNumeroIni(txtLargo->text())) > PrinterControl::kLargoMaximo)
        return rechazar(txtLargo, QStringLiteral("El largo de etiqueta no puede pasar de 129 pulgadas"));

    // The file is read afresh and the keys are set on it; nothing reaches the disk until guardar
    // succeeds.
    ini::Contenido f(etiquetas::archivoIni());
    const auto numero = [&](const char* clave, QLineEdit* t) {
        f.escribir(seccion, QString::fromLatin1(clave), etiquetas::textoNumeroIni(t->text()));
    };
    const auto bandera = [&](const char* clave, QCheckBox* c) {
        // Flags are stored as "1" or "0", which MostrarConfiguracion reads back through
        // ValorNumerico as ticked or unticked.
        f.escribir(seccion, QString::fromLatin1(clave), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    };
    numero("L", txtLargo);
    numero("SL", txtSaltoLinea);
    bandera("IE", CheckEncabezado);
    numero("TL", txtTamanoLetra);
    bandera("NG", CheckNegrita);
    bandera("AD", CheckAdvertencia);
    numero("LX", txtLargox);
    numero("LY", txtLargoy);
    numero("EX", txtEncx);
    numero("EY", txtEncy);
    numero("DX", txtDetx);
    numero("DY", txtDety);
    QString error;
    // If the save fails, the error is shown and false is returned, so the dialog stays open with
    // its values.
    if (!f.guardar(&error)) {
        MensajeError(QStringLiteral("No se pudo grabar la configuracion: ") + error);
        return false;
    }
    return true;
}

bool frmSys_EtiquetasConfig::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Esc closes without saving; every other key goes on to Form's handling.
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return Form::KeyPreview(destino, e);
}
