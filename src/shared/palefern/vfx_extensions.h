// Setting up particle systems that may be missing, and waiting for effects to end.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/ui/particles.h"
#include "prelude.h"

namespace Palefern {

// Each does nothing without a system.
namespace VfxExtensions {

using System = Handle<ParticleSystem>;

void SetDuration(const System& ps, float duration);
void SetLifeTime(const System& ps, float lifetime);
void SetRateOverTime(const System& ps, float rate);
void SetRateOverDistance(const System& ps, float rate);
// Replaces all bursts with one at time 0.
void SetBurstCount(const System& ps, int count);
void SetShapePosition(const System& ps, float xPos, float yPos);
void SetShapeScale(const System& ps, float xScale, float yScale);
void SetShapeRotation(const System& ps, float angle);
void SetShapeMesh(const System& ps, std::shared_ptr<const Mesh> mesh);
void SetStartColor(const System& ps, Color color);
void SetStartColorMinMaxGradient(const System& ps, Color minColor, Color maxColor);
// Destroys the component's node once the system and those below it are finished.
void AutoDestroyWhenDone(const System& ps, const Handle<Component>& toDestroy);

}  // namespace VfxExtensions

namespace ParticlesUtils {
// Ends at once for a node without a UiParticle, and otherwise no sooner than the next frame.
Task<> WaitForUiParticleAsync(Handle<Node> node);
}  // namespace ParticlesUtils

}  // namespace Palefern
