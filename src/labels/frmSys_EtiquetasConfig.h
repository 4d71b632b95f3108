#pragma once
#include "platform/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The size code the label window hands to the settings dialog ("S", "M", "L", "T", "SH").
extern QString gTamanoEtiqueta;

namespace etiquetas {
// mAvo.ini, where the label settings live.
QString archivoIni();
}

// "Configuraciones": the layout settings of one label size, shown modally and written back.
class frmSys_EtiquetasConfig : public Form {
    Q_OBJECT
public:
    frmSys_EtiquetasConfig();

    QLabel* LabelTipo;
    QLineEdit* txtLargo;
    QLineEdit* txtSaltoLinea;
    QCheckBox* CheckEncabezado;
    QLineEdit* txtTamanoLetra;
    QCheckBox* CheckNegrita;
    QCheckBox* CheckAdvertencia;
    QLineEdit* txtLargox;
    QLineEdit* txtLargoy;
    QLineEdit* txtEncx;
    QLineEdit* txtEncy;
    QLineEdit* txtDetx;
    QLineEdit* txtDety;
    QPushButton* btActualizar;

    QString seccion() const { return seccion_; }
    void MostrarConfiguracion(const QString& seccion);
    // Checks the boxes and writes the section; true when written (the dialog then closes).
    bool GrabarConfiguracion(const QString& seccion);

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    QString seccion_;
};
