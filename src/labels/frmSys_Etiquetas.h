#pragma once
#include "labels/ConfigEtiqueta.h"
#include "labels/Disenos.h"
#include "platform/Form.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Etiquetas all in one": the labels of one presentation of an order, in the size the user picks.
class frmSys_Etiquetas : public Form {
    Q_OBJECT
public:
    frmSys_Etiquetas();

    // The most labels one print run takes; a larger quantity is refused before the printer is asked for.
    static constexpr int kMaximoEtiquetas = 10000;

    QTabWidget* SSTab1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QCheckBox* chkOpciones[8] = {}; // 1 to 7
    QLineEdit* cLote;
    QDateEdit* cProduccion;
    QDateEdit* cVencimiento;
    QLineEdit* cCodigo;
    QLineEdit* cDescripcion;
    QLineEdit* cMedida;
    QDateTimeEdit* cImpresion;
    QLineEdit* cCantidad;
    QPushButton* btImprimir;
    QPushButton* btRegresar;
    QCheckBox* Tipo;
    QCheckBox* Marca;
    // Transport tab (hidden).
    QLineEdit* trLine[6] = {};
    QLineEdit* trCantidad;
    QPushButton* trPrint;
    // Settings tab.
    QPushButton* btnConfigPeq;
    QPushButton* btnConfigMediana;
    QPushButton* btnConfigGrande;
    QPushButton* btnConfigTransporte;
    QPushButton* btnSimpleh;

    // A date handed over by the label list: an invalid date leaves the picker empty and its option off.
    void fijarFecha(QDateEdit* picker, QCheckBox* opcion, const QDate& fecha);
    static bool fechaVacia(const QDateEdit* picker);

    // The labels as they would print now with the settings last loaded (the window's fields).
    DatosEtiqueta datos() const;
    QString seccion() const { return seccion_; }
    const ConfigEtiqueta& configuracion() const { return cfg_; }

protected:
    void Load() override;

private:
    void CargarEncabezado();
    void elegirTamano(int opcion);
    void Imprimir();
    void ImprimirTransporte();
    void configurar(const QString& codigo);
    // Refuses, with a message, settings the layouts cannot print with.
    bool configuracionImprimible(const QString& seccion);

    QString seccion_;
    int pestanaAnterior_ = 0;
    ConfigEtiqueta cfg_;
    QString nomcorp_, dir1_, tel_;
};
