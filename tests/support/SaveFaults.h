#pragma once

// Faults a save meets on its way to the disk, and the check that a save which
// met one failed cleanly: reported as failed, with the folder left exactly as
// it was (the last good save byte for byte, no temporary left behind).

#include "tests/support/ChildRow.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace tvtest {

// Where a write cut short stops: a save meant to meet that fault is larger.
inline constexpr std::size_t kCutShortAt = std::size_t(64) << 10;

// This process's writes end kCutShortAt bytes into a file, as on a full disk:
// the write that crosses it is cut short and the next fails with EFBIG
// (SIGXFSZ is ignored, so the process lives on). Only for a child process.
inline void cutWritesShort(const std::filesystem::path&)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit { kCutShortAt, kCutShortAt };
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ADD_FAILURE() << "cannot limit the size of files";
    }
}

// Puts a folder holding a file where the save goes: a rename over it fails,
// for root too.
inline void putFolderAt(const std::filesystem::path& save)
{
    std::filesystem::remove(save);
    std::filesystem::create_directory(save);
    std::ofstream(save / "inside", std::ios::binary) << "a file inside";
}

struct SaveFault {
    const char* what;
    // The error the writer meets.
    int error;
    // Sets the fault up in the child process that saves; gets the save's path.
    std::function<void(const std::filesystem::path&)> setUp;
};

inline const SaveFault kSaveFaults[] = {
    { "a write cut short", EFBIG, cutWritesShort },
    { "a folder at the save's name", EISDIR, putFolderAt },
};

// Everything under `folder`: each file's bytes by its path in the folder, and
// a folder as its path with a '/' after it.
inline std::map<std::string, std::string> contentsOf(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory()) {
            contents[name + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        contents[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

// What differs between two contents of a folder, one line each (sizes only:
// a save of many KiB is not printed); empty when nothing does.
inline std::string changesBetween(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string changes;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            changes += "'" + name + "' is gone\n";
        } else if (now->second != bytes) {
            changes += "'" + name + "' is not as it was: " + std::to_string(bytes.size()) + " bytes, now "
                + std::to_string(now->second.size()) + "\n";
        }
    }
    for (const auto& [name, bytes] : after) {
        if (before.find(name) == before.end()) {
            changes += "'" + name + "' was left behind (" + std::to_string(bytes.size()) + " bytes)\n";
        }
    }
    return changes;
}

// Sets `fault` up for the save at `save` and makes it with `write` (true when
// it was reported written), all in a child process: the save must be reported
// failed and leave its folder exactly as it was. True when it did.
inline bool saveFailsCleanly(
    const SaveFault& fault, const std::filesystem::path& save, const std::function<bool()>& write)
{
    return runInChild([&] {
        const std::filesystem::path folder = save.parent_path();
        fault.setUp(save);
        const auto before = contentsOf(folder);
        EXPECT_FALSE(write()) << fault.what << ": the save was reported written";
        EXPECT_EQ(changesBetween(before, contentsOf(folder)), "") << fault.what;
    });
}

} // namespace tvtest
