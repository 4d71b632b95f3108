/*
 * Table-driven lookups: each Lectura row pairs a procedure and option with one SELECT and up to
 * three argument specs. procedimientosConsultas registers the same handler, leer, for every row.
 * leer finds the row again from the call's procedure and option, builds bind values from the specs
 * in order and runs the SELECT. The BUSCA conditions are joined to the neighbouring literals at
 * compile time, so each sql is a fixed string. bodegasUsuario is the only lookup written by hand.
 */
#include "server/Subsistemas.h"
#include "server/Busqueda.h"
#include "db/DbError.h"
#include <array>

namespace standin {

namespace {

using db::Answer;
using db::Value;

// The read statements of the generic lookup, one row each. Searches are a case-insensitive substring of
// code and description: '%' is a wildcard, '_' is literal, an empty text lists everything.
// Arguments bind to ?1, ?2 ... in order:
//   "~Name"        the search pattern made from parameter @Name
//   "#Name"        parameter @Name as a whole number
//   "$Name=def"    parameter @Name as text, `def` when absent
//   "hoy"          today's date on the stand-in clock
struct Lectura {
    // Procedure name as the caller sends it; lecturaDe compares it without regard to case.
    const char* procedimiento;
    // Option code, compared the same way; one procedure can have several rows with different
    // options.
    const char* opcion;
    // The statement run by leer; its ?N placeholders are bound in the order of args.
    const char* sql;
    // Unused trailing entries are null pointers, from aggregate initialisation; leer stops at the
    // first null, so specs must be packed from the front.
    std::array<const char*, 3> args;
};

// lecturaDe returns the first matching row, so a pair listed twice would only run its first SQL.
// Several searches reuse ?1 (e.g. Nit LIKE ?1) to match a third column with the same pattern, and
// ESCAPE '\' keeps '_' literal there too. In zubGetFormulas, "$INACTIVAS=N" is uppercased, so 's'
// also lists inactive formulas. In zubGetLotes, lots with no expiry are kept, and those expiring
// today still count.
const Lectura kLecturas[] = {
    // countries; ports, airports and borders
    {"zubGetPaises", "C", "SELECT IdPais, Nombre FROM Paises WHERE " BUSCA("IdPais", "Nombre") " ORDER BY Nombre",
     {"~Consulta"}},
    {"zubGetPaf", "C",
     "SELECT p.IdPaf, p.Paf, s.Nombre AS Pais FROM Paf p JOIN Paises s ON s.IdPais=p.IdPais WHERE "
     BUSCA("p.Paf", "s.Nombre") " ORDER BY p.Paf", {"~Consulta"}},
    {"zubGetTransportesCompra", "C",
     "SELECT IdTransporte, Nombre FROM TransportesCompra WHERE Estado='A' AND " BUSCA("Nombre", "CAST(IdTransporte AS TEXT)")
     " ORDER BY Nombre", {"~Consulta"}},
    // customers and sellers
    {"zubGetClientes", "V",
     "SELECT c.IdCliente, c.Nombre AS Cliente, c.IdVendedor, v.Nombre AS Vendedor FROM Clientes c"
     " LEFT JOIN Vendedores v ON v.IdVendedor=c.IdVendedor WHERE c.Estado='A' AND " BUSCA("c.IdCliente", "c.Nombre")
     " ORDER BY c.Nombre", {"~Consulta"}},
    {"zubGetClientesI", "A",
     "SELECT IdCliente AS Codigo, Nombre, Nit FROM Clientes WHERE Estado='A' AND (" BUSCA("IdCliente", "Nombre")
     " OR Nit LIKE ?1 ESCAPE '\\') ORDER BY Nombre", {"~Consulta"}},
    {"zubGetClientesI", "E",
     "SELECT IdCliente, Nombre AS Cliente, Nit, Tipo FROM Clientes WHERE Estado='A' AND (" BUSCA("IdCliente", "Nombre")
     " OR Nit LIKE ?1 ESCAPE '\\') ORDER BY Nombre", {"~Consulta"}},
    {"zubGetVendedores", "B",
     "SELECT IdVendedor, Nombre FROM Vendedores WHERE Estado='A' AND " BUSCA("Nombre", "CAST(IdVendedor AS TEXT)")
     " ORDER BY Nombre", {"~Consulta"}},
    // articles, presentations, suppliers
    {"zubGetArticulos", "B",
     "SELECT IdArticulo, MIN(Descripcion) AS Descripcion FROM Articulos WHERE Estado='A' AND "
     BUSCA("IdArticulo", "Descripcion") " GROUP BY IdArticulo ORDER BY IdArticulo", {"~Consulta"}},
    {"zubGetArt", "C",
     "SELECT a.IdArticulo, a.Descripcion AS Articulo, a.IdTipoArticulo, t.Descripcion AS Tipo FROM Articulos a"
     " JOIN TiposArticulo t ON t.IdTipoArticulo=a.IdTipoArticulo WHERE a.Estado='A' AND "
     BUSCA("a.IdArticulo", "a.Descripcion") " ORDER BY a.IdArticulo, a.IdTipoArticulo", {"~Consulta"}},
    {"zubGetArticulos", "44",
     "SELECT IdPresentacion, ItemCode AS EAN, Descripcion FROM Presentaciones WHERE Estado='A' AND ("
     BUSCA("ItemCode", "Descripcion") " OR IdArticulo LIKE ?1 ESCAPE '\\') ORDER BY IdPresentacion", {"~Consulta"}},
    {"zubGetProveedores", "04",
     "SELECT IdProveedor, Nombre, Nit FROM Proveedores WHERE Estado='A' AND " BUSCA("IdProveedor", "Nombre")
     " ORDER BY Nombre", {"~Consulta"}},
    // warehouses: all active, stock warehouses, remnant warehouses, empty-container warehouses
    {"zubGetBodegas", "B",
     "SELECT IdBodega, Nombre FROM Bodegas WHERE Estado='A' AND " BUSCA("IdBodega", "Nombre") " ORDER BY IdBodega",
     {"~Consulta"}},
    {"zubGetBodegas", "01",
     "SELECT IdBodega, Nombre FROM Bodegas WHERE Estado='A' AND Saldos<>'S' AND Envases<>'S' AND "
     BUSCA("IdBodega", "Nombre") " ORDER BY IdBodega", {"~Consulta"}},
    {"zubGetBodegas", "03",
     "SELECT IdBodega, Nombre FROM Bodegas WHERE Estado='A' AND Saldos='S' AND " BUSCA("IdBodega", "Nombre")
     " ORDER BY IdBodega", {"~Consulta"}},
    {"zubGetBodegas", "05",
     "SELECT IdBodega, Nombre FROM Bodegas WHERE Estado='A' AND Envases='S' AND " BUSCA("IdBodega", "Nombre")
     " ORDER BY IdBodega", {"~Consulta"}},
    // formulas with an article; inactive ones only when asked
    {"zubGetFormulas", "A",
     "SELECT f.IdFormula, f.IdArticulo, f.Formula, f.TipoFormula, f.Estado FROM Formulas f WHERE f.IdArticulo<>'' AND"
     " (?2='S' OR f.Estado='A') AND " BUSCA("f.IdArticulo", "f.Formula") " ORDER BY f.IdArticulo, f.IdFormula",
     {"~CONSULTA", "$INACTIVAS=N"}},
    // lots of the article of a formula version that have not expired
    {"zubGetLotes", "03",
     "SELECT l.IdLote, l.Numero_Lote, l.Fecha_Produccion, l.Fecha_Vencimiento FROM FormulaVersiones v"
     " JOIN Formulas f ON f.IdFormula=v.IdFormula AND f.IdArticulo<>''"
     " JOIN Lotes l ON l.IdArticulo=f.IdArticulo AND l.IdTipoArticulo=f.IdTipoArticulo"
     " WHERE v.IdTabla=?1 AND (l.Fecha_Vencimiento IS NULL OR date(l.Fecha_Vencimiento) >= date(?2))"
     " ORDER BY l.IdLote", {"#IdFormula", "hoy"}},
    // other modules of the suite
    {"zubGetFacturas", "6", "SELECT Serie, Descripcion FROM FacturasSeries WHERE Estado='A' ORDER BY Serie", {}},
    {"zubGetcrmEstudiantes", "01",
     "SELECT IdEstudiante, Nombre FROM crmEstudiantes WHERE " BUSCA("Nombre", "CAST(IdEstudiante AS TEXT)")
     " ORDER BY Nombre", {"~CONSULTA"}},
    {"zubGetAFiscal", "01", "SELECT IdAFiscal, AlmacenFiscal FROM AlmacenesFiscales ORDER BY AlmacenFiscal", {}},
    {"zubGetGastosCompra", "B",
     "SELECT IdGasto, Descripcion FROM GastosCompra WHERE " BUSCA("Descripcion", "CAST(IdGasto AS TEXT)")
     " ORDER BY Descripcion", {"~Consulta"}},
    {"zubGetComprasGestorAduanal", "01",
     "SELECT IdGestorAduanal, GestorAduanal FROM GestoresAduanales WHERE "
     BUSCA("GestorAduanal", "CAST(IdGestorAduanal AS TEXT)") " ORDER BY GestorAduanal", {"~Consulta"}},
    {"zubGetDuas", "05",
     "SELECT IdDua, DUA, TipoDua, Fecha, Vence FROM Duas WHERE " BUSCA("DUA", "IFNULL(TipoDua,'')") " ORDER BY Fecha DESC",
     {"~Consulta"}},
    {"zubGetCxCReversiones", "01",
     "SELECT Cxc_Transaccion, Descripcion FROM CxCTransacciones WHERE " BUSCA("Cxc_Transaccion", "Descripcion")
     " ORDER BY Cxc_Transaccion", {"~Consulta"}},
    {"zubGetBancos", "F",
     "SELECT IdTabla, Banco || ' - ' || Cuenta AS BancoCuenta FROM BancosCuentas WHERE Estado='A' ORDER BY IdTabla", {}},
    {"zubGetRutas", "C", "SELECT IdRuta, Ruta, Detalle FROM Rutas ORDER BY Ruta", {}},
    {"zubGetUsuarios", "D",
     "SELECT IdUsuario, Nombre FROM Usuarios WHERE Estado='A' AND " BUSCA("IdUsuario", "Nombre") " ORDER BY IdUsuario",
     {"~Consulta"}},
    {"zubGetAranceles", "04",
     "SELECT IdArancel, Partida, Descripcion FROM Aranceles WHERE " BUSCA("Partida", "Descripcion") " ORDER BY Partida",
     {"~Consulta"}},
    {"zubGetDespachosCD", "04",
     "SELECT s.Serie, s.Descripcion FROM FacturasSeries s WHERE s.Estado='A' AND NOT EXISTS (SELECT 1 FROM"
     " DespachosCDSeries d WHERE d.IdCD=?2 AND d.Serie=s.Serie) AND " BUSCA("s.Serie", "s.Descripcion")
     " ORDER BY s.Serie", {"~Consulta", "#IdCD"}},
    {"zubGetPilotos", "D",
     "SELECT IdPiloto, Nombre FROM Pilotos WHERE Estado='A' AND " BUSCA("Nombre", "CAST(IdPiloto AS TEXT)")
     " ORDER BY Nombre", {"~Consulta"}},
    {"zubGetVehiculos", "C",
     "SELECT IdVehiculo, Placa || ' ' || Descripcion AS Vehiculo FROM Vehiculos WHERE Estado='A' AND "
     BUSCA("Placa", "Descripcion") " ORDER BY Placa", {"~Consulta"}},
    // a distribution warehouse: warehouses, operators and administrators it does not have yet
    {"zubGetWMSAlmacenes", "04",
     "SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Estado='A' AND NOT EXISTS (SELECT 1 FROM WMSAlmacenBodegas w"
     " WHERE w.IdAlmacen=?2 AND w.IdBodega=b.IdBodega) AND " BUSCA("b.IdBodega", "b.Nombre") " ORDER BY b.IdBodega",
     {"~Consulta", "#IdAlmacen"}},
    {"zubGetWMSAlmacenes", "13",
     "SELECT u.IdUsuario, u.Nombre FROM Usuarios u WHERE u.Estado='A' AND NOT EXISTS (SELECT 1 FROM WMSAlmacenUsuarios w"
     " WHERE w.IdAlmacen=?2 AND w.IdUsuario=u.IdUsuario AND w.Rol='O') AND " BUSCA("u.IdUsuario", "u.Nombre")
     " ORDER BY u.IdUsuario", {"~Consulta", "#IdAlmacen"}},
    {"zubGetWMSAlmacenes", "14",
     "SELECT u.IdUsuario, u.Nombre FROM Usuarios u WHERE u.Estado='A' AND NOT EXISTS (SELECT 1 FROM WMSAlmacenUsuarios w"
     " WHERE w.IdAlmacen=?2 AND w.IdUsuario=u.IdUsuario AND w.Rol='A') AND " BUSCA("u.IdUsuario", "u.Nombre")
     " ORDER BY u.IdUsuario", {"~Consulta", "#IdAlmacen"}},
    {"zubGetOrdenesCompra", "43",
     "SELECT o.Numero, o.OC, p.Nombre FROM OrdenesCompra o JOIN Proveedores p ON p.IdProveedor=o.IdProveedor WHERE "
     BUSCA("o.OC", "CAST(o.Numero AS TEXT)") " ORDER BY o.Numero DESC", {"~Documento"}},
    {"zubGetOrdenesCompra", "44", "SELECT IdTV, TipoVenta FROM TiposVentaOC ORDER BY IdTV", {}},
};

// Linear scan over kLecturas, comparing procedure and option without regard to case.
const Lectura& lecturaDe(const db::ServerCall& llamada)
{
    // Read once before the scan, not once per row.
    const QString opcion = llamada.opcionCode();
    for (const Lectura& l : kLecturas)
        if (llamada.procedure().compare(QLatin1String(l.procedimiento), Qt::CaseInsensitive) == 0 &&
            opcion.compare(QLatin1String(l.opcion), Qt::CaseInsensitive) == 0)
            return l;
    // Only registered pairs reach here.
    throw db::DbError(QStringLiteral("Procedimiento no soportado: %1").arg(llamada.texto()));
}

// A single handler for every table row: what it runs depends only on which Lectura the call's
// procedure and option select.
Answer leer(Contexto& c)
{
    const Lectura& l = lecturaDe(c.llamada);
    QVector<Value> args;
    for (const char* a : l.args) {
        // A null spec ends the list; rows with no arguments bind nothing.
        if (!a)
            break;
        const QString arg = QString::fromLatin1(a);
        if (arg == QLatin1String("hoy")) {
            args << Value(c.hoyIso());
        } else if (arg.startsWith(QLatin1Char('~'))) {
            args << Value(patronBusqueda(c.texto(arg.mid(1))));
        } else if (arg.startsWith(QLatin1Char('#'))) {
            args << Value(c.entero(arg.mid(1)));
        } else {
            const QStringList p = arg.mid(1).split(QLatin1Char('='));
            args << Value(c.textoOpcional(p[0], p.value(1)).trimmed().toUpper());
        }
    }
    // Values bind positionally, so the first spec fills ?1, the second ?2.
    return c.bd.consultar(QString::fromLatin1(l.sql), args);
}

// zubGetBodegas 19: the active warehouses a user may work with (@TipoPermiso 'A', the only kind asked for):
// administrators every one, other users those assigned to them in BodegasUsuario.
Answer bodegasUsuario(Contexto& c)
{
    // One pattern (?1) is matched against both code and name; the user id (?2) is optional and
    // trimmed.
    const QString busca = patronBusqueda(c.texto(QStringLiteral("Consulta")));
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
    // An administrator (Admin nonzero) sees every active warehouse matching the search; any other
    // user only those with a BodegasUsuario row for that user.
    return c.bd.consultar(QStringLiteral("SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Estado='A' AND"
                                         " (b.IdBodega LIKE ?1 ESCAPE '\\' OR b.Nombre LIKE ?1 ESCAPE '\\') AND"
                                         " (EXISTS (SELECT 1 FROM Usuarios u WHERE u.IdUsuario=?2 AND u.Admin<>0) OR"
                                         " EXISTS (SELECT 1 FROM BodegasUsuario p WHERE p.IdUsuario=?2 AND"
                                         " p.IdBodega=b.IdBodega)) ORDER BY b.IdBodega"),
                          {busca, usuario});
}

} // namespace

// Each table row is registered with the same leer, which finds its row again at call time, so
// adding a lookup only needs a new kLecturas entry.
void procedimientosConsultas(Registro& r)
{
    for (const Lectura& l : kLecturas)
        r.agregar(QString::fromLatin1(l.procedimiento), QString::fromLatin1(l.opcion), leer);
    // Option 19 is not in kLecturas, so lecturaDe never serves it; it has its own handler.
    r.agregar(QStringLiteral("zubGetBodegas"), QStringLiteral("19"), bodegasUsuario);
}

} // namespace standin
