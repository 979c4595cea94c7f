#include "platform/fs/Paths.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/text/Text.h"

namespace kvt {

namespace {

namespace stdfs = std::filesystem;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> splitComponents(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\\/", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start)
            parts.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

void dropTrailingBlanksAndDots(std::vector<std::string>& parts)
{
    if (parts.empty() || parts.back() == "." || parts.back() == "..")
        return;
    std::string& last = parts.back();
    last.erase(last.find_last_not_of(" .") + 1);
    if (last.empty())
        parts.pop_back();
}

// Case-insensitive indexes of the folders names were looked up in, so that finding (or missing)
// a name costs the same however many files a folder holds. A folder is listed once; the kernel
// then reports every entry made, renamed or removed in it, by this program or any other, and
// those reports are applied before each lookup, so a file another program made a moment ago is
// found under its own spelling and never gets a twin that differs only in case. Where no such
// reports can be had (inotify unavailable or out of watches, or a network file system whose
// other clients' changes are not reported), the folder is listed at each lookup instead.
class FolderIndexes {
public:
    static FolderIndexes& instance()
    {
        static FolderIndexes indexes;
        return indexes;
    }

    // The first name in name order that equals `name` apart from letter case; nullopt when the
    // folder holds none, or when no index can be kept for it (the caller then lists the folder).
    std::optional<std::optional<std::string>> find(const stdfs::path& folder, const std::string& name)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A child made by fork() shares the parent's reports; reading them would take them from
        // the parent, so the child starts its own.
        if (owner_ != ::getpid()) {
            if (notify_ >= 0)
                ::close(notify_);
            indexes_.clear();
            watches_.clear();
            notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            owner_ = ::getpid();
        }
        if (notify_ < 0)
            return std::nullopt;
        applyReports();
        Index* index = indexFor(folder);
        if (!index)
            return std::nullopt;
        const auto hit = index->names.find(lowered(name));
        if (hit == index->names.end() || hit->second.empty())
            return std::optional<std::string>();
        return std::optional<std::string>(*hit->second.begin());
    }

    std::size_t namesHeld()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (notify_ >= 0 && owner_ == ::getpid())
            applyReports();
        std::size_t held = 0;
        for (const auto& [watch, index] : indexes_)
            held += index.names.size();
        return held;
    }

private:
    // More folders than this are not expected in one run; past it the indexes start afresh.
    static constexpr std::size_t kMostFolders = 256;

    struct Index {
        dev_t device = 0;
        ino_t inode = 0;
        std::unordered_map<std::string, std::set<std::string>> names;  // lowered -> spellings
    };

    FolderIndexes() : notify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), owner_(::getpid()) {}
    ~FolderIndexes()
    {
        if (notify_ >= 0)
            ::close(notify_);
    }

    static std::string lowered(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            c = asciiLower(c);
        return out;
    }

    static bool reportsEveryChange(const stdfs::path& folder)
    {
        struct statfs fs {};
        if (::statfs(folder.c_str(), &fs) != 0)
            return false;
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x65735546UL:  // FUSE
        case 0x01021997UL:  // 9P
        case 0x00C36400UL:  // Ceph
        case 0x5346414FUL:  // AFS
            return false;
        default:
            return true;
        }
    }

    void forget(int watch)
    {
        indexes_.erase(watch);
        for (auto it = watches_.begin(); it != watches_.end();)
            it = it->second == watch ? watches_.erase(it) : std::next(it);
        ::inotify_rm_watch(notify_, watch);
    }

    void forgetAll()
    {
        for (const auto& [watch, index] : indexes_)
            ::inotify_rm_watch(notify_, watch);
        indexes_.clear();
        watches_.clear();
    }

    void applyReports()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(notify_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    forgetAll();
                    continue;
                }
                const auto index = indexes_.find(event->wd);
                if (index == indexes_.end())
                    continue;
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                    forget(event->wd);
                    continue;
                }
                if (event->len == 0)
                    continue;
                const std::string name(event->name);
                auto& names = index->second.names;
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                    names[lowered(name)].insert(name);
                } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    // A name gone leaves nothing behind: every file is written under a temporary
                    // name of its own first, and those names would pile up for as long as the
                    // program runs.
                    const auto entry = names.find(lowered(name));
                    if (entry != names.end() && entry->second.erase(name) > 0 && entry->second.empty())
                        names.erase(entry);
                }
            }
        }
    }

    Index* indexFor(const stdfs::path& folder)
    {
        struct stat now {};
        if (::stat(folder.c_str(), &now) != 0 || !S_ISDIR(now.st_mode))
            return nullptr;
        const std::string key = folder.string();
        if (const auto known = watches_.find(key); known != watches_.end()) {
            Index& index = indexes_[known->second];
            // The path may reach another folder now (one renamed away and another made).
            if (index.device == now.st_dev && index.inode == now.st_ino)
                return &index;
            forget(known->second);
        }
        if (!reportsEveryChange(folder))
            return nullptr;
        if (watches_.size() >= kMostFolders)
            forgetAll();
        // Watched before it is listed, so nothing made during the listing is missed.
        const int watch = ::inotify_add_watch(notify_, folder.c_str(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                                  IN_MOVE_SELF | IN_ONLYDIR);
        if (watch < 0)
            return nullptr;
        struct stat watched {};
        if (::stat(folder.c_str(), &watched) != 0 || watched.st_dev != now.st_dev || watched.st_ino != now.st_ino) {
            ::inotify_rm_watch(notify_, watch);
            return nullptr;
        }
        const bool shared = indexes_.count(watch) != 0;  // the same folder under another path
        Index& index = indexes_[watch];
        watches_[key] = watch;
        if (shared)
            return &index;
        index.device = now.st_dev;
        index.inode = now.st_ino;
        std::error_code ec;
        stdfs::directory_iterator it(folder, stdfs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            index.names[lowered(entry)].insert(entry);
        }
        if (ec) {
            forget(watch);
            return nullptr;
        }
        return &index;
    }

    std::mutex mutex_;
    int notify_;
    pid_t owner_;
    std::unordered_map<std::string, int> watches_;  // folder path -> watch
    std::unordered_map<int, Index> indexes_;        // watch -> its folder's names
};

// The entry of `folder` that `name` means: the exact spelling, else the first spelling in name
// order that differs only in letter case.
std::optional<std::string> findEntry(const stdfs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (stdfs::exists(stdfs::symlink_status(folder / name, ec)))
        return name;
    if (const auto indexed = FolderIndexes::instance().find(folder, name))
        return *indexed;
    std::optional<std::string> found;
    stdfs::directory_iterator it(folder, stdfs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringCase(entry, name) && (!found || entry < *found))
            found = entry;
    }
    return found;
}

std::string trimTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

} // namespace

std::size_t folderIndexNamesHeld() { return FolderIndexes::instance().namesHeld(); }

stdfs::path mapPath(std::string_view windowsPath)
{
    std::string_view text = windowsPath.substr(0, windowsPath.find('\0'));
    if (text.empty())
        return {};

    bool fromRoot = false;
    if (text.size() >= 2 && isDriveLetter(text[0]) && text[1] == ':') {
        text.remove_prefix(2);
        fromRoot = !text.empty() && (text[0] == '\\' || text[0] == '/');
    } else {
        fromRoot = text[0] == '\\' || text[0] == '/';
    }

    std::vector<std::string> parts = splitComponents(text);
    dropTrailingBlanksAndDots(parts);

    stdfs::path base = "/";
    if (!fromRoot) {
        std::error_code ec;
        base = stdfs::current_path(ec);
        if (ec)
            base.clear();
    }

    // Each step keeps the path so far and whether it is a folder that exists, because only then
    // can the next component be looked up.
    struct Step {
        stdfs::path path;
        bool existingFolder;
    };
    std::error_code ec;
    std::vector<Step> steps{{base, !base.empty() && stdfs::is_directory(base, ec)}};
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (steps.size() > 1)
                steps.pop_back();
            else if (steps.back().path.has_relative_path())
                steps.back() = {steps.back().path.parent_path(), true};
            continue;
        }
        const Step& here = steps.back();
        std::optional<std::string> entry;
        if (here.existingFolder)
            entry = findEntry(here.path, part);
        const stdfs::path next = here.path / entry.value_or(part);
        steps.push_back({next, entry.has_value() && stdfs::is_directory(next, ec)});
    }
    return steps.back().path;
}

TableAddress splitTableAddress(std::string_view name)
{
    const std::size_t mark = name.rfind("\\!");
    if (mark == std::string_view::npos)
        return {trimTrailingBlanks(name), {}};
    return {trimTrailingBlanks(name.substr(0, mark)), trimTrailingBlanks(name.substr(mark + 2))};
}

std::string shownFileName(std::string_view name)
{
    const TableAddress address = splitTableAddress(name);
    const std::string path = mapPath(address.file).string();
    return address.table.empty() ? path : path + ", table " + address.table;
}

std::string safeFileNamePart(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F)
            continue;
        kept.push_back(c);
    }
    // Removing one ".." can join two dots into another, so repeat until none is left.
    for (std::size_t at = kept.find(".."); at != std::string::npos; at = kept.find("..")) {
        kept.erase(at, 2);
    }
    return kept;
}

std::string folderBesideCurrent(std::string_view name)
{
    std::error_code error;
    std::string folder = stdfs::current_path(error).string();
    folder.erase(folder.find_last_of('/') + 1);
    return folder + std::string(name) + "\\";
}

} // namespace kvt
