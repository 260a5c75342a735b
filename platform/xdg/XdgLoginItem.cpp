/*
 * Manages one autostart entry and, for a program path that launchers cannot take, a symbolic link
 * that the entry starts instead. Registration chooses between the two and makes the link before
 * the entry that names it. Status and link updates parse the entry file afresh through
 * readEntry(), so edits made outside count at the next call. Failures come back as error codes.
 */
#include "platform/xdg/XdgLoginItem.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/xdg/AtomicFile.hpp"
#include "platform/xdg/DesktopEntry.hpp"
#include "platform/xdg/XdgPaths.hpp"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

/// Removes `path` if it is there; a path through a file that is not a folder holds nothing.
std::error_code removeIfPresent(const fs::path& path) {
    std::error_code error;
    // A missing path is no error to remove(), which returns false for it. A symbolic link is
    // removed itself, not the program it leads to.
    fs::remove(path, error);
    if (error == std::errc::not_a_directory) {
        error.clear();
    }
    return error;
}

}  // namespace

fs::path runningProgram() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
}

XdgLoginItem::XdgLoginItem(fs::path program, const fs::path& configHome)
    : program_(std::move(program)),
      entryFile_(configHome / "autostart" / "quillmark.desktop"),
      linkFile_(configHome / "quillmark" / "bin" / "quillmark") {}

XdgLoginItem XdgLoginItem::forRunningProgram() {
    return XdgLoginItem(runningProgram(), xdgConfigHome());
}

std::error_code XdgLoginItem::registerItem() {
    std::error_code error;
    // An empty program_, which runningProgram() gives on failure, is not absolute and stops here.
    // The fallback code covers refusals that set no error, such as a relative path or a folder.
    if (!program_.is_absolute() || !fs::is_regular_file(program_, error)) {
        return error ? error : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    fs::path started = program_;
    if (launchersAcceptPath(program_.native())) {
        removeIfPresent(linkFile_);  // left by an earlier registration; harmless if it stays
    } else {
        // The link lies in the config home, whose own path may be one the launchers refuse;
        // registration then ends before anything is written.
        if (!launchersAcceptPath(linkFile_.native())) {
            return std::make_error_code(std::errc::invalid_argument);
        }
        if ((error = pointLink())) {
            return error;
        }
        started = linkFile_;
    }
    fs::create_directories(entryFile_.parent_path(), error);
    if (error) {
        return error;
    }
    return writeFileAtomically(entryFile_,
                               "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Quillmark\n"
                               "Exec=" +
                                   desktopExecArgument(started.native()) +
                                   "\n"
                                   "Terminal=false\n");
}

std::error_code XdgLoginItem::unregisterItem() {
    // The entry goes first: if its removal fails, the link it may start through is still in place.
    if (auto error = removeIfPresent(entryFile_)) {
        return error;
    }
    return removeIfPresent(linkFile_);
}

LoginItemStatus XdgLoginItem::status() const {
    const Entry entry = readEntry();
    if (!entry.exists || entry.switchedOff) {
        return LoginItemStatus::notRegistered;
    }
    if (!entry.program) {
        return LoginItemStatus::notFound;
    }
    std::error_code startedError;
    std::error_code programError;
    // Both paths are resolved through their links, so an entry naming linkFile_ is enabled when
    // the link leads to program_. canonical() fails on a path that does not exist, so a dangling
    // link gives notFound.
    const fs::path started = fs::canonical(*entry.program, startedError);
    const fs::path program = fs::canonical(program_, programError);
    return !startedError && !programError && started == program ? LoginItemStatus::enabled
                                                                : LoginItemStatus::notFound;
}

std::error_code XdgLoginItem::updateLink() {
    const Entry entry = readEntry();
    // An entry without a readable program compares unequal to linkFile_ and is passed over, like
    // one that starts a program directly.
    if (!entry.exists || entry.switchedOff || entry.program != linkFile_) {
        return {};
    }
    std::error_code error;
    if (fs::read_symlink(linkFile_, error) == program_ && !error) {
        return {};
    }
    return pointLink();
}

XdgLoginItem::Entry XdgLoginItem::readEntry() const {
    Entry entry;
    std::error_code error;
    // The status is that of the entry itself, not of a link's target: a dangling link exists,
    // cannot be opened below, and so ends as notFound in status().
    if (fs::symlink_status(entryFile_, error).type() == fs::file_type::not_found) {
        return entry;
    }
    entry.exists = true;
    std::ifstream file(entryFile_, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // Tests the opening of the file. An empty file sets the fail bit on `contents` instead, and
    // goes on as an entry with no keys.
    if (!file) {
        return entry;
    }
    const auto keys = desktopEntryKeys(contents.str());
    const auto value = [&](std::string_view key) {
        const auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    entry.switchedOff = value("Hidden") == "true" || value("X-GNOME-Autostart-enabled") == "false";
    // Only the first word of Exec names the program, so arguments after it do not affect status().
    if (const auto arguments = parseDesktopExec(value("Exec")); arguments && !arguments->empty()) {
        entry.program = arguments->front();
    }
    return entry;
}

std::error_code XdgLoginItem::pointLink() const {
    std::error_code error;
    fs::create_directories(linkFile_.parent_path(), error);
    if (error) {
        return error;
    }
    // A new link beside the old one, renamed over it: the entry never finds no link.
    fs::path fresh = linkFile_;
    fresh += ".new";
    // A link left by an interrupted call would make create_symlink() fail, as it does not
    // overwrite.
    if ((error = removeIfPresent(fresh))) {
        return error;
    }
    fs::create_symlink(program_, fresh, error);
    if (!error) {
        fs::rename(fresh, linkFile_, error);
    }
    return error;
}

}  // namespace quillmark
