#pragma once

#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A retaining map from keys to Ref-derived objects, used as
// Map<std::string, Component*>. Every held object is retained once by the map
// and released when it leaves (erase, replacement, clear, destruction). Null
// objects are never stored. Iteration order is unspecified.
template <class K, class V> class Map {
public:
    using iterator = typename std::unordered_map<K, V>::iterator;
    using const_iterator = typename std::unordered_map<K, V>::const_iterator;

    Map() = default;

    Map(const Map& other)
        : _data(other._data)
    {
        for (auto& entry : _data) {
            entry.second->retain();
        }
    }

    Map(Map&& other) noexcept
        : _data(std::move(other._data))
    {
        other._data.clear();
    }

    ~Map()
    {
        static_assert(std::is_pointer_v<V> && std::is_base_of_v<Ref, std::remove_pointer_t<V>>,
            "engine::Map holds pointers to Ref-derived objects");
        clear();
    }

    Map& operator=(const Map& other)
    {
        if (this != &other) {
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }

    Map& operator=(Map&& other) noexcept
    {
        if (this != &other) {
            Map taken(std::move(other));
            _data.swap(taken._data);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const
    {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) {
            result.push_back(entry.first);
        }
        return result;
    }

    // The object under the key, or null.
    V at(const K& key) const
    {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }

    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }
    bool contains(const K& key) const { return _data.find(key) != _data.end(); }

    // Stores the object under the key, replacing (and releasing) any earlier one.
    // The new object is retained first, so re-inserting the same object is safe.
    void insert(const K& key, V object)
    {
        if (!object) {
            logMessage("Map::insert: null object ignored");
            return;
        }
        object->retain();
        auto [it, added] = _data.emplace(key, object);
        if (!added) {
            V old = it->second;
            it->second = object;
            old->release();
        }
    }

    // Removes the entry and releases its object; returns the number removed (0 or 1).
    std::size_t erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) {
            return 0;
        }
        erase(it);
        return 1;
    }

    // The entry leaves the map before its object is released.
    iterator erase(const_iterator position)
    {
        V object = position->second;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }

    // Releases every object; the entries leave the map before any release, so
    // destructors that run see an empty map.
    void clear()
    {
        std::unordered_map<K, V> old;
        old.swap(_data);
        for (auto& entry : old) {
            entry.second->release();
        }
    }

private:
    std::unordered_map<K, V> _data;
};

} // namespace engine
