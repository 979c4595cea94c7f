#pragma once
// The address-book picker: the user's contacts in a list, from which the user picks the one
// whose e-mail address the payroll uses. Select writes that address to the payroll's settings
// file (the one named by VerIniFileName, section General, entry EmailAddress); Cancel writes
// an empty address there; the close box writes nothing. The user may also open a contact,
// change its names, company, e-mail address and business address, or add a contact.
//
// Faults of the original that this window does not have: the fields keep whatever length the
// address book holds (a long e-mail address is neither cut when updated nor when selected), a
// failed update or insert is reported instead of "Done.", and an address that cannot be saved
// (no settings file named, or the file cannot be written) is reported and the window stays.
#include <array>
#include <string>
#include <vector>

#include "platform/contacts/ContactsStore.h"
#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace kvt {

class Outlook_AddressBookWindow : public WindowBase {
public:
    static constexpr const char* kTitle = "Select an address for Payroll from your Outlook address book";
    static constexpr const char* kReadingTitle = "Please wait, reading addresses...";
    static constexpr const char* kReadTitle = "Outlook Address Book";

    explicit Outlook_AddressBookWindow(contacts::ContactsStore store, bool makeStoreFolder = false);

    // The contacts as listed, in list order.
    const std::vector<contacts::Contact>& contacts() const { return contacts_; }
    // The entry id of the row last selected; empty until one is.
    const std::string& selectedContact() const { return selected_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Field { FirstName, LastName, CompanyName, Email1Address, BusinessAddress, Fields };
    using Edits = std::array<QLineEdit*, Fields>;

    QWidget* buildViewTab();
    QWidget* buildInsertTab();
    Edits buildFieldGroup(QWidget* group, const char* prefix);
    void readAddresses();
    void rowSelected(int row);
    // The window made as large as its controls need now that `changed` needs more room.
    void growToControls(QWidget* changed);
    void openContact();
    void updateContact();
    void addContact();
    void selectContact();
    void cancel();
    // Writes EmailAddress to the payroll settings file; false (after telling the user) when it
    // could not be written.
    bool writeEmailAddress(const std::string& address);

    contacts::ContactsStore store_;
    bool makeStoreFolder_;
    DialogFont font_;
    bool opened_ = false;
    std::vector<contacts::Contact> contacts_;
    std::string selected_;
    int selectedRow_ = -1;
    // What the edit fields were given when the row was selected: only the fields changed since
    // are written by Update.
    std::array<std::string, Fields> shown_;

    QTabWidget* sheet_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
    Edits edit_{};
    Edits add_{};
    QPushButton* refresh_ = nullptr;
    QPushButton* select_ = nullptr;
};

// The whole job: the window over the address book named by the settings (ContactsLocation).
void Outlook_AddressBook();

} // namespace kvt
