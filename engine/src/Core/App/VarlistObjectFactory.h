#pragma once
// A registry from a key (a type name) to a creator that makes a new object from a VariableSet of
// parameters. The first registration of a key wins; nothing is ever removed. Scripts make the
// game's controllers (screen transitions and the like) through one of these.
#include "Core/App/VariableSet.h"

#include <functional>
#include <map>

template <class Product, class Key>
class VarlistObjectFactory
{
public:
    // Makes a new object, owned by the caller.
    using Creator = std::function<Product*(VariableSet& parameters)>;

    // False, and nothing changes, when the key is taken.
    bool Register(const Key& key, Creator creator)
    {
        if (!creator)
            return false;
        return creators.emplace(key, std::move(creator)).second;
    }
    bool isRegistered(const Key& key) const { return creators.count(key) != 0; }
    // Null for an unregistered key.
    Product* Create(const Key& key, VariableSet& parameters) const
    {
        const auto found = creators.find(key);
        return found == creators.end() ? nullptr : found->second(parameters);
    }

private:
    std::map<Key, Creator> creators;
};
