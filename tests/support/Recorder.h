/*
 * Lets a test check the order in which hooks run across components: recorders given the same
 * vector append to it in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace testing_support {

// A component that writes "<label>.<Hook>" into a shared journal for every hook it sees.
class Recorder : public platform::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // The entry carries the argument instead of the hook's full name: label "a" gaining focus
  // appends "a.Focus(true)".
  void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus(true)" : "Focus(false)"); }

  void Note(const std::string& hook) { journal_.push_back(label_ + "." + hook); }

 private:
  // Held by reference, so the vector must outlive the component, whose OnDestroy still appends to
  // it.
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace testing_support
