/*
 * Holds the catalogue of lookup types and the globals that set up a lookup. Each kTipos row
 * describes one lookup by its code; tipoConsulta finds a row by code, and tiposConsulta lists
 * every row in table order. sentenciaConsulta turns a row into a server call: the option
 * parameter, the search parameter if the row names one, then the row's further parameters. Those
 * further parameters take fixed text, the current user's id, or the caller's tag; the tag is
 * converted by valorDesnudo. HoyCliente gives today's date, which setHoyCliente can replace.
 */
#include "lookup/Consulta.h"
#include "db/DbError.h"
#include "platform/core/Numeros.h"
#include "shell/Globales.h"
#include <cmath>

int gTipoConsulta = 0;
QString gModoRetorno;
// These are QPointers, so each becomes null when its widget is destroyed, rather than pointing at
// a deleted widget.
QPointer<QLineEdit> gTextoDestino;
QPointer<QLineEdit> gTextoDestino2;
QPointer<QLabel> gEtiquetaDestino;
QPointer<QLabel> gEtiquetaDestino2;
QPointer<QDateEdit> gFechaProduccionDestino;
QPointer<QDateEdit> gFechaVencimientoDestino;
SentenciaConsulta gSqlConsulta;
bool gCargaInmediata = false;

namespace {

std::function<QDate()>& relojCliente()
{
    // This function-local static is empty until setHoyCliente installs a function.
    static std::function<QDate()> f;
    return f;
}

using T = TipoConsulta;
using P = ParametroConsulta;
// Short aliases that keep the kTipos rows on one or two lines each.
constexpr auto SC = T::Bandera::SinCambio;
constexpr auto SI = T::Bandera::Verdadero;
constexpr auto NO = T::Bandera::Falso;
constexpr auto TAL = T::Busqueda::TalCual;

// Every lookup type. Columns: heading and width in twips. Statement: procedure, name and value of the
// option parameter, name of the search parameter (nullptr: none), further parameters.
const TipoConsulta kTipos[] = {
    {1, "Consulta de Paises", {{{"Codigo", 1200}, {"Pais", 4500}}}, 2, false, SC,
     "zubGetPaises", "Opcion", "C", "Consulta", TAL, {}, "IdPais", "Nombre", {}},
    {2, "Consulta de Clientes", {{{"Codigo", 1200}, {"Cliente", 5500}, {"", 0}, {"", 0}}}, 4, false, SC,
     "zubGetClientes", "Opcion", "V", "Consulta", TAL, {}, "IdCliente", "Cliente",
     {{{"IdVendedor", 2}, {"Vendedor", 3}}}},
    {3, "Consulta de Articulos", {{{"Codigo", 1200}, {"Articulo", 4500}}}, 2, false, SC,
     "zubGetArticulos", "Opcion", "B", "Consulta", TAL, {}, "IdArticulo", "Descripcion", {}},
    {4, "Consulta de Bodegas", {{{"Codigo", 1200}, {"Bodega", 5500}}}, 2, false, SC,
     "zubGetBodegas", "Opcion", "B", "Consulta", TAL, {}, "IdBodega", "Nombre", {}},
    {5, "Consulta de Puertos, Aeropuertos y Fronteras",
     {{{"Codigo", 0}, {"Puerto, Aeropuerto o Frontera", 4500}, {"Pais", 2500}}}, 3, false, SC,
     "zubGetPaf", "Opcion", "C", "Consulta", TAL, {}, "IdPaf", "Paf", {{{"Pais", 2}}}},
    {6, "Transporte", {{{"Codigo", 0}, {"Transporte", 4500}}}, 2, false, SC,
     "zubGetTransportesCompra", "Opcion", "C", "Consulta", TAL, {}, "IdTransporte", "Nombre", {}},
    {7, nullptr, {{{"Codigo", 1200}, {"Bodega", 5500}}}, 2, false, SC,
     "zubGetBodegas", "Opcion", "01", "Consulta", TAL, {}, "IdBodega", "Nombre", {}},
    {8, nullptr, {{{"Codigo", 1200}, {"Bodega", 5500}}}, 2, false, SC,
     "zubGetBodegas", "Opcion", "03", "Consulta", TAL, {}, "IdBodega", "Nombre", {}},
    {9, nullptr, {{{"Codigo", 1200}, {"Cliente", 5500}, {"NIT", 1500}}}, 3, false, SC,
     "zubGetClientesI", "Opcion", "A", "Consulta", TAL, {}, "Codigo", "Nombre", {{{"Nit", 2}}}},
    {10, nullptr, {{{"Codigo", 1200}, {"Vendedor", 5500}}}, 2, false, SC,
     "zubGetVendedores", "Opcion", "B", "Consulta", TAL, {}, "IdVendedor", "Nombre", {}},
    {11, nullptr, {{{"Serie", 1200}, {"Descripcion", 5500}}}, 2, false, SI,
     "zubGetFacturas", "Opcion", "6", nullptr, TAL, {}, "Serie", "Descripcion", {}},
    {12, nullptr, {{{"Codigo", 1200}, {"Bodega", 5500}}}, 2, false, SC,
     "zubGetBodegas", "Opcion", "05", "Consulta", TAL, {}, "IdBodega", "Nombre", {}},
    {13, "Consulta de Articulos por Tipo", {{{"Codigo", 1200}, {"Articulo", 4500}, {"IdTipo", 0}, {"Tipo", 2500}}}, 4,
     false, SC, "zubGetArt", "Opcion", "C", "Consulta", TAL, {}, "IdArticulo", "Articulo",
     {{{"IdTipoArticulo", 2}, {"Tipo", 3}}}},
    {14, "Consulta de Clientes", {{{"Codigo", 800}, {"Cliente", 3000}, {"Nit", 1500}, {"Tipo", 1500}}}, 4, true, SC,
     "zubGetClientesI", "Opcion", "E", "Consulta", TAL, {}, "IdCliente", "Cliente", {{{"Nit", 2}, {"Tipo", 3}}}},
    {15, nullptr, {{{"Codigo", 1200}, {"Articulo", 5500}}}, 2, false, SC,
     "zubGetFormulas", "OPCION", "A", "CONSULTA", TAL, {{{"INACTIVAS", P::Fijo, "N"}}}, "IdArticulo", "Formula", {}},
    {16, "Consulta de Estudiantes Universitarios", {{{"IdEstudiante", 0}, {"Estudiante", 5500}}}, 2, false, SC,
     "zubGetcrmEstudiantes", "OPCION", "01", "CONSULTA", TAL, {}, "IdEstudiante", "Nombre", {}},
    {17, "Consulta de Almacenes Fiscales", {{{"IdAFiscal", 0}, {"Almacen Fiscal", 5500}}}, 2, false, SC,
     "zubGetAFiscal", "Opcion", "01", nullptr, TAL, {}, "IdAFiscal", "AlmacenFiscal", {}},
    {18, "Consulta de Gastos", {{{"IdGasto", 0}, {"Gastos", 5500}}}, 2, false, SC,
     "zubGetGastosCompra", "OPCION", "B", "Consulta", TAL, {}, "IdGasto", "Descripcion", {}},
    {19, "Consulta de Proveedores", {{{"IdProveedor", 0}, {"Proveedor", 6500}, {"NIT", 1500}}}, 3, false, SC,
     "zubGetProveedores", "OPCION", "04", "Consulta", TAL, {}, "IdProveedor", "Nombre", {{{"Nit", 2}}}},
    {20, "Consulta de Gestores Aduanales", {{{"IdGestorAduanal", 0}, {"Gestor Aduanal", 6500}}}, 2, false, SC,
     "zubGetComprasGestorAduanal", "OPCION", "01", "Consulta", TAL, {}, "IdGestorAduanal", "GestorAduanal", {}},
    {21, "Consulta de Lotes", {{{"IdLote", 0}, {"Numero Lote", 3000}, {"F. Prod.", 1500}, {"F. Venc.", 1500}}}, 4, true,
     SC, nullptr, nullptr, nullptr, nullptr, TAL, {}, "IdLote", "Numero_Lote",
     {{{"Fecha_Produccion", 2, true}, {"Fecha_Vencimiento", 3, true}}}},
    {22, "Consulta de DUAS",
     {{{"IdDua", 0}, {"Dua", 3000}, {"Tipo", 1500}, {"F. Emi.", 1500}, {"F. Ven.", 1500}}}, 5, true, SC,
     "zubGetDuas", "Opcion", "05", "Consulta", TAL, {}, "IdDua", "DUA",
     {{{"TipoDua", 2, false, "ERROR"}, {"Fecha", 3, true}, {"Vence", 4, true}}}},
    {24, "Consulta de Transacciones CxC", {{{"Codigo", 1000}, {"Transaccion", 5500}}}, 2, false, SC,
     "zubGetCxCReversiones", "Opcion", "01", "Consulta", TAL, {}, "Cxc_Transaccion", "Descripcion", {}},
    {25, "Cuentas Bancarias", {{{"Codigo", 1000}, {"Cuenta Bancaria", 5500}}}, 2, false, SI,
     "zubGetBancos", "Opcion", "F", nullptr, TAL, {}, "IdTabla", "BancoCuenta", {}},
    {26, "Presentaciones", {{{"Codigo", 1000}, {"Presentaciones", 5500}}}, 2, false, SI,
     nullptr, nullptr, nullptr, nullptr, TAL, {}, "IdPresentacion", "Descripcion", {}},
    {27, "Rutas", {{{"Codigo", 0}, {"Rutas", 3500}, {"Descripcion", 3500}}}, 3, false, SI,
     "zubGetRutas", "Opcion", "C", nullptr, TAL, {}, "IdRuta", "Ruta", {{{"Detalle", 2}}}},
    {28, nullptr, {{{"IdUsuario", 1500}, {"Nombre", 4500}}}, 2, false, SC,
     "zubGetUsuarios", "Opcion", "D", "Consulta", TAL, {}, "IdUsuario", "Nombre", {}},
    {29, "Partidas Arancelarias", {{{"IdArancel", 0}, {"Partida", 2000}, {"Descripcion", 2500}}}, 3, false, SC,
     "zubGetAranceles", "Opcion", "04", "Consulta", TAL, {}, "IdArancel", "Partida", {{{"Descripcion", 2}}}},
    {30, "Consulta de Bodegas", {{{"Codigo", 1200}, {"Bodega", 5500}}}, 2, false, SC,
     "zubGetBodegas", "Opcion", "19", "Consulta", TAL,
     {{{"TipoPermiso", P::Fijo, "A"}, {"IdUsuario", P::Usuario}}}, "IdBodega", "Nombre", {}},
    {31, "Consulta de Articulos", {{{"ID", 0}, {"Codigo", 2000}, {"Articulo", 5000}}}, 3, false, SC,
     "zubGetArticulos", "Opcion", "44", "Consulta", T::Busqueda::ComodinesSalvoLista, {}, "IdPresentacion", "EAN",
     {{{"Descripcion", 2}}}},
    {32, nullptr, {{{"Serie", 1200}, {"Descripcion", 5500}}}, 2, false, SI,
     "zubGetDespachosCD", "Opcion", "04", "Consulta", TAL, {{{"IdCD", P::TagOrigen}}}, "Serie", "Descripcion", {}},
    {33, "Consulta de Pilotos", {{{"Codigo", 0}, {"Piloto", 6500}}}, 2, false, SI,
     "zubGetPilotos", "Opcion", "D", "Consulta", TAL, {}, "IdPiloto", "Nombre", {}},
    {34, "Consulta de Vehiculos", {{{"Codigo", 0}, {"Vehiculo", 6500}}}, 2, false, SI,
     "zubGetVehiculos", "Opcion", "C", "Consulta", TAL, {}, "IdVehiculo", "Vehiculo", {}},
    {35, "Adicionar Bodegas a Almacen", {{{"Codigo", 1000}, {"Bodega", 5500}}}, 2, false, NO,
     "zubGetWMSAlmacenes", "Opcion", "04", "Consulta", TAL, {{{"IdAlmacen", P::TagOrigen}}}, "IdBodega", "Nombre", {}},
    {36, "Adicionar Operarios a Almacen", {{{"Codigo", 1000}, {"Usuario", 5500}}}, 2, false, NO,
     "zubGetWMSAlmacenes", "Opcion", "13", "Consulta", TAL, {{{"IdAlmacen", P::TagOrigen}}}, "IdUsuario", "Nombre", {}},
    {37, "Adicionar Administradores a Almacen", {{{"Codigo", 1000}, {"Usuario", 5500}}}, 2, false, NO,
     "zubGetWMSAlmacenes", "Opcion", "14", "Consulta", TAL, {{{"IdAlmacen", P::TagOrigen}}}, "IdUsuario", "Nombre", {}},
    {38, "Consulta de Ordenes", {{{"Numero Int.", 1500}, {"OC", 1500}, {"Proveedor", 4500}}}, 3, true, SC,
     "zubGetOrdenesCompra", "Opcion", "43", "Documento", T::Busqueda::EntreComodines, {}, "Numero", "OC",
     {{{"Nombre", 2}}}},
    {39, "Tipos de Venta O.C.", {{{"", 0}, {"Tipo Venta en O.C.", 4500}}}, 2, true, SC,
     "zubGetOrdenesCompra", "Opcion", "44", nullptr, TAL, {}, "IdTV", "TipoVenta", {}},
};

} // namespace

// Turns a bare text into an integer, a double, a null or the text itself. For example, "42"
// becomes the integer 42, " 3.5 " becomes the double 3.5, "" becomes null and "abc" stays text.
// Numbers that fail LeerNumero throw db::DbError, so callers may see that exception.
db::Value valorDesnudo(const QString& s)
{
    const QString t = s.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return db::Value(n);
    // "inf", "nan", 1e309 or a whole number past 64 bits: refused before anything is sent.
    const double d = t.toDouble(&ok);
    // A whole double that toLongLong rejected, such as 1e20, is judged as a 64-bit whole number so
    // its size can be refused. Every other text is judged as a decimal.
    const LecturaNumero l = LeerNumero(t, ok && d == std::floor(d) ? TipoNumero::Entero64 : TipoNumero::Decimal);
    // Texts containing a comma are never refused here; they return as a double or as text.
    if (!l.valido() && l.completo && !t.contains(QLatin1Char(',')))
        throw db::DbError(l.mensaje());
    if (ok)
        return db::Value(d);
    // Only a truly empty s gives null. A text of only spaces is returned as that text, untrimmed.
    return s.isEmpty() ? db::Value() : db::Value(s);
}

QDate HoyCliente()
{
    // Uses the installed function if there is one, otherwise the system date.
    return relojCliente() ? relojCliente()() : QDate::currentDate();
}

void setHoyCliente(std::function<QDate()> f)
{
    relojCliente() = std::move(f);
}

const TipoConsulta* tipoConsulta(int codigo)
{
    // This is a linear search returning the first row with the code. Codes with no row, such as
    // 23, give nullptr.
    for (const TipoConsulta& t : kTipos)
        if (t.codigo == codigo)
            return &t;
    return nullptr;
}

const QVector<const TipoConsulta*>& tiposConsulta()
{
    // The list is built once on first call. Its pointers refer to the static table, so they stay
    // valid for the program's life.
    static const QVector<const TipoConsulta*> todos = [] {
        QVector<const TipoConsulta*> v;
        for (const TipoConsulta& t : kTipos)
            v << &t;
        return v;
    }();
    return todos;
}

db::ServerCall sentenciaConsulta(const TipoConsulta& t, const QString& busqueda, const QString& tagOrigen)
{
    db::ServerCall c(QString::fromLatin1(t.procedimiento));
    c.text(QString::fromLatin1(t.parOpcion), QString::fromLatin1(t.opcion));
    // Rows with no search parameter name, such as 11, 17 and 25, send no search text at all.
    if (t.parBusqueda)
        c.text(QString::fromLatin1(t.parBusqueda), busqueda);
    // Further parameters follow the option and search parameters in table order. For example, type
    // 30 calls zubGetBodegas with Opcion=19, Consulta=search text, TipoPermiso=A and
    // IdUsuario=gIdUsuario.
    for (const ParametroConsulta& p : t.otros) {
        const QString nombre = QString::fromLatin1(p.nombre);
        switch (p.origen) {
        case ParametroConsulta::Ninguno: break;
        case ParametroConsulta::Fijo: c.text(nombre, QString::fromLatin1(p.valor)); break;
        case ParametroConsulta::Usuario: c.text(nombre, gIdUsuario); break;
        // The tag goes through valorDesnudo, so a refused number throws here, before any call is
        // made.
        case ParametroConsulta::TagOrigen: c.add(nombre, valorDesnudo(tagOrigen)); break;
        }
    }
    return c;
}
