/*
 * Gives physics tests a running engine, short helpers that put bodies and boxes into its scene,
 * and a listener that turns physics messages into text. A test builds its objects, runs frames on
 * the engine, then reads the shared journal through Count or looks at the objects themselves.
 * Listeners hold a reference to the journal, so it has to live as long as they do.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform::physics_test {

// Writes "<label>:<message>:<other collider's object>" for every physics message.
class Listener : public Component {
 public:
  Listener(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Note("contact", *collision.collider());
    // Kept as a copy for the test to inspect after the frame; a later contact replaces it.
    last = collision;
  }
  Collision last;

 private:
  void Note(const char* what, Collider& other) { journal_.push_back(label_ + ":" + what + ":" + other.name()); }
  std::vector<std::string>& journal_;
  std::string label_;
};

// A headless engine with the physics module, one fixed step per frame.
class PhysicsScene : public testing::Test {
 protected:
  PhysicsScene() {
    PhysicsWorld::Install(engine);
    // A frame then stands for 0.02 s, so tests measure time in frames: 30 frames are 0.6 s.
    Time::setTargetFrameRate(50);
  }

  GameObject& Object(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    GameObject& go = scene.CreateObject(name, parent);
    go.transform().setPosition(position);
    return go;
  }
  // A dynamic body with a solid sphere.
  GameObject& Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
    GameObject& go = Object(name, position);
    go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>().setRadius(radius);
    return go;
  }
  // The size is the full extent, not half of it: size 2 at the origin reaches from -1 to 1. No
  // Rigidbody is added, which is what keeps the box static.
  GameObject& StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger) {
    GameObject& go = Object(name, position);
    auto& box = go.AddComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return go;
  }
  Listener& Listen(GameObject& go, const std::string& label) { return go.AddComponent<Listener>(journal, label); }
  // Counts entries equal to the whole text, such as "wide:enter:crumb"; a part of an entry matches
  // nothing.
  int Count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }

  std::vector<std::string> journal;  // outlives the engine
  FrameLoop engine;
  // Bound to the engine's own scene, so it must stay declared after the engine.
  Scene& scene = engine.scene();
};

}  // namespace platform::physics_test
