#pragma once
// The properties the fuzz targets check on any input, as functions that say what went wrong
// (empty when nothing did). The fuzzers call them on generated inputs; the corpus test calls them
// on every file of the seed corpora, so an input once found stays checked.
#include <filesystem>
#include <string>
#include <string_view>

namespace kvt::fuzz {

// The address book's reader on `bytes` as a vCard file: every property it reads, written again
// in its card's version and read back, has the same group, name, parameters and values; and the
// first contact, renamed through the store (a file in `folder`), reads back renamed with every
// other contact as it was.
std::string addressBookProblem(std::string_view bytes, const std::filesystem::path& folder);

// The settings-file reader on `bytes` as an INI file: setting one entry, or adding one, leaves
// every other entry reading as it did, and the entry set reads back as set.
std::string settingsFileProblem(std::string_view bytes);

} // namespace kvt::fuzz
