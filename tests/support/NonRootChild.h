#pragma once

// Runs a test row as a user other than root, so that a file without read
// permission fails to open as it does for a player (root reads it anyway).

#include "tests/support/ChildRow.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace tvtest {

// The user "nobody", whom a root runner becomes.
inline constexpr uid_t kNonRootId = 65534;

// Runs `row` in a child process, as kNonRootId when this process is root
// (the folders are handed to that user first); the row's failures are printed
// by the child. True when the row passed.
inline bool runAsNonRoot(std::initializer_list<std::filesystem::path> folders, const std::function<void()>& row)
{
    const bool root = geteuid() == 0;
    if (root) {
        for (const std::filesystem::path& folder : folders) {
            if (chown(folder.c_str(), kNonRootId, kNonRootId) != 0) {
                ADD_FAILURE() << "cannot hand " << folder << " to the user " << kNonRootId;
                return false;
            }
        }
    }
    return runInChild([root, &row] {
        if (root
            && (setgroups(0, nullptr) != 0 || setresgid(kNonRootId, kNonRootId, kNonRootId) != 0
                || setresuid(kNonRootId, kNonRootId, kNonRootId) != 0)) {
            std::fprintf(stderr, "cannot become the user %u\n", unsigned(kNonRootId));
            _exit(2);
        }
        row();
    });
}

} // namespace tvtest
