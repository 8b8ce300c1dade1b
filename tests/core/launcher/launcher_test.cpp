// SPDX-License-Identifier: GPL-3.0-or-later
// GetKeyValue and StartSysInfo over a fake platform, and the native platform's
// own parts. Qt-free, so it also runs cross-built under Wine against Wine's registry.
#include "tepidex/sysinfo_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace fs = std::filesystem;
using namespace tepidex::launcher;

namespace {

// A started copy of this test program (see NativePlatform.StartsPathWithBlanksAsOneArgument)
// writes its command line to the file named by this variable and ends before any test runs.
constexpr const char* kProbeVariable = "TEPIDEX_LAUNCH_PROBE";

// Runs during static initialization, before main and before any test. When the variable is set,
// this process is the started copy: it captures its own command line, writes it out and ends, so
// no test body ever runs in it. In the normal run the variable is unset and the value is false.
const bool kIsProbe = [] {
    const char* out = std::getenv(kProbeVariable);
    if (out == nullptr) return false;
    std::string commandLine;
#ifdef _WIN32
    commandLine = GetCommandLineA();
#else
    // /proc/self/cmdline holds every argument followed by a NUL, so a single argument reads back
    // as the path plus one NUL.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    commandLine.assign(std::istreambuf_iterator<char>(in), {});
#endif
    // The text goes to a side file and is then renamed onto the awaited name, so the polling test
    // only sees the file once it is fully written.
    const std::string tmp = std::string(out) + ".tmp";
    std::ofstream(tmp, std::ios::binary) << commandLine;
    std::error_code ec;
    fs::rename(tmp, out, ec);
    // std::_Exit ends the process at once with status 0, skipping atexit handlers and static
    // destructors, so the copy never reaches the test runner.
    std::_Exit(0);
}();

// Builds a byte string from small integers, so embedded NULs and high bytes can be written inline.
// For example, {'a', 0, 0} gives three bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}
// Appends the terminating NUL that REG_SZ data normally carries, so sz("") is one byte long and
// not empty.
std::string sz(const std::string& text) {
    return text + '\0';
}  // with the final NUL

// Data is stored as raw bytes, exactly as the query hands them back; the type defaults to REG_SZ.
struct FakeValue {
    std::uint32_t type = kRegSz;
    std::string data;
};

struct FakeKey {
    // Any value other than kErrorSuccess makes regOpenKey fail with that code even though the key
    // exists, e.g. 5 for a denied open.
    long openRc = kErrorSuccess;
    std::map<std::string, FakeValue> values;
};

// One record per regOpenKey call, kept so tests can check the root, subkey, options and access
// mask that were asked for.
struct OpenCall {
    RegKey root;
    std::string subKey;
    std::uint32_t options;
    std::uint32_t sam;
};

// Behaves like the ANSI registry functions on a small in-memory registry.
class FakePlatform : public SysInfoPlatform {
public:
    // Keyed by subkey path; only opens against kHKeyLocalMachine can find them.
    std::map<std::string, FakeKey> keys;  // under HKEY_LOCAL_MACHINE
    std::set<std::string> files;
    std::set<std::string> failingStarts;
    std::vector<OpenCall> opens;
    std::vector<RegKey> closes;
    std::vector<std::string> fileTests, starts;
    std::vector<std::pair<std::string, std::string>> messages;

    // The call is recorded before any check, so failed opens also appear in opens. Unknown roots
    // and subkeys report not found, and a key's openRc overrides success.
    long regOpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                    std::uint32_t sam, RegKey& result) override {
        opens.push_back({root, subKey, options, sam});
        const auto it = keys.find(subKey);
        if (root != kHKeyLocalMachine || it == keys.end()) return kErrorFileNotFound;
        if (it->second.openRc != kErrorSuccess) return it->second.openRc;
        // Each handle is 0x1000 plus the number of opens so far, so handles are nonzero and
        // distinct within one fake; the first open yields 0x1001.
        result = 0x1000 + opens.size();
        handles[result] = subKey;
        return kErrorSuccess;
    }
    // Follows the two-step size protocol: the type is reported even when the buffer is too small,
    // and only a large enough buffer gets the bytes copied.
    long regQueryValue(RegKey key, const std::string& name, std::uint32_t& type, std::uint8_t* data,
                       std::uint32_t& size) override {
        const auto h = handles.find(key);
        if (h == handles.end()) return 6;  // ERROR_INVALID_HANDLE
        // at() cannot miss here, because a handle only enters handles after its subkey was found
        // in keys.
        const auto& values = keys.at(h->second).values;
        const auto v = values.find(name);
        if (v == values.end()) return kErrorFileNotFound;
        type = v->second.type;
        const auto needed = static_cast<std::uint32_t>(v->second.data.size());
        // For example, a 1025-byte value queried with size 1024 gets size set to 1025 and
        // kErrorMoreData, with nothing copied.
        if (needed > size) {
            size = needed;
            return kErrorMoreData;
        }
        std::copy(v->second.data.begin(), v->second.data.end(), data);
        size = needed;
        return kErrorSuccess;
    }
    // Every call is recorded, including one with handle 0. Only handles handed out by regOpenKey
    // and not yet closed give success; anything else gives 6.
    long regCloseKey(RegKey key) override {
        closes.push_back(key);
        return handles.erase(key) ? kErrorSuccess : 6;
    }
    bool fileExists(const std::string& path) override {
        fileTests.push_back(path);
        return files.count(path) > 0;
    }
    // Each attempt is recorded before it may throw, so starts also lists the programs that failed
    // to start.
    void startProgram(const std::string& path) override {
        starts.push_back(path);
        // Like the real platforms: an empty name, or one named to fail, cannot be started.
        if (path.empty() || failingStarts.count(path)) throw std::runtime_error("start failed");
    }
    void messageBox(const std::string& text, const std::string& title) override {
        messages.emplace_back(text, title);
    }

    // True once every handle handed out has been closed, whatever was recorded in closes.
    bool all_closed() const { return handles.empty(); }
    // Both setters create the key on first use, so a test needs no separate key setup.
    void setPath(FakeValue v) { keys[std::string(kMsinfoKey)].values["PATH"] = std::move(v); }
    void setLocation(FakeValue v) {
        keys[std::string(kLocationKey)].values["MSINFO"] = std::move(v);
    }

private:
    // Maps each open handle to its subkey; regQueryValue resolves through it and regCloseKey
    // erases from it.
    std::map<RegKey, std::string> handles;
};

const std::string kToolPath =
    "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kToolDir = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
// The path the second lookup is expected to test for: the directory read from the registry plus
// "\MSINFO32.EXE".
const std::string kFoundTool = kToolDir + "\\MSINFO32.EXE";
// One byte more than the 1024-byte case that still reads whole.
const std::string kLong(1025, 'x');

// ---- GetKeyValue --------------------------------------------------------------------

struct ValueCase {
    const char* name;
    FakeValue value;
    bool result;
    // "before" as the expected text means the value was left untouched.
    std::string keyVal;  // KeyVal comes in as "before"
};

// Makes gtest print only the case name instead of dumping the struct's bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class GetKeyValueTest : public ::testing::TestWithParam<ValueCase> {};

// Each case stores PATH with one type and data, then checks the return value, the resulting text,
// that exactly one close happened and that no handle is left open.
TEST_P(GetKeyValueTest, ReadsByTypeAndSize) {
    const auto& c = GetParam();
    FakePlatform p;
    p.setPath(c.value);
    std::string keyVal = "before";
    EXPECT_EQ(GetKeyValue(p, kHKeyLocalMachine, std::string(kMsinfoKey), "PATH", keyVal), c.result);
    EXPECT_EQ(keyVal, c.keyVal);
    EXPECT_TRUE(p.all_closed());
    EXPECT_EQ(p.closes.size(), 1u);
}

// REG_SZ loses only one trailing NUL, so 'a',0,0 gives 'a',0, and text without a NUL is kept
// whole. 1024 bytes read fully, while 1025 fails and empties the text. Types 2 and 3 succeed but
// leave the text alone. A DWORD is read little-endian and shown as "&h" with uppercase hex and no
// leading zeros: bytes 2B 1A 00 00 are 0x1A2B, giving "&h1A2B".
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    ::testing::Values(
        ValueCase{"Text", {kRegSz, sz(kToolPath)}, true, kToolPath},
        ValueCase{"EmptyText", {kRegSz, sz("")}, true, ""},
        ValueCase{"TextWithoutNul", {kRegSz, "abc"}, true, "abc"},
        ValueCase{"OnlyLastNulDropped", {kRegSz, bytes({'a', 0, 0})}, true, bytes({'a', 0})},
        ValueCase{
            "Exactly1024Bytes", {kRegSz, std::string(1024, 'y')}, true, std::string(1024, 'y')},
        ValueCase{"LongerThan1024", {kRegSz, kLong}, false, ""},
        ValueCase{"ExpandSzIsOtherType", {2, sz("%SystemRoot%")}, true, "before"},
        ValueCase{"BinaryIsOtherType", {3, bytes({1, 2, 3})}, true, "before"},
        ValueCase{"Dword", {kRegDword, bytes({0x2B, 0x1A, 0, 0})}, true, "&h1A2B"},
        ValueCase{"DwordZero", {kRegDword, bytes({0, 0, 0, 0})}, true, "&h0"},
        ValueCase{"DwordMax", {kRegDword, bytes({0xFF, 0xFF, 0xFF, 0xFF})}, true, "&hFFFFFFFF"},
        ValueCase{"DwordHighByte", {kRegDword, bytes({0, 0, 0, 1})}, true, "&h1000000"},
        ValueCase{
            "DwordInnerZeros", {kRegDword, bytes({0x05, 0x00, 0x0A, 0x00})}, true, "&hA0005"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetKeyValue, OpensReadOnlyAndClosesOnce) {
    FakePlatform p;
    p.setPath({kRegSz, sz(kToolPath)});
    std::string keyVal;
    ASSERT_TRUE(GetKeyValue(p, kHKeyLocalMachine, std::string(kMsinfoKey), "PATH", keyVal));
    ASSERT_EQ(p.opens.size(), 1u);
    EXPECT_EQ(p.opens[0].root, kHKeyLocalMachine);
    EXPECT_EQ(p.opens[0].subKey, kMsinfoKey);
    EXPECT_EQ(p.opens[0].options, 0u);
    EXPECT_EQ(p.opens[0].sam, 0x0001u);  // KEY_QUERY_VALUE only, not 0x2003F
    ASSERT_EQ(p.closes.size(), 1u);
    EXPECT_NE(p.closes[0], 0u);
}

// The open fails, yet close is still called once with the handle variable's 0, and the stale text
// is cleared.
TEST(GetKeyValue, MissingKeyClosesHandleZeroAndEmptiesKeyVal) {
    FakePlatform p;
    std::string keyVal = "stale";
    EXPECT_FALSE(GetKeyValue(p, kHKeyLocalMachine, "SOFTWARE\\Nothing", "PATH", keyVal));
    EXPECT_EQ(keyVal, "");
    EXPECT_EQ(p.closes, std::vector<RegKey>{0});
}

TEST(GetKeyValue, DeniedOpenFails) {
    FakePlatform p;
    p.setPath({kRegSz, sz(kToolPath)});
    p.keys[std::string(kMsinfoKey)].openRc = 5;  // ERROR_ACCESS_DENIED
    std::string keyVal;
    EXPECT_FALSE(GetKeyValue(p, kHKeyLocalMachine, std::string(kMsinfoKey), "PATH", keyVal));
}

TEST(GetKeyValue, MissingValueFailsAndClosesKey) {
    FakePlatform p;
    p.setPath({kRegSz, sz(kToolPath)});
    std::string keyVal;
    EXPECT_FALSE(GetKeyValue(p, kHKeyLocalMachine, std::string(kMsinfoKey), "OTHER", keyVal));
    EXPECT_TRUE(p.all_closed());
}

// For each of the three types, a zero-length value throws RegistryValueError. The single recorded
// close shows the key was closed before the throw left GetKeyValue.
TEST(GetKeyValue, SizeZeroIsAnErrorAfterClosingTheKey) {
    for (std::uint32_t type : {kRegSz, kRegDword, 3u}) {
        FakePlatform p;
        p.setPath({type, ""});
        std::string keyVal;
        EXPECT_THROW(GetKeyValue(p, kHKeyLocalMachine, std::string(kMsinfoKey), "PATH", keyVal),
                     RegistryValueError);
        EXPECT_TRUE(p.all_closed());
        EXPECT_EQ(p.closes.size(), 1u);
    }
}

// ---- StartSysInfo -------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    // An empty optional means the value is never written, so the lookup sees a missing value
    // rather than an empty one.
    std::optional<FakeValue> path, location;
    bool toolInDir;
    std::set<std::string> failingStarts;
    // Expected startProgram calls, failed ones included.
    std::vector<std::string> starts;  // programs tried, in order
    bool message;
    // True when the location key was opened at all, i.e. the second lookup was tried.
    bool secondLookup;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class StartSysInfoTest : public ::testing::TestWithParam<LaunchCase> {};

// Beyond the table's expectations, every run must close all handles and open keys only for
// querying values.
TEST_P(StartSysInfoTest, FollowsTheSteps) {
    const auto& c = GetParam();
    FakePlatform p;
    if (c.path) p.setPath(*c.path);
    if (c.location) p.setLocation(*c.location);
    if (c.toolInDir) p.files.insert(kFoundTool);
    p.failingStarts = c.failingStarts;

    StartSysInfo(p);

    EXPECT_EQ(p.starts, c.starts);
    if (c.message) {
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_EQ(p.messages[0].first, "System Information Is Unavailable At This Time");
        EXPECT_EQ(p.messages[0].second, "Tepidex");
    } else {
        EXPECT_TRUE(p.messages.empty());
    }
    bool second = false;
    for (const auto& o : p.opens) second |= o.subKey == kLocationKey;
    EXPECT_EQ(second, c.secondLookup);
    EXPECT_TRUE(p.all_closed());
    for (const auto& o : p.opens) EXPECT_EQ(o.sam, kKeyQueryValue);
}

const FakeValue kPathValue{kRegSz, sz(kToolPath)};
const FakeValue kDirValue{kRegSz, sz(kToolDir)};

// A readable PATH is started directly, with no second lookup. A missing or too long PATH falls
// back to the location directory, and starts kFoundTool only when that file exists. A zero-size
// PATH shows the message without a second lookup. A start failure also shows the message, with no
// fallback. An empty text or a non-string type leaves an empty name, whose start fails and so ends
// in the message.
INSTANTIATE_TEST_SUITE_P(
    Table, StartSysInfoTest,
    ::testing::Values(
        LaunchCase{
            "FirstLookupStartsTool", kPathValue, kDirValue, true, {}, {kToolPath}, false, false},
        LaunchCase{
            "FirstMissingSecondFindsTool", {}, kDirValue, true, {}, {kFoundTool}, false, true},
        LaunchCase{"FirstTooLongSecondFindsTool",
                   FakeValue{kRegSz, kLong},
                   kDirValue,
                   true,
                   {},
                   {kFoundTool},
                   false,
                   true},
        LaunchCase{"BothMissing", {}, {}, false, {}, {}, true, true},
        LaunchCase{"SecondTooLong", {}, FakeValue{kRegSz, kLong}, true, {}, {}, true, true},
        LaunchCase{"DirectoryWithoutTool", {}, kDirValue, false, {}, {}, true, true},
        LaunchCase{"FirstSizeZero", FakeValue{kRegSz, ""}, kDirValue, true, {}, {}, true, false},
        LaunchCase{"SecondSizeZero", {}, FakeValue{kRegSz, ""}, true, {}, {}, true, true},
        LaunchCase{"FirstToolWontStart",
                   kPathValue,
                   kDirValue,
                   true,
                   {kToolPath},
                   {kToolPath},
                   true,
                   false},
        LaunchCase{
            "SecondToolWontStart", {}, kDirValue, true, {kFoundTool}, {kFoundTool}, true, true},
        LaunchCase{
            "FirstEmptyText", FakeValue{kRegSz, sz("")}, kDirValue, true, {}, {""}, true, false},
        LaunchCase{
            "FirstOtherType", FakeValue{2, sz(kToolPath)}, kDirValue, true, {}, {""}, true, false},
        LaunchCase{"FirstTextWithoutNul",
                   FakeValue{kRegSz, kToolPath},
                   {},
                   false,
                   {},
                   {kToolPath},
                   false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// No result is kept between calls: each call reads the registry and starts the tool again.
TEST(StartSysInfo, EachPressStartsAgain) {
    FakePlatform p;
    p.setPath(kPathValue);
    StartSysInfo(p);
    StartSysInfo(p);
    EXPECT_EQ(p.starts, (std::vector<std::string>{kToolPath, kToolPath}));
    EXPECT_TRUE(p.messages.empty());
}

// With PATH unset, the second lookup tests exactly one file path, built from the stored directory.
TEST(StartSysInfo, FileTestUsesDirectoryPlusExeName) {
    FakePlatform p;
    p.setLocation(kDirValue);
    StartSysInfo(p);
    EXPECT_EQ(p.fileTests, std::vector<std::string>{kFoundTool});
}

// The local subclass makes the registry open throw bad_alloc and the message box throw an int.
// StartSysInfo must still return normally, swallowing both.
TEST(StartSysInfo, NothingEscapes) {
    class Throwing : public FakePlatform {
        long regOpenKey(RegKey, const std::string&, std::uint32_t, std::uint32_t,
                        RegKey&) override {
            throw std::bad_alloc();
        }
        void messageBox(const std::string&, const std::string&) override { throw 1; }
    } p;
    EXPECT_NO_THROW(StartSysInfo(p));
}

// ---- The native platform ------------------------------------------------------------

class NativeWithRecordedMessage : public NativeSysInfoPlatform {
public:
    // Keeps the message text instead of showing a box, so the non-Windows test can check what
    // would be shown.
    std::vector<std::string> messages;
    void messageBox(const std::string& text, const std::string&) override {
        messages.push_back(text);
    }
};

// The steady_clock tick count makes each directory name distinct. The name passed in contains
// blanks, so paths with spaces get exercised.
fs::path scratch_dir(const std::string& name) {
    const auto dir =
        fs::temp_directory_path() /
        (name + " " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir;
}

TEST(NativePlatform, FileExistsOnlyForNormalFiles) {
    NativeSysInfoPlatform p;
    const auto dir = scratch_dir("tepidex file test");
    const auto file = dir / "MSINFO32.EXE";
    std::ofstream(file) << "x";
    EXPECT_TRUE(p.fileExists(file.string()));
    EXPECT_FALSE(p.fileExists(dir.string()));
    EXPECT_FALSE(p.fileExists((dir / "missing.exe").string()));
    EXPECT_FALSE(p.fileExists(""));
    fs::remove_all(dir);
}

// Only the directory is created; the program inside it never exists. Both this name and the empty
// name must throw.
TEST(NativePlatform, StartOfMissingOrEmptyNameFails) {
    NativeSysInfoPlatform p;
    const auto missing = scratch_dir("tepidex start") / "no such program";
    EXPECT_THROW(p.startProgram(missing.string()), std::runtime_error);
    EXPECT_THROW(p.startProgram(""), std::runtime_error);
    fs::remove_all(missing.parent_path());
}

// Copies this test binary to a path containing a blank and starts it with the probe variable set.
// The copy reports its own command line, which must show the path arriving as a single argument.
TEST(NativePlatform, StartsPathWithBlanksAsOneArgument) {
    ASSERT_FALSE(kIsProbe);
#ifdef _WIN32
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    const fs::path self_path(self);
#else
    const fs::path self_path = fs::read_symlink("/proc/self/exe");
#endif
    const auto dir = scratch_dir("tepidex launch probe");
    const auto program = dir / "probe copy.exe";
    const auto out = dir / "command line.txt";
    fs::copy_file(self_path, program);
#ifdef _WIN32
    // Set just before the start so the started copy sees it, and cleared right after so no later
    // child acts as a probe. On Windows, _putenv_s with an empty value removes the variable.
    _putenv_s(kProbeVariable, out.string().c_str());
#else
    setenv(kProbeVariable, out.string().c_str(), 1);
#endif
    NativeSysInfoPlatform p;
    EXPECT_NO_THROW(p.startProgram(program.string()));
#ifdef _WIN32
    _putenv_s(kProbeVariable, "");
#else
    unsetenv(kProbeVariable);
#endif
    // startProgram can return before the copy has written anything, so the file is polled every 20
    // ms for up to 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out, std::ios::binary);
    const std::string commandLine(std::istreambuf_iterator<char>(in), {});
#ifdef _WIN32
    // On Windows the whole command line must be only the quoted path, with no extra arguments.
    EXPECT_EQ(commandLine, "\"" + program.string() + "\"");
#else
    EXPECT_EQ(commandLine, program.string() + '\0');  // argv is exactly { path }
#endif
    // The stream is closed before removal, since Windows cannot delete an open file. Cleanup
    // errors go into ec, so they do not fail the test.
    in.close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

#ifdef _WIN32
// Reads a value that a Windows registry, Wine's included, is expected to hold. The missing key
// must then return false and clear the text left over from the first read.
TEST(NativePlatform, ReadsTheRealRegistry) {
    NativeSysInfoPlatform p;
    std::string keyVal;
    EXPECT_TRUE(GetKeyValue(p, kHKeyLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                            "CurrentVersion", keyVal));
    EXPECT_FALSE(keyVal.empty());
    EXPECT_FALSE(
        GetKeyValue(p, kHKeyLocalMachine, "SOFTWARE\\Tepidex\\No Such Key", "PATH", keyVal));
    EXPECT_EQ(keyVal, "");
}
#else
// Elsewhere the native platform's lookups end in the unavailable message, which the recording
// subclass captures.
TEST(NativePlatform, WithoutRegistryShowsTheMessage) {
    NativeWithRecordedMessage p;
    StartSysInfo(p);
    EXPECT_EQ(p.messages,
              std::vector<std::string>{"System Information Is Unavailable At This Time"});
}
#endif

}  // namespace
