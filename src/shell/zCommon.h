#pragma once
#include "db/ServerCall.h"
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QVector>
#include <QWidget>

class FlexGrid;
class QTimer;

// A list of pictures numbered from 1, some with a key.
class ListaImagenes {
public:
    int count() const { return int(imagenes_.size()); }
    // Picture n (1-based); a null image when there is none.
    QImage imagen(int n) const { return n >= 1 && n <= count() ? imagenes_[n - 1] : QImage(); }
    QImage imagen(const QString& clave) const { return imagen(indice(clave)); }
    QPixmap pixmap(int n) const { return QPixmap::fromImage(imagen(n)); }
    int indice(const QString& clave) const; // 0 when no picture has that key
    QString clave(int n) const { return n >= 1 && n <= count() ? claves_[n - 1] : QString(); }
    int agregar(const QImage& img, const QString& clave = {});

private:
    QVector<QImage> imagenes_;
    QStringList claves_;
};

// The shared resource window, never shown: company logos and the pointer icon, the report picture,
// the open-file dialog of the spreadsheet imports and the version re-check timer.
class zCommonForm : public QWidget {
    Q_OBJECT
public:
    zCommonForm();

    ListaImagenes ListaDeIconos;   // 1: 32x32 pointer icon; 2..26: company logos; 27 "OX" when added
    ListaImagenes ImagenesReportes; // 1: the fixed report logo
    QTimer* timerVersion;           // disabled at start; VerificarVersion arms it

    // Turns the company's own logo bytes into picture 27 with the key "OX". Bytes that are no picture
    // add nothing; returns whether a picture was added.
    bool agregarLogo(const QByteArray& bytes);

    // The open-file dialog of the imports; "" when cancelled.
    QString abrirArchivoImportar(const QString& titulo, const QString& filtro);

    // Runs txtSQL, shows the answer in vsData and exports the grid to a new workbook.
    db::NamedQuery txtSQL;
    FlexGrid* vsData;
    void ExportarXLS();
};

// The one instance, created on first use.
zCommonForm* zCommon();
// Tests: drops the instance so the next use starts afresh.
void descargarZCommon();

// Sets the mouse pointer to picture 1 of ListaDeIconos.
void CursorIcono();
