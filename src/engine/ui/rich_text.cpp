/*
 * Turns marked-up text into characters with a style each, in one pass from left to right. Where
 * the style allows tags, Read offers what follows a '<' to Apply, which changes the state that Add
 * stamps on later characters; what Apply refuses becomes text. Colour, size and rise nest, while
 * the other styles are plain switches that one closing tag ends.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/strings.h"
#include "engine/ui/utf8.h"

namespace Engine {
namespace {

// In bytes, with both brackets; a '<' whose '>' is further off is text, which also bounds each
// search.
constexpr std::size_t kLongestTag = 128;
constexpr float kMostEms = 100;

// The values of one kind of tag, innermost last. A closing tag too many is harmless.
template <class T>
struct Nested {
  bool Open(std::optional<T> value) {
    if (value) values.push_back(*value);
    return value.has_value();
  }
  bool Close() {
    if (!values.empty()) values.pop_back();
    return true;
  }
  // The innermost value replaces the outer ones instead of multiplying them: a size of 150% inside
  // 200% gives 1.5.
  T Or(T outside) const { return values.empty() ? outside : values.back(); }

  std::vector<T> values;
};

class Parser {
 public:
  Parser(const TextStyle& style, std::span<const Sprite> sprites) : base_(style), numberedSprites_(sprites) {}

  RichText Read(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = base_.richText && text[0] == '<' ? text.substr(0, kLongestTag).find('>') : text.npos;
      // A refused tag costs only its '<': in "<a<b>x" the tag "a<b" is unknown, yet "<b>" is still
      // found later.
      if (end != text.npos && Apply(text.substr(1, end - 1)))
        text.remove_prefix(end + 1);
      else
        Add(TakeCodePoint(text));
    }
    return std::move(result_);
  }

 private:
  void Add(char32_t character) {
    CharacterStyle style = style_;
    if (!colors_.values.empty()) style.color = colors_.values.back();
    style.scale = sizes_.Or(1);
    style.rise = rises_.Or(0);
    result_.characters += character;
    result_.styles.push_back(style);
  }

  // Takes a tag without its brackets; false has it shown as text. Names ignore case and values
  // lose their quotes, so COLOR="red" is read as color with red.
  bool Apply(std::string_view tag) {
    const bool opens = !tag.starts_with('/');
    if (!opens) tag.remove_prefix(1);
    const std::size_t equals = tag.find('=');
    const std::string name = ToLower(tag.substr(0, equals));
    const std::string value = equals == tag.npos ? "" : Trim(tag.substr(equals + 1), "\"' ");

    if (name == "color") return opens ? colors_.Open(Color::Parse(value)) : colors_.Close();
    if (name == "size") return opens ? sizes_.Open(Size(value)) : sizes_.Close();
    if (name == "voffset") return opens ? rises_.Open(Ems(value)) : rises_.Close();
    if (name == "mspace") {
      const auto width = opens ? Ems(value) : 0.f;
      if (width) style_.cellWidth = *width;
      return width.has_value();
    }
    if (name == "sprite") return opens && AddSprite(value);

    if (name == "i") {
      style_.italic = opens;
    } else if (name == "b") {
      style_.bold = opens;
    } else if (name == "u") {
      style_.underline = opens;
    } else if (name == "link") {
      style_.link = opens ? static_cast<int>(result_.links.size()) : -1;
      if (opens) result_.links.push_back(value);
    } else if (name == "br") {
      Add('\n');
    } else {
      return false;
    }
    return true;
  }

  bool AddSprite(const std::string& value) {
    Sprite sprite;
    if (const auto number = ParseInt(value)) {
      // A number is never looked up as a name; out of range it leaves no sprite, and the tag stays
      // text.
      if (*number >= 0 && *number < std::ssize(numberedSprites_)) sprite = numberedSprites_[*number];
    } else if (Sprite::Exists(value)) {
      sprite = Sprite::Find(value);
    }
    if (!sprite || sprite.size.y <= 0) return false;
    // Keyed by the place that kObject is about to take, so this has to come before Add.
    result_.sprites[result_.characters.size()] = std::move(sprite);
    Add(RichText::kObject);
    return true;
  }

  // "1.5em", "150%", or pixels.
  std::optional<float> Ems(std::string_view value) const {
    const std::size_t unitAt = std::min(value.find("em"), value.find_first_of("%p"));
    const std::string_view unit = unitAt == value.npos ? "px" : value.substr(unitAt);
    const auto number = ParseFloat(value.substr(0, unitAt));
    if (!number || (unit != "em" && unit != "%" && unit != "px")) return std::nullopt;
    // At a text size of 48, "24" is 0.5 em. A size of 0 gives infinity or NaN, which the next line
    // refuses.
    const float ems = *number / (unit == "em" ? 1 : unit == "%" ? 100 : base_.size);
    return std::isfinite(ems) ? std::optional(std::clamp(ems, -kMostEms, kMostEms)) : std::nullopt;
  }

  // Pixels with a sign are added to the text's own size.
  std::optional<float> Size(std::string_view value) const {
    const auto ems = Ems(value);
    if (!ems) return std::nullopt;
    // Counts as 1 in the sum, the text's own size: at 48, "+12" gives 0.25 + 1 = 1.25, and "-60"
    // gives -0.25, raised to 0. "+50%" is simply 0.5.
    const bool relative = (value[0] == '+' || value[0] == '-') && !value.ends_with('%') && !value.ends_with("em");
    return std::max(*ems + relative, 0.f);
  }

  const TextStyle& base_;
  std::span<const Sprite> numberedSprites_;
  RichText result_;
  CharacterStyle style_;
  Nested<Color> colors_;
  Nested<float> sizes_, rises_;
};

}  // namespace

RichText RichText::Parse(std::string_view text, const TextStyle& style, std::span<const Sprite> numberedSprites) {
  return Parser(style, numberedSprites).Read(text);
}

}  // namespace Engine
