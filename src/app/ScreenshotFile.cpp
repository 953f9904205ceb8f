#include "app/ScreenshotFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// The PNG encoder's output, written as it comes; the first failed write is kept.
struct Sink {
    int fd = -1;
    int error = 0;
};

void WriteChunk(void* context, void* data, int size) {
    Sink& sink = *static_cast<Sink*>(context);
    const char* bytes = static_cast<const char*>(data);
    size_t left = size > 0 ? static_cast<size_t>(size) : 0;
    while (left > 0 && sink.error == 0) {
        const ssize_t n = ::write(sink.fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink.error = n < 0 ? errno : EIO;
            return;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
}

// A name beside the target no other run picks: the process id sets it apart.
std::string PartName(const std::string& path, int attempt) {
    return path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

int OpenPart(const std::string& path, std::string& part) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        part = PartName(path, attempt);
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// "cannot write the screenshot PATH: WHAT: REASON", each part only when there is one.
bool Fail(const std::string& path, const std::string& what, int code, std::string& error) {
    error = "cannot write the screenshot " + path;
    if (!what.empty()) error += ": " + what;
    if (code != 0) error += std::string(": ") + std::strerror(code);
    return false;
}

}  // namespace

bool ScreenshotFile::Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                           std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return Fail(path, "no picture to write", 0, error);
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return Fail(path, "not a regular file", 0, error);

    std::string part;
    Sink sink;
    sink.fd = OpenPart(path, part);
    if (sink.fd < 0) return Fail(path, "cannot create a file there", errno, error);
    const bool encoded = stbi_write_png_to_func(WriteChunk, &sink, width, height, 4, rgba.data(), width * 4) != 0;
    // The data must be on the disk before the name points at it, or a crash could leave an
    // empty picture under the target's name.
    if (sink.error == 0 && encoded && ::fsync(sink.fd) != 0) sink.error = errno;
    if (::close(sink.fd) != 0 && sink.error == 0) sink.error = errno;
    if (sink.error == 0 && !encoded) sink.error = ENOMEM;
    if (sink.error == 0 && ::rename(part.c_str(), path.c_str()) != 0) sink.error = errno;
    if (sink.error != 0) {
        ::unlink(part.c_str());
        return Fail(path, "", sink.error, error);
    }
    return true;
}

}  // namespace app
