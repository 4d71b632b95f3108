/*
 * Exports a block of cells. Exportar copies it to the clipboard as tab-separated text, reserves a
 * unique timestamped .xlsx in the temporary folder through reservarLibro, writes it through
 * escribirLibro and asks the desktop to open it. escribirLibro writes row 0 as bold headings;
 * below that, texts comoNumero accepts become numbers, with one thousands format shared per
 * decimal count. ExportarGrid selects a grid's block and exports it.
 */
#include "platform/Xlsx.h"
#include "platform/FlexGrid.h"
#include "platform/Prompts.h"
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace xlsx {

QString textoTabulado(const Bloque& b)
{
    QString out;
    for (const QStringList& fila : b) {
        out += fila.join(u'\t');
        out += u'\n';
    }
    return out;
}

namespace {

// A plain number as the grid shows it; codes with leading zeros stay texts.
bool comoNumero(const QString& s, double* valor, bool* agrupado, int* decimales)
{
    // Allows at most 15 integer digits. A leading zero must stand alone, so "007" stays text.
    static const QRegularExpression plano(QStringLiteral("^-?(0|[1-9]\\d{0,14})(\\.\\d+)?$"));
    // Commas must group exactly three digits: "1,234.50" matches, while "1,23" and "01,234" do
    // not.
    static const QRegularExpression miles(QStringLiteral("^-?[1-9]\\d{0,2}(,\\d{3})+(\\.\\d+)?$"));
    const bool esPlano = plano.match(s).hasMatch();
    const bool esMiles = !esPlano && miles.match(s).hasMatch();
    if (!esPlano && !esMiles)
        return false;
    QString t = s;
    t.remove(u',');
    bool ok = false;
    *valor = t.toDouble(&ok);
    *agrupado = esMiles;
    const int punto = t.indexOf(u'.');
    *decimales = punto < 0 ? 0 : int(t.size()) - punto - 1;
    return ok;
}

} // namespace

bool escribirLibro(const QString& ruta, const Bloque& b, QString* error)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    lxw_workbook* wb = workbook_new(nombre.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("No se pudo crear %1").arg(ruta);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* negrita = workbook_add_format(wb);
    format_set_bold(negrita);
    // Formats are created on first use: 2 decimals gives "#,##0.00", 0 gives "#,##0".
    QHash<int, lxw_format*> formatosMiles; // by number of decimals
    for (int r = 0; r < b.size(); ++r) {
        const QStringList& fila = b[r];
        for (int c = 0; c < fila.size(); ++c) {
            const QString& s = fila[c];
            if (s.isEmpty())
                continue;
            double v = 0;
            bool agrupado = false;
            int decimales = 0;
            // Row 0 holds headings, so a numeric heading is still written as bold text.
            if (r > 0 && comoNumero(s, &v, &agrupado, &decimales)) {
                lxw_format* f = nullptr;
                if (agrupado) {
                    f = formatosMiles.value(decimales);
                    if (!f) {
                        f = workbook_add_format(wb);
                        const QByteArray patron =
                            (QStringLiteral("#,##0") + (decimales ? QStringLiteral(".") + QString(decimales, u'0') : QString())).toUtf8();
                        format_set_num_format(f, patron.constData());
                        formatosMiles.insert(decimales, f);
                    }
                }
                // An ungrouped number keeps a null format, which is the library's default.
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, f);
            } else {
                const QByteArray texto = s.toUtf8();
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), texto.constData(), r == 0 ? negrita : nullptr);
            }
        }
    }
    // The workbook is written to disk on close, so a write failure is reported here.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

QString reservarLibro(const QString& carpeta, const QString& base)
{
    // Created exclusively: another program exporting in the same millisecond gets the next name, not ours.
    const QDir dir(carpeta);
    // Tries base.xlsx, then base_2.xlsx up to base_999.xlsx; NewOnly makes the open fail when the
    // name exists.
    for (int n = 1; n < 1000; ++n) {
        const QString ruta = dir.filePath(n == 1 ? base + QStringLiteral(".xlsx") : QStringLiteral("%1_%2.xlsx").arg(base).arg(n));
        QFile f(ruta);
        // Leaves an empty file behind, which escribirLibro later overwrites.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return ruta;
        if (!QFile::exists(ruta))
            return {}; // not a name clash: the folder cannot be written
    }
    return {};
}

QString Exportar(const Bloque& b, Aviso aviso)
{
    // The clipboard is filled first, so the data is there even when the workbook fails, as both
    // messages state.
    if (QClipboard* cb = QApplication::clipboard()) {
        cb->clear();
        cb->setText(textoTabulado(b));
    }
    const QString base = QStringLiteral("Libro_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")));
    QString ruta = reservarLibro(QDir::tempPath(), base);
    // When no name can be reserved, writing is still tried at the plain name, and its failure is
    // reported there.
    if (ruta.isEmpty())
        ruta = QDir(QDir::tempPath()).filePath(base + QStringLiteral(".xlsx"));
    if (!escribirLibro(ruta, b)) {
        if (aviso == Aviso::Informar)
            MensajeError(QStringLiteral("No se pudo crear el libro de Excel en %1; los datos quedaron copiados en el portapapeles")
                             .arg(QDir::toNativeSeparators(ruta)));
        return {};
    }
    // A workbook that cannot be opened still returns its path, because it was written.
    if (!prompts().abrirDocumento(ruta) && aviso == Aviso::Informar)
        MensajeError(QStringLiteral("No se pudo abrir el libro de Excel: no hay un programa para archivos .xlsx. "
                                    "El libro quedo guardado en %1 y los datos quedaron copiados en el portapapeles")
                         .arg(QDir::toNativeSeparators(ruta)));
    return ruta;
}

QString ExportarGrid(FlexGrid* g, int fila, int col, Aviso aviso)
{
    if (!g)
        return {};
    // Selects and exports the same rectangle, from (fila, col) to the grid's last row and column.
    g->Select(fila, col, g->Rows() - 1, g->Cols() - 1);
    return Exportar(g->Block(fila, col, g->Rows() - 1, g->Cols() - 1), aviso);
}

} // namespace xlsx
