#pragma once
#include "platform/Form.h"

class ListView;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

// "Seleccione Bodegas para Reporte": the warehouses of one parameter kind (Param1: ProMP, ProME, ProPT,
// PRD) as a check list; every tick is saved at once. Any other Param1 is the report mode: the report's
// id is the window's tag. Whether only active warehouses are listed is kept per user in mAvo.ini.
class frmSys_Bodegas : public Form {
    Q_OBJECT
public:
    frmSys_Bodegas();

    QRadioButton* opActivas;
    QRadioButton* opTodas;
    QPushButton* cMarcar;
    QPushButton* cActivas;
    QPushButton* cInactivas;
    QPushButton* cDesmarcar;
    ListView* lvData;
    QPushButton* cAceptar;
    QLabel* Param1;

    bool cargado() const { return Cargado; }

protected:
    void Load() override;
    void Activate() override;

private:
    enum class Marca { Todas, Ninguna, Activas, Inactivas };
    void GetBodegas();
    void Filtro(bool activas);
    void GuardarEleccion(bool activas);
    bool Marcar(QTreeWidgetItem* it, bool anterior, const QString& nota = {});
    void MarcarFilas(Marca m);
    bool Cargado = false;
};
