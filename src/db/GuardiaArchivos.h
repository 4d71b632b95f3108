#pragma once
#include <string>
#include <vector>

// The process-wide guard on the files of the company databases this process has open.
//
// SQLite's locks are POSIX locks, which Linux drops for the whole process as soon as any descriptor of the
// file is closed; a file opened for writing can also be truncated under SQLite. So while a connection holds
// a database, this library defines the C library's path calls (open, openat, creat, fopen, freopen,
// truncate, rename, renameat, renameat2, unlink, unlinkat, remove, their 64-bit and fortified forms, and
// link, linkat, symlink, symlinkat, mkdir, mkdirat, mknod, mknodat, mkfifo, mkfifoat, which make a new
// name): a call that names the database, its -wal, -shm or -journal (by name in its folder, also those not
// yet created and with ending slashes dropped; a call that opens or truncates also by device and inode, and
// a symbolic link by the name it leads to) fails with EACCES, whoever makes it (Qt's dialogs, the printers,
// the spreadsheet writers, any later code). Removing or renaming another hard link of a database leaves it
// whole and is allowed. SQLite alone gets the real calls, through its own system-call table.
namespace db {

// Gives SQLite the real open and unlink. Called by every program's start-up (and again before each
// connection opens: later calls do nothing). Returns true once the guard stands.
bool instalarGuardiaArchivos();

// Counted by absolute path, as ArchivosBase registers them.
void guardarBase(const char* rutaAbsoluta);
void soltarBase(const char* rutaAbsoluta);

// True when `ruta` (relative to the working folder) names a guarded file.
bool rutaGuardada(const char* ruta);

// The absolute paths of the databases guarded now.
std::vector<std::string> rutasGuardadas();

} // namespace db
