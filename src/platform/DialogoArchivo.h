#pragma once
#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

class QWidget;

// Icons and type names of a file dialog's entries chosen from the name alone. Qt's own provider reads the
// start of a file whose name does not tell its type; opening and closing the company database's files
// would drop SQLite's locks on them (see db/ArchivosBase.h).
class IconosPorNombre : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase tipos_;
};

// The open-file dialog of the program: Qt's own (never the desktop's, which reads files for previews),
// with IconosPorNombre; "" when cancelled. A company database file this process has open is refused:
// reading it would drop the locks that keep another copy from deleting its log.
QString elegirArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro, const QString& carpeta);

// Every file dialog of the process, and every folder listing inside a window (the print dialog completes
// its output file's name from one), is Qt's own and gets IconosPorNombre before it lists anything: a
// listing is read by the event loop, after the window is polished. The print dialog refuses as its output
// file the program's settings, the databases of the companies of mAvo.ini and their side files, and any
// file holding a database, and prints a relative name into the working folder. Called once the
// application exists; later calls do nothing.
void protegerDialogosDeArchivo();
