#include "reports/r_SStream.h"

#include <filesystem>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "platform/fs/Paths.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "reports/SuperReportFrame.h"

#include <optional>
#include <string>

namespace kvt {
namespace {

using report::RecordProcessor;
using report::RunResult;

const std::vector<SuperColumn> kColumns = {
    {"Name", 8, 44},       {"Emp. No.", 53, 18},  {"APRA / SMSF", 72, 30}, {"Fund Name", 103, 44},
    {"USI", 148, 30},      {"Amount", 179, 24},   {"Cont.Type", 204, 20},  {"Error Message", 225, 64},
};

constexpr std::size_t kAmountColumn = 5;

// The amount a work-file text holds, read as money ("$1,234.05" and "1234.05" alike); none when
// the text is no number.
std::optional<Decimal> plainAmount(std::string_view text)
{
    std::string plain;
    for (char c : clip(leftTrim(text)))
        if (c != ',' && c != '$')
            plain += c;
    if (!isNumericText(plain))
        return std::nullopt;
    return numberOfText(plain).rounded(2);
}

// The amount as money when it reads as one; any other text as the work file holds it.
std::string amountText(std::string_view text)
{
    const std::optional<Decimal> amount = plainAmount(text);
    return amount ? leftTrim(formatPicture("@n$15.2", *amount)) : clip(leftTrim(text));
}

report::Layout layoutWith(const Decimal& total)
{
    report::Layout layout = superLayout("Super Export Report", superDateRange(), kColumns);
    layout.addBand("?DETAIL", report::BandKind::Detail, 5);
    const FixedString<50>* fields[] = {&SS.F1, &SS.F2, &SS.F3, &SS.F4, &SS.F5, &SS.F6, &SS.F7, &SS.F8};
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const FixedString<50>& field = *fields[i];
        if (i == kAmountColumn) {
            // Amounts in the money format of the total below them, on their decimal points.
            layout.add(superField("?SS:F" + std::to_string(i + 1), kColumns[i].x, kColumns[i].width - 3, "@s50",
                                  [&field] { return amountText(field.view()); }, report::Align::Right));
            continue;
        }
        layout.add(superField("?SS:F" + std::to_string(i + 1), kColumns[i].x, kColumns[i].width - 1, "@s50",
                              [&field] { return field.str(); }));
    }
    addSuperTotalBand(layout, total, kColumns[kAmountColumn].x + kColumns[kAmountColumn].width - 3);
    return layout;
}

} // namespace

Decimal superStreamAmount(std::string_view text)
{
    return plainAmount(text).value_or(Decimal());
}

RunResult r_SStream()
{
    constexpr const char* kOutcome = "the report cannot be printed";
    report::RunSettings settings = superRunSettings("r_SStream");
    // A row read past a fault would be missing from the report and its total without a word.
    settings.readFailed = [kOutcome] { return ShowDataFault(kOutcome); };
    report::ReportRun reportRun(settings);

    // The work file belongs to another program: when it is not there, say which file is
    // missing rather than make an empty one; any other thing at its name is named as the company
    // file would be, without being opened.
    const std::string file = SuperStream.declaration().constantName;
    std::error_code error;
    const bool present = std::filesystem::symlink_status(mapPath(file), error).type() != std::filesystem::file_type::not_found;
    if (present && !CheckDataFile(file, "super export file")) return RunResult::Failed;
    if (SuperStream.open(OpenMode{OpenAccess::ReadOnly, OpenShare::DenyNone}) != kNoError) {
        if (present && ShowDataFault(kOutcome)) return RunResult::Failed;
        tellFailure("The super export file could not be opened (" + SuperStream.errorText() + "):|" +
                        shownFileName(SuperStream.declaration().constantName) + "|Nothing has been created.",
                    "Super Export Report");
        return RunResult::Failed;
    }
    const bool preferencesOpen = Relate.Preferences->Open() == 0;
    Preferences.setRecordOrder();
    if (!preferencesOpen || Preferences.next() != 0)
        Preferences.clear();

    Decimal total;
    report::Report report(layoutWith(total));
    report::View view{&SuperStream, SuperStream.PRIMARY_K, {}, {}, {}};
    const RunResult result = reportRun.run(report, view, [&] {
        total = total + superStreamAmount(SS.F6.view());
        report.printBand("?DETAIL");
        return RecordProcessor::Step::Next;
    });

    SuperStream.close();
    if (preferencesOpen)
        Relate.Preferences->Close();
    return result;
}

} // namespace kvt
