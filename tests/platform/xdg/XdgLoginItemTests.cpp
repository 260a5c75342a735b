#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/xdg/DesktopEntry.hpp"
#include "platform/xdg/XdgLoginItem.hpp"
#include "tests/support/RunProgram.hpp"

#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::runProgram;

constexpr auto gio = "/usr/bin/gio";
constexpr auto autostartGenerator =
    "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
constexpr auto systemdAnalyze = "/usr/bin/systemd-analyze";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

/// A temporary folder with the XDG config home, an empty system config folder (so that the
/// machine's own autostart entries stay out), a runtime folder and the probe's log, all set in
/// the environment for the test and restored afterwards.
class LoginItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(configHome());
        fs::create_directories(root_ / "system-config");
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        setVariable("XDG_CONFIG_HOME", configHome());
        setVariable("XDG_CONFIG_DIRS", root_ / "system-config");
        setVariable("XDG_RUNTIME_DIR", root_ / "runtime");
        setVariable("HOME", root_ / "home");
        setVariable("QUILLMARK_PROBE_LOG", probeLog());
    }

    void TearDown() override {
        for (const auto& [name, value] : savedVariables_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    fs::path configHome() const { return root_ / "config"; }
    fs::path entryFile() const { return configHome() / "autostart" / "quillmark.desktop"; }
    fs::path probeLog() const { return root_ / "probe.log"; }

    /// A copy of the probe program at `folder`/quillmark inside the test folder.
    fs::path installProbe(const std::string& folder) {
        fs::path program = root_ / "programs" / folder / "quillmark";
        fs::create_directories(program.parent_path());
        fs::copy_file(QUILLMARK_LOGIN_PROBE, program);
        return program;
    }

    /// The program that the entry's Exec line starts, read as the Desktop Entry Specification says.
    std::optional<std::vector<std::string>> entryArguments() const {
        const auto keys = desktopEntryKeys(readFile(entryFile()));
        const auto exec = keys.find("Exec");
        return exec == keys.end() ? std::nullopt : parseDesktopExec(exec->second);
    }

    /// Runs systemd's autostart generator on the config home; the unit it writes for the entry
    /// is unitFile().
    testing::ProgramResult generateUnits() const {
        const fs::path units = root_ / "units";
        fs::create_directories(units);
        return runProgram(autostartGenerator, {units.string(), units.string(), units.string()});
    }
    fs::path unitFile() const { return root_ / "units" / "app-quillmark@autostart.service"; }

    /// Waits until the probe's log holds a line; empty when none comes.
    std::string firstProbeStart() const {
        for (auto waited = 0ms; waited < 10s; waited += 20ms) {
            const std::string log = readFile(probeLog());
            if (log.find('\n') != std::string::npos) {
                return log.substr(0, log.find('\n'));
            }
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    TemporaryFolder folder_{"quillmark-login"};
    const fs::path root_ = folder_.root();

  private:
    void setVariable(const std::string& name, const fs::path& value) {
        if (savedVariables_.find(name) == savedVariables_.end()) {
            const char* old = std::getenv(name.c_str());
            savedVariables_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::map<std::string, std::optional<std::string>> savedVariables_;
};

void expectToolsPresent() {
    for (const char* tool : {gio, autostartGenerator, systemdAnalyze}) {
        EXPECT_EQ(::access(tool, X_OK), 0) << tool << " is missing (libglib2.0-bin, systemd)";
    }
}

struct UnitVerdict {
    int exitCode = -1;
    std::string warnings;
};

/// What systemd's checker says of a unit. Documentation= pages are not looked up (the generator
/// writes that line, and man may be missing). Left out of the warnings is the one line a machine
/// on cgroups v1, a container for one, prints for every ExitType=cgroup unit: it is about the
/// machine, not the unit.
UnitVerdict verifyUnit(const fs::path& unit) {
    const auto verified =
        runProgram(systemdAnalyze, {"verify", "--user", "--man=no", unit.string()});
    const std::string machineLine =
        unit.filename().string() +
        ": Service has ExitType=cgroup set, but we are running with legacy cgroups v1, which "
        "might not work correctly. Continuing.";
    UnitVerdict verdict{verified.exitCode, {}};
    std::istringstream lines(verified.err);
    for (std::string line; std::getline(lines, line);) {
        if (line != machineLine) {
            verdict.warnings += line + '\n';
        }
    }
    return verdict;
}

class LoginItemForProgramPath : public LoginItemTest,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(LoginItemForProgramPath, EntryStartsExactlyThatProgramThroughEveryLauncher) {
    expectToolsPresent();
    const fs::path program = installProbe(GetParam());

    const auto registered = runProgram(program, {"register"});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;

    // As the Desktop Entry Specification reads it: one argument, a plain path, naming this program.
    const auto arguments = entryArguments();
    ASSERT_TRUE(arguments) << readFile(entryFile());
    ASSERT_EQ(arguments->size(), 1U) << readFile(entryFile());
    EXPECT_TRUE(launchersAcceptPath(arguments->front())) << arguments->front();
    EXPECT_EQ(fs::canonical(arguments->front()), fs::canonical(program));
    EXPECT_EQ(runProgram(program, {"status"}).out, "1\n");

    // GLib's launcher.
    const auto launched = runProgram(gio, {"launch", entryFile().string()});
    EXPECT_EQ(launched.exitCode, 0) << launched.err;
    EXPECT_EQ(firstProbeStart(), program.string());

    // systemd's generator, and its checker on the unit it writes.
    const auto generated = generateUnits();
    EXPECT_EQ(generated.exitCode, 0) << generated.err;
    ASSERT_TRUE(fs::exists(unitFile())) << generated.err;
    const auto verdict = verifyUnit(unitFile());
    EXPECT_EQ(verdict.exitCode, 0) << verdict.warnings << readFile(unitFile());
    EXPECT_EQ(verdict.warnings, "") << readFile(unitFile());
}

INSTANTIATE_TEST_SUITE_P(Paths, LoginItemForProgramPath,
                         ::testing::Values("plain", "with space", "100% sure", "it's \"quoted\"",
                                           "costs $5", "back\\slash `tick`", "Ünïcödé (x86)"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(LoginItemTest, DirectEntryForAnUnsafePathIsWhatTheGeneratorWouldRefuse) {
    // Why the link exists: the same path escaped faithfully into Exec makes a unit that
    // systemd refuses.
    expectToolsPresent();
    const fs::path program = installProbe("costs $5");
    writeFile(entryFile(), "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=" +
                               desktopExecArgument(program.string()) + "\n");
    generateUnits();
    ASSERT_TRUE(fs::exists(unitFile()));
    EXPECT_NE(verifyUnit(unitFile()).exitCode, 0);
}

TEST_F(LoginItemTest, CheckerStillWarnsOfABadLineInTheUnit) {
    // Only the machine's cgroup line is left out: a line of the unit that systemd ignores, a
    // cgroup setting among them, still shows in the warnings with its place.
    expectToolsPresent();
    ASSERT_FALSE(XdgLoginItem(installProbe("plain"), configHome()).registerItem());
    generateUnits();
    ASSERT_TRUE(fs::exists(unitFile()));
    const std::string generated = readFile(unitFile());
    const std::string place =
        unitFile().string() + ":" +
        std::to_string(std::count(generated.begin(), generated.end(), '\n') + 1) + ":";
    for (const char* line :
         {"Bogus=1", "Restart=sometimes", "ExitType=cgroups", "Delegate=maybe"}) {
        SCOPED_TRACE(line);
        writeFile(unitFile(), generated + line + "\n");
        const auto verdict = verifyUnit(unitFile());
        EXPECT_NE(verdict.warnings.find(place), std::string::npos) << verdict.warnings;
    }
}

TEST_F(LoginItemTest, RegisterWritesUnregisterRemovesStatusFollows) {
    const fs::path program = installProbe("costs $5");
    XdgLoginItem item(program, configHome());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    ASSERT_FALSE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    const auto keys = desktopEntryKeys(readFile(entryFile()));
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.at("Name"), "Quillmark");
    EXPECT_EQ(fs::read_symlink(item.linkFile()), program);

    ASSERT_FALSE(item.registerItem());  // again: same result, nothing left over
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_FALSE(fs::exists(item.linkFile().string() + ".new"));

    ASSERT_FALSE(item.unregisterItem());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(fs::exists(entryFile()));
    EXPECT_FALSE(fs::is_symlink(item.linkFile()));
    EXPECT_FALSE(item.unregisterItem());  // nothing to remove is no error
}

TEST_F(LoginItemTest, FailuresAreErrorsAndLeaveTheRealState) {
    struct Case {
        const char* name;
        const char* programFolder;
        const char* blockingFile;  ///< a plain file put where a folder must go
    };
    const Case cases[] = {
        {"autostart folder blocked", "plain", "autostart"},
        {"link folder blocked", "costs $5", "quillmark"},
    };
    for (const auto& [name, programFolder, blockingFile] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(configHome());
        writeFile(configHome() / blockingFile, "not a folder");
        XdgLoginItem item(installProbe(std::string(programFolder) + "/" + blockingFile),
                          configHome());
        EXPECT_TRUE(item.registerItem());
        EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
        EXPECT_FALSE(item.unregisterItem());
    }
    // A program that is not there, and a config home that no Exec line can name.
    EXPECT_TRUE(XdgLoginItem(root_ / "missing", configHome()).registerItem());
    EXPECT_EQ(XdgLoginItem(installProbe("100%"), root_ / "config $HOME").registerItem(),
              std::errc::invalid_argument);
}

TEST_F(LoginItemTest, StatusReadsTheEntryBack) {
    const fs::path program = installProbe("plain");
    const fs::path other = installProbe("other");
    struct Case {
        const char* name;
        std::string contents;
        LoginItemStatus status;
    };
    const std::string head = "[Desktop Entry]\nType=Application\nName=Quillmark\n";
    const Case cases[] = {
        {"this program", head + "Exec=" + program.string() + "\n", LoginItemStatus::enabled},
        {"another program", head + "Exec=" + other.string() + "\n", LoginItemStatus::notFound},
        {"a program that is gone", head + "Exec=" + (root_ / "gone").string() + "\n",
         LoginItemStatus::notFound},
        {"no Exec", head, LoginItemStatus::notFound},
        {"malformed Exec", head + "Exec=\"" + program.string() + "\n", LoginItemStatus::notFound},
        {"Hidden", head + "Hidden=true\nExec=" + program.string() + "\n",
         LoginItemStatus::notRegistered},
        {"switched off in GNOME",
         head + "X-GNOME-Autostart-enabled=false\nExec=" + program.string() + "\n",
         LoginItemStatus::notRegistered},
    };
    XdgLoginItem item(program, configHome());
    for (const auto& [name, contents, status] : cases) {
        SCOPED_TRACE(name);
        writeFile(entryFile(), contents);
        EXPECT_EQ(item.status(), status);
    }
}

TEST_F(LoginItemTest, UpdateLinkPointsTheLinkAtTheRunningProgram) {
    const fs::path before = installProbe("old $version");
    const fs::path after = installProbe("new $version");
    ASSERT_FALSE(XdgLoginItem(before, configHome()).registerItem());

    XdgLoginItem moved(after, configHome());
    EXPECT_EQ(moved.status(), LoginItemStatus::notFound);
    ASSERT_FALSE(moved.updateLink());
    EXPECT_EQ(fs::read_symlink(moved.linkFile()), after);
    EXPECT_EQ(moved.status(), LoginItemStatus::enabled);

    // An entry that names its program directly is the person's choice: left alone.
    const fs::path plain = installProbe("plain");
    ASSERT_FALSE(XdgLoginItem(plain, configHome()).registerItem());
    const std::string entry = readFile(entryFile());
    ASSERT_FALSE(moved.updateLink());
    EXPECT_EQ(readFile(entryFile()), entry);
    EXPECT_EQ(moved.status(), LoginItemStatus::notFound);
}

}  // namespace
}  // namespace quillmark
