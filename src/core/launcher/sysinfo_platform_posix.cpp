// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's platform where there is no Windows registry: every open fails, so both
// lookups of StartSysInfo fail and the message shows. The file test and the start of a
// program are real nonetheless.
#include "tepidex/sysinfo_launcher.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tepidex::launcher {
namespace {

constexpr long kErrorInvalidHandle = 6;

void closeFd(int fd) {
    while (::close(fd) != 0 && errno == EINTR) {
    }
}

}  // namespace

long NativeSysInfoPlatform::regOpenKey(RegKey, const std::string&, std::uint32_t, std::uint32_t,
                                       RegKey&) {
    return kErrorFileNotFound;
}

long NativeSysInfoPlatform::regQueryValue(RegKey, const std::string&, std::uint32_t&, std::uint8_t*,
                                          std::uint32_t&) {
    return kErrorInvalidHandle;
}

long NativeSysInfoPlatform::regCloseKey(RegKey) {
    return kErrorInvalidHandle;
}

bool NativeSysInfoPlatform::fileExists(const std::string& fullPath) {
    std::error_code ec;
    return !fullPath.empty() && std::filesystem::is_regular_file(fullPath, ec);
}

void NativeSysInfoPlatform::startProgram(const std::string& path) {
    // The path is the program and its only argument; no shell, no search of PATH. A double
    // fork detaches the program (it is neither waited for nor left as a zombie), and a
    // close-on-exec pipe carries a failed exec's errno back, so the start fails as an error.
    if (path.empty()) {
        throw std::system_error(ENOENT, std::generic_category(), "cannot start an empty name");
    }
    int fds[2];
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    for (int fd : fds) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        closeFd(fds[0]);
        closeFd(fds[1]);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::close(fds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                (void)!::write(fds[1], &error, sizeof error);
            }
            ::_exit(grandchild < 0 ? 127 : 0);
        }
        ::setsid();
        ::execv(path.c_str(), argv);
        const int error = errno;
        (void)!::write(fds[1], &error, sizeof error);
        ::_exit(127);
    }
    closeFd(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    closeFd(fds[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        throw std::system_error(error, std::generic_category(), "cannot start \"" + path + "\"");
    }
}

void NativeSysInfoPlatform::messageBox(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace tepidex::launcher
