#pragma once
#include "server/Bd.h"
#include "db/ServerCall.h"
#include "db/SinCaso.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace standin {

// A refusal of a procedure: the call's transaction is rolled back and `respuesta` is answered.
// Most refusals are one row with `Error`; the special shapes (ERROR numbers, ErrDesc) pass their own answer.
struct Rechazo {
    explicit Rechazo(const QString& error) : respuesta(db::respuestaError(error)) {}
    explicit Rechazo(db::Answer a) : respuesta(std::move(a)) {}
    db::Answer respuesta;
};

// What a procedure sees: the database (inside the call's transaction), the call and the clock.
class Contexto {
public:
    // The clock is read when the procedure first asks for it, still inside the call's transaction: most
    // calls never ask, and the read is a statement of its own.
    using Reloj = std::function<const QDateTime&()>;
    Contexto(Bd& bd, const db::ServerCall& llamada, Reloj reloj)
        : bd(bd), llamada(llamada), reloj_(std::move(reloj)) {}
    Contexto(Bd& bd, const db::ServerCall& llamada, const QDateTime& ahora)
        : bd(bd), llamada(llamada), ahora_(ahora), leido_(true) {}

    Bd& bd;
    const db::ServerCall& llamada;
    const QDateTime& ahora() const
    {
        if (!leido_) {
            ahora_ = reloj_();
            leido_ = true;
        }
        return ahora_;
    }

    // Required parameters (DbError "Falta el parametro @X" when absent). Null reads as "" / 0.
    QString texto(const QString& nombre) const { return llamada.param(nombre).str(); }
    qint64 entero(const QString& nombre) const;
    double decimal(const QString& nombre) const;
    // Optional parameters: absent or Null gives the default.
    QString textoOpcional(const QString& nombre, const QString& def = {}) const;
    qint64 enteroOpcional(const QString& nombre, qint64 def = 0) const;
    // A date parameter: a date value, or a text in one of the accepted forms (leerFecha); DbError
    // "Fecha invalida: '{x}'" otherwise. Null gives an invalid QDateTime.
    QDateTime fecha(const QString& nombre) const;
    db::Value valor(const QString& nombre) const { return llamada.param(nombre); }
    db::Value opcional(const QString& nombre) const { return llamada.optional(nombre); }

    QString hoyIso() const { return ahora().date().toString(Qt::ISODate); }
    QString ahoraIso() const { return fechaIso(ahora()); }

private:
    Reloj reloj_;
    mutable QDateTime ahora_;
    mutable bool leido_ = false;
};

// Date texts the client sends: yyyy-MM-dd [HH:mm[:ss]], yyyyMMdd, dd/MM/yyyy, dd-MMM-yyyy [HH:mm[:ss]]
// (Spanish or English month abbreviations, any case). Invalid QDateTime when none fits.
QDateTime leerFecha(const QString& texto);

using Procedimiento = db::Answer (*)(Contexto&);

// Procedures keyed by name + @Opcion, both without case. Option "" serves calls without @Opcion.
class Registro {
public:
    void agregar(const QString& procedimiento, const QString& opcion, Procedimiento p);
    // A procedure that only reads, with one statement and no clock: it runs without a transaction of its own
    // (SQLite makes that statement one by itself).
    void agregarLectura(const QString& procedimiento, const QString& opcion, Procedimiento p);
    Procedimiento buscar(const QString& procedimiento, const QString& opcion) const;
    bool esLectura(Procedimiento p) const { return lecturas_.count(p) != 0; }

private:
    std::unordered_map<QString, Procedimiento, db::SinCaso, db::SinCaso> mapa_; // "procedure|option", trimmed
    std::unordered_set<Procedimiento> lecturas_;
};

// Seeding context: the database and the seed date D0 (the clock when the database is created).
struct Semilla {
    Bd& bd;
    QDateTime d0;
    // D0 shifted by whole days, at a given time of day.
    QDateTime dia(int dias, QTime hora = QTime(8, 0)) const { return QDateTime(d0.date().addDays(dias), hora); }
};

// One subsystem of the stand-in: its tables, its seed rows and its procedures. The list lives in
// Subsistemas.cpp; all schemas are created first, then the seeds run in list order.
struct Subsistema {
    const char* nombre;
    void (*esquema)(Bd&);
    void (*semilla)(Semilla&);
    void (*procedimientos)(Registro&);
};
const QVector<Subsistema>& subsistemas();
const Registro& registro();

// The system database beside the company file (its own schema and seed).
void crearSistemaZub(const QString& path);

} // namespace standin
