/*
 * A modal address-book window over a contacts store: one tab lists the contacts and edits the
 * selected one, the other inserts a new contact. On first show a hidden Refresh button reads every
 * contact, sorts them into contacts_ and the list model, and selects the first row. Choosing a row
 * copies its fields into the edit boxes and records its entry id in selected_, which Open, Update
 * and Select rely on. Update sends the store only the fields changed since they were shown. Select
 * writes the e-mail address to [General] of the payroll settings file and closes, while Cancel
 * clears that setting.
 */
#include "email/Outlook_AddressBook.h"

#include "data/Globals.h"
#include "email/AddressBookPictures.h"
#include "email/ContactView.h"
#include "email/ContactsLocation.h"
#include "platform/fs/FileWrite.h"
#include "platform/fs/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace kvt {
namespace {

constexpr const char* kOfficeInside = "Office Inside";
constexpr const char* kSelectFirst = "Please select a Contact first...";
constexpr const char* kNotSaved = "Address not saved";

// The three tables are read by the same field index, from 0 up to Fields, and rowSelected pairs
// edit_[i] with first name, last name, company, e-mail and business address in that order, so
// every table must keep this order.
const char* const kPrompts[] = {"First Name:", "Last Name:", "Company Name:", "Email Address:", "Business Address:"};
const char* const kFieldWords[] = {"first name", "last name", "company name", "e-mail address", "business address"};
const char* const kFieldNames[] = {"FIRSTNAME", "LASTNAME", "COMPANYNAME", "EMAIL1ADDRESS", "BUSINESSADDRESS"};

// The names a contact is listed by: its first and last name; a contact that has neither is
// listed by its full name, else by its e-mail address, so that every contact has a row that
// says who it is.
struct ListedName {
    std::string first, last;
};

ListedName listedName(const contacts::Contact& c)
{
    const auto blank = [](const std::string& s) { return rtrimBlanks(s).empty(); };
    if (!blank(c.fields.firstName) || !blank(c.fields.lastName))
        return {c.fields.firstName, c.fields.lastName};
    return {blank(c.fullName) ? c.fields.email1Address : c.fullName, {}};
}

// The conversion gives UTF-8 text; only trailing blanks are dropped.
std::string rtrimmed(const QString& text)
{
    return std::string(rtrimBlanks(text.toStdString()));
}

QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text, const char* icon)
{
    auto* button = new QPushButton(addressBookIcon(icon), QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default off, taking focus does not make the button the one that Enter presses in
    // this dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

Outlook_AddressBookWindow::Outlook_AddressBookWindow(contacts::ContactsStore store, bool makeStoreFolder)
    : WindowBase("Outlook_AddressBook"),
      store_(std::move(store)),
      makeStoreFolder_(makeStoreFolder),
      font_("Microsoft Sans Serif", 8)
{
    setFont(font_.font());
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(addressBookIcon("csoOffice2.ico"));
    setSizeGripEnabled(true);
    resize(font_.size(400, 320));

    sheet_ = new QTabWidget(this);
    sheet_->setObjectName(QStringLiteral("?SHEET1"));
    sheet_->addTab(buildViewTab(), QStringLiteral("View Contacts"));
    sheet_->addTab(buildInsertTab(), QStringLiteral("Insert New Contact"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet_);
}

QWidget* Outlook_AddressBookWindow::buildViewTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("?TAB1"));
    auto* layout = new QVBoxLayout(tab);

    // Four columns: the e-mail address is not listed and is seen only in the edit fields and the
    // Select caption.
    rows_ = new QStandardItemModel(0, 4, this);
    rows_->setHorizontalHeaderLabels(
        {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Company Name"),
         QStringLiteral("Business Address")});
    list_ = new QTreeView(tab);
    list_->setObjectName(QStringLiteral("?LIST1"));
    list_->setModel(rows_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int column : {0, 1, 2})
        list_->setColumnWidth(column, font_.x(70));
    // Row changes by mouse, keys or readAddresses all arrive here; an invalid current index is
    // ignored.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    rowSelected(current.row());
            });
    layout->addWidget(list_, 1);

    auto* open = makeButton(tab, "?OPENCONTACT", "Open Selected Contact", "3.ICO");
    connect(open, &QPushButton::clicked, this, [this] { openContact(); });
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(open);
    openRow->addStretch(1);
    layout->addLayout(openRow);

    auto* group = new QGroupBox(QStringLiteral(" Edit Selected Contact:"), tab);
    group->setObjectName(QStringLiteral("?GROUP2"));
    edit_ = buildFieldGroup(group, "?EDITCONTACT_");
    layout->addWidget(group);

    auto* update = makeButton(tab, "?UPDATECONTACT", "Update Address", "77.ico");
    update->setToolTip(QStringLiteral("Save my changes to the Address Book"));
    connect(update, &QPushButton::clicked, this, [this] { updateContact(); });
    auto* cancel = makeButton(tab, "?CANCEL", "Cancel", "2.ico");
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    select_ = makeButton(tab, "?SELECT", "Select Contact", "67.ico");
    connect(select_, &QPushButton::clicked, this, [this] { selectContact(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(select_);
    layout->addLayout(buttons);

    // Hidden and never pressed by the user: showEvent clicks it to load the list on the first
    // show.
    refresh_ = new QPushButton(QStringLiteral("Refresh"), tab);
    refresh_->setObjectName(QStringLiteral("?READADDRESSES"));
    refresh_->setAutoDefault(false);
    refresh_->hide();
    connect(refresh_, &QPushButton::clicked, this, [this] { readAddresses(); });
    return tab;
}

QWidget* Outlook_AddressBookWindow::buildInsertTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("?TAB2"));
    auto* layout = new QVBoxLayout(tab);
    auto* group = new QGroupBox(QStringLiteral(" Insert New Contact: "), tab);
    group->setObjectName(QStringLiteral("?GROUP3"));
    add_ = buildFieldGroup(group, "?NEWCONTACT_");
    layout->addWidget(group);
    auto* add = makeButton(tab, "?ADDCONTACT", "Add to Contacts", "NewOrder.ico");
    connect(add, &QPushButton::clicked, this, [this] { addContact(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return tab;
}

Outlook_AddressBookWindow::Edits Outlook_AddressBookWindow::buildFieldGroup(QWidget* group, const char* prefix)
{
    Edits edits{};
    auto* form = new QFormLayout(group);
    for (int f = 0; f < Fields; ++f) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(kFieldNames[f]));
        edit->setMinimumWidth(font_.x(f == BusinessAddress ? 200 : 120));
        form->addRow(QString::fromLatin1(kPrompts[f]), edit);
        edits[std::size_t(f)] = edit;
    }
    return edits;
}

void Outlook_AddressBookWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // opened_ keeps any later show from reading the store again.
    if (opened_)
        return;
    opened_ = true;
    // The window reads the address book as it opens, as if Refresh had been pressed, before it is
    // first drawn: it appears at the size the first contact's Select caption needs.
    refresh_->click();
}

void Outlook_AddressBookWindow::readAddresses()
{
    setWindowTitle(QString::fromLatin1(kReadingTitle));
    contacts::ContactsStore::ReadResult read = store_.readAll();
    // Sorted by first name, then last name, both trimmed and compared byte by byte, so case counts
    // ("Zoe" sorts before "adam"). The sort is stable, so equal names keep the store's order.
    std::stable_sort(read.contacts.begin(), read.contacts.end(),
                     [](const contacts::Contact& a, const contacts::Contact& b) {
                         const auto key = [](const contacts::Contact& c) {
                             const ListedName name = listedName(c);
                             return std::make_pair(std::string(rtrimBlanks(name.first)),
                                                   std::string(rtrimBlanks(name.last)));
                         };
                         return key(a) < key(b);
                     });
    contacts_ = std::move(read.contacts);
    // The model is rebuilt from contacts_ in the same order, so row n of the list is contacts_[n],
    // which rowSelected relies on.
    rows_->removeRows(0, rows_->rowCount());
    for (const contacts::Contact& c : contacts_) {
        const ListedName name = listedName(c);
        QList<QStandardItem*> row;
        for (const std::string* text : {&name.first, &name.last, &c.fields.companyName, &c.fields.businessAddress})
            row << new QStandardItem(qtext(*text));
        rows_->appendRow(row);
    }
    setWindowTitle(QString::fromLatin1(kReadTitle));
    // Said once the window is up, over the empty list.
    if (!read.error.empty()) {
        noteRunFailure();
        // Posted rather than shown at once, so the message comes once the window is up; the error
        // text is copied into the event because read is gone by then.
        postEvent(this, [error = read.error] {
            ui().message("The contacts could not be read:|" + sentence(error), "Contacts not read", Icon::Exclamation);
        });
    }
    list_->setFocus();
    // Choosing the first row fills the edit fields as the user's choice would.
    if (!contacts_.empty())
        list_->setCurrentIndex(rows_->index(0, 0));
}

void Outlook_AddressBookWindow::rowSelected(int row)
{
    // A row outside contacts_ is ignored, and the last selection stays in place.
    if (row < 0 || row >= int(contacts_.size()))
        return;
    const contacts::ContactFields& f = contacts_[std::size_t(row)].fields;
    const std::array<const std::string*, Fields> values{&f.firstName, &f.lastName, &f.companyName,
                                                        &f.email1Address, &f.businessAddress};
    for (int i = 0; i < Fields; ++i) {
        edit_[std::size_t(i)]->setText(qtext(*values[std::size_t(i)]));
        edit_[std::size_t(i)]->setCursorPosition(0);
        // shown_ keeps each field as the edit box holds it after the round trip through QString,
        // so updateContact sees a difference only where the user typed one.
        shown_[std::size_t(i)] = edit_[std::size_t(i)]->text().toStdString();
    }
    selected_ = contacts_[std::size_t(row)].entryId;
    selectedRow_ = row;
    select_->setText(QStringLiteral("Select ") + qtext(rtrimmed(qtext(f.email1Address))));
    growToControls(select_);
}

void Outlook_AddressBookWindow::growToControls(QWidget* changed)
{
    // At once, not on the next layout pass after the window has been drawn: each widget between
    // the control and the window lays itself out again, up to the window, which grows to what
    // they need.
    changed->updateGeometry();
    // Walks from the control's parent up to this window, activating each layout it finds; widgets
    // in between get updateGeometry so their parents see the new size hints.
    for (QWidget* w = changed->parentWidget(); w; w = w->parentWidget()) {
        if (QLayout* l = w->layout()) {
            l->invalidate();
            l->activate();
        }
        if (w == this)
            break;
        w->updateGeometry();
    }
}

void Outlook_AddressBookWindow::openContact()
{
    if (selected_.empty()) {
        ui().message(kSelectFirst, kOfficeInside);
        return;
    }
    // A card is looked up by the selected entry id; an empty result is reported as a failure, and
    // no view opens.
    const auto card = store_.properties(selected_);
    if (!card) {
        noteRunFailure();
        ui().message("Failed to display the Contact!", "OfficeInside");
        return;
    }
    ContactViewWindow view(*card);
    view.runModal();
}

void Outlook_AddressBookWindow::updateContact()
{
    if (selected_.empty()) {
        ui().message(kSelectFirst, kOfficeInside);
        return;
    }
    if (ui().message("Are you sure you want to edit this Contact?", kOfficeInside, Icon::Exclamation,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return;
    std::array<std::optional<std::string>, Fields> changed;
    for (int i = 0; i < Fields; ++i) {
        // Text is compared as typed, untrimmed; a field still as shown stays unset in changed, and
        // so unset in the change passed to update.
        const std::string now = edit_[std::size_t(i)]->text().toStdString();
        if (now != shown_[std::size_t(i)])
            changed[std::size_t(i)] = now;
    }
    contacts::ContactChange change{changed[FirstName], changed[LastName], changed[CompanyName],
                                   changed[Email1Address], changed[BusinessAddress]};
    const contacts::ContactsStore::WriteResult result = store_.update(selected_, change);
    if (!result.ok) {
        noteRunFailure();
        ui().message("The Contact was not updated:|" + sentence(result.error), kOfficeInside, Icon::Exclamation);
        return;
    }
    // The list is not read again; the contact keeps its row under its new identity.
    selected_ = result.entryId;
    if (selectedRow_ >= 0) {
        // Only contacts_ takes the stored entry id and fields; the list model's row texts keep
        // what was read.
        contacts_[std::size_t(selectedRow_)].entryId = result.entryId;
        contacts_[std::size_t(selectedRow_)].fields = result.fields;
    }
    // A field cleared takes its property away; when the contact has another of the kind (a
    // second e-mail address), that one now comes first, and the user is told which it is.
    const contacts::ContactFields& f = result.fields;
    const std::array<const std::string*, Fields> now{&f.firstName, &f.lastName, &f.companyName, &f.email1Address,
                                                     &f.businessAddress};
    std::vector<std::string> movedIn;
    for (int i = 0; i < Fields; ++i) {
        QLineEdit* edit = edit_[std::size_t(i)];
        // All three must hold: the user changed the field, the edit now reads blank after
        // trimming, and the stored result still has a value for that field.
        if (changed[std::size_t(i)] && rtrimmed(edit->text()).empty() && !now[std::size_t(i)]->empty()) {
            movedIn.push_back(std::string("The contact's next ") + kFieldWords[i] + " now comes first:|" +
                              *now[std::size_t(i)]);
            edit->setText(qtext(*now[std::size_t(i)]));
            edit->setCursorPosition(0);
        }
        // shown_ is reset for every field, so a second Update sends only what changed after this
        // one.
        shown_[std::size_t(i)] = edit->text().toStdString();
    }
    ui().message("Done.", kOfficeInside);
    // Each moved-in value gets its own message, after "Done.".
    for (const std::string& text : movedIn)
        ui().message(text, kOfficeInside);
}

void Outlook_AddressBookWindow::addContact()
{
    std::array<std::string, Fields> values;
    for (int i = 0; i < Fields; ++i)
        values[std::size_t(i)] = rtrimmed(add_[std::size_t(i)]->text());
    // The business address alone is not enough: one of first name, last name, company or e-mail
    // must be filled, after trailing blanks are dropped.
    if (values[FirstName].empty() && values[LastName].empty() && values[CompanyName].empty() &&
        values[Email1Address].empty()) {
        ui().message("Please complete all required fields first.", "Error");
        return;
    }
    if (ui().message("This will insert a new Contact into|Microsoft Outlook.  Are you sure you want|to proceed?",
                     kOfficeInside, Icon::Exclamation, Button::Yes | Button::No, Button::No) != Button::Yes)
        return;
    // makeStoreFolder_ comes from the location's isDefault in Outlook_AddressBook, so a folder is
    // created only for the default store.
    if (makeStoreFolder_) {
        makeFolders(store_.file().parent_path());  // a folder that cannot be made is reported by the insert
    }
    const contacts::ContactsStore::WriteResult result = store_.insert(
        {values[FirstName], values[LastName], values[CompanyName], values[Email1Address], values[BusinessAddress]});
    if (!result.ok) {
        noteRunFailure();
        ui().message("The Contact was not added:|" + sentence(result.error), kOfficeInside, Icon::Exclamation);
        return;
    }
    // The list is not read again, so the new contact is listed only once the store is read again.
    ui().message("Done!", kOfficeInside);
}

bool Outlook_AddressBookWindow::writeEmailAddress(const std::string& address)
{
    // With no settings file named, nothing is written, and false keeps Select from closing the
    // window.
    if (VerIniFileName.blank()) {
        noteRunFailure();
        ui().message("The address cannot be saved: this file names no payroll settings file ([Version] "
                     "VerIniFileName):|" + shownFileName("..\\Data\\Settings.Ini"),
                     kNotSaved, Icon::Exclamation);
        return false;
    }
    // Writes EmailAddress in section [General]; a failed write returns false, which also leaves
    // the window open.
    if (!iniPut(VerIniFileName.clipped(), "General", "EmailAddress", address)) {
        noteRunFailure();
        ui().message("The address could not be saved in this file:|" + shownFileName(VerIniFileName.clipped()),
                     kNotSaved, Icon::Exclamation);
        return false;
    }
    return true;
}

void Outlook_AddressBookWindow::selectContact()
{
    // The address written is the e-mail field as it now reads, trimmed and edited or not; with no
    // row ever chosen it holds whatever was typed, empty at first.
    if (writeEmailAddress(rtrimmed(edit_[Email1Address]->text())))
        closeWindow();
}

void Outlook_AddressBookWindow::cancel()
{
    // Nothing is named to clear when no settings file is; the user is told of a file that could
    // not be cleared, and the window closes all the same.
    if (!VerIniFileName.blank())
        writeEmailAddress("");
    closeWindow(Result::Cancelled);
}

void Outlook_AddressBook()
{
    // isDefault decides whether addContact may create the store's folder before inserting.
    const ContactsLocation location = contactsLocation();
    Outlook_AddressBookWindow window(contacts::ContactsStore(location.file), location.isDefault);
    window.runModal();
}

} // namespace kvt
