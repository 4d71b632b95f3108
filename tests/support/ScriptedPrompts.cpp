/*
 * A scripted fake of the `Prompts` service. Every call first goes through `registrar`, which
 * appends what was shown to `mostrados` and runs `alMostrar` while the "dialog" is notionally
 * open. The call then answers by taking the front of its own queue (`respuestas`, `entradas`,
 * `archivos`) or, when that queue is empty, a fixed default. Previews, documents and processes are
 * also kept in their own lists for the test to inspect.
 */
#include "ScriptedPrompts.h"
#include <QPrinter>

void ScriptedPrompts::registrar(const Mostrado& m)
{
    mostrados << m;
    if (alMostrar)
        alMostrar(m);
}

Respuesta ScriptedPrompts::mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones)
{
    registrar({QStringLiteral("mensaje"), texto, titulo, icono, botones});
    if (!respuestas.isEmpty())
        return respuestas.takeFirst();
    // With no scripted answer, yes/no boxes (with or without cancel) answer `Si` and every other
    // kind answers `Ok`.
    return (botones == Botones::SiNo || botones == Botones::SiNoCancelar) ? Respuesta::Si : Respuesta::Ok;
}

QString ScriptedPrompts::inputBox(const QString& prompt, const QString& titulo, const QString& propuesta)
{
    // Recorded before `registrar`, so `alMostrar` already sees this proposal.
    propuestas << propuesta;
    registrar({QStringLiteral("input"), prompt, titulo});
    return entradas.isEmpty() ? QString() : entradas.takeFirst();
}

QString ScriptedPrompts::abrirArchivo(const QString& titulo, const QString& filtro, const QString&)
{
    // The filter goes in the `texto` field of the record.
    registrar({QStringLiteral("archivo"), filtro, titulo});
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

bool ScriptedPrompts::elegirImpresora(QPrinter& printer)
{
    registrar({QStringLiteral("impresora"), {}, {}});
    // The PDF output is set only when a printer is chosen and a file name is given. The return
    // value alone tells the caller whether to print.
    if (impresoraElegida && !impresoraPdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(impresoraPdf);
    }
    return impresoraElegida;
}

void ScriptedPrompts::vistaPrevia(const QString& titulo, std::function<void(QPrinter*)> pintar)
{
    registrar({QStringLiteral("vista"), {}, titulo});
    vistas << pintar;
}

void ScriptedPrompts::vistaReporte(const QString& titulo, std::shared_ptr<const reportes::Documento> documento)
{
    registrar({QStringLiteral("reporte"), {}, titulo});
    reportes << documento;
}

bool ScriptedPrompts::abrirDocumento(const QString& direccion)
{
    registrar({QStringLiteral("documento"), direccion, {}});
    documentos << direccion;
    return documentoAbre;
}

bool ScriptedPrompts::iniciarProceso(const QString& programa, const QStringList& argumentos)
{
    registrar({QStringLiteral("proceso"), programa, {}});
    procesos << Proceso{programa, argumentos};
    return procesoArranca;
}

QStringList ScriptedPrompts::textos() const
{
    QStringList out;
    for (const auto& m : mostrados)
        if (m.tipo == QLatin1String("mensaje"))
            out << m.texto;
    return out;
}
