#include "platform/xdg/JsonFileDefaults.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/UniqueFd.hpp"
#include "platform/xdg/AtomicFile.hpp"
#include "platform/xdg/XdgPaths.hpp"

namespace quillmark {
namespace {

using Json = nlohmann::ordered_json;

std::optional<DefaultsValue> toValue(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return json.get<bool>();
        case Json::value_t::number_integer:
            return json.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto number = json.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return static_cast<std::int64_t>(number);
            }
            return static_cast<double>(number);
        }
        case Json::value_t::number_float:
            return json.get<double>();
        case Json::value_t::string:
            return json.get<std::string>();
        default:
            return std::nullopt;
    }
}

Json toJson(const DefaultsValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

std::string describe(int error) {
    return std::strerror(error);
}

void applyChange(Json& json, const std::string& key, const std::optional<DefaultsValue>& value) {
    if (value) {
        json[key] = toJson(*value);
    } else {
        json.erase(key);
    }
}

/// Holds an exclusive lock on the store's lock file, so that the read, merge and replace of
/// one write cannot interleave with another process's.
class WriteLock {
  public:
    explicit WriteLock(const std::filesystem::path& file)
        : fd_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        while (fd_ && ::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }

  private:
    UniqueFd fd_;
};

/// The largest file the store reads. Preferences take a few hundred bytes; a file much larger
/// is something else, and reading and parsing it on each change would stall the interface.
constexpr off_t largestFile = 1 << 20;

enum class ReadResult {
    absent,
    parsed,
    bad,        ///< cannot be read or holds no object
    leftAlone,  ///< of a kind or a size the store does not read
};

/// What a file of this kind is, for a warning; empty for the kinds the store reads: regular
/// files, and folders (which fail to read and are moved aside like any unreadable file).
std::string oddKind(mode_t mode) {
    if (S_ISREG(mode) || S_ISDIR(mode)) {
        return {};
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return S_ISSOCK(mode) ? "a socket" : "not a regular file";
}

/// Reads the JSON object in `file` into `contents`: an empty object when the file is missing
/// or empty. When it cannot be read or holds no object, or is left alone, says why in
/// `problem`.
ReadResult readFile(const std::filesystem::path& file, Json& contents, std::string& problem) {
    contents = Json::object();
    // Without blocking, since opening a FIFO waits for a writer; the kind is then taken from the
    // opened file itself, so that nothing can be put in its place in between.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        if (error == ENOENT) {
            return ReadResult::absent;  // a dangling link too: a write creates its target
        }
        // A socket, or a device without its driver, cannot be opened at all: its kind comes
        // from the path then.
        struct stat status {};
        problem = error == ELOOP                       ? "a loop of symbolic links"
                  : ::stat(file.c_str(), &status) == 0 ? oddKind(status.st_mode)
                                                       : std::string();
        if (!problem.empty()) {
            return ReadResult::leftAlone;
        }
        problem = describe(error);
        return ReadResult::bad;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        problem = describe(errno);
        return ReadResult::bad;
    }
    problem = oddKind(status.st_mode);
    if (!problem.empty()) {
        return ReadResult::leftAlone;
    }
    const auto tooLarge = [&] {
        problem = "larger than 1 MiB";
        return ReadResult::leftAlone;
    };
    if (status.st_size > largestFile) {
        return tooLarge();
    }
    std::string text;
    char buffer[8192];
    while (text.size() <= static_cast<std::size_t>(largestFile)) {
        const ssize_t length = ::read(fd.get(), buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length < 0) {
            problem = describe(errno);
            return ReadResult::bad;
        }
        if (length == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(length));
    }
    if (text.size() > static_cast<std::size_t>(largestFile)) {
        return tooLarge();  // it grew after fstat()
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return ReadResult::parsed;  // an empty file holds no values
    }
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        problem = "not a JSON object";
        return ReadResult::bad;
    }
    contents = std::move(parsed);
    return ReadResult::parsed;
}

}  // namespace

struct JsonFileDefaults::Contents {
    Json json = Json::object();
};

std::filesystem::path defaultsFilePath() {
    return xdgConfigHome() / "quillmark" / "defaults.json";
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file, EventLoop* scheduler, Warn warn)
    : file_(std::move(file)),
      scheduler_(scheduler),
      warn_(std::move(warn)),
      contents_(std::make_unique<Contents>()) {
    if (!warn_) {
        warn_ = [](const std::string& message) { std::cerr << "quillmark: " << message << '\n'; };
    }
    if (scheduler_ != nullptr) {
        watch_.emplace(file_);
        if (watch_->fd() >= 0) {
            readableWatch_ = scheduler_->whenReadable(watch_->fd(), [this] { checkForChanges(); });
        }
    }
    removeLeftoverTemporaries(file_);
    Json contents;
    std::string problem;
    switch (readFile(file_, contents, problem)) {
        case ReadResult::bad:
            keepBadFileAside(problem);
            break;
        case ReadResult::leftAlone:
            leaveFileAlone(problem);
            break;
        case ReadResult::absent:
        case ReadResult::parsed:
            contents_->json = std::move(contents);
            break;
    }
    if (watch_) {
        pollWhileNeeded();
    }
}

JsonFileDefaults::~JsonFileDefaults() = default;

bool JsonFileDefaults::keepBadFileAside(const std::string& problem) {
    // Behind a link, the file it leads to is moved, within its own folder, and the link kept.
    std::error_code error;
    const std::filesystem::path bad = replacedFile(file_, error);
    const std::string stamp = std::to_string(std::time(nullptr));
    std::optional<std::string> keptAs;
    for (int attempt = 1; !error && attempt <= 100; ++attempt) {
        std::string aside =
            bad.string() + ".corrupt-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) == 0) {
            continue;
        }
        if (::rename(bad.c_str(), aside.c_str()) == 0) {
            keptAs = std::move(aside);
        }
        break;
    }
    if (keptAs) {
        warn_("could not read " + file_.string() + " (" + problem + "); kept it as " + *keptAs +
              " and started from the defaults");
        return true;
    }
    warn_("could not read " + file_.string() + " (" + problem +
          ") and could not move it aside; it is left as it is and not overwritten");
    return false;
}

void JsonFileDefaults::leaveFileAlone(const std::string& problem) {
    if (!leftAlone_) {
        warn_("left " + file_.string() + " as it is (" + problem +
              "): preferences are read only from a regular file of at most 1 MiB, so until one "
              "takes its place nothing is read from it or written to it, and changes are kept "
              "only while Quillmark runs");
    }
    leftAlone_ = true;
}

void JsonFileDefaults::reloadIfChanged() {
    Contents contents;
    std::string problem;
    switch (readFile(file_, contents.json, problem)) {
        case ReadResult::bad:
            break;
        case ReadResult::leftAlone:
            leaveFileAlone(problem);
            break;
        case ReadResult::absent:
        case ReadResult::parsed:
            leftAlone_ = false;
            for (const auto& [key, value] : unsaved_) {
                applyChange(contents.json, key, value);
            }
            replaceContents(std::move(contents));
            break;
    }
}

std::optional<DefaultsValue> JsonFileDefaults::storedValue(std::string_view key) const {
    const auto it = contents_->json.find(key);
    return it == contents_->json.end() ? std::nullopt : toValue(*it);
}

void JsonFileDefaults::store(std::string_view key, std::optional<DefaultsValue> value) {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const WriteLock lock(file_);

    Contents merged;
    std::string problem;
    bool replaceable = true;
    switch (readFile(file_, merged.json, problem)) {
        case ReadResult::bad:
            // Replacing a file that does not parse would destroy it: keep it aside first, and
            // carry over what this store read last.
            replaceable = keepBadFileAside(problem);
            merged = *contents_;
            break;
        case ReadResult::leftAlone:
            leaveFileAlone(problem);  // says once that changes stay in memory
            replaceable = false;
            merged = *contents_;
            break;
        case ReadResult::absent:
        case ReadResult::parsed:
            leftAlone_ = false;
            break;
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    for (const auto& [unsavedKey, unsavedValue] : unsaved_) {
        applyChange(merged.json, unsavedKey, unsavedValue);
    }
    if (replaceable) {
        error = writeFileAtomically(
            file_, merged.json.dump(4, ' ', false, Json::error_handler_t::replace) + "\n");
        if (!error) {
            unsaved_.clear();
        }
    }
    if (error || (!replaceable && !leftAlone_)) {
        warn_("could not save " + file_.string() +
              (error ? " (" + error.message() + ")" : std::string()) +
              "; the change is kept only while Quillmark runs");
    }
    replaceContents(std::move(merged));
}

void JsonFileDefaults::replaceContents(Contents contents) {
    std::vector<std::string> keys;
    for (const auto& item : contents_->json.items()) {
        keys.push_back(item.key());
    }
    for (const auto& item : contents.json.items()) {
        keys.push_back(item.key());
    }
    changeValues(keys, [&] { *contents_ = std::move(contents); });
}

void JsonFileDefaults::checkForChanges() {
    if (watch_->changed()) {
        reloadIfChanged();
    }
    pollWhileNeeded();
}

void JsonFileDefaults::pollWhileNeeded() {
    if (!watch_->needsPolling()) {
        pollTimer_.cancel();
    } else if (!pollTimer_.pending()) {
        pollTimer_ = scheduler_->after(watchInterval, [this] { checkForChanges(); });
    }
}

}  // namespace quillmark
