// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's platform on Windows: advapi32's ANSI registry functions, a file test,
// CreateProcessA and MessageBoxA. Qt-free, so it builds with MinGW on its own.
#include "tepidex/sysinfo_launcher.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <system_error>
#include <vector>

namespace tepidex::launcher {
namespace {

HKEY toHkey(RegKey key) {
    return reinterpret_cast<HKEY>(key);
}

}  // namespace

long NativeSysInfoPlatform::regOpenKey(RegKey root, const std::string& subKey,
                                       std::uint32_t options, std::uint32_t samDesired,
                                       RegKey& result) {
    HKEY opened = nullptr;
    const LONG rc = RegOpenKeyExA(toHkey(root), subKey.c_str(), static_cast<DWORD>(options),
                                  static_cast<REGSAM>(samDesired), &opened);
    if (rc == ERROR_SUCCESS) result = reinterpret_cast<RegKey>(opened);
    return rc;
}

long NativeSysInfoPlatform::regQueryValue(RegKey key, const std::string& valueName,
                                          std::uint32_t& type, std::uint8_t* data,
                                          std::uint32_t& size) {
    DWORD valueType = 0;
    DWORD valueSize = static_cast<DWORD>(size);
    const LONG rc = RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, &valueType,
                                     reinterpret_cast<LPBYTE>(data), &valueSize);
    type = static_cast<std::uint32_t>(valueType);
    size = static_cast<std::uint32_t>(valueSize);
    return rc;
}

long NativeSysInfoPlatform::regCloseKey(RegKey key) {
    return RegCloseKey(toHkey(key));
}

bool NativeSysInfoPlatform::fileExists(const std::string& fullPath) {
    // Only a normal file counts: no directories and no hidden or system files; wildcards
    // match nothing here.
    const DWORD attributes = GetFileAttributesA(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

void NativeSysInfoPlatform::startProgram(const std::string& path) {
    // The program is named by lpApplicationName, so no search and no parsing of the command
    // line decides which file runs; the command line holds the same path, quoted, as the
    // program's only argument (argv[0]), so that blanks in it do not split it.
    if (path.empty() || path.find('"') != std::string::npos) {
        throw std::system_error(ERROR_INVALID_NAME, std::system_category(),
                                "cannot start \"" + path + "\"");
    }
    std::string quoted = "\"" + path + "\"";
    std::vector<char> commandLine(quoted.begin(), quoted.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;  // shown normally, with the focus
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "cannot start \"" + path + "\"");
    }
    // Not waited for; the process number is not used.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void NativeSysInfoPlatform::messageBox(const std::string& text, const std::string& title) {
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace tepidex::launcher
