#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Corvid::Network::Utilities
{

// Hash map for tables read and changed every frame: nodes live in one array, removed nodes are
// reused through a free list, capacities are primes from a fixed table and iteration is by index.
// Only growth allocates. Slot 0 is the end-of-chain marker and never holds an entry.
template <class K, class V> class NoAllocMap
{
public:
    struct Node
    {
        bool Used = false;
        std::int32_t Next = 0;
        std::uint32_t Hash = 0;
        K Key{};
        V Val{};
    };

    static constexpr std::uint32_t _primeTableUInt[] = {
        3,        7,         17,        29,        53,        97,        193,      389,
        769,      1543,      3079,      6151,      12289,     24593,     49157,    98317,
        196613,   393241,    786433,    1572869,   3145739,   6291469,   12582917, 25165843,
        50331653, 100663319, 201326611, 402653189, 805306457, 1610612741};

    explicit NoAllocMap(std::uint32_t capacity = 0)
    {
        _capacity = FirstPrimeAtLeast(capacity);
        Allocate(_capacity, _buckets, _nodes);
    }

    NoAllocMap(const NoAllocMap&) = delete;
    NoAllocMap& operator=(const NoAllocMap&) = delete;

    std::int32_t Count() const { return _usedCount - _freeCount - 1; }
    std::uint32_t Capacity() const { return _capacity; }
    std::int32_t UsedCount() const { return _usedCount; }
    std::int32_t FreeCount() const { return _freeCount; }

    bool ContainsKey(const K& key) const { return Find(key) != 0; }

    bool TryGetValue(const K& key, V& value) const
    {
        const std::int32_t i = Find(key);
        if (i == 0)
        {
            value = V{};
            return false;
        }
        value = _nodes[i].Val;
        return true;
    }

    const V& operator[](const K& key) const
    {
        const std::int32_t i = Find(key);
        if (i == 0)
        {
            throw std::out_of_range("Key does not exist: " + KeyText(key));
        }
        return _nodes[i].Val;
    }

    void Set(const K& key, const V& value)
    {
        const std::int32_t i = Find(key);
        if (i != 0)
        {
            _nodes[i].Val = value;
            return;
        }
        Insert(key, value);
    }

    void Add(const K& key, const V& value)
    {
        if (Find(key) != 0)
        {
            throw std::invalid_argument("Duplicate key " + KeyText(key));
        }
        Insert(key, value);
    }

    bool Remove(const K& key)
    {
        const std::uint32_t h = HashOf(key);
        std::int32_t& head = _buckets[h % _capacity];
        std::int32_t previous = 0;
        for (std::int32_t i = head; i != 0; previous = i, i = _nodes[i].Next)
        {
            if (_nodes[i].Hash == h && _nodes[i].Key == key)
            {
                if (previous == 0)
                {
                    head = _nodes[i].Next;
                }
                else
                {
                    _nodes[previous].Next = _nodes[i].Next;
                }
                _nodes[i].Used = false;
                _nodes[i].Next = _freeHead;
                _freeHead = i;
                ++_freeCount;
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        if (_usedCount <= 1)
        {
            return;
        }
        for (std::uint32_t i = 0; i < _capacity; ++i)
        {
            _buckets[i] = 0;
            _nodes[i] = Node{};
        }
        _freeHead = 0;
        _freeCount = 0;
        _usedCount = 1;
    }

    // Value-type iterator over used nodes in index order.
    class Iterator
    {
    public:
        Iterator(const NoAllocMap* map, std::int32_t position) : _map(map), _position(position) {}
        const Node& operator*() const { return _map->_nodes[_position]; }
        const Node* operator->() const { return &_map->_nodes[_position]; }
        Iterator& operator++()
        {
            _position = _map->NextUsed(_position);
            return *this;
        }
        bool operator==(const Iterator& other) const { return _position == other._position; }

    private:
        const NoAllocMap* _map;
        std::int32_t _position;
    };

    Iterator begin() const { return Iterator(this, NextUsed(0)); }
    Iterator end() const { return Iterator(this, _usedCount); }

private:
    static std::uint32_t FirstPrimeAtLeast(std::uint32_t capacity)
    {
        for (const auto p : _primeTableUInt)
        {
            if (p >= capacity)
            {
                return p;
            }
        }
        return _primeTableUInt[std::size(_primeTableUInt) - 1];
    }

    static std::uint32_t HashOf(const K& key)
    {
        if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
        {
            return static_cast<std::uint32_t>(static_cast<std::int64_t>(key));
        }
        else
        {
            return static_cast<std::uint32_t>(std::hash<K>{}(key));
        }
    }

    static std::string KeyText(const K& key)
    {
        if constexpr (std::is_integral_v<K>)
        {
            return std::to_string(+key);
        }
        else
        {
            std::ostringstream text;
            if constexpr (requires(std::ostream & o) { o << key; })
            {
                text << key;
            }
            return text.str();
        }
    }

    static void Allocate(std::uint32_t capacity, std::unique_ptr<std::int32_t[]>& buckets,
                         std::unique_ptr<Node[]>& nodes)
    {
        buckets = std::make_unique<std::int32_t[]>(capacity);
        nodes = std::make_unique<Node[]>(capacity);
    }

    std::int32_t NextUsed(std::int32_t position) const
    {
        ++position;
        while (position < _usedCount && !_nodes[position].Used)
        {
            ++position;
        }
        return position;
    }

    std::int32_t Find(const K& key) const
    {
        const std::uint32_t h = HashOf(key);
        for (std::int32_t i = _buckets[h % _capacity]; i != 0; i = _nodes[i].Next)
        {
            if (_nodes[i].Hash == h && _nodes[i].Key == key)
            {
                return i;
            }
        }
        return 0;
    }

    void Grow()
    {
        std::uint32_t next = 0;
        for (const auto p : _primeTableUInt)
        {
            if (p > _capacity)
            {
                next = p;
                break;
            }
        }
        if (next == 0)
        {
            throw std::length_error("NoAllocMap can't get larger than" +
                                    std::to_string(_primeTableUInt[std::size(_primeTableUInt) - 1]));
        }
        std::unique_ptr<std::int32_t[]> buckets;
        std::unique_ptr<Node[]> nodes;
        Allocate(next, buckets, nodes);
        for (std::uint32_t i = 0; i < _capacity; ++i)
        {
            nodes[i] = std::move(_nodes[i]);
        }
        for (std::uint32_t i = 1; i < _capacity; ++i)
        {
            std::int32_t& head = buckets[nodes[i].Hash % next];
            nodes[i].Next = head;
            head = static_cast<std::int32_t>(i);
        }
        _buckets = std::move(buckets);
        _nodes = std::move(nodes);
        _capacity = next;
    }

    void Insert(const K& key, const V& value)
    {
        std::int32_t i = 0;
        if (_freeCount > 0)
        {
            i = _freeHead;
            _freeHead = _nodes[i].Next;
            --_freeCount;
        }
        else
        {
            if (static_cast<std::uint32_t>(_usedCount) == _capacity)
            {
                Grow();
            }
            i = _usedCount++;
        }
        const std::uint32_t h = HashOf(key);
        std::int32_t& head = _buckets[h % _capacity];
        Node& node = _nodes[i];
        node.Used = true;
        node.Hash = h;
        node.Key = key;
        node.Val = value;
        node.Next = head;
        head = i;
    }

    std::int32_t _freeHead = 0;
    std::int32_t _freeCount = 0;
    std::int32_t _usedCount = 1;
    std::uint32_t _capacity = 0;
    std::unique_ptr<std::int32_t[]> _buckets;
    std::unique_ptr<Node[]> _nodes;
};

} // namespace Corvid::Network::Utilities
