/*
 * Checks how the floor shader's binding turns material properties into uniforms, recording them in
 * maps instead of a GL program. Each test builds a material and passes it through Bind, which
 * looks the shader up by its kind and lets it write into RecordedUniforms; the values are then
 * read back by uniform name. The last checks compare those names with the fragment source, so the
 * binding and the shader text have to agree.
 */
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "game/arena/ArenaFloorShader.h"
#include "platform/render/SurfaceShaders.h"

namespace Quillon {
namespace {

// What the renderer would set on the floor's program for a material.
struct RecordedUniforms : platform::MaterialUniforms {
  std::map<std::string, float> floats;
  std::map<std::string, glm::vec4> vectors;
  void SetFloat(const char* uniform, float value) override { floats[uniform] = value; }
  void SetVector(const char* uniform, const glm::vec4& value) override { vectors[uniform] = value; }
};

// Comes back empty when the kind is not registered or has no bindMaterial. Reading a missing name
// with operator[] then gives 0, which fails the checks that expect 1.
RecordedUniforms Bind(const platform::Material& material) {
  const platform::SurfaceShader* floor = platform::SurfaceShaders::Find(ArenaFloorShader::Kind());
  RecordedUniforms uniforms;
  if (floor && floor->bindMaterial) floor->bindMaterial(material, uniforms);
  return uniforms;
}

TEST(ArenaFloorShader, TheCutOffIsAShareOfTheRadiusKeptWithinTheDisc) {
  const struct {
    const char* what;
    std::optional<float> cutoff;
    float drawn;
  } cases[] = {
      {"not set: the whole floor", std::nullopt, 1.0f},
      {"a ring part way in", 0.4f, 0.4f},
      {"a ring wider than the disc", 1.7f, 1.0f},
      {"below zero", -0.2f, 0.0f},
  };
  for (const auto& c : cases) {
    platform::Material floor(ArenaFloorShader::Kind());
    // Left unset in the first case, so what gets recorded is the binding's own default of 1.
    if (c.cutoff) floor.SetFloat(kBackgroundCutoff, *c.cutoff);
    EXPECT_FLOAT_EQ(Bind(floor).floats["uCutoff"], c.drawn) << c.what;
  }
}

TEST(ArenaFloorShader, TheOutsideIsTheSecondaryColourAndThePatternCanBeTurnedOff) {
  platform::Material wash(ArenaFloorShader::Kind(), platform::Color::Hex(0xffffff, 0.0f));
  wash.setSecondaryColor(platform::Color::Hex(0x7a1030, 0.5f));
  wash.SetFloat(kFloorPattern, 0.0f);
  RecordedUniforms set = Bind(wash);
  EXPECT_EQ(set.vectors["uOutside"], platform::Color::Hex(0x7a1030, 0.5f).vec4());
  EXPECT_FLOAT_EQ(set.floats["uPattern"], 0.0f);
  EXPECT_FLOAT_EQ(Bind(platform::Material(ArenaFloorShader::Kind())).floats["uPattern"], 1.0f);

  // Every value the binding sets is one the shader declares; GL would drop any other unnoticed.
  const std::string& source = platform::SurfaceShaders::Find(ArenaFloorShader::Kind())->fragmentSource;
  // The search is for exact text, such as "uniform float uPattern;", so a declaration with other
  // spacing would not match.
  for (const auto& [name, value] : set.floats)
    EXPECT_NE(source.find("uniform float " + name + ";"), std::string::npos) << name;
  for (const auto& [name, value] : set.vectors)
    EXPECT_NE(source.find("uniform vec4 " + name + ";"), std::string::npos) << name;
}

}  // namespace
}  // namespace Quillon
