// A map that keeps its entries in the order they were added, for wherever that order can be observed. It is a vector
// searched from the front: meant for small maps, and adding or removing an entry invalidates references into it.
#pragma once

#include "engine/core/std.h"

namespace Engine {

template <class Key, class Value>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<Key, Value>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) insert_or_assign(key, value);
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  auto find(const auto& key) { return begin() + IndexOf(key); }
  auto find(const auto& key) const { return begin() + IndexOf(key); }
  bool contains(const auto& key) const { return IndexOf(key) < size(); }
  // Null when the key is absent.
  Value* Find(const auto& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  const Value* Find(const auto& key) const {
    const std::size_t index = IndexOf(key);
    return index < size() ? &entries_[index].second : nullptr;
  }
  Value ValueOr(const auto& key, Value fallback) const {
    const Value* found = Find(key);
    return found ? *found : fallback;
  }
  Value& at(const auto& key) { return entries_.at(IndexOf(key)).second; }
  const Value& at(const auto& key) const { return entries_.at(IndexOf(key)).second; }

  Value& operator[](const Key& key) {
    Value* found = Find(key);
    return found ? *found : entries_.emplace_back(key, Value()).second;
  }
  // Leaves an existing entry as it is; `second` tells whether the entry is new.
  auto try_emplace(Key key, Value value) {
    const std::size_t index = IndexOf(key);
    const bool added = index == size();
    if (added) entries_.emplace_back(std::move(key), std::move(value));
    return std::pair(begin() + index, added);
  }
  // An existing entry keeps its place.
  void insert_or_assign(Key key, Value value) {
    if (Value* found = Find(key)) {
      *found = std::move(value);
    } else {
      entries_.emplace_back(std::move(key), std::move(value));
    }
  }
  bool erase(const auto& key) {
    const auto found = find(key);
    if (found == end()) return false;
    entries_.erase(found);
    return true;
  }
  void EraseIf(auto predicate) { std::erase_if(entries_, predicate); }

  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  std::size_t IndexOf(const auto& key) const {
    std::size_t index = 0;
    while (index < entries_.size() && !(entries_[index].first == key)) ++index;
    return index;
  }

  std::vector<value_type> entries_;
};

}  // namespace Engine
