#pragma once
// An element type of a Pool may implement IPooledObject to hand itself back: before each
// search the pool asks every object it holds, and the object may answer by calling
// pool.SetObjectAvailable(this).

namespace Vardo::Helpers {

template <class T>
class Pool;

template <class T>
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    /// Called on each held object before the pool searches for a free one.
    virtual void CheckAvailable(Pool<T>& pool) = 0;
};

}  // namespace Vardo::Helpers
