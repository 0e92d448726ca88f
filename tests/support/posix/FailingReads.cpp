// Loaded into a program under test with LD_PRELOAD: every read(2) of the file that ORVO_FAIL_READS_OF names (by
// its last path part) fails with EIO once the file's offset has reached ORVO_FAIL_READS_AFTER bytes, as a failing
// disk would fail them.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    using ReadFunction = ssize_t (*)(int, void*, size_t);
    static const ReadFunction realRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    const char* name = std::getenv("ORVO_FAIL_READS_OF");
    const char* after = std::getenv("ORVO_FAIL_READS_AFTER");
    if (name && after) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            const char* slash = std::strrchr(path, '/');
            if (std::strcmp(slash ? slash + 1 : path, name) == 0 && lseek(fd, 0, SEEK_CUR) >= std::atoll(after)) {
                errno = EIO;
                return -1;
            }
        }
    }
    return realRead(fd, buffer, size);
}
