#pragma once

// Runs a test row as a user other than root, so that a file without read
// permission fails to open as it does for a player (root reads it anyway).

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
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
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (root
            && (setgroups(0, nullptr) != 0 || setresgid(kNonRootId, kNonRootId, kNonRootId) != 0
                || setresuid(kNonRootId, kNonRootId, kNonRootId) != 0)) {
            std::fprintf(stderr, "cannot become the user %u\n", unsigned(kNonRootId));
            _exit(2);
        }
        // The child never returns into the test program, which would run the
        // remaining tests a second time.
        try {
            row();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the row threw: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "the row threw";
        }
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run the row in a child process";
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tvtest
