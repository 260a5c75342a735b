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

enum class ReadResult { absent, parsed, bad };

/// Reads the JSON object in `file` into `contents`: an empty object when the file is missing
/// or empty. When it cannot be read or holds no object, says why in `problem`.
ReadResult readFile(const std::filesystem::path& file, Json& contents, std::string& problem) {
    contents = Json::object();
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) {
            return ReadResult::absent;
        }
        problem = describe(errno);
        return ReadResult::bad;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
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
    Json contents;
    std::string problem;
    if (readFile(file_, contents, problem) == ReadResult::bad) {
        keepBadFileAside(problem);
    } else {
        contents_->json = std::move(contents);
    }
    if (watch_) {
        pollWhileNeeded();
    }
}

JsonFileDefaults::~JsonFileDefaults() = default;

bool JsonFileDefaults::keepBadFileAside(const std::string& problem) {
    const std::string stamp = std::to_string(std::time(nullptr));
    std::optional<std::string> keptAs;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string aside = file_.string() + ".corrupt-" + stamp +
                            (attempt > 1 ? "-" + std::to_string(attempt) : "");
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) == 0) {
            continue;
        }
        if (::rename(file_.c_str(), aside.c_str()) == 0) {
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

void JsonFileDefaults::reloadIfChanged() {
    Contents contents;
    std::string problem;
    if (readFile(file_, contents.json, problem) != ReadResult::bad) {
        replaceContents(std::move(contents));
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
    if (readFile(file_, merged.json, problem) == ReadResult::bad) {
        // Replacing a file that does not parse would destroy it: keep it aside first, and
        // carry over what this store read last.
        replaceable = keepBadFileAside(problem);
        merged = *contents_;
    }
    if (value) {
        merged.json[std::string(key)] = toJson(*value);
    } else {
        merged.json.erase(std::string(key));
    }
    if (replaceable) {
        error = writeFileAtomically(
            file_, merged.json.dump(4, ' ', false, Json::error_handler_t::replace) + "\n");
    }
    if (!replaceable || error) {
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
