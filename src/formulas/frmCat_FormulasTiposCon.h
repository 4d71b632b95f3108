#pragma once
#include "platform/Form.h"

namespace db {
class ServerCall;
}
class ListView;
class QLabel;
class QLineEdit;
class QPushButton;

// "Clasificaciones de Formulas": searches, adds and renames the formula classifications that the header
// dialog offers. Closing it shows the main menu.
class frmCat_FormulasTiposCon : public Form {
    Q_OBJECT
public:
    frmCat_FormulasTiposCon();

    QLabel* lCatalogos;
    QPushButton* cNuevo;
    QPushButton* cModificar;
    QPushButton* cSalida;
    QLineEdit* Consulta;
    ListView* lvData;   // item text: IDFORMULACLA (hidden column); sub-item 1: CLASIFICACION

    void Nuevo();
    void Modificar();

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GetClasificaciones();
    // Asks for a name; "" (after the empty-name message) when there is none to send.
    QString pedirNombre(const QString& titulo, const QString& propuesta);
    // Sends a classification write and, when it is accepted, searches again.
    void grabar(const db::ServerCall& c);
};
