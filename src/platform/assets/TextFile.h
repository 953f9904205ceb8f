#pragma once

#include <string>

namespace platform {

// Reads a whole file named by the user or by the data: an asset, an input script. Only a
// regular file is read, so a path to /dev/zero or a FIFO is refused at once instead of read
// forever or waited on, and a file over the asset size limit (AssetParser::kMaxBytes) is
// refused before any of it is read.
class TextFile {
public:
    enum class Status { Read, CannotOpen, NotRegular, TooLarge, CannotRead };

    // On failure leaves text empty and says why in reason, without the path ("No such file or
    // directory", "not a regular file", "larger than the 16 MB limit for an asset (N bytes)"):
    // callers name the file in their own form.
    static Status Read(const std::string& path, std::string& text, std::string& reason);
};

}  // namespace platform
