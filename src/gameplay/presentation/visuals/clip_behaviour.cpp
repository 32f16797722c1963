#include "gameplay/presentation/visuals/clip_behaviour.h"

#include "shared/services/logger.h"

namespace Kestrel::Visuals {

void PlaybackContext::LogVerbose(std::string_view message) const {
  if (VerboseLogging) ZentrioLogger::Log(message, LogContext::Gameplay, LogContext::VisualLayer);
}

}  // namespace Kestrel::Visuals
