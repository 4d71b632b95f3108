#pragma once
#include "platform/Prompts.h"
#include <QList>
#include <QStringList>
#include <functional>

// The scripted fake of the Prompts service: records what was shown and answers from queues.
class ScriptedPrompts : public Prompts {
public:
    struct Mostrado {
        QString tipo;   // "mensaje", "input", "archivo", "impresora", "vista", "reporte", "documento", "proceso"
        QString texto;
        QString titulo;
        Icono icono = Icono::Ninguno;
        Botones botones = Botones::Ok;
    };
    QList<Mostrado> mostrados;

    QList<Respuesta> respuestas;   // next answers of message boxes; default: the first button
    QStringList entradas;          // next answers of input boxes; default ""
    QStringList propuestas;        // the proposed texts of the input boxes shown, in order
    QStringList archivos;          // next answers of open-file dialogs; default ""
    bool impresoraElegida = true;
    QString impresoraPdf;          // when set, the chosen printer writes this PDF file
    bool procesoArranca = true;
    struct Proceso { QString programa; QStringList argumentos; };
    QList<Proceso> procesos;
    QStringList documentos;
    bool documentoAbre = true;     // false: no program opens documents of that kind
    QList<std::function<void(QPrinter*)>> vistas;
    QList<std::shared_ptr<const reportes::Documento>> reportes; // previews of finished reports, in order
    std::function<void(const Mostrado&)> alMostrar; // runs while the "dialog" is open

    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override;
    QString inputBox(const QString& prompt, const QString& titulo, const QString& propuesta) override;
    QString abrirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta) override;
    bool elegirImpresora(QPrinter& printer) override;
    void vistaPrevia(const QString& titulo, std::function<void(QPrinter*)> pintar) override;
    void vistaReporte(const QString& titulo, std::shared_ptr<const reportes::Documento> documento) override;
    bool abrirDocumento(const QString& direccion) override;
    bool iniciarProceso(const QString& programa, const QStringList& argumentos) override;

    // Texts of the message boxes shown, in order.
    QStringList textos() const;
    QString ultimo() const { return mostrados.isEmpty() ? QString() : mostrados.last().texto; }
    void limpiar() { mostrados.clear(); }

private:
    void registrar(const Mostrado& m);
};
