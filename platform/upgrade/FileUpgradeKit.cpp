/*
 * Keeps the kit's registrations and options in one function-local state object, created on first
 * use. Registering a file installs upgradeStructure as the engine's structure check. The BadFile
 * option installs or removes the observer that writes the first damaged file into the program's
 * section of the settings file, where recordedBadFile and clearRecordedBadFile read and blank it.
 */
#include "platform/upgrade/FileUpgradeKit.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/DataFile.h"
#include "platform/engine/EngineErrors.h"
#include "platform/ini/IniFile.h"
#include "platform/upgrade/StructureUpgrade.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

struct KitState {
    std::string iniFileName = ".\\fm3.ini";
    bool recordBadFile = false;
    std::string programName = "kvtapp";
    std::vector<RegisteredFile> files;
    std::vector<AlternateFieldName> alternates;
};

KitState& kit()
{
    static KitState state;
    return state;
}

// Storage that SQLite itself found damaged, as opposed to a value that does not fit its field.
bool damagedStorage(const EngineError& error)
{
    // An extended SQLite result code carries its primary code in the low byte, so an extended
    // corruption code still compares equal to SQLITE_CORRUPT.
    const int primary = error.fileErrorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool recordDamagedFile(const EngineError& error)
{
    // Returns true only when the settings file names this file after the call. It records nothing
    // when recording is off, the error is not storage damage, or no file is named.
    if (!kit().recordBadFile || !damagedStorage(error) || error.file.empty()) return false;
    const std::string recorded = recordedBadFile();
    if (!recorded.empty()) return recorded == error.file;  // the first damaged file waits for its repair
    iniPut(kit().iniFileName, upgradeIniSection(), "BadFile", error.file);
    // Read back instead of trusting iniPut, so the result reflects what the settings file actually
    // holds.
    return recordedBadFile() == error.file;
}

} // namespace

void ds_SetOption(std::string_view option, std::string_view value)
{
    if (equalIgnoringCase(option, "inifilename")) kit().iniFileName = std::string(value);
    if (equalIgnoringCase(option, "BadFile")) {
        // Only the exact value "1" turns recording on; any other value turns it off and removes
        // the observer.
        kit().recordBadFile = value == "1";
        setDataFaultObserver(kit().recordBadFile ? &recordDamagedFile : nullptr);
    }
}

void ds_AlternateFieldName(std::string_view field, std::string_view alternate)
{
    kit().alternates.push_back({std::string(field), std::string(alternate)});
}

void ds_UsingFile(const FileDecl& declaration, std::string_view label, std::string_view prefix, int version)
{
    kit().files.push_back({&declaration, std::string(label), std::string(prefix), version});
    setStructureCheck(&upgradeStructure);
}

void resetFileUpgradeKit()
{
    kit() = KitState{};
    setStructureCheck(nullptr);
    setDataFaultObserver(nullptr);
}

const std::vector<RegisteredFile>& registeredFiles() { return kit().files; }

const RegisteredFile* registeredFile(const FileDecl& declaration)
{
    for (const RegisteredFile& f : kit().files)
        if (f.declaration == &declaration) return &f;
    return nullptr;
}

const std::vector<AlternateFieldName>& alternateFieldNames() { return kit().alternates; }

std::string upgradeIniSection() { return kit().programName; }
void setUpgradeProgramName(std::string_view name) { kit().programName = std::string(name); }

std::string recordedBadFile()
{
    std::string value = iniGet(kit().iniFileName, upgradeIniSection(), "BadFile");
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

bool clearRecordedBadFile() { return iniPut(kit().iniFileName, upgradeIniSection(), "BadFile", ""); }

std::vector<std::string> alternateColumnsFor(std::string_view prefix, std::string_view column)
{
    std::vector<std::string> out;
    for (const AlternateFieldName& a : kit().alternates) {
        // An entry without a colon has no prefix part and never matches.
        const std::size_t colon = a.field.find(':');
        if (colon == std::string::npos) continue;
        // Both halves compare ignoring case, so field "APRunP:RunNo" matches prefix "aprunp" with
        // column "RUNNO".
        if (equalIgnoringCase(std::string_view(a.field).substr(0, colon), prefix) &&
            equalIgnoringCase(std::string_view(a.field).substr(colon + 1), column))
            out.push_back(a.alternate);
    }
    return out;
}

} // namespace kvt
