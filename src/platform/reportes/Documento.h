#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QVector>
#include <memory>

class QPagedPaintDevice;
class QPainter;

// A finished report: its pages as drawing operations in twips (1440 to the inch), measured from the
// top-left corner of the paper. Drawing it on a printer, a PDF file or the recording target gives
// the same pages; page numbers and the page count are filled in while drawing, when the count is known.
namespace reportes {

constexpr int kTwipsPorPulgada = 1440;
constexpr double kTwipsPorPunto = 20.0;

enum class Alineacion { Izquierda, Centro, Derecha };

// Fonts as the layouts name them; Arial and Arial Narrow are drawn with the metric-compatible
// Liberation families.
struct Fuente {
    QString familia = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;
};
QString familiaInstalada(const QString& familia);

struct Operacion {
    enum class Tipo { Texto, Linea, Rectangulo, Imagen };
    // What a text shows when it is drawn: its own text, or the page number or page count.
    enum class Especial { Ninguno, NumeroPagina, TotalPaginas };
    Tipo tipo = Tipo::Texto;
    Especial especial = Especial::Ninguno;
    QRect caja;          // twips; for a line, its two end points are `linea`
    QLine linea;
    QString texto;
    QString control;     // name of the control that drew it ("" when unnamed)
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    QColor color = Qt::black;
    QColor fondo;        // invalid = transparent
    bool multilinea = false;
    int grosor = 15;     // line width in twips
    QImage imagen;
};

struct Pagina {
    QVector<Operacion> operaciones;
};

// Where a document is drawn, one page after the other.
class Destino {
public:
    virtual ~Destino() = default;
    // Called before each page; `n` counts from 1.
    virtual void pagina(int n, int total) = 0;
    virtual void dibujar(const Operacion& op, const QString& texto) = 0;
    virtual void fin() {}
};

// The recording target: every drawn text with its page and place, for tests.
struct TextoDibujado {
    int pagina;
    QRect caja;          // twips from the paper's top-left corner
    QString texto;
    QString control;
    Fuente fuente;
    Alineacion alineacion;
    QColor color;
};

class Grabacion : public Destino {
public:
    QVector<TextoDibujado> textos;
    int lineas = 0;
    int rectangulos = 0;
    int imagenes = 0;
    int paginas = 0;

    void pagina(int n, int total) override { paginas = n; }
    void dibujar(const Operacion& op, const QString& texto) override;

    // Texts of one page (or of all pages with 0), in drawing order.
    QStringList de(int pagina = 0) const;
    // Texts drawn by the control of that name, in order, over all pages (or on one page).
    QStringList delControl(const QString& control, int pagina = 0) const;
};

// Draws on a printer, a PDF writer or any other paged device: one device page per document page.
class PintorQt : public Destino {
public:
    PintorQt(QPagedPaintDevice* dispositivo, const QPageLayout& disposicion);
    ~PintorQt() override;
    void pagina(int n, int total) override;
    void dibujar(const Operacion& op, const QString& texto) override;
    void fin() override;
    // False when the device could not be painted on (a PDF file that cannot be written).
    bool ok() const { return !fallo_; }

private:
    QRectF aDispositivo(const QRect& twips) const;
    QPointF aDispositivo(const QPoint& twips) const;
    const QFont& fuente(const Fuente& f);
    QPagedPaintDevice* dispositivo_;
    std::unique_ptr<QPainter> pintor_;
    // Fonts bound to the device, made once per face and size: a report draws a few faces many times.
    QHash<QString, QFont> fuentes_;
    Fuente fuenteActual_{QString(), 0};
    QColor tinta_;          // the pen colour texts are drawn with now
    double escala_ = 1;     // device pixels per twip
    QPointF origen_;        // device position of the paper's corner
    bool fallo_ = false;
};

class Documento {
public:
    explicit Documento(QPageLayout disposicion = {}) : disposicion_(std::move(disposicion)) {}

    const QPageLayout& disposicion() const { return disposicion_; }
    int paginas() const { return int(paginas_.size()); }
    const QVector<Pagina>& listaPaginas() const { return paginas_; }
    QVector<Pagina>& listaPaginas() { return paginas_; }
    QString titulo;

    // Second pass: every page with its number and the page count filled in.
    void dibujar(Destino& destino) const;
    Grabacion grabar() const;
    // Prints on a printer (the preview's or a real one) with the document's paper and orientation.
    void imprimir(QPagedPaintDevice* dispositivo) const;
    // Writes a PDF file; false when the file cannot be written.
    bool exportarPdf(const QString& ruta) const;

private:
    QPageLayout disposicion_;
    QVector<Pagina> paginas_;
};

} // namespace reportes
