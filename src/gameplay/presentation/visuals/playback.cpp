/*
 * Plays queued sequences by feeding advance requests to the sequencer and running the behaviour of
 * each clip it starts. One cycle loads a sequence if none is active, picks the requests that may
 * pass, ticks, executes the started clips and then starts their routines. Tiles, routines and
 * clips can answer through `state.TracksReadyToAdvance`, which the next cycle reads, so a chain of
 * quick slots can unfold within one frame. `state.SequenceIndex` decides which requests still
 * count; -1 means that no sequence is active.
 */
#include "gameplay/presentation/visuals/playback.h"

#include "shared/services/logger.h"

namespace Kestrel::Visuals {

void LogVisualLayer(std::string_view text, bool error) {
  const std::string line = fmt::format("(F{}) {}", Time::Get().frame, text);
  if (error)
    ZentrioLogger::LogError(line, LogContext::Gameplay, LogContext::VisualLayer);
  else
    ZentrioLogger::Log(line, LogContext::Gameplay, LogContext::VisualLayer);
}

namespace {

// Runs a routine to its end, whether it ends, stops or fails, and says how it went.
Task<> RunToEnd(TimedRoutine start, std::function<void(std::exception_ptr)> done) {
  std::exception_ptr error;
  try {
    // `start` is held by value, so the callable and its captures live in this coroutine's frame
    // while the routine is suspended.
    co_await start();
  } catch (...) {
    error = std::current_exception();
  }
  // Called outside the `try`, so an exception from `done` itself cannot make it run a second time.
  done(error);
}

}  // namespace

Playback::Playback(ClipBehaviours behaviours, Hooks hooks)
    : behaviours(std::move(behaviours)), hooks(std::move(hooks)) {
  // `BehaviourOf` indexes this table by clip kind without a check, so each entry must exist and
  // sit at its own kind's index.
  for (int kind = 0; kind < kClipKindCount; ++kind)
    if (!this->behaviours[kind] || int(this->behaviours[kind]->Kind()) != kind)
      throw std::logic_error(fmt::format("No behaviour for clip kind {}", kind));
}

void Playback::LogVerbose(std::string_view text) const {
  if (verbose) LogVisualLayer(text);
}

void Playback::Reset() {
  sequenceDataQueue.clear();
  state = {};
  sequencer.Initialize();
}

void Playback::RunFrame(float time, float deltaTime, VisualBoardFacade* facade, bool verboseLogging,
                        const SequenceCompletedCallbacks& callbacks) {
  verbose = verboseLogging;
  SimulatePlayback(time, deltaTime, facade, verboseLogging, callbacks);
  for (int cycle = 0;; ++cycle) {
    if (cycle == kMaxExtraCycles) {
      LogVisualLayer(fmt::format("Playback did not settle in {} cycles, breaking out.", kMaxExtraCycles), true);
      // Requests still pending stay in `state` and are taken up by the next frame's first cycle.
      break;
    }
    if (SimulatePlayback(time, deltaTime, facade, verboseLogging, callbacks)) break;
  }
}

bool Playback::SimulatePlayback(float time, float deltaTime, VisualBoardFacade* facade, bool verboseLogging,
                                const SequenceCompletedCallbacks& callbacks) {
  if (state.SequenceIndex == -1) {
    if (sequenceDataQueue.empty()) {
      animationsPlaying = false;
      return true;
    }
    SequenceData data = std::move(sequenceDataQueue.front());
    sequenceDataQueue.pop_front();
    LogVerbose(fmt::format("Sequence {} started", data.SequenceIndex));
    sequencer.SetSequence(std::move(data.Sequence));
    state.TrackIdLookup = std::move(data.TrackLookupQueue);
    // Added to the list, not replacing it: a sequence without a state check kills nothing at its
    // end, so its tiles wait for the next one that has a check. If sequence 4 lists tile 7 without
    // a check and sequence 5 lists tile 9 with one, both die when 5 finishes.
    state.TilesToKill.insert(state.TilesToKill.end(), data.TilesToKill.begin(), data.TilesToKill.end());
    state.CleanUpAfterCompletion = data.StateCheck.has_value();
    state.ExpectedStateAtEnd = std::move(data.StateCheck);
    state.SequenceTag = data.SequenceTag;
    state.SequenceIndex = data.SequenceIndex;
  }
  animationsPlaying = true;

  for (; !state.TracksToRetry.empty(); state.TracksToRetry.pop_front())
    state.TracksReadyToAdvance.push_back(state.TracksToRetry.front());
  tracksToAdvance.clear();
  const CheckContext check{facade};
  for (const TrackRef request : state.TracksReadyToAdvance) {
    if (request.SequenceIndex != state.SequenceIndex) {
      LogVerbose(fmt::format("FILTERED OUT {} FROM {}, expected = {}", request.Track, request.SequenceIndex,
                             state.SequenceIndex));
      continue;
    }
    // A wait has no clip, so a request that arrives during one is kept for retry and counts
    // towards a later slot that has a clip.
    const IClip* clip = sequencer.GetActiveClip(request.Track);
    if (clip && BehaviourOf(*clip).CanExecute(check, *clip))
      tracksToAdvance.push_back(request.Track);
    else
      state.TracksToRetry.push_back(request);
  }
  // Must come before the clips execute: they and their routines add requests for the next cycle to
  // this same vector, and a later clear would lose them.
  state.TracksReadyToAdvance.clear();
  elementsToExecuteCache.clear();

  const SequencerResult result = sequencer.Tick(deltaTime, tracksToAdvance, elementsToExecuteCache);
  // Waits are not in the started list, so a cycle that only starts waits counts as settled.
  const std::size_t advanced = tracksToAdvance.size(), started = elementsToExecuteCache.size();
  if (result == SequencerResult::Finished) {
    if (state.CleanUpAfterCompletion) {
      CleanUp(state.TilesToKill);
      state.TilesToKill.clear();
    }
    if (state.SequenceTag)
      if (const auto callback = callbacks.find(*state.SequenceTag); callback != callbacks.end()) callback->second();
    state.TrackIdLookup.clear();
    state.ExpectedStateAtEnd.reset();
    state.CleanUpAfterCompletion = false;
    // No clip can start in the tick that finishes a sequence, because a track that starts a slot
    // is still running. The loop below therefore never executes a clip under index -1.
    state.SequenceIndex = -1;
  }

  pendingRoutinesCache.clear();
  PlaybackContext context{
      facade, verboseLogging, time, state.SequenceIndex, &pendingRoutinesCache, &state.TracksReadyToAdvance};
  for (const auto& [track, clip] : elementsToExecuteCache)
    BehaviourOf(*clip).Execute(context, {state.SequenceIndex, track}, *clip);
  // Routines start only after all the cycle's clips have executed; one queued meanwhile is picked
  // up by this same loop.
  for (; !pendingRoutinesCache.empty(); pendingRoutinesCache.pop_front())
    StartRoutineTrack(pendingRoutinesCache.front().Track, std::move(pendingRoutinesCache.front().Start));
  if (hooks.afterClips) hooks.afterClips(context);
  return advanced + started == 0;
}

void Playback::StartRoutineTrack(TrackRef track, TimedRoutine routine) {
  RunToEnd(std::move(routine), [this, track, alive = std::weak_ptr(alive)](std::exception_ptr error) {
    // The routine may outlive the player, so this test has to come before any use of `this`.
    if (alive.expired()) return;
    if (error)
      LogVisualLayer(fmt::format("The routine of track {}:{} failed ({}); the track moves on.", track.SequenceIndex,
                                 track.Track, Describe(error)),
                     true);
    AdvanceTrack(track);
  });
}

void Playback::AdvanceTrack(TrackRef track) {
  LogVerbose(fmt::format("{}:{} Ready to Advance", track.SequenceIndex, track.Track));
  state.TracksReadyToAdvance.push_back(track);
}

void Playback::OnTileReadyToAdvance(TileId tile, int tileSequenceIndex, std::optional<TrackId> track) {
  if (tileSequenceIndex != state.SequenceIndex) {
    LogVerbose(fmt::format("TRYING TO ADVANCE TRACK {}, but active = {} and expected = {}", tile.value,
                           tileSequenceIndex, state.SequenceIndex));
    return;
  }
  if (track) return AdvanceTrack({state.SequenceIndex, *track});
  // A tile without a track in the active sequence has nothing to move on, and its signal is
  // dropped.
  if (const auto found = state.TrackIdLookup.find(tile); found != state.TrackIdLookup.end())
    AdvanceTrack({state.SequenceIndex, found->second});
}

void Playback::CleanUp(std::span<const TileId> tilesToKill) {
  LogVerbose("CleanUp: Killing tiles...");
  // The list can name a tile twice, since it may gather several sequences: 3, 5, 3 kills two
  // tiles.
  std::unordered_set<TileId> killed;
  for (const TileId tile : tilesToKill)
    if (killed.insert(tile).second) hooks.killTile(tile);
  LogVerbose(fmt::format("CleanUp: Killed {} tiles.", killed.size()));
}

}  // namespace Kestrel::Visuals
