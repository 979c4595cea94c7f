#pragma once
// The address book: a vCard file (vCard 2.1, 3.0 or 4.0 cards, one card per contact), read
// through the vCard library after VCardLayout and VCardLine have put each line into the syntax it
// reads. It is read afresh for every operation, as a shared address book would be. A change
// rewrites only the lines of the card it changes, each in the syntax of the card's own version,
// so every other byte of the file (photos, other addresses, properties the program knows nothing
// of, other cards) stays as it was. The file is replaced whole or not at all: written beside it,
// flushed, read back, and renamed over it only when the changed card reads back as meant.
//
// A contact is named by an entry id made of its card's place in the file and a fingerprint of
// the card's bytes, so a change made through a stale id (the file was edited meanwhile) is
// refused rather than applied to another contact.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvt::contacts {

// The fields the payroll's address picker works with.
struct ContactFields {
    std::string firstName;        // N, given name
    std::string lastName;         // N, family name
    std::string companyName;      // ORG, organisation name
    std::string email1Address;    // the first EMAIL marked preferred, else the first EMAIL
    std::string businessAddress;  // the first ADR of TYPE work marked preferred, else the first;
                                  // its parts joined on one line
};

struct Contact {
    std::string entryId;
    ContactFields fields;
    std::string fullName;  // FN: what other programs list the contact by
};

// A property of a contact as the read-only view shows it.
struct ContactProperty {
    std::string name;                // upper case, e.g. "EMAIL"
    std::vector<std::string> types;  // its TYPE parameter values
    std::vector<std::string> values; // the structured value's parts
    std::string picture;             // PHOTO and LOGO: the picture's bytes when they are in the card
};

// Only the fields given are set; a field equal to what the card holds is left alone.
struct ContactChange {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> companyName;
    std::optional<std::string> email1Address;
    std::optional<std::string> businessAddress;
};

class ContactsStore {
public:
    explicit ContactsStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    struct ReadResult {
        std::vector<Contact> contacts;  // in the order of the file
        std::string error;              // empty when read; a file that does not exist is empty
    };
    ReadResult readAll() const;

    // The properties of one contact in the order of its card; nothing when it is not there.
    std::optional<std::vector<ContactProperty>> properties(const std::string& entryId) const;

    struct WriteResult {
        bool ok = false;
        std::string entryId;  // the contact's id after the change
        ContactFields fields; // the contact's fields as read back after the change
        std::string error;    // why nothing was written
    };
    // A field cleared removes the property it came from; another of its kind (a second e-mail
    // address) then comes first, which `fields` shows.
    WriteResult update(const std::string& entryId, const ContactChange& change) const;
    // Adds a vCard 3.0 card at the end of the file, which is made when it does not exist (its
    // folder must).
    WriteResult insert(const ContactFields& fields) const;

private:
    std::filesystem::path file_;
};

// The business address as one line: post office box, extended address and street, then
// locality, region and postal code, then country; the parts that are not blank, the groups
// joined by ", ".
std::string businessAddressText(const std::vector<std::string>& adrValues);

} // namespace kvt::contacts
