// Loaded into another program with LD_PRELOAD, it makes the system calls of a
// durable write fail as a failing disk or file system makes them fail, and logs
// the permissions each new file is created with. ZELVARA_FAIL names what fails:
//   folder-sync   every fsync of a folder fails with EIO
//   no-replace    every rename that must not replace (renameat2 with
//                 RENAME_NOREPLACE, and link) fails with EIO
//   replace       every rename that replaces (rename) fails with EIO
//   fat           as on FAT or exFAT through FUSE: renameat2 with
//                 RENAME_NOREPLACE fails with EINVAL, link, fchmod and fchown
//                 with EPERM
// ZELVARA_CREATE_LOG names a file that gets one line "<mode in octal> <path>"
// for each file opened with O_CREAT.

// Std
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Platform
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failing(const char *what)
{
    const char *fail = std::getenv("ZELVARA_FAIL");
    return fail != nullptr && std::strcmp(fail, what) == 0;
}

template<typename Function>
Function *next(const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

void logCreate(const char *path, mode_t mode)
{
    const char *log = std::getenv("ZELVARA_CREATE_LOG");
    if (log == nullptr)
        return;
    // fopen opens through the C library's own entry, not back through this file.
    if (FILE *file = std::fopen(log, "a")) {
        std::fprintf(file, "%o %s\n", unsigned(mode), path);
        std::fclose(file);
    }
}

using OpenFunction = int(const char *, int, ...);

// The mode of a file opened with O_CREAT, the one argument an open may have after its flags.
mode_t creationMode(int flags, std::va_list args)
{
    return (flags & O_CREAT) != 0 ? mode_t(va_arg(args, int)) : mode_t(0);
}

// cppcheck 2.10 takes a call through a pointer to a variadic function for the pointer
// itself, hence the suppressions.
int openLogged(OpenFunction *real, const char *path, int flags, mode_t mode)
{
    if ((flags & O_CREAT) == 0) {
        // cppcheck-suppress CastAddressToIntegerAtReturn
        return real(path, flags);
    }
    logCreate(path, mode);
    // cppcheck-suppress CastAddressToIntegerAtReturn
    return real(path, flags, mode);
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static auto *real = next<int(int)>("fsync");
    struct stat status = {};
    if (failing("folder-sync") && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int renameat2(int oldDir, const char *oldPath, int newDir, const char *newPath, unsigned int flags)
{
    static auto *real = next<int(int, const char *, int, const char *, unsigned int)>("renameat2");
    if ((failing("no-replace") || failing("fat")) && (flags & RENAME_NOREPLACE) != 0) {
        errno = failing("fat") ? EINVAL : EIO;
        return -1;
    }
    return real(oldDir, oldPath, newDir, newPath, flags);
}

int rename(const char *oldPath, const char *newPath)
{
    static auto *real = next<int(const char *, const char *)>("rename");
    if (failing("replace")) {
        errno = EIO;
        return -1;
    }
    return real(oldPath, newPath);
}

int link(const char *oldPath, const char *newPath)
{
    static auto *real = next<int(const char *, const char *)>("link");
    if (failing("no-replace") || failing("fat")) {
        errno = failing("fat") ? EPERM : EIO;
        return -1;
    }
    return real(oldPath, newPath);
}

int fchmod(int fd, mode_t mode)
{
    static auto *real = next<int(int, mode_t)>("fchmod");
    if (failing("fat")) {
        errno = EPERM;
        return -1;
    }
    return real(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    static auto *real = next<int(int, uid_t, gid_t)>("fchown");
    if (failing("fat")) {
        errno = EPERM;
        return -1;
    }
    return real(fd, owner, group);
}

int open(const char *path, int flags, ...)
{
    static auto *real = next<OpenFunction>("open");
    std::va_list args;
    va_start(args, flags);
    const mode_t mode = creationMode(flags, args);
    va_end(args);
    return openLogged(real, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static auto *real = next<OpenFunction>("open64");
    std::va_list args;
    va_start(args, flags);
    const mode_t mode = creationMode(flags, args);
    va_end(args);
    return openLogged(real, path, flags, mode);
}

} // extern "C"
