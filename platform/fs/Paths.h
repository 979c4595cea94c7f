#pragma once
// Windows-style paths ("..\Data\Settings.Ini", "C:\Pay\ACME.TPS\!Employee") on the Linux file
// system.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kvt {

// Maps a Windows-style path to a path on this machine, so that names written for a
// case-insensitive file system keep reaching the same files:
// - "\" and "/" both separate components; runs of separators count as one.
// - A drive ("C:") stands for the root: "C:\Pay\A.TPS" is "/Pay/A.TPS". A drive without a
//   separator after it ("C:A.TPS") is taken from the current folder, as is any path that does
//   not begin with a separator. A leading "\\" (a network name) is also taken from the root.
// - "." and ".." are resolved by name, before anything is looked up; ".." never climbs above
//   the root.
// - Blanks and dots at the end of the last component are dropped, as Windows drops them, so a
//   space-padded name reaches its file.
// - Each component is looked up in the folder found so far: the exact spelling first, then a
//   spelling that differs only in ASCII letter case (the first in name order when there are
//   several). A component that does not exist, and everything after it, keeps the spelling
//   given, so a new file is created as it was named.
// - The text ends at a NUL character.
// The result is absolute unless the current folder cannot be read; an empty text gives an
// empty path.
std::filesystem::path mapPath(std::string_view windowsPath);

// How many names (apart from letter case) the indexes of the folders looked in hold now; it
// follows what the folders hold, for watching the memory they take.
std::size_t folderIndexNamesHeld();

// A table inside a multi-table data file is addressed as "<file>\!<table>".
struct TableAddress {
    std::string file;
    std::string table;  // empty when the name addresses a whole file
};

// Splits at the last "\!"; trailing blanks of both parts are dropped. A name without "\!" is a
// file of its own.
TableAddress splitTableAddress(std::string_view name);

// Where a stored file lies, as a message names it to the person reading it: the path of the file
// on this machine, followed for a table of a multi-table file by ", table " and the table's name.
// The program's own names ("..\data\RESC.D", "ACME.TPS\!Employee") mean nothing outside it.
std::string shownFileName(std::string_view name);

// Text from data (a name, a number, a date) made fit to be one part of a file name: the path
// separators "\" and "/", the drive mark ":", control characters and every ".." are removed,
// so the result can neither leave the folder it is put into nor name another drive.
std::string safeFileNamePart(std::string_view text);

// The folder of that name beside the current folder: the current folder's parent followed by
// the name and "\" (the name and "\" alone when the current folder cannot be read).
std::string folderBesideCurrent(std::string_view name);

} // namespace kvt
