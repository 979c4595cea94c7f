// The address book over a vCard file: what it lists, and that a change rewrites only the lines
// it changes and replaces the file whole or not at all.
#include <gtest/gtest.h>

#include <memory>
#include <gmock/gmock.h>

#include "platform/contacts/ContactsStore.h"
#include "platform/contacts/CardEditor.h"
#include "platform/contacts/StoreFile.h"
#include "platform/contacts/VCardLine.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kvt::contacts;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// A vCard 3.0 contact with a photo, a home address, a grouped label and properties no address
// book program defines, whose lines must come through any change unchanged.
const std::string kJane =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Citizen;Jane;Anne;Dr;\r\n"
    "FN:Jane Citizen\r\n"
    "ORG:Harbourside Pty Ltd;Payroll\r\n"
    "EMAIL;TYPE=INTERNET,WORK:jane@harbourside.example\r\n"
    "EMAIL;TYPE=INTERNET,HOME:jane@home.example\r\n"
    "ADR;TYPE=HOME:;;9 Home Rd;Manly;NSW;2095;Australia\r\n"
    "ADR;TYPE=WORK,PREF:;Level 2;1 Wharf St;Sydney;NSW;2000;Australia\r\n"
    "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADE\r\n"
    " lEQVR4nGOQDWgGAAF+APGS3psgAAAAAElFTkSuQmCC\r\n"
    "item1.X-ABLabel:desk\r\n"
    "X-PAYROLL-CODE:  keep   these  blanks \r\n"
    "FUTURE-THING;X-P=\"a;b\":whatever\\,it is\r\n"
    "END:VCARD\r\n";

// A vCard 4.0 contact, LF line ends, its picture as a data: URI.
const std::string kTom =
    "BEGIN:VCARD\n"
    "VERSION:4.0\n"
    "FN:Tom Nguyen\n"
    "N:Nguyen;Tom;;;\n"
    "EMAIL;TYPE=work:tom@nguyen.example\n"
    "PHOTO:data:image/png;base64,iVBORw0KGgo=\n"
    "END:VCARD\n";

// A phone's vCard 2.1 export: names quoted-printable in UTF-8 with soft line breaks, bare
// parameters, a comma that is plain text.
const std::string kZoe =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=91=C3=BA=C3=B1ez=20de=20la=20Pe=C3=B1a=20y=20Mont=C3=A9=\r\n"
    "=20Alegre;Zo=C3=AB;;;\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=AB=20=C3=91=C3=BA=C3=B1ez=20de=20la=20Pe=C3=B1a=20y=20=\r\n"
    "Mont=C3=A9=20Alegre\r\n"
    "TEL;CELL;PREF:+61400000000\r\n"
    "EMAIL;HOME:zoe@home.example\r\n"
    "EMAIL;PREF;WORK:zoe@work.example\r\n"
    "ORG:Richter,James;Wages\\;Payroll\r\n"
    "END:VCARD\r\n";
// This is the family name of kZoe as UTF-8, once decoded and its soft line break joined. The
// literal is split after hex escapes so the letters that follow, like the e of ez, are not taken
// as more hex digits.
const std::string kZoeFamily = "\xC3\x91\xC3\xBA\xC3\xB1" "ez de la Pe\xC3\xB1" "a y Mont\xC3\xA9 Alegre";

// Each test gets a fresh temporary folder. file_ names contacts.vcf in it, which exists only once
// a test writes it or a store creates it.
class ContactsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_ = std::make_unique<kvt::TempDir>();
        dir_ = temp_->path();
        file_ = dir_ / "contacts.vcf";
    }
    void TearDown() override { temp_.reset(); }

    // A truncating stream in binary mode puts the exact bytes in the file, CR CR LF line ends
    // included, replacing whatever was there.
    void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    std::string read() const
    {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Lists the folder's names, to show that a replace left no temporary file behind.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Expects the file to read without error and hold exactly one contact. A default Contact is
    // returned when there is none, so the caller's own checks still run.
    Contact only(const ContactsStore& store) const
    {
        const auto read = store.readAll();
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.contacts.size(), 1u);
        return read.contacts.empty() ? Contact{} : read.contacts.front();
    }

    std::unique_ptr<kvt::TempDir> temp_;
    fs::path dir_;
    fs::path file_;
};

TEST_F(ContactsStoreTest, ListsTheFieldsOfVersion3And4CardsInFileOrder)
{
    // There are three cards: Jane in 3.0 with CR LF, Tom in 4.0 with LF, and a 3.0 card with only
    // ORG, whose name fields read as empty.
    write(kJane + kTom + "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Only A Company\r\nEND:VCARD\r\n");
    const auto read = ContactsStore(file_).readAll();
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.contacts.size(), 3u);
    const ContactFields& jane = read.contacts[0].fields;
    EXPECT_EQ(jane.firstName, "Jane");
    EXPECT_EQ(jane.lastName, "Citizen");
    EXPECT_EQ(jane.companyName, "Harbourside Pty Ltd");
    EXPECT_EQ(jane.email1Address, "jane@harbourside.example");  // the first, whatever its type
    EXPECT_EQ(jane.businessAddress, "Level 2, 1 Wharf St, Sydney NSW 2000, Australia");  // the WORK one
    const ContactFields& tom = read.contacts[1].fields;
    EXPECT_EQ(tom.firstName + "|" + tom.lastName + "|" + tom.email1Address, "Tom|Nguyen|tom@nguyen.example");
    EXPECT_EQ(read.contacts[2].fields.companyName, "Only A Company");
    EXPECT_EQ(read.contacts[2].fields.firstName, "");
    // Cards in one file get different entry ids.
    EXPECT_NE(read.contacts[0].entryId, read.contacts[1].entryId);
}

// What address books export, read as they mean it: the e-mail address is the one marked
// preferred (PREF), else the first.
TEST_F(ContactsStoreTest, ReadsWhatAddressBooksExport)
{
    // Each contact is shown as one string of six fields joined by |, so a file's whole reading
    // compares as one vector.
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> contacts;  // first|last|company|e-mail|business address|full name
    };
    const Case cases[] = {
        {"2.1, soft line breaks, PREF on the later address", kZoe,
         {"Zo\xC3\xAB|" + kZoeFamily + "|Richter,James|zoe@work.example||Zo\xC3\xAB " + kZoeFamily}},
        {"3.0 with CR CR LF line ends; a card with only a full name",
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Citizen;Jane;;;\r\r\nEMAIL:jane@example.com\r\r\nEND:VCARD\r\r\n"
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Only A Full Name\r\r\nEND:VCARD\r\r\n",
         {"Jane|Citizen||jane@example.com||", "|||||Only A Full Name"}},
        {"2.1 in ISO-8859-1, quoted-printable and not; a line break in an address",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:M\xFCller;J\xF6rg\r\n"
         "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:;;Stra=DFe 1=0D=0ARear;M=FCnchen;;80331;\r\n"
         "END:VCARD\r\n",
         {"J\xC3\xB6rg|M\xC3\xBCller|||Stra\xC3\x9F" "e 1, Rear, M\xC3\xBCnchen 80331|"}},
        {"4.0 with a byte order mark, LF, PREF=n", "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:4.0\nFN:T N\nN:N;T;;;\n"
         "EMAIL;PREF=2:second@example.com\nEMAIL:third@example.com\nEMAIL;PREF=1:first@example.com\n"
         "ADR;TYPE=work:;;1 Rd\\nRear;Town;;;\nADR;TYPE=work,pref:;;2 Rd;Town;;;\nEND:VCARD\n",
         {"T|N||first@example.com|2 Rd, Town|T N"}},
        {"3.0: a backslash that escapes nothing known is itself",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:L\\Ree\\n;Sam\\\r\nEND:VCARD\r\n", {"Sam\\|L\\Ree\n||||"}},
        {"2.1 escapes: only \\; and \\\\ stand for other characters",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:O\\;Neil\\\\;C:\\new\r\nEND:VCARD\r\n", {"C:\\new|O;Neil\\||||"}},
    };
    // One file is rewritten for each case, and a new store reads it.
    for (const Case& c : cases) {
        write(c.file);
        const auto read = ContactsStore(file_).readAll();
        EXPECT_EQ(read.error, "") << c.what;
        std::vector<std::string> shown;
        for (const Contact& contact : read.contacts) {
            const ContactFields& f = contact.fields;
            shown.push_back(f.firstName + "|" + f.lastName + "|" + f.companyName + "|" + f.email1Address + "|" +
                            f.businessAddress + "|" + contact.fullName);
        }
        EXPECT_EQ(shown, c.contacts) << c.what;
    }
}

// Editing the first name of a phone's 2.1 card: the name and the full name made of it are
// written quoted-printable with soft line breaks as the phone writes them, and every other line
// stays as it was.
TEST_F(ContactsStoreTest, AnEditedVersion21CardStaysVersion21)
{
    write(kZoe + kTom);
    const ContactsStore store(file_);
    // A change lists the first name, last name, company, e-mail and business address. {} leaves a
    // field as it is, so only the first name changes here.
    const auto result = store.update(store.readAll().contacts[0].entryId, {std::string("Zo\xC3\xA9 Maria"), {}, {}, {}, {}});
    ASSERT_TRUE(result.ok) << result.error;
    const std::string after = read();
    // END:VCARD with its CR LF is 11 bytes, so card runs through the first card's end line. What
    // follows must be kTom byte for byte.
    const std::string card = after.substr(0, after.find("END:VCARD\r\n") + 11);
    EXPECT_EQ(after.substr(card.size()), kTom);

    std::vector<std::string> lines;
    // Splits on CR LF. A line without one fails the ASSERT, so every written line, the last
    // included, ends in CR LF.
    for (std::size_t at = 0; at < card.size();) {
        const std::size_t end = card.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(card.substr(at, end - at));
        at = end + 2;
    }
    bool softBreak = false;
    for (const std::string& line : lines) {
        // 76 is the longest line quoted-printable allows.
        EXPECT_LE(line.size(), 76u) << line;
        // A line continues a soft line break, or begins a property: a name, its parameters, ":".
        if (!softBreak) {
            EXPECT_NE(line.find(':'), std::string::npos) << line;
        }
        // VCARD may appear only in the marker lines, so no piece of a broken line can be taken for
        // BEGIN or END.
        EXPECT_TRUE(line.find("VCARD") == std::string::npos || line == "BEGIN:VCARD" || line == "END:VCARD") << line;
        // A line ending in = continues on the next, which then need hold no colon.
        softBreak = line.back() == '=';
    }
    EXPECT_EQ(lines.back(), "END:VCARD");
    // lines[2] follows BEGIN and VERSION. Its first 54 bytes are the 42-byte head with CHARSET and
    // ENCODING, then the family name's first two encoded bytes as the phone wrote them.
    EXPECT_EQ(lines[2].substr(0, 54), "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=91=C3=BA");
    for (const char* kept : {"TEL;CELL;PREF:+61400000000", "EMAIL;PREF;WORK:zoe@work.example", "ORG:Richter,James;Wages\\;Payroll"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << kept;

    // Read back, the card gives the new first name, the unchanged family name and the full name
    // made of both.
    const auto contacts = store.readAll().contacts;
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].fields.firstName, "Zo\xC3\xA9 Maria");
    EXPECT_EQ(contacts[0].fields.lastName, kZoeFamily);
    EXPECT_EQ(contacts[0].fullName, "Zo\xC3\xA9 Maria " + kZoeFamily);
    EXPECT_EQ(result.fields.firstName, "Zo\xC3\xA9 Maria");
}

// A changed line is written in its card's version after the line's own name and parameters as
// they were written.
TEST_F(ContactsStoreTest, AChangedLineIsWrittenInItsCardsVersion)
{
    const std::string v21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Richter;James;;;\r\nFN:James Richter\r\n"
                            "EMAIL;PREF;WORK:james@work.example\r\nORG:Richter,James;Wages\r\nEND:VCARD\r\n";
    const std::string v30 = "BEGIN:VCARD\r\nVERSION:3.0\r\nN;CHARSET=UTF-8:M\xC3\xBCller;Max;;;\r\n"
                            "EMAIL;A=b?C=\"w\":x@example.com\r\nEND:VCARD\r\n";
    // from is found in card and replaced by to, giving the whole expected file.
    struct Case {
        const char* what;
        std::string card;
        ContactChange change;
        std::string from, to;
    };
    // In the 2.1 ORG case, Richter,James; Sons is written as Richter,James\; Sons: the comma stays
    // plain, the semicolon is escaped as it separates components, and the second component Wages
    // stays. In the 3.0 name case, the CHARSET parameter goes even though the family name keeps
    // its UTF-8 bytes.
    const Case cases[] = {
        {"2.1: not ASCII, so UTF-8 quoted-printable; the full name follows", v21,
         {std::string("M\xC3\xA4x"), {}, {}, {}, {}}, "N:Richter;James;;;\r\nFN:James Richter\r\n",
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Richter;M=C3=A4x;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=A4x=20Richter\r\n"},
        {"2.1: bare parameters kept", v21, {{}, {}, {}, std::string("j@work.example"), {}},
         "EMAIL;PREF;WORK:james@work.example", "EMAIL;PREF;WORK:j@work.example"},
        {"2.1: a comma is plain text, a semicolon escaped", v21, {{}, {}, std::string("Richter,James; Sons"), {}, {}},
         "ORG:Richter,James;Wages", "ORG:Richter,James\\; Sons;Wages"},
        {"3.0: a CHARSET that no longer applies goes", v30, {std::string("Moritz"), {}, {}, {}, {}},
         "N;CHARSET=UTF-8:M\xC3\xBCller;Max;;;", "N:M\xC3\xBCller;Moritz;;;"},
        {"3.0: a parameter holding = and quotes is kept as written", v30, {{}, {}, {}, std::string("y@example.com"), {}},
         "EMAIL;A=b?C=\"w\":x@example.com", "EMAIL;A=b?C=\"w\":y@example.com"},
    };
    for (const Case& c : cases) {
        write(c.card);
        const ContactsStore store(file_);
        const auto result = store.update(store.readAll().contacts[0].entryId, c.change);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
        std::string expected = c.card;
        ASSERT_NE(expected.find(c.from), std::string::npos) << c.what;
        // Only the first occurrence of from is replaced, so the rest of the expected file is the
        // card as written.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(read(), expected) << c.what;
    }
}

// A change is saved only when the card reads back as meant; the file is otherwise left as it
// was, and the reason given.
TEST_F(ContactsStoreTest, AChangeThatWouldNotReadBackIsNotSaved)
{
    write(kTom);
    // The check given to replaceStoreFile sees the bytes written, and a non-empty answer refuses
    // the replace. It answers differently for anything but kJane, so the error shows whether the
    // check saw the new content.
    const std::string error = replaceStoreFile(file_, kJane, [](const std::string& written) {
        return written == kJane ? "it reads back wrong" : "it was not read back";
    });
    // The check's reason follows a fixed opening in the error.
    EXPECT_EQ(error, "the change was not saved, as it reads back wrong");
    EXPECT_EQ(read(), kTom);
    // The file is unchanged, and no temporary file is left.
    EXPECT_THAT(filesInFolder(), ElementsAre("contacts.vcf"));

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::optional<Reading>> meant;
        const char* problem;
    };
    // The reading meant for the line FN:Jo.
    const Reading fn{"", "FN", {}, {"Jo"}};
    const Case cases[] = {
        {"as meant", "BEGIN:VCARD\r\nFN:Jo\r\nEND:VCARD\r\n", {fn}, ""},
        {"a value read otherwise", "BEGIN:VCARD\r\nFN:J\\,o\r\nEND:VCARD\r\n", {Reading{"", "FN", {}, {"J\\,o"}}},
         "a line of the card would not read back as written (FN)"},
        {"a line too many", "BEGIN:VCARD\r\nFN:Jo\r\nFN:Jo\r\nEND:VCARD\r\n", {fn},
         "the card would not read back with the lines written"},
        {"a card without its end", "BEGIN:VCARD\r\nFN:Jo\r\n", {fn},
         "it would not read as a vCard file (the card that begins at line 1 has no END:VCARD)"},
    };
    // Each case's whole byte range goes to readsBackAsMeant with one meant reading. A match gives
    // empty text, and each way of going wrong gives its own reason: a value read otherwise, an
    // extra line, or a card with no END.
    for (const Case& c : cases)
        EXPECT_EQ(readsBackAsMeant(c.bytes, 1, 0, {0, c.bytes.size()}, c.meant), c.problem) << c.what;

    // A CR would end a 3.0 line: such a value is refused before anything is written.
    const auto control = ContactsStore(file_).update(only(ContactsStore(file_)).entryId, {{}, {}, std::string("A\rB"), {}, {}});
    EXPECT_FALSE(control.ok);
    EXPECT_THAT(control.error, HasSubstr("the new ORG holds characters a vCard line cannot hold"));
    // Nothing was written: the file still holds only kTom.
    EXPECT_EQ(read(), kTom);
}

// No line after a soft line break can be a card's BEGIN or END line, wherever the break falls.
TEST(VCardLineWriting, NoSoftLineBreakLeavesACardMarkerAlone)
{
    // The leading two-byte UTF-8 letter makes the 2.1 value quoted-printable. The 0 to 79 filler
    // bytes move where its soft line breaks fall, so some case breaks just before END:VCARD.
    for (std::size_t filler = 0; filler < 80; ++filler) {
        const std::string value = "\xC3\xA9" + std::string(filler, 'x') + "END:VCARD";
        const auto written = writtenLine("EMAIL", {value}, VCardVersion::V21, "\r\n");
        ASSERT_TRUE(written);
        // No written line may begin with END:VCARD.
        EXPECT_EQ(written->find("\nEND:VCARD"), std::string::npos) << *written;
        const FileLayout layout = layoutOf("BEGIN:VCARD\r\nVERSION:2.1\r\n" + *written + "END:VCARD\r\n");
        ASSERT_EQ(layout.cards.size(), 1u) << *written;
        // Laid out in a card, the VERSION line and the one EMAIL line are the card's only two
        // lines.
        EXPECT_EQ(layout.cards[0].lines.size(), 2u) << *written;
    }
}

TEST_F(ContactsStoreTest, AMissingFileIsAnEmptyAddressBookAndAnythingElseUnreadableIsAnError)
{
    // A file that is not there reads as no contacts and no error.
    EXPECT_EQ(ContactsStore(file_).readAll().error, "");
    EXPECT_TRUE(ContactsStore(file_).readAll().contacts.empty());

    // A folder at the file's name, and a file of CSV text, each give an error saying why.
    fs::create_directory(dir_ / "folder.vcf");
    EXPECT_THAT(ContactsStore(dir_ / "folder.vcf").readAll().error, HasSubstr("a folder stands at that name"));
    write("Name,Email\r\nJane,jane@example.com\r\n");
    EXPECT_THAT(ContactsStore(file_).readAll().error, HasSubstr("is not a vCard file: text outside any card at line 1"));
}

TEST_F(ContactsStoreTest, ShowsAContactsPropertiesWithItsPicture)
{
    write(kJane + kTom);
    const ContactsStore store(file_);
    const auto contacts = store.readAll().contacts;
    const auto jane = store.properties(contacts[0].entryId);
    ASSERT_TRUE(jane);
    std::vector<std::string> names;
    for (const ContactProperty& p : *jane)
        names.push_back(p.name);
    // Properties come in file order with names upper-cased, and the group of item1.X-ABLabel is
    // not part of its name. VERSION is listed; BEGIN and END are not.
    EXPECT_THAT(names, ElementsAre("VERSION", "N", "FN", "ORG", "EMAIL", "EMAIL", "ADR", "ADR", "PHOTO", "X-ABLABEL",
                                   "X-PAYROLL-CODE", "FUTURE-THING"));
    // The fifth property, Jane's work e-mail, has its TYPE value split at the comma.
    EXPECT_THAT((*jane)[4].types, ElementsAre("INTERNET", "WORK"));
    // A PNG file's signature holds the letters PNG at bytes 1 to 3.
    EXPECT_EQ((*jane)[8].picture.substr(1, 3), "PNG");  // decoded from base64, the fold undone
    const auto tom = store.properties(contacts[1].entryId);
    ASSERT_TRUE(tom);
    EXPECT_EQ(tom->back().picture.substr(1, 3), "PNG");  // from the data: URI
    // An entry id that names no card gives no properties.
    EXPECT_FALSE(store.properties("1:0000000000000000"));
}

// Every line but the changed ones comes through byte for byte, photo and unknown properties
// included, and a 60-character address is written whole (folded as vCard lines are).
TEST_F(ContactsStoreTest, UpdateRewritesOnlyTheChangedLines)
{
    // After EMAIL;TYPE=INTERNET,WORK: (25 bytes), the first 50 bytes of the address fill a 75-byte
    // line. The last 10 go on a folded line that starts with a space.
    const std::string address60 = "a.very.long.mailbox.name.for.payroll@accounts.harbourside.au";
    ASSERT_EQ(address60.size(), 60u);
    struct Case {
        const char* what;
        ContactChange change;
        std::string from, to;  // the lines replaced, in kJane
        // Pointer to the field that reads the change back.
        std::string ContactFields::*field;
        std::string readBack;
    };
    // In 3.0, the company's semicolon and comma are both escaped, and the unit Payroll stays. The
    // one-line address goes whole into the street part with its comma escaped, the other parts are
    // emptied, and TYPE=WORK,PREF is kept. FN Jane Citizen was made of the N parts, so it follows
    // the new first name.
    const Case cases[] = {
        {"e-mail", {{}, {}, {}, address60, {}}, "EMAIL;TYPE=INTERNET,WORK:jane@harbourside.example\r\n",
         "EMAIL;TYPE=INTERNET,WORK:a.very.long.mailbox.name.for.payroll@accounts.harb\r\n ourside.au\r\n",
         &ContactFields::email1Address, address60},
        {"company, the unit kept", {{}, {}, std::string("Harbourside; Co, Ltd"), {}, {}},
         "ORG:Harbourside Pty Ltd;Payroll\r\n", "ORG:Harbourside\\; Co\\, Ltd;Payroll\r\n",
         &ContactFields::companyName, "Harbourside; Co, Ltd"},
        {"business address, as one line", {{}, {}, {}, {}, std::string("5 Quay St, Sydney")},
         "ADR;TYPE=WORK,PREF:;Level 2;1 Wharf St;Sydney;NSW;2000;Australia\r\n",
         "ADR;TYPE=WORK,PREF:;;5 Quay St\\, Sydney;;;;\r\n", &ContactFields::businessAddress, "5 Quay St, Sydney"},
        {"first name: the full name made of both follows", {std::string("Janet"), {}, {}, {}, {}},
         "N:Citizen;Jane;Anne;Dr;\r\nFN:Jane Citizen\r\n", "N:Citizen;Janet;Anne;Dr;\r\nFN:Janet Citizen\r\n",
         &ContactFields::firstName, "Janet"},
    };
    for (const Case& c : cases) {
        write(kJane + kTom);
        const ContactsStore store(file_);
        const std::string id = store.readAll().contacts[0].entryId;
        const auto result = store.update(id, c.change);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
        std::string expected = kJane + kTom;
        ASSERT_NE(expected.find(c.from), std::string::npos) << c.what;
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(read(), expected) << c.what;
        const Contact jane = store.readAll().contacts[0];
        // The entry id that update returns is the one the card reads back with.
        EXPECT_EQ(jane.entryId, result.entryId) << c.what;
        EXPECT_EQ(jane.fields.*c.field, c.readBack) << c.what;
    }
}

TEST_F(ContactsStoreTest, UpdateAddsMissingPropertiesAndRemovesEmptiedOnes)
{
    struct Case {
        const char* what;
        std::string card;
        ContactChange change;
        std::string expected;
    };
    const std::string begin = "BEGIN:VCARD\nVERSION:4.0\n";
    // Properties added to a card go before END in the order N, ORG, EMAIL, then ADR with
    // TYPE=WORK, in the card's LF line ends. A field set to an empty string removes its line,
    // where {} leaves it. An FN not made of N stays as written. A last line ending in = would join
    // the next line to it, so added lines go before that line instead.
    const Case cases[] = {
        {"added before END, in the card's line ends", begin + "FN:Sam\nEND:VCARD\n",
         {std::string("Sam"), std::string("Lee"), std::string("Lee Co"), std::string("sam@lee.example"),
          std::string("2 Side St")},
         begin + "FN:Sam\nN:Lee;Sam;;;\nORG:Lee Co\nEMAIL:sam@lee.example\nADR;TYPE=WORK:;;2 Side St;;;;\nEND:VCARD\n"},
        {"e-mail, company and address emptied", begin + "N:Lee;Sam;;;\nORG:Lee Co\nEMAIL:s@l\nADR;TYPE=work:;;2 Side St;;;;\nEND:VCARD\n",
         {{}, {}, std::string(""), std::string(""), std::string("")}, begin + "N:Lee;Sam;;;\nEND:VCARD\n"},
        {"a full name written by hand stays", begin + "FN:Dr Sam Lee PhD\nN:Lee;Sam;;;\nEND:VCARD\n",
         {std::string("Samuel"), {}, {}, {}, {}}, begin + "FN:Dr Sam Lee PhD\nN:Lee;Samuel;;;\nEND:VCARD\n"},
        {"a full name made of every part of N follows it", begin + "FN:Dr Sam J Lee Jr\nN:Lee;Sam;J;Dr;Jr\nEND:VCARD\n",
         {{}, std::string("Li"), {}, {}, {}}, begin + "FN:Dr Sam J Li Jr\nN:Li;Sam;J;Dr;Jr\nEND:VCARD\n"},
        {"the preferred e-mail address cleared goes, the others stay",
         begin + "EMAIL:a@x\nEMAIL;PREF=1:b@x\nEND:VCARD\n", {{}, {}, {}, std::string(""), {}},
         begin + "EMAIL:a@x\nEND:VCARD\n"},
        {"added before a last line cut off after a soft line break, which would take them in",
         begin + "FN:Sam\nNOTE;QUOTED-PRINTABLE:cut=\nEND:VCARD\n", {{}, {}, {}, std::string("s@l"), {}},
         begin + "FN:Sam\nEMAIL:s@l\nNOTE;QUOTED-PRINTABLE:cut=\nEND:VCARD\n"},
        {"a label of the old address goes with it",
         begin + "ADR;LABEL=\"1 Old St\";TYPE=work:;;1 Old St;;;;\nEND:VCARD\n", {{}, {}, {}, {}, std::string("3 New St")},
         begin + "ADR;TYPE=work:;;3 New St;;;;\nEND:VCARD\n"},
    };
    for (const Case& c : cases) {
        write(c.card);
        const ContactsStore store(file_);
        const auto result = store.update(store.readAll().contacts[0].entryId, c.change);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
        EXPECT_EQ(read(), c.expected) << c.what;
    }
}

TEST_F(ContactsStoreTest, AnUpdateThatChangesNothingLeavesTheFileAlone)
{
    write(kJane);
    const ContactsStore store(file_);
    const Contact jane = only(store);
    // The inode number is taken before and after. The same number and the same bytes show the file
    // was not replaced.
    struct stat before {};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    // Every field is given its current value.
    const auto result = store.update(jane.entryId, {jane.fields.firstName, jane.fields.lastName,
                                                    jane.fields.companyName, jane.fields.email1Address,
                                                    jane.fields.businessAddress});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.entryId, jane.entryId);
    struct stat after {};
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read(), kJane);
}

TEST_F(ContactsStoreTest, AStaleEntryIdOrAFileThatCannotBeReplacedChangesNothing)
{
    write(kJane + kTom);
    const ContactsStore store(file_);
    const std::string tom = store.readAll().contacts[1].entryId;

    // The file was changed elsewhere after it was listed: Tom's card is no longer where it was.
    write(kTom);
    // Tom's id names a card that is no longer there, so the update fails and the file stays as it
    // was written elsewhere.
    auto result = store.update(tom, {{}, {}, {}, std::string("x@y"), {}});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("no longer in the address book"));
    EXPECT_EQ(read(), kTom);

    // Files may grow to a few bytes only, whoever runs the program: the replacement cannot be
    // written, and neither it nor anything of it is left.
    const std::string id = store.readAll().contacts[0].entryId;
    bool inserted = true;
    {
        // While limit lives, writes past 16 bytes fail. The braces end it before the file is read
        // again.
        const kvt::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok());
        result = store.update(id, {{}, {}, {}, std::string("x@y"), {}});
        // Inserting a card fails under the same limit.
        inserted = store.insert({"A", "B", "", "", ""}).ok;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("was not changed: it cannot be written (cannot write: File too large)"));
    EXPECT_FALSE(inserted);
    EXPECT_EQ(read(), kTom);
    // Nothing of the half-written replacement is left in the folder.
    EXPECT_THAT(filesInFolder(), ElementsAre("contacts.vcf"));
}

TEST_F(ContactsStoreTest, AReplacedFileKeepsItsPermissionsAndNoTemporaryFile)
{
    write(kJane);
    // Mode 0640 is set, and the replaced file must carry the same mode.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ContactsStore store(file_);
    ASSERT_TRUE(store.update(only(store).entryId, {{}, {}, {}, std::string("new@harbourside.example"), {}}).ok);
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_THAT(filesInFolder(), ElementsAre("contacts.vcf"));
}

TEST_F(ContactsStoreTest, InsertAddsAVersion3CardThatReadsBack)
{
    struct Case {
        const char* what;
        std::string before;
        ContactFields fields;
        ContactFields readBack;
    };
    // Trailing spaces in the first name and address read back trimmed. kJane without its last CR
    // LF needs a line end before the new card. In Tom's LF file, the new card uses LF.
    const Case cases[] = {
        {"a new file", "", {"Ann  ", "Lee", "Lee Co", "ann@lee.example", "1 Main St, Sydney   "},
         {"Ann", "Lee", "Lee Co", "ann@lee.example", "1 Main St, Sydney"}},
        {"after a last line without its end", kJane.substr(0, kJane.size() - 2), {"", "", "Only Co", "", ""},
         {"", "", "Only Co", "", ""}},
        {"into an LF file", kTom, {"Bo", "", "", "", ""}, {"Bo", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        fs::remove(file_);
        if (!c.before.empty())
            write(c.before);
        const ContactsStore store(file_);
        const auto result = store.insert(c.fields);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
        const std::string after = read();
        // The file's bytes from before the insert stay as its start.
        EXPECT_EQ(after.substr(0, c.before.size()), c.before) << c.what;
        const auto contacts = store.readAll().contacts;
        ASSERT_FALSE(contacts.empty()) << c.what;
        const Contact& added = contacts.back();
        EXPECT_EQ(added.entryId, result.entryId) << c.what;
        const ContactFields& f = added.fields;
        EXPECT_EQ(std::vector<std::string>({f.firstName, f.lastName, f.companyName, f.email1Address, f.businessAddress}),
                  std::vector<std::string>({c.readBack.firstName, c.readBack.lastName, c.readBack.companyName,
                                            c.readBack.email1Address, c.readBack.businessAddress}))
            << c.what;
        const std::string card = after.substr(after.rfind("BEGIN:VCARD"));
        const std::string nl = c.before == kTom ? "\n" : "\r\n";
        // 22 is BEGIN:VCARD and VERSION:3.0 at 11 bytes each, plus their two line ends: the new
        // card is 3.0 and uses the file's line end.
        EXPECT_EQ(card.substr(0, 22 + 2 * nl.size()), "BEGIN:VCARD" + nl + "VERSION:3.0" + nl) << c.what;
        // The new card has no CR exactly when the file uses LF.
        EXPECT_EQ(card.find('\r') == std::string::npos, nl == "\n") << c.what;
        EXPECT_THAT(card, HasSubstr("FN:")) << c.what;
    }
    // A new address book holds personal details: only its owner may read it.
    fs::remove(file_);
    ASSERT_TRUE(ContactsStore(file_).insert({"Ann", "", "", "", ""}).ok);
    // A file the store creates gets mode 0600.
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ContactsStoreTest, NothingIsWrittenIntoAFileThatIsNotAnAddressBook)
{
    const std::string csv = "Name,Email\r\nJane,jane@example.com\r\n";
    write(csv);
    // An insert into a CSV file is refused, and the file is left as it was.
    const auto result = ContactsStore(file_).insert({"Ann", "Lee", "", "", ""});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("is not a vCard file"));
    EXPECT_EQ(read(), csv);
}

TEST(BusinessAddressText, JoinsThePartsThatAreThereOnOneLine)
{
    struct Case {
        std::vector<std::string> parts;
        const char* text;
    };
    // The parts come in ADR order. The street parts and the locality are joined by ", ", the
    // locality, region and postal code by spaces, and the country follows after ", ". A line break
    // inside a part becomes ", ". Empty parts are skipped, so postal code 2000 with no locality
    // stands alone. Fewer than seven parts, or none, are allowed.
    const Case cases[] = {
        {{"", "", "1 Main St", "Sydney", "NSW", "2000", "Australia"}, "1 Main St, Sydney NSW 2000, Australia"},
        {{"PO Box 5", "Suite 2", "1 Main St\nRear", "", "", "2000", ""}, "PO Box 5, Suite 2, 1 Main St, Rear, 2000"},
        {{"", "", "", "", "", "", "Australia"}, "Australia"},
        {{"", "", "Only street"}, "Only street"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(businessAddressText(c.parts), c.text);
}

} // namespace
