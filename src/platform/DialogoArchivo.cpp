#include "platform/DialogoArchivo.h"
#include "platform/IconosEstandar.h"
#include "db/ArchivosBase.h"
#include "db/Conexion.h"
#include "platform/Prompts.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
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
#include <QAbstractItemView>
#include <QGroupBox>
#include <QShortcut>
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

// With the side file where the connections of another copy of the program announce their waits.
const char* const kSufijosBase[] = {"", "-wal", "-shm", "-journal", "-espera"};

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

// The database, or one of its side files.
bool esDeLaBase(const QString& ruta, const QString& base)
{
    const QFileInfo b(base);
    for (const char* sufijo : kSufijosBase)
        if (esElArchivo(ruta, b.absolutePath(), b.fileName() + QLatin1String(sufijo)))
            return true;
    return false;
}

// A company of mAvo.ini whose database is a file: another copy of the program may have it open.
struct EmpresaListada {
    QString nombre, base;
};

QVector<EmpresaListada> empresasListadas()
{
    const ini::Contenido c(rutaPrograma(QStringLiteral("mAvo.ini")));
    const LecturaNumero l = LeerNumero(c.leer(QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")),
                                       TipoNumero::Entero16);
    const int n = l.valido() && l.completo && l.entero > 0 ? int(l.entero) : 0;
    QVector<EmpresaListada> out;
    for (int i = 1; i <= n; ++i) {
        const QString seccion = QStringLiteral("CONEXION%1").arg(i);
        const QString servidor = c.leer(seccion, QStringLiteral("SERVER"));
        if (db::esArchivo(servidor))
            out.push_back({c.leer(seccion, QStringLiteral("NOMBRE")), QFileInfo(db::rutaArchivo(servidor)).absoluteFilePath()});
    }
    return out;
}

// Why `ruta` may not be printed to, "" when it may; `mostrado` is the name the user typed.
QString motivoSalidaRechazada(const QString& ruta, const QString& mostrado)
{
    const QString carpeta = carpetaPrograma();
    for (const char* ini : {"mAvo.ini", "QxConfig.Ini"})
        if (esElArchivo(ruta, carpeta, QString::fromLatin1(ini)))
            return QStringLiteral("El archivo %1 es un archivo de configuracion del programa; elija otro archivo").arg(mostrado);
    const QStringList abiertas = db::basesAbiertas();
    const QVector<EmpresaListada> listadas = empresasListadas();
    // The system database lies beside the company databases, open here or listed.
    QStringList carpetas;
    for (const QString& base : abiertas)
        carpetas << QFileInfo(base).absolutePath();
    for (const EmpresaListada& e : listadas)
        carpetas << QFileInfo(e.base).absolutePath();
    carpetas.removeDuplicates();
    for (const QString& c : carpetas)
        if (esDeLaBase(ruta, QDir(c).filePath(QStringLiteral("Sistema_Zub.db"))))
            return QStringLiteral("El archivo %1 es la base de datos del sistema; elija otro archivo").arg(mostrado);
    // The side file where the company's connections announce their waits: its locks are the program's.
    for (const QString& base : abiertas) {
        const QFileInfo b(base);
        if (esElArchivo(ruta, b.absolutePath(), b.fileName() + QStringLiteral("-espera")))
            return mensajeBaseAbierta(mostrado);
    }
    if (db::esArchivoDeBaseAbierta(ruta))
        return mensajeBaseAbierta(mostrado);
    for (const EmpresaListada& e : listadas)
        if (esDeLaBase(ruta, e.base))
            return QStringLiteral("El archivo %1 es la base de datos de la empresa %2; elija otro archivo").arg(mostrado, e.nombre);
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

// An existing file that holds an SQLite database (a copy, another program's): reading its first bytes
// here takes none of another process's locks.
bool esBaseSqlite(const QString& ruta)
{
    if (!QFileInfo(ruta).isFile())
        return false;
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// "Imprimir" in Qt's print dialog. Qt opens the output file for appending, to see whether it can write
// it, before it asks whether to overwrite it: a file the program's own, or any database, is refused
// before that, the dialog stays open and the name can be changed.
void aceptarImpresion(QPrintDialog* dlg)
{
    auto* nombre = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (nombre && nombre->isEnabled() && !nombre->text().trimmed().isEmpty()) {
        const QString texto = nombre->text();
        const QString mostrado = QFileInfo(texto).fileName().isEmpty() ? texto : QFileInfo(texto).fileName();
        // A relative name is the working folder's, as for any file the program opens. Qt would check it
        // there but print into the home folder: the name is made whole before Qt sees it, so the question
        // and the print are about the same file.
        const QString escrita = QDir::current().absoluteFilePath(texto);
        // Qt's dialog put a bare name in the home folder: a file of the program's there is refused too.
        const QString casa = QDir::home().absoluteFilePath(texto);
        QString motivo;
        for (const QString& ruta : {escrita, sinEnlace(escrita), casa, sinEnlace(casa)})
            if (motivo.isEmpty())
                motivo = motivoSalidaRechazada(ruta, mostrado);
        if (motivo.isEmpty() && esBaseSqlite(escrita))
            motivo = QStringLiteral("El archivo %1 es una base de datos; elija otro archivo").arg(mostrado);
        if (!motivo.isEmpty()) {
            prompts().mensaje(motivo, dlg->windowTitle(), Icono::Exclamacion);
            nombre->setFocus();
            nombre->selectAll();
            return;
        }
        if (QDir::isRelativePath(texto))
            nombre->setText(escrita);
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

// The file chooser of a print to file ("…" of the print dialog): where a clerk files the PDFs.
bool eligeSalidaDeImpresion(QFileDialog* d)
{
    if (d->acceptMode() != QFileDialog::AcceptSave)
        return false;
    for (QWidget* w = d->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QPrintDialog*>(w))
            return true;
    return false;
}

// Every file dialog only opens or names a file: none deletes or renames anything (Qt's own "Delete",
// "Rename" and the Delete key would, in the program's folder too). Only the chooser of a print to file
// makes a folder ("Nueva carpeta", named as Qt makes it); no other dialog makes anything.
void soloLectura(QFileDialog* d)
{
    const bool carpetas = eligeSalidaDeImpresion(d);
    if (d->testOption(QFileDialog::ReadOnly) == carpetas)
        d->setOption(QFileDialog::ReadOnly, !carpetas);
    for (const char* nombre : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"})
        if (auto* a = d->findChild<QAction*>(QLatin1String(nombre))) {
            const bool queda = carpetas && qstrcmp(nombre, "qt_new_folder_action") == 0;
            a->setEnabled(queda);
            a->setVisible(queda);
        }
    if (auto* b = d->findChild<QWidget*>(QStringLiteral("newFolderButton")))
        b->setVisible(carpetas);
    if (!carpetas)
        return;
    // With the model writable, an entry is renamed only as Qt names the folder it has just made (it
    // opens the editor itself), and the Delete key deletes nothing; nothing is dropped in to move.
    for (const char* vista : {"listView", "treeView"})
        if (auto* v = d->findChild<QAbstractItemView*>(QLatin1String(vista))) {
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
            v->setAcceptDrops(false);
            v->setDragDropMode(QAbstractItemView::NoDragDrop);
            for (QShortcut* atajo : v->findChildren<QShortcut*>())
                atajo->setEnabled(false);
        }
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

// "Propiedades" of the print dialog: each report keeps its own page, so neither its paper size, nor its
// orientation, nor its margins are offered (the report would undo them), nor the unit they are given in.
void sinAjustesDePagina(QWidget* dlg)
{
    for (const char* nombre : {"pageSizeCombo", "pageWidth", "pageHeight", "portrait", "landscape", "reverseLandscape",
                               "reversePortrait", "topMargin", "bottomMargin", "leftMargin", "rightMargin", "unitCombo"})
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
            sinAjustesDePagina(static_cast<QWidget*>(o));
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
