/*
 * Creates the production catalog tables (measure types, production costs, operators, quality
 * auditors, production areas, families, and warehouses with their parameter, user and report
 * links) and fills them with fixed rows. esquemaCatalogos runs one script of CREATE statements.
 * semillaCatalogos then inserts the file-local arrays in an order where each referenced row comes
 * before the rows that point to it: measure type before cost, cost before operator, warehouse
 * before its links. Rows with audit columns record the user 'admin' and creation values built once
 * per call.
 */
#include "server/Subsistemas.h"

namespace standin {

// Tables declared with AUTOINCREMENT still accept explicit ids, which the seed relies on. Estado
// on operators, auditors and areas only admits 'A' or 'I', and a cost can never be negative. The
// (Pin, Estado) index covers finding an operator by PIN within a given state.
void esquemaCatalogos(Bd& bd)
{
    // Texts keep what the client sent (blanks included); codes and names compare without case.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE TiposMedicion (
    IdTipoMedicion INTEGER PRIMARY KEY, TipoMedicion TEXT NOT NULL COLLATE NOCASE);
CREATE TABLE ProduccionCostos (
    IdCostoProduccion INTEGER PRIMARY KEY AUTOINCREMENT, CostoProduccion TEXT NOT NULL COLLATE NOCASE,
    IdTipoMedicion INTEGER NOT NULL REFERENCES TiposMedicion (IdTipoMedicion),
    Costo REAL NOT NULL DEFAULT 0 CHECK (Costo >= 0), CuentaContable TEXT,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE Operarios (
    IdOperario INTEGER PRIMARY KEY AUTOINCREMENT, Operario TEXT NOT NULL,
    IdCostoProduccion INTEGER NOT NULL REFERENCES ProduccionCostos (IdCostoProduccion),
    Pin TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX Operarios_Pin ON Operarios (Pin, Estado);
CREATE TABLE AuditoresCalidad (
    IdAuditorCalidad INTEGER PRIMARY KEY AUTOINCREMENT, AuditorCalidad TEXT NOT NULL COLLATE NOCASE,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE ProduccionAreas (
    IdArea INTEGER PRIMARY KEY AUTOINCREMENT, AreaProduccion TEXT NOT NULL COLLATE NOCASE,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE Familias (
    IdFamilia INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL, UsaEmpaque TEXT NOT NULL DEFAULT 'N',
    Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE Bodegas (
    IdBodega TEXT PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A',
    Saldos TEXT NOT NULL DEFAULT 'N', Envases TEXT NOT NULL DEFAULT 'N',
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE BodegasParametro (
    TipoParametro TEXT NOT NULL COLLATE NOCASE, IdBodega TEXT NOT NULL COLLATE NOCASE REFERENCES Bodegas (IdBodega),
    PRIMARY KEY (TipoParametro, IdBodega));
CREATE TABLE BodegasUsuario (
    IdUsuario TEXT NOT NULL COLLATE NOCASE, IdBodega TEXT NOT NULL COLLATE NOCASE REFERENCES Bodegas (IdBodega),
    PRIMARY KEY (IdUsuario, IdBodega));
CREATE TABLE BodegasReporte (
    IdReporte TEXT NOT NULL COLLATE NOCASE, IdBodega TEXT NOT NULL COLLATE NOCASE REFERENCES Bodegas (IdBodega),
    PRIMARY KEY (IdReporte, IdBodega));
)sql"));
}

namespace {

// One ProduccionCostos seed row, inserted with its explicit id.
struct Costo {
    int id;
    const char* nombre;
    // TiposMedicion id, numbered by list position in semillaCatalogos, so 1 is HORA, 2 KWH and 3
    // LIBRA.
    int tipo;
    double costo;
    const char* cuenta; // nullptr = Null
};
// DEPRECIACION EQUIPO has no account, so its CuentaContable is stored as Null.
const Costo kCostos[] = {
    {1, "MANO DE OBRA DIRECTA", 1, 25.00, "5101-01"},
    {2, "ENERGIA ELECTRICA", 2, 1.50, "5102-01"},
    {3, "GAS PROPANO", 3, 4.25, "5102-02"},
    {4, "DEPRECIACION EQUIPO", 1, 15.00, nullptr},
};

// One Operarios seed row. costo is the IdCostoProduccion it belongs to, and estado must be 'A' or
// 'I' to pass the table check.
struct Operario {
    int id;
    const char* nombre;
    int costo;
    const char* pin;
    const char* estado;
};
// ANA RUIZ is inactive and shares JUAN PEREZ's PIN: only active operators must hold distinct PINs.
const Operario kOperarios[] = {
    {1, "JUAN PEREZ", 1, "1234", "A"},
    {2, "PEDRO LOPEZ", 1, "5678", "A"},
    {3, "MARIA GOMEZ", 1, "2468", "A"},
    {4, "ANA RUIZ", 1, "1234", "I"},
};

// Shared shape for the auditor and area catalogs, which differ only in target table and column
// names.
struct Registro3 {
    int id;
    const char* texto;
    const char* estado;
};
// Order headers refer to auditors and areas by these ids.
const Registro3 kAuditores[] = {{1, "MENDEZ", "A"}, {2, "SOTO", "A"}, {3, "DIAZ", "I"}};
// Each of the two catalogs has exactly one inactive row, id 3.
const Registro3 kAreas[] = {{1, "FRACCIONADO", "A"}, {2, "ENVASADO", "A"}, {3, "MEZCLADO", "I"}};

// usa fills UsaEmpaque. Every family is seeded active, and only PROMOCIONALES has 'N'.
struct Familia {
    int id;
    const char* nombre;
    const char* usa;
};
const Familia kFamilias[] = {
    {1, "BOLSAS", "S"}, {2, "CAJAS", "S"}, {3, "ETIQUETAS", "S"}, {4, "ENVASES", "S"}, {5, "PROMOCIONALES", "N"},
};

// saldos and envases are 'S'/'N' flags stored in the Bodegas columns of the same name.
struct Bodega {
    const char* id;
    const char* nombre;
    const char* estado;
    const char* saldos;
    const char* envases;
    // Split on spaces in semillaCatalogos into one BodegasParametro row per word; an empty string
    // adds none.
    const char* tipos; // parameter kinds it belongs to
};
// B04 is the only warehouse flagged for saldos, B05 the only one for envases, and B06 the only
// inactive one. B05 and B06 join no parameter kind.
const Bodega kBodegas[] = {
    {"B01", "MATERIA PRIMA", "A", "N", "N", "ProMP PRD"},
    {"B02", "EMPAQUE", "A", "N", "N", "ProME PRD"},
    {"B03", "PRODUCTO TERMINADO", "A", "N", "N", "ProPT"},
    {"B04", "SALDOS", "A", "S", "N", "ProMP ProME"},
    {"B05", "ENVASES VACIOS", "A", "N", "S", ""},
    {"B06", "ANTIGUA", "I", "N", "N", ""},
};

} // namespace

// Expects the tables from esquemaCatalogos. Every row goes through bd.ejecutar with bound
// parameters and explicit ids, so other seeds can refer to these rows by number, e.g. cost items 1
// and 2.
void semillaCatalogos(Semilla& s)
{
    Bd& bd = s.bd;
    // Built once so every catalog row shares one creation value (day offset -90) and one
    // modification value (offset -30 at 15:45:10).
    const db::Value creado(s.dia(-90));
    const db::Value modificado(s.dia(-30, QTime(15, 45, 10)));

    // Measure ids come from list position: HORA gets 1 and UNIDAD 5, the numbers kCostos uses in
    // tipo.
    int n = 0;
    for (const char* t : {"HORA", "KWH", "LIBRA", "KILOGRAMO", "UNIDAD"})
        bd.ejecutar(QStringLiteral("INSERT INTO TiposMedicion (IdTipoMedicion, TipoMedicion) VALUES (?,?)"), {++n, t});

    // A null cuenta becomes an empty db::Value, so the column holds Null rather than text.
    for (const Costo& c : kCostos)
        bd.ejecutar(
            QStringLiteral("INSERT INTO ProduccionCostos (IdCostoProduccion, CostoProduccion, IdTipoMedicion,"
                           " Costo, CuentaContable, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica)"
                           " VALUES (?,?,?,?,?,'admin',?,'admin',?)"),
            {c.id, c.nombre, c.tipo, c.costo, c.cuenta ? db::Value(c.cuenta) : db::Value(), creado, modificado});

    // Inserted after ProduccionCostos because every operator refers to cost 1.
    for (const Operario& o : kOperarios)
        bd.ejecutar(QStringLiteral("INSERT INTO Operarios (IdOperario, Operario, IdCostoProduccion, Pin, Estado,"
                                   " IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica)"
                                   " VALUES (?,?,?,?,?,'admin',?,'admin',?)"),
                    {o.id, o.nombre, o.costo, o.pin, o.estado, creado, modificado});

    for (const Registro3& a : kAuditores)
        bd.ejecutar(
            QStringLiteral("INSERT INTO AuditoresCalidad (IdAuditorCalidad, AuditorCalidad, Estado, IdUsuarioCrea,"
                           " FechaCrea, IdUsuarioModifica, FechaModifica) VALUES (?,?,?,'admin',?,'admin',?)"),
            {a.id, a.texto, a.estado, creado, modificado});
    for (const Registro3& a : kAreas)
        bd.ejecutar(
            QStringLiteral("INSERT INTO ProduccionAreas (IdArea, AreaProduccion, Estado, IdUsuarioCrea, FechaCrea,"
                           " IdUsuarioModifica, FechaModifica) VALUES (?,?,?,'admin',?,'admin',?)"),
            {a.id, a.texto, a.estado, creado, modificado});

    // Familias has no audit columns, and Estado is fixed to 'A' in the statement itself.
    for (const Familia& f : kFamilias)
        bd.ejecutar(
            QStringLiteral("INSERT INTO Familias (IdFamilia, Descripcion, UsaEmpaque, Estado) VALUES (?,?,?,'A')"),
            {f.id, f.nombre, f.usa});

    // Each warehouse row is written before the parameter rows that reference it; its modification
    // columns stay Null.
    for (const Bodega& b : kBodegas) {
        bd.ejecutar(
            QStringLiteral("INSERT INTO Bodegas (IdBodega, Nombre, Estado, Saldos, Envases, IdUsuarioCrea, FechaCrea)"
                           " VALUES (?,?,?,?,?,'admin',?)"),
            {b.id, b.nombre, b.estado, b.saldos, b.envases, creado});
        // Example: B04's "ProMP ProME" yields (ProMP, B04) and (ProME, B04). SkipEmptyParts turns
        // B05's empty list into no rows at all.
        for (const QString& t : QString::fromLatin1(b.tipos).split(' ', Qt::SkipEmptyParts))
            bd.ejecutar(QStringLiteral("INSERT INTO BodegasParametro (TipoParametro, IdBodega) VALUES (?,?)"),
                        {t, b.id});
    }
    // Four links result: users bodega and planif each get B01 and B02. BodegasReporte gets no rows
    // from this seed.
    for (const char* u : {"bodega", "planif"})
        for (const char* b : {"B01", "B02"})
            bd.ejecutar(QStringLiteral("INSERT INTO BodegasUsuario (IdUsuario, IdBodega) VALUES (?,?)"), {u, b});
}

} // namespace standin
