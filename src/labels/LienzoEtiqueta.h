#pragma once
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include "db/ArchivosBase.h"
#include <QPrinter>
#include <memory>


// Page set-up of a label layout, made at the start of every layout call.
struct PaginaEtiqueta {
    double largo = 0;             // paper length, inches (the width is 8 inches)
    double anchoImpresion = 0;    // printable area, mm, as the settings give it
    double altoImpresion = 0;
    bool fijaOrientacion = false; // false: the orientation the printer already has
    bool horizontal = false;
};

// Where the label layouts draw: positions in centimetres from the top left corner of the page, the
// current position being the top left of the text. Fonts are named as the layouts name them.
class LienzoEtiqueta {
public:
    virtual ~LienzoEtiqueta() = default;
    virtual void prepararPagina(const PaginaEtiqueta& p) = 0;
    virtual void fuente(const QString& familia, double puntos, bool negrita) = 0;
    virtual void tamanoLetra(double puntos) = 0;
    // Prints `texto` with its top left at (x, y). With `ancho` > 0 the text is condensed, where it is
    // wider, to end within `ancho` cm, so that it never runs into the next text of its line.
    virtual void imprimirEn(double x, double y, const QString& texto, double ancho = 0) = 0;
    virtual void nuevaPagina() = 0;
    // Ends the document: the printer receives the job.
    virtual void terminarDocumento() = 0;
};

// The face that draws a font the layouts name: the narrow faces on Liberation Sans Narrow, Arial on
// Liberation Sans, the printers' fixed-pitch draft faces ("Draft 20cpi") on Liberation Mono; any other
// name as it is.
QString familiaImpresa(const QString& familia);
// Characters per inch of a fixed-pitch draft face ("Draft 20cpi": 20); 0 for any other face. Its
// substitute is condensed to that pitch.
double pasoDeCaracteres(const QString& familia);

// Draws on a printer (or a PDF printer). The painting starts with the first page set-up; a page asked
// for after a label starts only when something is drawn or set up on it, so a run that ends leaves no
// blank page. Fails with a run-time error when the printer cannot start.
class LienzoImpresora : public LienzoEtiqueta {
public:
    explicit LienzoImpresora(QPrinter& printer);
    ~LienzoImpresora() override;

    void prepararPagina(const PaginaEtiqueta& p) override;
    void fuente(const QString& familia, double puntos, bool negrita) override;
    void tamanoLetra(double puntos) override;
    void imprimirEn(double x, double y, const QString& texto, double ancho = 0) override;
    void nuevaPagina() override;
    void terminarDocumento() override;
    // Drops the run: the printer is told to abort the job and nothing more is drawn; a file printed to
    // is removed when this run made it.
    void cancelar();

protected:
    QPrinter& printer_;

private:
    void abrirPaginaPendiente();
    QPainter painter_;
    QFont font_;
    double paso_ = 0; // characters per inch of a draft face, else 0
    bool pendiente_ = false;
    bool archivoPropio_ = false; // the output file was not there before this run
    db::IdArchivo creado_;       // that file, once the run has made it
};

// A PDF file as the printer (the printer is built before the canvas that draws on it).
struct ImpresoraPdf {
    explicit ImpresoraPdf(const QString& archivo);
    std::unique_ptr<QPrinter> pdf;
};
class LienzoPdf : private ImpresoraPdf, public LienzoImpresora {
public:
    explicit LienzoPdf(const QString& archivo) : ImpresoraPdf(archivo), LienzoImpresora(*pdf) {}
};

// Records every text with its page, position and font, every page set-up and every document end.
class LienzoGrabador : public LienzoEtiqueta {
public:
    struct Texto {
        int pagina;
        double x, y;
        QString fuente;
        double puntos;
        bool negrita;
        QString texto;
        double ancho; // the room it was given, cm (0: none)
    };
    QList<Texto> textos;
    QList<PaginaEtiqueta> paginas; // the set-ups, in order
    int pagina = 1;
    int documentos = 0;

    void prepararPagina(const PaginaEtiqueta& p) override { paginas << p; }
    void fuente(const QString& familia, double puntos, bool negrita) override;
    void tamanoLetra(double puntos) override { puntos_ = puntos; }
    void imprimirEn(double x, double y, const QString& texto, double ancho = 0) override;
    void nuevaPagina() override { ++pagina; }
    void terminarDocumento() override;

    // Texts of one page, in drawing order.
    QList<Texto> dePagina(int p) const;

private:
    QString fuente_;
    double puntos_ = 0;
    bool negrita_ = false;
};
