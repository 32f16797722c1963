// Small general helpers that the kit offers to games. For the rest of that kind use the engine's own: Random::Pick,
// WithThousands and Node::WorldRect.
// The kit offers this to games; this game does not use it.
#pragma once

#include "prelude.h"

namespace Corvane {

template <class T>
class WeightedRandom {
 public:
  explicit WeightedRandom(int seed) : random_(seed) {}

  void AddWeightedValue(double weight, T value) { values_.push_back({weight, std::move(value)}); }
  // The default T when nothing has any weight.
  T GetRandomValue() {
    double draw = random_.NextDouble(), sum = 0;
    for (const WeightedValue& entry : values_) sum += entry.Weight;
    if (sum == 0) return T();
    for (const WeightedValue& entry : values_) {
      if (draw < entry.Weight / sum) return entry.Value;
      draw -= entry.Weight / sum;
    }
    return T();
  }

 private:
  struct WeightedValue {
    double Weight;
    T Value;
  };

  Random random_;
  std::vector<WeightedValue> values_;
};

// Of two, the newer wins.
template <class T>
class ComponentSingleton : public Component {
 public:
  static Handle<T>& Instance() { return Static<Handle<T>>(); }

 protected:
  void OnCreate() override {
    if (Instance()) Log::Error("Singleton '{}' trying initialise twice!", TypeName(typeid(T)));
    Instance() = static_cast<T*>(this);
  }
};

// Survives scene loads. Of two, the newer destroys its own node.
template <class T>
class PersistentComponentSingleton : public ComponentSingleton<T> {
 protected:
  void OnCreate() override {
    if (this->Instance()) return this->GetNode().Destroy();
    ComponentSingleton<T>::OnCreate();
    this->GetNode().KeepAcrossScenes();
  }
};

namespace TextExtensions {
// "1st", "12th", "23rd". Every negative number takes "th".
inline std::string GetOrdinal(std::int64_t number) {
  constexpr const char* kSuffixes[] = {"th", "st", "nd", "rd"};
  const bool regular = number < 0 || number % 10 > 3 || number % 100 / 10 == 1;
  return ToText(number) + kSuffixes[regular ? 0 : number % 10];
}
}  // namespace TextExtensions

namespace RectExtensions {
// About its centre.
inline Rect Scale(const Rect& rect, float xScale, float yScale) {
  return Rect::Around(rect.Center(), rect.Size() * Vec2(xScale, yScale));
}
inline Rect Scale(const Rect& rect, float scale) { return Scale(rect, scale, scale); }
}  // namespace RectExtensions

namespace EngineObjectExtensions {
inline std::string GetObjectStatus(const Object* object) {
  return !object ? "null" : object->IsAlive() ? "ok" : "dead";
}
}  // namespace EngineObjectExtensions

}  // namespace Corvane
