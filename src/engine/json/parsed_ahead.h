// A text parsed on another thread and handed to the first Json::Parse of that very text on the thread that holds the
// hand-over: a large answer's parse stays off the frame that receives it, and each reader of the text goes on asking
// Json::Parse for it as before.
//
//   auto parse = co_await ParseOffTheFrame(body);  // engine/io/json_in_background.h
//   const JsonParsedAhead ahead(body, std::move(parse));
//   request->OnComplete.Raise(body);  // A listener's Json::Parse(body) takes the tree.
#pragma once

#include "engine/json/json.h"

namespace Engine {

class JsonParsedAhead {
 public:
  // What Json::Parse gave: the tree, or what it threw.
  struct Outcome {
    Json tree;
    std::exception_ptr error;
  };

  // Json::Parse's outcome for the text, on any thread.
  static Outcome Of(std::string_view text);
  // The outcome of the innermost hand-over on this thread for the text at that very address, once; nothing for any
  // other text, and after it has been taken.
  static std::optional<Outcome> Take(std::string_view text);

  // Until it ends, for the text at that address, which outlives it.
  JsonParsedAhead(std::string_view text, Outcome outcome);
  ~JsonParsedAhead();
  JsonParsedAhead(const JsonParsedAhead&) = delete;
  JsonParsedAhead& operator=(const JsonParsedAhead&) = delete;

 private:
  std::string_view text_;
  std::optional<Outcome> outcome_;
  JsonParsedAhead* outer_;
};

}  // namespace Engine
