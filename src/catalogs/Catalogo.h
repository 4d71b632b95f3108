#pragma once
#include "db/ServerCall.h"
#include "platform/Form.h"
#include <QPointer>

namespace db {
class Answer;
class Value;
} // namespace db
class FlexGrid;
class ListView;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Toolbar;
class CatalogoDetalle;

// The production catalogs share one way of working: a list window that loads on opening and opens a
// detail window for a new record (gBandera true) or for the selected one (gBandera false); the detail
// loads the record whenever it becomes active while editing, checks and saves it, and on success
// reloads the list and closes. Each catalog window only says what differs.

// Look shared by every window of the catalogs: fixed border, no minimise/maximise, centred.
void aspectoCatalogo(QWidget* w);
// Background in &HBBGGRR form.
void fondo(QWidget* w, quint32 bgr);

class CatalogoLista : public Form {
    Q_OBJECT
public:
    // Empties and reloads the list; the detail window calls it after a save.
    virtual void Recargar() = 0;
    // New record / the selected one (nothing when no data row is selected).
    void Nuevo();
    void Modificar();

protected:
    // `seDeshabilita`: the list stays disabled while its detail window is open.
    explicit CatalogoLista(bool seDeshabilita);
    void Load() override { Recargar(); }
    // The detail window (Formulario<...>()).
    virtual CatalogoDetalle* detalle() = 0;
    // Id of the selected data row; empty when there is none.
    virtual QString idSeleccionado() const = 0;

private:
    void abrir(CatalogoDetalle* d);
    bool seDeshabilita_;
};

// List with a report-view list and the buttons Nuevo / Modificar / Eliminar / Salida.
class CatalogoListaBotones : public CatalogoLista {
    Q_OBJECT
public:
    ListView* lvData;
    QPushButton* cNuevo;
    QPushButton* cModificar;
    QPushButton* cEliminar;
    QPushButton* cSalida;

protected:
    CatalogoListaBotones(const QString& nombre, const QString& titulo, QWidget* encabezado, bool seDeshabilita);
    QString idSeleccionado() const override;
};

// List with a toolbar (keys N, M, E, S) over a grid: column 1 the hidden id, 2 the text, 3 the state.
struct DefinicionSimple {
    const char* lista; // window names
    const char* detalle;
    const char* tituloLista;
    const char* tituloDetalle;
    const char* colId;        // id column, parameter and box
    const char* colTexto;     // text column, parameter and box
    const char* encabezado;   // grid heading of the text column
    const char* etiqueta;     // label of the text box
    const char* mensajeVacio; // blank text
    const char* procGet;
    const char* procSet;
};

class CatalogoSimpleLista : public CatalogoLista {
    Q_OBJECT
public:
    enum { ColId = 1, ColTexto, ColEstado };
    Toolbar* Toolbar1;
    FlexGrid* vsData;
    // Toolbar button of a key: N, M, E, S.
    void pulsar(const QString& clave);
    void Recargar() override;

protected:
    explicit CatalogoSimpleLista(const DefinicionSimple& def);
    QString idSeleccionado() const override;
    const DefinicionSimple& def_;
};

class CatalogoDetalle : public Form {
    Q_OBJECT
public:
    // Key of the record to edit, placed where the window keeps it.
    virtual void setClave(const QString& id) = 0;
    void setLista(CatalogoLista* l) { lista_ = l; }

    QRadioButton* chkActivo = nullptr; // only catalogs with a state
    QRadioButton* chkInactivo = nullptr;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();

protected:
    // `panelEtiquetas`: field labels on a light-yellow panel beside the white field panel.
    CatalogoDetalle(const QString& nombre, const QString& titulo, bool conEstado, bool panelEtiquetas);
    // Adds a field row; `etiqueta` empty puts the field alone.
    QLabel* agregarCampo(const QString& etiqueta, QWidget* campo);
    // Call once every field is in place.
    void terminar();

    void Activate() override;
    virtual void GetDatos() = 0;
    // Input checks in their order; shows the message of the first failure.
    virtual bool Validar() = 0;
    virtual db::ServerCall Sentencia(bool nuevo) const = 0;

    void MostrarAuditoria(const db::Answer& a, const QString& patronFecha);
    void MostrarEstado(const db::Value& estado);
    QString EstadoElegido() const;
    // Refusals and input messages of these windows: stop icon, title "Error".
    static void MensajeDetalle(const QString& texto);

private:
    QGridLayout* campos_;
    int filas_ = 0;
    bool panelEtiquetas_;
    QPointer<CatalogoLista> lista_;
};

// Detail of a one-text catalog (auditors, areas): locked id box, text box, state.
class CatalogoSimpleDetalle : public CatalogoDetalle {
    Q_OBJECT
public:
    QLineEdit* cajaId;
    QLineEdit* cajaTexto;
    void setClave(const QString& id) override;

protected:
    CatalogoSimpleDetalle(const DefinicionSimple& def);
    void GetDatos() override;
    bool Validar() override;
    db::ServerCall Sentencia(bool nuevo) const override;
    const DefinicionSimple& def_;
};

// A date of the audit block: "" when Null.
QString fechaAuditoria(const db::Value& v, const QString& patron);
