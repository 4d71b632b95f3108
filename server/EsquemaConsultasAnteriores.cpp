#include "server/Subsistemas.h"

namespace standin {

// Small catalogs of the purchasing module that only the older lookup dialog reads: price types, payment
// terms, purchase documents, expense documents and the article codes of the previous system.
void esquemaConsultasAnteriores(Bd& bd)
{
    bd.script(QStringLiteral(R"sql(
CREATE TABLE TCCompra (IdTC INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL, Iniciales TEXT NOT NULL);
CREATE TABLE TPCompra (IdTP INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL, Iniciales TEXT NOT NULL);
CREATE TABLE DocumentosCompra (IdDocumento INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE DOCUMENTOS_GASTOS (IdDocGasto INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);
CREATE TABLE CodigosAnteriores (Codigo TEXT PRIMARY KEY COLLATE NOCASE, Descripcion TEXT NOT NULL);
)sql"));
}

void semillaConsultasAnteriores(Semilla& s)
{
    s.bd.script(QStringLiteral(R"sql(
INSERT INTO TCCompra VALUES (1,'PRECIO CIF','CIF'), (2,'PRECIO FOB','FOB'), (3,'PRECIO EN PLANTA','EXW');
INSERT INTO TPCompra VALUES (1,'CONTADO','CON'), (2,'CREDITO 30 DIAS','C30'), (3,'CARTA DE CREDITO','CDC');
INSERT INTO DocumentosCompra VALUES (1,'FACTURA'), (2,'FACTURA ESPECIAL'), (3,'DECLARACION ADUANERA');
INSERT INTO DOCUMENTOS_GASTOS VALUES (1,'RECIBO'), (2,'FACTURA'), (3,'POLIZA DE SEGURO');
INSERT INTO CodigosAnteriores VALUES ('A-1001','AZUCAR BLANCA SACO'), ('A-1002','ACIDO CITRICO SACO'),
    ('T-2001','REFRESCO NARANJA BOLSA 1 KG');
)sql"));
}

} // namespace standin
