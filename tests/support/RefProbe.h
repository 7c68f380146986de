#pragma once

#include "engine/foundation/Ref.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

// A Ref that writes its name to a log when it is deleted, then runs an
// optional hook, so tests can see when and in which order references drop.
class RefProbe : public engine::Ref {
public:
    explicit RefProbe(std::vector<std::string>* log, std::string name = {})
        : _log(log)
        , _name(std::move(name))
    {
    }
    ~RefProbe() override
    {
        if (_log) {
            _log->push_back(_name);
        }
        if (onDelete) {
            onDelete();
        }
    }

    std::function<void()> onDelete;

private:
    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace tvtest
