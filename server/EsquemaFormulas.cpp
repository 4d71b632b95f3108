/*
 * Defines the formula tables (classifications, formulas, versions, components, presentation links
 * and cost lines) and seeds a fixed set of them. esquemaFormulas creates the tables.
 * semillaFormulas inserts classifications, formulas, versions, components and presentation links
 * from file-local arrays with explicit ids. It then derives one cost line per version and
 * production cost item with a single INSERT … SELECT. That last step reads ProduccionCostos, so it
 * only produces rows once the catalog seed has filled that table.
 */
#include "server/Subsistemas.h"

namespace standin {

// Formulas (bills of materials) with their versions, components, presentations and cost lines.
// A formula without an article ('' / type 0) is a pre-formula. Version ids are the `IdTabla` of
// FormulaVersiones and the `IdVersionFormula` of every other table.
void esquemaFormulas(Bd& bd)
{
    // Merma on versions and components must lie in [0, 100). Validada takes only 'SI'/'NO' and
    // version Estado only 'A'/'D', while a formula's Estado defaults to 'I'. FormulaCostos allows
    // one line per version and cost item.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE FormulaClasificaciones (
    IdFormulaCla INTEGER PRIMARY KEY AUTOINCREMENT, Clasificacion TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE Formulas (
    IdFormula INTEGER PRIMARY KEY AUTOINCREMENT, IdArticulo TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    IdTipoArticulo INTEGER NOT NULL DEFAULT 0, Formula TEXT NOT NULL, IdFormulaCla INTEGER,
    TipoFormula INTEGER NOT NULL CHECK (TipoFormula IN (1,2)),
    Estado TEXT NOT NULL DEFAULT 'I' CHECK (Estado IN ('A','I')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX Formulas_Articulo ON Formulas (IdArticulo, IdTipoArticulo);
CREATE TABLE FormulaVersiones (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdFormula INTEGER NOT NULL, Descripcion TEXT NOT NULL, IdCliente TEXT COLLATE NOCASE,
    Instrucciones TEXT, Merma REAL NOT NULL DEFAULT 0 CHECK (Merma >= 0 AND Merma < 100),
    vDias INTEGER NOT NULL DEFAULT 0, vMeses INTEGER NOT NULL DEFAULT 0, vAnos INTEGER NOT NULL DEFAULT 0,
    PreMaster INTEGER, Validada TEXT NOT NULL DEFAULT 'NO' CHECK (Validada IN ('SI','NO')),
    Estado TEXT NOT NULL DEFAULT 'D' CHECK (Estado IN ('A','D')),
    IdUsuarioValida TEXT, FechaValida DATETIME, IdUsuarioActiva TEXT, FechaActiva DATETIME,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX FormulaVersiones_Formula ON FormulaVersiones (IdFormula);
CREATE TABLE FormulaComponentes (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdVersionFormula INTEGER NOT NULL, Literal TEXT,
    IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER NOT NULL, IdProveedor TEXT COLLATE NOCASE,
    IgnoraTipo TEXT NOT NULL DEFAULT 'N' CHECK (IgnoraTipo IN ('S','N')),
    IgnoraProveedor TEXT NOT NULL DEFAULT 'N' CHECK (IgnoraProveedor IN ('S','N')),
    Porcentaje REAL NOT NULL, Merma REAL NOT NULL DEFAULT 0 CHECK (Merma >= 0 AND Merma < 100),
    IdPresentacionOptima INTEGER,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX FormulaComponentes_Version ON FormulaComponentes (IdVersionFormula);
CREATE TABLE FormulaPresentaciones (
    IdFormula INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL, PRIMARY KEY (IdFormula, IdPresentacion));
CREATE TABLE FormulaCostos (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdVersionFormula INTEGER NOT NULL, IdProduccionCosto INTEGER NOT NULL,
    Cantidad REAL NOT NULL DEFAULT 0, CostoKilo REAL NOT NULL DEFAULT 0, UNIQUE (IdVersionFormula, IdProduccionCosto));
)sql"));
}

namespace {

// One Formulas seed row. clasificacion is 1 (BEBIDAS) or 2 (FRACCIONADOS), the ids inserted at the
// start of semillaFormulas.
struct FormulaSemilla {
    int id;
    const char* articulo; // "" = pre-formula
    // 0 goes with an empty articulo, as in the pre-formulas 5 and 6.
    int tipoArticulo;
    const char* nombre;
    int tipoFormula;
    const char* estado;
    int clasificacion;
};

// Formulas 3 and 4 point to the same article PT-003, so one product has two active formulas. 5 and
// 6 are inactive pre-formulas.
const FormulaSemilla kFormulas[] = {
    {1, "PT-001", 4, "REFRESCO EN POLVO NARANJA", 1, "A", 1},
    {2, "PT-002", 4, "AZUCAR FRACCIONADA", 2, "A", 2},
    {3, "PT-003", 4, "BICARBONATO FRACCIONADO", 2, "A", 2},
    {4, "PT-003", 4, "BICARBONATO FRACCIONADO (DUPLICADA)", 2, "A", 2},
    {5, "", 0, "BEBIDA LIMON", 1, "I", 1},
    // A pre-formula without versions whose name holds a quote.
    {6, "", 0, "TE FRIO D'ANGELO", 1, "I", 1},
};

// One FormulaVersiones row. validada and estado also decide whether semillaFormulas fills the
// validation and activation user and date.
struct VersionSemilla {
    int id;
    int formula;
    const char* descripcion;
    const char* cliente; // "" = none
    double merma;
    int meses;
    const char* validada;
    const char* estado;
};

// Formula 1 has three versions, of which only 11 is active. Every other formula with versions has
// one, and version 50 is neither validated nor active.
const VersionSemilla kVersiones[] = {
    {10, 1, "VERSION ORIGINAL", "", 1, 12, "SI", "D"},
    {11, 1, "VERSION MEJORADA", "C001", 1, 12, "SI", "A"},
    {12, 1, "PRUEBA SIN AZUCAR COMPLETA", "", 1, 12, "NO", "D"},
    {20, 2, "FRACCIONADO ESTANDAR", "", 0, 24, "SI", "A"},
    {30, 3, "FRACCIONADO ESTANDAR", "", 0, 18, "SI", "A"},
    {40, 4, "FRACCIONADO ALTERNO", "", 0, 18, "SI", "A"},
    {50, 5, "PRUEBA DE LABORATORIO", "C003", 0, 0, "NO", "D"},
};

// One FormulaComponentes row. version is the IdTabla of its FormulaVersiones row, and ignoraTipo
// fills IgnoraTipo ('S'/'N').
struct ComponenteSemilla {
    int id;
    int version;
    const char* literal;
    const char* articulo;
    int tipo;
    const char* proveedor; // "" = none
    const char* ignoraTipo;
    double porcentaje;
    double merma;
};

// Percentages are per version: 86+10+3+1 for version 10 and 85+10+4+1 for version 11 each make
// 100. Component 512 is the only one tied to a supplier, and 540 the only one with IgnoraTipo 'S'.
const ComponenteSemilla kComponentes[] = {
    {500, 10, "A", "MP-001", 1, "", "N", 86, 0},
    {501, 10, "B", "MP-002", 1, "", "N", 10, 0},
    {502, 10, "C", "MP-003", 1, "", "N", 3, 2},
    {503, 10, "D", "MP-004", 1, "", "N", 1, 0},
    {510, 11, "A", "MP-001", 1, "", "N", 85, 0},
    {511, 11, "B", "MP-002", 1, "", "N", 10, 0},
    {512, 11, "C", "MP-003", 1, "P003", "N", 4, 2},
    {513, 11, "D", "MP-004", 1, "", "N", 1, 0},
    {520, 12, "A", "MP-001", 1, "", "N", 80, 0},
    {521, 12, "B", "MP-002", 1, "", "N", 10, 0},
    {522, 12, "C", "MP-003", 1, "", "N", 5, 2},
    {530, 20, "A", "MP-001", 1, "", "N", 100, 0},
    {540, 30, "A", "MP-005", 1, "", "S", 100, 0},
    {550, 40, "A", "MP-005", 1, "", "N", 100, 0},
    {560, 50, "A", "MP-001", 1, "", "N", 90, 0},
    {561, 50, "B", "MP-002", 1, "", "N", 10, 0},
};

} // namespace

// Formulas are written before the versions that name them, and versions before the closing cost
// query that reads them. That query numbers rows with ROW_NUMBER over (version, cost item). With
// seven versions and four cost items it writes 28 lines, IdTabla 700 to 727: version 10 takes
// 700–703, and version 11 starts at 704.
void semillaFormulas(Semilla& s)
{
    Bd& bd = s.bd;
    // One creation value, at day offset -90, shared by every seeded formula, version and
    // component.
    const db::Value creado(s.dia(-90));
    bd.script(QStringLiteral("INSERT INTO FormulaClasificaciones (IdFormulaCla, Clasificacion) VALUES"
                             " (1, 'BEBIDAS'), (2, 'FRACCIONADOS')"));
    for (const FormulaSemilla& f : kFormulas)
        bd.ejecutar(QStringLiteral("INSERT INTO Formulas (IdFormula, IdArticulo, IdTipoArticulo, Formula, IdFormulaCla,"
                                   " TipoFormula, Estado, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,'admin',?)"),
                    {f.id, f.articulo, f.tipoArticulo, f.nombre, f.clasificacion, f.tipoFormula, f.estado, creado});
    for (const VersionSemilla& v : kVersiones) {
        // Validated versions get 'admin' and offset -80 as their validation stamp, and active ones
        // 'admin' and offset -79 as their activation stamp; otherwise the columns stay Null.
        // Version 10 ('SI', 'D') thus gets a validation stamp only.
        const bool validada = QLatin1String(v.validada) == QLatin1String("SI");
        const bool activa = QLatin1String(v.estado) == QLatin1String("A");
        // *v.cliente tests the first character, so an empty cliente is stored as Null rather than
        // ''. Every version receives the same Instrucciones text.
        bd.ejecutar(QStringLiteral("INSERT INTO FormulaVersiones (IdTabla, IdFormula, Descripcion, IdCliente, Instrucciones,"
                                   " Merma, vMeses, Validada, Estado, IdUsuarioValida, FechaValida, IdUsuarioActiva,"
                                   " FechaActiva, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,'admin',?)"),
                    {v.id, v.formula, v.descripcion, *v.cliente ? db::Value(v.cliente) : db::Value(),
                     "MEZCLAR EN SECO Y ENVASAR", v.merma, v.meses, v.validada, v.estado,
                     validada ? db::Value("admin") : db::Value(), validada ? db::Value(s.dia(-80)) : db::Value(),
                     activa ? db::Value("admin") : db::Value(), activa ? db::Value(s.dia(-79)) : db::Value(), creado});
    }
    // IgnoraProveedor is fixed to 'N', and an empty proveedor becomes Null the same way as the
    // version client.
    for (const ComponenteSemilla& c : kComponentes)
        bd.ejecutar(QStringLiteral("INSERT INTO FormulaComponentes (IdTabla, IdVersionFormula, Literal, IdArticulo,"
                                   " IdTipoArticulo, IdProveedor, IgnoraTipo, IgnoraProveedor, Porcentaje, Merma,"
                                   " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,'N',?,?,'admin',?)"),
                    {c.id, c.version, c.literal, c.articulo, c.tipo, *c.proveedor ? db::Value(c.proveedor) : db::Value(),
                     c.ignoraTipo, c.porcentaje, c.merma, creado});

    // Formulas 3 and 4 both link presentation 306, and formula 1 links three presentations.
    const struct {
        int formula, presentacion;
    } presentaciones[] = {{1, 301}, {1, 302}, {1, 303}, {2, 304}, {2, 305}, {3, 306}, {3, 309}, {4, 306}};
    for (const auto& p : presentaciones)
        bd.ejecutar(QStringLiteral("INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion) VALUES (?,?)"),
                    {p.formula, p.presentacion});

    // Every version proposes the cost lines the seeded orders carry (8 hours of labour, 40 kWh), one line per
    // catalog item; no cost per kilo is set, so the build-up holds material and packing only.
    bd.ejecutar(QStringLiteral("INSERT INTO FormulaCostos (IdTabla, IdVersionFormula, IdProduccionCosto, Cantidad, CostoKilo)"
                               " SELECT 700 + ROW_NUMBER() OVER (ORDER BY v.IdTabla, p.IdCostoProduccion) - 1, v.IdTabla,"
                               " p.IdCostoProduccion, CASE p.IdCostoProduccion WHEN 1 THEN 8 WHEN 2 THEN 40 ELSE 0 END, 0"
                               " FROM FormulaVersiones v CROSS JOIN ProduccionCostos p"));
}

} // namespace standin
