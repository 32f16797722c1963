// An event delivers to a snapshot of its listeners, in the order of subscription. Subscribing or unsubscribing during
// a delivery affects only later ones, and the event may be raised again, or destroyed, from inside a listener. Every
// subscription names its owner and ends with it, so a listener may safely capture that owner.
#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Engine {

// Names one subscription of an event, for an owner that has several.
enum class SubscriptionId { None };

template <class... Args>
class Event {
 public:
  // The listener is a callable or a member function of the owner; it takes all of the arguments or none.
  template <std::derived_from<Object> Owner, class Listener>
  SubscriptionId Subscribe(Owner& owner, Listener listener) {
    return Add(owner.GetLiveness(), Bind(owner, std::move(listener)));
  }
  // As Subscribe, for a subscription that lasts only as long as `period`, which must not outlive the receiver.
  template <class Receiver, class Listener>
  SubscriptionId SubscribeDuring(const Object& period, Receiver& receiver, Listener listener) {
    return Add(period.GetLiveness(), Bind(receiver, std::move(listener)));
  }

  // Removes all of the owner's subscriptions.
  void Unsubscribe(const Object& owner) {
    Remove([&](const Entry& entry) { return entry.owner == owner.GetLiveness(); });
  }
  void Unsubscribe(SubscriptionId id) {
    Remove([&](const Entry& entry) { return entry.id == id; });
  }
  void Clear() { entries_.reset(); }

  bool HasListeners() const {
    return entries_ && std::any_of(entries_->begin(), entries_->end(), [](auto& entry) { return !!entry->owner; });
  }

  // An exception from a listener ends the delivery and reaches the caller.
  void Raise(Args... args) const {
    if (const auto snapshot = entries_)
      for (const auto& entry : *snapshot)
        if (entry->owner) entry->call(args...);
  }
  // An exception from a listener is reported as a fault, and the other listeners are still called.
  void RaiseGuarded(Args... args) const {
    if (const auto snapshot = entries_)
      for (const auto& entry : *snapshot)
        if (entry->owner) Guarded([&] { entry->call(args...); });
  }

 private:
  using Callback = std::function<void(Args...)>;
  struct Entry {
    SubscriptionId id;
    Liveness owner;
    Callback call;
  };
  using Entries = std::vector<std::shared_ptr<const Entry>>;

  template <class Receiver, class Listener>
  static Callback Bind(Receiver& receiver, Listener listener) {
    if constexpr (std::is_member_function_pointer_v<Listener>) {
      if constexpr (std::is_invocable_v<Listener, Receiver&, Args...>)
        return [&receiver, listener](Args... args) { (receiver.*listener)(std::forward<Args>(args)...); };
      else
        return [&receiver, listener](Args...) { (receiver.*listener)(); };
    } else if constexpr (std::is_invocable_v<Listener&, Args...>) {
      return listener;
    } else {
      return [listener = std::move(listener)](Args...) mutable { listener(); };
    }
  }

  SubscriptionId Add(const Liveness& owner, Callback call) {
    const auto id = static_cast<SubscriptionId>(++lastId_);
    Remove([](const Entry&) { return false; });
    entries_->push_back(std::make_shared<const Entry>(id, owner, std::move(call)));
    return id;
  }

  // Leaves a list that no delivery is walking, without the matching entries and those of dead owners.
  void Remove(auto matches) {
    auto kept = std::make_shared<Entries>();
    if (entries_)
      for (const auto& entry : *entries_)
        if (entry->owner && !matches(*entry)) kept->push_back(entry);
    entries_ = std::move(kept);
  }

  std::shared_ptr<Entries> entries_;
  int lastId_ = 0;
};

}  // namespace Engine
