// Layouts of the name lists, the award and timesheet files and the work files and memory copies.
#include <gtest/gtest.h>

#include <string>

#include "data/FileNames.h"
#include "data/records/AAllowance.h"
#include "data/records/ALeave.h"
#include "data/records/AllNames.h"
#include "data/records/AwardItems.h"
#include "data/records/Awards.h"
#include "data/records/BanCodes.h"
#include "data/records/ClassList.h"
#include "data/records/DedNames.h"
#include "data/records/Departments.h"
#include "data/records/ETP_m.h"
#include "data/records/PayNames.h"
#include "data/records/RESC.h"
#include "data/records/Reports.h"
#include "data/records/Retp.h"
#include "data/records/SunNames.h"
#include "data/records/SuperFunds.h"
#include "data/records/SuperStream.h"
#include "data/records/TSAward.h"
#include "data/records/Timesheet.h"
#include "data/records/Tracking.h"
#include "data/records/m_Emp26.h"
#include "data/records/m_Employee.h"
#include "data/records/m_PaySlip.h"
#include "data/records/m_Pays.h"
#include "data/records/m_resc.h"

namespace kvt {
namespace {

// One row of the file table. The memoBind column doubles as the memo check: a non-empty value
// means exactly one memo, named NOTES, bound under that name.
struct FileCase {
    const FileDecl& (*decl)();
    const char* prefix;
    Driver driver;
    bool perThread;
    const std::string* nameVariable;  // nullptr: stored under `constantName`
    const char* constantName;
    bool createWhenMissing;
    int recordBytes;
    int fields;
    int keys;
    const char* memoBind;  // "" when the file has no memo
};

// The disk files RESC, Retp, SuperStream and Reports are per-thread and carry a fixed path or name
// in constantName with a nullptr name variable. Only SuperStream and Reports are not created when
// missing, and Reports alone uses the Dat driver.
const FileCase kFiles[] = {
    {decl_AllNames, "ALN", Driver::TopSpeed, false, &AllNamesFileName, "", true, 155, 21, 3, ""},
    {decl_DedNames, "DED", Driver::TopSpeed, false, &DedNamesFileName, "", true, 114, 11, 2, ""},
    {decl_PayNames, "PNA", Driver::TopSpeed, false, &PayNamesFileName, "", true, 146, 17, 3, ""},
    {decl_SunNames, "SUN", Driver::TopSpeed, false, &SunNamesFileName, "", true, 80, 3, 2, ""},
    {decl_BanCodes, "BCO", Driver::TopSpeed, false, &BanCodesFileName, "", true, 95, 3, 3, ""},
    {decl_SuperFunds, "SUP", Driver::TopSpeed, false, &SuperFundsFileName, "", true, 849, 11, 4, "SUP:Notes"},
    {decl_Tracking, "TRA", Driver::TopSpeed, false, &TrackingFileName, "", true, 656, 11, 4, ""},
    {decl_ClassList, "CLA", Driver::TopSpeed, false, &ClassListFileName, "", true, 503, 5, 4, ""},
    {decl_Departments, "DEP", Driver::TopSpeed, false, &DepartmentsFileName, "", true, 20, 1, 2, ""},
    {decl_Awards, "AWA", Driver::TopSpeed, false, &AwardsFileName, "", true, 380, 18, 4, ""},
    {decl_AwardItems, "AWI", Driver::TopSpeed, false, &AwardItemsFileName, "", true, 126, 9, 3, ""},
    {decl_AAllowance, "AAL", Driver::TopSpeed, false, &AAllowanceFileName, "", true, 54, 5, 6, ""},
    {decl_ALeave, "ALE", Driver::TopSpeed, false, &ALeaveFileName, "", true, 105, 12, 4, ""},
    {decl_TSAward, "TSA", Driver::TopSpeed, false, &TSAwardFileName, "", true, 85, 11, 5, ""},
    {decl_Timesheet, "TIM", Driver::TopSpeed, false, &TimesheetFileName, "", true, 564, 12, 4, ""},
    // The memory copies hold the whole e-mail address (99 bytes, as the employee record).
    {decl_m_Employee, "MEMP", Driver::Memory, false, nullptr, "M_Employee", true, 4262, 96, 7, "mEMP:Notes"},
    {decl_m_Emp26, "MEMP26", Driver::Memory, false, nullptr, "M_Employee26", true, 4262, 96, 7, "mEMP26:Notes"},
    {decl_m_Pays, "MPAY", Driver::Memory, false, nullptr, "MPAYS", true, 1161, 63, 10, ""},
    {decl_ETP_m, "ETP", Driver::Memory, false, nullptr, "ETP_m", true, 793, 44, 3, ""},
    // TRANSACTION holds a whole transaction number (DECIMAL(7,0), as the pay record).
    {decl_m_PaySlip, "M_PSLIP", Driver::Memory, false, nullptr, "M_Pslip", true, 165, 9, 3, ""},
    {decl_m_resc, "MRESC", Driver::Memory, true, nullptr, "m_resc", true, 1808, 11, 1, ""},
    {decl_RESC, "RES", Driver::TopSpeed, true, nullptr, "..\\data\\RESC.D", true, 52, 5, 1, ""},
    {decl_Retp, "RETP", Driver::TopSpeed, true, nullptr, "RETP", true, 132, 4, 2, ""},
    {decl_SuperStream, "SS", Driver::TopSpeed, true, nullptr, "..\\data\\SuperStream.tps", false, 704, 15, 1, ""},
    {decl_Reports, "RE3", Driver::Dat, true, nullptr, "..\\data\\Reports.dat", false, 62059, 58, 2, ""},
};

TEST(RecordsC, FilesMatchTheFileTable)
{
    for (const FileCase& c : kFiles) {
        const FileDecl& d = c.decl();
        SCOPED_TRACE(d.label);
        ASSERT_NE(d.layout, nullptr);
        const RecordLayout& l = *d.layout;
        EXPECT_EQ(d.prefix, c.prefix);
        EXPECT_EQ(d.driver, c.driver);
        EXPECT_EQ(d.perThread, c.perThread);
        EXPECT_EQ(d.nameVariable, c.nameVariable);
        EXPECT_EQ(d.constantName, c.constantName);
        EXPECT_EQ(d.createWhenMissing, c.createWhenMissing);
        EXPECT_EQ(l.recordBytes(), c.recordBytes);
        EXPECT_EQ(int(l.fields.size()), c.fields);
        EXPECT_EQ(int(l.keys.size()), c.keys);

        const std::string memoBind = c.memoBind;
        // Asserted before memos[0] is read, so a file that should have a memo but declares none
        // stops here.
        ASSERT_EQ(d.memos.size(), memoBind.empty() ? 0u : 1u);
        if (!memoBind.empty()) {
            EXPECT_EQ(d.memos[0].name, "NOTES");
            EXPECT_EQ(d.memos[0].bindName, memoBind);
        }

        int primaries = 0;
        for (const KeyDecl& k : l.keys) {
            // primary() adds as 0 or 1, so two primary keys in one layout fail the check after the
            // loop.
            primaries += k.primary();
            EXPECT_TRUE(k.noCase()) << k.name;
            for (const KeyComponent& kc : k.components)
                EXPECT_NE(l.field(kc.field), nullptr) << k.name << " names " << kc.field;
        }
        EXPECT_LE(primaries, 1);
    }
}

// Offsets in the stored record are the running sum of the fields before; checking a field near
// the end of each big layout catches a wrong width or a field left out anywhere before it.
struct FieldCase {
    const FileDecl& (*decl)();
    const char* field;
    int storedOffset;
    FieldType type;
    int bytes;
    int dim;
};

// Each row also pins the field's type, byte width and array dimension. For m_resc, SUPER holds 144
// reals of 8 bytes, which is 1152 bytes, so SUPERNAMES sits at 296 + 1152 = 1448.
const FieldCase kFields[] = {
    {decl_SuperFunds, "ID_PRODUCT", 799, FieldType::String, 50, 1},
    {decl_Tracking, "REVERSEORDER", 446, FieldType::String, 210, 1},
    {decl_AwardItems, "NO", 4, FieldType::String, 20, 1},  // text here, LONG in Awards and TSAward
    {decl_Awards, "EXTRAVAL", 340, FieldType::Real, 8, 5},
    {decl_TSAward, "TIMEFROM", 23, FieldType::Time, 4, 1},
    {decl_Timesheet, "CLASS", 309, FieldType::String, 255, 1},
    {decl_ETP_m, "EXTRAVAL", 460, FieldType::Decimal, 6, 5},
    {decl_ETP_m, "UNTAXEDCOMP", 773, FieldType::String, 20, 1},
    {decl_m_Employee, "NO", 0, FieldType::String, 20, 1},
    {decl_m_Employee, "REPORTSTOPOSITION", 1209, FieldType::String, 30, 1},
    {decl_m_Employee, "EMAILADDRESS", 4118, FieldType::String, 99, 1},
    {decl_m_Employee, "TAG", 4261, FieldType::Byte, 1, 1},
    {decl_m_Emp26, "TAG", 4261, FieldType::Byte, 1, 1},
    {decl_m_PaySlip, "TRANSACTION", 8, FieldType::Decimal, 7, 1},
    {decl_m_Pays, "PAYRUNNO", 1109, FieldType::Long, 4, 1},
    {decl_m_Pays, "ANNUALSALARYAMOUNT", 1121, FieldType::String, 40, 1},
    {decl_m_resc, "SUPER", 296, FieldType::Real, 8, 144},
    {decl_m_resc, "SUPERNAMES", 1448, FieldType::String, 30, 12},
    {decl_Reports, "TOTALON", 55459, FieldType::Decimal, 1, 150},
    {decl_Reports, "FIELDFONTCOLOR", 58509, FieldType::Long, 4, 50},
    {decl_Reports, "FIELDEXTRAOPTIONS", 61759, FieldType::Byte, 1, 300},
};

TEST(RecordsC, FieldsSitAtTheirStoredOffsets)
{
    for (const FieldCase& c : kFields) {
        const RecordLayout& l = *c.decl().layout;
        SCOPED_TRACE(c.decl().label + ":" + c.field);
        // fieldIndex gives a negative value for an unknown name. The assertion then ends the test
        // before fields[index] is read.
        const int index = l.fieldIndex(c.field);
        ASSERT_GE(index, 0);
        // Sums bytes times dim over the fields before the index, the same rule the stored record
        // follows.
        int offset = 0;
        for (int i = 0; i < index; ++i)
            offset += l.fields[i].bytes * l.fields[i].dim;
        const FieldDecl& f = l.fields[index];
        EXPECT_EQ(offset, c.storedOffset);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.bytes, c.bytes);
        EXPECT_EQ(f.dim, c.dim);
    }
}

// The twins share one field list but not their keys: only m_Emp26 refuses a repeated number.
TEST(RecordsC, EmployeeCopiesDifferOnlyInTheNumberKey)
{
    // Keys are compared position by position, so both copies must list the same key names in the
    // same order.
    const RecordLayout& memp = *decl_m_Employee().layout;
    const RecordLayout& memp26 = *decl_m_Emp26().layout;
    ASSERT_EQ(memp.keys.size(), memp26.keys.size());
    for (std::size_t i = 0; i < memp.keys.size(); ++i) {
        SCOPED_TRACE(memp.keys[i].name);
        EXPECT_EQ(memp.keys[i].name, memp26.keys[i].name);
        // BY_NO is left out of the attribute comparison because its duplicates flag is the one
        // expected difference, which is checked below.
        if (memp.keys[i].name != "BY_NO") {
            EXPECT_EQ(memp.keys[i].attrs, memp26.keys[i].attrs);
        }
    }
    EXPECT_TRUE(memp.key("BY_NO")->duplicates());
    EXPECT_FALSE(memp26.key("BY_NO")->duplicates());
    // The keys share a name but keep their own descriptions, each carrying the copy's own prefix.
    EXPECT_EQ(memp26.key("FBTNO_K")->description, "mEMP26:FbtNo_K");
}

} // namespace
} // namespace kvt
