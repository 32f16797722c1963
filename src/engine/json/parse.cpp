#include <nlohmann/json.hpp>

#include "engine/json/json.h"

namespace Engine {
namespace {

// Builds the tree from the parser's events. Of two members with one name the later wins.
class TreeBuilder final : public nlohmann::json::json_sax_t {
 public:
  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(std::int64_t value) override { return Put(value); }
  bool number_unsigned(std::uint64_t value) override { return Put(value); }
  bool number_float(double value, const std::string&) override { return Put(value); }
  bool string(std::string& text) override { return Put(std::move(text)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonObject()); }
  bool start_array(std::size_t) override { return Open(JsonArray()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(std::string& name) override {
    open_.back().name = std::move(name);
    return true;
  }
  // The parser's own message quotes the text, which may hold a token.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
    throw JsonSyntaxError(fmt::format("Invalid JSON at byte {}", position));
  }

  Json root;

 private:
  struct Level {
    Json container;
    std::string name;
  };

  bool Put(Json value) {
    if (open_.empty()) {
      root = std::move(value);
    } else if (Level& level = open_.back(); level.container.IsArray()) {
      level.container.Add(std::move(value));
    } else {
      level.container.Set(level.name, std::move(value));
    }
    return true;
  }

  bool Open(Json container) {
    if (open_.size() == Json::kMaxDepth) throw JsonSyntaxError("JSON is nested too deeply");
    open_.push_back({std::move(container)});
    return true;
  }

  bool Close() {
    Json container = std::move(open_.back().container);
    open_.pop_back();
    return Put(std::move(container));
  }

  std::vector<Level> open_;
};

}  // namespace

Json Json::Parse(std::string_view text) {
  TreeBuilder builder;
  nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder, nlohmann::json::input_format_t::json,
                            /*strict=*/true, /*ignore_comments=*/true);
  return std::move(builder.root);
}

std::optional<Json> Json::TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonSyntaxError&) {
    return std::nullopt;
  }
}

}  // namespace Engine
