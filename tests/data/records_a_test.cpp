// The company, settings and employee files must match the stored records byte for byte: a
// field of the wrong width or a missing key shifts or loses data of every record read back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/FileNames.h"
#include "data/records/AmendPaySum.h"
#include "data/records/Company.h"
#include "data/records/Compo.h"
#include "data/records/EMPAllowance.h"
#include "data/records/EmailPrefs.h"
#include "data/records/EmpBanks.h"
#include "data/records/EmpDeduction.h"
#include "data/records/EmpLeave.h"
#include "data/records/EmpRates.h"
#include "data/records/EmpSuper.h"
#include "data/records/Employee.h"
#include "data/records/FBT.h"
#include "data/records/Preferences.h"

namespace kvt {
namespace {

// One key checked in detail. Its attrs are compared after kNoCase is added, because every key must
// be case-insensitive anyway.
struct ExpectedKey {
    std::string name;
    std::string description;
    unsigned attrs;
    bool autoNumber;
    std::string components;  // "FIELD,-FIELD": a minus marks a descending component
};

// Writes a key's components back in the ExpectedKey text form, so a whole key compares as one
// string. A key on DEPARTMENT then NO, both ascending, gives "DEPARTMENT,NO". A key with no
// components gives an empty string.
std::string componentText(const KeyDecl& k)
{
    std::string text;
    for (const KeyComponent& c : k.components)
        text += (text.empty() ? "" : ",") + std::string(c.descending ? "-" : "") + c.field;
    return text;
}

// One row per file. decl is the function that returns the declaration. nameVariable is compared by
// address, so it must point at the very string object the declaration holds. spotKeys defaults to
// empty, so most rows check no key in detail.
struct ExpectedFile {
    const FileDecl& (*decl)();
    std::string prefix;
    bool perThread;
    const std::string* nameVariable;
    int recordBytes;
    std::size_t fields;
    std::size_t keys;
    std::vector<MemoDecl> memos;
    // Stored offsets of a few fields, ending with the last field of the record.
    std::vector<std::pair<std::string, int>> offsets;
    std::vector<ExpectedKey> spotKeys = {};
};

// Sums bytes times dim for every field before the named one, so an array of 3 fields of 8 bytes
// moves the offset by 24. It returns -1 when the name is absent, and that fails the comparison
// with any expected offset.
int storedOffset(const RecordLayout& layout, const std::string& name)
{
    int offset = 0;
    for (const FieldDecl& f : layout.fields) {
        if (f.name == name) return offset;
        offset += f.bytes * f.dim;
    }
    return -1;
}

TEST(CompanyAndEmployeeRecords, DeclarationsMatchStoredLayouts)
{
    const std::vector<ExpectedFile> files = {
        {decl_Company, "COM", false, &CompanyFileName, 1030, 34, 4, {},
         {{"BSB", 570}, {"ACCOUNTNO", 577}, {"SPARELONG", 1026}},
         {{"BY_QIFFILE", "COM:By_QifFile", 0u, false, "QIFFILE"}}},
        {decl_Preferences, "DEF", false, &PreferencesFileName, 13124, 111, 0, {{"TEXTUREFILE", 0, ""}},
         {{"DISABLEWIZZARDS", 64}, {"ACCOUNTNO", 1871}, {"COMPANYNAME", 2484}, {"ACCOUNTNAME", 3106},
          {"VESKOFILE", 12723}, {"BRANCHNO", 13004}, {"SPARESTRING3", 13104}}},
        {decl_EmailPrefs, "EPREF", true, &EmailPrefsFileName, 1180, 5, 1, {}, {{"BODY", 180}}},
        {decl_Employee, "EMP", false, &EmployeeFileName, 4294, 99, 6, {{"NOTES", 4096, "EMP:Notes"}},
         {{"EXTRAITEM", 975}, {"NORMALRATE", 1105}, {"CUSTOMFIELDS", 1462}, {"TFNDATE", 4074},
          {"DESTINATION_PAYSUMMARY", 4205}, {"WORKINGHOLIDAY", 4293}},
         {{"BY_NO", "Employees By Number", kPrimary | kOptional, true, "NO"},
          {"BY_DEPT", "EMP:By_Dept", kDuplicates | kOptional, false, "DEPARTMENT,NO"},
          {"BY_SORTBY", "EMP:By_SortBy", kDuplicates, false, ""}}},
        {decl_EmpRates, "EMR", false, &EmpRatesFileName, 568, 8, 5, {}, {{"CLASS", 313}}},
        {decl_EMPAllowance, "EMA", false, &EMPAllowanceFileName, 585, 10, 5, {}, {{"EXTRAVAL", 569}}},
        {decl_EmpDeduction, "EMD", false, &EmpDeductionFileName, 71, 9, 3, {}, {{"REDUCINGBAL", 70}}},
        {decl_EmpLeave, "EML", false, &EmpLeaveFileName, 97, 9, 4, {}, {{"NORMALHOURSONLY", 96}}},
        {decl_EmpBanks, "EMB", false, &EmpBanksFileName, 86, 9, 3, {}, {{"AMOUNT_TYPE", 77}},
         {{"BY_SORTBY", "EMB:By_SOrtBy", kDuplicates, false, ""}}},
        {decl_EmpSuper, "ESU", false, &EmpSuperFileName, 321, 11, 3, {}, {{"PRODUCTID", 291}}},
        {decl_AmendPaySum, "APS", true, &AmendPaySumFileName, 275, 7, 2, {}, {{"COMMENT", 20}},
         {{"EMPDATE_K", "aps:EMPDATE_K", kOptional, false, "ID_EMP,-YEAR"}}},
        {decl_FBT, "FBT", false, &FBTFileName, 65, 6, 4, {}, {{"EXEMPT", 64}}},
        {decl_Compo, "CPO", false, &CompoFileName, 287, 16, 3, {}, {{"INSPC", 285}}},
    };

    for (const ExpectedFile& e : files) {
        const FileDecl& d = e.decl();
        SCOPED_TRACE(d.label);
        ASSERT_NE(d.layout, nullptr);
        const RecordLayout& layout = *d.layout;

        EXPECT_EQ(d.prefix, e.prefix);
        EXPECT_EQ(d.driver, Driver::TopSpeed);
        EXPECT_EQ(d.perThread, e.perThread);
        EXPECT_EQ(d.nameVariable, e.nameVariable);
        EXPECT_TRUE(d.createWhenMissing);
        EXPECT_EQ(layout.recordBytes(), e.recordBytes);
        EXPECT_EQ(layout.fields.size(), e.fields);
        EXPECT_EQ(layout.keys.size(), e.keys);

        // The memo count is asserted before the loop indexes both lists, so a missing memo stops
        // this file instead of reading past the end of d.memos.
        ASSERT_EQ(d.memos.size(), e.memos.size());
        for (std::size_t i = 0; i < e.memos.size(); ++i) {
            EXPECT_EQ(d.memos[i].name, e.memos[i].name);
            EXPECT_EQ(d.memos[i].size, e.memos[i].size);
            EXPECT_EQ(d.memos[i].bindName, e.memos[i].bindName);
        }

        // The count stays 0 for a file that declares no keys, such as Preferences, and more than
        // one primary key fails below.
        int primaries = 0;
        for (const KeyDecl& k : layout.keys) {
            SCOPED_TRACE(k.name);
            EXPECT_TRUE(k.noCase());
            primaries += k.primary() ? 1 : 0;
            for (const KeyComponent& c : k.components)
                EXPECT_NE(layout.field(c.field), nullptr) << c.field;
        }
        EXPECT_LE(primaries, 1);

        for (const auto& [name, offset] : e.offsets)
            EXPECT_EQ(storedOffset(layout, name), offset) << name;
        // The last expected offset must belong to the record's final field. A field dropped from
        // the end, or added after it, therefore fails even when every listed offset still matches.
        ASSERT_FALSE(e.offsets.empty());
        EXPECT_EQ(layout.fields.back().name, e.offsets.back().first);

        for (const ExpectedKey& ek : e.spotKeys) {
            SCOPED_TRACE(ek.name);
            const KeyDecl* k = layout.key(ek.name);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->description, ek.description);
            // attrs must equal the listed flags plus kNoCase exactly, so a flag declared beyond
            // those listed also fails.
            EXPECT_EQ(k->attrs, ek.attrs | kNoCase);
            EXPECT_EQ(k->autoNumber, ek.autoNumber);
            EXPECT_EQ(componentText(*k), ek.components);
        }
    }
}

} // namespace
} // namespace kvt
