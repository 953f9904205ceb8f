#pragma once
#include <cstddef>

namespace platform {

// Writes every byte to a file descriptor, retrying short writes and interrupted calls; false
// when the descriptor stops taking bytes (a full disk, a closed pipe).
bool WriteAll(int fd, const void* data, size_t bytes);

}  // namespace platform
