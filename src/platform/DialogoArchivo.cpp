#include "platform/DialogoArchivo.h"
#include "platform/IconosEstandar.h"
#include "db/ArchivosBase.h"
#include "platform/Prompts.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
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

// "Imprimir" in Qt's print dialog. Qt opens the output file for appending, to see whether it can write
// it, before it asks whether to overwrite it: a company database file is refused before that, the dialog
// stays open and the name can be changed.
void aceptarImpresion(QPrintDialog* dlg)
{
    auto* nombre = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (nombre && nombre->isEnabled() && !nombre->text().trimmed().isEmpty()) {
        const QString texto = nombre->text();
        // Qt checks the name against the working folder and prints a relative one into the home folder.
        QStringList rutas{QDir::current().absoluteFilePath(texto)};
        if (QDir::isRelativePath(texto))
            rutas << QDir::home().absoluteFilePath(texto);
        for (const QString& ruta : rutas)
            if (db::esArchivoDeBaseAbierta(ruta)) {
                prompts().mensaje(mensajeBaseAbierta(ruta), dlg->windowTitle(), Icono::Exclamacion);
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

class Proteccion : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Polish || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow())
            return false;
        if (auto* d = qobject_cast<QFileDialog*>(o); d && !dynamic_cast<IconosPorNombre*>(d->iconProvider()))
            d->setIconProvider(&iconos_);
        if (auto* d = qobject_cast<QPrintDialog*>(o))
            revisarSalidaDeImpresion(d);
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
