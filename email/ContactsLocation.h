#pragma once
// Where the address book lies: the file named by ".\KVTAPP.INI" [Mail] Contacts (a path as the
// program's settings give paths, see mapPath), else contacts.vcf in the program's folder of the
// user's data, $XDG_DATA_HOME/kvtapp (~/.local/share/kvtapp when XDG_DATA_HOME is not set).
#include <filesystem>

namespace kvt {

struct ContactsLocation {
    std::filesystem::path file;
    bool isDefault = false;  // the program's own folder, made when the first contact is added
};

ContactsLocation contactsLocation();

} // namespace kvt
