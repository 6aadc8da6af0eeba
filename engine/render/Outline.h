#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// Which parts of the outline show.
enum class OutlineMode {
  OutlineAll,      // the whole ring, also where other objects cover it
  OutlineVisible,  // only where nothing stands in front of it
};

// A coloured ring around the silhouette of the meshes of its object and its children,
// `OutlineWidth` screen pixels wide. Switched on and off with the component's enabled
// flag; a width of 0 (or a transparent colour) draws nothing. The game tweens the width
// every frame: the setters mark the outline for a refresh, which the renderer picks up
// in the next render phase.
class Outline : public Cloneable<Outline> {
 public:
  float OutlineWidth() const { return width_; }
  void SetOutlineWidth(float pixels);
  Color OutlineColor() const { return colour_; }
  void SetOutlineColor(Color colour);
  OutlineMode mode() const { return mode_; }
  void SetMode(OutlineMode mode);

  // Asks the renderer to take the current values (and renderers) into account.
  void MarkForRefresh() { needsRefresh_ = true; }
  bool needsRefresh() const { return needsRefresh_; }

  // Draws anything at all when enabled.
  bool visibleWhenEnabled() const { return width_ > 0 && colour_.a > 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  float width_ = 0;
  Color colour_ = Color::White();
  OutlineMode mode_ = OutlineMode::OutlineAll;
  bool needsRefresh_ = true;
  RenderSlot slot_;
};

}  // namespace engine
