#pragma once
// One contact of the address book shown read-only: its picture when the card holds one, and its
// name, company, e-mail addresses, phones, addresses and other details, one row each.
#include <string>
#include <utility>
#include <vector>

#include "platform/contacts/ContactsStore.h"
#include "platform/ui/WindowBase.h"

namespace kvt {

// The rows the window shows for these properties: a label ("E-mail (work)") and a value.
// Properties that say nothing to a reader (VERSION, UID, PRODID, REV, X- extensions) and the
// pictures are left out.
std::vector<std::pair<std::string, std::string>> contactViewRows(const std::vector<contacts::ContactProperty>& card);

class ContactViewWindow : public WindowBase {
public:
    explicit ContactViewWindow(const std::vector<contacts::ContactProperty>& card);
};

} // namespace kvt
