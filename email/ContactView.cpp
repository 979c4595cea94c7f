/*
 * Turns a contact card's list of properties into label and value rows and shows them in a
 * read-only window. contactViewRows drops the housekeeping properties, labelText gives each
 * property its reader label from kLabels plus its type parameters in lower case, and valueText
 * joins the property's values in a way chosen by the property's name. The window takes its title
 * from the first FN with a non-empty value. It shows the first PHOTO that Qt can decode, then the
 * rows in a two-column tree, then a Close button.
 */
#include "email/ContactView.h"

#include "email/AddressBookPictures.h"
#include "platform/ui/DialogFont.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvt {
namespace {

// Pairs a property name with the label a reader sees. A name missing from kLabels is shown as it
// stands.
struct Label {
    const char* name;
    const char* label;
};

constexpr Label kLabels[] = {
    {"FN", "Full name"},     {"N", "Name"},           {"NICKNAME", "Nickname"}, {"ORG", "Company"},
    {"TITLE", "Job title"},  {"ROLE", "Role"},        {"EMAIL", "E-mail"},      {"TEL", "Phone"},
    {"ADR", "Address"},      {"LABEL", "Address label"}, {"URL", "Web page"},   {"IMPP", "Chat"},
    {"BDAY", "Birthday"},    {"ANNIVERSARY", "Anniversary"}, {"NOTE", "Note"},  {"CATEGORIES", "Categories"},
};

// The comparison is case-sensitive, and rfind from 0 matches only at the start, so "X-SKYPE" is
// left out but "EX-1" is kept.
bool leftOut(const std::string& name)
{
    return name == "VERSION" || name == "UID" || name == "PRODID" || name == "REV" || name == "PHOTO" ||
           name == "LOGO" || name.rfind("X-", 0) == 0;
}

// Parts that are empty or all spaces are skipped, so separators never double: {"a", " ", "b"}
// joined with ", " gives "a, b".
std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (const std::string& p : parts) {
        if (p.find_first_not_of(' ') == std::string::npos)
            continue;
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

// A missing index gives an empty string, which joined then skips, so a short N value never reads
// past its end.
std::string part(const std::vector<std::string>& values, std::size_t i)
{
    return i < values.size() ? values[i] : std::string();
}

std::string valueText(const contacts::ContactProperty& p)
{
    if (p.name == "N")  // prefix, given, additional, family, suffix
        return joined({part(p.values, 3), part(p.values, 1), part(p.values, 2), part(p.values, 0), part(p.values, 4)},
                      " ");
    if (p.name == "ADR")
        return contacts::businessAddressText(p.values);
    // Organisation units and categories read as a comma list. Every other property's values are
    // separated by semicolons.
    if (p.name == "ORG" || p.name == "CATEGORIES")
        return joined(p.values, ", ");
    return joined(p.values, "; ");
}

std::string labelText(const contacts::ContactProperty& p)
{
    std::string label = p.name;
    for (const Label& l : kLabels)
        if (p.name == l.name)
            label = l.label;
    std::vector<std::string> types;
    // Each type is copied, so lowering its case leaves the card as it was. Only ASCII capitals are
    // changed.
    for (std::string type : p.types) {
        for (char& c : type)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        // For example, EMAIL with types {"INTERNET", "WORK"} gives "E-mail (work)".
        if (type != "internet" && type != "pref")
            types.push_back(type);
    }
    if (!types.empty())
        label += " (" + joined(types, ", ") + ")";
    return label;
}

} // namespace

// The rows keep the card's order, and a property that appears twice gives two rows.
std::vector<std::pair<std::string, std::string>> contactViewRows(const std::vector<contacts::ContactProperty>& card)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const contacts::ContactProperty& p : card)
        if (!leftOut(p.name))
            rows.emplace_back(labelText(p), valueText(p));
    return rows;
}

ContactViewWindow::ContactViewWindow(const std::vector<contacts::ContactProperty>& card) : WindowBase("ContactView")
{
    const DialogFont font("Microsoft Sans Serif", 8);
    setFont(font.font());
    setWindowIcon(addressBookIcon("3.ICO"));
    std::string title = "Contact";
    for (const contacts::ContactProperty& p : card)
        if (p.name == "FN" && !valueText(p).empty()) {
            title = valueText(p);
            break;
        }
    setWindowTitle(QString::fromStdString(title));
    resize(font.size(260, 200));

    auto* layout = new QVBoxLayout(this);
    for (const contacts::ContactProperty& p : card) {
        QPixmap picture;
        // A PHOTO whose bytes do not decode is skipped and the next PHOTO is tried. The break
        // below stops after the first one that loads.
        if (p.name != "PHOTO" || p.picture.empty() ||
            !picture.loadFromData(reinterpret_cast<const uchar*>(p.picture.data()), uint(p.picture.size())))
            continue;
        auto* photo = new QLabel(this);
        photo->setObjectName(QStringLiteral("?PHOTO"));
        // The picture is fitted within font.x(48) by font.y(48) with its aspect ratio kept.
        photo->setPixmap(picture.scaled(font.x(48), font.y(48), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        layout->addWidget(photo);
        break;
    }

    auto* fields = new QTreeWidget(this);
    fields->setObjectName(QStringLiteral("?CONTACTFIELDS"));
    fields->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    fields->setRootIsDecorated(false);
    // With selection off and no editing, the rows only display the card.
    fields->setSelectionMode(QAbstractItemView::NoSelection);
    for (const auto& [label, value] : contactViewRows(card))
        fields->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(label), QString::fromStdString(value)}));
    fields->resizeColumnToContents(0);
    // A stretch factor of 1 gives the tree all the spare height, above the photo's fixed size.
    layout->addWidget(fields, 1);

    auto* buttons = new QHBoxLayout;
    // The stretch pushes Close to the right edge.
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("?CLOSE"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(); });
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

} // namespace kvt
