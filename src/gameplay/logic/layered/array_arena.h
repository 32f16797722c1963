// Arrays that live for one frame. What travels inside a message (drop targets, clear previews, movements) is rented
// from an arena, which takes every array back at once when the frame ends; reading one after that yields nothing and
// logs the mistake, so a handler that keeps items copies them. The arena keeps the arrays it took back and hands them
// out again, so a move in steady state allocates none.
// It offers a rented array's copy into a list (CopyToList) beside its span; this game's handlers read the span.
#pragma once

#include <ranges>
#include <typeindex>

#include "prelude.h"

namespace Kestrel::Layered {

class ArrayArena;

// Whether a replay writes a rented array of T item by item; the others it writes as {"Length": n}, without items.
template <class T>
inline constexpr bool kReplayWritesItems = false;

template <class T>
class RentedArray {
 public:
  static constexpr std::uint32_t kDetached = 0xFFFFFFFF;  // Belongs to no arena, as one read back from a replay.

  RentedArray() = default;  // Empty and detached.
  static RentedArray Detached(std::vector<T> items) {
    RentedArray array;
    array.length_ = static_cast<int>(items.size());
    array.array_ = std::make_shared<std::vector<T>>(std::move(items));
    return array;
  }

  int Length() const { return length_; }
  // The valid items; none once the arena has taken the array back. A detached array yields its items.
  std::span<const T> GetSpan() const {
    return IsReadable() ? std::span<const T>(Data(), length_) : std::span<const T>();
  }
  void CopyToList(std::vector<T>& list) const {
    const auto items = GetSpan();
    list.insert(list.end(), items.begin(), items.end());
  }
  // Whatever it holds now, taken back or not; may be longer than Length.
  std::span<T> GetUnderlyingArray() const { return array_ ? std::span<T>(*array_) : std::span<T>(); }
  std::uint32_t Generation() const { return generation_; }

  Json ToJson() const;
  static RentedArray FromJson(const Json& json);

 private:
  friend class ArrayArena;

  T* Data() const { return array_ ? array_->data() : nullptr; }
  bool IsReadable() const;

  std::shared_ptr<std::vector<T>> array_;
  std::shared_ptr<const std::uint32_t> arenaGeneration_;  // Outlives the arena, which marks it dead when it goes.
  std::uint32_t generation_ = kDetached;
  int length_ = 0;
};

class ArrayArena {
 public:
  ArrayArena() = default;
  ArrayArena(const ArrayArena&) = delete;
  ArrayArena& operator=(const ArrayArena&) = delete;
  ~ArrayArena() { Dispose(); }

  // Throws for a length below 1: use GetEmpty or RentFor where there may be no items. The items are left as the
  // array held them.
  template <class T>
  RentedArray<T> Rent(int length);
  template <class T>
  RentedArray<T> GetEmpty() const {
    RentedArray<T> array;
    array.arenaGeneration_ = generation_;
    array.generation_ = *generation_;
    return array;
  }
  // The items in order; an empty one rents nothing.
  template <std::ranges::input_range R>
  RentedArray<std::ranges::range_value_t<R>> RentFor(R&& items);

  // Takes every array back and makes those handed out stale.
  void Clear() {
    ClearAndGetCount();
    ++*generation_;
  }
  // Takes every array back without making them stale; answers how many there were.
  int ClearAndGetCount();
  // Logs the arrays that were still out. Nothing rented from it can be read afterwards.
  void Dispose();

  // Logs when it does not match.
  bool CheckGeneration(std::uint32_t generation) const { return CheckGeneration(*generation_, generation); }
  static bool CheckGeneration(std::uint32_t current, std::uint32_t generation);
  std::uint32_t Generation() const { return *generation_; }
  // How many arrays it has made or grown so far; in steady state a frame adds none.
  int AllocatedCount() const { return allocated_; }

 private:
  struct PoolBase {
    virtual ~PoolBase() = default;
    virtual int ReturnAll() = 0;
  };
  template <class T>
  struct Pool : PoolBase {
    std::vector<std::shared_ptr<std::vector<T>>> tracked, spare;
    int ReturnAll() override {
      const int count = static_cast<int>(tracked.size());
      for (auto& array : tracked) spare.push_back(std::move(array));
      tracked.clear();
      return count;
    }
  };

  template <class T>
  Pool<T>& PoolOf();

  std::vector<std::pair<std::type_index, std::unique_ptr<PoolBase>>> pools_;
  std::shared_ptr<std::uint32_t> generation_ = std::make_shared<std::uint32_t>(0);
  int allocated_ = 0;
  bool disposed_ = false;
};

template <class T>
bool RentedArray<T>::IsReadable() const {
  if (generation_ == kDetached) return true;
  return arenaGeneration_ && ArrayArena::CheckGeneration(*arenaGeneration_, generation_);
}

template <class T>
ArrayArena::Pool<T>& ArrayArena::PoolOf() {
  const std::type_index type = typeid(T);
  for (auto& [key, pool] : pools_)
    if (key == type) return static_cast<Pool<T>&>(*pool);
  return static_cast<Pool<T>&>(*pools_.emplace_back(type, std::make_unique<Pool<T>>()).second);
}

template <class T>
RentedArray<T> ArrayArena::Rent(int length) {
  if (length <= 0)
    throw std::invalid_argument("Length cannot be less than or equal to 0, if this was intentional, use Empty");
  Pool<T>& pool = PoolOf<T>();
  std::shared_ptr<std::vector<T>> array;
  if (pool.spare.empty()) {
    array = std::make_shared<std::vector<T>>(length);
    ++allocated_;
  } else {
    array = std::move(pool.spare.back());
    pool.spare.pop_back();
    if (std::ssize(*array) < length) {
      array->resize(length);
      ++allocated_;
    }
  }
  pool.tracked.push_back(array);
  RentedArray<T> rented;
  rented.array_ = std::move(array);
  rented.arenaGeneration_ = generation_;
  rented.generation_ = *generation_;
  rented.length_ = length;
  return rented;
}

template <class T>
Json RentedArray<T>::ToJson() const {
  if constexpr (kReplayWritesItems<T>) {
    JsonArray items;
    for (const T& item : GetSpan()) items.push_back(::Engine::ToJson(item));
    return Json(std::move(items));
  } else {
    Json object;
    object.Set("Length", length_);
    return object;
  }
}

template <class T>
RentedArray<T> RentedArray<T>::FromJson(const Json& json) {
  std::vector<T> items;
  if constexpr (kReplayWritesItems<T>)
    for (const Json& item : json.Items()) items.push_back(::Engine::FromJson<T>(item));
  return Detached(std::move(items));
}

template <std::ranges::input_range R>
RentedArray<std::ranges::range_value_t<R>> ArrayArena::RentFor(R&& items) {
  using T = std::ranges::range_value_t<R>;
  if constexpr (std::ranges::sized_range<R>) {
    const int count = static_cast<int>(std::ranges::size(items));
    if (count == 0) return GetEmpty<T>();
    RentedArray<T> rented = Rent<T>(count);
    std::ranges::copy(items, rented.array_->begin());
    return rented;
  } else {
    std::vector<T> collected(std::ranges::begin(items), std::ranges::end(items));
    return RentFor(collected);
  }
}

}  // namespace Kestrel::Layered
