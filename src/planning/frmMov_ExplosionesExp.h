#pragma once
#include "platform/Avance.h"
#include "platform/Form.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Generar Explosion de Requerimientos": runs one explosion in three steps (formula check per
// presentation, the check's report, the material explosion) and shows the step and its progress.
class frmMov_ExplosionesExp : public Form {
    Q_OBJECT
public:
    frmMov_ExplosionesExp();

    QLineEdit* IdExplosion;
    QPlainTextEdit* Descripcion;
    QLineEdit* Requerimientos;
    QRadioButton* oTipo[2];
    QLabel* lPasos;
    QLabel* lAvance;
    QProgressBar* pbAvance;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void GeneraExplosion();

protected:
    void Load() override;

private:
    void mostrarAvance(const QString& texto, int valor);
    void empezarPaso(const QString& paso);

    std::unique_ptr<Avance> avance_;
};
