// Single members of the payload where a rule decides them: text as entered, the payer's ABN,
// branch and postcode, a payee without queue row or employee record, the TFN declaration by tax
// scale code, the finalisation and the gross of a run worked out by the export.
#include "StpExportFixture.h"

#include <optional>
#include <vector>

#include "platform/json/JsonText.h"
#include "stp/StpPayeeElement.h"

namespace kvt::stptest {
namespace {

// Fixture helpers that build the payload in memory and read single members back exactly as the
// formatted file would show them, so each rule can be checked without writing or parsing a file.
class StpPayloadValues : public StpExportFixture {
protected:
    // Formats the whole payload tree, CR LF and TAB layout included, so a test can search it for
    // exact member lines.
    static std::string text(const StpExportArguments& a) { return formatJson(BuildStpPayload(a)); }

    // Walks the named members in order and throws a runtime_error naming the first one missing, so
    // a wrong path fails with that name rather than through a null pointer. The returned reference
    // points into the node passed in, which must outlive it.
    static const JsonNode& at(const JsonNode& node, std::initializer_list<const char*> path)
    {
        const JsonNode* n = &node;
        for (const char* name : path) {
            n = n->member(name);
            if (!n) throw std::runtime_error(std::string("no member ") + name);
        }
        return *n;
    }
    // Payees are counted from 0 in the order the EmployeeData array holds them.
    static const JsonNode& payee(const JsonNode& root, std::size_t index)
    {
        return at(root, {"EmployeeData"}).children().at(index);
    }
    // A member's value as the file shows it.
    static std::string written(const JsonNode& node)
    {
        // The node becomes the only member "x" of a fresh object, so formatJson writes it just as
        // it stands in a file. Because "x" is the first key, the first " : " is always the one
        // after it, even when the value itself contains " : ". The slice then ends before the last
        // CR LF, the one before the closing brace.
        JsonNode holder = JsonNode::object();
        holder.add("x", node);
        const std::string all = formatJson(holder);
        const std::size_t from = all.find(" : ") + 3;
        return all.substr(from, all.rfind("\r\n") - from);
    }
};

// Text is written as entered, but for a whole "0", which is written "" wherever it stands (an
// allowance named "0" then has no name member). A text holding the bytes the payload's own
// values are made of, an escaped quote beside a 0 or ' : 0,', keeps them all.
TEST_F(StpPayloadValues, TextIsWrittenAsEnteredButAWhole0IsEmpty)
{
    useCompany(R"(
[Employee]
NO=7 | SURNAME="Smith"" : 0," | FIRST_NAME=True | OTHERNAME="0" | STREET1=0 | STREET2=Level 2 </b> 1/5 |
    PHONE="Jo""0" |
    CITY="Esc)" "\x1B" R"(ape" | TAXFILENO=False | EMPSTATUS=Active | PAYPERIOD=Fortnightly
)");
    // A start date of "0" is expected as an empty PayeeStartDate.
    addScreenRow({.id = 7, .inbGross = "100", .startDate = "0"});
    addPayee({.id = 7});
    // An allowance named "0": its name is a whole zero, so the payload must carry no
    // AllowanceOtherName member.
    addAllowance(7, "Other", "0", "5");

    const std::string payload = text(payRunArguments());
    // Each expected line carries its trailing comma or CR LF and TABs, so a match also pins what
    // stands next to it; the last one proves AllowanceAmount comes right after AllowanceType, with
    // no name member between them.
    for (const char* line : {
             "\"FamilyName\" : \"Smith\\\" : 0,\",",
             "\"FirstName\" : \"True\",",
             "\"OtherName\" : \"\",",
             "\"TFN\" : \"False\",",
             "\"AddressLine1\" : \"\",",
             "\"AddressLine2\" : \"Level 2 <\\/b> 1/5\",",
             "\"Suburb\" : \"Esc\\u001bape\",",
             "\"PhoneNumber\" : \"Jo\\\"0\",",
             "\"PayeeStartDate\" : \"\",",
             "\"AllowanceType\" : \"Other\",\r\n\t\t\t\t\t\t\"AllowanceAmount\" : 5.00",
         })
        EXPECT_NE(payload.find(line), std::string::npos) << line << "\n" << payload;
    EXPECT_EQ(payload.find("AllowanceOtherName"), std::string::npos) << payload;
}

TEST_F(StpPayloadValues, PayerNumbersBranchAndPostcode)
{
    // Inputs, then the expected written forms, quotes included. Spaces are dropped from the
    // number: in these rows a number starting with 0 goes to PayerWPN and leaves PayerABN empty
    // ("00 123 456 789" gives WPN 00123456789), and otherwise it is PayerABN even when short ("12
    // 345" gives 12345). Branch "  7" and "003" are both written "7" and "3"; "" and "0" give "".
    // The postcode is padded to four digits: 800 gives "0800", 0 gives "0000".
    struct Case {
        const char* abn;
        const char* branch;
        const char* postcode;
        const char* payerAbn;
        const char* payerWpn;
        const char* payerBranch;
        const char* writtenPostcode;
    } cases[] = {
        {"51 824 753 556", "", "2041", "\"51824753556\"", "\"\"", "\"\"", "\"2041\""},
        {"00 123 456 789", "0", "800", "\"\"", "\"00123456789\"", "\"\"", "\"0800\""},
        {"0 0123", "  7", "0", "\"\"", "\"00123\"", "\"7\"", "\"0000\""},
        {"12 345", "003", "2000", "\"12345\"", "\"\"", "\"3\"", "\"2000\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abn);
        // Each case starts from a cleared Preferences record, so only the three fields set below
        // differ between cases.
        Preferences.clear();
        DEF.COMPANYABNNO = c.abn;
        DEF.BRANCHNO = c.branch;
        // The postcode is held as a number, so its written leading zeros come from the export and
        // not from the text here.
        DEF.COMPANYPC = std::atoi(c.postcode);
        // An empty payroll detail is enough here, as only payer members are read.
        const JsonNode event = FillPayerHeader(DEF, StpPayrollDetail{});
        EXPECT_EQ(written(at(event, {"PayerABNDetails", "PayerABN"})), c.payerAbn);
        EXPECT_EQ(written(at(event, {"PayerABNDetails", "PayerWPN"})), c.payerWpn);
        EXPECT_EQ(written(at(event, {"PayerABNDetails", "PayerBranch"})), c.payerBranch);
        EXPECT_EQ(written(at(event, {"PayerAddressDetails", "Postcode"})), c.writtenPostcode);
    }
}

TEST_F(StpPayloadValues, AmountsKeepTheirSignAndZeroesFollowThePayloadConventions)
{
    // Payee amounts are written bare with two decimals, header amounts right-aligned in a
    // 14-character picture. A zero is "" for GrossPay and RESCAmount but 0 for the others, and
    // rounding comes first: 0.004 rounds to 0 and is written 0, -0.004 rounds to zero and is
    // written "", and 0.005 rounds up to 0.01.
    struct Case {
        const char* member;
        const char* amount;
        const char* payeeText;
        const char* headerText;
    } cases[] = {
        {"GrossPay", "0", "\"\"", "          0.00"},
        {"GrossPay", "1234.5", "1234.50", "       1234.50"},
        {"AllowanceAmount", "-12.5", "-12.50", "        -12.50"},
        {"AllowanceAmount", "0", "0", "          0.00"},
        {"Super", "0", "0", "          0.00"},
        {"SuperGuaranteeAmount", "0.004", "0", "          0.00"},
        {"RESCAmount", "-0.004", "\"\"", "          0.00"},
        {"TaxableAmount", "0.005", "0.01", "          0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.amount);
        EXPECT_EQ(written(stpPayeeAmount(c.member, Decimal::fromText(c.amount))), c.payeeText);
        EXPECT_EQ(written(stpHeaderAmount(c.member, Decimal::fromText(c.amount))), c.headerText);
    }
    // Whole numbers follow the same rule: zero is an empty string, other values keep their sign.
    EXPECT_EQ(written(stpWholeNumber(0)), "\"\"");
    EXPECT_EQ(written(stpWholeNumber(-3)), "-3");
    // stpText trims trailing spaces before the zero test and cuts to the given length first:
    // "0abc" cut to 1 is "0" and so empty. Leading spaces and a "00" are kept.
    EXPECT_EQ(written(stpText("0 ", 20)), "\"\"");
    EXPECT_EQ(written(stpText("0abc", 1)), "\"\"");
    EXPECT_EQ(written(stpText("00", 2)), "\"00\"");
    EXPECT_EQ(written(stpText(" 0", 2)), "\" 0\"");
    // Flags become JSON booleans, trailing spaces ignored; an empty flag stays an empty string.
    EXPECT_EQ(written(stpFlag("True")), "true");
    EXPECT_EQ(written(stpFlag("False ")), "false");
    EXPECT_EQ(written(stpFlag("")), "\"\"");
}

// The 14-character amount picture holds eleven whole digits, or ten and a minus sign. An amount
// beyond it, or a decimal field's value beyond the field, is refused by name, never written as
// "#" or as a clamped figure.
TEST_F(StpPayloadValues, AnAmountThatDoesNotFitIsRefusedByName)
{
    // Traces: 99999999999.99 is eleven whole digits plus ".99", 14 characters; -9999999999.99 is a
    // sign, ten digits and ".99", also 14. 99999999999.995 rounds to 100000000000.00 with twelve
    // whole digits, and -99999999999.99 would need 15 characters, so both are refused.
    struct Case {
        const char* member;
        const char* amount;
        const char* headerText;  // empty: refused
    } cases[] = {
        {"TotalGross", "99999999999.99", "99999999999.99"},
        {"TotalPAYG", "-9999999999.99", "-9999999999.99"},
        {"TotalGross", "99999999999.995", ""},
        {"TotalPAYG", "-99999999999.99", ""},
        {"GrossPay", "123456789012", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.amount);
        const Decimal amount = Decimal::fromText(c.amount);
        // An amount that fills the picture has no padding, so the header and payee writers give
        // the same text.
        if (*c.headerText) {
            EXPECT_EQ(written(stpHeaderAmount(c.member, amount)), c.headerText);
            EXPECT_EQ(written(stpPayeeAmount(c.member, amount)), c.headerText);
            continue;
        }
        using Writer = JsonNode (*)(std::string_view, const Decimal&);
        for (const Writer write : {Writer(stpHeaderAmount), Writer(stpPayeeAmount)}) {
            try {
                write(c.member, amount);
                ADD_FAILURE() << "written";
            } catch (const StpAmountTooLarge& e) {
                EXPECT_EQ(e.member, c.member);
                EXPECT_EQ(e.amount, amount);
            }
        }
    }
    // A field that could not hold its value is refused even where the picture would hold it.
    DecimalField<5, 2> narrow = Decimal::fromText("12345678.5");
    ASSERT_TRUE(narrow.overflowed());
    EXPECT_THROW(stpPayeeAmount("LumpSumA", narrow), StpAmountTooLarge);
}

// A payee with neither a QPayees row nor an employee record, after one with both: nothing of
// the first payee reaches the second.
TEST_F(StpPayloadValues, APayeeWithoutQueueRowOrEmployeeTakesNothingFromThePayeeBefore)
{
    useCompany();
    // Payee 9 has a screen row only: no addPayee call and no employee record for it.
    addScreenRow({.id = 4, .finalEvent = "Yes", .inbGross = "3200", .lumpSumA = "1500", .startDate = "2015-01-12"});
    addScreenRow({.id = 9, .inbGross = "700", .payg = "70", .super = "66.50"});
    addPayee({.id = 4, .super = "304", .fbtIncluded = "1200", .terminationType = "R", .terminationDate = day(2020, 7, 10),
              .tfnYesNo = 1, .tfnDate = day(2015, 1, 12), .casual = day(2015, 1, 12)});

    // The payees come out in screen-row order here, 4 then 9.
    const JsonNode root = BuildStpPayload(payRunArguments());
    const JsonNode& first = payee(root, 0);
    const JsonNode& second = payee(root, 1);
    EXPECT_EQ(written(at(first, {"Summary", "FamilyName"})), "\"Nguyen\"");
    // The first payee has a TFN declaration, so its absence on the second shows nothing was
    // carried over.
    ASSERT_NE(first.member("TFND"), nullptr);

    // Members read from the payee or employee record come out in their empty form, while the
    // screen row's own figures (gross 700, super 66.50) are still written. SuperGuaranteeAmount is
    // a zero written 0 under the zero conventions.
    EXPECT_EQ(written(at(second, {"Summary", "FamilyName"})), "\"\"");
    EXPECT_EQ(written(at(second, {"Summary", "TFN"})), "\"\"");
    EXPECT_EQ(written(at(second, {"Summary", "FinalEvent"})), "\"\"");
    EXPECT_EQ(written(at(second, {"Summary", "SumGrossPay"})), "700.00");
    EXPECT_EQ(written(at(second, {"Summary", "Super"})), "66.50");
    EXPECT_EQ(written(at(second, {"Detail", "PayPeriodStart"})), "\"\"");
    EXPECT_EQ(written(at(second, {"Detail", "SuperAmounts", "SuperGuaranteeAmount"})), "0");
    EXPECT_EQ(written(at(second, {"Detail", "LumpSumPayments", "LumpSumAType"})), "\"\"");
    EXPECT_EQ(written(at(second, {"ReportableFringe", "Taxable"})), "\"\"");
    EXPECT_EQ(second.member("TFND"), nullptr);
}

// The TFN declaration's residency and claims follow the payee's tax scale code; the codes on the
// edges of each list are here, and every code the lists name.
TEST_F(StpPayloadValues, TfnDeclarationReadsResidencyTaxFreeThresholdAndLoanFromTheScaleCode)
{
    // The residency and both claims expected for every code of a row. For example 122 is Resident
    // with the threshold and a loan claimed, 123 is Non-Resident with a loan; the last row's "H"
    // overrides codes 3 and 8, which otherwise read Non-Resident.
    struct Case {
        std::vector<std::int32_t> codes;
        const char* holidayType;
        const char* residency;
        const char* taxFreeThreshold;
        const char* studyLoan;
    } cases[] = {
        {{0, 1, 7, 9, 120, 147, 150, 155}, "S", "\"Resident\"", "false", "false"},
        {{2, 5, 6, 151, 153}, "S", "\"Resident\"", "true", "false"},
        {{3, 4, 8, 152, 154}, "S", "\"Non-Resident\"", "false", "false"},
        {{121, 127, 131, 137, 141}, "S", "\"Resident\"", "false", "true"},
        {{122, 125, 126, 132, 135, 136, 142, 145, 146}, "S", "\"Resident\"", "true", "true"},
        {{123, 124, 133, 134, 143, 144}, "S", "\"Non-Resident\"", "false", "true"},
        // A working holiday maker is one whatever the code says.
        {{3, 8}, "H", "\"Working Holiday Maker\"", "false", "false"},
    };
    for (const Case& c : cases) {
        for (const std::int32_t code : c.codes) {
            SCOPED_TRACE("code " + std::to_string(code) + " " + c.holidayType);
            // A queue row built directly: TFNYESNO 1 with a date, so a declaration is made for
            // every code.
            QPayeesRow payee{};
            payee.TFNYESNO = 1;
            payee.TFNDATE = day(2019, 7, 1);
            payee.TERMINATIONDATE = "0";
            payee.TAXRATEIDENTIFIER = code;
            payee.WORKINGHOLIDAYTYPE = c.holidayType;
            const std::optional<JsonNode> tfnd = FillTfnDeclaration(payee, false);
            // Every code here must give a declaration; the members are read only after that holds.
            ASSERT_TRUE(tfnd.has_value());
            EXPECT_EQ(written(at(*tfnd, {"EmployeeResidencyType"})), c.residency);
            EXPECT_EQ(written(at(*tfnd, {"HasEmployeeTFTClaimed"})), c.taxFreeThreshold);
            EXPECT_EQ(written(at(*tfnd, {"HasEmployeeStudyTrainingLoan"})), c.studyLoan);
        }
    }
}

TEST_F(StpPayloadValues, FinalisationReportsTheYearEndOrTodayWhicheverComesFirst)
{
    useCompany();
    addScreenRow({.id = 1, .inbGross = "65000", .allowances = "1200", .startDate = "2019-03-01"});
    addPayee({.id = 1, .allowances = "85", .tfnYesNo = 1, .tfnDate = day(2019, 3, 1), .permanent = day(2019, 3, 1)});

    struct Case {
        std::int32_t yearEndDate;
        const char* reported;
    } cases[] = {
        {day(2020, 6, 30), "\"2020-06-30\""},
        {day(2021, 6, 30), "\"2020-07-15\""},
    };
    // In each case the reported date also serves as the period start and end. SumAllowances is the
    // screen row's 1200 and not the payee's 85, and a finalisation carries neither a TFN
    // declaration nor TotalGross.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        StpExportArguments a = payRunArguments();
        a.yearEnd = 1;
        a.updateEvent = 1;
        a.yearEndDate = c.yearEndDate;
        a.payRunDate = day(2019, 1, 1);  // not read in a finalisation
        const JsonNode root = BuildStpPayload(a);
        EXPECT_EQ(written(at(root, {"PayrollEvent", "PayrollDetail", "PayDate"})), c.reported);
        EXPECT_EQ(written(at(payee(root, 0), {"Detail", "PayPeriodStart"})), c.reported);
        EXPECT_EQ(written(at(payee(root, 0), {"Detail", "PayPeriodEnd"})), c.reported);
        EXPECT_EQ(written(at(payee(root, 0), {"Summary", "SumAllowances"})), "1200.00");
        EXPECT_EQ(payee(root, 0).member("TFND"), nullptr);
        EXPECT_EQ(at(root, {"PayrollEvent", "PayrollDetail"}).member("TotalGross"), nullptr);
    }

    StpExportArguments a = payRunArguments();
    a.yearEnd = 1;
    a.updateEvent = 1;
    a.yearEndDate = day(2020, 6, 30);
    const StpExportResult result = ExportStpJsonV5(a);
    EXPECT_TRUE(result.written) << result.error;
    // A finalisation's file is named (EFY) where a pay run's carries the run number, as in "(12)".
    EXPECT_EQ(result.fileName, exportFile("STPEXPORT_20200715  907 (EFY).JSON").string());
}

TEST_F(StpPayloadValues, AZeroGrossTotalIsWorkedOutFromTheRun)
{
    // Run 12, the fixture's run, has transactions 1001 and 1002; 1003 belongs to run 13 and must
    // not count.
    useCompany(R"(
[StpPayRun]
ID=1 | RUNNO=12 | EMPNO=1 | PAYTRANSACTIONNO=1001
ID=2 | RUNNO=12 | EMPNO=2 | PAYTRANSACTIONNO=1002
ID=3 | RUNNO=13 | EMPNO=1 | PAYTRANSACTIONNO=1003
)");
    buildPayRunOfJaneAndTom();
    // Each transaction gets one QPayGross row carrying its gross.
    for (auto [transaction, gross] : {std::pair{1001, "2500"}, {1002, "1800"}, {1003, "999"}}) {
        QPayGross.clear();
        QPayGross.TRANSACTION = transaction;
        QPayGross.GROSS = Decimal::fromText(gross);
        QPayGross.add();
    }
    StpExportArguments a = payRunArguments();
    // A zero total is worked out from run 12's pays: 2500 + 1800 = 4300.00, leaving run 13's 999
    // out.
    a.totalGross = 0;
    EXPECT_EQ(written(at(BuildStpPayload(a), {"PayrollEvent", "PayrollDetail", "TotalGross"})), "       4300.00");
    // A total other than zero is written as given, even where it differs from the run's pays.
    a.totalGross = Decimal::fromText("4299.99");
    EXPECT_EQ(written(at(BuildStpPayload(a), {"PayrollEvent", "PayrollDetail", "TotalGross"})), "       4299.99");
}

} // namespace
} // namespace kvt::stptest
