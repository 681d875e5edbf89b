/*
 * Checks the arena's collision matrix against a table of layer pairs, each with the expected
 * answer and the rule of play behind it. The layers are configured once, and then each pair is
 * asked for in both orders.
 */
#include <gtest/gtest.h>

#include "game/arena/FieldLayers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace Quillon {
namespace {

// Which layers of the arena meet: enough for every rule of play, and no pairs the
// physics would test for nothing.
TEST(FieldLayerPairs, TheArenaPairsOnlyWhatPlayNeeds) {
  // Must run before the pairs are queried, since it sets which layers collide.
  FieldLayers::ConfigureArena();
  const int character = FieldLayers::Character(), collectible = FieldLayers::Collectible(),
            environment = FieldLayers::Environment(), cell = FieldLayers::GridCell(),
            detector = FieldLayers::Detector(), sense = FieldLayers::Sense(), render = FieldLayers::RenderDetector(),
            piece = FieldLayers::Piece();
  constexpr int kPlain = 0;  // bonuses keep the default layer
  // The reason is printed when a pair fails. Pairs without a row are not checked, detector with
  // character for example, so a new rule of play needs a row of its own.
  struct Pair {
    int a, b;
    bool meet;
    const char* why;
  } pairs[] = {
      {cell, detector, true, "the detector makes cells live"},
      {cell, collectible, false, "cells never need chickens"},
      {cell, character, false, "nor creatures"},
      {cell, sense, false, "nor senses"},
      {detector, sense, true, "an opponent notices it was seen"},
      {detector, collectible, false, "the detector is not food"},
      {sense, character, true, "opponents sense creatures"},
      {sense, collectible, true, "chickens flee from senses"},
      {sense, piece, true, "pieces are sensed"},
      {sense, kPlain, true, "and plain objects"},
      {piece, character, true, "creatures eat pieces"},
      {piece, environment, true, "obstacles stop flying pieces"},
      {piece, piece, false, "heaps of pieces do not hold each other apart"},
      {piece, kPlain, true, "pieces meet plain objects"},
      {sense, sense, false, "senses do not sense each other"},
      {sense, environment, false, "obstacles are bumped into, not sensed"},
      {render, character, true, "the render volume watches creatures"},
      {render, collectible, false, "and nothing else"},
      {character, collectible, true, "creatures eat chickens"},
      {character, environment, true, "obstacles stop creatures"},
      {collectible, environment, true, "and chickens"},
      {environment, environment, false, "scenery never meets scenery"},
  };
  for (const Pair& p : pairs) {
    // EXPECT rather than ASSERT, so one run reports every wrong pair. Both orders are asked
    // because a pair has no direction: whichever layer comes first, the answer must be the same.
    EXPECT_EQ(platform::Physics::LayersCollide(p.a, p.b), p.meet) << p.why;
    EXPECT_EQ(platform::Physics::LayersCollide(p.b, p.a), p.meet) << p.why << " (either way round)";
  }
}

}  // namespace
}  // namespace Quillon
