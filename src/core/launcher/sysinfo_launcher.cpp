// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/sysinfo_launcher.h"

#include <array>

namespace tepidex::launcher {
namespace {

// The little-endian bytes of a number as upper-case hex, most significant first, without
// leading zeros ("0" for zero).
std::string hexFromLastToFirst(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        const auto b = static_cast<unsigned char>(*it);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    const auto first = hex.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : hex.substr(first);
}

}  // namespace

bool GetKeyValue(SysInfoPlatform& platform, RegKey KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal) {
    RegKey hKey = 0;
    // Read-only: write rights would fail for ordinary users.
    if (platform.regOpenKey(KeyRoot, KeyName, 0, kKeyQueryValue, hKey) == kErrorSuccess) {
        bool read = false;
        try {
            // A zeroed buffer, so that a short text value stays terminated.
            std::array<std::uint8_t, kValueBufferSize> buffer{};
            std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
            std::uint32_t type = 0;
            const long rc = platform.regQueryValue(hKey, SubKeyRef, type, buffer.data(), size);
            // A size past the buffer cannot come with success from the real function; a
            // platform that reports one is treated like ERROR_MORE_DATA.
            if (rc == kErrorSuccess && size <= buffer.size()) {
                // The first `size` bytes, a final NUL dropped; no bytes is an error.
                if (size == 0) {
                    throw RegistryValueError("registry value has no data: " + SubKeyRef);
                }
                std::string text(reinterpret_cast<const char*>(buffer.data()), size);
                if (text.back() == '\0') text.pop_back();
                if (type == kRegSz) {
                    KeyVal = text;
                } else if (type == kRegDword) {
                    KeyVal = "&h" + hexFromLastToFirst(text);
                }
                read = true;
            }
        } catch (...) {
            platform.regCloseKey(hKey);
            throw;
        }
        if (read) {
            platform.regCloseKey(hKey);
            return true;
        }
    }
    // The handle is still 0 when the key was never opened; closing it is harmless and its
    // result does not matter.
    KeyVal.clear();
    platform.regCloseKey(hKey);
    return false;
}

void StartSysInfo(SysInfoPlatform& platform) noexcept {
    // Any failure on the way ends in the message below.
    try {
        const std::string exe(kMsinfoExe);
        std::string path;
        // The tool's full path, used without a file test: the tool's own registration.
        if (GetKeyValue(platform, kHKeyLocalMachine, std::string(kMsinfoKey),
                        std::string(kMsinfoValue), path)) {
            platform.startProgram(path);
            return;
        }
        // Else its directory, to which the file name is appended once the file is there.
        if (GetKeyValue(platform, kHKeyLocalMachine, std::string(kLocationKey),
                        std::string(kLocationValue), path) &&
            platform.fileExists(path + exe)) {
            path += exe;
            platform.startProgram(path);
            return;
        }
    } catch (...) {
        // Falls through to the message.
    }
    try {
        platform.messageBox(std::string(kUnavailableText), std::string(kAppTitle));
    } catch (...) {
        // Nothing is left to report a failure of the message box with.
    }
}

}  // namespace tepidex::launcher
