// What the features ask of the analytics, which the app implements and registers: the features log through these and
// never include the analytics themselves.
#pragma once

#include "kit/analytics/event.h"
#include "prelude.h"

namespace Kestrel {

namespace Tracking = Corvane::Tracking;

struct IQuendrixAnalytics {
  using Label = Tracking::Label;
  using Payload = Tracking::SharedPayload;

  virtual ~IQuendrixAnalytics() = default;
  virtual Label SubGame() const = 0;
  virtual void LogEvent(Tracking::Event event) = 0;
  virtual void LogEvent(std::string name, Label argumentType, Label argumentValue, Label gameType, Label screenName,
                        Payload payload = {}) = 0;
  virtual void LogScreenShown(Tracking::Event event) = 0;
  virtual void LogScreenShown(Label screenName, Label argumentType, Label argumentValue, Payload payload = {}) = 0;
  // Without a subgame, the front end's.
  virtual void LogScreenInteraction(Label screenName, Label argumentValue, Label subgame = {},
                                    Payload payload = {}) = 0;
};

// Counters that start again with each analytics session.
struct ISessionStorageManager {
  virtual ~ISessionStorageManager() = default;
  virtual int GetLobbyViewCount() const = 0;
  virtual void IncrementLobbyViewCounter() = 0;
  virtual int GetGameStartsCount() const = 0;
  virtual void IncrementGameStartsCounter() = 0;
};

}  // namespace Kestrel
