// Definitions of the C library's own path calls: no fortified inline wrappers, no 64-bit renames.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "db/GuardiaArchivos.h"
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guarded databases, read without a lock: the check runs inside every open of the process, also in a
// child between fork and exec, where a lock another thread held would never be released. Each slot holds
// an absolute path (never freed, so a reader never meets a freed one) and how many connections hold it;
// only registration takes the mutex.
constexpr int kRanuras = 256;
struct Ranura {
    std::atomic<const char*> ruta{nullptr};
    std::atomic<int> cuenta{0};
};
Ranura gRanuras[kRanuras];
std::atomic<int> gGuardadas{0};
std::mutex gRegistro;
// A call made while the check runs (a library's hook) goes straight through.
thread_local bool tDentro = false;

const char* const kSufijos[] = {"", "-wal", "-shm", "-journal"};

template <typename F>
F real(const char* nombre)
{
    // RTLD_NEXT: the definition this one hides (the C library's, or a sanitizer's in front of it).
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

bool mismoArchivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// `a` + `b` into `out` (PATH_MAX); false when it does not fit.
bool juntar(char* out, const char* a, size_t na, const char* b)
{
    const size_t nb = std::strlen(b);
    if (na + nb + 1 > PATH_MAX)
        return false;
    std::memcpy(out, a, na);
    std::memcpy(out + na, b, nb + 1);
    return true;
}

// `ruta` without its ending slashes, in `buf` (PATH_MAX) when it had any: "x/" names x to mkdir and
// rename. "/" stays.
const char* sinBarraFinal(const char* ruta, char* buf)
{
    size_t n = std::strlen(ruta);
    if (n < 2 || ruta[n - 1] != '/')
        return ruta;
    while (n > 1 && ruta[n - 1] == '/')
        --n;
    if (n + 1 > PATH_MAX)
        return ruta;
    std::memcpy(buf, ruta, n);
    buf[n] = '\0';
    return buf;
}

// `ruta` relative to `dirfd`: does it name a guarded file? By its folder and name (also a file not yet
// created). `seguir`: the call reaches the file itself (open, truncate), so a symbolic link counts as the
// file it leads to and another name of the same file (device and inode) counts too; otherwise the call
// acts on the name alone (remove, rename, make), and removing another hard link of a database leaves it
// whole. Nothing here allocates or locks.
bool guardada(int dirfd, const char* ruta, bool seguir)
{
    if (!ruta || !*ruta || gGuardadas.load(std::memory_order_acquire) == 0 || tDentro)
        return false;
    tDentro = true;
    struct Salida {
        ~Salida() { tDentro = false; }
    } salida;
    const int errnoAntes = errno;
    char limpia[PATH_MAX];
    ruta = sinBarraFinal(ruta, limpia);

    // A symbolic link counts as the name it leads to, also one not created yet: opening a link to the
    // missing -journal would create the journal.
    char resuelta[PATH_MAX];
    if (seguir) {
        char destino[PATH_MAX];
        for (int vuelta = 0; vuelta < 40; ++vuelta) {
            struct stat enlace {};
            if (fstatat(dirfd, ruta, &enlace, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(enlace.st_mode))
                break;
            const ssize_t n = readlinkat(dirfd, ruta, destino, sizeof destino - 1);
            if (n <= 0)
                break;
            destino[n] = '\0';
            // A relative target is relative to the link's folder.
            const char* b = destino[0] == '/' ? nullptr : std::strrchr(ruta, '/');
            const size_t na = b ? size_t(b - ruta + 1) : 0;
            if (na + size_t(n) + 1 > PATH_MAX)
                break;
            char junto[PATH_MAX];
            std::memcpy(junto, ruta, na);
            std::memcpy(junto + na, destino, size_t(n) + 1);
            std::memcpy(resuelta, junto, na + size_t(n) + 1);
            if (sinBarraFinal(resuelta, junto) == junto)
                std::strcpy(resuelta, junto); // a link to "x/" leads to x
            ruta = resuelta;
        }
    }

    // The folder and name the call names.
    char carpeta[PATH_MAX];
    const char* barra = std::strrchr(ruta, '/');
    const char* nombre = barra ? barra + 1 : ruta;
    if (!barra)
        std::strcpy(carpeta, ".");
    else if (!juntar(carpeta, ruta, barra == ruta ? 1 : size_t(barra - ruta), ""))
        return false;
    struct stat stCarpeta {}, stArchivo {}, st {};
    const bool hayCarpeta = *nombre && fstatat(dirfd, carpeta, &stCarpeta, 0) == 0;
    const bool hayArchivo = seguir && fstatat(dirfd, ruta, &stArchivo, 0) == 0 && S_ISREG(stArchivo.st_mode);

    bool si = false;
    char otra[PATH_MAX];
    for (int i = 0; i < kRanuras && !si; ++i) {
        if (gRanuras[i].cuenta.load(std::memory_order_acquire) <= 0)
            continue;
        const char* r = gRanuras[i].ruta.load(std::memory_order_acquire);
        if (!r)
            continue;
        const char* corte = std::strrchr(r, '/');
        if (!corte)
            continue;
        const char* nombreBase = corte + 1;
        const size_t largoBase = std::strlen(nombreBase);
        bool mismaCarpeta = false;
        if (hayCarpeta && juntar(otra, r, corte == r ? 1 : size_t(corte - r), ""))
            mismaCarpeta = stat(otra, &st) == 0 && mismoArchivo(stCarpeta, st);
        for (const char* sufijo : kSufijos) {
            if (mismaCarpeta && std::strncmp(nombre, nombreBase, largoBase) == 0
                && std::strcmp(nombre + largoBase, sufijo) == 0) {
                si = true;
                break;
            }
            if (hayArchivo && juntar(otra, r, std::strlen(r), sufijo) && stat(otra, &st) == 0
                && mismoArchivo(st, stArchivo)) {
                si = true;
                break;
            }
        }
    }
    errno = errnoAntes;
    return si;
}

bool negar(int dirfd, const char* ruta, bool seguir)
{
    if (!guardada(dirfd, ruta, seguir))
        return false;
    errno = EACCES;
    return true;
}

bool creaOAbre(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

// SQLite's own calls: the real ones.
using FnOpen = int (*)(const char*, int, ...);
using FnUnlink = int (*)(const char*);
int sqliteOpen(const char* ruta, int flags, int modo)
{
    static const auto fn = real<FnOpen>("open");
    return fn ? fn(ruta, flags, modo) : (errno = ENOSYS, -1);
}
int sqliteUnlink(const char* ruta)
{
    static const auto fn = real<FnUnlink>("unlink");
    return fn ? fn(ruta) : (errno = ENOSYS, -1);
}

bool ponerLlamadasReales()
{
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall)
        return false;
    return vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&sqliteOpen)) == SQLITE_OK
           && vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&sqliteUnlink)) == SQLITE_OK;
}

// Before main, so that no connection of any library opens a file with the guarded calls.
[[maybe_unused]] const bool gInstalada = db::instalarGuardiaArchivos();

} // namespace

namespace db {

bool instalarGuardiaArchivos()
{
    static const bool hecho = ponerLlamadasReales();
    return hecho;
}

void guardarBase(const char* rutaAbsoluta)
{
    instalarGuardiaArchivos();
    std::lock_guard<std::mutex> l(gRegistro);
    int libre = -1;
    for (int i = 0; i < kRanuras; ++i) {
        const char* r = gRanuras[i].ruta.load(std::memory_order_relaxed);
        if (r && std::strcmp(r, rutaAbsoluta) == 0) {
            if (gRanuras[i].cuenta.fetch_add(1, std::memory_order_release) == 0)
                gGuardadas.fetch_add(1, std::memory_order_release);
            return;
        }
        if (libre < 0 && !r)
            libre = i; // never used
    }
    if (libre < 0)
        for (int i = 0; i < kRanuras && libre < 0; ++i)
            if (gRanuras[i].cuenta.load(std::memory_order_relaxed) == 0)
                libre = i; // a slot of a database closed since: its old path stays readable (never freed)
    if (libre < 0)
        return; // more databases open at once than any process of this program holds
    gRanuras[libre].ruta.store(strdup(rutaAbsoluta), std::memory_order_release);
    gRanuras[libre].cuenta.store(1, std::memory_order_release);
    gGuardadas.fetch_add(1, std::memory_order_release);
}

void soltarBase(const char* rutaAbsoluta)
{
    std::lock_guard<std::mutex> l(gRegistro);
    for (int i = 0; i < kRanuras; ++i) {
        const char* r = gRanuras[i].ruta.load(std::memory_order_relaxed);
        if (r && std::strcmp(r, rutaAbsoluta) == 0 && gRanuras[i].cuenta.load(std::memory_order_relaxed) > 0) {
            if (gRanuras[i].cuenta.fetch_sub(1, std::memory_order_release) == 1)
                gGuardadas.fetch_sub(1, std::memory_order_release);
            return;
        }
    }
}

bool rutaGuardada(const char* ruta) { return guardada(AT_FDCWD, ruta, true); }

std::vector<std::string> rutasGuardadas()
{
    std::vector<std::string> rutas;
    std::lock_guard<std::mutex> l(gRegistro);
    for (const Ranura& r : gRanuras)
        if (const char* ruta = r.ruta.load(std::memory_order_relaxed); ruta && r.cuenta.load(std::memory_order_relaxed) > 0)
            rutas.emplace_back(ruta);
    return rutas;
}

} // namespace db

// The C library's path calls, as the program sees them.
extern "C" {

#define QX_MODO(flags)                                                                                           \
    mode_t modo = 0;                                                                                             \
    if (creaOAbre(flags)) {                                                                                      \
        va_list ap;                                                                                              \
        va_start(ap, flags);                                                                                     \
        modo = mode_t(va_arg(ap, int));                                                                          \
        va_end(ap);                                                                                              \
    }

int open(const char* ruta, int flags, ...)
{
    QX_MODO(flags)
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<FnOpen>("open");
    return fn ? fn(ruta, flags, modo) : (errno = ENOSYS, -1);
}

int open64(const char* ruta, int flags, ...)
{
    QX_MODO(flags)
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<FnOpen>("open64");
    return fn ? fn(ruta, flags, modo) : (errno = ENOSYS, -1);
}

int __open_2(const char* ruta, int flags)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, int)>("__open_2");
    return fn ? fn(ruta, flags) : (errno = ENOSYS, -1);
}

int __open64_2(const char* ruta, int flags)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, int)>("__open64_2");
    return fn ? fn(ruta, flags) : (errno = ENOSYS, -1);
}

int openat(int dirfd, const char* ruta, int flags, ...)
{
    QX_MODO(flags)
    if (negar(dirfd, ruta, true))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int, ...)>("openat");
    return fn ? fn(dirfd, ruta, flags, modo) : (errno = ENOSYS, -1);
}

int openat64(int dirfd, const char* ruta, int flags, ...)
{
    QX_MODO(flags)
    if (negar(dirfd, ruta, true))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int, ...)>("openat64");
    return fn ? fn(dirfd, ruta, flags, modo) : (errno = ENOSYS, -1);
}

int __openat_2(int dirfd, const char* ruta, int flags)
{
    if (negar(dirfd, ruta, true))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int)>("__openat_2");
    return fn ? fn(dirfd, ruta, flags) : (errno = ENOSYS, -1);
}

int __openat64_2(int dirfd, const char* ruta, int flags)
{
    if (negar(dirfd, ruta, true))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int)>("__openat64_2");
    return fn ? fn(dirfd, ruta, flags) : (errno = ENOSYS, -1);
}

int creat(const char* ruta, mode_t modo)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, mode_t)>("creat");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, -1);
}

int creat64(const char* ruta, mode_t modo)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, mode_t)>("creat64");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, -1);
}

FILE* fopen(const char* ruta, const char* modo)
{
    if (negar(AT_FDCWD, ruta, true))
        return nullptr;
    static const auto fn = real<FILE* (*)(const char*, const char*)>("fopen");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, nullptr);
}

FILE* fopen64(const char* ruta, const char* modo)
{
    if (negar(AT_FDCWD, ruta, true))
        return nullptr;
    static const auto fn = real<FILE* (*)(const char*, const char*)>("fopen64");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, nullptr);
}

FILE* freopen(const char* ruta, const char* modo, FILE* f)
{
    if (negar(AT_FDCWD, ruta, true))
        return nullptr;
    static const auto fn = real<FILE* (*)(const char*, const char*, FILE*)>("freopen");
    return fn ? fn(ruta, modo, f) : (errno = ENOSYS, nullptr);
}

FILE* freopen64(const char* ruta, const char* modo, FILE* f)
{
    if (negar(AT_FDCWD, ruta, true))
        return nullptr;
    static const auto fn = real<FILE* (*)(const char*, const char*, FILE*)>("freopen64");
    return fn ? fn(ruta, modo, f) : (errno = ENOSYS, nullptr);
}

int truncate(const char* ruta, off_t largo)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, off_t)>("truncate");
    return fn ? fn(ruta, largo) : (errno = ENOSYS, -1);
}

int truncate64(const char* ruta, off64_t largo)
{
    if (negar(AT_FDCWD, ruta, true))
        return -1;
    static const auto fn = real<int (*)(const char*, off64_t)>("truncate64");
    return fn ? fn(ruta, largo) : (errno = ENOSYS, -1);
}

int rename(const char* de, const char* a)
{
    if (negar(AT_FDCWD, de, false) || negar(AT_FDCWD, a, false))
        return -1;
    static const auto fn = real<int (*)(const char*, const char*)>("rename");
    return fn ? fn(de, a) : (errno = ENOSYS, -1);
}

int renameat(int dirDe, const char* de, int dirA, const char* a)
{
    if (negar(dirDe, de, false) || negar(dirA, a, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int, const char*)>("renameat");
    return fn ? fn(dirDe, de, dirA, a) : (errno = ENOSYS, -1);
}

int renameat2(int dirDe, const char* de, int dirA, const char* a, unsigned int flags)
{
    if (negar(dirDe, de, false) || negar(dirA, a, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return fn ? fn(dirDe, de, dirA, a, flags) : (errno = ENOSYS, -1);
}

int unlink(const char* ruta)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<FnUnlink>("unlink");
    return fn ? fn(ruta) : (errno = ENOSYS, -1);
}

int unlinkat(int dirfd, const char* ruta, int flags)
{
    if (negar(dirfd, ruta, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int)>("unlinkat");
    return fn ? fn(dirfd, ruta, flags) : (errno = ENOSYS, -1);
}

int remove(const char* ruta)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*)>("remove");
    return fn ? fn(ruta) : (errno = ENOSYS, -1);
}

// Calls that make a new name: a link, a folder, a device or a pipe named as a database's file (the
// -journal while the database is open) would make every later open fail or hang.
int link(const char* de, const char* a)
{
    if (negar(AT_FDCWD, a, false))
        return -1;
    static const auto fn = real<int (*)(const char*, const char*)>("link");
    return fn ? fn(de, a) : (errno = ENOSYS, -1);
}

int linkat(int dirDe, const char* de, int dirA, const char* a, int flags)
{
    if (negar(dirA, a, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return fn ? fn(dirDe, de, dirA, a, flags) : (errno = ENOSYS, -1);
}

int symlink(const char* destino, const char* ruta)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*, const char*)>("symlink");
    return fn ? fn(destino, ruta) : (errno = ENOSYS, -1);
}

int symlinkat(const char* destino, int dirfd, const char* ruta)
{
    if (negar(dirfd, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*, int, const char*)>("symlinkat");
    return fn ? fn(destino, dirfd, ruta) : (errno = ENOSYS, -1);
}

int mkdir(const char* ruta, mode_t modo)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*, mode_t)>("mkdir");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, -1);
}

int mkdirat(int dirfd, const char* ruta, mode_t modo)
{
    if (negar(dirfd, ruta, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, mode_t)>("mkdirat");
    return fn ? fn(dirfd, ruta, modo) : (errno = ENOSYS, -1);
}

int mknod(const char* ruta, mode_t modo, dev_t dispositivo)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*, mode_t, dev_t)>("mknod");
    return fn ? fn(ruta, modo, dispositivo) : (errno = ENOSYS, -1);
}

int mknodat(int dirfd, const char* ruta, mode_t modo, dev_t dispositivo)
{
    if (negar(dirfd, ruta, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, mode_t, dev_t)>("mknodat");
    return fn ? fn(dirfd, ruta, modo, dispositivo) : (errno = ENOSYS, -1);
}

int mkfifo(const char* ruta, mode_t modo)
{
    if (negar(AT_FDCWD, ruta, false))
        return -1;
    static const auto fn = real<int (*)(const char*, mode_t)>("mkfifo");
    return fn ? fn(ruta, modo) : (errno = ENOSYS, -1);
}

int mkfifoat(int dirfd, const char* ruta, mode_t modo)
{
    if (negar(dirfd, ruta, false))
        return -1;
    static const auto fn = real<int (*)(int, const char*, mode_t)>("mkfifoat");
    return fn ? fn(dirfd, ruta, modo) : (errno = ENOSYS, -1);
}

} // extern "C"
