// SPDX-License-Identifier: GPL-3.0-or-later
// Started by the launcher test with no arguments: it proves that it ran by writing a file
// named after its own path with ".ran" appended, wherever it was copied to.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int main() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH - 4) return 1;
    char marker[MAX_PATH + 8];
    std::snprintf(marker, sizeof marker, "%s.ran", self);
    std::FILE* f = std::fopen(marker, "wb");
    if (f == nullptr) return 1;
    std::fputs(self, f);
    return std::fclose(f) == 0 ? 0 : 1;
}
