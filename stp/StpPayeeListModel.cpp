/*
 * Reads the m_STPScreen rows in NAME_K order into a packed store and serves them to the payee list
 * as 23 columns of text, with an include icon and alignment. Only one row is unpacked at a time
 * and kept in a cache, which data, rowTexts, reach and locate all read through; refresh empties
 * both the store and the cache. Amount columns are recognised by sharing one picture constant,
 * which drives their formatting, right alignment, sample width and the reach texts that let the
 * list size them without formatting every row.
 */
#include "stp/StpPayeeListModel.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "stp/StpListIcons.h"

namespace kvt {
namespace {

// isAmountColumn compares this pointer, so only entries that use this very constant count as
// amount columns.
constexpr const char* kAmountPicture = "@n-17.2";
// A reach text this long or longer is not used.
constexpr qsizetype kAmountWidth = 17;

struct Column {
    const char* header;
    const char* picture;  // nullptr: text field shown as it is
};

// Indexed by model column; the order must agree with amountOf, text and the column constants in
// the header.
const Column kColumnList[StpPayeeListModel::kColumns] = {
    {"Valid", nullptr},
    {"Final Event", "@s3"},
    {"Name", "@s250"},
    {"TFN", "@s9"},
    {"INB Gross", kAmountPicture},
    {"CDEP", kAmountPicture},
    {"Working Holiday Gross", kAmountPicture},
    {"Exempt Foreign", kAmountPicture},
    {"PAYG", kAmountPicture},
    {"Super", kAmountPicture},
    {"Allowances", kAmountPicture},
    {"Deductions", kAmountPicture},
    {"Workplace", kAmountPicture},
    {"RESC", kAmountPicture},
    {"FBT (inc)", kAmountPicture},
    {"FBT (ex)", kAmountPicture},
    {"ETP", kAmountPicture},
    {"Error Code", "@n0"},
    {"LumpSumA", kAmountPicture},
    {"LumpSumB", kAmountPicture},
    {"LumpSumD", kAmountPicture},
    {"LumpSumE", kAmountPicture},
    {"Payee ID", "@n-14"},
};

// Columns 0 to 3 are text and give an empty Decimal; the error code and payee id become Decimals
// so they format by picture like the amounts.
Decimal amountOf(const m_STPScreenRecord& r, int column)
{
    switch (column) {
    case 4: return r.INBGROSS;
    case 5: return r.CDEP;
    case 6: return r.WORKINGHOLIDAYGROSS;
    case 7: return r.EXEMPTFOREIGN;
    case 8: return r.PAYG;
    case 9: return r.SUPER;
    case 10: return r.ALLOWANCES;
    case 11: return r.DEDUCTIONS;
    case 12: return r.WORKPLACE;
    case 13: return r.RESC;
    case 14: return r.FBT;
    case 15: return r.FBTEXEMPT;
    case 16: return r.ETPBOTH;
    case 17: return Decimal(int(r.ERRORCODE));
    case 18: return r.LUMPSUMA;
    case 19: return r.LUMPSUMB;
    case 20: return r.LUMPSUMD;
    case 21: return r.LUMPSUME;
    case 22: return Decimal(int(r.PAYEEID));
    default: return Decimal();
    }
}

QString shown(const std::string& formatted)
{
    // Pictures pad to their width; the list aligns the text itself.
    return QString::fromStdString(clip(leftTrim(formatted)));
}

} // namespace

StpPayeeListModel::StpPayeeListModel(QObject* parent)
    : QAbstractTableModel(parent), included_(checkGreenIcon()), excluded_(checkRedIcon())
{
}

const PackedRows::Plan& StpPayeeListModel::plan()
{
    // Built on first use and shared by every model; it tells PackedRows how to pack a record from
    // its layout and size.
    static const PackedRows::Plan cut = PackedRows::Plan::of(m_STPScreenRecord::layout(), sizeof(m_STPScreenRecord));
    return cut;
}

m_STPScreenRecord StpPayeeListModel::row(int index) const
{
    // A copy, so the caller still has it after the cache moves to another row.
    return unpacked(index);
}

const m_STPScreenRecord& StpPayeeListModel::unpacked(int index) const
{
    // Unpacks only when a different row is asked for; the reference returned earlier then shows
    // the new row.
    if (index != unpackedIndex_) {
        rows_.unpack(std::size_t(index), &unpacked_);
        unpackedIndex_ = index;
    }
    return unpacked_;
}

void StpPayeeListModel::rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const
{
    const m_STPScreenRecord& r = unpacked(row);
    for (int column : columns) texts[std::size_t(column)] = text(r, column);
}

void StpPayeeListModel::refresh()
{
    // Views drop their indexes between begin and end of the reset, so the rows can be replaced.
    beginResetModel();
    rows_ = PackedRows(plan());
    // Otherwise the cached row number would point at a row of the old data.
    unpackedIndex_ = -1;
    m_STPScreenRecord saved;
    // Reading the table writes each row into the shared MSTPS buffer; the record is saved here and
    // put back afterwards, so code that had a record loaded keeps it.
    std::memcpy(&saved, &MSTPS, sizeof saved);
    // A closed table or a failed start leaves the model with no rows.
    if (m_STPScreen.isOpen() && m_STPScreen.setStart(m_STPScreen.NAME_K) == kNoError) {
        // The fields the list shows and finds its payees by; the others read blank.
        const FieldsOnly only(m_STPScreen, MSTPS.PAYEEID, MSTPS.INCLUDEFLAG, MSTPS.FINALEVENT, MSTPS.NAME, MSTPS.TFN,
                              MSTPS.INBGROSS, MSTPS.CDEP, MSTPS.WORKINGHOLIDAYGROSS, MSTPS.EXEMPTFOREIGN, MSTPS.PAYG,
                              MSTPS.SUPER, MSTPS.ALLOWANCES, MSTPS.DEDUCTIONS, MSTPS.WORKPLACE, MSTPS.RESC, MSTPS.FBT,
                              MSTPS.FBTEXEMPT, MSTPS.ETPBOTH, MSTPS.ERRORCODE, MSTPS.LUMPSUMA, MSTPS.LUMPSUMB,
                              MSTPS.LUMPSUMD, MSTPS.LUMPSUME);
        // Each row read is packed and appended; the loop stops at the first status other than
        // kNoError.
        while (m_STPScreen.next() == kNoError)
            rows_.append(&MSTPS);
    }
    std::memcpy(&MSTPS, &saved, sizeof saved);
    endResetModel();
}

std::vector<QString> StpPayeeListModel::reach() const
{
    // For each amount column: the largest absolute amount, and whether any amount is negative.
    std::vector<Decimal> largest(kColumns);
    std::vector<bool> negative(kColumns, false);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const m_STPScreenRecord& r = unpacked(int(i));
        for (int column = 0; column < kColumns; ++column) {
            if (!isAmountColumn(column)) continue;
            const Decimal amount = amountOf(r, column);
            if (amount.sign() < 0) negative[std::size_t(column)] = true;
            largest[std::size_t(column)] = std::max(largest[std::size_t(column)], amount.abs());
        }
    }
    std::vector<QString> texts(kColumns);
    for (int column = 0; column < kColumns; ++column) {
        if (!isAmountColumn(column)) continue;
        // The picture shows cents, rounded half away from zero, and whole digits in threes.
        const std::string whole = largest[std::size_t(column)].rounded(2).truncated(0).toString();
        QString text = negative[std::size_t(column)] ? QStringLiteral("-") : QString();
        // One 9 per digit, with a comma before each group of three counted from the right: 12345
        // gives 99,999.99, or -99,999.99 when the column has a negative amount.
        for (std::size_t d = 0; d < whole.size(); ++d) {
            if (d > 0 && (whole.size() - d) % 3 == 0) text += u',';
            text += u'9';
        }
        text += QStringLiteral(".99");
        // An amount as wide as the picture, sign and all, may be shown as a row of #s instead:
        // such a column is measured row by row.
        if (text.size() < kAmountWidth) texts[std::size_t(column)] = text;
    }
    return texts;
}

int StpPayeeListModel::locate(std::string_view text) const
{
    // Both sides are upper-cased, so letter case is ignored; since rows are in name order, the
    // first name not below the text is where the locator belongs.
    const std::string wanted = upper(clip(text));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (upper(row(int(i)).NAME.clip()) >= wanted)
            return int(i);
    return -1;
}

bool StpPayeeListModel::isAmountColumn(int column)
{
    // Range-checked, so any column number may be passed.
    return column >= 0 && column < kColumns && kColumnList[column].picture == kAmountPicture;
}

QString StpPayeeListModel::sampleText(int column)
{
    // All amount columns share one sample.
    if (isAmountColumn(column))
        return QStringLiteral("999,999.99-");
    switch (column) {
    case 1: return QStringLiteral("Yes");
    case 2: return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    case 3: return QStringLiteral("999999999");
    default: return {};
    }
}

int StpPayeeListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no row has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int StpPayeeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString StpPayeeListModel::text(const m_STPScreenRecord& r, int column) const
{
    switch (column) {
    // Column 0 shows only its icon.
    case 0: return {};
    case 1: return QString::fromStdString(clip(formatText("@s3", r.FINALEVENT.view())));
    // The name is shown as stored, with no picture, so it is not cut to a picture width.
    case 2: return QString::fromStdString(r.NAME.clip());
    case 3: return QString::fromStdString(clip(formatText("@s9", r.TFN.view())));
    // Columns 4 to 22 go through their own picture, with the picture's padding trimmed.
    default: return shown(formatPicture(kColumnList[column].picture, amountOf(r, column)));
    }
}

QVariant StpPayeeListModel::data(const QModelIndex& index, int role) const
{
    // A row number past the stored rows gives no data instead of unpacking out of range.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const m_STPScreenRecord& r = unpacked(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(r, column);
    case Qt::DecorationRole:
        if (column == 0)
            return r.INCLUDEFLAG != 0 ? included_ : excluded_;
        return {};
    case Qt::AccessibleTextRole:
        if (column == 0)
            return r.INCLUDEFLAG != 0 ? QStringLiteral("Included") : QStringLiteral("Not included");
        return {};
    case Qt::TextAlignmentRole:
        // Amounts are right-aligned, the icon centred, everything else left-aligned.
        if (isAmountColumn(column))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (column == 0)
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StpPayeeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumnList[section].header);
    // Amount headers are right-aligned to sit over their numbers.
    if (role == Qt::TextAlignmentRole && isAmountColumn(section))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kvt
