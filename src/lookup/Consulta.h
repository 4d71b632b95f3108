#pragma once
#include "db/ServerCall.h"
#include <QDate>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <variant>

class QDateEdit;
class QLabel;
class QLineEdit;

// The lookup request: filled by a window right before it opens the lookup dialog zConsultas (together with
// gFormOrigen, the opener, and for some modes the dialog's tag). The dialog only reads it, except that it
// upper-cases gModoRetorno and that some types and modes set gCargaInmediata. Values outlive the dialog.
extern int gTipoConsulta;                          // lookup type (table below)
extern QString gModoRetorno;                       // "NOR", "TAG", "LOT", "PRA" and the further modes
extern QPointer<QLineEdit> gTextoDestino;          // field that receives the choice
extern QPointer<QLineEdit> gTextoDestino2;         // second field of mode TXT
extern QPointer<QLabel> gEtiquetaDestino;          // labels of modes CLV and LBL
extern QPointer<QLabel> gEtiquetaDestino2;
extern QPointer<QDateEdit> gFechaProduccionDestino;  // lot dates of mode LOT
extern QPointer<QDateEdit> gFechaVencimientoDestino;
// A complete read statement supplied by the opener (types 21 and 26): a procedure call or a plain query.
using SentenciaConsulta = std::variant<std::monostate, db::ServerCall, db::NamedQuery>;
extern SentenciaConsulta gSqlConsulta;
extern bool gCargaInmediata;                       // fill the list as soon as the dialog loads

// Today on this workstation (the defaults of mode LOT). Tests fix it; an empty function restores the clock.
QDate HoyCliente();
void setHoyCliente(std::function<QDate()> f);

// One lookup type: what the dialog's load sets up and what its fill sends and reads.
struct ColumnaConsulta {
    const char* titulo;
    int ancho;   // twips; 0 hides the column, which still holds its values
};

struct ExtraConsulta {
    const char* columna = nullptr;  // answer column
    int subItem = 0;                // list column it fills (2, 3, 4)
    bool fecha = false;             // shown as "dd-MMM-yyyy"
    const char* siNulo = "";        // text shown for Null
};

struct ParametroConsulta {
    enum Origen { Ninguno, Fijo, Usuario, TagOrigen };
    const char* nombre = nullptr;
    Origen origen = Ninguno;
    const char* valor = nullptr;    // Fijo: the text sent
};

struct TipoConsulta {
    enum class Bandera { SinCambio, Verdadero, Falso };
    enum class Busqueda { TalCual, EntreComodines, ComodinesSalvoLista };

    int codigo;
    const char* titulo;                       // nullptr keeps "Consulta"
    std::array<ColumnaConsulta, 5> columnas;  // columns 1 and 2 re-headed, the rest added
    int nColumnas;
    bool letraChica;                          // list font 8 pt instead of 9.75 pt
    Bandera bandera;                          // what the load does to gCargaInmediata
    // Statement: procedimiento nullptr = the request's gSqlConsulta (form R); parBusqueda nullptr = no search
    // text (form F).
    const char* procedimiento;
    const char* parOpcion;
    const char* opcion;
    const char* parBusqueda;
    Busqueda busqueda;
    std::array<ParametroConsulta, 2> otros;
    // What the fill reads: row text, sub-item 1, further sub-items.
    const char* id;
    const char* nombre;
    std::array<ExtraConsulta, 3> extras;
};

// The entry of a type; nullptr for a code without one (23, outside 1 to 39).
const TipoConsulta* tipoConsulta(int codigo);
// Every entry, in code order.
const QVector<const TipoConsulta*>& tiposConsulta();

// A value written bare in a statement: a number when the text reads as one, else the text as it stands
// (warehouse codes), Null when empty. A number that is not finite or, whole, does not fit 64 bits
// throws DbError: it is never sent.
db::Value valorDesnudo(const QString& s);

// The read statement of a type with a search text (already transformed for the type) and the opener's tag.
db::ServerCall sentenciaConsulta(const TipoConsulta& t, const QString& busqueda, const QString& tagOrigen);
