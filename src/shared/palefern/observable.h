// A value that tells its listeners whenever it is set, even to what it already was.
#pragma once

#include "prelude.h"

namespace Palefern {

template <class T>
class GenericObservable {
 public:
  explicit GenericObservable(T value = T()) : value_(value), defaultValue_(std::move(value)) {}
  virtual ~GenericObservable() = default;

  virtual const T& GetValue() const { return value_; }
  // Back to the value given at construction.
  virtual void Reset(bool shouldNotifyChange = true) { SetValue(defaultValue_, shouldNotifyChange); }
  virtual void SetValue(T value, bool shouldNotifyChange = true) {
    value_ = std::move(value);
    if (shouldNotifyChange) NotifyValueChangedEventHandlers();
  }
  virtual void NotifyValueChangedEventHandlers() { ValueChanged.Raise(); }

  Event<> ValueChanged;

 private:
  T value_, defaultValue_;
};

}  // namespace Palefern
