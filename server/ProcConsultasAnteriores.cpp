/*
 * Serves a fixed set of read-only lookups, each picked by a procedure name and an option code and
 * answered by one SQL statement. procedimientosConsultasAnteriores registers the same handler,
 * leer, for every entry of kLecturas. When a call arrives, leer finds the entry whose procedure
 * and option match the call, builds the bound values from that entry's argument specs, and runs
 * its SQL. Adding a lookup only means adding a table entry.
 */
#include "server/Subsistemas.h"
#include "server/Busqueda.h"
#include "db/DbError.h"
#include <array>

namespace standin {

namespace {

using db::Answer;
using db::Value;

// The reads of the older lookup dialog and the consumption query that no other window sends. Searches
// work as in the generic lookup: a case-insensitive substring of code and name, '%' a wildcard, '_'
// literal, an empty text lists everything. Arguments bind to ?1, ?2:
//   "~Name"  the search pattern made from parameter @Name
//   "=Name"  parameter @Name trimmed (an article code)
struct Lectura {
    const char* procedimiento;
    const char* opcion;
    const char* sql;
    // Unused slots of args stay null, so an entry written with {} binds nothing and one with a
    // single spec binds only ?1.
    std::array<const char*, 2> args;
};

// The table may hold the same procedure under different options, as zubGetArticulos does with Y
// and T. Each (procedure, option) pair must stay unique, because leer tells entries apart only by
// that pair.
const Lectura kLecturas[] = {
    {"zubGetProveedores", "B",
     "SELECT IdProveedor AS IDPROVEEDOR, Nombre AS NOMBRE FROM Proveedores WHERE Estado='A' AND "
     BUSCA("IdProveedor", "Nombre") " ORDER BY Nombre", {"~Consulta"}},
    {"zubGetTCCompra", "B",
     "SELECT IdTC AS IDTC, Descripcion AS DESCRIPCION, Iniciales AS INICIALES FROM TCCompra WHERE "
     BUSCA("Descripcion", "Iniciales") " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetTPCompra", "B",
     "SELECT IdTP AS IDTP, Descripcion AS DESCRIPCION, Iniciales AS INICIALES FROM TPCompra WHERE "
     BUSCA("Descripcion", "Iniciales") " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetFamilias", "C",
     "SELECT IdFamilia AS IDFAMILIA, Descripcion AS DESCRIPCION FROM Familias WHERE Estado='A' AND "
     BUSCA("Descripcion", "CAST(IdFamilia AS TEXT)") " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetBodegas", "F",
     "SELECT IdBodega AS IDBODEGA, Nombre AS NOMBRE FROM Bodegas WHERE Estado='A' AND " BUSCA("IdBodega", "Nombre")
     " ORDER BY IdBodega", {"~Consulta"}},
    {"zubGetArticulos", "Y",
     "SELECT Codigo AS CODIGO, Descripcion AS DESCRIPCION FROM CodigosAnteriores WHERE " BUSCA("Codigo", "Descripcion")
     " ORDER BY Codigo", {"~Consulta"}},
    {"zubGetDocumentosCompra", "B",
     "SELECT IdDocumento AS IDDOCUMENTO, Descripcion AS DESCRIPCION FROM DocumentosCompra WHERE "
     BUSCA("Descripcion", "CAST(IdDocumento AS TEXT)") " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetClientes", "E",
     "SELECT IdCliente AS CODIGO, Nombre AS NOMBRE FROM Clientes WHERE Estado='A' AND " BUSCA("IdCliente", "Nombre")
     " ORDER BY Nombre", {"~Consulta"}},
    {"zubGetArticulos", "T",
     "SELECT IdPresentacion AS IDPRESENTACION, Descripcion AS DESCRIPCION FROM Presentaciones"
     " WHERE Estado='A' AND IdArticulo=?1 ORDER BY IdPresentacion", {"=IdArticulo"}},
    {"zubGetLotes", "D",
     "SELECT IdLote AS IDLOTE, IFNULL(Numero_Lote,'') AS NUMERO_LOTE FROM Lotes WHERE IdArticulo=?1 ORDER BY IdLote",
     {"=IdArticulo"}},
    {"zubGetFacturas", "B", "SELECT Serie, Descripcion FROM FacturasSeries WHERE Estado='A' ORDER BY Serie", {}},
    {"zubGetMedidas", "A",
     "SELECT IdMedida AS IDMEDIDA, Descripcion AS DESCRIPCION FROM Medidas WHERE "
     BUSCA("Descripcion", "CAST(IdMedida AS TEXT)") " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetEmpaques", "A",
     "SELECT IdEmpaque AS IDEMPAQUE, Descripcion AS DESCRIPCION FROM Empaques WHERE "
     BUSCA("Descripcion", "CAST(IdEmpaque AS TEXT)") " ORDER BY Descripcion", {"~Consulta"}},
};

Answer leer(Contexto& c)
{
    const QString opcion = c.llamada.opcionCode();
    const Lectura* l = nullptr;
    // The loop has no break, so the last matching entry wins. Both comparisons ignore case, so an
    // option given as "b" selects the "B" entries.
    for (const Lectura& x : kLecturas)
        if (c.llamada.procedure().compare(QLatin1String(x.procedimiento), Qt::CaseInsensitive) == 0 &&
            opcion.compare(QLatin1String(x.opcion), Qt::CaseInsensitive) == 0)
            l = &x;
    // A procedure and option pair with no entry is refused with a DbError that quotes the call's
    // text.
    if (!l)
        throw db::DbError(QStringLiteral("Procedimiento no soportado: %1").arg(c.llamada.texto()));

    QVector<Value> args;
    for (const char* a : l->args) {
        // The first null slot ends the spec list. Specs are bound in order, to ?1 and then ?2.
        if (!a)
            break;
        const QString arg = QString::fromLatin1(a);
        // mid(1) drops the one-character prefix, so "~Consulta" reads parameter Consulta. A '~'
        // spec reads it with textoOpcional and turns it into a pattern. Any other prefix reads it
        // with texto and trims it.
        if (arg.startsWith(QLatin1Char('~')))
            args << Value(patronBusqueda(c.textoOpcional(arg.mid(1))));
        else
            args << Value(c.texto(arg.mid(1)).trimmed());
    }
    return c.bd.consultar(QString::fromLatin1(l->sql), args);
}

} // namespace

void procedimientosConsultasAnteriores(Registro& r)
{
    // Every entry shares the single handler leer, which matches the entry again from the call
    // itself.
    for (const Lectura& l : kLecturas)
        r.agregar(QString::fromLatin1(l.procedimiento), QString::fromLatin1(l.opcion), leer);
}

} // namespace standin
