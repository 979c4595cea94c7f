#pragma once
// The pictures of the address-book windows, drawn by the program itself.
#include <QIcon>
#include <string_view>

namespace kvt {

// "csoOffice2.ico" (the window's icon: an address book), "3.ICO" (open: a contact card),
// "77.ico" (update: a pencil), "2.ico" (cancel: a red cross), "67.ico" (select: a green tick),
// "NewOrder.ico" (add: a plus sign); any other name gives an empty icon.
QIcon addressBookIcon(std::string_view name);

} // namespace kvt
