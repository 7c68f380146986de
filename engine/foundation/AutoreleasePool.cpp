#include "engine/foundation/AutoreleasePool.h"

#include "engine/foundation/Ref.h"

#include <algorithm>

namespace engine {

namespace {
// Room kept in a pool's list so that a typical frame never grows it.
constexpr std::size_t kPoolCapacity = 150;
PoolManager* g_poolManager = nullptr;
} // namespace

AutoreleasePool::AutoreleasePool()
    : AutoreleasePool(std::string())
{
}

AutoreleasePool::AutoreleasePool(std::string name)
    : _name(std::move(name))
{
    _managedObjects.reserve(kPoolCapacity);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool()
{
    // Destructors run by a clear may autorelease into this pool again; nothing
    // may be left in it once it is gone.
    do {
        clear();
    } while (!_managedObjects.empty());
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object)
{
    _managedObjects.push_back(object);
}

void AutoreleasePool::clear()
{
    // Swap the list out first so that objects autoreleased by destructors during
    // the walk land in the (now empty) live list and wait for the next clear.
    _clearing.swap(_managedObjects);
    for (Ref* object : _clearing) {
        object->release();
    }
    _clearing.clear();
    if (_managedObjects.capacity() < kPoolCapacity) {
        _managedObjects.reserve(kPoolCapacity);
    }
}

bool AutoreleasePool::contains(Ref* object) const
{
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

PoolManager* PoolManager::getInstance()
{
    if (!g_poolManager) {
        g_poolManager = new PoolManager();
        new AutoreleasePool("engine autorelease pool");
    }
    return g_poolManager;
}

void PoolManager::destroyInstance()
{
    delete g_poolManager;
    g_poolManager = nullptr;
}

PoolManager::PoolManager()
{
    _releasePoolStack.reserve(10);
}

PoolManager::~PoolManager()
{
    while (!_releasePoolStack.empty()) {
        // The pool's destructor pops itself off the stack.
        delete _releasePoolStack.back();
    }
}

AutoreleasePool* PoolManager::getCurrentPool() const
{
    return _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(Ref* object) const
{
    for (const AutoreleasePool* pool : _releasePoolStack) {
        if (pool->contains(object)) {
            return true;
        }
    }
    return false;
}

void PoolManager::push(AutoreleasePool* pool)
{
    _releasePoolStack.push_back(pool);
}

void PoolManager::pop()
{
    if (!_releasePoolStack.empty()) {
        _releasePoolStack.pop_back();
    }
}

} // namespace engine
