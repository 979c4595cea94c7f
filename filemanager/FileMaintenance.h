#pragma once
// What the data-file manager does to one data file, without any window: the rows it lists, the
// record count and disk name of a file, building its keys, packing and freshening it.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/DataFile.h"

namespace kvt {

// The labels the manager lists, in character-code order.
std::vector<std::string> managedFileLabels();
// "TOPSPEED", or the older flat-file driver's name for the one file kept in that format.
std::string driverNameOf(const FileDecl& decl);

// The file's name without the "\!" and table part ("C:\Pay\ACME.TPS\!Employee" gives
// "C:\Pay\ACME.TPS").
std::string diskNameOf(const std::string& storageName);
// The database file a data file lives in, mapped to this file system.
std::string databasePathOf(const std::string& storageName);

struct RowFacts {
    std::string records = "?";
    std::string diskName;
};
// Info, Create and Freshen: opens the file read-only, others may read and write, and reads its
// record count and disk name; `create` makes a missing file. A file already open stays open.
RowFacts refreshRow(DataFile& file, bool create);

// Rebuilds every key index the table has, telling `keyBuilt` the key's label and the
// percentage done after each; a false answer stops the build. Opens and closes the file.
// Answers 0, the engine error of the open, or kFileSystemError with `why` when a key failed.
int buildKeys(DataFile& file, const std::function<bool(const std::string& keyLabel, int percent)>& keyBuilt,
              std::string& why);
// Gives the space of deleted records back to the file system: the whole database the file is in,
// unless it is among `packedDatabases` already (packed, or its pack failed and was answered so
// once); it is added there. On a failure `database` names the database file as the system names
// it and `why` says why.
int packFile(DataFile& file, std::set<std::string>& packedDatabases, std::string& database, std::string& why);
// Copies the records into a new table of the declared structure, in one transaction, keeping
// every stored value, the record numbers and the columns the declaration does not know.
int freshenFile(DataFile& file, EngineError& error);

} // namespace kvt
