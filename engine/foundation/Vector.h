#pragma once

#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A retaining sequence of Ref-derived objects, used as Vector<Node*>. The vector
// holds exactly one reference to every element it contains: whatever enters it
// is retained, whatever leaves it is released. Null elements are never stored.
// Indices outside the sequence are logged and yield null / no change.
template <class T> class Vector {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;

    explicit Vector(std::size_t capacity) { _data.reserve(capacity); }

    Vector(const Vector& other)
        : _data(other._data)
    {
        retainAll();
    }

    Vector(Vector&& other) noexcept
        : _data(std::move(other._data))
    {
        other._data.clear();
    }

    ~Vector()
    {
        static_assert(std::is_pointer_v<T> && std::is_base_of_v<Ref, std::remove_pointer_t<T>>,
            "engine::Vector holds pointers to Ref-derived objects");
        clear();
    }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            // Retain the incoming elements before releasing ours: both may share objects.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }

    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            Vector taken(std::move(other));
            swap(taken);
        }
        return *this;
    }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    std::size_t capacity() const { return _data.capacity(); }
    void reserve(std::size_t n) { _data.reserve(n); }

    // The element at the index, or null when the index is outside the sequence.
    T at(std::size_t index) const
    {
        if (index >= _data.size()) {
            logMessage("Vector::at: index %zu outside size %zu", index, _data.size());
            return nullptr;
        }
        return _data[index];
    }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }

    // Index of the first occurrence, or -1.
    long getIndex(T object) const
    {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    bool contains(T object) const { return find(object) != _data.end(); }

    void pushBack(T object)
    {
        if (!object) {
            logMessage("Vector::pushBack: null element ignored");
            return;
        }
        object->retain();
        _data.push_back(object);
    }

    void pushBack(const Vector& other)
    {
        // Copy first: other may be this vector.
        const std::vector<T> incoming = other._data;
        _data.reserve(_data.size() + incoming.size());
        for (T object : incoming) {
            object->retain();
            _data.push_back(object);
        }
    }

    // Inserts before the index; an index equal to size() appends.
    void insert(std::size_t index, T object)
    {
        if (!object) {
            logMessage("Vector::insert: null element ignored");
            return;
        }
        if (index > _data.size()) {
            logMessage("Vector::insert: index %zu outside size %zu", index, _data.size());
            return;
        }
        object->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }

    // Takes the last element out, then releases it. Logged no-op when empty.
    void popBack()
    {
        if (_data.empty()) {
            logMessage("Vector::popBack: vector is empty");
            return;
        }
        T last = _data.back();
        _data.pop_back();
        last->release();
    }

    // Stores the object at the index in place of the old element. The new one is
    // retained before the old one is released, so replacing an element by itself
    // is safe.
    void replace(std::size_t index, T object)
    {
        if (!object) {
            logMessage("Vector::replace: null element ignored");
            return;
        }
        if (index >= _data.size()) {
            logMessage("Vector::replace: index %zu outside size %zu", index, _data.size());
            return;
        }
        object->retain();
        T old = _data[index];
        _data[index] = object;
        old->release();
    }

    // Erasing closes the gap before the element is released, so a destructor
    // that runs never sees a dangling pointer in the vector.
    iterator erase(iterator position)
    {
        if (position < _data.begin() || position >= _data.end()) {
            logMessage("Vector::erase: iterator outside the vector");
            return _data.end();
        }
        const std::ptrdiff_t index = position - _data.begin();
        T object = *position;
        _data.erase(position);
        object->release();
        return _data.begin() + index;
    }

    iterator erase(std::size_t index)
    {
        if (index >= _data.size()) {
            logMessage("Vector::erase: index %zu outside size %zu", index, _data.size());
            return _data.end();
        }
        return erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Erases the first occurrence, or every occurrence when removeAll is set.
    void eraseObject(T object, bool removeAll = false)
    {
        if (!removeAll) {
            auto it = find(object);
            if (it != _data.end()) {
                erase(it);
            }
            return;
        }
        auto kept = std::remove(_data.begin(), _data.end(), object);
        const auto count = static_cast<std::size_t>(_data.end() - kept);
        _data.erase(kept, _data.end());
        for (std::size_t i = 0; i < count; ++i) {
            object->release();
        }
    }

    // Releases every element, first to last, and leaves the vector empty with its
    // storage still allocated. The elements leave the vector before any release,
    // so destructors that run see an empty vector.
    void clear()
    {
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) {
            object->release();
        }
        old.clear();
        if (_data.empty()) {
            _data.swap(old);
        }
    }

    void reverse() { std::reverse(_data.begin(), _data.end()); }

    // Exchanges the elements at two indices; no counts change.
    void swap(std::size_t index1, std::size_t index2)
    {
        if (index1 >= _data.size() || index2 >= _data.size()) {
            logMessage("Vector::swap: index %zu or %zu outside size %zu", index1, index2, _data.size());
            return;
        }
        std::swap(_data[index1], _data[index2]);
    }

    bool equals(const Vector& other) const { return _data == other._data; }

private:
    void retainAll()
    {
        for (T object : _data) {
            object->retain();
        }
    }

    std::vector<T> _data;
};

} // namespace engine
