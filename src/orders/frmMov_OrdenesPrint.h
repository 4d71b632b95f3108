#pragma once
#include "platform/Form.h"
#include <QVector>

class QLabel;
class arMovOrdenVieja;

// "Imprimir Orden de Produccion": three prints of the order in the window's tag (the type-0 order
// document whatever the order's type, the older raw-material and packing-material sheets) and a way back.
// Nothing in the program opens it.
class frmMov_OrdenesPrint : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesPrint();

    QVector<QLabel*> lblPrint; // 0 detail, 1 raw material, 2 packing material, 3 back

    void Imprimir(int indice);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void Unload(bool& cancel) override;
};

// Prints the order document of type 0 ("ORDEN DE PRODUCCION") for `orden`, whatever its type.
void ImprimirOrdenDetalle(const QString& orden);
// The older material sheets (one document object each, created on first use): true = raw material.
arMovOrdenVieja* documentoMaterialesViejo(bool materiaPrima);
void ImprimirMaterialesViejo(const QString& orden, bool materiaPrima);
