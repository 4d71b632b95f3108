#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Agregar Articulos": picks the article, box presentation, lot and unit presentation of a new line of the
// order shown in frmMov_AperturasData; the number of boxes is asked by frmMov_AperturasArtData.
// Worked with the keys only.
class frmMov_AperturasArtCon : public Form {
    Q_OBJECT
public:
    frmMov_AperturasArtCon();

    QLineEdit* Articulo;
    ListView* lvArticulos;
    ListView* lvPresentaciones;
    ListView* lvLotes;
    ListView* lvPresentaciones2;

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuscarArticulosApertura();
    void GetPresentacionesCaja();
    void GetLotesArticulo();
    void GetPresentacionesUnidad();
    void limpiarListas();
    // Fills `lista` from option `opcion` of zubGetProdAbrirCajas for the selected article.
    void llenarPresentaciones(ListView* lista, const QString& opcion, const QString& mensaje);
};
