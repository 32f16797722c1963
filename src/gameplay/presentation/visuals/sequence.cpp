/*
 * Collects slots per track and flattens them into one array, with a range per track id for lookup.
 * The lookups share one bounds check, so an unknown track reads as an empty one.
 */
#include "gameplay/presentation/visuals/sequence.h"

namespace Kestrel::Visuals {

IndexRange Sequence::GetElementRangeForTrack(TrackId track) const {
  return track >= 0 && track < std::ssize(Ranges) ? Ranges[track] : IndexRange{};
}

std::span<const ClipData> Sequence::GetClips(TrackId track) const {
  const IndexRange range = GetElementRangeForTrack(track);
  return std::span(Clips).subspan(range.Start, range.Length());
}

const ClipData* Sequence::TryGetClipData(TrackId track, int position) const {
  const IndexRange range = GetElementRangeForTrack(track);
  return position >= 0 && position < range.Length() ? &Clips[range.Start + position] : nullptr;
}

void SequenceBuilder::Append(TrackId track, ClipPtr clip, std::optional<float> duration, float delay, int callCount) {
  // The delay is a slot of its own without a clip, so the clip starts only when that wait has
  // ended.
  if (delay > 0) AppendToTrack(track, {nullptr, delay, 1});
  AppendToTrack(track, {std::move(clip), duration, callCount});
}

void SequenceBuilder::AppendToTrack(TrackId track, ClipData slot) { clipDataLookup[track].push_back(std::move(slot)); }

void SequenceBuilder::Clear() {
  clipDataLookup.clear();
  exitTime = 0;
}

Sequence SequenceBuilder::Build() const {
  Sequence sequence;
  sequence.ExitTime = exitTime;
  std::size_t slots = 0;
  for (const auto& [track, list] : clipDataLookup) slots += list.size();
  sequence.TrackIds.reserve(clipDataLookup.size());
  TrackId highest = -1;
  for (const auto& [track, list] : clipDataLookup) highest = std::max(highest, track);
  // Sized by the highest id, not the number of tracks, so that every id is a valid index; with no
  // tracks, -1 + 1 gives an empty table.
  sequence.Ranges.resize(highest + 1);
  sequence.Clips.reserve(slots);
  for (const auto& [track, list] : clipDataLookup) {
    const int start = static_cast<int>(sequence.Clips.size());
    sequence.TrackIds.push_back(track);
    // With two slots on track 0 and three on track 1, added in that order, the ranges are {0, 2}
    // and {2, 5}.
    sequence.Ranges[track] = {start, start + static_cast<int>(list.size())};
    sequence.Clips.insert(sequence.Clips.end(), list.begin(), list.end());
  }
  return sequence;
}

}  // namespace Kestrel::Visuals
