#include "platform/assets/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/assets/AssetParser.h"

namespace platform {

namespace {

// Closes the descriptor on every way out of Read.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TextFile::Status TextFile::Read(const std::string& path, std::string& text, std::string& reason) {
    text.clear();
    // Non-blocking, so that opening a FIFO returns at once; the type is checked on what was
    // opened, not on the name, so nothing can be swapped in between.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        reason = std::strerror(errno);
        return Status::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return Status::NotRegular;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > AssetParser::kMaxBytes) {
        reason = AssetParser::TooLarge(size);
        return Status::TooLarge;
    }
    text.resize(size);
    std::size_t done = 0;
    // A file that grows while it is read is cut at the size it had when opened.
    while (done < size) {
        const ssize_t got = ::read(file.fd, text.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            text.clear();
            return Status::CannotRead;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return Status::Read;
}

}  // namespace platform
