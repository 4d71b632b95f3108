#include "platform/XlsxLector.h"
#include <QXmlStreamReader>
#include <stdexcept>
#include <zip.h>

namespace {

quint64 clave(int fila, int col) { return (quint64(quint32(fila)) << 32) | quint32(col); }

[[noreturn]] void fallar(const QString& motivo) { throw std::runtime_error(motivo.toStdString()); }

struct Zip {
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
    bool existe(const QString& nombre) const { return zip_name_locate(z, nombre.toUtf8().constData(), 0) >= 0; }
    QByteArray leer(const QString& nombre) const
    {
        zip_stat_t st;
        if (zip_stat(z, nombre.toUtf8().constData(), 0, &st) != 0)
            return {};
        zip_file_t* f = zip_fopen(z, nombre.toUtf8().constData(), 0);
        if (!f)
            return {};
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (n < 0)
            return {};
        data.resize(qsizetype(n));
        return data;
    }
};

// Text of the <t> elements inside the current element (rich text runs joined), reader left at its end.
QString textoDe(QXmlStreamReader& x)
{
    QString out;
    const QString fin = x.name().toString();
    int nivel = 1;
    while (!x.atEnd() && nivel > 0) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("t"))
                out += x.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                ++nivel;
        } else if (x.isEndElement()) {
            --nivel;
        }
    }
    Q_UNUSED(fin);
    return out;
}

QStringList cadenasCompartidas(const Zip& zip)
{
    QStringList out;
    const QByteArray data = zip.leer(QStringLiteral("xl/sharedStrings.xml"));
    if (data.isEmpty())
        return out;
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            out << textoDe(x);
    }
    return out;
}

// Path of the first sheet: workbook order, through the workbook's relations.
QString primeraHoja(const Zip& zip)
{
    QString rid;
    {
        QXmlStreamReader x(zip.leer(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id") && a.qualifiedName().toString().endsWith(QLatin1String(":id")))
                        rid = a.value().toString();
            }
        }
    }
    if (!rid.isEmpty()) {
        QXmlStreamReader x(zip.leer(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship") &&
                x.attributes().value(QLatin1String("Id")) == rid) {
                QString destino = x.attributes().value(QLatin1String("Target")).toString();
                if (destino.startsWith('/'))
                    return destino.mid(1);
                return QStringLiteral("xl/") + destino;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

bool referenciaCelda(const QString& ref, int& fila, int& columna)
{
    int i = 0;
    columna = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        columna = columna * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    fila = ref.mid(i).toInt(&ok);
    return ok && columna > 0 && fila > 0 && i > 0;
}

HojaXlsx HojaXlsx::abrir(const QString& archivo)
{
    Zip zip;
    int err = 0;
    zip.z = zip_open(archivo.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!zip.z)
        fallar(QStringLiteral("No se pudo abrir el archivo %1").arg(archivo));
    const QString hoja = primeraHoja(zip);
    if (!zip.existe(hoja))
        fallar(QStringLiteral("El archivo %1 no es un libro de Excel (.xlsx)").arg(archivo));
    const QStringList compartidas = cadenasCompartidas(zip);

    HojaXlsx h;
    QXmlStreamReader x(zip.leer(hoja));
    int filaActual = 0, colSiguiente = 1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            filaActual = ok ? r : filaActual + 1;
            colSiguiente = 1;
        } else if (x.name() == QLatin1String("c")) {
            int fila = filaActual, col = colSiguiente;
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            if (!ref.isEmpty() && !referenciaCelda(ref, fila, col))
                fallar(QStringLiteral("Referencia de celda no valida: %1").arg(ref));
            colSiguiente = col + 1;
            const QString tipo = x.attributes().value(QLatin1String("t")).toString();
            QString valor;
            QString enLinea;
            bool tieneValor = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("c"))
                    break;
                if (x.isStartElement() && x.name() == QLatin1String("v")) {
                    valor = x.readElementText();
                    tieneValor = true;
                } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                    enLinea = textoDe(x);
                    tieneValor = true;
                }
            }
            if (!tieneValor)
                continue;
            QVariant v;
            if (tipo == QLatin1String("s")) {
                const int i = valor.toInt();
                v = i >= 0 && i < compartidas.size() ? compartidas[i] : QString();
            } else if (tipo == QLatin1String("inlineStr")) {
                v = enLinea;
            } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
                v = valor;
            } else if (tipo == QLatin1String("b")) {
                v = valor.trimmed() == QLatin1String("1");
            } else {
                bool ok = false;
                const double d = valor.toDouble(&ok);
                v = ok ? QVariant(d) : QVariant(valor);
            }
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                continue;
            h.celdas_.insert(clave(fila, col), v);
            h.ultimaFila_ = qMax(h.ultimaFila_, fila);
        }
    }
    if (x.hasError())
        fallar(QStringLiteral("El archivo %1 esta danado: %2").arg(archivo, x.errorString()));
    return h;
}

QVariant HojaXlsx::celda(int fila, int columna) const { return celdas_.value(clave(fila, columna)); }
