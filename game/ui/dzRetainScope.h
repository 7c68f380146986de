#pragma once

#include "engine/foundation/Ref.h"

// Keeps a reference-counted object alive while a handler runs: a callback may
// pop the screen or remove the node that holds it before the handler returns.
class dzRetainScope {
public:
    explicit dzRetainScope(engine::Ref* ref)
        : _ref(ref)
    {
        _ref->retain();
    }
    ~dzRetainScope() { _ref->release(); }
    dzRetainScope(const dzRetainScope&) = delete;
    dzRetainScope& operator=(const dzRetainScope&) = delete;

private:
    engine::Ref* _ref;
};
