#pragma once
// What a path given as a database file turns out to be, found without creating, changing or
// blocking on anything: a FIFO or a device is never opened, a regular file is only read, and a
// database is asked for its schema once (waiting out another program's lock as every read does).
#include <filesystem>
#include <string>

namespace kvt {

enum class DatabaseFileState {
    Usable,
    Missing,
    Folder,
    NotARegularFile,   // a FIFO, a device, a socket
    PermissionDenied,
    NotADatabase,      // empty, text, truncated, damaged, or any other kind of file
    InUse,             // another program holds a lock on it
};

// `detail` receives the system's or the storage's own words, when there are any.
DatabaseFileState probeDatabaseFile(const std::filesystem::path& path, std::string* detail = nullptr);

} // namespace kvt
