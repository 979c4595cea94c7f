#pragma once
// Writing a whole buffer to a file descriptor.
#include <string_view>

namespace kvt {

// Writes every byte, going on after a write that was interrupted or took only part; false when
// the system refuses (errno says why).
bool writeAll(int fd, std::string_view bytes);

} // namespace kvt
