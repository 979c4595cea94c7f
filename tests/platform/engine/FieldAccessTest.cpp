// Fields reached by their declaration: conversions, clearing and copies by label.
#include "EngineFixture.h"

#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"

namespace kvt::enginetest {
namespace {

// Dereferences the lookup unchecked, so the name must be a field of the Person layout.
const FieldDecl& personField(const char* name) { return *PersonRecord::layout().field(name); }

// One conversion case: stored is written with setFieldText, and readBack and asDecimal are what
// fieldText and fieldDecimal must then return.
struct TextCase {
    const char* what;
    const char* field;
    const char* stored;    // set as text
    const char* readBack;  // read as text
    const char* asDecimal;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class TextConversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextConversion, StoresTheNumberATextSpellsAndReadsItBack)
{
    const TextCase& c = GetParam();
    PersonRecord rec;
    setFieldText(personField(c.field), &rec, c.stored);
    EXPECT_EQ(fieldText(personField(c.field), &rec), c.readBack);
    EXPECT_EQ(fieldDecimal(personField(c.field), &rec), Decimal::fromText(c.asDecimal));
}

// In the last case, DEPT is STRING<10>, so the 12 letters of "Departmental" keep their first 10,
// "Department". Text with no number reads as a decimal 0.
INSTANTIATE_TEST_SUITE_P(Cases, TextConversion,
                         ::testing::Values(TextCase{"LONG from digits", "NO", "123", "123", "123"},
                                           TextCase{"LONG from a fraction loses it", "NO", " -12.9", "-12", "-12"},
                                           TextCase{"LONG from words is zero", "NO", "twelve", "0", "0"},
                                           TextCase{"BYTE wraps to its width", "FLAG", "257", "1", "1"},
                                           TextCase{"DECIMAL rounds half away from zero", "AMOUNT", "-2.345", "-2.35", "-2.35"},
                                           TextCase{"DECIMAL drops trailing zeros in text", "AMOUNT", "12.50", "12.5", "12.5"},
                                           TextCase{"REAL keeps the shortest text", "RATE", "0.1", "0.1", "0.1"},
                                           TextCase{"STRING is cut to its width", "DEPT", "Departmental", "Department", "0"}),
                         [](const auto& info) { return caseName(info.param.what); });

// Element numbers start at 1, so 2 is TAGS[1]. TAGS holds 3 elements, so a write to element 4
// changes nothing, and reading it gives the 8 blanks of an empty element.
TEST(FieldAccess, ArraysAreNumberedFromOneAndOutOfRangeIsIgnored)
{
    PersonRecord rec;
    const FieldDecl& tags = personField("TAGS");
    setFieldText(tags, &rec, "second", 2);
    setFieldText(tags, &rec, "nowhere", 4);
    EXPECT_EQ(rec.TAGS[1], "second");
    EXPECT_EQ(fieldText(tags, &rec, 4), "        ");
    setFieldInteger(personField("SPLITS"), &rec, 7, 2);
    EXPECT_EQ(rec.SPLITS[1].value(), Decimal(7));
    // SPLITS is DECIMAL<9,4>, so 0.00005 has one digit too many and rounds half away from zero to
    // 0.0001.
    setFieldReal(personField("SPLITS"), &rec, 0.00005, 1);
    EXPECT_EQ(rec.SPLITS[0].value(), Decimal::fromText("0.0001"));
    // RATE was never set, so it reads as integer 0.
    EXPECT_EQ(fieldInteger(personField("RATE"), &rec), 0);
}

TEST(FieldAccess, ClearingGivesBlanksAndZerosOrHighestValues)
{
    PersonRecord rec;
    rec.NO = 5;
    rec.SURNAME = "x";
    rec.AMOUNT = 3;
    clearRecord(PersonRecord::layout(), &rec);
    EXPECT_EQ(rec.NO, 0);
    EXPECT_EQ(rec.SURNAME.str(), std::string(20, ' '));
    EXPECT_TRUE(rec.AMOUNT.isZero());
    // Sets every field to its highest value. A LONG reaches 2147483647, a SHORT 32767 and a BYTE
    // 255, and text is filled with 0xFF bytes.
    clearRecordHigh(PersonRecord::layout(), &rec);
    EXPECT_EQ(rec.NO, 2147483647);
    EXPECT_EQ(rec.CODE, 32767);
    EXPECT_EQ(rec.FLAG, 255);
    EXPECT_EQ(rec.AMOUNT.value(), Decimal::fromText("99999999999.99"));
    EXPECT_EQ(rec.SURNAME.str(), std::string(20, '\xff'));
}

TEST(FieldAccess, CopyByLabelConvertsAndLeavesFieldsTheSourceLacks)
{
    PersonRecord person;
    person.NO = 4711;
    person.SURNAME = "Johnson-Smith";
    person.AMOUNT = Decimal::fromText("12.99");
    person.RATE = 2.675;
    person.TAGS[0] = "a";
    person.TAGS[1] = "b";
    person.TAGS[2] = "c";
    SummaryRecord summary;
    summary.OTHER = "kept";
    // Fields are matched by name. SURNAME is cut to the 5 characters of the summary's field,
    // AMOUNT 12.99 drops its fraction to the LONG 12, and RATE rounds into two decimal places.
    // Only 2 of the 3 TAGS elements fit. OTHER has no match in Person, so it keeps its value.
    copyRecordByName(PersonRecord::layout(), &person, SummaryRecord::layout(), &summary);
    EXPECT_EQ(summary.NO, "4711");
    EXPECT_EQ(summary.SURNAME, "Johns");
    EXPECT_EQ(summary.AMOUNT, 12);
    EXPECT_EQ(summary.RATE.value(), Decimal::fromText("2.68"));
    EXPECT_EQ(summary.TAGS[0], "a");
    EXPECT_EQ(summary.TAGS[1], "b");
    EXPECT_EQ(summary.OTHER, "kept");

    PersonRecord back;
    back.DEPT = "untouched";
    // Copied back, the text "4711" becomes the LONG 4711. DEPT has no match in Summary, so it is
    // left as it was.
    copyRecordByName(SummaryRecord::layout(), &summary, PersonRecord::layout(), &back);
    EXPECT_EQ(back.NO, 4711);
    EXPECT_EQ(back.SURNAME, "Johns");
    EXPECT_EQ(back.DEPT, "untouched");
}

} // namespace
} // namespace kvt::enginetest
