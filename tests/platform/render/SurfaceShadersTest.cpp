/*
 * Checks the registry that hands out a ShaderKind for each named surface: names map to one kind,
 * built-in kinds stay apart, and pointers from Find survive later registrations. The registry is
 * reached through static calls, so the tests compare with the current count and do not assume it
 * starts empty.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/render/SurfaceShaders.h"

namespace platform {
namespace {

TEST(SurfaceShaders, EachNameGetsOneKindPastTheBuiltInOnes) {
  const ShaderKind a = SurfaceShaders::Register({"test surface a", "void main() { outColor = vColor; }", nullptr});
  const ShaderKind b = SurfaceShaders::Register({"test surface b", "void main() { outColor = vEmissive; }", nullptr});
  EXPECT_NE(a, b);
  for (ShaderKind kind : {a, b}) {
    EXPECT_NE(kind, ShaderKind::Lit);
    EXPECT_NE(kind, ShaderKind::Unlit);
  }

  // Asking again, from wherever the kind is needed, neither adds a surface nor changes it.
  const int count = SurfaceShaders::count();
  const SurfaceShader* first = SurfaceShaders::Find(a);
  // The source differs on purpose: the name alone decides, and the first source must stay.
  EXPECT_EQ(SurfaceShaders::Register({"test surface a", "void main() {}", nullptr}), a);
  EXPECT_EQ(SurfaceShaders::count(), count);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fragmentSource, "void main() { outColor = vColor; }");

  // What Find gave stays valid while more surfaces come.
  for (int i = 0; i < 40; ++i) SurfaceShaders::Register({"test filler " + std::to_string(i), "", nullptr});
  // Compares addresses, so storage that moved its entries while growing would fail here.
  EXPECT_EQ(SurfaceShaders::Find(a), first);
  EXPECT_EQ(SurfaceShaders::Find(b)->name, "test surface b");
}

TEST(SurfaceShaders, BuiltInKindsAndUnknownValuesHaveNoSurface) {
  SurfaceShaders::Register({"test surface", "", nullptr});
  EXPECT_EQ(SurfaceShaders::Find(ShaderKind::Lit), nullptr);
  EXPECT_EQ(SurfaceShaders::Find(ShaderKind::Unlit), nullptr);
  // The first value past the registered ones, whatever other tests have added.
  EXPECT_EQ(SurfaceShaders::Find(static_cast<ShaderKind>(SurfaceShaders::kFirstKind + SurfaceShaders::count())),
            nullptr);
  EXPECT_EQ(SurfaceShaders::Find(static_cast<ShaderKind>(-1)), nullptr);
}

}  // namespace
}  // namespace platform
