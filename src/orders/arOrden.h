#pragma once
#include "platform/reportes/Reporte.h"
#include <memory>

class arOrdenDetalle;
class arOrdenFirma;
class arOrdenMP;
class arOrdenME;

// What the four order documents share: a landscape work sheet with the order's data, its detail by
// presentation and signature in the report header, the material sheets in the detail (printed once per
// order) and the date, user and "page n of m" in the page footer. The tag holds the order number;
// the start routine builds the sections' statements from it.
class arOrdenDocumento : public reportes::Reporte {
public:
    // The data control dcRepo: connection string and the header statement.
    void dcRepo(const QString& conexion, const db::ServerCall& sentencia) { setFuente(conexion, sentencia); }

    reportes::Control* LogCorp;
    reportes::Control* NomCorp;
    reportes::Control* lUsuario;

    // The section instances of the last run (null where the layout has none).
    std::shared_ptr<arOrdenDetalle> srDetalleOrden;
    std::shared_ptr<arOrdenFirma> srOrdenFirma;
    std::shared_ptr<arOrdenMP> srOrdenMP;
    std::shared_ptr<arOrdenME> srOrdenME;

protected:
    // The form printed in the header: title, form code, issue date and version of the form.
    struct Forma {
        const char* nombre;
        const char* titulo;
        const char* codigo;
        const char* emision;
        const char* version;
    };
    // `tipado`: the layout of the typed orders (packaging, manufacturing, fractioning).
    arOrdenDocumento(const Forma& forma, bool tipado);

    void alIniciar() override;
    // Wires this layout's sections, in its order, with new instances (cablearDetalle() etc.).
    virtual void cablear() = 0;
    void cablearDetalle();
    void cablearFirma();
    void cablearMP();
    void cablearME();
    // The detail: raw material, then (with `empaque`) packing material on a page of its own.
    void materiales(bool empaque);
    // Packaging and fractioning print a fixed signature caption in a frame instead of the signature block.
    void marcoAutorizado();

private:
    db::ServerCall seccion(const char* opcion) const;
};

// Type 0 (older orders without type): "ORDEN DE PRODUCCION", with the formula version, the auditor's
// signature, the notes and the signature lines of the page footer.
class arOrden : public arOrdenDocumento {
public:
    arOrden();

protected:
    void cablear() override;
};
