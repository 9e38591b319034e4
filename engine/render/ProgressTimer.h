// A progress node showing part of a sprite: a bar that grows from its midpoint along the change rate, or a
// radial sweep clockwise from twelve o'clock around the midpoint. Percentage 0..100.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
 public:
  enum class Type { RADIAL, BAR };

  // The sprite is kept (not a child); the timer takes its size and draws its colour and opacity times
  // the timer's own.
  static ProgressTimer* create(Sprite* sprite);
  ProgressTimer();
  ~ProgressTimer() override;
  bool init() override;
  bool initWithSprite(Sprite* sprite);

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_; }
  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  // Normalised, clamped to 0..1. Bar: where the bar grows from; radial: the centre of the sweep.
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  // Bar only: per axis, 1 grows with the percentage and 0 stays whole.
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  // Radial only: sweep counter-clockwise instead.
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }

  // The part shown, in node space: the bar's rectangle (bar type).
  Rect barRect() const;
  // The outline shown, in node space: centre first, then the swept boundary in order (radial type).
  std::vector<Vec2> radialFan() const;
  void radialFanInto(std::vector<Vec2>& fan) const;  // the same, reusing the storage of `fan`

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void drawPolygon(Renderer& renderer, const AffineTransform& transform, std::span<const Vec2> points,
                   bool fan);

  Sprite* sprite_ = nullptr;  // retained
  Type type_ = Type::RADIAL;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
};

}  // namespace eng
