#pragma once
// The data files the file-upgrade kit knows, each with its structure version, and the stored
// names of the fields that were renamed.
#include <string_view>

namespace kvt {

struct UpgradeRegistrationRow {
    std::string_view label;
    std::string_view prefix;
    int version;
};

// The 34 registered files, in registration order.
const UpgradeRegistrationRow* upgradeRegistrationRows(int& count);

// The kit's options, the alternate names and the files, once per process.
void registerFilesForUpgrade();

} // namespace kvt
