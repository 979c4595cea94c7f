#pragma once
// Reading and replacing the address book's file. Only a regular file is read or replaced (a
// link is followed to the file it names); a replacement is written beside the file, flushed to
// disk and renamed over it, so the file is changed whole or not at all.
#include <filesystem>
#include <functional>
#include <string>

namespace kvt::contacts {

struct StoreFileText {
    bool exists = false;
    std::string bytes;
    std::string error;  // empty when read, or when there is no file
};

StoreFileText readStoreFile(const std::filesystem::path& file);

// Says what is wrong with the bytes read back from the written replacement; empty when nothing.
using ReadBackCheck = std::function<std::string(const std::string& writtenBytes)>;

// Empty when written; otherwise why the file is unchanged. The replacement is read back from
// the disk and given to `check` before it takes the file's place. An existing file keeps its
// permissions; a new one is readable by its owner only, as address books hold personal details.
std::string replaceStoreFile(const std::filesystem::path& file, const std::string& bytes, const ReadBackCheck& check);

} // namespace kvt::contacts
