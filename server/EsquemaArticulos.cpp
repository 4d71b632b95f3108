/*
 * Creates the tables for articles, suppliers, customers, presentations, lots and stock, plus small
 * catalogs that are only looked up, and then fills them with demo data. esquemaArticulos has to
 * run on a database that does not have these tables yet. semillaArticulos then fills the catalogs
 * from one SQL script and the main tables from the constant arrays, binding each field as a
 * parameter. Sentinel values in the arrays (0, an empty string, nullptr, kSinFecha) are bound as
 * Null. Stock rows are inserted last because they read the DUA catalog.
 */
#include "server/Subsistemas.h"

namespace standin {

// Articles, suppliers, customers, presentations, lots and stock; and the small catalogs of the suite's other
// modules that this module only ever looks up (countries, sellers, purchase orders ...). Warehouses and
// packaging families belong to the production catalogs, seeded before this file runs.
void esquemaArticulos(Bd& bd)
{
    // These CREATE TABLEs have no IF NOT EXISTS, so running this on a database that already has
    // the tables fails at the first one. Articles are keyed by code and grade together, with codes
    // compared case-insensitively. Factor must be positive because cost per kilo divides by it. A
    // presentation can list a given packing presentation only once. Stock is one row per
    // presentation, lot and warehouse. No foreign keys are declared, so the schema does not
    // enforce the seeding order below.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE TiposArticulo (IdTipoArticulo INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE Articulos (
    IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER NOT NULL, Descripcion TEXT NOT NULL,
    Clase TEXT NOT NULL CHECK (Clase IN ('MP','ME','PT')), IdFamilia INTEGER,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME,
    PRIMARY KEY (IdArticulo, IdTipoArticulo));
CREATE TABLE Proveedores (
    IdProveedor TEXT PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Nit TEXT,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')));
CREATE TABLE Vendedores (
    IdVendedor INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')));
CREATE TABLE Clientes (
    IdCliente TEXT PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Nit TEXT,
    Tipo TEXT NOT NULL DEFAULT 'LOCAL' CHECK (Tipo IN ('LOCAL','EXPORTACION','INTERNO')), IdVendedor INTEGER,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')));
CREATE TABLE Presentaciones (
    IdPresentacion INTEGER PRIMARY KEY, IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER NOT NULL,
    IdProveedor TEXT COLLATE NOCASE, Descripcion TEXT NOT NULL, Factor REAL NOT NULL CHECK (Factor > 0), Marca TEXT,
    ItemCode TEXT, Costo REAL NOT NULL DEFAULT 0, PrecioUS REAL NOT NULL DEFAULT 0, Margen REAL NOT NULL DEFAULT 0,
    Estado TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX Presentaciones_Articulo ON Presentaciones (IdArticulo, IdTipoArticulo);
CREATE INDEX Presentaciones_Factor ON Presentaciones (Factor);
CREATE TABLE CostosStandard (
    IdPresentacion INTEGER NOT NULL, TipoFormula INTEGER NOT NULL CHECK (TipoFormula IN (1,2)), CostoS REAL NOT NULL,
    IdUsuarioModifica TEXT, FechaModifica DATETIME, PRIMARY KEY (IdPresentacion, TipoFormula));
CREATE TABLE EmpaquesPresentacion (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdPresentacion INTEGER NOT NULL, IdPresentacionEmpaque INTEGER NOT NULL,
    Cantidad REAL NOT NULL CHECK (Cantidad > 0), UNIQUE (IdPresentacion, IdPresentacionEmpaque));
CREATE TABLE Lotes (
    IdLote INTEGER PRIMARY KEY AUTOINCREMENT, Numero_Lote TEXT, IdArticulo TEXT COLLATE NOCASE, IdTipoArticulo INTEGER,
    Fecha_Produccion DATETIME, Fecha_Vencimiento DATETIME, IdOrdenOrigen INTEGER,
    IdUsuarioCrea TEXT, FechaCrea DATETIME);
CREATE INDEX Lotes_Articulo ON Lotes (IdArticulo, IdTipoArticulo);
CREATE TABLE Existencias (
    IdPresentacion INTEGER NOT NULL, IdLote INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE,
    CantidadKU REAL NOT NULL DEFAULT 0, IdDua INTEGER, Dua TEXT, LineaDua INTEGER,
    PRIMARY KEY (IdPresentacion, IdLote, IdBodega));

-- Catalogs of the suite's other modules, read here by the generic lookup only.
CREATE TABLE Paises (IdPais TEXT PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL);
CREATE TABLE Paf (IdPaf INTEGER PRIMARY KEY, Paf TEXT NOT NULL, IdPais TEXT NOT NULL COLLATE NOCASE);
CREATE TABLE TransportesCompra (IdTransporte INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE FacturasSeries (Serie TEXT PRIMARY KEY COLLATE NOCASE, Descripcion TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE crmEstudiantes (IdEstudiante INTEGER PRIMARY KEY, Nombre TEXT NOT NULL);
CREATE TABLE AlmacenesFiscales (IdAFiscal INTEGER PRIMARY KEY, AlmacenFiscal TEXT NOT NULL);
CREATE TABLE GastosCompra (IdGasto INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE GestoresAduanales (IdGestorAduanal INTEGER PRIMARY KEY, GestorAduanal TEXT NOT NULL);
CREATE TABLE Duas (IdDua INTEGER PRIMARY KEY, DUA TEXT NOT NULL, TipoDua TEXT, Fecha DATETIME, Vence DATETIME);
CREATE TABLE CxCTransacciones (Cxc_Transaccion TEXT PRIMARY KEY COLLATE NOCASE, Descripcion TEXT NOT NULL);
CREATE TABLE BancosCuentas (IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, Banco TEXT NOT NULL, Cuenta TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE Rutas (IdRuta INTEGER PRIMARY KEY, Ruta TEXT NOT NULL, Detalle TEXT);
CREATE TABLE Aranceles (IdArancel INTEGER PRIMARY KEY, Partida TEXT NOT NULL, Descripcion TEXT NOT NULL);
CREATE TABLE Pilotos (IdPiloto INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE Vehiculos (IdVehiculo INTEGER PRIMARY KEY, Placa TEXT NOT NULL, Descripcion TEXT NOT NULL, Estado TEXT NOT NULL DEFAULT 'A');
CREATE TABLE DespachosCDSeries (IdCD INTEGER NOT NULL, Serie TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY (IdCD, Serie));
CREATE TABLE WMSAlmacenes (IdAlmacen INTEGER PRIMARY KEY, Nombre TEXT NOT NULL);
CREATE TABLE WMSAlmacenBodegas (IdAlmacen INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY (IdAlmacen, IdBodega));
CREATE TABLE WMSAlmacenUsuarios (
    IdAlmacen INTEGER NOT NULL, IdUsuario TEXT NOT NULL COLLATE NOCASE, Rol TEXT NOT NULL CHECK (Rol IN ('O','A')),
    PRIMARY KEY (IdAlmacen, IdUsuario, Rol));
CREATE TABLE OrdenesCompra (Numero INTEGER PRIMARY KEY, OC TEXT NOT NULL, IdProveedor TEXT NOT NULL COLLATE NOCASE);
CREATE TABLE TiposVentaOC (IdTV INTEGER PRIMARY KEY, TipoVenta TEXT NOT NULL);
)sql"));
}

namespace {

// Grades of an article: the same code may exist in two grades (MP-005).
enum Tipo { Alimenticio = 1, Industrial = 2, Empaque = 3, Terminado = 4 };

// One Articulos row; the insert loop fills in the creating user and date.
struct ArticuloSemilla {
    const char* id;
    int tipo;
    const char* descripcion;
    // Must be MP, ME or PT, by the table's CHECK.
    const char* clase;
    int familia; // 0 = none
    // 'A' or 'I', by the table's CHECK.
    const char* estado;
};

// MP-005 appears in two grades, which the key (IdArticulo, IdTipoArticulo) allows; two rows are
// inactive ('I').
const ArticuloSemilla kArticulos[] = {
    {"MP-001", Alimenticio, "AZUCAR BLANCA", "MP", 0, "A"},
    {"MP-002", Alimenticio, "ACIDO CITRICO", "MP", 0, "A"},
    {"MP-003", Alimenticio, "SABORIZANTE NARANJA", "MP", 0, "A"},
    {"MP-004", Alimenticio, "COLORANTE AMARILLO", "MP", 0, "A"},
    {"MP-005", Alimenticio, "BICARBONATO DE SODIO", "MP", 0, "A"},
    {"MP-005", Industrial, "BICARBONATO DE SODIO", "MP", 0, "A"},
    {"MP-009", Industrial, "ANTIAGLUTINANTE DESCONTINUADO", "MP", 0, "I"},
    {"ME-001", Empaque, "BOLSA IMPRESA 1 KG", "ME", 1, "A"},
    {"ME-002", Empaque, "BOLSA IMPRESA 500 G", "ME", 1, "A"},
    {"ME-003", Empaque, "CAJA CORRUGADA 12 U", "ME", 2, "A"},
    {"ME-004", Empaque, "ETIQUETA ADHESIVA", "ME", 3, "A"},
    {"ME-005", Empaque, "CUBETA PLASTICA", "ME", 4, "A"},
    {"ME-006", Empaque, "EXHIBIDOR DE CARTON", "ME", 5, "A"},
    {"PT-001", Terminado, "REFRESCO EN POLVO NARANJA", "PT", 0, "A"},
    {"PT-002", Terminado, "AZUCAR FRACCIONADA", "PT", 0, "A"},
    {"PT-003", Terminado, "BICARBONATO FRACCIONADO", "PT", 0, "A"},
    {"PT-004", Terminado, "BEBIDA LIMON", "PT", 0, "A"},
    {"PT-009", Terminado, "REFRESCO UVA DESCONTINUADO", "PT", 0, "I"},
};

// One Presentaciones row. Its cost per kilo or unit is costo / factor, e.g. 400 / 50 = 8 for
// presentation 101.
struct PresentacionSemilla {
    int id;
    const char* articulo;
    int tipo;
    const char* proveedor; // "" = none
    const char* descripcion;
    // Must be positive, by the table's CHECK; a factor of 0.5 makes the unit half a kilo.
    double factor;
    double costo;
    double precioUS;
    // Margin in percent; the sale price check multiplies total cost by (margen / 100 + 1), so 30
    // gives 1.3 times cost.
    double margen;
    const char* itemCode;
};

// Ids below 300 are raw materials and packing with a supplier; 300 and up have no supplier but
// have a US price and a margin, and only these are given a Marca by the insert. MP-003 has two
// presentations, so its mean cost per kilo is (1200/20 + 260/4) / 2 = (60 + 65) / 2 = 62.5.
const PresentacionSemilla kPresentaciones[] = {
    {101, "MP-001", Alimenticio, "P001", "AZUCAR BLANCA SACO 50 KG", 50, 400, 0, 0, "7401001001015"},
    {102, "MP-002", Alimenticio, "P002", "ACIDO CITRICO SACO 25 KG", 25, 375, 0, 0, "7401001001022"},
    {103, "MP-003", Alimenticio, "P003", "SABORIZANTE NARANJA CUBETA 20 KG", 20, 1200, 0, 0, "7401001001039"},
    {104, "MP-003", Alimenticio, "P003", "SABORIZANTE NARANJA GALON 4 KG", 4, 260, 0, 0, "7401001001046"},
    {105, "MP-004", Alimenticio, "P003", "COLORANTE AMARILLO BOLSA 1 KG", 1, 90, 0, 0, "7401001001053"},
    {106, "MP-005", Industrial, "P002", "BICARBONATO INDUSTRIAL SACO 25 KG", 25, 250, 0, 0, "7401001001060"},
    {107, "MP-005", Alimenticio, "P002", "BICARBONATO ALIMENTICIO SACO 25 KG", 25, 300, 0, 0, "7401001001077"},
    {201, "ME-001", Empaque, "P004", "BOLSA IMPRESA 1 KG UNIDAD", 1, 0.80, 0, 0, "7401002002011"},
    {202, "ME-001", Empaque, "P004", "BOLSA IMPRESA 1 KG PAQUETE 100 U", 100, 80, 0, 0, "7401002002028"},
    {203, "ME-002", Empaque, "P004", "BOLSA IMPRESA 500 G UNIDAD", 1, 0.55, 0, 0, "7401002002035"},
    {204, "ME-003", Empaque, "P005", "CAJA CORRUGADA 12 U", 1, 4.50, 0, 0, "7401002002042"},
    {205, "ME-004", Empaque, "P005", "ETIQUETA ADHESIVA ROLLO 1000 U", 1000, 150, 0, 0, "7401002002059"},
    {206, "ME-005", Empaque, "P004", "CUBETA PLASTICA VACIA 20 KG", 1, 12, 0, 0, "7401002002066"},
    {207, "ME-006", Empaque, "P005", "EXHIBIDOR DE CARTON", 1, 25, 0, 0, "7401002002073"},
    {301, "PT-001", Terminado, "", "REFRESCO NARANJA BOLSA 1 KG", 1, 12.50, 3.00, 30, "7401003003018"},
    {302, "PT-001", Terminado, "", "REFRESCO NARANJA BOLSA 500 G", 0.5, 6.40, 1.60, 30, "7401003003025"},
    {303, "PT-001", Terminado, "", "REFRESCO NARANJA CAJA 12 X 1 KG", 12, 152, 36.00, 25, "7401003003032"},
    {304, "PT-002", Terminado, "", "AZUCAR FRACCIONADA BOLSA 1 KG", 1, 9.50, 1.60, 20, "7401003003049"},
    {305, "PT-002", Terminado, "", "AZUCAR FRACCIONADA BOLSA 500 G", 0.5, 4.90, 0.85, 20, "7401003003056"},
    {306, "PT-003", Terminado, "", "BICARBONATO FRACCIONADO BOLSA 500 G", 0.5, 7.00, 1.20, 25, "7401003003063"},
    {307, "PT-004", Terminado, "", "BEBIDA LIMON BOLSA 1 KG", 1, 10.00, 2.50, 30, "7401003003070"},
    {309, "PT-003", Terminado, "", "BICARBONATO FRACCIONADO BOLSA 1 KG", 1, 13.50, 2.30, 25, "7401003003094"},
};

// One Lotes row; its dates are day offsets that the fecha lambda in semillaArticulos resolves.
struct LoteSemilla {
    int id;
    const char* numero; // nullptr = Null
    const char* articulo;
    int tipo;
    int produccion;  // days from D0; kSinFecha = Null
    int vencimiento;
    int orden;       // order that made it, 0 = bought
};
// The fecha lambda compares against this value exactly; any other value, negative ones included,
// becomes a real date.
constexpr int kSinFecha = 99999;

// Lot 0 is the "LOTE UNICO" of unlotted packing material and empty containers.
const LoteSemilla kLotes[] = {
    {0, "LOTE UNICO", nullptr, 0, kSinFecha, kSinFecha, 0},
    {801, "L-AZ-2410", "MP-001", Alimenticio, -60, 300, 0},
    {802, "L-AZ-2312", "MP-001", Alimenticio, -400, -1, 0},          // expired
    {803, "L-AC-2501", "MP-002", Alimenticio, -40, 325, 0},
    {804, nullptr, "MP-002", Alimenticio, -90, 270, 0},              // bought without a lot number
    {805, "L-SB-2411", "MP-003", Alimenticio, -100, 265, 0},
    {806, "L-CO-2409", "MP-004", Alimenticio, -150, 215, 0},
    {807, "L-BI-2412", "MP-005", Alimenticio, -80, 285, 0},
    {808, "L-BI-2501", "MP-005", Industrial, -50, 680, 0},
    {810, "L1001", "PT-001", Terminado, -1, 364, 1001},
    {811, "L1002", "PT-001", Terminado, kSinFecha, kSinFecha, 1002},  // dates not set yet
    {812, "L1010", "PT-001", Terminado, -7, 358, 1010},
    {813, "L1013", "PT-002", Terminado, -4, 361, 1013},
    {814, "REF-0301", "PT-001", Terminado, kSinFecha, 100, 0},        // repacked: expiry only
    {815, "REF-2402", "PT-001", Terminado, -380, -15, 0},             // expired
};

// One Existencias row; its DUA fields are copied from the Duas catalog when it is inserted.
struct ExistenciaSemilla {
    int presentacion;
    int lote;
    const char* bodega;
    // Quantity in KU of the presentation.
    double ku;
    int dua; // 0 = none
};

// Packing stock sits in warehouse B02 under lot 0; only the row for 102 in lot 803 refers to a
// DUA.
const ExistenciaSemilla kExistencias[] = {
    {101, 801, "B01", 2000, 0}, {101, 801, "B04", 75, 0}, {101, 802, "B01", 500, 0},
    {102, 803, "B01", 250, 1}, {102, 804, "B04", 25, 0},
    {103, 805, "B01", 60, 0}, {104, 805, "B01", 20, 0},
    {105, 806, "B01", 5, 0},
    {107, 807, "B01", 500, 0}, {106, 808, "B01", 1000, 0},
    {201, 0, "B02", 5000, 0}, {202, 0, "B02", 2000, 0}, {203, 0, "B02", 3000, 0}, {204, 0, "B02", 400, 0},
    {205, 0, "B02", 10000, 0},
    {301, 812, "B03", 100, 0}, {304, 813, "B03", 100, 0},
};

} // namespace

// Every row is inserted with an explicit id, so the ids are fixed and other seeds (such as the
// box-opening line using presentations 201 and 202 and lot 0) can refer to them.
void semillaArticulos(Semilla& s)
{
    Bd& bd = s.bd;
    // One creation timestamp, 120 days back, shared by every seeded row's FechaCrea and
    // FechaModifica.
    const db::Value creado(s.dia(-120));
    // Catalog rows are written as literals; a doubled quote escapes an apostrophe inside an SQL
    // string. The Duas dates are fixed, unlike the relative dates the arrays produce.
    bd.script(QStringLiteral(R"sql(
INSERT INTO TiposArticulo VALUES (1,'ALIMENTICIO'), (2,'INDUSTRIAL'), (3,'EMPAQUE'), (4,'TERMINADO');
INSERT INTO Proveedores (IdProveedor, Nombre, Nit) VALUES
    ('P001','AZUCARERA CENTRAL, S.A.','1234567-8'), ('P002','QUIMICOS DEL NORTE, S.A.','2345678-9'),
    ('P003','SABORES Y AROMAS, S.A.','3456789-0'), ('P004','EMPAQUES PLASTICOS, S.A.','4567890-1'),
    ('P005','CARTONES O''BRIEN, S.A.','5678901-2');
INSERT INTO Proveedores (IdProveedor, Nombre, Nit, Estado) VALUES ('P009','PROVEEDOR RETIRADO','9999999-9','I');
INSERT INTO Vendedores (IdVendedor, Nombre) VALUES (1,'CARLOS MORALES'), (2,'LUCIA HERRERA'), (3,'VENTAS DIRECTAS');
INSERT INTO Clientes (IdCliente, Nombre, Nit, Tipo, IdVendedor) VALUES
    ('C001','SUPERMERCADOS LA TORRE, S.A.','800100-1','LOCAL',1),
    ('C002','DISTRIBUIDORA EL SOL','800200-2','LOCAL',2),
    ('C003','D''ANGELO S.A.','800300-3','LOCAL',1),
    ('C004','TIENDAS MAYA','800400-4','LOCAL',2),
    ('C005','EXPORTADORA DEL PACIFICO','800500-5','EXPORTACION',3),
    ('C006','TIENDA DE PERSONAL','CF','INTERNO',3);
INSERT INTO Clientes (IdCliente, Nombre, Nit, Tipo, IdVendedor, Estado) VALUES ('C009','CLIENTE RETIRADO','CF','LOCAL',1,'I');

INSERT INTO Paises VALUES ('GT','GUATEMALA'), ('SV','EL SALVADOR'), ('HN','HONDURAS'), ('MX','MEXICO'), ('CR','COSTA RICA');
INSERT INTO Paf VALUES (1,'PUERTO QUETZAL','GT'), (2,'PUERTO SANTO TOMAS DE CASTILLA','GT'), (3,'AEROPUERTO LA AURORA','GT'),
    (4,'FRONTERA PEDRO DE ALVARADO','GT'), (5,'PUERTO DE ACAJUTLA','SV'), (6,'FRONTERA TECUN UMAN','GT');
INSERT INTO TransportesCompra (IdTransporte, Nombre) VALUES (1,'TRANSPORTES RAPIDOS'), (2,'FLETES DEL SUR'), (3,'NAVIERA ATLANTICA');
INSERT INTO FacturasSeries (Serie, Descripcion) VALUES ('A','FACTURA SERIE A'), ('B','FACTURA SERIE B'), ('FE','FACTURA ELECTRONICA');
INSERT INTO crmEstudiantes VALUES (1,'ANDREA CASTILLO'), (2,'JORGE RAMIREZ'), (3,'SOFIA MENDEZ');
INSERT INTO AlmacenesFiscales VALUES (1,'ALMACEN FISCAL CENTRAL'), (2,'ALMACEN FISCAL PUERTO QUETZAL');
INSERT INTO GastosCompra VALUES (1,'FLETE MARITIMO'), (2,'SEGURO DE CARGA'), (3,'HONORARIOS ADUANALES'), (4,'ALMACENAJE');
INSERT INTO GestoresAduanales VALUES (1,'AGENCIA ADUANAL PEREZ'), (2,'GESTIONES DE COMERCIO EXTERIOR');
INSERT INTO Duas VALUES (1,'GT-2025-000145','IMPORTACION','2025-01-20 00:00:00','2025-07-20 00:00:00'),
    (2,'GT-2025-000233',NULL,'2025-02-11 00:00:00','2025-08-11 00:00:00'),
    (3,'GT-2024-009871','TRANSITO','2024-11-02 00:00:00',NULL);
INSERT INTO CxCTransacciones VALUES ('NC','NOTA DE CREDITO'), ('ND','NOTA DE DEBITO'), ('RC','RECIBO DE CAJA');
INSERT INTO BancosCuentas (IdTabla, Banco, Cuenta) VALUES (1,'BANCO INDUSTRIAL','001-234567-8'), (2,'BANCO AGRICOLA','300-001122-3');
INSERT INTO Rutas VALUES (1,'RUTA NORTE','COBAN, SALAMA, RABINAL'), (2,'RUTA SUR','ESCUINTLA, MAZATENANGO'),
    (3,'RUTA CAPITAL','ZONAS 1 A 18');
INSERT INTO Aranceles VALUES (1,'1701.99.00','AZUCAR DE CANA REFINADA'), (2,'2918.14.00','ACIDO CITRICO'),
    (3,'2836.30.00','HIDROGENOCARBONATO DE SODIO');
INSERT INTO Pilotos (IdPiloto, Nombre) VALUES (1,'MARIO GONZALEZ'), (2,'ERICK SOLIS');
INSERT INTO Vehiculos (IdVehiculo, Placa, Descripcion) VALUES (1,'C-123BBC','CAMION 5 TON'), (2,'C-456DFG','FURGON 3 TON');
INSERT INTO DespachosCDSeries VALUES (1,'A');
INSERT INTO WMSAlmacenes VALUES (1,'CENTRO DE DISTRIBUCION NORTE');
INSERT INTO WMSAlmacenBodegas VALUES (1,'B03');
INSERT INTO WMSAlmacenUsuarios VALUES (1,'bodega','O'), (1,'admin','A');
INSERT INTO OrdenesCompra VALUES (5001,'OC-2025-014','P001'), (5002,'OC-2025-015','P003'), (5003,'OC-2025-019','P005');
INSERT INTO TiposVentaOC VALUES (1,'VENTA LOCAL'), (2,'EXPORTACION'), (3,'MAQUILA');
)sql"));

    // A familia of 0 is bound as Null; the creator is always 'admin'.
    for (const ArticuloSemilla& a : kArticulos)
        bd.ejecutar(QStringLiteral("INSERT INTO Articulos (IdArticulo, IdTipoArticulo, Descripcion, Clase, IdFamilia, Estado,"
                                   " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,'admin',?)"),
                    {a.id, a.tipo, a.descripcion, a.clase, a.familia ? db::Value(a.familia) : db::Value(), a.estado,
                     creado});
    // An empty supplier is detected by its first character and bound as Null.
    for (const PresentacionSemilla& p : kPresentaciones)
        bd.ejecutar(QStringLiteral("INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, IdProveedor,"
                                   " Descripcion, Factor, Marca, ItemCode, Costo, PrecioUS, Margen, IdUsuarioCrea, FechaCrea)"
                                   " VALUES (?,?,?,?,?,?,?,?,?,?,?,'admin',?)"),
                    {p.id, p.articulo, p.tipo, *p.proveedor ? db::Value(p.proveedor) : db::Value(), p.descripcion,
                     p.factor, p.id >= 300 ? db::Value("PLANTA DEMO") : db::Value(), p.itemCode, p.costo, p.precioUS,
                     p.margen, creado});

    // Packing of the finished presentations, in KU of the packing presentation per unit.
    const struct {
        // id is written into IdTabla as given instead of being left to AUTOINCREMENT.
        int id, presentacion, empaque;
        // KU of the packing presentation per unit packed. 1.0 / 12 is one box per twelve units;
        // written as 1 / 12 it would be integer division, giving 0 and failing the Cantidad > 0
        // CHECK.
        double cantidad;
    } empaques[] = {
        {600, 301, 201, 1}, {601, 301, 205, 1}, {602, 301, 204, 1.0 / 12}, {603, 302, 203, 1}, {604, 305, 203, 1},
        {605, 306, 203, 1}, {606, 304, 201, 1}, {607, 309, 201, 1},
    };
    for (const auto& e : empaques)
        bd.ejecutar(QStringLiteral("INSERT INTO EmpaquesPresentacion (IdTabla, IdPresentacion, IdPresentacionEmpaque,"
                                   " Cantidad) VALUES (?,?,?,?)"),
                    {e.id, e.presentacion, e.empaque, e.cantidad});

    // Standard cost per presentation and formula type; the CHECK only allows types 1 and 2.
    const struct {
        int presentacion, tipo;
        double costo;
    } estandar[] = {{301, 1, 12.00}, {302, 1, 6.10}, {303, 1, 148.00}, {304, 2, 9.25}, {305, 2, 4.75}, {306, 2, 6.80},
                    {309, 2, 13.10}};
    for (const auto& e : estandar)
        bd.ejecutar(QStringLiteral("INSERT INTO CostosStandard (IdPresentacion, TipoFormula, CostoS, IdUsuarioModifica,"
                                   " FechaModifica) VALUES (?,?,?,'costos',?)"),
                    {e.presentacion, e.tipo, e.costo, creado});

    // An offset becomes midnight on that day; kSinFecha becomes Null.
    auto fecha = [&](int dias) { return dias == kSinFecha ? db::Value() : db::Value(s.dia(dias, QTime(0, 0))); };
    // Lot 0 is inserted with an explicit 0 in an AUTOINCREMENT key. Its null article and zero
    // grade are both bound as Null, as is an orden of 0 for bought lots.
    for (const LoteSemilla& l : kLotes)
        bd.ejecutar(QStringLiteral("INSERT INTO Lotes (IdLote, Numero_Lote, IdArticulo, IdTipoArticulo, Fecha_Produccion,"
                                   " Fecha_Vencimiento, IdOrdenOrigen, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,'admin',?)"),
                    {l.id, l.numero ? db::Value(l.numero) : db::Value(), l.articulo ? db::Value(l.articulo) : db::Value(),
                     l.tipo ? db::Value(l.tipo) : db::Value(), fecha(l.produccion), fecha(l.vencimiento),
                     l.orden ? db::Value(l.orden) : db::Value(), creado});

    // The one-row subquery keeps the row even when the DUA is Null or not in Duas: the LEFT JOIN
    // then leaves IdDua and Dua Null, and the CASE makes LineaDua Null. For {102, 803, "B01", 250,
    // 1}, DUA 1 is found, so its id and text are copied and LineaDua is 1.
    for (const ExistenciaSemilla& e : kExistencias)
        bd.ejecutar(QStringLiteral("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU, IdDua, Dua,"
                                   " LineaDua) SELECT ?,?,?,?, d.IdDua, d.DUA, CASE WHEN d.IdDua IS NULL THEN NULL ELSE 1 END"
                                   " FROM (SELECT ? AS k) LEFT JOIN Duas d ON d.IdDua=k"),
                    {e.presentacion, e.lote, e.bodega, e.ku, e.dua ? db::Value(e.dua) : db::Value()});
}

} // namespace standin
