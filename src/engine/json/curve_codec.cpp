/*
 * Reads and writes curves and their keys in two shapes, the plain-field form and one with shorter
 * names. A listing function describes each shape for both directions: writing picks one by the
 * Fields flag, while reading runs both over the same JSON, so that either shape fills the same
 * members. A curve sorts its keys after reading them.
 */
#include "engine/anim/curve.h"
#include "engine/json/mapping.h"

namespace Engine {

template <>
struct JsonCodec<Keyframe> {
  static void List(void* record, JsonMembers& m) {
    // Bound by position, so the names must follow the order in which Keyframe declares its
    // members, not the order of the list below.
    auto& [time, value, inTangent, outTangent, inWeight, outWeight, weightedMode] = *static_cast<Keyframe*>(record);
    JSON_FIELDS(m, time, value, inTangent, outTangent, weightedMode, inWeight, outWeight);
  }

  static void ListPlain(void* record, JsonMembers& m) {
    auto& [time, value, inSlope, outSlope, inWeight, outWeight, weightedMode] = *static_cast<Keyframe*>(record);
    m.WriteOnly("serializedVersion", "3");
    JSON_FIELDS(m, time, value, inSlope, outSlope);
    m.WriteOnly("tangentMode", 0);
    JSON_FIELDS(m, weightedMode, inWeight, outWeight);
  }

  static void Read(const Json& json, Keyframe& key, const JsonContext& context) {
    JsonMembers::ReadRecord(json, &key, &List, context);
    // Names that the JSON lacks leave the key as the first pass set it. Where both shapes are
    // present this pass wins, so inSlope overrides inTangent.
    JsonMembers::ReadRecord(json, &key, &ListPlain, context);
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) context.Fail("a key must be finite");
  }

  static Json Write(const Keyframe& key, const JsonContext& context) {
    return JsonMembers::WriteRecord(&key, context.Has(JsonFlags::Fields) ? &ListPlain : &List, context);
  }
};

namespace {

void ListKeys(void* record, JsonMembers& m) { m("keys", static_cast<Curve*>(record)->keys); }

void ListPlainKeys(void* record, JsonMembers& m) {
  Curve& curve = *static_cast<Curve*>(record);
  m.WriteOnly("serializedVersion", "2");
  m("m_Curve", curve.keys);
  m("m_PreInfinity", curve.preWrap);
  m("m_PostInfinity", curve.postWrap);
  m.WriteOnly("m_RotationOrder", 4);
}

}  // namespace

void JsonCodec<Curve>::Read(const Json& json, Curve& curve, const JsonContext& context) {
  JsonMembers::ReadRecord(json, &curve, &ListKeys, context);
  JsonMembers::ReadRecord(json, &curve, &ListPlainKeys, context);
  curve.SortKeys();
}

Json JsonCodec<Curve>::Write(const Curve& curve, const JsonContext& context) {
  return JsonMembers::WriteRecord(&curve, context.Has(JsonFlags::Fields) ? &ListPlainKeys : &ListKeys, context);
}

}  // namespace Engine
