/*
 * The label window. The product tab picks a size and shows the fields handed over from the order
 * list. A hidden tab holds the transport label, and a settings tab opens the settings editor for
 * each size. Choosing a size ticks and locks the field options, sets seccion_ and loads that
 * section into cfg_. Imprimir reloads the section and checks the quantity and settings, then asks
 * for a printer and runs the disenos layouts through a canvas that shows progress and can cancel.
 * ImprimirTransporte does the same for the transport label and ends silently on any failure. Load
 * fills the company header and the default section used by the prints.
 */
#include "labels/frmSys_Etiquetas.h"
#include "labels/LienzoEtiqueta.h"
#include "labels/PrinterControl.h"
#include "labels/frmSys_EtiquetasConfig.h"
#include "orders/Comun.h"
#include "platform/Avance.h"
#include "platform/CajaFecha.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>
#include <memory>
#include <cmath>

namespace {

// A QDateEdit at its minimum shows its special-value text, so this date is the pickers' "no date".
const QDate kSinFecha(1900, 1, 1); // the pickers' minimum, shown blank

QLineEdit* campo(QWidget* padre, const QString& nombre, int largo, bool editable)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setMaxLength(largo);
    t->setReadOnly(!editable);
    return t;
}

// A date picker that may stay empty (its minimum shows as a blank).
template <class T>
T* fecha(T* f)
{
    f->setMinimumDate(kSinFecha);
    // A single blank, so an empty date shows as blank rather than as 1900.
    f->setSpecialValueText(QStringLiteral(" "));
    return f;
}

// A date as the labels print it: the short date, with the time when the value has one, upper-cased.
QString textoFecha(const QDateTime& d)
{
    // Both the invalid date and the minimum give an empty text, so an unset date prints nothing.
    if (!d.isValid() || d.date() <= kSinFecha)
        return {};
    return Format(d, QStringLiteral("General Date")).toUpper();
}

} // namespace

frmSys_Etiquetas::frmSys_Etiquetas()
{
    setObjectName(QStringLiteral("frmSys_Etiquetas"));
    setWindowTitle(QStringLiteral("Etiquetas all in one"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab 0: product labels.
    auto* producto = new QWidget;
    auto* tamanos = new QGroupBox(QStringLiteral("Tamaño de la etiqueta:"), producto);
    auto* lt = new QVBoxLayout(tamanos);
    const auto opcion = [&](const char* nombre, const QString& texto) {
        auto* o = new QRadioButton(texto, tamanos);
        o->setObjectName(QString::fromLatin1(nombre));
        lt->addWidget(o);
        return o;
    };
    Option1 = opcion("Option1", QStringLiteral("1) Pequeña (2.4\" x 1/5\")"));
    Option2 = opcion("Option2", QStringLiteral("2) Mediana (4\" x 2\")"));
    Option3 = opcion("Option3", QStringLiteral("3) Grande (7.5\" x 4.5\")"));
    // The radio texts follow the numbering of the settings buttons ("5)" here), while elegirTamano
    // takes this button as size 4.
    Option4 = opcion("Option4", QStringLiteral("5) Pequeña simple (2.4\" x 1/5\")"));

    const char* rotulos[] = {nullptr, "Numero de Lote:", "Fecha de Produccion:", "Fecha de Vencimiento:", "Codigo:",
                             "Descripcion:", "Presentacion:", "Fecha de Impresion:"};
    for (int i = 1; i <= 7; ++i) {
        chkOpciones[i] = new QCheckBox(QString::fromUtf8(rotulos[i]), producto);
        chkOpciones[i]->setObjectName(QStringLiteral("chkOpciones%1").arg(i));
        // Options 1 to 6 start ticked and locked, and only the print date (7) can be changed
        // before a size is chosen.
        chkOpciones[i]->setChecked(i != 7);
        chkOpciones[i]->setEnabled(i == 7);
    }
    // The lot, code, description and measure are read-only; they arrive from the order list.
    cLote = campo(producto, QStringLiteral("cLote"), 20, false);
    cProduccion = fecha(CajaFecha(producto, QStringLiteral("cProduccion")));
    cVencimiento = fecha(CajaFecha(producto, QStringLiteral("cVencimiento")));
    cCodigo = campo(producto, QStringLiteral("cCodigo"), 20, false);
    cDescripcion = campo(producto, QStringLiteral("cDescripcion"), 100, false);
    cMedida = campo(producto, QStringLiteral("cMedida"), 50, false);
    cImpresion = fecha(CajaFechaHora(producto, QStringLiteral("cImpresion")));
    // The quantity is the only editable field on this tab, at most 10 characters.
    cCantidad = campo(producto, QStringLiteral("cCantidad"), 10, true);
    cCantidad->setAlignment(Qt::AlignRight);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), producto);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btImprimir->setEnabled(false); // until a size is chosen
    btRegresar = new QPushButton(QStringLiteral("Salida"), producto);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    Tipo = new QCheckBox(QStringLiteral("Mostrar Tipo"), producto);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    // Tipo and Marca are built but kept hidden.
    Tipo->hide();
    Marca = new QCheckBox(QStringLiteral("Mostrar Marca"), producto);
    Marca->setObjectName(QStringLiteral("Marca"));
    Marca->hide();

    auto* campos = new QGridLayout;
    // A null slot 0 lines the widgets up with the 1-based options, so each row pairs option i with
    // its field.
    QWidget* valores[] = {nullptr, cLote, cProduccion, cVencimiento, cCodigo, cDescripcion, cMedida, cImpresion};
    for (int i = 1; i <= 7; ++i) {
        campos->addWidget(chkOpciones[i], i - 1, 0);
        campos->addWidget(valores[i], i - 1, 1);
    }
    cDescripcion->setMinimumWidth(420);
    campos->addWidget(new QLabel(QStringLiteral("CANTIDAD A IMPRIMIR:"), producto), 7, 0);
    campos->addWidget(cCantidad, 7, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btImprimir);
    botones->addWidget(btRegresar);
    auto* l0 = new QVBoxLayout(producto);
    l0->addWidget(tamanos);
    l0->addLayout(campos);
    l0->addLayout(botones);
    SSTab1->addTab(producto, QStringLiteral("Etiquetas de Producto"));

    // Tab 1: transport label.
    auto* transporte = new QWidget;
    auto* l1 = new QGridLayout(transporte);
    for (int i = 0; i < 6; ++i) {
        // Six free text lines, up to 50 characters each, which print as they are typed.
        trLine[i] = campo(transporte, QStringLiteral("trLine%1").arg(i), 50, true);
        l1->addWidget(trLine[i], i, 0, 1, 2);
    }
    l1->addWidget(new QLabel(QStringLiteral("Cantidad:"), transporte), 6, 0);
    trCantidad = campo(transporte, QStringLiteral("trCantidad"), 10, true);
    // The transport quantity starts at 1.
    trCantidad->setText(QStringLiteral("1"));
    trCantidad->setAlignment(Qt::AlignRight);
    l1->addWidget(trCantidad, 6, 1);
    trPrint = new QPushButton(QStringLiteral("Imprimir"), transporte);
    trPrint->setObjectName(QStringLiteral("trPrint"));
    l1->addWidget(trPrint, 7, 1);
    SSTab1->addTab(transporte, QStringLiteral("4) Etiquetas de Transporte"));

    // Tab 2: settings of each size.
    auto* config = new QWidget;
    auto* marco = new QGroupBox(QStringLiteral("Configuración de etiqueta:"), config);
    auto* lm = new QVBoxLayout(marco);
    // Each settings button opens the editor for its size code: S, M, L, T or SH.
    const auto boton = [&](const char* nombre, const QString& texto, const char* codigo) {
        auto* b = new QPushButton(texto, marco);
        b->setObjectName(QString::fromLatin1(nombre));
        lm->addWidget(b);
        const QString c = QString::fromLatin1(codigo);
        conectar(b, &QPushButton::clicked, this, [this, c] { configurar(c); });
        return b;
    };
    btnConfigPeq = boton("btnConfigPeq", QStringLiteral("1) Pequeña"), "S");
    btnConfigMediana = boton("btnConfigMediana", QStringLiteral("2) Mediana"), "M");
    btnConfigGrande = boton("btnConfigGrande", QStringLiteral("3) Grande"), "L");
    btnConfigTransporte = boton("btnConfigTransporte", QStringLiteral("4 ) Transporte"), "T");
    btnSimpleh = boton("btnSimpleh", QStringLiteral("5) Simple horizontal"), "SH");
    (new QVBoxLayout(config))->addWidget(marco);
    SSTab1->addTab(config, QStringLiteral("Configuracion"));

    (new QVBoxLayout(this))->addWidget(SSTab1);

    conectar(Option1, &QRadioButton::clicked, this, [this] { elegirTamano(1); });
    conectar(Option2, &QRadioButton::clicked, this, [this] { elegirTamano(2); });
    conectar(Option3, &QRadioButton::clicked, this, [this] { elegirTamano(3); });
    conectar(Option4, &QRadioButton::clicked, this, [this] { elegirTamano(4); });
    conectar(btImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    conectar(trPrint, &QPushButton::clicked, this, [this] { ImprimirTransporte(); });
    // Nothing sets these boxes' tags; they are kept as the window has them.
    conectar(Tipo, &QCheckBox::toggled, this, [this] {
        // Ticking appends Tipo's tag to the trimmed stored description, and unticking puts the
        // stored description back.
        cDescripcion->setText(Tipo->isChecked() ? tag(cDescripcion).trimmed() + QLatin1Char(' ') + tag(Tipo)
                                                : tag(cDescripcion));
    });
    conectar(Marca, &QCheckBox::toggled, this, [this] {
        cMedida->setText(Marca->isChecked() ? tag(cMedida).trimmed() + QLatin1Char(' ') + tag(Marca)
                                            : tag(cMedida).trimmed());
    });

    // The transport tab stays hidden: a key that would show it (Ctrl+Tab, Ctrl+PgDn and their reverse)
    // goes on to the tab beyond it, in the direction it was going.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        // pestanaAnterior_ remembers the last tab shown, so a move from 0 skips to 2 and any other
        // move lands on 0.
        if (i == 1 && !SSTab1->isTabVisible(1))
            SSTab1->setCurrentIndex(pestanaAnterior_ == 0 ? 2 : 0);
        else
            pestanaAnterior_ = i;
    });

    setTabOrder(Option1, Option2);
    ordenes::ventanaFija(this);
}

void frmSys_Etiquetas::Load()
{
    // Each load shows the product tab, hides the transport tab and defaults to the small settings
    // until a size is chosen. The print date starts at the server's time.
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabVisible(1, false);
    CargarEncabezado();
    seccion_ = QStringLiteral("SETTING_SMALL");
    cImpresion->setDateTime(FechaServidor());
    Option1->setFocus();
}

void frmSys_Etiquetas::CargarEncabezado()
{
    // Only the first SYSDATA row is used.
    const db::Answer r =
        Ejecutar(db::NamedQuery{QStringLiteral("SYSDATA"), QStringLiteral("SELECT NOMCORP, DIR1, TEL FROM SYSDATA"), {}, {}});
    // Without company data the labels print without a header text.
    if (r.eof())
        return;
    nomcorp_ = r[QStringLiteral("NOMCORP")].str();
    dir1_ = r[QStringLiteral("DIR1")].str();
    tel_ = r[QStringLiteral("TEL")].str();
}

void frmSys_Etiquetas::fijarFecha(QDateEdit* picker, QCheckBox* opcion, const QDate& f)
{
    // A date after the blank minimum is shown. Anything else leaves the picker blank and unticks
    // the matching option so that no date prints.
    if (f.isValid() && f > kSinFecha) {
        picker->setDate(f);
    } else {
        picker->setDate(kSinFecha);
        opcion->setChecked(false);
    }
}

bool frmSys_Etiquetas::fechaVacia(const QDateEdit* picker)
{
    return picker->date() <= kSinFecha;
}

void frmSys_Etiquetas::elegirTamano(int opcion)
{
    // Each size sets the lot and date boxes by itself, whatever was chosen before: the sizes that print
    // them tick them (a date the list handed over as none stays off), the single size clears them. The
    // medium and single sizes let the user change the two dates; the lot is never changed by hand.
    const bool marcar = opcion != 4;
    const bool fechasLibres = opcion == 2 || opcion == 4;
    chkOpciones[1]->setChecked(marcar);
    chkOpciones[1]->setEnabled(false);
    // For example, size 2 with an empty expiry date leaves option 3 unticked and disabled, while a
    // set production date is ticked and can be changed.
    for (auto [i, picker] : {std::pair{2, cProduccion}, std::pair{3, cVencimiento}}) {
        chkOpciones[i]->setChecked(marcar && !fechaVacia(picker));
        chkOpciones[i]->setEnabled(fechasLibres && !fechaVacia(picker));
    }
    // The large and single sizes warn that the printer driver must be turned 180 degrees.
    const QString giro = QStringLiteral("Debe girar 180 grados el driver de la impresora!");
    btImprimir->setEnabled(true);
    switch (opcion) {
    case 1:
        seccion_ = QStringLiteral("SETTING_SMALL");
        break;
    case 2:
        seccion_ = QStringLiteral("SETTING_MEDIUM");
        break;
    case 3:
        prompts().mensaje(giro, QStringLiteral("Sistema"), Icono::Informacion);
        seccion_ = QStringLiteral("SETTING_LARGE");
        break;
    case 4:
        prompts().mensaje(giro, QStringLiteral("Sistema"), Icono::Informacion);
        seccion_ = QStringLiteral("SETTING_SINGLEH");
        break;
    }
    // The section is loaded on every choice. The result is not checked here because Imprimir loads
    // and checks it again.
    CargarConfiguracion(etiquetas::archivoIni(), seccion_, cfg_);
}

DatosEtiqueta frmSys_Etiquetas::datos() const
{
    DatosEtiqueta d;
    d.codigo = cCodigo->text();
    d.descripcion = cDescripcion->text();
    d.medida = cMedida->text();
    d.lote = cLote->text();
    // The two day-only dates are given a midnight time before textoFecha formats them.
    d.produccion = textoFecha(QDateTime(cProduccion->date(), QTime(0, 0)));
    d.vencimiento = textoFecha(QDateTime(cVencimiento->date(), QTime(0, 0)));
    d.impresion = textoFecha(cImpresion->dateTime());
    d.conLote = chkOpciones[1]->isChecked();
    d.conProduccion = chkOpciones[2]->isChecked();
    d.conVencimiento = chkOpciones[3]->isChecked();
    d.conImpresion = chkOpciones[7]->isChecked();
    d.nomcorp = nomcorp_;
    d.dir1 = dir1_;
    d.tel = tel_;
    for (int i = 0; i < 6; ++i)
        d.transporte[i] = trLine[i]->text();
    // The settings are copied, so the layouts see them as they were when the print started.
    d.cfg = cfg_;
    return d;
}

bool frmSys_Etiquetas::configuracionImprimible(const QString& seccion)
{
    QString falta;
    // The negated tests also reject 0, negative values and NaN. Only the first missing setting is
    // reported; for example, L = 130 reports the length limit.
    if (!(cfg_.L > 0) || !(cfg_.LX > 0) || !(cfg_.LY > 0))
        falta = QStringLiteral("el tamaño de pagina");
    else if (!(cfg_.TL > 0))
        falta = QStringLiteral("el tamaño de letra");
    else if (cfg_.L > PrinterControl::kLargoMaximo)
        falta = QStringLiteral("un largo de etiqueta de hasta 129 pulgadas");
    if (falta.isEmpty())
        return true;
    prompts().mensaje(QStringLiteral("La configuracion %1 no tiene %2; revisela en la pestaña Configuracion")
                          .arg(seccion, falta),
                      QStringLiteral("Sistema"), Icono::Informacion);
    return false;
}

namespace {

// Thrown out of a print run when the user cancels it.
struct ImpresionCancelada {};

// Passes every call on to the printer and, at every page end, shows the run's progress and lets the
// events through, so that its "Cancelar" can be pressed; one thread.
class LienzoConAvance : public LienzoEtiqueta {
public:
    // The progress dialog is held by QPointer, so if it is destroyed first, pasar does nothing
    // more.
    LienzoConAvance(LienzoEtiqueta& destino, QProgressDialog* avance) : destino_(destino), avance_(avance) {}

    void prepararPagina(const PaginaEtiqueta& p) override { destino_.prepararPagina(p); }
    void fuente(const QString& familia, double puntos, bool negrita) override { destino_.fuente(familia, puntos, negrita); }
    void tamanoLetra(double puntos) override { destino_.tamanoLetra(puntos); }
    void imprimirEn(double x, double y, const QString& texto, double ancho) override { destino_.imprimirEn(x, y, texto, ancho); }
    void nuevaPagina() override
    {
        destino_.nuevaPagina();
        // Progress is counted after each page break is passed on.
        pasar();
    }
    void terminarDocumento() override { destino_.terminarDocumento(); }

private:
    void pasar()
    {
        if (!avance_)
            return;
        // hechas_ counts finished pages, so hechas_ + 1 is the page now starting. After 3 pages
        // the label reads "4 de N".
        ++hechas_;
        // A modal dialog serves the events on every value it is given: it is given one only as often as
        // it is worth painting, and its "Cancelar" is answered as soon.
        if (!ritmo_.toca(hechas_ + 1, avance_->maximum()))
            return;
        avance_->setValue(hechas_);
        avance_->setLabelText(QStringLiteral("Imprimiendo pagina %1 de %2").arg(hechas_ + 1).arg(avance_->maximum()));
        QCoreApplication::processEvents();
        // A cancel throws out of the layout, which Imprimir catches.
        if (avance_->wasCanceled())
            throw ImpresionCancelada{};
    }
    LienzoEtiqueta& destino_;
    QPointer<QProgressDialog> avance_;
    RitmoAvance ritmo_;
    int hechas_ = 0;
};

} // namespace

void frmSys_Etiquetas::Imprimir()
{
    // 0 when no size is ticked, which stops the print further down.
    int opcion = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : Option4->isChecked() ? 4 : 0;
    // The section is read again so that edits made in the settings window since the size was
    // chosen take effect.
    if (!CargarConfiguracion(etiquetas::archivoIni(), seccion_, cfg_))
        return;
    // One reading of the quantity drives the checks, the count and the last label.
    const LecturaNumero n = LeerNumero(cCantidad->text());
    const double q = n.valor;
    const bool entera = q == std::floor(q);
    // The quantity must read completely as a number above 0 and within int. The large and single
    // sizes also need a whole number: "2.5" is refused for size 3 but accepted for size 2.
    if (!n.valido() || !n.completo || !(q > 0) || q > INT_MAX || ((opcion == 3 || opcion == 4) && !entera)) {
        prompts().mensaje(QStringLiteral("INGRESE CANTIDAD DE ETIQUETAS"), QStringLiteral("Atencion"), Icono::Informacion);
        return;
    }
    if (q > kMaximoEtiquetas) {
        prompts().mensaje(QStringLiteral("No se pueden imprimir mas de %1 etiquetas a la vez; imprima la cantidad en varias veces")
                              .arg(Format(kMaximoEtiquetas, QStringLiteral("#,##0"))),
                          QStringLiteral("Atencion"), Icono::Informacion);
        return;
    }
    if (!configuracionImprimible(seccion_))
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!prompts().elegirImpresora(printer))
        return;
    repaint();
    // The small size prints two labels per page, so it needs an even whole count: 6 is accepted
    // and 5 or 6.5 are refused. This is checked after the printer is chosen.
    if (opcion == 1 && (!entera || q != 2 * std::floor(q / 2))) {
        prompts().mensaje(QStringLiteral("ESTA IMPRESORA SOLO IMPRIME EN CANTIDADES PARES"), QString(), Icono::Ninguno);
        return;
    }
    // Small gives q / 2 pages (6 gives 3). Medium rounds to the nearest, with halves going to the
    // even side (2.5 gives 2). Large and single are already whole.
    const int paginas = opcion == 1 ? int(q / 2) : opcion == 2 ? int(std::nearbyint(q)) : int(q);
    if (opcion == 0 || paginas <= 0)
        return;

    LienzoImpresora impresora(printer);
    // A run of several pages shows how far it is and can be cancelled.
    std::unique_ptr<QProgressDialog> avance;
    // Only runs of several pages get the dialog. It is window-modal and shown at once, and it
    // neither closes nor resets itself, so a cancel stays readable.
    if (paginas > 1) {
        avance = std::make_unique<QProgressDialog>(QStringLiteral("Imprimiendo pagina 1 de %1").arg(paginas),
                                                   QStringLiteral("Cancelar"), 0, paginas, this);
        avance->setObjectName(QStringLiteral("avanceImpresion"));
        avance->setWindowTitle(QStringLiteral("Etiquetas"));
        avance->setWindowModality(Qt::WindowModal);
        avance->setMinimumDuration(0);
        avance->setAutoClose(false);
        avance->setAutoReset(false);
        avance->setValue(0);
        avance->show();
        QCoreApplication::processEvents();
    }
    // The layouts draw through the progress canvas, which passes every call on to the printer
    // canvas.
    LienzoConAvance lienzo(impresora, avance.get());
    const DatosEtiqueta d = datos();
    try {
        switch (opcion) {
        case 1:
            disenos::ImprimirPequena(lienzo, d, paginas);
            break;
        case 2:
            disenos::ImprimirMediana(lienzo, d, paginas);
            break;
        default:
            // The large and single sizes call their layout once per label; the last call ends the
            // document.
            for (int k = 1; k <= paginas; ++k) {
                if (opcion == 3)
                    disenos::ImprimirGrande(lienzo, d, k == paginas);
                else
                    disenos::ImprimirSimpleHorizontal(lienzo, d, k == paginas);
            }
            break;
        }
    } catch (const ImpresionCancelada&) {
        // The job is aborted and the dialog removed before the message is shown.
        impresora.cancelar();
        avance.reset();
        prompts().mensaje(QStringLiteral("Impresion cancelada; la impresora no recibio el trabajo"), QStringLiteral("Sistema"),
                          Icono::Informacion);
    } catch (...) {
        // A run that fails half way is not sent either.
        impresora.cancelar();
        // The error is thrown on after the job is dropped, so the caller still sees it.
        throw;
    }
}

void frmSys_Etiquetas::ImprimirTransporte()
{
    // The load result is not checked here; the settings are tested just below.
    CargarConfiguracion(etiquetas::archivoIni(), QStringLiteral("SETTING_TRANSPORTE"), cfg_);
    // From here on a failure, Cancel included, ends the print silently.
    try {
        if (!(cfg_.L > 0) || !(cfg_.TL > 0) || cfg_.L > PrinterControl::kLargoMaximo)
            return;
        QPrinter printer(QPrinter::HighResolution);
        if (!prompts().elegirImpresora(printer))
            return;
        repaint();
        // A quantity read as 0 is set back to 1 in the box before it is used.
        if (ValorNumerico(trCantidad->text()) == 0)
            trCantidad->setText(QStringLiteral("1"));
        const double q = ValorNumerico(trCantidad->text());
        if (!(q > 0) || q > kMaximoEtiquetas)
            return;
        // Rounds to the nearest, with halves going to the even side: 2.5 prints 2 labels.
        const int total = int(std::nearbyint(q));
        LienzoImpresora lienzo(printer);
        const DatosEtiqueta d = datos();
        // Each label is its own layout call, and only the last one ends the document.
        for (int k = 1; k <= total; ++k)
            disenos::ImprimirTransporte(lienzo, d, k == total);
    } catch (...) {
    }
}

void frmSys_Etiquetas::configurar(const QString& codigo)
{
    // The size code is left in gTamanoEtiqueta for the settings window, which is opened with this
    // window as its opener.
    gTamanoEtiqueta = codigo;
    auto* w = Formulario<frmSys_EtiquetasConfig>();
    w->setOpener(this);
    mostrar(w);
}
