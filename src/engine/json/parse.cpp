#include <nlohmann/json.hpp>

#include "engine/json/json.h"
#include "engine/json/parsed_ahead.h"

namespace Engine {
namespace {

// What a tree may take in memory for each byte of its text, beside a little for any text at all. A server's answer is
// limited in size, and so, through this, is what parsing it costs.
constexpr std::size_t kBytesPerByte = 10, kLeeway = 64 << 10;

// What a std::string takes beyond itself.
std::size_t HeapOf(const std::string& text) {
  static const std::size_t kInPlace = std::string().capacity();
  return text.size() > kInPlace ? text.size() + 1 : 0;
}

// Builds the tree from the parser's events, and counts what it takes. Of two members with one name the later wins.
class TreeBuilder final : public nlohmann::json::json_sax_t {
 public:
  explicit TreeBuilder(std::size_t budget) : budget_(budget) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(std::int64_t value) override { return Put(value); }
  bool number_unsigned(std::uint64_t value) override { return Put(value); }
  bool number_float(double value, const std::string&) override { return Put(value); }
  bool string(std::string& text) override {
    constexpr std::size_t kHeldInPlace = 8;  // By the value itself: json.h says why.
    if (text.size() > kHeldInPlace) Spend(sizeof(std::string) + HeapOf(text));
    return Put(std::move(text));
  }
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
      Spend(sizeof(Json));
      level.container.Add(std::move(value));
    } else {
      Spend(sizeof(JsonObject::value_type) + HeapOf(level.name));
      level.container.Set(level.name, std::move(value));
    }
    return true;
  }

  void Spend(std::size_t bytes) {
    spent_ += bytes;
    if (spent_ > budget_) throw JsonSyntaxError("JSON would take too much memory");
  }

  bool Open(Json container) {
    if (open_.size() == Json::kMaxDepth) throw JsonSyntaxError("JSON is nested too deeply");
    open_.push_back({std::move(container)});
    return true;
  }

  bool Close() {
    Json container = std::move(open_.back().container);
    open_.pop_back();
    if (container.IsArray() && container.Size() > 0) {
      container.EditItems().shrink_to_fit();
      Spend(sizeof(JsonArray));
    } else if (container.Size() > 0) {
      Spend(sizeof(JsonObject));
    }
    return Put(std::move(container));
  }

  std::vector<Level> open_;
  std::size_t budget_, spent_ = 0;
};

// The innermost hand-over of this thread.
thread_local JsonParsedAhead* innermost = nullptr;

}  // namespace

JsonParse JsonParse::Of(std::string_view text) {
  try {
    return {.tree = std::make_shared<const Json>(Json::Parse(text))};
  } catch (...) {
    return {.error = std::current_exception()};
  }
}

const Json& JsonParse::Tree() const {
  if (error) std::rethrow_exception(error);
  return *tree;
}

const JsonParsedAhead* JsonParsedAhead::For(std::string_view text) {
  for (const JsonParsedAhead* ahead = innermost; ahead; ahead = ahead->outer_)
    if (ahead->text_.data() == text.data() && ahead->text_.size() == text.size()) return ahead;
  return nullptr;
}

const Json* JsonParsedAhead::Find(std::string_view text) {
  const JsonParsedAhead* ahead = For(text);
  return ahead ? &ahead->parse_.Tree() : nullptr;
}

std::shared_ptr<const Json> JsonParsedAhead::TreeOf(std::string_view text) {
  if (const JsonParsedAhead* ahead = For(text)) {
    ahead->parse_.Tree();  // Throws what the parse threw.
    return ahead->parse_.tree;
  }
  return std::make_shared<const Json>(Json::Parse(text));
}

JsonParsedAhead::JsonParsedAhead(std::string_view text, JsonParse parse)
    : text_(text), parse_(std::move(parse)), outer_(std::exchange(innermost, this)) {}

JsonParsedAhead::~JsonParsedAhead() { innermost = outer_; }

Json Json::Parse(std::string_view text) {
  if (const Json* ahead = JsonParsedAhead::Find(text)) return *ahead;  // A reader that keeps a tree of its own.
  TreeBuilder builder(kBytesPerByte * text.size() + kLeeway);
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
