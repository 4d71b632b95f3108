/*
 * Creates the shell tables and seeds them: company data, users with their module and permission
 * rows, menu groups and entries, a favourite, module version settings, parameters and document
 * counters. esquemaShell must run first on a database without these tables. In semillaShell the
 * menu rows must exist before the favourite insert, which finds its menu by code. Users, menus and
 * permissions all share codes such as "PM0" as plain text.
 */
#include "server/Subsistemas.h"

namespace standin {

// The ids are NOCASE, so "ADMIN" and "admin" are the same user key, and likewise for modules,
// menus and permission codes. The CHECK on Favoritos requires ids of 100001 or more, so any insert
// with a smaller explicit id fails.
void esquemaShell(Bd& bd)
{
    bd.script(QStringLiteral(R"sql(
CREATE TABLE SYSDATA (
    NOMCORP TEXT NOT NULL, DIR1 TEXT, TEL TEXT, LOGO_INDEX INTEGER NOT NULL, LOGO BLOB,
    IdAgencia TEXT, IdCentral TEXT, XHTTP TEXT, XFTP TEXT, ConCentral TEXT, QXVER TEXT NOT NULL);
CREATE TABLE Usuarios (
    IdUsuario TEXT PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Clave TEXT,
    ResetPassword INTEGER NOT NULL DEFAULT 0, Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    Admin INTEGER NOT NULL DEFAULT 0, LastLogin DATETIME,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE UsuarioModulos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE, IdModulo TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY (IdUsuario, IdModulo));
CREATE TABLE Permisos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE, CodigoPermiso TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (IdUsuario, CodigoPermiso));
CREATE TABLE MenuGrupos (
    IdMenu TEXT PRIMARY KEY COLLATE NOCASE, IdModulo TEXT NOT NULL COLLATE NOCASE, Nombre TEXT NOT NULL,
    Orden INTEGER NOT NULL);
CREATE TABLE Menus (
    IdTabla INTEGER PRIMARY KEY, IdModulo TEXT NOT NULL COLLATE NOCASE, IdPadre TEXT NOT NULL COLLATE NOCASE,
    IdMenu TEXT NOT NULL COLLATE NOCASE, Nombre TEXT NOT NULL, Orden INTEGER NOT NULL);
CREATE TABLE Favoritos (
    IdFavorito INTEGER PRIMARY KEY AUTOINCREMENT CHECK (IdFavorito >= 100001), IdUsuario TEXT NOT NULL COLLATE NOCASE,
    IdTabla INTEGER NOT NULL, FechaCrea DATETIME, UNIQUE (IdUsuario, IdTabla));
CREATE TABLE VersionesModulo (
    IdModulo TEXT PRIMARY KEY COLLATE NOCASE, Timer INTEGER NOT NULL, Mensaje TEXT, Bloqueadas TEXT);
CREATE TABLE VersionesModuloLog (
    IdLog INTEGER PRIMARY KEY AUTOINCREMENT, IdModulo TEXT NOT NULL, Version TEXT NOT NULL, Fecha DATETIME NOT NULL, Error TEXT);
CREATE TABLE Parametros (
    Parametro TEXT PRIMARY KEY COLLATE NOCASE, Valor TEXT, ValorA TEXT, Unico TEXT,
    IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE Correlativos (Tipo TEXT PRIMARY KEY COLLATE NOCASE, Siguiente INTEGER NOT NULL);
)sql"));
}

namespace {

struct UsuarioSemilla {
    const char* id;
    const char* nombre;
    // Stored in Usuarios.Admin.
    int admin;
    // Stored in ResetPassword. Only "nuevo" has it set.
    int reset;
    // "A" or "I", the only values the Usuarios CHECK accepts.
    const char* estado;
    const char* modulo; // module it may enter
    // Space-separated permission codes. Each one becomes a Permisos row, and an empty string gives
    // none.
    const char* permisos;
    // Argon2id (interactive limits) of the lower-cased user id, computed once: seeding hashes nothing.
    const char* clave;
};

// Rights beyond Admin. `admin` holds every key but PO8 through its flag; PO8 is only ever an explicit row.
const UsuarioSemilla kUsuarios[] = {
    {"admin", "ADMINISTRADOR DEL SISTEMA", 1, 0, "A", "QX", "",
     "$argon2id$v=19$m=65536,t=2,p=1$k4vbpAY2wTj0GEvE/XC7lQ$QRt2GOEk6q8Z6ZBhHSwQOA6YYzWOefQve06rL/g8qBc"},
    {"planif", "PLANIFICADOR DE PRODUCCION", 0, 0, "A", "QX", "PC0 PR0 PM0 PM3 PM8 PM10 PM11 PX1 PO2 PO3 PO4",
     "$argon2id$v=19$m=65536,t=2,p=1$KVa1a1BIUzXtY67D6PPXYg$pQHjC7Yv2odq/8YngIat3cMq9WhiHiDzqfvHPEfQsKg"},
    {"bodega", "ENCARGADO DE BODEGA", 0, 0, "A", "QX", "PM1 PM4 PM5 PM9",
     "$argon2id$v=19$m=65536,t=2,p=1$s+2rPEvY5Ndk+IJ/2F4h3A$1OgiexLgE2lVHZcKaK7vgia7qJVlVm0+Mcf9iZbj/FQ"},
    {"costos", "ANALISTA DE COSTOS", 0, 0, "A", "QX", "PM2 PM6 PM7 PX0 PO5",
     "$argon2id$v=19$m=65536,t=2,p=1$pFmDyFqTvxThLXbYFfVTBg$v5TTMb95yht7MlbPsP1x5PdQzMi0skU42KImsdfwOmI"},
    {"auditor", "AUDITOR DE PRODUCCION", 0, 0, "A", "QX", "PM2 PM6 PX0 PO5 PO8",
     "$argon2id$v=19$m=65536,t=2,p=1$O5cIO08gWWu8gxOK97XgvA$UAC03p1E6Uzdi+wz47qwPn3dhnDjlBkVCCOwPzpisv4"},
    {"nuevo", "USUARIO NUEVO", 0, 1, "A", "QX", "PM0",
     "$argon2id$v=19$m=65536,t=2,p=1$dRJDm99CjpyeEn1Ym6iS7w$5pzjdn8LUayzt3UxnZYvyS78bWJpAjIfrX1LEUuFTGA"},
    {"inactivo", "USUARIO INACTIVO", 0, 0, "I", "QX", "PM0",
     "$argon2id$v=19$m=65536,t=2,p=1$hL8c7zQZmas63JQTE+xvxA$PaOgUtLpOYKpwbj0u7FapO7BDO2oiP6aBP+TDlLPI/A"},
    {"ventas", "EJECUTIVO DE VENTAS", 0, 0, "A", "VT", "",
     "$argon2id$v=19$m=65536,t=2,p=1$bmEIEj9zmG/tavrMTlzjdA$2KjjbeDsoGsQFCLa3un9UOT0FZpm0o0Dl3ksw9St0iM"},
};

struct GrupoSemilla {
    const char* id;
    const char* nombre;
};
// Position gives Orden 1 to 5. "IA" has no entries in kMenus.
const GrupoSemilla kGrupos[] = {
    {"CA", "Catalogos"}, {"MO", "Movimientos"}, {"CO", "Consultas"}, {"AD", "Administracion"}, {"IA", "Acceso"},
};

// grupo must be a kGrupos id, and codigo is the same code used in Permisos.
struct MenuSemilla {
    const char* grupo;
    const char* codigo;
    const char* nombre;
};
// Position sets both IdTabla and Orden, 1 to 22. "PM0" is the seventh entry, so its IdTabla is 7.
const MenuSemilla kMenus[] = {
    {"CA", "PC0", "Catalogo de Formulas"},
    {"CA", "PC1", "Costos de Produccion"},
    {"CA", "PC2", "Operarios"},
    {"CA", "PC3", "Parametros de Produccion"},
    {"CA", "PC4", "Auditores de Calidad"},
    {"CA", "PC5", "Areas de Produccion"},
    {"MO", "PM0", "Ordenes de Produccion"},
    {"MO", "PM1", "Entrega de Materiales"},
    {"MO", "PM2", "Verificacion de Costos"},
    {"MO", "PM3", "Requerimientos de Produccion"},
    {"MO", "PM4", "Solicitudes de Material Adicional"},
    {"MO", "PM5", "Entrega de Material Adicional"},
    {"MO", "PM6", "Cierre de Ordenes"},
    {"MO", "PM8", "Explosion de Requerimientos"},
    {"MO", "PM9", "Solicitudes de Surtido"},
    {"MO", "PM10", "Master Plan de Produccion"},
    {"MO", "PM11", "Monitor de Ordenes en Planta"},
    {"CO", "PX0", "Detalle de Costos de una Orden"},
    {"CO", "PX1", "Existencia en Planta"},
    {"CO", "PR0", "Impresion de Formulas"},
    {"AD", "PA1", "Parametros Generales de Produccion"},
    {"AD", "PM7", "Importar Costos Estandar"},
};

} // namespace

// Seeds the shell tables, in an order that matters only for the favourite, which needs the Menus
// rows.
void semillaShell(Semilla& s)
{
    Bd& bd = s.bd;
    // The single SYSDATA row. LOGO is left NULL.
    bd.ejecutar(QStringLiteral("INSERT INTO SYSDATA (NOMCORP, DIR1, TEL, LOGO_INDEX, LOGO, IdAgencia, IdCentral, XHTTP,"
                               " XFTP, ConCentral, QXVER) VALUES (?,?,?,?,NULL,?,?,?,?,?,?)"),
                {"PLANTA DEMOSTRACION, S.A.", "KM 14.5 CARRETERA AL PACIFICO, ZONA INDUSTRIAL", "2420-5500", 2, "01",
                 "01", "127.0.0.1:8080", "127.0.0.1", "file:PlantaDemo.db", "1.0.0.475"});

    // Every creation and modification date is 60 days before D0.
    const db::Value creado(s.dia(-60));
    for (const UsuarioSemilla& u : kUsuarios) {
        // Every seeded password is the user id; its hash is precomputed.
        bd.ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Nombre, Clave, ResetPassword, Estado, Admin,"
                                   " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,'admin',?)"),
                    {u.id, u.nombre, u.clave, u.reset, u.estado, u.admin, creado});
        // Each user gets exactly one module row. "ventas" is the only one outside "QX".
        bd.ejecutar(QStringLiteral("INSERT INTO UsuarioModulos (IdUsuario, IdModulo) VALUES (?,?)"), {u.id, u.modulo});
        // SkipEmptyParts means that "admin" and "ventas", whose strings are empty, get no Permisos
        // rows.
        for (const QString& p : QString::fromLatin1(u.permisos).split(' ', Qt::SkipEmptyParts))
            bd.ejecutar(QStringLiteral("INSERT INTO Permisos (IdUsuario, CodigoPermiso) VALUES (?,?)"), {u.id, p});
    }

    // Incremented before use, so the groups get Orden 1 to 5.
    int orden = 0;
    for (const GrupoSemilla& g : kGrupos)
        bd.ejecutar(QStringLiteral("INSERT INTO MenuGrupos (IdMenu, IdModulo, Nombre, Orden) VALUES (?, 'QX', ?, ?)"),
                    {g.id, g.nombre, ++orden});
    orden = 0;
    for (const MenuSemilla& m : kMenus) {
        // Counting from 1 makes IdTabla and Orden equal for every menu row.
        ++orden;
        bd.ejecutar(QStringLiteral("INSERT INTO Menus (IdTabla, IdModulo, IdPadre, IdMenu, Nombre, Orden)"
                                   " VALUES (?, 'QX', ?, ?, ?, ?)"),
                    {orden, m.grupo, m.codigo, m.nombre, orden});
    }
    // Copies PM0's IdTabla (7) into the favourite. The explicit id 100001 meets the CHECK, and
    // with no PM0 row no favourite is added.
    bd.ejecutar(QStringLiteral("INSERT INTO Favoritos (IdFavorito, IdUsuario, IdTabla, FechaCrea)"
                               " SELECT 100001, 'admin', IdTabla, ? FROM Menus WHERE IdMenu='PM0'"),
                {creado});

    // One version string is listed in Bloqueadas for module QX.
    bd.ejecutar(QStringLiteral("INSERT INTO VersionesModulo (IdModulo, Timer, Mensaje, Bloqueadas) VALUES"
                               " ('QX', 60000, NULL, '1.0.0.470')"));

    // ValorNulo has a null valor, so its Valor column is stored as NULL, not as an empty string.
    const struct {
        const char* nombre;
        const char* valor;
    } parametros[] = {
        {"PRDSaldos", "S"}, {"Moneda", "Q."}, {"TipoCambio", "7.75"}, {"IVA", "12"}, {"RecargoP90", "5"},
        {"TolVariacion", "1"}, {"ValorNulo", nullptr},
    };
    // ValorA is NULL and Unico is 'S' for every parameter.
    for (const auto& p : parametros)
        bd.ejecutar(QStringLiteral("INSERT INTO Parametros (Parametro, Valor, ValorA, Unico, IdUsuarioModifica,"
                                   " FechaModifica) VALUES (?, ?, NULL, 'S', 'admin', ?)"),
                    {p.nombre, p.valor ? db::Value(p.valor) : db::Value(), creado});

    // Next number of each kind; they follow the seeded documents of every subsystem.
    const struct {
        const char* tipo;
        int siguiente;
    } correlativos[] = {
        {"OrdenProduccion", 1017}, {"Requerimiento", 5}, {"Explosion", 2}, {"MasterPlan", 4}, {"Surtido", 3},
        {"SolAdicional", 6}, {"AbrirCajas", 2}, {"DocLo", 5}, {"PrdEx", 1},
    };
    // Each counter is one past the highest seeded document: OrdenProduccion 1017 follows order
    // 1016, Requerimiento 5 follows requisition 4, Explosion 2 follows explosion 1, and MasterPlan
    // 4 follows plan 3.
    for (const auto& c : correlativos)
        bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES (?, ?)"), {c.tipo, c.siguiente});
}

} // namespace standin
