/*
 * Implements the reference count: ids come from an atomic counter, retain and release delete the
 * object at zero, autorelease adds it to the current pool, and the destructor tells the script
 * engine manager.
 */
#include "engine/foundation/Ref.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ScriptEngineManager.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// The texture cache's loader thread makes objects too.
std::atomic<unsigned int> g_lastObjectId { 0 };
}

Ref::Ref()
    : _ID(g_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

Ref::~Ref()
{
    ScriptEngineManager::getInstance()->onRefDestroyed(this);
}

void Ref::retain()
{
    assert(_referenceCount > 0 && "retain on a released object");
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0 && "release on a released object");
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace engine
