// The program as a user installs it: `make install` into a scratch DESTDIR, then the installed
// files checked with the tools that the distribution itself uses, and the installed programs run
// with the source and build trees out of sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/run_tool.h"

namespace fs = std::filesystem;

namespace {

const std::string kId = KEMRO_APP_ID;
const std::string kPrefix = "/usr/local";
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};  // the hicolor sizes that menus use

std::string iconFile(int size) {
    return "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kId + ".png";
}

using Shell = kp::test::ToolRun;

Shell sh(const std::string& command) { return kp::test::runCommand(command); }

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string scratchDir(const char* what) {
    std::string pattern = (fs::temp_directory_path() / (std::string("kemro-") + what + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// `make install`: scripts/install.sh with DESTDIR, as the Makefile runs it.
Shell makeInstall(const std::string& action, const std::string& destdir) {
    return sh("DESTDIR=" + quoted(destdir) + " bash " + quoted(std::string(KEMRO_SOURCE_DIR) + "/scripts/install.sh") +
              " " + action + " " + quoted(KEMRO_BUILD_DIR) + " " + kPrefix + " 2>&1");
}

// Every file under `root`, as paths relative to it, in order.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    if (!fs::exists(root)) return files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
    return files;
}

// The input method's files (library, addon and input-method files, metadata, icons), where it is
// built; they go into the package fcitx5-kemro.
std::vector<std::string> fcitxFiles() {
    std::vector<std::string> files;
    std::string list = KEMRO_FCITX_INSTALLED;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at) files.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return files;
}

// What an install puts under the prefix: the programs, the launcher entry, the metadata, the
// icon at every size that menus use, the two manual pages. Nothing else.
std::set<std::string> expectedFiles() {
    std::set<std::string> files = {
        "bin/kemro",
        "bin/kemro-keys",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/man/man1/kemro.1.gz",
        "share/man/man1/kemro-keys.1.gz",
    };
    for (int size : kIconSizes) files.insert(iconFile(size));
    for (const std::string& f : fcitxFiles()) files.insert(f);
    return files;
}

std::string join(const std::set<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + '\n';
    return s;
}

// One install for all the checks on the installed files.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        destdir_ = scratchDir("install");
        ASSERT_FALSE(destdir_.empty());
        const Shell r = makeInstall("install", destdir_);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    static void TearDownTestSuite() { fs::remove_all(destdir_); }

    static std::string root() { return destdir_ + kPrefix; }
    static std::string path(const std::string& rel) { return root() + "/" + rel; }

    // Runs a command with the installed programs first on PATH and, where the system lets an
    // ordinary user make a mount namespace, with the source and build trees hidden under empty
    // folders: the installed programs must need nothing from them.
    static Shell runInstalled(const std::string& command) {
        const std::string env = "export PATH=" + quoted(path("bin")) + ":$PATH QT_QPA_PLATFORM=offscreen; ";
        if (sh("unshare -rm true 2>/dev/null").status != 0) return sh(env + command);
        const std::string hide = "mount -t tmpfs none " + quoted(KEMRO_BUILD_DIR) + " && mount -t tmpfs none " +
                                 quoted(KEMRO_SOURCE_DIR) + " && ";
        return sh("unshare -rm sh -c " + quoted(hide + env + command));
    }

    static inline std::string destdir_;
};

// The width and height of a PNG picture, from its header.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const auto be32 = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be32(16), be32(20)};
}

TEST_F(Installed, HoldsExactlyTheProgramsEntryMetadataIconsAndManualPages) {
    EXPECT_EQ(join(filesUnder(root())), join(expectedFiles()));
    for (const char* program : {"bin/kemro", "bin/kemro-keys"})
        EXPECT_EQ(access(path(program).c_str(), X_OK), 0) << program;
    // Each icon is as large as the folder it is in says.
    for (int size : kIconSizes) EXPECT_EQ(pngSize(path(iconFile(size))), std::make_pair(size, size)) << size;
}

TEST_F(Installed, ProgramsTypeWithoutTheSourceAndBuildTrees) {
    const Shell hidden = runInstalled("test ! -e " + quoted(std::string(KEMRO_SOURCE_DIR) + "/CMakeLists.txt"));
    EXPECT_EQ(hidden.status, 0) << "the source tree was still in sight";

    const Shell keys = runInstalled("kemro-keys '8 5 3'");
    EXPECT_EQ(keys.status, 0);
    EXPECT_EQ(keys.out, "와\n");

    const Shell window = runInstalled("kemro --keys '# 4 5 * 3 7' --print-text --quit 2>/dev/null");
    EXPECT_EQ(window.status, 0);
    EXPECT_EQ(window.out, "코드\n");
}

TEST_F(Installed, LauncherEntryAndMetadataPassTheirValidators) {
    const std::string entry = path("share/applications/" + kId + ".desktop");
    const Shell desktop = sh("desktop-file-validate " + quoted(entry) + " 2>&1");
    EXPECT_EQ(desktop.status, 0) << desktop.out;
    EXPECT_EQ(desktop.out, "");

    // --strict: not even a hint of the informational kind.
    const Shell meta =
        sh("appstreamcli validate --no-net --strict " + quoted(path("share/metainfo/" + kId + ".metainfo.xml")) +
           " 2>&1");
    EXPECT_EQ(meta.status, 0) << meta.out;

    // The entry names the installed program and icon; the metadata names the entry.
    const Shell lines = sh("grep -E '^(Exec|Icon)=' " + quoted(entry));
    EXPECT_EQ(lines.out, "Exec=kemro\nIcon=" + kId + "\n");
    const Shell launchable = sh("grep -o '<launchable[^<]*' " + quoted(path("share/metainfo/" + kId + ".metainfo.xml")));
    EXPECT_EQ(launchable.out, "<launchable type=\"desktop-id\">" + kId + ".desktop\n");
}

// The pages render without a warning and document every option the program's --help lists.
TEST_F(Installed, ManualPagesRenderCleanlyAndNameEveryOption) {
    for (const std::string program : {"kemro", "kemro-keys"}) {
        SCOPED_TRACE(program);
        const std::string page = quoted(path("share/man/man1/" + program + ".1.gz"));
        const Shell warnings = sh("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + page + " 2>&1 >/dev/null");
        EXPECT_EQ(warnings.status, 0);
        EXPECT_EQ(warnings.out, "");

        const Shell text = sh("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + page + " 2>/dev/null");
        const Shell help = runInstalled(program + " --help");
        ASSERT_EQ(help.status, 0);
        const std::regex option("--[a-z][a-z-]*");
        std::set<std::string> options;
        for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator();
             ++it)
            options.insert(it->str());
        EXPECT_GE(options.size(), 4u);
        for (const auto& o : options)
            EXPECT_TRUE(std::regex_search(text.out, std::regex("(^|[^a-z-])" + o + "([^a-z-]|$)"))) << o;
    }
}

// Within each page no section comes twice, no section lists an entry (an option, a variable, a
// file, a status) twice, and the exit statuses list every status the program ends with.
TEST_F(Installed, ManualPagesRepeatNothingAndListEveryExitStatus) {
    const struct { const char* program; std::vector<std::string> statuses; } pages[] = {
        {"kemro", {"0", "1", "2"}},       // 1: no display, or the screenshot not written
        {"kemro-keys", {"0", "1", "2"}},  // 1: the temporary file of --how
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.program);
        const Shell source = sh("zcat " + quoted(path(std::string("share/man/man1/") + page.program + ".1.gz")));
        ASSERT_EQ(source.status, 0);
        std::istringstream lines(source.out);
        std::set<std::string> sections, entries;
        std::vector<std::string> unlisted = page.statuses;
        std::string line, section;
        bool tagNext = false;
        while (std::getline(lines, line)) {
            if (line.starts_with(".SH ")) {
                section = line.substr(4);
                EXPECT_TRUE(sections.insert(section).second) << "section " << section;
                entries.clear();
            } else if (tagNext) {
                EXPECT_TRUE(entries.insert(line).second) << section << ": " << line;
                if (section == "EXIT STATUS" && line.starts_with(".B ")) std::erase(unlisted, line.substr(3));
            }
            tagNext = line == ".TP";
        }
        for (const std::string& status : unlisted) ADD_FAILURE() << "exit status " << status << " is not listed";
    }
}

// Each "$ kemro-keys …" line of the examples prints the lines under it.
TEST_F(Installed, KemroKeysManualExamplesPrintWhatTheyShow) {
    const Shell text = sh("LC_ALL=C.UTF-8 MANWIDTH=200 man -l " + quoted(path("share/man/man1/kemro-keys.1.gz")));
    std::istringstream in(text.out.substr(text.out.find("EXAMPLES")));
    std::vector<std::pair<std::string, std::string>> examples;  // command, what it prints
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (line.rfind("SEE ALSO", 0) == 0) break;
        if (start == std::string::npos) continue;
        if (line.compare(start, 2, "$ ") == 0)
            examples.push_back({line.substr(start + 2), ""});
        else if (!examples.empty())
            examples.back().second += line.substr(start) + '\n';
    }
    ASSERT_GE(examples.size(), 5u) << text.out;
    for (const auto& [command, shown] : examples) {
        const Shell r = runInstalled(command);
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out, shown) << command;
    }
}

TEST_F(Installed, ASecondInstallOverTheFirstChangesNothing) {
    const Shell again = makeInstall("install", destdir_);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out.find("-- Installing:"), std::string::npos) << again.out;
    EXPECT_EQ(join(filesUnder(root())), join(expectedFiles()));
}

// Into a folder the user may not write: the system's own message and a failure; once the folder
// is writable, a second run installs everything, and uninstall takes it all away again.
TEST(InstallBadPrefix, FailsWithTheSystemsMessageAndASecondRunRepairs) {
    const std::string destdir = scratchDir("readonly");
    ASSERT_FALSE(destdir.empty());
    Shell denied;
    if (geteuid() != 0) {
        fs::permissions(destdir, fs::perms::owner_write, fs::perm_options::remove);
        denied = makeInstall("install", destdir);
        fs::permissions(destdir, fs::perms::owner_write, fs::perm_options::add);
    } else {  // root may write anywhere: the folder is made read-only in a mount namespace of its own
        if (sh("unshare -m true 2>/dev/null").status != 0) GTEST_SKIP() << "root without mount namespaces";
        const std::string d = quoted(destdir);
        denied = sh("unshare -m sh -c " + quoted("mount --bind " + d + " " + d + " && mount -o remount,bind,ro " + d +
                                                 " " + d + " && DESTDIR=" + d + " bash " +
                                                 quoted(std::string(KEMRO_SOURCE_DIR) + "/scripts/install.sh") +
                                                 " install " + quoted(KEMRO_BUILD_DIR) + " " + kPrefix + " 2>&1"));
    }
    EXPECT_NE(denied.status, 0) << denied.out;
    EXPECT_TRUE(std::regex_search(denied.out, std::regex("cannot create directory .*: (Permission denied|Read-only file "
                                                         "system)")))
        << denied.out;
    EXPECT_EQ(filesUnder(destdir).size(), 0u);

    const Shell repaired = makeInstall("install", destdir);
    EXPECT_EQ(repaired.status, 0) << repaired.out;
    EXPECT_EQ(join(filesUnder(destdir + kPrefix)), join(expectedFiles()));

    const Shell removed = makeInstall("uninstall", destdir);
    EXPECT_EQ(removed.status, 0) << removed.out;
    EXPECT_EQ(join(filesUnder(destdir + kPrefix)), "");
    fs::remove_all(destdir);
}

// A relative PREFIX (or DESTDIR) is taken from the folder make runs in, and said so; uninstall
// with the same one takes it all away; an empty PREFIX is refused.
TEST(InstallRelativePrefix, IsTakenFromTheCurrentFolder) {
    const std::string dir = scratchDir("relative");
    ASSERT_FALSE(dir.empty());
    const std::string script = quoted(std::string(KEMRO_SOURCE_DIR) + "/scripts/install.sh");
    const auto run = [&](const std::string& destdir, const std::string& action, const std::string& prefix) {
        return sh("cd " + quoted(dir) + " && DESTDIR=" + quoted(destdir) + " bash " + script + " " + action + " " +
                  quoted(KEMRO_BUILD_DIR) + " " + quoted(prefix) + " 2>&1");
    };
    struct Case {
        const char* destdir;
        const char* prefix;
        const char* root;     // where the files go, under the scratch folder
        const char* message;  // what the install says first
    };
    for (const Case& c : {Case{"", "stage/usr", "/stage/usr", "install.sh: PREFIX is relative: taken as "},
                          Case{"dest", "/opt/kemro", "/dest/opt/kemro", "install.sh: DESTDIR is relative: taken as "}}) {
        const Shell installed = run(c.destdir, "install", c.prefix);
        ASSERT_EQ(installed.status, 0) << installed.out;
        EXPECT_EQ(installed.out.rfind(c.message + dir + "/", 0), 0u) << installed.out;
        EXPECT_EQ(join(filesUnder(dir + c.root)), join(expectedFiles())) << c.prefix;
        const Shell removed = run(c.destdir, "uninstall", c.prefix);
        EXPECT_EQ(removed.status, 0) << removed.out;
        EXPECT_EQ(join(filesUnder(dir + c.root)), "") << c.prefix;
    }
    const Shell empty = run("", "install", "");
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.out, "install.sh: PREFIX is empty: give a folder, e.g. PREFIX=/usr/local\n");
    fs::remove_all(dir);
}

// make package's CPack run into a scratch folder, in one fixture for both packages.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = scratchDir("package");
        ASSERT_FALSE(dir_.empty());
        const Shell built = sh("cpack -G DEB --config " + quoted(std::string(KEMRO_BUILD_DIR) + "/CPackConfig.cmake") +
                               " -B " + quoted(dir()) + " 2>&1");
        ASSERT_EQ(built.status, 0) << built.out;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static const std::string& dir() { return dir_; }

    // The quoted path of the package `name`, or "" if the run made none.
    static std::string deb(const std::string& name) {
        const std::string found = sh("ls " + quoted(dir()) + "/" + name + "_*.deb 2>/dev/null").out;
        return found.empty() ? std::string() : quoted(found.substr(0, found.find('\n')));
    }
    static std::string contents(const std::string& file) {
        return sh("dpkg-deb --fsys-tarfile " + file + " | tar -t | grep -v '/$' | sort").out;
    }
    static void expectDepends(const std::string& file, std::initializer_list<const char*> wanted) {
        const std::string depends = sh("dpkg-deb -f " + file + " Depends").out;
        for (const char* d : wanted) EXPECT_NE(depends.find(d), std::string::npos) << d << " in " << depends;
    }
    static void expectLintianClean(const std::string& file) {
        const Shell lintian = sh("lintian --fail-on error " + file + " 2>/dev/null");
        EXPECT_EQ(lintian.status, 0) << lintian.out;
        EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;
    }

    static inline std::string dir_;
};

// kemro-phone: the installed files under /usr (but the input method's) plus Debian's copyright
// and changelog, dependencies from the shared libraries and the fonts, and lintian finds no error.
TEST_F(Package, KemroPhoneHoldsTheInstalledFilesAndPassesLintian) {
    const std::string file = deb("kemro-phone");
    ASSERT_NE(file, "");
    std::set<std::string> expected;
    const std::vector<std::string> fcitx = fcitxFiles();
    for (const auto& f : expectedFiles())
        if (std::find(fcitx.begin(), fcitx.end(), f) == fcitx.end()) expected.insert("./usr/" + f);
    expected.insert("./usr/share/doc/kemro-phone/copyright");
    expected.insert("./usr/share/doc/kemro-phone/changelog.Debian.gz");
    EXPECT_EQ(contents(file), join(expected));
    expectDepends(file, {"fonts-nanum,", "fonts-nanum-coding,", "libqt6widgets6 (", "libc6 ("});
    expectLintianClean(file);
}

// fcitx5-kemro, from the same run: the input method's files under /usr with its own copyright and
// changelog, depending on fcitx5, its metadata valid, and lintian finds no error.
TEST_F(Package, Fcitx5KemroHoldsTheInputMethodAndPassesLintian) {
    const std::vector<std::string> fcitx = fcitxFiles();
    if (fcitx.empty()) GTEST_SKIP() << "the input method is not built (no Fcitx 5 development files)";
    const std::string file = deb("fcitx5-kemro");
    ASSERT_NE(file, "");
    std::set<std::string> expected;
    for (const auto& f : fcitx) expected.insert("./usr/" + f);
    expected.insert("./usr/share/doc/fcitx5-kemro/copyright");
    expected.insert("./usr/share/doc/fcitx5-kemro/changelog.Debian.gz");
    EXPECT_EQ(contents(file), join(expected));
    expectDepends(file, {"fcitx5", "libfcitx5core", "libc6 ("});

    const std::string unpacked = dir() + "/fcitx5-kemro";
    ASSERT_EQ(sh("dpkg-deb -x " + file + " " + quoted(unpacked)).status, 0);
    const Shell metainfo = sh("appstreamcli validate --no-net --strict " + quoted(unpacked) +
                              "/usr/share/metainfo/" + kId + ".fcitx5.metainfo.xml 2>&1");
    EXPECT_EQ(metainfo.status, 0) << metainfo.out;
    expectLintianClean(file);
}

}  // namespace
