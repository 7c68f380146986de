/*
 * Reads a bank file, parses its manifest and decodes each sound it names once, adding up the
 * decoded bytes against a budget. readInto fills the contents step by step and stops at the first
 * problem; readBankContents turns any failure, running out of memory included, into contents that
 * hold only the error.
 */
#include "platform/fmod/BankContents.h"

#include "platform/RegularFile.h"

#include <sys/stat.h>

#include <new>
#include <utility>

namespace FMOD::Studio {

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Keeps the trailing slash so relative sound names can be appended: "banks/a.bank" gives
    // "banks/", a bare name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Stops at the first failure, leaving `error` set.
void readInto(const std::string& path, std::size_t roomBytes, BankContents* contents)
{
    std::string text;
    std::string reason;
    // Asking for one byte over the cap tells a file of exactly kMaxBankBytes from a larger one.
    switch (platform::readRegularFile(path, kMaxBankBytes + 1, &text, &reason)) {
    case platform::FileRead::Read:
        break;
    case platform::FileRead::Missing:
        contents->error = "cannot open the file: there is none";
        return;
    case platform::FileRead::NotRegular:
        contents->error = "cannot open the file: it is not a regular file";
        return;
    case platform::FileRead::Failed:
        contents->error = reason;
        return;
    }
    if (text.size() > kMaxBankBytes) {
        contents->error
            = "the file is larger than any real bank (over " + std::to_string(kMaxBankBytes) + " bytes)";
        return;
    }
    if (!parseBankManifest(text, folderOf(path), &contents->manifest, &contents->error)) {
        return;
    }
    // A file is known by its device and inode whatever its name; one that
    // cannot be looked up is known by its name, and decodeWav says why.
    std::map<std::pair<dev_t, ino_t>, std::string> nameOfFile;
    for (EventDefinition& event : contents->manifest.events) {
        if (event.soundFile.empty() || contents->sounds.count(event.soundFile)) {
            continue;
        }
        struct stat status { };
        if (stat(event.soundFile.c_str(), &status) == 0) {
            const auto [known, added]
                = nameOfFile.emplace(std::make_pair(status.st_dev, status.st_ino), event.soundFile);
            // The file was already seen under another name: the event is pointed at that first
            // name, so each file has one key in sounds.
            if (!added) {
                event.soundFile = known->second;
                continue;
            }
        }
        SoundData& sound = contents->sounds[event.soundFile];
        // Each sound gets only the room left: with roomBytes 1000 and 600 already decoded, the
        // next may take 400.
        if (!decodeWav(event.soundFile, &sound, &contents->error, roomBytes - contents->decodedBytes)) {
            return;
        }
        contents->decodedBytes += sound.samples.size() * sizeof(int16_t);
    }
}

} // namespace

BankContents readBankContents(const std::string& path, std::size_t roomBytes)
{
    BankContents contents;
    try {
        readInto(path, roomBytes, &contents);
    } catch (const std::bad_alloc&) {
        // What was read so far is freed on the way here.
        contents.error = "there is not enough memory to read it";
    }
    if (contents.error.empty()) {
        return contents;
    }
    // A fresh object is returned so no partial manifest or sounds leave with the error.
    BankContents failed;
    failed.error = std::move(contents.error);
    return failed;
}

} // namespace FMOD::Studio
