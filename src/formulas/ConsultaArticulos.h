#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// A search box over a list of articles. The widths of the tagged columns are kept per user in
// QxConfig.Ini, section "<user>-<seccion>", key = the column's tag, value in twips. Column 0 holds the
// type id: stored as 0 and hidden, like the columns without a tag, which are never stored.
class ConsultaArticulos : public Form {
    Q_OBJECT
public:
    QLineEdit* Consulta;
    ListView* lvData;

protected:
    static constexpr int kAnchoPorDefecto = 1440;

    ConsultaArticulos(const QString& nombre, const QString& titulo, const QString& seccion, int ancho);

    void Load() override;
    void Unload(bool& cancel) override;     // stores the widths
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    virtual void Buscar() = 0;
    virtual void Elegir() = 0;

private:
    QString archivoIni() const;
    QString seccion() const;

    QString seccion_;
};
