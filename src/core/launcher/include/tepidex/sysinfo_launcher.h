// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's system-information launcher: StartSysInfo and the
// registry reader GetKeyValue, written over a small platform layer that tests replace.
// Qt-free: it builds on its own, also with a MinGW cross toolchain.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tepidex::launcher {

// A registry key handle as the ANSI registry functions see it: a root key constant or
// a handle returned by an open; 0 is "no key". Wide enough for a Windows HKEY.
using RegKey = std::uintptr_t;

// HKEY_LOCAL_MACHINE: (HKEY)(ULONG_PTR)(LONG)0x80000002, sign-extended as Windows does.
inline constexpr RegKey kHKeyLocalMachine =
    static_cast<RegKey>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));

inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorMoreData = 234;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

// The read-only access mask used by GetKeyValue's open (KEY_QUERY_VALUE). Asking for more
// (write rights, KEY_ALL_ACCESS) fails for ordinary users.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;

inline constexpr std::size_t kValueBufferSize = 1024;

inline constexpr std::string_view kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr std::string_view kMsinfoValue = "PATH";
inline constexpr std::string_view kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr std::string_view kLocationValue = "MSINFO";
inline constexpr std::string_view kMsinfoExe = "\\MSINFO32.EXE";

inline constexpr std::string_view kUnavailableText =
    "System Information Is Unavailable At This Time";
inline constexpr std::string_view kAppTitle = "Tepidex";

// What the launcher needs from the operating system. All texts are bytes in the system's
// ANSI code page, as the ...A functions of advapi32 take them.
class SysInfoPlatform {
public:
    virtual ~SysInfoPlatform() = default;

    // RegOpenKeyExA: returns 0 on success and sets `result`; any other value is a failure.
    virtual long regOpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                            std::uint32_t samDesired, RegKey& result) = 0;
    // RegQueryValueExA with a caller buffer: on entry `size` is the buffer's size, on
    // success it is the number of data bytes written and `type` the value's type. Data
    // longer than the buffer fails (ERROR_MORE_DATA) and leaves the buffer undefined.
    virtual long regQueryValue(RegKey key, const std::string& valueName, std::uint32_t& type,
                               std::uint8_t* data, std::uint32_t& size) = 0;
    // RegCloseKey; called with 0 when no key was opened.
    virtual long regCloseKey(RegKey key) = 0;
    // Whether a normal file (not a directory) of this full name exists.
    virtual bool fileExists(const std::string& fullPath) = 0;
    // Starts the program `path` without waiting for it, its window shown normally with the
    // focus. The path is the program itself and its only argument (argv[0]); no shell and no
    // command-line parsing is involved. Throws std::runtime_error (or a subclass) on failure.
    virtual void startProgram(const std::string& path) = 0;
    // A modal message box with the text, the title, one OK button and no icon.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
};

// Thrown by GetKeyValue when a value has no data bytes.
class RegistryValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one registry value (GetKeyValue). True when read; false, with KeyVal
// emptied, when the key or the value cannot be read. REG_SZ gives the text, REG_DWORD the
// text "&h" + upper-case hex without leading zeros ("&h1A2B", "&h0"); other
// types leave KeyVal as it was. Throws RegistryValueError for a value of size 0 (after
// closing the key); exceptions of the platform pass through after the key is closed.
bool GetKeyValue(SysInfoPlatform& platform, RegKey KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal);

// Starts the system-information tool or shows "System Information Is Unavailable At This
// Time" (StartSysInfo). Never lets a failure escape.
void StartSysInfo(SysInfoPlatform& platform) noexcept;

// The operating system's own platform: advapi32/kernel32/user32 on Windows; elsewhere no
// registry (every open fails with ERROR_FILE_NOT_FOUND), std::filesystem for the file test,
// a detached fork/exec for the start, and the message written to standard error (the Qt
// about window supplies a real message box).
class NativeSysInfoPlatform : public SysInfoPlatform {
public:
    long regOpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                    std::uint32_t samDesired, RegKey& result) override;
    long regQueryValue(RegKey key, const std::string& valueName, std::uint32_t& type,
                       std::uint8_t* data, std::uint32_t& size) override;
    long regCloseKey(RegKey key) override;
    bool fileExists(const std::string& fullPath) override;
    void startProgram(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& title) override;
};

}  // namespace tepidex::launcher
