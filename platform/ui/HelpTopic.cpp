/*
 * Turns a help file and a topic into a local file address with the topic as its fragment. The
 * address is opened with the desktop's default handler, unless the UI service's recordHelp takes
 * the request.
 */
#include "platform/ui/HelpTopic.h"

#include <QDesktopServices>

#include <filesystem>
#include <system_error>

#include "platform/fs/Paths.h"
#include "platform/ui/UiService.h"

namespace kvt {

QUrl helpAddress(std::string_view helpFile, std::string_view topic)
{
    // An empty name, a missing file or a path that is not a regular file gives an empty address,
    // and nothing opens.
    if (helpFile.empty())
        return {};
    std::error_code ec;
    const std::filesystem::path file = mapPath(helpFile);
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    QUrl address = QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(file, ec).string()));
    // "~Orders" becomes the fragment "Orders".
    if (!topic.empty() && topic.front() == '~')
        topic.remove_prefix(1);
    if (!topic.empty())
        address.setFragment(QString::fromUtf8(topic.data(), static_cast<qsizetype>(topic.size())));
    return address;
}

void openHelpTopic(std::string_view helpFile, std::string_view topic)
{
    if (ui().recordHelp(topic))
        return;
    const QUrl address = helpAddress(helpFile, topic);
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

} // namespace kvt
