/*
 * Exercises a settings store kept as one JSON object in a file: typed reads, writes, observers,
 * and its conduct when the file is broken, special, linked, unwritable or changed from outside.
 * Most tests put real files in a temporary config home, act through a store or behind its back,
 * then compare its answers, the collected warnings and what is on disk. A store without a
 * scheduler learns of outside changes through reloadIfChanged or its own next write; one given a
 * VirtualEventLoop learns of them as the loop advances. Tests that loop over cases clear the
 * shared warnings and folders between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/UniqueFd.hpp"
#include "platform/memory/VirtualEventLoop.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

using Json = nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Ends the test process with a message once `seconds` have passed, so that a store that
/// blocks on what it opens fails its test instead of hanging the whole run.
class Deadline {
  public:
    // The alarm and the SIGALRM handler belong to the whole process, so deadlines must not
    // overlap: a second one would replace the alarm of the first, and its end would cancel it.
    explicit Deadline(unsigned seconds) {
        struct sigaction action {};
        // Without captures the lambda converts to the plain function pointer that sigaction takes.
        // It may interrupt any code, so it sticks to write and _exit, which are allowed in a
        // signal handler.
        action.sa_handler = [](int) {
            constexpr char message[] = "deadline passed: the store blocked\n";
            // One less than the array's size, to leave out the terminating null.
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(1);
        };
        ::sigaction(SIGALRM, &action, &previous_);
        ::alarm(seconds);
    }
    // A copy would cancel the alarm and restore the handler a second time.
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    // The alarm is cancelled before the old handler returns; in the other order a late alarm could
    // reach the default action, which ends the process.
    ~Deadline() {
        ::alarm(0);
        ::sigaction(SIGALRM, &previous_, nullptr);
    }

  private:
    struct sigaction previous_ {};
};

/// What is at `path`, to tell that nothing moved, replaced or wrote it: its kind and mode,
/// then where it links to or what it holds.
std::string fingerprint(const std::filesystem::path& path) {
    struct stat status {};
    // lstat looks at a link itself instead of following it, so dangling links and loops can be
    // described too.
    if (::lstat(path.c_str(), &status) != 0) {
        return "nothing";
    }
    // The mode holds the file type as well as the permissions: a FIFO of mode 0600 gives 4096 +
    // 384, so "4480 ".
    std::string out = std::to_string(status.st_mode) + " ";
    if (S_ISLNK(status.st_mode)) {
        out += std::filesystem::read_symlink(path).string();
    } else if (S_ISREG(status.st_mode)) {
        // Contents are read from regular files only, since opening a FIFO here could block and a
        // device may have no end.
        out += readWholeFile(path);
    }
    return out;
}

// Binding is what creates the socket file, and it stays at the path after the descriptor is
// closed, until someone removes it.
void makeSocket(const std::filesystem::path& path) {
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared address is left to end the
    // path.
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

/// Runs `body` in a child process that folder permissions bind even when the tests run as
/// root: root's child takes the ids of nobody, to whom `home` is handed first. The child's
/// failures fail the test.
void runWithoutRoot(const std::filesystem::path& home, const std::function<void()>& body) {
    constexpr uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        // lchown changes a link itself. chown would follow it and fail on a dangling link, which
        // one of the cases creates.
        ASSERT_EQ(::lchown(home.c_str(), nobody, nobody), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
            ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0);
        }
    }
    // The child works on a copy of the memory: warnings and failures recorded in `body` do not
    // reach the parent. Just the exit status and changes on disk do.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user id goes last, because dropping it first would take away the right to change the
        // groups. Exit status 2 tells a failure here from a failed check, which gives 1.
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(2);
        }
        // _exit then skips the destructors of the fixture copied into the child, so clean-up is
        // left to the parent.
        body();
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status and counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

class JsonFileDefaultsTest : public testing::Test {
  protected:
    // Worked out from the environment at each call, so it names the temporary location while
    // `home` is in force.
    std::filesystem::path file() const { return defaultsFilePath(); }
    // Parsing throws on a broken file, which fails the calling test.
    Json fileJson() const { return Json::parse(readWholeFile(file())); }

    /// The files beside the store's file whose names start with `prefix`.
    std::vector<std::filesystem::path> filesBeside(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        // The iterator throws when the folder does not exist, so callers need the folder in place
        // first.
        for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // The returned function refers to the fixture's vector, so a store that holds it must not
    // outlive the fixture.
    JsonFileDefaults::Warn collectWarnings() {
        return [this](const std::string& message) { warnings.push_back(message); };
    }

    TemporaryConfigHome home;
    std::vector<std::string> warnings;
};

TEST_F(JsonFileDefaultsTest, FileLivesInTheConfigHome) {
    EXPECT_EQ(file(), home.root() / "quillmark" / "defaults.json");
}

TEST_F(JsonFileDefaultsTest, TypedReadsOfHandWrittenValues) {
    writeWholeFile(file(), R"({
        "quotedNumber": "400", "fraction": 400.7, "negativeFraction": -3.9, "on": true,
        "off": false, "word": "fast", "spacedNumber": " 12 ", "signed": "-7",
        "decimalText": "400.7", "one": "1", "yesUpper": "YES", "trueMixed": "True",
        "falseText": "false", "zero": 0, "two": 2, "huge": 1e30, "hugeText": "99999999999999999999",
        "empty": "", "list": [1, 2], "nothing": null, "object": {"a": 1}
    })");
    JsonFileDefaults store(file());

    struct Case {
        std::string key;
        std::int64_t integer;
        bool boolean;
        std::optional<std::string> string;
    };
    // Fractions are cut toward zero: -3.9 gives -3, not -4. Text gives an integer only if it is a
    // whole number apart from outer spaces, so "400.7" gives 0 while the number 400.7 gives 400.
    // Values too large stop at the 64-bit maximum. A number is true unless zero, but the text
    // "400" is not true, while "1", "YES" and "True" are. Numbers are not turned into strings.
    const Case cases[] = {
        {"quotedNumber", 400, false, "400"},
        {"fraction", 400, true, std::nullopt},
        {"negativeFraction", -3, true, std::nullopt},
        {"on", 1, true, std::nullopt},
        {"off", 0, false, std::nullopt},
        {"word", 0, false, "fast"},
        {"spacedNumber", 12, false, " 12 "},
        {"signed", -7, false, "-7"},
        {"decimalText", 0, false, "400.7"},
        {"one", 1, true, "1"},
        {"yesUpper", 0, true, "YES"},
        {"trueMixed", 0, true, "True"},
        {"falseText", 0, false, "false"},
        {"zero", 0, false, std::nullopt},
        {"two", 2, true, std::nullopt},
        {"huge", std::numeric_limits<std::int64_t>::max(), true, std::nullopt},
        {"hugeText", std::numeric_limits<std::int64_t>::max(), false, "99999999999999999999"},
        {"empty", 0, false, ""},
        {"list", 0, false, std::nullopt},
        {"nothing", 0, false, std::nullopt},
        {"object", 0, false, std::nullopt},
        {"missing", 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.integer(c.key), c.integer);
        EXPECT_EQ(store.boolean(c.key), c.boolean);
        EXPECT_EQ(store.string(c.key), c.string);
    }
}

TEST_F(JsonFileDefaultsTest, StoredValuesOfAnyKindShadowTheRegisteredDefault) {
    writeWholeFile(file(), R"({"wpm": "fast", "speedRamp": "no"})");
    JsonFileDefaults store(file());
    store.registerDefaults({{"wpm", std::int64_t{350}},
                            {"speedRamp", true},
                            {"smartPauseMode", std::string("balanced")}});

    // The stored "fast" cannot be read as a number and gives 0, not the registered 350: a default
    // counts only when the key is absent, as it is after the removal below.
    EXPECT_EQ(store.integer("wpm"), 0);
    EXPECT_FALSE(store.boolean("speedRamp"));
    EXPECT_EQ(store.string("smartPauseMode"), "balanced");

    store.remove("wpm");
    EXPECT_EQ(store.integer("wpm"), 350);
}

TEST_F(JsonFileDefaultsTest, RegistrationIsNeverPersisted) {
    {
        JsonFileDefaults store(file());
        store.registerDefaults({{"wpm", std::int64_t{350}}, {"hasSeenTour", false}});
        store.setBool("hasSeenTour", true);
    }
    EXPECT_EQ(fileJson(), Json::parse(R"({"hasSeenTour": true})"));

    JsonFileDefaults reopened(file());
    // Registered defaults belong to one store object, so a new one that registers nothing finds no
    // value here.
    EXPECT_EQ(reopened.value("wpm"), std::nullopt);
    EXPECT_TRUE(reopened.boolean("hasSeenTour"));
}

TEST_F(JsonFileDefaultsTest, WritesAreTypedAndSurviveReopening) {
    {
        JsonFileDefaults store(file());
        store.setInteger("wpm", 425);
        store.setBool("speedRamp", true);
        store.setString("pauseStrength", "strong");
        // Set and then removed, the key must leave no trace in the file, not even a null.
        store.setString("removed", "x");
        store.remove("removed");
    }
    EXPECT_EQ(fileJson(),
              Json::parse(R"({"wpm": 425, "speedRamp": true, "pauseStrength": "strong"})"));
    JsonFileDefaults reopened(file());
    // Compared as DefaultsValue, so the kind has to survive as well as the number: 425 must come
    // back as a 64-bit integer.
    EXPECT_EQ(reopened.value("wpm"), DefaultsValue(std::int64_t{425}));
    EXPECT_EQ(reopened.value("speedRamp"), DefaultsValue(true));
    EXPECT_EQ(reopened.string("pauseStrength"), "strong");
}

TEST_F(JsonFileDefaultsTest, ValuesOfOtherKindsAreKeptByWrites) {
    // Lists, objects, nulls and fractions must come through a write of another key unharmed, so
    // the store cannot rewrite the file from its typed values alone.
    const std::string handWritten = R"({"list": [1, 2], "nested": {"a": null}, "keep": 1.5})";
    writeWholeFile(file(), handWritten);
    JsonFileDefaults store(file());
    store.setInteger("wpm", 400);

    Json expected = Json::parse(handWritten);
    expected["wpm"] = 400;
    EXPECT_EQ(fileJson(), expected);
}

TEST_F(JsonFileDefaultsTest, ObserversSeeEveryChangeOfTheirKeyOnly) {
    JsonFileDefaults store(file());
    std::vector<std::int64_t> seen;
    int otherCalls = 0;
    // The callback reads the store again, so a new value must be in place before observers are
    // called.
    const auto observation = store.observe("wpm", [&] { seen.push_back(store.integer("wpm")); });
    const auto other = store.observe("chunkSize", [&] { ++otherCalls; });

    store.registerDefaults({{"wpm", std::int64_t{350}}});  // reads 350 now
    store.setInteger("wpm", 375);
    store.setInteger("wpm", 375);  // no change
    store.setString("smartPauseMode", "deep");
    store.remove("wpm");                                   // back to the default
    store.registerDefaults({{"wpm", std::int64_t{350}}});  // no change

    // What counts is the value as read: 0 becomes 350 by registration, then 375, then 350 again
    // after the removal. The repeated write and the repeated registration leave it unchanged and
    // call nobody.
    EXPECT_THAT(seen, ElementsAre(350, 375, 350));
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(JsonFileDefaultsTest, AnEndedObservationIsNotCalledEvenByTheNotificationUnderWay) {
    JsonFileDefaults store(file());
    int firstCalls = 0;
    int secondCalls = 0;
    // Declared before the first observer, whose lambda refers to it, and filled in afterwards. The
    // first observer is registered earlier and so runs earlier, which lets it end the second
    // before its turn.
    DefaultsObservation second;
    DefaultsObservation first = store.observe("wpm", [&] {
        ++firstCalls;
        second.end();  // ends the other one before its turn
        first.end();   // and itself, while it runs
    });
    second = store.observe("wpm", [&] { ++secondCalls; });

    store.setInteger("wpm", 1);
    // A second change shows that both stay ended after the notification that ended them.
    store.setInteger("wpm", 2);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(JsonFileDefaultsTest, AnObservationMayOutliveTheStore) {
    DefaultsObservation observation;
    {
        JsonFileDefaults store(file());
        observation = store.observe("wpm", [] {});
    }
    // The store is already destroyed, so the observation must be able to end without it.
    observation.end();
}

TEST_F(JsonFileDefaultsTest, ABadFileIsKeptAsideWithOneWarning) {
    struct Case {
        std::string name;
        std::string contents;
    };
    // The bare number is valid JSON but still bad, as the top level must be an object. The binary
    // case passes its length of 3, because its leading null byte would otherwise end the string at
    // once.
    const Case cases[] = {
        {"truncated", R"({"wpm": 4)"},
        {"not an object", "[1, 2, 3]"},
        {"a bare number", "350"},
        {"ill-formed UTF-8", "{\"smartPauseMode\": \"d\xFF\"}"},
        {"binary", std::string("\0\1\2", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // Clears away the file set aside by the previous case, so that the count below is for this
        // one.
        std::filesystem::remove_all(file().parent_path());
        writeWholeFile(file(), c.contents);

        JsonFileDefaults store(file(), nullptr, collectWarnings());
        store.registerDefaults({{"wpm", std::int64_t{350}}});
        EXPECT_EQ(store.integer("wpm"), 350);
        ASSERT_EQ(warnings.size(), 1u);

        const auto aside = filesBeside("defaults.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readWholeFile(aside[0]), c.contents);
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos);
        // The bad file is moved, not copied, so nothing is left at the path until the next write.
        EXPECT_FALSE(std::filesystem::exists(file()));

        // This write starts from an empty object and must leave the file set aside as it was.
        store.setInteger("chunkSize", 2);
        EXPECT_EQ(fileJson(), Json::parse(R"({"chunkSize": 2})"));
        EXPECT_EQ(readWholeFile(aside[0]), c.contents);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(JsonFileDefaultsTest, AnUnreadableFileIsKeptAside) {
    // A folder is moved aside with its contents, unlike the FIFOs, devices and sockets below,
    // which stay in place.
    std::filesystem::create_directories(file());  // a folder where the file should be
    writeWholeFile(file() / "inside", "kept");
    JsonFileDefaults store(file(), nullptr, collectWarnings());
    EXPECT_EQ(warnings.size(), 1u);
    const auto aside = filesBeside("defaults.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readWholeFile(aside[0] / "inside"), "kept");
}

TEST_F(JsonFileDefaultsTest, AFileBrokenByHandIsKeptAsideBeforeTheNextWrite) {
    JsonFileDefaults store(file(), nullptr, collectWarnings());
    store.setInteger("wpm", 400);
    writeWholeFile(file(), R"({"wpm": 450,)");  // an edit saved half way

    store.reloadIfChanged();  // a broken file is left alone while it may still be written
    EXPECT_EQ(store.integer("wpm"), 400);
    EXPECT_THAT(warnings, IsEmpty());

    // A write merges with the file's current contents first, so it is here that the broken edit is
    // found and moved. The new file then gets the last good values: 400, not the half-saved 450.
    store.setBool("speedRamp", true);
    EXPECT_EQ(warnings.size(), 1u);
    const auto aside = filesBeside("defaults.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readWholeFile(aside[0]), R"({"wpm": 450,)");
    EXPECT_EQ(fileJson(), Json::parse(R"({"wpm": 400, "speedRamp": true})"));
}

TEST_F(JsonFileDefaultsTest, AFileOfAnotherKindOrOverAMebibyteIsLeftAloneAndChangesStayInMemory) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        std::string problem;
    };
    // Each of these could trap a simple reader: opening a FIFO waits for a writer, /dev/zero has
    // no end, and a link to itself cannot be resolved.
    const Case cases[] = {
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "(a FIFO)"},
        {"a link to /dev/zero",
         [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "(a character device)"},
        {"a link to /dev/null",
         [](const auto& path) { std::filesystem::create_symlink("/dev/null", path); },
         "(a character device)"},
        {"a socket", makeSocket, "(a socket)"},
        {"a loop of links",
         [](const auto& path) { std::filesystem::create_symlink(path.filename(), path); },
         "(a loop of symbolic links)"},
        {"a valid file of 2 MiB",
         [](const auto& path) {
             // 2 << 20 is 2,097,152 padding bytes, twice the limit of 1,048,576. The JSON is
             // valid, so reading 350 below and not 999 shows that the contents were not used.
             writeWholeFile(path,
                            Json{{"wpm", 999}, {"padding", std::string(2 << 20, 'x')}}.dump());
         },
         "(larger than 1 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(10);
        warnings.clear();
        std::filesystem::remove_all(file().parent_path());
        // The folder must exist first, since neither mkfifo nor creating a link makes it.
        std::filesystem::create_directories(file().parent_path());
        c.make(file());
        const std::string before = fingerprint(file());

        // Declared before the store, so that it is destroyed after the store that uses it.
        VirtualEventLoop scheduler;
        JsonFileDefaults store(file(), &scheduler, collectWarnings());
        store.registerDefaults({{"wpm", std::int64_t{350}}});
        EXPECT_EQ(store.integer("wpm"), 350);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(file().string()));
        EXPECT_THAT(warnings[0], HasSubstr(c.problem));
        EXPECT_THAT(warnings[0], HasSubstr("kept only while Quillmark runs"));

        store.setInteger("wpm", 500);
        store.setBool("speedRamp", true);
        // Both ways of looking at the file again are tried; neither may drop the unsaved changes
        // or repeat the warning.
        scheduler.advanceBy(JsonFileDefaults::watchInterval);
        store.reloadIfChanged();
        EXPECT_EQ(store.integer("wpm"), 500);
        EXPECT_TRUE(store.boolean("speedRamp"));
        EXPECT_EQ(warnings.size(), 1u);

        // Nothing may have been renamed over the path, and the two checks after this one rule out
        // files left beside it.
        EXPECT_EQ(fingerprint(file()), before);
        EXPECT_THAT(filesBeside("defaults.json.corrupt-"), IsEmpty());
        EXPECT_THAT(filesBeside("defaults.json.tmp-"), IsEmpty());
    }
}

TEST_F(JsonFileDefaultsTest, ALeftAloneFileIsUsedAgainOnceARegularOneTakesItsPlace) {
    const Deadline deadline(10);
    writeWholeFile(file(), R"({"wpm": 400})");
    JsonFileDefaults store(file(), nullptr, collectWarnings());
    const auto becomeFifo = [&] {
        std::filesystem::remove(file());
        ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    };

    becomeFifo();
    store.reloadIfChanged();
    EXPECT_EQ(store.integer("wpm"), 400) << "what was read last";
    store.setInteger("wpm", 500);
    EXPECT_EQ(store.integer("wpm"), 500);
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
    EXPECT_EQ(warnings.size(), 1u);

    std::filesystem::remove(file());
    writeWholeFile(file(), R"({"wpm": 450, "chunkSize": 2})");
    store.reloadIfChanged();
    // After the file is usable again, an unsaved change wins over the file's value for the same
    // key, 500 over 450, while other keys such as chunkSize are taken from the file.
    EXPECT_EQ(store.integer("wpm"), 500) << "the change not saved yet";
    EXPECT_EQ(store.integer("chunkSize"), 2);
    store.setBool("speedRamp", true);  // saves it too
    EXPECT_EQ(fileJson(), Json::parse(R"({"wpm": 500, "chunkSize": 2, "speedRamp": true})"));
    EXPECT_EQ(warnings.size(), 1u);

    becomeFifo();
    // The file was usable in between, so the problem is reported anew. The second write meets the
    // same FIFO and adds nothing, which makes two warnings in all.
    store.setBool("speedRamp", false);  // found by the write: said again, once
    store.setBool("speedRamp", true);
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
    EXPECT_THAT(filesBeside("defaults.json.corrupt-"), IsEmpty());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[1], HasSubstr("(a FIFO)"));
}

TEST_F(JsonFileDefaultsTest, ALinkedFileIsWrittenThroughItsLinksWhichStay) {
    const auto dotfiles = home.root() / "dotfiles";
    const auto elsewhere = home.root() / "elsewhere";
    const auto target = dotfiles / "quillmark.json";
    struct Case {
        std::string name;
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> links;  ///< at, to
        std::optional<std::string> contents;  ///< of the target, when there is one
        std::filesystem::perms mode;          ///< the target's, before and after (0600 when new)
        Json expected;
    };
    using std::filesystem::perms;
    // A relative link is resolved from the folder that holds it: "../dotfiles" starts at the
    // config folder in the second case and at `elsewhere` in the chain.
    const Case cases[] = {
        {"an absolute link",
         {{file(), target}},
         R"({"wpm": 400})",
         perms::owner_read | perms::owner_write | perms::group_read,
         {{"wpm", 400}, {"chunkSize", 2}}},
        {"a relative link",
         {{file(), "../dotfiles/quillmark.json"}},
         R"({"wpm": 400})",
         perms::owner_read | perms::owner_write,
         {{"wpm", 400}, {"chunkSize", 2}}},
        {"a chain of links",
         {{file(), elsewhere / "prefs.json"},
          {elsewhere / "prefs.json", "../dotfiles/quillmark.json"}},
         R"({"wpm": 400})",
         perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
         {{"wpm", 400}, {"chunkSize", 2}}},
        {"a dangling link",
         {{file(), target}},
         std::nullopt,
         perms::owner_read | perms::owner_write,
         {{"chunkSize", 2}}},
        {"a link to a broken file",
         {{file(), target}},
         R"({"wpm": 4)",
         perms::owner_read | perms::owner_write,
         {{"chunkSize", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        for (const auto& folder : {file().parent_path(), dotfiles, elsewhere}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        std::vector<std::string> links;
        for (const auto& [at, to] : c.links) {
            std::filesystem::create_symlink(to, at);
            // Taken before the store opens. Renaming a new file over the path would turn the link
            // into a regular file, and the comparison below would show it.
            links.push_back(fingerprint(at));
        }
        if (c.contents) {
            writeWholeFile(target, *c.contents);
            // Set explicitly, so the mode does not depend on the umask, and the write has to carry
            // it over.
            std::filesystem::permissions(target, c.mode);
        }

        JsonFileDefaults store(file(), nullptr, collectWarnings());
        store.setInteger("chunkSize", 2);

        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(fingerprint(c.links[i].first), links[i]) << "the link stays";
        }
        EXPECT_EQ(Json::parse(readWholeFile(target)), c.expected);
        EXPECT_EQ(std::filesystem::status(target).permissions(), c.mode);
        // The temporary file could have been made next to any link on the way, so all three
        // folders are searched.
        for (const auto& folder : {file().parent_path(), dotfiles, elsewhere}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                EXPECT_THAT(entry.path().filename().string(), testing::Not(HasSubstr(".tmp-")));
            }
        }
        // True for the truncated contents alone. The dangling link has no contents and, like the
        // valid files, must give no warning.
        if (c.contents && !Json::accept(*c.contents)) {
            ASSERT_EQ(warnings.size(), 1u);
            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(dotfiles)) {
                if (entry.path().filename().string().starts_with("quillmark.json.corrupt-")) {
                    aside.push_back(entry.path());
                }
            }
            ASSERT_EQ(aside.size(), 1u) << "kept beside the file the link leads to";
            EXPECT_EQ(readWholeFile(aside[0]), *c.contents);
        } else {
            EXPECT_THAT(warnings, IsEmpty());
        }
    }
}

TEST_F(JsonFileDefaultsTest, AWriteThatCannotBeMadeWarnsAndKeepsEveryValueInMemory) {
    // The folder "unmounted" is not created by the test, and the store must not create it either:
    // this is checked after each case.
    const auto missing = home.root() / "unmounted" / "quillmark.json";
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string reason;
        std::int64_t chunkSize;  ///< as read from the file
    };
    const Case cases[] = {
        {"a read-only folder",
         [&] {
             writeWholeFile(file(), R"({"chunkSize": 2})");
             // Reading and entering are still allowed, so the store can load chunkSize, but no
             // file can be created or renamed in the folder.
             std::filesystem::permissions(
                 file().parent_path(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         "Permission denied", 2},
        {"a link into a missing folder",
         [&] {
             std::filesystem::create_directories(file().parent_path());
             std::filesystem::create_symlink(missing, file());
         },
         "No such file or directory", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        c.make();
        const std::string before = fingerprint(file());

        // Root is not held back by folder permissions, so the store has to run in the child. The
        // warnings are checked there too, as the parent's vector stays empty.
        runWithoutRoot(home.root(), [&] {
            JsonFileDefaults store(file(), nullptr, collectWarnings());
            EXPECT_EQ(store.integer("chunkSize"), c.chunkSize);
            store.setInteger("wpm", 500);
            store.setBool("speedRamp", true);
            EXPECT_EQ(store.integer("wpm"), 500);
            EXPECT_TRUE(store.boolean("speedRamp"));
            EXPECT_EQ(store.integer("chunkSize"), c.chunkSize);
            // Each failed write is reported, unlike a file left alone for its kind, which is
            // reported once while it stays there.
            ASSERT_EQ(warnings.size(), 2u) << "one for each change";
            EXPECT_THAT(warnings[0], HasSubstr("could not save " + file().string()));
            EXPECT_THAT(warnings[0], HasSubstr(c.reason));
            EXPECT_THAT(warnings[0], HasSubstr("kept only while Quillmark runs"));
        });

        EXPECT_EQ(fingerprint(file()), before);
        EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
        // Gives back the write permission, without which an ordinary user could not delete what is
        // in the folder.
        std::filesystem::permissions(file().parent_path(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(file().parent_path());
    }
}

TEST_F(JsonFileDefaultsTest, AChangeWrittenByASecondStoreReachesTheFirstOnesObservers) {
    JsonFileDefaults first(file());
    first.registerDefaults({{"wpm", std::int64_t{350}}});
    std::vector<std::int64_t> seen;
    const auto observation = first.observe("wpm", [&] { seen.push_back(first.integer("wpm")); });

    JsonFileDefaults second(file());
    second.setInteger("wpm", 500);
    first.reloadIfChanged();
    first.reloadIfChanged();  // nothing new
    // One entry shows that the second reload found nothing new and called nobody.
    EXPECT_THAT(seen, ElementsAre(500));

    std::filesystem::remove(file());  // the person deletes the file
    first.reloadIfChanged();
    // With the file gone the stored 500 is gone too, and the observer reads the registered 350.
    EXPECT_THAT(seen, ElementsAre(500, 350));
}

TEST_F(JsonFileDefaultsTest, AWatchingStoreSeesChangesFromOutsideOnItsOwn) {
    VirtualEventLoop scheduler;
    JsonFileDefaults watching(file(), &scheduler);  // its folder does not exist yet
    std::vector<std::int64_t> seen;
    const auto observation =
        watching.observe("wpm", [&] { seen.push_back(watching.integer("wpm")); });

    // Has no scheduler and shares nothing with the watching store but the path, so it acts like
    // another process.
    JsonFileDefaults other(file());
    other.setInteger("wpm", 500);  // creates the folder and the file
    scheduler.advanceBy(JsonFileDefaults::watchInterval);
    EXPECT_THAT(seen, ElementsAre(500));

    // A rename puts a different file at the path and an edit in place keeps the same one; the
    // watch has to notice both.
    other.setInteger("wpm", 525);  // replaced by rename
    scheduler.advanceBy(JsonFileDefaults::watchInterval);
    writeWholeFile(file(), R"({"wpm": 550})");  // written in place, as some editors do
    scheduler.advanceBy(JsonFileDefaults::watchInterval);
    watching.setInteger("wpm", 575);  // its own write is not seen twice
    scheduler.advanceBy(JsonFileDefaults::watchInterval);
    // 575 appears once: the observer ran during the write, and the later advance brought no
    // repeat.
    EXPECT_THAT(seen, ElementsAre(500, 525, 550, 575));
}

TEST_F(JsonFileDefaultsTest, AWatchingStoreWakesOnlyWhenTheFileChanges) {
    // Three folders on the way to the file are missing: each appears in turn.
    const auto deepFile = home.root() / "a" / "b" / "quillmark" / "defaults.json";
    VirtualEventLoop scheduler;
    JsonFileDefaults watching(deepFile, &scheduler);
    watching.registerDefaults({{"wpm", std::int64_t{350}}});
    std::vector<std::int64_t> seen;
    const auto observation =
        watching.observe("wpm", [&] { seen.push_back(watching.integer("wpm")); });
    // With no timer pending, outside changes have to reach the store through a descriptor the loop
    // watches.
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "an idle store sets no timer";

    std::filesystem::create_directories(home.root() / "a");
    scheduler.advanceBy(std::chrono::milliseconds{0});  // serves the readable descriptor only
    // This temporary store is gone at the end of the statement. Two folders and the file appear
    // before the loop runs again, so on waking the watching store must follow the path all the way
    // down, not just one step.
    JsonFileDefaults(deepFile).setInteger("wpm", 450);  // creates b and quillmark at once
    scheduler.advanceBy(std::chrono::milliseconds{0});
    EXPECT_THAT(seen, ElementsAre(450));

    writeWholeFile(deepFile.parent_path() / "other.json", "{}");  // not the store's file
    // Removing the folder takes the stored value with it, so the observer next reads the default,
    // 350.
    std::filesystem::remove_all(home.root() / "a" / "b");         // the folder goes away
    scheduler.advanceBy(std::chrono::milliseconds{0});
    // The folders are created again here along with the file, so the watch must have gone back to
    // a folder that still exists.
    writeWholeFile(deepFile, R"({"wpm": 475})");  // and comes back
    scheduler.advanceBy(std::chrono::milliseconds{0});
    EXPECT_THAT(seen, ElementsAre(450, 350, 475));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(JsonFileDefaultsTest, TwoStoresWritingDifferentKeysLoseNeither) {
    writeWholeFile(file(), R"({"openAtLogin": true})");
    JsonFileDefaults app(file());
    JsonFileDefaults terminal(file());

    app.setInteger("chunkSize", 2);
    // The terminal's view still lacks chunkSize. Writing that view out as it is would erase the
    // app's change, so the write has to read the file again and merge.
    terminal.setInteger("wpm", 600);  // has not reloaded since the app's write
    app.setString("smartPauseMode", "deep");

    EXPECT_EQ(fileJson(), Json::parse(R"({"openAtLogin": true, "chunkSize": 2, "wpm": 600,
                                          "smartPauseMode": "deep"})"));
    EXPECT_EQ(app.integer("wpm"), 600);  // merged in by its own write
    // A write by the app does not reach the terminal's store by itself, as neither has a
    // scheduler.
    terminal.reloadIfChanged();
    EXPECT_EQ(terminal.integer("chunkSize"), 2);
}

TEST(XdgConfigHome, FollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::string expected;
    };
    // A relative or empty XDG_CONFIG_HOME is treated as if it were unset, which leads to .config
    // under HOME.
    const Case cases[] = {
        {"/somewhere/config", "/somewhere/config/quillmark/defaults.json"},
        {"relative/config", "/home/person/.config/quillmark/defaults.json"},
        {"", "/home/person/.config/quillmark/defaults.json"},
        {std::nullopt, "/home/person/.config/quillmark/defaults.json"},
    };
    TemporaryConfigHome restoresXdgConfigHome;
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. An
    // unset HOME is kept apart from an empty one, so that it can be unset again.
    const std::optional<std::string> oldHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    ::setenv("HOME", "/home/person", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgConfigHome.value_or("(unset)"));
        if (c.xdgConfigHome) {
            ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        // An expectation and not an assertion, which would return on a mismatch before HOME is put
        // back.
        EXPECT_EQ(defaultsFilePath(), c.expected);
    }
    if (oldHome) {
        ::setenv("HOME", oldHome->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace
}  // namespace quillmark
