#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include "platform/reportes/Documento.h"
#include <QPageLayout>
#include <QPageSize>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A small banded report engine. A layout (a Reporte, usually a subclass that builds its sections in its
// constructor) has a report header and footer, a page header and footer, group headers and footers on a
// key column, and a detail section printed once per data row. Sections hold controls placed in twips
// from the section's top-left corner. Running a layout reads its data, lets each section's format hook
// show, hide, recolour or re-caption its controls, and lays the sections out on pages: the finished
// Documento can be previewed, printed, exported to PDF or recorded.
// Order on a page: page header (on the first page followed by the report header), the open groups' repeated
// headers, the sections that fit above the page footer, and the page footer at the foot of the page with the
// values of the last row printed on it. Subreports print their report header and footer, groups and detail
// (not their page header and footer) and may run over several pages of the document that holds them.
namespace reportes {

class Reporte;

// The row a section is formatted with; an invalid row (no data, or before the first row) reads Null.
struct Fila {
    const db::Answer* datos = nullptr;
    int indice = -1;
    bool valida() const { return datos && indice >= 0 && indice < datos->rowCount(); }
    // The cell of a column (in any letter case); Null when the row is invalid or has no such column.
    db::Value valor(const QString& columna) const;
};

// A value as a field shows it with a display format (Null gives "").
QString textoDeValor(const db::Value& v, const QString& formato);

struct Control {
    enum class Tipo { Etiqueta, Campo, Imagen, Linea, Rectangulo, Subreporte, NumeroPagina, TotalPaginas };
    // A field may show a running sum of its column instead of the row's value.
    enum class Resumen { Ninguno, SumaGrupo, SumaReporte };

    Tipo tipo = Tipo::Etiqueta;
    QString nombre;
    QRect caja;               // twips inside the section
    QLine linea;              // lines: the two end points
    QString texto;            // caption of a label; text of a field without a column
    QString campo;            // bound column of a field
    QString formato;          // display format (platform/core/Format.h)
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    QColor color = Qt::black;
    QColor fondo;             // invalid = transparent
    bool visible = true;      // a hidden control keeps its place
    bool multilinea = false;  // wraps its text inside its width; a one-line text wider than its box ends with "…"
    bool crece = false;       // a wrapping text that needs more height makes its section taller
    int grosor = 15;          // lines and frames, twips
    QImage imagen;
    Resumen resumen = Resumen::Ninguno;
    QString grupo;            // the group whose header resets a group sum
    std::shared_ptr<Reporte> subreporte;
};

class Seccion {
public:
    Seccion(QString nombre = {}, int alto = 0) : nombre(std::move(nombre)), alto(alto) {}

    QString nombre;
    int alto;                          // twips
    bool visible = true;
    bool nuevaPaginaAntes = false;     // starts on a new page unless the page is still empty
    bool nuevaPaginaDespues = false;   // whatever follows starts on a new page
    // Runs each time the section is about to print, with the row it prints.
    std::function<void(Seccion&, const Fila&)> alFormatear;

    std::deque<Control> controles;     // stable addresses: hooks may keep pointers
    Control* control(const QString& nombre);

    // Building a layout.
    Control& agregar(Control c);
    Control& etiqueta(const QString& nombre, QRect caja, const QString& texto, Fuente f = {},
                      Alineacion a = Alineacion::Izquierda);
    Control& campo(const QString& nombre, QRect caja, const QString& columna, const QString& formato = {},
                   Fuente f = {}, Alineacion a = Alineacion::Izquierda);
    Control& linea(QPoint desde, QPoint hasta, const QString& nombre = {});
    Control& rectangulo(QRect caja, const QString& nombre = {});
    Control& imagen(const QString& nombre, QRect caja, const QImage& img = {});
    Control& subreporte(const QString& nombre, QRect caja);
    Control& numeroPagina(const QString& nombre, QRect caja, Fuente f = {}, Alineacion a = Alineacion::Izquierda);
    Control& totalPaginas(const QString& nombre, QRect caja, Fuente f = {}, Alineacion a = Alineacion::Izquierda);
};

struct Grupo {
    QString nombre;                  // the group header's name; group sums name it
    QString clave;                   // a new group starts where this column's value changes
    Seccion encabezado;
    Seccion pie;
    bool repetirEncabezado = false;  // the header prints again at the top of each further page of the group
};

class Reporte {
public:
    Reporte();
    virtual ~Reporte();
    Reporte(const Reporte&) = delete;
    Reporte& operator=(const Reporte&) = delete;

    QString nombre;
    QString titulo;                  // of the preview and the PDF file; the name when empty

    // Page: paper, orientation and margins in twips (one inch by default).
    QPageSize papel{QPageSize::Letter};
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    int margenIzquierdo = 1440, margenDerecho = 1440, margenSuperior = 1440, margenInferior = 1440;
    int anchoImpresion = 0;          // design width of the layout, twips
    void setMargenes(int izquierdo, int superior, int derecho, int inferior);
    QPageLayout disposicion() const;
    // Paper size in twips with the orientation applied.
    QSize papelTwips() const;

    Seccion encabezadoReporte{QStringLiteral("ReportHeader")};
    Seccion encabezadoPagina{QStringLiteral("PageHeader")};
    Seccion detalle{QStringLiteral("Detail")};
    Seccion piePagina{QStringLiteral("PageFooter")};
    Seccion pieReporte{QStringLiteral("ReportFooter")};
    std::deque<Grupo> grupos;        // outermost first
    Grupo& agregarGrupo(const QString& nombre, const QString& clave, int altoEncabezado, int altoPie,
                        const QString& nombrePie = {});

    // The data control: a connection string and a statement, read on a connection of the report's own when
    // it runs. Without a data source the detail prints once (a layout with no data); a source that answers no
    // rows prints no detail.
    void setFuente(const QString& conexion, const db::ServerCall& sentencia);
    void setDatos(db::Answer datos);
    void sinDatos();
    const std::optional<db::ServerCall>& sentencia() const { return sentencia_; }
    const QString& conexion() const { return conexion_; }
    QString tag;

    // Any control or section by name.
    Control* control(const QString& nombre);
    Seccion* seccion(const QString& nombre);

    // Runs the report: the start routine, the data read, then the layout. Throws DbError when the read fails.
    std::shared_ptr<Documento> ejecutar();

protected:
    // The start routine: runs before the data is read and any section prints (margins, orientation,
    // subreports).
    virtual void alIniciar() {}

private:
    friend class Maquetador;
    db::Answer leerDatos();
    QString conexion_;
    std::optional<db::ServerCall> sentencia_;
    std::optional<db::Answer> datos_;
};

} // namespace reportes
