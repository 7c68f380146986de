#pragma once

#include "platform/fmod/Fmod.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FMOD::Studio {

// A loaded or loading bank file, owned by its System until the system is
// released. Its events and buses exist once it reaches the Loaded state.
class Bank {
public:
    // Loading until the engine thread has read the file, then Loaded or Error.
    Result getLoadingState(LoadingState* state) const;
    // Why the bank is in the Error state; empty otherwise.
    std::string getLoadingError() const;
    // The sample data is always read with the bank; this only confirms it.
    Result loadSampleData();
    // The path the bank was loaded from.
    Result getPath(std::string* path) const;

private:
    friend class System;
    friend struct std::default_delete<Bank>;
    Bank(System* system, std::string path);
    ~Bank() = default;

    System* _system;
    std::string _path;
    LoadingState _state = LoadingState::Loading;
    std::string _error;
    bool _readStarted = false;
    std::vector<uint32_t> _buffers; // output buffers of its sounds
};

} // namespace FMOD::Studio
