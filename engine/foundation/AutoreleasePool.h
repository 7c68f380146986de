#pragma once

#include <string>
#include <vector>

namespace engine {

class Ref;

// Objects handed to autorelease() since the last clear. The pool holds no
// reference of its own: clear() releases each entry once, first added first.
// Constructing a pool pushes it onto the PoolManager's stack; destroying it
// clears it until empty (objects autoreleased by destructors on the way are
// released too) and pops it.
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(std::string name);
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Objects autoreleased while the clear runs (from a destructor, say) stay
    // in the pool for the next clear.
    void clear();

    bool contains(Ref* object) const;
    std::size_t size() const { return _managedObjects.size(); }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjects;
    std::vector<Ref*> _clearing;
    std::string _name;
};

// Process-wide stack of pools; the current pool is the top. The first
// getInstance() creates the manager with one pool, "engine autorelease pool".
class PoolManager {
public:
    static PoolManager* getInstance();
    // Deletes the pools from the top down (releasing their objects) and the manager.
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

    void push(AutoreleasePool* pool);
    void pop();

private:
    PoolManager();
    ~PoolManager();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

} // namespace engine
