// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher over the real Windows platform: GetKeyValue against values this fixture
// writes into the registry, and StartSysInfo finding and starting a real program. The
// values live under HKEY_CURRENT_USER, so the suite needs no administrator rights and
// touches nothing of the system's own keys.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tepidex/sysinfo_launcher.h"

namespace fs = std::filesystem;
using namespace tepidex::launcher;

namespace {

RegKey asRegKey(HKEY key) {
    return reinterpret_cast<RegKey>(key);
}

std::string sz(const std::string& text) {
    return text + '\0';
}  // with the final NUL, as RegSetValueExA stores text

// A fresh key under HKEY_CURRENT_USER\Software for one test, deleted with all it holds.
class ScratchKey {
public:
    ScratchKey() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = "Software\\Tepidex tests\\" + std::to_string(GetCurrentProcessId()) + " " +
                std::to_string(stamp);
    }
    ~ScratchKey() { RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str()); }
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const std::string& path() const { return path_; }

    // Writes one value into the subkey `sub` of this key (created if needed).
    void set(const std::string& sub, const std::string& name, DWORD type, const std::string& data) {
        const std::string full = sub.empty() ? path_ : path_ + "\\" + sub;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const LONG rc =
            RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
        RegCloseKey(key);
        ASSERT_EQ(rc, ERROR_SUCCESS) << name;
    }

private:
    std::string path_;
};

// ---- GetKeyValue against the registry ----------------------------------------------

struct RegistryCase {
    const char* name;
    DWORD type;
    std::string data;
    bool result;
    std::string keyVal;  // KeyVal comes in as "before"
};

void PrintTo(const RegistryCase& c, std::ostream* os) {
    *os << c.name;
}

class RealRegistryValue : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(RealRegistryValue, ReadsAsTheFakeRegistryDoes) {
    const auto& c = GetParam();
    ScratchKey key;
    key.set("", "Value", c.type, c.data);
    NativeSysInfoPlatform platform;
    std::string keyVal = "before";
    EXPECT_EQ(GetKeyValue(platform, asRegKey(HKEY_CURRENT_USER), key.path(), "Value", keyVal),
              c.result);
    EXPECT_EQ(keyVal, c.keyVal);
}

const std::string kToolPath =
    "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";

INSTANTIATE_TEST_SUITE_P(
    Values, RealRegistryValue,
    ::testing::Values(
        RegistryCase{"Text", REG_SZ, sz(kToolPath), true, kToolPath},
        RegistryCase{"EmptyText", REG_SZ, sz(""), true, ""},
        // 1023 characters and the NUL fill the buffer exactly; one more does not fit.
        RegistryCase{"Exactly1024Bytes", REG_SZ, sz(std::string(1023, 'y')), true,
                     std::string(1023, 'y')},
        RegistryCase{"LongerThan1024Bytes", REG_SZ, sz(std::string(1024, 'x')), false, ""},
        RegistryCase{"LongBinary", REG_BINARY, std::string(2000, '\x7f'), false, ""},
        RegistryCase{"Dword", REG_DWORD, std::string("\x2B\x1A\x00\x00", 4), true, "&h1A2B"},
        RegistryCase{"DwordZero", REG_DWORD, std::string(4, '\0'), true, "&h0"},
        RegistryCase{"DwordMax", REG_DWORD, std::string(4, '\xFF'), true, "&hFFFFFFFF"},
        RegistryCase{"BinaryIsOtherType", REG_BINARY, "\x01\x02\x03", true, "before"},
        RegistryCase{"ExpandSzIsOtherType", REG_EXPAND_SZ, sz("%SystemRoot%"), true, "before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealRegistry, ValueWithoutDataIsAnError) {
    for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        ScratchKey key;
        key.set("", "Empty", type, "");
        NativeSysInfoPlatform platform;
        std::string keyVal;
        EXPECT_THROW(
            GetKeyValue(platform, asRegKey(HKEY_CURRENT_USER), key.path(), "Empty", keyVal),
            RegistryValueError)
            << "type " << type;
    }
}

TEST(RealRegistry, MissingValueOrKeyIsFalseAndEmptiesKeyVal) {
    ScratchKey key;
    key.set("", "Present", REG_SZ, sz("x"));
    NativeSysInfoPlatform platform;
    std::string keyVal = "stale";
    EXPECT_FALSE(GetKeyValue(platform, asRegKey(HKEY_CURRENT_USER), key.path(), "Absent", keyVal));
    EXPECT_EQ(keyVal, "");
    keyVal = "stale";
    EXPECT_FALSE(GetKeyValue(platform, asRegKey(HKEY_CURRENT_USER), key.path() + "\\No Such Key",
                             "Present", keyVal));
    EXPECT_EQ(keyVal, "");
}

// ---- StartSysInfo end to end -------------------------------------------------------

// The real platform with HKEY_LOCAL_MACHINE moved to a scratch key, so the launcher's own
// lookups run through the real registry functions without writing into the system's keys,
// and with the message recorded instead of shown (a modal box would wait for a click).
class RedirectedPlatform : public NativeSysInfoPlatform {
public:
    explicit RedirectedPlatform(const ScratchKey& machine) : machine_(machine) {}

    long regOpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                    std::uint32_t samDesired, RegKey& result) override {
        if (root != kHKeyLocalMachine) return ERROR_ACCESS_DENIED;
        return NativeSysInfoPlatform::regOpenKey(asRegKey(HKEY_CURRENT_USER),
                                                 machine_.path() + "\\" + subKey, options,
                                                 samDesired, result);
    }
    void messageBox(const std::string& text, const std::string&) override {
        messages.push_back(text);
    }

    std::vector<std::string> messages;

private:
    const ScratchKey& machine_;
};

fs::path thisProgram() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    return n > 0 && n < MAX_PATH ? fs::path(self) : fs::path();
}

// A fresh directory with blanks in its name, removed with its content.
class ScratchDir {
public:
    ScratchDir() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("Tepidex start test " + std::to_string(stamp));
        fs::create_directories(path_ / "Shared Tools");
    }
    ~ScratchDir() {
        std::error_code ec;
        // The started program may still hold its file for a moment after writing the marker.
        for (int i = 0; i < 50 && fs::remove_all(path_, ec) == static_cast<std::uintmax_t>(-1);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool waitFor(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct LaunchCase {
    const char* name;
    bool byPath;      // the first lookup names the program itself
    bool byLocation;  // the second names its directory
    bool toolInDir;   // MSINFO32.EXE lies in that directory
    bool starts;      // else the message
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class RealLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(RealLaunch, StartsTheProgramOrShowsTheMessage) {
    const auto& c = GetParam();
    const fs::path marker = thisProgram().parent_path() / "tepidex_marker_program.exe";
    ASSERT_TRUE(fs::exists(marker)) << marker.string();

    ScratchDir dir;
    const fs::path byPath = dir.path() / "marker program.exe";
    const fs::path inDir = dir.path() / "Shared Tools" / "MSINFO32.EXE";
    fs::copy_file(marker, byPath);
    if (c.toolInDir) fs::copy_file(marker, inDir);

    ScratchKey machine;
    if (c.byPath) machine.set(std::string(kMsinfoKey), "PATH", REG_SZ, sz(byPath.string()));
    if (c.byLocation) {
        machine.set(std::string(kLocationKey), "MSINFO", REG_SZ,
                    sz((dir.path() / "Shared Tools").string()));
    }
    RedirectedPlatform platform(machine);
    StartSysInfo(platform);

    const fs::path started = c.byPath ? byPath : inDir;
    if (c.starts) {
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_TRUE(waitFor(started.string() + ".ran")) << started.string();
    } else {
        EXPECT_EQ(platform.messages,
                  std::vector<std::string>{"System Information Is Unavailable At This Time"});
        // Nothing was started: give a wrongly started program the time to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(fs::exists(byPath.string() + ".ran"));
        EXPECT_FALSE(fs::exists(inDir.string() + ".ran"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RealLaunch,
    ::testing::Values(LaunchCase{"FirstLookupNamesTheProgram", true, true, true, true},
                      LaunchCase{"SecondLookupNamesItsDirectory", false, true, true, true},
                      LaunchCase{"DirectoryWithoutTheProgram", false, true, false, false},
                      LaunchCase{"NoLookupSucceeds", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
