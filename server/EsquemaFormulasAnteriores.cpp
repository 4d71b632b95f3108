#include "server/Subsistemas.h"

namespace standin {

namespace {

bool columnaExiste(Bd& bd, const QString& tabla, const QString& columna)
{
    return bd.existe(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"), {tabla, columna});
}

// Adds the column only when absent, so rerunning the schema does not hit a duplicate-column error.
// Table, column and type are pasted into the text because SQL cannot bind identifiers, and the
// callers here pass constants.
void agregarColumna(Bd& bd, const QString& tabla, const QString& columna, const QString& tipo)
{
    if (!columnaExiste(bd, tabla, columna))
        bd.script(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabla, columna, tipo));
}

} // namespace

// The older formula windows: the packaging and measure catalogs that name every finished presentation, the
// family code and sub-family, and the staging of the fractioning wizard. The packaging and measure
// catalogs are shared with the older lookup, so they are made only when missing.
void esquemaFormulasAnteriores(Bd& bd)
{
    // IF NOT EXISTS lets this run after the older lookup created Empaques and Medidas. The two
    // fractioning tables have no such guard, so creating them a second time fails.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS Empaques (IdEmpaque INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS Medidas (IdMedida INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE FraccionamientoArticulos (
    IdLlave TEXT NOT NULL, IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER NOT NULL,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, PRIMARY KEY (IdLlave, IdArticulo, IdTipoArticulo));
CREATE TABLE FraccionamientoEmpaques (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdLlave TEXT NOT NULL, IdEmpaque INTEGER NOT NULL, IdMedida INTEGER NOT NULL,
    IdPresentacion INTEGER NOT NULL, Cantidad REAL NOT NULL CHECK (Cantidad > 0),
    UNIQUE (IdLlave, IdEmpaque, IdMedida, IdPresentacion));
)sql"));
    // Presentaciones and Familias must already exist: for a missing table the check returns false
    // and the ALTER then fails.
    agregarColumna(bd, QStringLiteral("Presentaciones"), QStringLiteral("IdEmpaque"), QStringLiteral("INTEGER"));
    agregarColumna(bd, QStringLiteral("Presentaciones"), QStringLiteral("IdMedida"), QStringLiteral("INTEGER"));
    agregarColumna(bd, QStringLiteral("Familias"), QStringLiteral("FamiliaID"), QStringLiteral("TEXT"));
    agregarColumna(bd, QStringLiteral("Familias"), QStringLiteral("IdSubFamilia"), QStringLiteral("INTEGER"));
    agregarColumna(bd, QStringLiteral("Familias"), QStringLiteral("SubFamilia"), QStringLiteral("TEXT"));
}

void semillaFormulasAnteriores(Semilla& s)
{
    Bd& bd = s.bd;
    // OR IGNORE keeps any rows with these ids that the older lookup seeded first.
    bd.script(QStringLiteral(R"sql(
INSERT OR IGNORE INTO Empaques (IdEmpaque, Descripcion) VALUES (1,'BOLSA'), (2,'CAJA');
INSERT OR IGNORE INTO Medidas (IdMedida, Descripcion) VALUES (1,'1 KG'), (2,'500 G'), (3,'12 X 1 KG');
)sql"));
    // Every family has one sub-family; the finished products belong to the one family that holds no packing.
    const struct {
        int familia;
        const char* codigo;
        int subFamilia;
        const char* nombre;
    } familias[] = {{1, "BOL", 11, "IMPRESAS"}, {2, "CAJ", 21, "CORRUGADAS"}, {3, "ETQ", 31, "ADHESIVAS"},
                    {4, "ENV", 41, "PLASTICOS"}, {5, "PRO", 51, "GENERAL"}};
    // Each update matches one family by id; an id with no row changes nothing.
    for (const auto& f : familias)
        bd.ejecutar(QStringLiteral("UPDATE Familias SET FamiliaID=?, IdSubFamilia=?, SubFamilia=? WHERE IdFamilia=?"),
                    {f.codigo, f.subFamilia, f.nombre, f.familia});
    bd.script(QStringLiteral("UPDATE Articulos SET IdFamilia=5 WHERE Clase='PT'"));
    const struct {
        int presentacion, empaque, medida;
    } presentaciones[] = {{301, 1, 1}, {302, 1, 2}, {303, 2, 3}, {304, 1, 1}, {305, 1, 2},
                          {306, 1, 2}, {307, 1, 1}, {309, 1, 1}};
    // Example: 303 gets CAJA and '12 X 1 KG' (ids 2 and 3). Presentation ids without a row are
    // left untouched.
    for (const auto& p : presentaciones)
        bd.ejecutar(QStringLiteral("UPDATE Presentaciones SET IdEmpaque=?, IdMedida=? WHERE IdPresentacion=?"),
                    {p.empaque, p.medida, p.presentacion});
}

} // namespace standin
