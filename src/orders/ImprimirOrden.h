#pragma once
#include <QString>

class arOrdenDocumento;

// Prints the document of one production order: the layout chosen by the order's type, fed by the
// header read and its sections, with the company's name and picture and the printing user, shown in a
// preview that does not block. A type without a document prints nothing and says nothing.
// Called by the order list, the delivery list and the costing window for an order they show.
void ImprimirOrden(const QString& orden);
// The same print with the layout of `tipo`, without asking the order's type.
void ImprimirOrdenComo(const QString& orden, int tipo);

// The company name printed when the parameter Quorvalend is exactly "S".
QString nombreCorporativoAlterno();

// The one document object of a type (0 to 3), created on its first print; null for other types.
arOrdenDocumento* documentoOrden(int tipo);
