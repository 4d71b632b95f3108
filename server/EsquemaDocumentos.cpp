#include "server/Subsistemas.h"

namespace standin {

// Attached documents: PDF files kept on the document store (FTP), recorded here with their owner, type and
// expiry. The owner kind `IdOpcionDoc` is 1 lot, 2 article, 3 supplier, 4 formula version; only the owner
// column of its kind is set (the others stay 0 / ''). `oLink` is the owner's folder on the store (the lot id,
// article code, supplier code or version id), `NombreArchivo` the stored file name (number + extension).
// The document id is the number handed out by the correlative DocLo (the central one at a branch site),
// so it is given by the client and never generated here.
void esquemaDocumentos(Bd& bd)
{
    bd.script(QStringLiteral(R"sql(
CREATE TABLE TiposDocumento (
    IdTipoDocumento INTEGER PRIMARY KEY AUTOINCREMENT, TipoDocumento TEXT NOT NULL,
    IdOpcionDoc INTEGER NOT NULL CHECK (IdOpcionDoc BETWEEN 1 AND 4),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE UNIQUE INDEX TiposDocumento_Nombre ON TiposDocumento (IdOpcionDoc, TipoDocumento COLLATE NOCASE);
CREATE TABLE Documentos (
    IdDocumento INTEGER PRIMARY KEY AUTOINCREMENT, IdOpcionDoc INTEGER NOT NULL CHECK (IdOpcionDoc BETWEEN 1 AND 4),
    IdLote INTEGER NOT NULL DEFAULT 0, IdArticulo TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    IdProveedor TEXT NOT NULL DEFAULT '' COLLATE NOCASE, IdVersionFormula INTEGER NOT NULL DEFAULT 0,
    IdTipoDocumento INTEGER NOT NULL, IdTipoArticulo INTEGER NOT NULL DEFAULT 0,
    Descripcion TEXT NOT NULL, NombreArchivo TEXT NOT NULL, oLink TEXT NOT NULL DEFAULT '',
    Vence DATETIME, Notas TEXT NOT NULL DEFAULT '', Predeterminado INTEGER NOT NULL DEFAULT 0,
    IdUsuarioCrea TEXT NOT NULL, FechaCrea DATETIME NOT NULL, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX Documentos_Version ON Documentos (IdOpcionDoc, IdVersionFormula);
CREATE INDEX Documentos_Lote ON Documentos (IdOpcionDoc, IdLote);
)sql"));
}

void semillaDocumentos(Semilla& s)
{
    Bd& bd = s.bd;
    const db::Value creado(s.dia(-30));
    const struct {
        int id;
        int opcion;
        const char* nombre;
    } tipos[] = {{1, 4, "FICHA TECNICA"}, {2, 4, "PROCEDIMIENTO"}, {3, 1, "CERTIFICADO DE ANALISIS"}};
    for (const auto& t : tipos)
        bd.ejecutar(QStringLiteral("INSERT INTO TiposDocumento (IdTipoDocumento, TipoDocumento, IdOpcionDoc, IdUsuarioCrea,"
                                   " FechaCrea) VALUES (?,?,?,'admin',?)"),
                    {t.id, t.nombre, t.opcion, creado});

    // Version 11 holds one document of each expiry case: within 90 days, 91 days, expired, none.
    // The correlative DocLo starts after them (5).
    const struct {
        int id;
        int tipo;
        const char* descripcion;
        int vence; // days from D0; 0 = does not expire
        const char* notas;
    } documentos[] = {
        {1, 1, "FICHA TECNICA REFRESCO NARANJA", 90, "REVISAR CON CALIDAD"},
        {2, 2, "PROCEDIMIENTO DE MEZCLADO", 91, ""},
        {3, 1, "FICHA TECNICA ANTERIOR", -1, "REEMPLAZADA"},
        {4, 2, "INSTRUCTIVO DE ENVASADO", 0, ""},
    };
    for (const auto& d : documentos)
        bd.ejecutar(QStringLiteral("INSERT INTO Documentos (IdDocumento, IdOpcionDoc, IdVersionFormula, IdTipoDocumento,"
                                   " Descripcion, NombreArchivo, oLink, Vence, Notas, IdUsuarioCrea, FechaCrea)"
                                   " VALUES (?, 4, 11, ?, ?, ?, '11', ?, ?, 'admin', ?)"),
                    {d.id, d.tipo, d.descripcion, QStringLiteral("%1.pdf").arg(d.id),
                     d.vence ? db::Value(s.dia(d.vence, QTime(0, 0))) : db::Value(), d.notas, creado});
}

} // namespace standin
