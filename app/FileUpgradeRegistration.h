#pragma once
// The data files the file-upgrade kit knows, each with its structure version, and the stored
// names of the fields that were renamed.

namespace kvt {

// The kit's options, the alternate names and the files, once per process.
void registerFilesForUpgrade();

} // namespace kvt
