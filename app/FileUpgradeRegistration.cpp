/*
 * Registers the program's data files with the file-upgrade kit. It also sets the program's file
 * name (only when a Qt application exists), the kit's options, and the stored field names that map
 * onto renamed fields. Each row of kRows is declared with its label, prefix and structure version.
 * A label that findFileDecl does not know is skipped without a message, but the alternate names
 * tied to it are still registered.
 */
#include "app/FileUpgradeRegistration.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <string>

#include "data/FileList.h"
#include "platform/upgrade/FileUpgradeKit.h"

namespace kvt {

namespace {

struct UpgradeRegistrationRow {
    std::string_view label;
    std::string_view prefix;
    int version;
};

// The element count in the array type must be kept equal to the rows listed whenever a row is
// added or removed.
constexpr std::array<UpgradeRegistrationRow, 34> kRows{{
    {"A_StpPayRunParent", "APRunP", 0}, {"AllNames", "ALN", 3},       {"AmendPaySum", "aps", 0},
    {"Company", "COM", 3},             {"Compo", "CPO", 1},           {"DedNames", "DED", 2},
    {"EMPAllowance", "EMA", 3},        {"EmailPrefs", "EPref", 0},    {"EmpBanks", "EMB", 3},
    {"EmpDeduction", "EMD", 2},        {"EmpLeave", "EML", 2},        {"EmpRates", "EMR", 3},
    {"EmpSuper", "ESU", 6},            {"Employee", "EMP", 10},       {"FBT", "FBT", 2},
    {"PayAllowance", "PAA", 3},        {"PayBanks", "PAB", 2},        {"PayCommission", "PAC", 0},
    {"PayDeduction", "PAD", 1},        {"PayLeave", "PAL", 3},        {"PayRates", "PAR", 3},
    {"PaySundries", "PAS", 2},         {"PaySuper", "PSU", 4},        {"Pays", "PAY", 15},
    {"Preferences", "DEF", 19},        {"RESC", "RES", 0},            {"Retp", "Retp", 0},
    {"StpPayRun", "PRun", 0},          {"StpPayRunParent", "PRunP", 0}, {"StpPayRunParent_EFY", "PRunPE", 0},
    {"StpPayRun_EFY", "PRunE", 0},     {"SuperFunds", "SUP", 5},      {"SuperStream", "SS", 0},
    {"Timesheet", "TIM", 0},
}};

} // namespace

void registerFilesForUpgrade()
{
    // Without an application instance the program name is left as the kit has it, so this can run
    // before the QApplication exists.
    if (QCoreApplication::instance())
        setUpgradeProgramName(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
    ds_SetOption("inifilename", ".\\fm3.ini");
    ds_SetOption("BadFile", "1");
    // The second declaration over the stored pay-run parents reads that table's field names.
    for (const char* field : {"RunNo", "DateRun", "TotalValue", "DisplayString", "StatusFlag"})
        ds_AlternateFieldName(std::string("APRunP:") + field, std::string("PRunP:") + field);
    // Employee, Preferences and SuperFunds each get one prefixed stored name mapped to the bare
    // field name, added right after that label's row is handled.
    for (const UpgradeRegistrationRow& row : kRows) {
        if (const FileDecl* decl = findFileDecl(row.label)) ds_UsingFile(*decl, row.label, row.prefix, row.version);
        if (row.label == "Employee") ds_AlternateFieldName("EMP:Notes", "Notes");
        if (row.label == "Preferences") ds_AlternateFieldName("DEF:TextureFile", "TextureFile");
        if (row.label == "SuperFunds") ds_AlternateFieldName("SUP:Notes", "Notes");
    }
}

} // namespace kvt
