#pragma once
// A world with a UI stage and one canvas, and small builders for the elements tests place on it.
// The screen is the reference resolution unless a test resizes it, so positions read as authored.

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    world.addSubsystem(ui);
    canvasObject = &world.createObject("Canvas");
    canvas = &canvasObject->addComponent<engine::Canvas>();
    canvasObject->addComponent<engine::RectTransform>();
  }

  /// A box of `size` with its top-left corner at `topLeft` of the parent (the canvas by default).
  engine::RectTransform& box(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                             engine::Object* parent = nullptr) {
    engine::Object& o = world.createObject(name, &(parent ? *parent : *canvasObject).transform());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = topLeft;
    rt.sizeDelta = size;
    return rt;
  }
  /// A box with an Image, so it catches pointers.
  engine::Object& panel(const std::string& name, glm::vec2 topLeft, glm::vec2 size, engine::Object* parent = nullptr) {
    engine::RectTransform& rt = box(name, topLeft, size, parent);
    rt.object().addComponent<engine::Image>();
    return rt.object();
  }

  void frame(int count = 1) { world.runFrames(count); }
  void tap(glm::vec2 p, int finger = 0) {
    ui.pointerDown(finger, p.x, p.y);
    ui.pointerUp(finger, p.x, p.y);
    frame();
  }

  engine::World world;
  engine::UiSystem ui{world};
  engine::Object* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace enginetest
