// A text's tree parsed on another thread and handed to the readers of that very text on the thread that holds the
// hand-over: a large answer's parse stays off the frame that receives it, and each reader goes on parsing the text as
// before, all of them sharing the one tree.
//
//   const JsonParse parse = co_await ParseOffTheFrame(body);  // engine/io/json_in_background.h
//   const JsonParsedAhead ahead(*body, parse);
//   request->OnComplete.Raise(*body);  // A listener's ParseJson<T>(text) reads the tree made ahead.
#pragma once

#include "engine/json/json.h"

namespace Engine {

// What Json::Parse gave: the tree, or what it threw.
struct JsonParse {
  std::shared_ptr<const Json> tree;
  std::exception_ptr error;

  // On any thread.
  static JsonParse Of(std::string_view text);
  // Throws what the parse threw.
  const Json& Tree() const;
};

class JsonParsedAhead {
 public:
  // The tree of the innermost hand-over on this thread for the text at that very address, for every reader that asks;
  // for any other text, a parse of its own. Throws as Json::Parse does.
  static std::shared_ptr<const Json> TreeOf(std::string_view text);
  // The hand-over's tree for the text, or null; throws what the parse threw.
  static const Json* Find(std::string_view text);

  // Until it ends, for the text at that address, which outlives it.
  JsonParsedAhead(std::string_view text, JsonParse parse);
  ~JsonParsedAhead();
  JsonParsedAhead(const JsonParsedAhead&) = delete;
  JsonParsedAhead& operator=(const JsonParsedAhead&) = delete;

 private:
  static const JsonParsedAhead* For(std::string_view text);

  std::string_view text_;
  JsonParse parse_;
  JsonParsedAhead* outer_;
};

}  // namespace Engine
