#include "stp/StpPayeeListModel.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "stp/StpListIcons.h"

namespace kvt {
namespace {

constexpr const char* kAmountPicture = "@n-17.2";

struct Column {
    const char* header;
    const char* picture;  // nullptr: text field shown as it is
};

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
    static const PackedRows::Plan cut = PackedRows::Plan::of(m_STPScreenRecord::layout(), sizeof(m_STPScreenRecord));
    return cut;
}

m_STPScreenRecord StpPayeeListModel::row(int index) const
{
    m_STPScreenRecord r;
    rows_.unpack(std::size_t(index), &r);
    return r;
}

void StpPayeeListModel::refresh()
{
    beginResetModel();
    rows_ = PackedRows(plan());
    m_STPScreenRecord saved;
    std::memcpy(&saved, &MSTPS, sizeof saved);
    if (m_STPScreen.isOpen() && m_STPScreen.setStart(m_STPScreen.NAME_K) == kNoError) {
        while (m_STPScreen.next() == kNoError)
            rows_.append(&MSTPS);
    }
    std::memcpy(&MSTPS, &saved, sizeof saved);
    endResetModel();
}

int StpPayeeListModel::locate(std::string_view text) const
{
    const std::string wanted = upper(clip(text));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (upper(row(int(i)).NAME.clip()) >= wanted)
            return int(i);
    return -1;
}

bool StpPayeeListModel::isAmountColumn(int column)
{
    return column >= 0 && column < kColumns && kColumnList[column].picture == kAmountPicture;
}

QString StpPayeeListModel::sampleText(int column)
{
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
    return parent.isValid() ? 0 : int(rows_.size());
}

int StpPayeeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString StpPayeeListModel::text(const m_STPScreenRecord& r, int column) const
{
    switch (column) {
    case 0: return {};
    case 1: return QString::fromStdString(clip(formatText("@s3", r.FINALEVENT.view())));
    case 2: return QString::fromStdString(r.NAME.clip());
    case 3: return QString::fromStdString(clip(formatText("@s9", r.TFN.view())));
    default: return shown(formatPicture(kColumnList[column].picture, amountOf(r, column)));
    }
}

QVariant StpPayeeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const m_STPScreenRecord r = row(index.row());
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
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumnList[section].header);
    if (role == Qt::TextAlignmentRole && isAmountColumn(section))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kvt
