// The read-only view of one contact, and where the address book is looked for.
#include <gtest/gtest.h>

#include <memory>
#include <gmock/gmock.h>

#include <QLabel>
#include <QTreeWidget>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/ProgramSettings.h"
#include "email/ContactView.h"
#include "email/ContactsLocation.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

namespace fs = std::filesystem;

// The expected rows keep the card's order and show only fields a reader can use. VERSION, PHOTO,
// UID and the X- property have no row. The N parts (family, given, additional, prefix, suffix) are
// read back as "Dr Jane Anne Citizen PhD", and ORG parts are joined with ", ". The "pref" and
// "INTERNET" parameters drop out of the E-mail label, while both TEL parameters stay. Empty ADR
// parts are skipped. An unknown property keeps its raw name, with its values joined by "; ".
TEST(ContactView, ShowsWhatAReaderCanUseWithFriendlyLabels)
{
    // Each property is given as name, parameters, text values and a fourth member holding decoded
    // bytes, which only the PHOTO entries fill.
    const std::vector<contacts::ContactProperty> card = {
        {"VERSION", {}, {"3.0"}, {}},
        {"N", {}, {"Citizen", "Jane", "Anne", "Dr", "PhD"}, {}},
        {"FN", {}, {"Jane Citizen"}, {}},
        {"ORG", {}, {"Harbourside", "Payroll"}, {}},
        {"EMAIL", {"INTERNET", "WORK", "pref"}, {"jane@harbourside.example"}, {}},
        {"TEL", {"work", "voice"}, {"02 9999 0000"}, {}},
        {"ADR", {"HOME"}, {"", "", "9 Home Rd", "Manly", "NSW", "2095", ""}, {}},
        {"PHOTO", {"PNG"}, {"iVBOR"}, "\x89PNG"},
        {"X-PAYROLL-CODE", {}, {"7"}, {}},
        {"FUTURE-THING", {}, {"a", "b"}, {}},
        {"UID", {}, {"1234"}, {}},
    };
    // ElementsAre demands exactly these seven rows in exactly this order, so an extra row or a
    // reordered one fails the test.
    EXPECT_THAT(contactViewRows(card),
                ElementsAre(Pair("Name", "Dr Jane Anne Citizen PhD"), Pair("Full name", "Jane Citizen"),
                            Pair("Company", "Harbourside, Payroll"), Pair("E-mail (work)", "jane@harbourside.example"),
                            Pair("Phone (work, voice)", "02 9999 0000"),
                            Pair("Address (home)", "9 Home Rd, Manly NSW 2095"), Pair("FUTURE-THING", "a; b")));
}

TEST(ContactView, TheWindowShowsThePictureAndTheRows)
{
    // A 1 x 1 PNG, as the address book hands it over once decoded.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 'I', 'H', 'D', 'R', 0, 0,
                                 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xde, 0, 0, 0, 0x0c, 'I', 'D',
                                 'A', 'T', 0x78, 0x9c, 0x63, 0x90, 0x0d, 0x68, 0x06, 0x00, 0x01, 0x7e, 0x00, 0xf1,
                                 0x92, 0xde, 0x9b, 0x20, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    // The PHOTO has no text values, only its bytes, so the picture can come only from the fourth
    // member.
    const std::vector<contacts::ContactProperty> card = {
        {"FN", {}, {"Jane Citizen"}, {}},
        {"PHOTO", {}, {}, std::string(reinterpret_cast<const char*>(png), sizeof png)},
        {"EMAIL", {}, {"jane@harbourside.example"}, {}},
    };
    ContactViewWindow window(card);
    // The window title is taken from the FN value.
    EXPECT_EQ(window.windowTitle(), "Jane Citizen");
    // Children are found by object name. A non-null pixmap means the bytes were decoded into an
    // image.
    const auto* photo = window.findChild<QLabel*>("?PHOTO");
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->pixmap().isNull());
    const auto* fields = window.findChild<QTreeWidget*>("?CONTACTFIELDS");
    ASSERT_NE(fields, nullptr);
    // Only FN and EMAIL become rows; the photo is shown in the label, not as a row.
    ASSERT_EQ(fields->topLevelItemCount(), 2);
    // An EMAIL with no parameters gets the bare label, with no bracketed part.
    EXPECT_EQ(fields->topLevelItem(1)->text(0), "E-mail");
    EXPECT_EQ(fields->topLevelItem(1)->text(1), "jane@harbourside.example");
}

// Each test gets a fresh temporary folder, and the two environment variables the location depends
// on are put back afterwards.
class ContactsLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_ = std::make_unique<TempDir>();
        dir_ = temp_->path();
        // Only variables that were set when the test began are recorded. TearDown sets these back,
        // and it unsets XDG_DATA_HOME so a value set only by a test does not outlive it.
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    void TearDown() override
    {
        // The settings file is closed and the environment restored before the temporary folder is
        // destroyed.
        ProgramSettings.close();
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
        temp_.reset();
    }
    std::unique_ptr<TempDir> temp_;
    fs::path dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ContactsLocationTest, TheSettingNamesTheFileElseTheUsersDataFolderHoldsIt)
{
    struct Case {
        const char* setting;  // nullptr: no settings file
        const char* dataHome; // nullptr: not set
        fs::path file;
        bool isDefault;
    };
    // The folder is created with this casing so that the last case's "..\MAIL" can be matched to
    // it.
    fs::create_directories(dir_ / "Mail");
    // Traced cases: with nothing set, the file sits under HOME/.local/share. An absolute
    // XDG_DATA_HOME takes over, but a relative one is ignored. A Contacts= holding only spaces
    // counts as unset. A drive-letter path loses its drive and has its backslashes turned around.
    // The last case shows section and key matched whatever their case, and a relative path
    // resolved from the settings file's folder, run/../Mail. Only an explicit setting makes
    // isDefault false.
    const Case cases[] = {
        {nullptr, nullptr, "/home/pay/.local/share/kvtapp/contacts.vcf", true},
        {nullptr, "/data/pay", "/data/pay/kvtapp/contacts.vcf", true},
        {nullptr, "relative/data", "/home/pay/.local/share/kvtapp/contacts.vcf", true},
        {"[Mail]\r\nContacts=   \r\n", "/data/pay", "/data/pay/kvtapp/contacts.vcf", true},
        {"[Mail]\r\nContacts=C:\\Shared\\Book.vcf\r\n", nullptr, "/Shared/Book.vcf", false},
        {"[mail]\r\ncontacts=..\\MAIL\\book.vcf\r\n", nullptr, dir_ / "Mail" / "book.vcf", false},
    };
    // The working folder moves to run, so that ".\KVTAPP.INI" and the relative Contacts path
    // resolve inside the test's folder.
    fs::create_directories(dir_ / "run");
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "run");
    for (const Case& c : cases) {
        // HOME is set again on every pass, so each case starts from the same home.
        setenv("HOME", "/home/pay", 1);
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // The previous case's file is removed, so a case without a setting really has no settings
        // file.
        fs::remove(dir_ / "run" / "KVTAPP.INI");
        if (c.setting)
            std::ofstream(dir_ / "run" / "KVTAPP.INI", std::ios::binary) << c.setting;
        ProgramSettings.open(".\\KVTAPP.INI");
        const ContactsLocation location = contactsLocation();
        EXPECT_EQ(location.file, c.file) << (c.setting ? c.setting : "no settings");
        EXPECT_EQ(location.isDefault, c.isDefault) << (c.setting ? c.setting : "no settings");
        ProgramSettings.close();
    }
    // The working folder is put back so later tests see the one they started with.
    fs::current_path(before);
}

} // namespace
