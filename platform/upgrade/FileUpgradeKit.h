#pragma once
// The file-structure upgrade kit. The program registers each data file with the structure
// version it declares, and the stored names of fields that were renamed; from then on every
// open of a registered file first brings an older stored table to the declared structure
// (StructureUpgrade.h), and a file found damaged is recorded in the kit's settings file so that
// the next start offers to repair it.
//
// Each database keeps the structure version of its upgraded tables in the table
// "StructureVersions" (TableName, Version). A table with no row there is taken to be of the
// declared structure unless it holds a declared field under an alternate name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Declaration.h"

namespace kvt {

struct AlternateFieldName {
    std::string field;      // "APRunP:RunNo": the declared field, with the registered prefix text
    std::string alternate;  // "PRunP:RunNo": the name its data may be stored under
};

struct RegisteredFile {
    const FileDecl* declaration = nullptr;
    std::string label;
    std::string prefix;  // the prefix text the fields are registered under ("APRunP")
    int version = 0;
};

// "inifilename" (the settings file, default ".\fm3.ini") and "BadFile" ("1": record a data file
// that failed while it was used). Unknown options are ignored.
void ds_SetOption(std::string_view option, std::string_view value);
void ds_AlternateFieldName(std::string_view field, std::string_view alternate);
void ds_UsingFile(const FileDecl& declaration, std::string_view label, std::string_view prefix, int version);
// Forgets every registration and option (tests).
void resetFileUpgradeKit();

const std::vector<RegisteredFile>& registeredFiles();
const RegisteredFile* registeredFile(const FileDecl& declaration);
const std::vector<AlternateFieldName>& alternateFieldNames();

// The section the kit's entries are kept under: the program's file name without its folder.
std::string upgradeIniSection();
void setUpgradeProgramName(std::string_view name);
// The "BadFile" entry of this program's section; blank when none is recorded.
std::string recordedBadFile();
bool clearRecordedBadFile();

// The stored column that holds `column` (a declared column name, no prefix) of a file
// registered under `prefix`, by the alternate names; empty when there is none.
std::vector<std::string> alternateColumnsFor(std::string_view prefix, std::string_view column);

} // namespace kvt
