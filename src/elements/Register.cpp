/*
 * Gives the level element components, their data fields and a few operations names in the engine's
 * registry. Add names a type, and the chained Field and Operation calls attach member pointers to
 * that entry. The strings are independent of the C++ identifiers, so renaming a member leaves its
 * registered name as it was, and the two must be kept matched by hand.
 */
#include "src/elements/Register.h"

#include "engine/core/Registry.h"
#include "engine/fx/Tint.h"
#include "src/elements/AddJump.h"
#include "src/elements/AddJumpsHolder.h"
#include "src/elements/AnalEvent.h"
#include "src/elements/CheckPoint.h"
#include "src/elements/CheckPointGlow.h"
#include "src/elements/DeadZone.h"
#include "src/elements/Flower_01.h"
#include "src/elements/GlowWorm.h"
#include "src/elements/HideWhenPlayerNear.h"
#include "src/elements/Hint.h"
#include "src/elements/Jumper.h"
#include "src/elements/RotateLocal.h"
#include "src/elements/Shower.h"
#include "src/elements/SkipOnAnyInput.h"
#include "src/elements/Spark.h"
#include "src/elements/SpritePair.h"
#include "src/elements/TiledSprite.h"
#include "src/elements/TimelineFinished.h"
#include "src/elements/Waypoint.h"
#include "src/elements/WinZone.h"
#include "src/elements/WindUp.h"
#include "src/game/GameManager.h"

namespace sparkroll {

// Flower_01, GlowWorm and Shower declare this function a friend, which lets it take pointers to
// their private members `anim`, `ps_elumination`, `rb` and `HideAllObjects`. Changing its name,
// namespace or parameter breaks those declarations and the build.
void RegisterLevelElements(engine::Registry& registry) {
  // Pickups, checkpoints and end zones.
  registry.Add<Spark>("Spark").Field("sparks", &Spark::sparks).Field("ps", &Spark::ps);
  // Only the two tuning values are named; the time lit and the cached parent lookup are rebuilt by
  // OnFrame.
  registry.Add<CheckPointGlow>("CheckPointGlow")
      .Field("scale", &CheckPointGlow::scale)
      .Field("grow_time", &CheckPointGlow::grow_time);
  // CheckPointGlow polls `activated` on its parent every frame, so whatever sets this field also
  // lights the glow.
  registry.Add<CheckPoint>("CheckPoint")
      .Field("activated", &CheckPoint::activated)
      .Field("ps", &CheckPoint::ps);
  registry.Add<DeadZone>("DeadZone");
  registry.Add<WinZone>("WinZone");
  registry.Add<AddJump>("AddJump");
  registry.Add<AddJumpsHolder>("AddJumpsHolder").Field("ps", &AddJumpsHolder::ps);
  // The text, the device and the bindings snapshot stay out, since OnFrame derives them from
  // `move` and the input.
  registry.Add<Hint>("Hint")
      .Field("move", &Hint::move)
      .Field("size", &Hint::size)
      .Field("font_size", &Hint::font_size)
      .Field("color", &Hint::color)
      .Field("sorting_layer", &Hint::sorting_layer)
      .Field("sorting_order", &Hint::sorting_order);

  // Bounce pads, wind and rotators.
  registry.Add<Jumper>("Jumper").Field("height", &Jumper::height);
  registry.Add<WindUp>("WindUp")
      .Field("force", &WindUp::force)
      .Field("max_magnitude", &WindUp::max_magnitude)
      .Field("player_rb", &WindUp::player_rb);
  // The default of -10 times 0.2 turns the object 2 degrees clockwise per physics step, a full
  // turn in 180 steps.
  registry.Add<RotateLocal>("RotateLocal").Field("speed", &RotateLocal::speed);

  // Reactive scenery.
  registry.Add<Flower_01>("Flower_01")
      .Field("hideTime", &Flower_01::hideTime)
      .Field("hideTimeLeft", &Flower_01::hideTimeLeft)
      .Field("hidden", &Flower_01::hidden)
      .Field("anim", &Flower_01::anim)
      .Field("ps_elumination", &Flower_01::ps_elumination)
      .Operation("OnEluminate", &Flower_01::OnEluminate);
  registry.Add<GlowWorm>("GlowWorm")
      .Field("flyTime", &GlowWorm::flyTime)
      .Field("flyTimeLeft", &GlowWorm::flyTimeLeft)
      .Field("flyGravityScale", &GlowWorm::flyGravityScale)
      .Field("rb", &GlowWorm::rb)
      .Field("hide", &GlowWorm::hide);
  // `image_` has no entry here, so data can set the two object references but not the image.
  registry.Add<HideWhenPlayerNear>("HideWhenPlayerNear")
      .Field("distance", &HideWhenPlayerNear::distance)
      .Field("target", &HideWhenPlayerNear::target)
      .Field("player", &HideWhenPlayerNear::player)
      .Field("color", &HideWhenPlayerNear::color);
  // `showDelay` sets the pace of a reveal: at 0.35 each object takes 0.35 seconds until it shows
  // and 0.175 after, so three take about 1.6 seconds.
  registry.Add<Shower>("Shower")
      .Field("destroyAfterShow", &Shower::destroyAfterShow)
      .Field("collides", &Shower::collides)
      .Field("collidesTarget", &Shower::collidesTarget)
      .Field("showDelay", &Shower::showDelay)
      .Field("ps", &Shower::ps)
      .Field("psSelf", &Shower::psSelf)
      .Field("hideList", &Shower::hideList)
      .Field("showList", &Shower::showList)
      .Operation("HideAllObjects", &Shower::HideAllObjects);

  // The cutscene's end, and its skip.
  registry.Add<TimelineFinished>("TimelineFinished").Field("director", &TimelineFinished::director);
  // `timeline` may stay unset when the Timeline sits on the same object, as OnFirstFrame then
  // finds it there.
  registry.Add<SkipOnAnyInput>("SkipOnAnyInput").Field("timeline", &SkipOnAnyInput::timeline);

  // Secret spots and the autopilot's route.
  registry.Add<AnalEvent>("AnalEvent")
      .Field("label", &AnalEvent::label)
      .Field("is_triggered", &AnalEvent::is_triggered)
      .Field("game_manager", &AnalEvent::game_manager);
  registry.Add<Waypoint>("Waypoint").Field("order", &Waypoint::order).Field("jump", &Waypoint::jump);

  // Art helpers of the element templates. Animators and the cutscene player fade a tiled zone like
  // any sprite.
  registry.Add<TiledSprite>("TiledSprite")
      .Field("sprite", &TiledSprite::sprite)
      .Field("color", &TiledSprite::color)
      .Field("size", &TiledSprite::size)
      .Field("offset", &TiledSprite::offset)
      .Field("tile", &TiledSprite::tile)
      .Field("sorting_layer", &TiledSprite::sorting_layer)
      .Field("sorting_order", &TiledSprite::sorting_order);
  // The accessor returns a reference, not a copy, so a fade written through it lands in the
  // component's own `color`, which OnDraw passes to every quad.
  engine::RegisterTint(registry, "TiledSprite", {[](engine::Component& c) -> engine::Color& {
                         // The cast is unchecked: it relies on the tint being registered under the
                         // same name as the TiledSprite type above, so change both strings
                         // together.
                         return static_cast<TiledSprite&>(c).color;
                       }});
  // `Use` needs a sprite argument and stays private; the two operations wrap it so that an event
  // can pick a look by name alone.
  registry.Add<SpritePair>("SpritePair")
      .Field("first", &SpritePair::first)
      .Field("second", &SpritePair::second)
      .Operation("UseFirst", &SpritePair::UseFirst)
      .Operation("UseSecond", &SpritePair::UseSecond);
}

}  // namespace sparkroll
