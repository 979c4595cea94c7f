#include "email/ContactsLocation.h"

#include "data/ProgramSettings.h"
#include "platform/fs/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kvt {
namespace {

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return std::filesystem::current_path();
}

// XDG_DATA_HOME counts only when it is an absolute path; a relative one is ignored, as desktop
// programs ignore it.
std::filesystem::path userDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return data;
    return homeFolder() / ".local" / "share";
}

} // namespace

ContactsLocation contactsLocation()
{
    const std::string named = ProgramSettings.get("Mail", "Contacts", "");
    if (named.find_first_not_of(' ') != std::string::npos)
        return {mapPath(named), false};
    return {userDataFolder() / "kvtapp" / "contacts.vcf", true};
}

} // namespace kvt
