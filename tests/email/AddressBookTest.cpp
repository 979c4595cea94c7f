// The address-book picker driven through the scripted UI on real widgets: the list, Select and
// Cancel with the payroll settings file, Update and Add with the address book's file.
#include <gtest/gtest.h>

#include <memory>
#include <gmock/gmock.h>

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/Globals.h"
#include "email/Outlook_AddressBook.h"
#include "platform/fs/Paths.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// A long address used to check that the Select caption, the saved settings and a contact update
// each keep an address whole.
const std::string kAddress60 = "a.very.long.mailbox.name.for.payroll@accounts.harbourside.au";

// Three contacts, not in list order; the first has a photo and properties no program defines.
const std::string kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zed;Bob;;;\r\nFN:Bob Zed\r\nEMAIL:bob@zed.example\r\n"
    "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADE\r\n"
    " lEQVR4nGOQDWgGAAF+APGS3psgAAAAAElFTkSuQmCC\r\nX-PAYROLL-CODE:  7 \r\nFUTURE-THING:kept\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Adams;Bob;;;\r\nFN:Bob Adams\r\nORG:Adams & Co\r\n"
    "EMAIL;TYPE=work:bob.adams@adams.example\r\nADR;TYPE=work:;;1 Main St;Sydney;NSW;2000;\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Apple;alice;;;\r\nFN:alice Apple\r\nEMAIL:" +
    kAddress60 + "\r\nEND:VCARD\r\n";

// Each test gets a fresh temporary folder holding contacts.vcf. The global VerIniFileName points
// at a Stell.ini in that folder, which does not exist until Select or Cancel writes it.
class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_ = std::make_unique<TempDir>();
        dir_ = temp_->path();
        contacts_ = dir_ / "contacts.vcf";
        settings_ = dir_ / "Stell.ini";
        // Written in binary mode so the cards' CRLF line endings reach the file unchanged, since
        // several tests compare the file byte for byte with kContacts.
        std::ofstream(contacts_, std::ios::binary) << kContacts;
        VerIniFileName = settings_.string();
    }
    void TearDown() override
    {
        // VerIniFileName is global, so it is cleared before the folder is removed. The next test
        // then starts with no path into a deleted folder.
        VerIniFileName.clear();
        temp_.reset();
    }

    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::string settings() const { return fs::exists(settings_) ? read(settings_) : "<none>"; }

    // Runs the window on the script; returns the log.
    std::vector<std::string> run(const std::string& script, const std::function<void(Outlook_AddressBookWindow&)>&
                                                                 whileOpen = {})
    {
        // The session is created before the window and lives until run returns. Everything the
        // window asks, from construction to close, is answered from the script and logged there.
        test::ScriptedSession session(script);
        Outlook_AddressBookWindow window{contacts::ContactsStore(contacts_)};
        // whileOpen runs after construction but before runModal. Tests use it to connect to
        // widgets or install filters that see the window's first reading and showing.
        if (whileOpen)
            whileOpen(window);
        window.runModal();
        // The failures.front() part of the message is streamed only when the expectation fails,
        // that is, only when failures is non-empty.
        EXPECT_TRUE(session.failures.empty()) << script << session.failures.front();
        EXPECT_TRUE(session.ui.finish()) << script;
        return session.ui.log();
    }

    std::unique_ptr<TempDir> temp_;
    fs::path dir_;
    fs::path contacts_;
    fs::path settings_;
};

// Builds the log line the scripted UI records for a message box, so a whole line can be compared.
// message("Error", "x") gives MESSAGE caption="Error" icon=None buttons=Ok text="x".
std::string message(const char* caption, const char* text, const char* icon = "None",
                    const char* buttons = "Ok")
{
    return std::string("MESSAGE caption=\"") + caption + "\" icon=" + icon + " buttons=" + buttons + " text=\"" + text +
           "\"";
}
// The rows of the list as "column|column|...|".
std::vector<std::string> shownRows(const QTreeView* list)
{
    // The cast assumes the list's model is a QStandardItemModel. Each cell is followed by a bar,
    // so empty cells show as bars in a row, as in "Bob|Zed|||".
    const auto* rows = static_cast<const QStandardItemModel*>(list->model());
    std::vector<std::string> shown;
    for (int r = 0; r < rows->rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < rows->columnCount(); ++c)
            row += rows->item(r, c)->text().toStdString() + "|";
        shown.push_back(row);
    }
    return shown;
}

// The confirmation Update asks before writing. It has Yes and No buttons, and No is the default.
const std::string kEditQuestion = message("Office Inside", "Are you sure you want to edit this Contact?",
                                          "Exclamation", "Yes,No default=No");

TEST_F(AddressBookTest, ListsTheContactsByFirstThenLastNameAndSelectsTheFirst)
{
    const auto log = run("close\n", [](Outlook_AddressBookWindow& window) {
        auto* list = window.findChild<QTreeView*>("?LIST1");
        auto* select = window.findChild<QPushButton*>("?SELECT");
        // This lambda is connected after the window is built, so Qt calls it after any handler the
        // window connected to ?READADDRESSES while being built. By then the list is expected to be
        // filled.
        QObject::connect(window.findChild<QPushButton*>("?READADDRESSES"), &QPushButton::clicked, [&window, list,
                                                                                                    select] {
            EXPECT_EQ(window.windowTitle(), "Outlook Address Book");
            // Letter case counts: "alice" sorts after every capital.
            EXPECT_THAT(shownRows(list), ElementsAre("Bob|Adams|Adams & Co|1 Main St, Sydney NSW 2000|", "Bob|Zed|||",
                                           "alice|Apple|||"));
            EXPECT_EQ(list->currentIndex().row(), 0);
            EXPECT_EQ(window.findChild<QLineEdit*>("?EDITCONTACT_COMPANYNAME")->text(), "Adams & Co");
            EXPECT_EQ(window.findChild<QLineEdit*>("?EDITCONTACT_BUSINESSADDRESS")->text(),
                      "1 Main St, Sydney NSW 2000");
            EXPECT_EQ(select->text(), "Select bob.adams@adams.example");
            // contacts() is in list order here: entry 0 is Bob Adams, the second card in the file,
            // and it is the one selected on opening.
            EXPECT_EQ(window.selectedContact(), window.contacts()[0].entryId);
        });
    });
    EXPECT_EQ(log.front(), "WINDOW open name=\"Outlook_AddressBook\" title=\"Select an address for Payroll from your "
                           "Outlook address book\"");
    EXPECT_EQ(settings(), "<none>");  // the close box writes nothing
}

// A contact with neither a first nor a last name is listed by its full name, else by its e-mail
// address, and sorted by what the row shows.
TEST_F(AddressBookTest, EveryContactHasARowThatSaysWhoItIs)
{
    // One card has only an e-mail address, one only a full name, and one a name but no address.
    // Rows sort by their shown text, and capitals sort before lower case, giving Bob, then Lou
    // Full, then the kim address.
    std::ofstream(contacts_, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:kim@only.example\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lou Full\r\nEMAIL:lou@full.example\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Adams;Bob\r\nFN:Bob Adams\r\nEND:VCARD\r\n";
    std::vector<std::string> shown;
    run("close\n", [&shown](Outlook_AddressBookWindow& window) {
        auto* list = window.findChild<QTreeView*>("?LIST1");
        QObject::connect(window.findChild<QPushButton*>("?READADDRESSES"), &QPushButton::clicked,
                         [list, &shown] { shown = shownRows(list); });
    });
    EXPECT_THAT(shown, ElementsAre("Bob|Adams|||", "Lou Full||||", "kim@only.example||||"));
}

// Clearing the e-mail address takes that address away; the contact's next one then comes first,
// the user is told so, and it is the one Select writes.
TEST_F(AddressBookTest, ClearingTheEmailAddressSaysWhichComesFirstNow)
{
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nEMAIL:ann@home.example\r\n"
                             "EMAIL;TYPE=INTERNET,PREF:ann@work.example\r\nEND:VCARD\r\n";
    std::ofstream(contacts_, std::ios::binary) << card;
    // Yes answers the edit question, and the two Oks answer the two notices that follow the
    // update.
    const auto log = run("type ?EDITCONTACT_EMAIL1ADDRESS \"\"\npress ?UPDATECONTACT\nanswer \"Office Inside\" Yes\n"
                         "answer \"Office Inside\" Ok\nanswer \"Office Inside\" Ok\npress ?SELECT\n");
    EXPECT_THAT(log, Contains(message("Office Inside",
                                      "The contact's next e-mail address now comes first:|ann@home.example")));
    // The rewritten card keeps its other lines and drops the whole PREF address line, parameters
    // included.
    EXPECT_EQ(read(contacts_), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nEMAIL:ann@home.example\r\nEND:VCARD\r\n");
    EXPECT_EQ(settings(), "[General]\r\nEmailAddress=ann@home.example\r\n");
}

TEST_F(AddressBookTest, SelectWritesTheChosenAddressWholeAndCancelAnEmptyOne)
{
    struct Case {
        const char* script;
        std::string written;
    };
    // Rows are numbered from 1 in the script: row 2 is Bob Zed and row 3 holds the long address. A
    // typed address loses its trailing spaces, and Cancel writes an empty EmailAddress.
    const Case cases[] = {
        {"select ?LIST1 2\npress ?SELECT\n", "[General]\r\nEmailAddress=bob@zed.example\r\n"},
        {"select ?LIST1 3\npress ?SELECT\n", "[General]\r\nEmailAddress=" + kAddress60 + "\r\n"},
        {"type ?EDITCONTACT_EMAIL1ADDRESS \"typed@example.com  \"\npress ?SELECT\n",
         "[General]\r\nEmailAddress=typed@example.com\r\n"},
        {"select ?LIST1 2\npress ?CANCEL\n", "[General]\r\nEmailAddress=\r\n"},
    };
    for (const Case& c : cases) {
        // Removed before each case so one case's file never carries into the next.
        fs::remove(settings_);
        const auto log = run(c.script);
        EXPECT_EQ(settings(), c.written) << c.script;
        EXPECT_EQ(log.back(), "WINDOW close name=\"Outlook_AddressBook\"") << c.script;
    }
    // Cancel leaves the file's other entries as they were.
    std::ofstream(settings_, std::ios::binary) << "[General]\r\nEmailAddress=old@example.com\r\nOther=1\r\n";
    run("press ?CANCEL\n");
    EXPECT_EQ(settings(), "[General]\r\nEmailAddress=\r\nOther=1\r\n");
}

TEST_F(AddressBookTest, AnAddressThatCannotBeSavedIsReportedAndTheWindowStays)
{
    struct Case {
        const char* what;
        std::string settingsFile;
        std::string text;
    };
    // A folder in the settings file's place makes the save fail without any change to file
    // permissions.
    fs::create_directory(dir_ / "folder.ini");
    const Case cases[] = {
        {"no settings file named", "",
         "The address cannot be saved: this file names no payroll settings file ([Version] VerIniFileName):|" +
             mapPath("..\\Data\\Settings.Ini").string()},
        {"a folder in its place", (dir_ / "folder.ini").string(),
         "The address could not be saved in this file:|" + (dir_ / "folder.ini").string()},
    };
    for (const Case& c : cases) {
        VerIniFileName = c.settingsFile;
        // The window stays open after the failed save, so the script closes it with the close box.
        const auto log = run("press ?SELECT\nanswer \"Address not saved\" Ok\nclose\n");
        EXPECT_THAT(log, ElementsAre(HasSubstr("WINDOW open"), "DO press ?SELECT",
                                     message("Address not saved", c.text.c_str(), "Exclamation"), "DO close",
                                     HasSubstr("WINDOW close")))
            << c.what;
    }
    // The failed save leaves the folder in place.
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
}

TEST_F(AddressBookTest, UpdateWritesOnlyTheEditedFieldsAndSaysDoneOnlyWhenSaved)
{
    // The e-mail address of the contact with the photo, made 60 characters long.
    const auto log = run("select ?LIST1 2\ntype ?EDITCONTACT_EMAIL1ADDRESS \"" + kAddress60 +
                         "\"\npress ?UPDATECONTACT\nanswer \"Office Inside\" Yes\nanswer \"Office Inside\" Ok\nclose\n");
    EXPECT_THAT(log, Contains(message("Office Inside", "Done.")));
    // The expected file is kContacts with only Bob Zed's EMAIL line replaced. The photo, its
    // folded line and the properties no program defines must survive the rewrite.
    std::string expected = kContacts;
    const std::string before = "EMAIL:bob@zed.example\r\n";
    expected.replace(expected.find(before), before.size(), "EMAIL:" + kAddress60 + "\r\n");
    EXPECT_EQ(read(contacts_), expected);

    // No: nothing is written, and nothing is said.
    const auto no = run("select ?LIST1 2\ntype ?EDITCONTACT_LASTNAME \"Zee\"\npress ?UPDATECONTACT\n"
                        "answer \"Office Inside\" No\nclose\n");
    EXPECT_THAT(no, Contains(kEditQuestion));
    EXPECT_EQ(read(contacts_), expected);

    // The contact was changed elsewhere after it was listed: the failure is reported.
    std::string changedElsewhere = kContacts;
    // 10 is the length of "Adams & Co".
    changedElsewhere.replace(changedElsewhere.find("Adams & Co"), 10, "Adams & Sons");
    const auto stale = run("type ?EDITCONTACT_LASTNAME \"Adamson\"\npress ?UPDATECONTACT\n"
                           "answer \"Office Inside\" Yes\nanswer \"Office Inside\" Ok\nclose\n",
                           [&](Outlook_AddressBookWindow& window) {
                               // pressed is emitted before clicked. The file therefore changes
                               // after the contacts were listed but before the button's click
                               // completes.
                               QObject::connect(window.findChild<QPushButton*>("?UPDATECONTACT"),
                                                &QPushButton::pressed, [&] {
                                                    std::ofstream(contacts_, std::ios::binary) << changedElsewhere;
                                                });
                           });
    EXPECT_THAT(stale, Contains(HasSubstr("text=\"The Contact was not updated:|The contact is no longer")));
    EXPECT_THAT(stale, Not(Contains(message("Office Inside", "Done."))));
    // The file stays exactly as it was changed elsewhere; the Adamson edit is not merged in.
    EXPECT_EQ(read(contacts_), changedElsewhere);
}

TEST_F(AddressBookTest, AContactUpdatedInTurnKeepsEachChangeAndAFieldChangedBack)
{
    // Yes answers the edit question and Ok the Done notice.
    const std::string update = "press ?UPDATECONTACT\nanswer \"Office Inside\" Yes\nanswer \"Office Inside\" Ok\n";
    run("type ?EDITCONTACT_COMPANYNAME \"Adams Bros\"\n" + update + "type ?EDITCONTACT_FIRSTNAME \"Robert\"\n" + update +
        "close\n");
    const std::string after = read(contacts_);
    // Both updates to the same contact land in the file, and FN is rebuilt from the new first
    // name.
    EXPECT_THAT(after, HasSubstr("N:Adams;Robert;;;\r\nFN:Robert Adams\r\nORG:Adams Bros\r\n"));
    EXPECT_THAT(after, HasSubstr("ADR;TYPE=work:;;1 Main St;Sydney;NSW;2000;\r\n"));  // not edited, not rewritten

    // Changed and then changed back to what the list first showed: the change back is written too.
    std::ofstream(contacts_, std::ios::binary) << kContacts;
    // The second update sets the company back to the value first listed. The file must equal
    // kContacts again, so that value is written even though it matches what was read.
    run("type ?EDITCONTACT_COMPANYNAME \"Adams Bros\"\n" + update + "type ?EDITCONTACT_COMPANYNAME \"Adams & Co\"\n" +
        update + "close\n");
    EXPECT_EQ(read(contacts_), kContacts);
}

TEST_F(AddressBookTest, AddRefusesBlanksAndInsertsAfterTheQuestion)
{
    const char* const question = "This will insert a new Contact into|Microsoft Outlook.  Are you sure you want|to "
                                 "proceed?";
    // A business address alone counts as blank for Add. The required-field error is shown and
    // nothing is written.
    const auto blanks = run("type ?NEWCONTACT_BUSINESSADDRESS \"1 Main St\"\npress ?ADDCONTACT\n"
                            "answer \"Error\" Ok\nclose\n");
    EXPECT_THAT(blanks, Contains(message("Error", "Please complete all required fields first.")));
    EXPECT_EQ(read(contacts_), kContacts);

    // A company name alone is enough to reach the insert question, and No leaves the file
    // unchanged.
    run("type ?NEWCONTACT_COMPANYNAME \"Only Co\"\npress ?ADDCONTACT\nanswer \"Office Inside\" No\nclose\n");
    EXPECT_EQ(read(contacts_), kContacts);

    // Trailing spaces are trimmed from the stored company name. The new card comes after the
    // existing three, whose bytes stay as they were.
    const auto added = run("type ?NEWCONTACT_COMPANYNAME \"Only Co   \"\npress ?ADDCONTACT\n"
                           "answer \"Office Inside\" Yes\nanswer \"Office Inside\" Ok\nclose\n");
    EXPECT_THAT(added, Contains(message("Office Inside", question, "Exclamation", "Yes,No default=No")));
    EXPECT_THAT(added, Contains(message("Office Inside", "Done!")));
    const auto contacts = contacts::ContactsStore(contacts_).readAll().contacts;
    ASSERT_EQ(contacts.size(), 4u);
    EXPECT_EQ(contacts.back().fields.companyName, "Only Co");
    EXPECT_EQ(read(contacts_).substr(0, kContacts.size()), kContacts);
}

TEST_F(AddressBookTest, AddMakesTheProgramsOwnFolderForTheFirstContact)
{
    // Neither share nor kvtapp exists yet; the first Add is expected to create them along with the
    // file.
    const fs::path file = dir_ / "share" / "kvtapp" / "contacts.vcf";
    test::ScriptedSession session("type ?NEWCONTACT_FIRSTNAME \"Ann\"\npress ?ADDCONTACT\n"
                                  "answer \"Office Inside\" Yes\nanswer \"Office Inside\" Ok\nclose\n");
    Outlook_AddressBookWindow window{contacts::ContactsStore(file), true};
    window.runModal();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    ASSERT_EQ(contacts::ContactsStore(file).readAll().contacts.size(), 1u);
}

TEST_F(AddressBookTest, OpenShowsTheContactOrSaysItCannot)
{
    const auto shown = run("select ?LIST1 2\npress ?OPENCONTACT\npress ?CLOSE\nclose\n");
    EXPECT_THAT(shown, Contains("WINDOW open name=\"ContactView\" title=\"Bob Zed\""));

    // The file is emptied when Open is pressed. The listed contact is then gone when it is looked
    // up, and the failure message replaces the contact view.
    const auto stale = run("press ?OPENCONTACT\nanswer \"OfficeInside\" Ok\nclose\n",
                           [this](Outlook_AddressBookWindow& window) {
                               QObject::connect(window.findChild<QPushButton*>("?OPENCONTACT"), &QPushButton::pressed,
                                                [this] { std::ofstream(contacts_) << ""; });
                           });
    EXPECT_THAT(stale, Contains(message("OfficeInside", "Failed to display the Contact!")));
}

TEST_F(AddressBookTest, WithNoContactSelectedOpenAndUpdateAskForOne)
{
    // An empty address book leaves nothing selected. Open and Update each answer with the same
    // request, and Cancel still writes an empty address.
    std::ofstream(contacts_) << "";
    const auto log = run("press ?OPENCONTACT\nanswer \"Office Inside\" Ok\npress ?UPDATECONTACT\n"
                         "answer \"Office Inside\" Ok\npress ?CANCEL\n");
    const std::string selectFirst = message("Office Inside", "Please select a Contact first...");
    EXPECT_THAT(log, ElementsAre(HasSubstr("WINDOW open"), "DO press ?OPENCONTACT", selectFirst,
                                 "DO press ?UPDATECONTACT", selectFirst, "DO press ?CANCEL", HasSubstr("WINDOW close")));
    EXPECT_EQ(settings(), "[General]\r\nEmailAddress=\r\n");
}

TEST_F(AddressBookTest, AnAddressBookThatCannotBeReadIsReportedAndCancelStillWorks)
{
    // Comma-separated text rather than vCard. Reading fails at its first line, and the report is
    // the first log line after the window opens.
    std::ofstream(contacts_) << "Name,Email\r\nJane,jane@example.com\r\n";
    const auto log = run("answer \"Contacts not read\" Ok\npress ?CANCEL\n");
    EXPECT_THAT(log[1], HasSubstr("is not a vCard file: text outside any card at line 1"));
    EXPECT_EQ(settings(), "[General]\r\nEmailAddress=\r\n");
}

// The window is laid out at its final size before it is first drawn: the contacts are read and
// the first one chosen by then, and the Select button holds that contact's long address whole.
TEST_F(AddressBookTest, FirstAppearsAtTheSizeItKeeps)
{
    // A card with the long address is placed first in the file. Aaron sorts before Bob, so this
    // contact is chosen as the window opens and Select's caption carries the long address.
    std::ofstream(contacts_, std::ios::binary) << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Able;Aaron;;;\r\nEMAIL:" + kAddress60 +
                                                      "\r\nEND:VCARD\r\n" + kContacts;
    // The window's size and the Select button's caption, width and wanted width as the window
    // can first be drawn, and the window's size when it goes.
    struct Watch : QObject {
        QPushButton* select = nullptr;
        QSize firstDrawn, last;
        QString caption;
        int selectWidth = 0, selectWants = 0;
        // Returns false so every event still reaches the window. Sizes are read from the watched
        // window itself.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const QSize now = static_cast<QWidget*>(watched)->size();
            // Sent once showing has ended, before the window can be drawn.
            if (event->type() == QEvent::ShowToParent && firstDrawn.isEmpty()) {
                firstDrawn = now;
                caption = select->text();
                selectWidth = select->width();
                selectWants = select->sizeHint().width();
            }
            // Hide records the size as the window goes. If firstDrawn equals last, the window
            // never changed size after it was first shown.
            if (event->type() == QEvent::Hide)
                last = now;
            return false;
        }
    } watch;
    run("close\n", [&](Outlook_AddressBookWindow& window) {
        watch.select = window.findChild<QPushButton*>("?SELECT");
        window.installEventFilter(&watch);
    });
    EXPECT_EQ(watch.caption.toStdString(), "Select " + kAddress60);
    // The button is at least as wide as its text asks for, so the caption is shown whole.
    EXPECT_GE(watch.selectWidth, watch.selectWants);
    EXPECT_EQ(watch.firstDrawn, watch.last);
}

} // namespace
