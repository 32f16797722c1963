// A map that keeps its entries in the order they were added, for wherever that order can be observed. The entries are
// a vector; a small map is searched from the front, and a larger one also keeps its positions sorted by key, so that
// no lookup costs more than a logarithm however many entries an outside source sends. Keys need `==` and `<`, and must
// not be changed in place. Adding or removing an entry invalidates references into the map.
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
  OrderedMap(const OrderedMap& other) : entries_(other.entries_) {
    if (!other.index_) return;
    index_ = std::make_unique<Index>(entries_);
    for (const Slot slot : other.index_->sorted)
      index_->sorted.insert(index_->sorted.end(), slot);  // Already in order.
  }
  OrderedMap(OrderedMap&& other) noexcept
      : entries_(std::exchange(other.entries_, {})), index_(std::move(other.index_)) {
    if (index_) index_->entries = &entries_;
  }
  OrderedMap& operator=(OrderedMap other) noexcept {
    entries_ = std::exchange(other.entries_, {});
    index_ = std::move(other.index_);
    if (index_) index_->entries = &entries_;
    return *this;
  }
  ~OrderedMap() = default;

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.reset();
  }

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
    return found ? *found : Append(key, Value());
  }
  // Leaves an existing entry as it is; `second` tells whether the entry is new.
  auto try_emplace(Key key, Value value) {
    const std::size_t index = IndexOf(key);
    const bool added = index == size();
    if (added) Append(std::move(key), std::move(value));
    return std::pair(begin() + index, added);
  }
  // An existing entry keeps its place.
  void insert_or_assign(Key key, Value value) {
    if (Value* found = Find(key)) {
      *found = std::move(value);
    } else {
      Append(std::move(key), std::move(value));
    }
  }
  bool erase(const auto& key) {
    std::size_t index = size();
    if (!index_) {
      index = IndexOf(key);
    } else if (const auto slot = index_->sorted.find(Probe<std::remove_cvref_t<decltype(key)>>{key});
               slot != index_->sorted.end()) {
      index = slot->at;
      index_->sorted.erase(slot);
      for (const Slot& later : index_->sorted) later.at -= later.at > index;
    }
    if (index == size()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
  }
  void EraseIf(auto predicate) {
    std::erase_if(entries_, predicate);
    Reindex();
  }

  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  // Up to this size a search from the front is as quick as the index, and costs no memory.
  static constexpr std::size_t kUnindexed = 16;

  struct Slot {
    mutable std::size_t at;  // Positions shift when an entry before them is erased; their order by key does not.
  };
  template <class K>
  struct Probe {
    const K& key;
  };
  struct Index;
  struct ByKey {
    using is_transparent = void;
    const Index* index;

    const Key& KeyAt(Slot slot) const { return (*index->entries)[slot.at].first; }
    bool operator()(Slot a, Slot b) const { return KeyAt(a) < KeyAt(b); }
    template <class K>
    bool operator()(Slot a, const Probe<K>& b) const {
      return KeyAt(a) < b.key;
    }
    template <class K>
    bool operator()(const Probe<K>& a, Slot b) const {
      return a.key < KeyAt(b);
    }
  };
  // On the heap, so that its comparison can find it while the map itself moves.
  struct Index {
    explicit Index(const std::vector<value_type>& entries) : entries(&entries) {}
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    const std::vector<value_type>* entries;
    std::set<Slot, ByKey> sorted{ByKey{this}};
  };

  std::size_t IndexOf(const auto& key) const {
    if (index_) {
      const auto found = index_->sorted.find(Probe<std::remove_cvref_t<decltype(key)>>{key});
      return found == index_->sorted.end() ? size() : found->at;
    }
    std::size_t index = 0;
    while (index < entries_.size() && !(entries_[index].first == key)) ++index;
    return index;
  }

  Value& Append(Key key, Value value) {
    Value& added = entries_.emplace_back(std::move(key), std::move(value)).second;
    if (index_) {
      index_->sorted.insert(Slot{size() - 1});
    } else if (size() > kUnindexed) {
      Reindex();
    }
    return added;
  }

  void Reindex() {
    index_.reset();
    if (size() <= kUnindexed) return;
    index_ = std::make_unique<Index>(entries_);
    for (std::size_t at = 0; at < size(); ++at) index_->sorted.insert(Slot{at});
  }

  std::vector<value_type> entries_;
  std::unique_ptr<Index> index_;  // Only beyond kUnindexed entries.
};

}  // namespace Engine
