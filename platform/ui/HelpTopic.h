#pragma once
// Opens the program's help file at a topic, the one way every window opens its help. The topic is
// handed to the viewer as the address's fragment, without the leading "~" that marks a topic
// name; a help file that is not there opens nothing.
#include <QUrl>

#include <string>
#include <string_view>

namespace kvt {

// The address the viewer is given: the help file (a Windows-style path, mapped as every path is)
// with the topic as its fragment; empty when the file is not there.
QUrl helpAddress(std::string_view helpFile, std::string_view topic);
void openHelpTopic(std::string_view helpFile, std::string_view topic);

} // namespace kvt
