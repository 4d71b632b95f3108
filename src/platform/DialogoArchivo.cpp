#include "platform/DialogoArchivo.h"
#include "platform/IconosEstandar.h"
#include "db/ArchivosBase.h"
#include "platform/Prompts.h"
#include "platform/core/ProgramFolder.h"
#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QStyle>

QIcon IconosPorNombre::icon(IconType tipo) const
{
    QStyle* s = QApplication::style();
    switch (tipo) {
    case Computer: return iconoEstandar(QStyle::SP_ComputerIcon, s);
    case Desktop: return iconoEstandar(QStyle::SP_DesktopIcon, s);
    case Trashcan: return iconoEstandar(QStyle::SP_TrashIcon, s);
    case Network: return iconoEstandar(QStyle::SP_DriveNetIcon, s);
    case Drive: return iconoEstandar(QStyle::SP_DriveHDIcon, s);
    case Folder: return iconoEstandar(QStyle::SP_DirIcon, s);
    case File: break;
    }
    return iconoEstandar(QStyle::SP_FileIcon, s);
}

QIcon IconosPorNombre::icon(const QFileInfo& info) const
{
    // isDir and isSymLink read the entry (stat), never the file.
    if (info.isDir())
        return icon(Folder);
    return icon(File);
}

QString IconosPorNombre::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Carpeta");
    const QMimeType m = tipos_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (m.isDefault())
        return QStringLiteral("Archivo");
    return m.comment().isEmpty() ? m.name() : m.comment();
}

namespace {

QString mensajeBaseAbierta(const QString& archivo)
{
    return QStringLiteral("El archivo %1 es la base de datos de la empresa, que el programa tiene abierta; elija otro "
                          "archivo")
        .arg(QFileInfo(archivo).fileName());
}

// Does `ruta` name the file `nombre` of the folder `carpeta`: by folder and name (also a file not made
// yet), or as another name of the same file?
bool esElArchivo(const QString& ruta, const QString& carpeta, const QString& nombre)
{
    const QFileInfo info(ruta);
    db::IdArchivo a, b;
    if (info.fileName() == nombre && db::idArchivo(info.absolutePath(), a) && db::idArchivo(carpeta, b) && a == b)
        return true;
    return db::idArchivo(ruta, a) && db::idArchivo(QDir(carpeta).filePath(nombre), b) && a == b;
}

QString motivoSalidaRechazada(const QString& ruta)
{
    const QString carpeta = carpetaPrograma();
    for (const char* ini : {"mAvo.ini", "QxConfig.Ini"})
        if (esElArchivo(ruta, carpeta, QString::fromLatin1(ini)))
            return QStringLiteral("El archivo %1 es un archivo de configuracion del programa; elija otro archivo")
                .arg(QFileInfo(ruta).fileName());
    const QStringList bases = db::basesAbiertas();
    for (const QString& base : bases) {
        const QFileInfo b(base);
        if (esElArchivo(ruta, b.absolutePath(), QStringLiteral("Sistema_Zub.db")))
            return QStringLiteral("El archivo %1 es la base de datos del sistema; elija otro archivo")
                .arg(QFileInfo(ruta).fileName());
    }
    // The side file where the company's connections announce their waits: its locks are the program's.
    for (const QString& base : bases) {
        const QFileInfo b(base);
        if (esElArchivo(ruta, b.absolutePath(), b.fileName() + QStringLiteral("-espera")))
            return mensajeBaseAbierta(ruta);
    }
    if (db::esArchivoDeBaseAbierta(ruta))
        return mensajeBaseAbierta(ruta);
    return {};
}

// A link counts as the file it leads to, also one not made yet.
QString sinEnlace(const QString& ruta)
{
    QFileInfo info(ruta);
    for (int i = 0; i < 40 && info.isSymLink(); ++i)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

// "Imprimir" in Qt's print dialog. Qt opens the output file for appending, to see whether it can write
// it, before it asks whether to overwrite it: a file the program's own is refused before that, the
// dialog stays open and the name can be changed.
void aceptarImpresion(QPrintDialog* dlg)
{
    auto* nombre = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (nombre && nombre->isEnabled() && !nombre->text().trimmed().isEmpty()) {
        const QString texto = nombre->text();
        // Qt prints a relative name into the home folder, but first opens it in the working folder to
        // see whether it can write it: the file printed to is refused for any of these reasons, the one
        // merely opened if it is a database's.
        const QString escrita = QDir::home().absoluteFilePath(texto);
        const QString abierta = QDir::current().absoluteFilePath(texto);
        QString motivo = motivoSalidaRechazada(escrita);
        if (motivo.isEmpty())
            motivo = motivoSalidaRechazada(sinEnlace(escrita));
        if (motivo.isEmpty() && db::esArchivoDeBaseAbierta(abierta))
            motivo = mensajeBaseAbierta(abierta);
        if (!motivo.isEmpty()) {
            prompts().mensaje(motivo, dlg->windowTitle(), Icono::Exclamacion);
            nombre->setFocus();
            nombre->selectAll();
            return;
        }
    }
    QMetaObject::invokeMethod(dlg, "_q_checkFields");
}

void revisarSalidaDeImpresion(QPrintDialog* dlg)
{
    if (dlg->property("qxSalidaRevisada").toBool())
        return;
    dlg->setProperty("qxSalidaRevisada", true);
    // Qt's own check of the fields runs after ours; without it (another Qt) the dialog keeps its own
    // flow, and the process guard still refuses to open the database's files.
    if (dlg->metaObject()->indexOfMethod("_q_checkFields()") < 0)
        return;
    auto* botones = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!botones)
        return;
    QObject::disconnect(botones, &QDialogButtonBox::accepted, dlg, nullptr);
    QObject::connect(botones, &QDialogButtonBox::accepted, dlg, [dlg] { aceptarImpresion(dlg); });
}

// Every file dialog only opens or names a file: none deletes, renames or makes anything (Qt's own
// "Delete", "Rename", "New Folder" and the Delete key would, in the program's folder too).
void soloLectura(QFileDialog* d)
{
    if (!d->testOption(QFileDialog::ReadOnly))
        d->setOption(QFileDialog::ReadOnly, true);
    for (const char* nombre : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"})
        if (auto* a = d->findChild<QAction*>(QLatin1String(nombre))) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    if (auto* b = d->findChild<QWidget*>(QStringLiteral("newFolderButton")))
        b->hide();
}

// Qt offers "<folder>/<document name>.pdf" as the output file: a report's title holding a "/" (or a
// "\\") would name folders that do not exist.
void nombreSinCarpetas(QPrintDialog* dlg)
{
    auto* nombre = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    const QString documento = dlg->printer() ? dlg->printer()->docName() : QString();
    if (!nombre || !documento.contains(QRegularExpression(QStringLiteral("[/\\\\]"))))
        return;
    // Qt drops the document name's extension, if it has one.
    static const QRegularExpression extension(QStringLiteral("(.*)\\.\\S+"));
    const auto m = extension.match(documento);
    const QString base = m.hasMatch() ? m.captured(1) : documento;
    const QString ofrecido = base + QStringLiteral(".pdf");
    const QString texto = nombre->text();
    if (!texto.endsWith(ofrecido))
        return;
    QString limpio = base;
    limpio.replace(QRegularExpression(QStringLiteral("\\s*[/\\\\]\\s*")), QStringLiteral(" - "));
    nombre->setText(texto.left(texto.size() - ofrecido.size()) + limpio + QStringLiteral(".pdf"));
}

// "Propiedades" of the print dialog: each report keeps its own page, so neither its paper size nor its
// orientation is offered (the report would undo them).
void sinPapelNiOrientacion(QWidget* dlg)
{
    for (const char* nombre : {"pageSizeCombo", "pageWidth", "pageHeight", "portrait", "landscape", "reverseLandscape",
                               "reversePortrait"})
        for (QWidget* w : dlg->findChildren<QWidget*>(QLatin1String(nombre))) {
            w->setEnabled(false);
            w->hide();
            // The group holding the choice (paper size, orientation) goes with it.
            if (auto* grupo = qobject_cast<QGroupBox*>(w->parentWidget()))
                grupo->hide();
        }
}

class Proteccion : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() != QEvent::Polish && e->type() != QEvent::Show) || !o->isWidgetType()
            || !static_cast<QWidget*>(o)->isWindow())
            return false;
        if (auto* d = qobject_cast<QFileDialog*>(o)) {
            if (!dynamic_cast<IconosPorNombre*>(d->iconProvider()))
                d->setIconProvider(&iconos_);
            soloLectura(d);
        }
        if (auto* d = qobject_cast<QPrintDialog*>(o)) {
            revisarSalidaDeImpresion(d);
            nombreSinCarpetas(d);
        }
        if (o->inherits("QPrintPropertiesDialog"))
            sinPapelNiOrientacion(static_cast<QWidget*>(o));
        // Other windows list folders too: the print dialog completes its output file's name from one.
        for (QFileSystemModel* m : o->findChildren<QFileSystemModel*>())
            if (!dynamic_cast<IconosPorNombre*>(m->iconProvider()))
                m->setIconProvider(&iconos_);
        return false;
    }

private:
    IconosPorNombre iconos_;
};

} // namespace

void protegerDialogosDeArchivo()
{
    static Proteccion* p = nullptr;
    if (p || !qApp)
        return;
    // The desktop's own dialogs read files in this process (previews, content types): never used.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    p = new Proteccion(qApp);
    qApp->installEventFilter(p);
    devolverFocoTrasDialogos();
}

QString elegirArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro, const QString& carpeta)
{
    protegerDialogosDeArchivo();
    IconosPorNombre iconos;
    for (;;) {
        QFileDialog dlg(padre, titulo, carpeta, filtro);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setIconProvider(&iconos);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        const QString archivo = dlg.selectedFiles().value(0);
        if (!db::esArchivoDeBaseAbierta(archivo))
            return archivo;
        prompts().mensaje(mensajeBaseAbierta(archivo), titulo, Icono::Exclamacion);
    }
}
